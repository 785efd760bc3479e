/*
 * Fills the screen with one triangle coloured from the environment's fog and sky colours. Create()
 * must succeed before Draw(), which leaves depth testing and depth writing switched on for the
 * passes that follow.
 */
#include "engine/render/gl_sky_pass.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/internal/gl_shaders.h"

namespace engine::gl {

bool SkyPass::Create(std::string* error) {
    if (!(program = LinkProgram(shaders::kSkyVertex, shaders::kSkyFragment, error))) return false;
    u = {.inverseViewProjection = glGetUniformLocation(program, "uInverseViewProjection"),
         .cameraPosition = glGetUniformLocation(program, "uCameraPosition"),
         .horizon = glGetUniformLocation(program, "uHorizon"),
         .zenith = glGetUniformLocation(program, "uZenith")};
    // The triangle comes from the vertex index alone, but a core context draws with a bound array.
    glGenVertexArrays(1, &vao);
    return true;
}

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

void SkyPass::Draw(const FrameBuilder& frame, const Environment& env) const {
    glUseProgram(program);
    glUniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(glm::inverse(frame.viewProjection())));
    // The view matrix takes world to camera, so the last column of its inverse is the camera's
    // world position: an unrotated view that moves by (0, -2, -10) gives an eye at (0, 2, 10).
    const glm::vec3 eye = glm::vec3(glm::inverse(frame.view())[3]);
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(u.horizon, 1, glm::value_ptr(env.fogColor));
    glUniform3fv(u.zenith, 1, glm::value_ptr(env.skyColor));
    // The depth buffer keeps its cleared values, so geometry drawn later covers the sky at any
    // distance.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::gl

/*
 * Draws a built frame with OpenGL in separate passes: shadow depth, lit meshes, debug lines,
 * particle billboards and 2D canvases. Each pass links its program and makes its GL objects in
 * Create, frees them in its destructor and uploads the frame's data in Draw, so a current context
 * is needed for all three. The shadow pass must draw before the lit pass, which samples its depth
 * texture. Passes change global GL state and restore only part of it, so their order and the state
 * set between them matter.
 */
#include "engine/render/internal/gl_passes.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/internal/gl_shaders.h"
#include "engine/render/material.h"

namespace engine::gl {
namespace {

// Gives -1 for a uniform the linked program does not use, and GL ignores uploads to location -1.
GLint Uniform(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Frees a pass's program, vertex array and buffers (GL skips names of 0).
void Free(GLuint program, GLuint vao, std::initializer_list<GLuint> buffers) {
    glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.begin());
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* At(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// Feeds vertex attribute `index` from the bound buffer; integer components (colour bytes) arrive
// normalised to 0..1.
void Attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset, GLenum type = GL_FLOAT) {
    // The setting is stored in the bound vertex array together with the buffer bound to
    // GL_ARRAY_BUFFER, so both must be bound before this is called.
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride, At(offset));
}

// One instanced draw per batch of the frame, each with its mesh's vertex array.
template <class Batches, class BeforeBatch>
void DrawBatches(const Batches& batches, const GpuMeshes& meshes, GLuint instances, BeforeBatch&& before) {
    for (const auto& b : batches) {
        // Runs before the draw so the callback can set the batch's uniforms.
        before(b);
        const GpuMesh& m = meshes[b.mesh];
        glBindVertexArray(m.vao);
        // The draw call itself has no parameter for a first instance, so the batch's start in the
        // shared instance buffer is passed here, after the mesh's vertex array is bound.
        PointInstances(instances, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
}

}  // namespace

bool ShadowPass::Create(std::string* error) {
    // On failure the pass returns early with the remaining names unset; the destructor still runs
    // over them, relying on GL skipping names of 0.
    if (!(program = LinkProgram(shaders::kShadowVertex, shaders::kShadowFragment, error))) return false;
    u = {.lightViewProjection = Uniform(program, "uLightViewProjection")};
    // A depth texture compared in hardware, filtered for soft edges.
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    // The null pointer allocates the texels without filling them; Draw clears them before use.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Lookups beyond the map's border read the edge texel instead of wrapping round to the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns a comparison instead of a depth: it passes where the reference is at or
    // nearer than the stored depth. Linear filtering then blends neighbouring results, which gives
    // the soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // Depth only: no colour is written (glDrawBuffers, the form ES has too).
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // The status is that of the bound framebuffer, so it is read before binding 0 again.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) *error = "the shadow map framebuffer is incomplete";
    return complete;
}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depth);
    glDeleteProgram(program);
}

// Renders the casters' depth as seen from the light. Afterwards framebuffer 0 is bound, but the
// viewport keeps the shadow map's size and face culling stays off, so the caller sets both as the
// next pass needs them.
void ShadowPass::Draw(const FrameBuilder& frame, const GpuMeshes& meshes, GLuint instances) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // Clearing depth obeys the depth mask, so depth writes must be on at this point.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Without culling, both sides of a triangle cast a shadow, including those of meshes that are
    // not closed.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(program);
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection()));
    // Depth needs no material, so the callback does nothing and shadow batches differ only by
    // mesh.
    DrawBatches(frame.batcher().shadowBatches(), meshes, instances, [](const ShadowBatch&) {});
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool LitPass::Create(std::string* error) {
    if (!(program = LinkProgram(shaders::kLitVertex, shaders::kLitFragment, error))) return false;
    u = {
        .viewProjection = Uniform(program, "uViewProjection"),
        .lightViewProjection = Uniform(program, "uLightViewProjection"),
        .color = Uniform(program, "uColor"),
        .emission = Uniform(program, "uEmission"),
        .toLight = Uniform(program, "uToLight"),
        .lightColor = Uniform(program, "uLightColor"),
        .ambientSky = Uniform(program, "uAmbientSky"),
        .ambientGround = Uniform(program, "uAmbientGround"),
        .fogColor = Uniform(program, "uFogColor"),
        .fogRange = Uniform(program, "uFogRange"),
        .cameraPosition = Uniform(program, "uCameraPosition"),
        .shadowMap = Uniform(program, "uShadowMap"),
        .shadowStrength = Uniform(program, "uShadowStrength"),
        .shadowTexel = Uniform(program, "uShadowTexel"),
    };
    return true;
}

LitPass::~LitPass() {
    glDeleteProgram(program);
}

// shadowMap must hold depth drawn with this same frame's light matrix, since that matrix is
// uploaded here for the lookup. The target framebuffer and viewport are the caller's to set.
void LitPass::Draw(const FrameBuilder& frame, const Environment& env, const GpuMeshes& meshes,
                   GLuint instances, GLuint shadowMap) const {
    glUseProgram(program);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection()));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection()));
    // lightDirection is the way the light travels, and the shader gets the opposite unit vector:
    // (0, -2, 0) becomes (0, 1, 0). It must not be zero, as a zero vector cannot be normalised.
    const glm::vec3 toLight = -glm::normalize(env.lightDirection);
    glUniform3fv(u.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(env.lightColor));
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(env.ambientGround));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(env.fogColor));
    glUniform2f(u.fogRange, env.fogStart, env.fogEnd);
    // The last column of the inverted view matrix is the camera's position in the world.
    const glm::vec3 eye = glm::vec3(glm::inverse(frame.view())[3]);
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    // Uploads 0 when shadows are off. As Build turns them off for any strength not above 0, a
    // negative value ends up as 0 too.
    glUniform1f(u.shadowStrength, frame.shadows() ? env.shadowStrength : 0.0f);
    // The width of one shadow texel in texture coordinates, 1 / 2048 at the current map size.
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
    // The shadow map goes on unit 1, and unit 0 is made active again so that later texture binds
    // do not replace it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glUniform1i(u.shadowMap, 1);
    glActiveTexture(GL_TEXTURE0);

    // A start value meant to match no material, so the first batch uploads its colours; no
    // material may use the id 0xffff.
    std::uint16_t boundMaterial = 0xffff;
    DrawBatches(frame.batcher().batches(), meshes, instances, [&](const Batch& b) {
        // Uniforms belong to the program and survive a change of vertex array, so consecutive
        // batches of one material need a single upload.
        if (b.material == boundMaterial) return;
        const Material* mat = Materials::Get(b.material);
        if (!mat) mat = Materials::Default();
        glUniform4fv(u.color, 1, glm::value_ptr(mat->color));
        glUniform3fv(u.emission, 1, glm::value_ptr(mat->emission));
        // Keeps the id that was asked for even when the default stood in, so a run of batches with
        // the same unknown id is looked up once.
        boundMaterial = b.material;
    });
}

bool LinePass::Create(std::string* error) {
    if (!(program = LinkProgram(shaders::kLineVertex, shaders::kLineFragment, error))) return false;
    u = {.viewProjection = Uniform(program, "uViewProjection")};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Each vertex is 7 floats: the position in the first three, then the colour from byte 12. Draw
    // fills the buffer in this same layout.
    Attribute(0, 3, 7 * sizeof(float), 0);
    Attribute(1, 4, 7 * sizeof(float), 3 * sizeof(float));
    return true;
}

LinePass::~LinePass() {
    Free(program, vao, {buffer});
}

void LinePass::Draw(const FrameBuilder& frame, const std::vector<DebugLine>& lines) {
    // The vector is a member that is cleared and refilled, so its storage is reused from frame to
    // frame; this is why Draw is not const.
    vertices.clear();
    for (const DebugLine& l : lines) {
        for (const glm::vec3& p : {l.a, l.b}) {
            const float v[7] = {p.x, p.y, p.z, l.color.x, l.color.y, l.color.z, l.color.w};
            vertices.insert(vertices.end(), std::begin(v), std::end(v));
        }
    }
    glUseProgram(program);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection()));
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Giving the buffer a new store each time lets the driver avoid waiting for a draw that still
    // reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    // Blending stays enabled after this pass.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
}

bool BillboardPass::Create(std::string* error) {
    if (!(program = LinkProgram(shaders::kBillboardVertex, shaders::kBillboardFragment, error))) return false;
    u = {.view = Uniform(program, "uView"), .projection = Uniform(program, "uProjection")};
    // One quad, instanced by (centre, size, colour).
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &quad);
    glBindBuffer(GL_ARRAY_BUFFER, quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    Attribute(0, 2, 2 * sizeof(float), 0);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Reads four floats from position on, so the shader gets the centre and the size as one
    // vector. This relies on size directly following position in Billboard.
    Attribute(1, 4, sizeof(Billboard), offsetof(Billboard, position));
    // A divisor of 1 advances the attribute once per instance instead of once per corner, so all
    // six corners share one billboard's values.
    glVertexAttribDivisor(1, 1);
    Attribute(2, 4, sizeof(Billboard), offsetof(Billboard, color));
    glVertexAttribDivisor(2, 1);
    return true;
}

BillboardPass::~BillboardPass() {
    Free(program, vao, {quad, buffer});
}

// The billboards are uploaded as they are, so the struct's memory layout is the vertex format.
// Blending is left as the caller set it.
void BillboardPass::Draw(const FrameBuilder& frame, const std::vector<Billboard>& billboards) const {
    // Sprites write no depth, so one does not cut away another drawn after it behind its soft or
    // empty parts.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(program);
    glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(frame.view()));
    glUniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(frame.projection()));
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboards.size() * sizeof(Billboard)),
                 billboards.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(billboards.size()));
    // Depth writes must come back on, or the next depth clear would have no effect.
    glDepthMask(GL_TRUE);
}

bool CanvasPass::Create(std::string* error) {
    if (!(program = LinkProgram(shaders::kUiVertex, shaders::kUiFragment, error))) return false;
    u = {.viewport = Uniform(program, "uViewport"), .texture = Uniform(program, "uTexture")};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding is part of the vertex array's state, so it has to be made while vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    Attribute(0, 2, stride, offsetof(UiVertex, position));
    Attribute(1, 2, stride, offsetof(UiVertex, uv));
    // The packed colour is read as four bytes and scaled to 0..1; red comes first because it is in
    // the low byte on a little-endian machine.
    Attribute(2, 4, stride, offsetof(UiVertex, color), GL_UNSIGNED_BYTE);
    Attribute(3, 2, stride, offsetof(UiVertex, local));
    Attribute(4, 2, stride, offsetof(UiVertex, halfSize));
    // Three floats at once: radius, stroke and mode must stay next to each other in UiVertex.
    Attribute(5, 3, stride, offsetof(UiVertex, radius));
    // Unbinding keeps a later index buffer bind from changing this vertex array.
    glBindVertexArray(0);
    return true;
}

CanvasPass::~CanvasPass() {
    Free(program, vao, {vbo, ibo});
}

// Must run before Draw, which sets neither the program nor the viewport. One call serves several
// canvases while the program stays bound. Depth testing is off so that drawing order alone decides
// what is on top, and it is not turned on again here.
void CanvasPass::Begin(glm::ivec2 viewport) const {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program);
    glUniform2f(u.viewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform1i(u.texture, 0);
}

void CanvasPass::Draw(const Canvas2D& canvas, GpuTextures& textures) const {
    if (canvas.empty()) return;
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.vertices().size() * sizeof(UiVertex)),
                 canvas.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.indices().size() * sizeof(std::uint32_t)),
                 canvas.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Batches are drawn in the order they were recorded, so later shapes cover earlier ones.
    for (const UiBatch& b : canvas.batches()) {
        glBindTexture(GL_TEXTURE_2D, textures.For(b.texture));
        // The offset is in bytes: a batch whose firstIndex is 12 starts at byte 48. The indices
        // already count from the canvas's first vertex, so no base vertex is needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       At(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
    }
}

}  // namespace engine::gl

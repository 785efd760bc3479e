/*
 * Draws one prepared frame with OpenGL and can read the result back as an image. Create() builds
 * the passes and buffers; after that Render() uploads changed meshes and the frame's model
 * matrices, then runs the passes in a fixed order: shadows, sky, lit geometry, lines, billboards,
 * canvases. The passes share the GL state that Render() sets between them, so moving one changes
 * what it draws with. Each call needs the GL context to be current, the destructor included.
 */
#include "engine/render/internal/gl_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/internal/gl_passes.h"
#include "engine/render/internal/gl_resources.h"
#include "engine/render/gl_sky_pass.h"

namespace engine {

struct GlRenderer::State {
    gl::GpuMeshes meshes;
    gl::GpuTextures textures;
    GLuint instances = 0;  // every batch's model matrices, one upload a frame
    gl::SkyPass sky;
    gl::ShadowPass shadow;
    gl::LitPass lit;
    gl::LinePass lines;
    gl::BillboardPass billboards;
    gl::CanvasPass canvases;

    // GL ignores the name 0, so a State dropped before Create() reached glGenBuffers is destroyed
    // without trouble.
    ~State() { glDeleteBuffers(1, &instances); }
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    if (!gl::ContextIsEnough(error)) return nullptr;
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    State& s = *r->s_;
    // The first pass that fails stops the chain and leaves its reason in `error`; returning drops
    // `r`, which releases whatever the earlier passes had made.
    if (!s.lit.Create(error) || !s.shadow.Create(error) || !s.billboards.Create(error) ||
        !s.lines.Create(error) || !s.canvases.Create(error) || !s.sky.Create(error))
        return nullptr;
    glGenBuffers(1, &s.instances);
    s.textures.CreateBuiltins();
    return r;
}

void GlRenderer::Render(const FrameBuilder& frame, const DrawList& list, const Environment& env,
                        glm::ivec2 viewport) {
    State& s = *s_;
    s.meshes.Sync();
    const auto& instances = frame.batcher().instances();
    glBindBuffer(GL_ARRAY_BUFFER, s.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(glm::mat4)),
                 instances.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear honours the depth mask, so writing has to be on before the clear below or old depths
    // would survive it.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (frame.shadows()) s.shadow.Draw(frame, s.meshes, s.instances);

    // Set after the shadow pass, so the main picture gets the window's size whatever viewport was
    // in force before.
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(env.skyColor.x, env.skyColor.y, env.skyColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.sky.Draw(frame, env);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    s.lit.Draw(frame, env, s.meshes, s.instances, s.shadow.depth);
    if (!list.lines.empty()) s.lines.Draw(frame, list.lines);

    // Blending mixes with what is already in the colour buffer, so it starts only once the opaque
    // picture is there.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!list.billboards.empty()) s.billboards.Draw(frame, list.billboards);

    s.canvases.Begin(viewport);
    for (const Canvas2D* canvas : {&frame.overlay(), &list.ui, &list.hud})
        s.canvases.Draw(*canvas, s.textures);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

bool GlRenderer::ReadPixels(glm::ivec2 viewport, PixelImage* out) const {
    if (viewport.x <= 0 || viewport.y <= 0) return false;
    out->width = viewport.x;
    out->height = viewport.y;
    out->rgba.resize(static_cast<std::size_t>(viewport.x) * viewport.y * 4);
    std::vector<std::uint8_t> rows(out->rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, viewport.x, viewport.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(viewport.x) * 4;
    // GL returns the bottom row first and an image starts at the top, so rows are copied in
    // reverse. At 640x480 the stride is 2560 bytes, and output row 0 comes from row 479, at byte
    // 1226240.
    for (int y = 0; y < viewport.y; ++y) {
        std::copy_n(rows.data() + static_cast<std::size_t>(viewport.y - 1 - y) * stride, stride,
                    out->rgba.data() + static_cast<std::size_t>(y) * stride);
    }
    // The framebuffer's alpha is whatever blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine

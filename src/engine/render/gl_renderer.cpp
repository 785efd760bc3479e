#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/meshes.h"
#include "engine/render/textures.h"

namespace engine {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("shader program does not link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
};

struct GpuTexture {
    GLuint id = 0;
};

// Points the per-instance matrix attributes (2..5) of the bound VAO at `first` in the instance buffer.
void PointInstances(GLuint buffer, std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto base = static_cast<std::size_t>(first) * sizeof(glm::mat4);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(base + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(2 + c, 1);
    }
}

GLuint MakeTexture(int w, int h, GLenum format, const void* pixels, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

}  // namespace

struct GlRenderer::State {
    GLuint lit = 0, shadow = 0, billboard = 0, line = 0, ui = 0;
    std::vector<GpuMesh> meshes;
    std::vector<GpuTexture> textures;
    GLuint instanceBuffer = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint billboardVao = 0, billboardQuad = 0, billboardBuffer = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    std::vector<float> lineVertices;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;

    struct {
        GLint viewProjection, lightViewProjection, color, emission, toLight, lightColor, ambientSky,
            ambientGround, fogColor, fogRange, cameraPosition, shadowMap, shadowStrength, shadowTexel;
    } litU{};
    GLint shadowLightViewProjection = -1;
    GLint billboardView = -1, billboardProjection = -1;
    GLint lineViewProjection = -1;
    GLint uiViewport = -1, uiTexture = -1;

    void SyncMeshes();
    GLuint TextureFor(TextureId id);
    void DrawCanvas(const Canvas2D& canvas);
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    for (GpuMesh& m : s_->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (GpuTexture& t : s_->textures) glDeleteTextures(1, &t.id);
    GLuint buffers[] = {s_->instanceBuffer, s_->billboardQuad, s_->billboardBuffer,
                        s_->lineBuffer,     s_->uiVbo,         s_->uiIbo};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    GLuint vaos[] = {s_->billboardVao, s_->lineVao, s_->uiVao};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(vaos)), vaos);
    glDeleteFramebuffers(1, &s_->shadowFbo);
    glDeleteTextures(1, &s_->shadowTexture);
    for (GLuint p : {s_->lit, s_->shadow, s_->billboard, s_->line, s_->ui}) glDeleteProgram(p);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    if (epoxy_gl_version() < 33) {
        *error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    State& s = *r->s_;
    if (!(s.lit = Link(shaders::kLitVertex, shaders::kLitFragment, error))) return nullptr;
    if (!(s.shadow = Link(shaders::kShadowVertex, shaders::kShadowFragment, error))) return nullptr;
    if (!(s.billboard = Link(shaders::kBillboardVertex, shaders::kBillboardFragment, error))) return nullptr;
    if (!(s.line = Link(shaders::kLineVertex, shaders::kLineFragment, error))) return nullptr;
    if (!(s.ui = Link(shaders::kUiVertex, shaders::kUiFragment, error))) return nullptr;

    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    s.litU = {u(s.lit, "uViewProjection"), u(s.lit, "uLightViewProjection"),
              u(s.lit, "uColor"),          u(s.lit, "uEmission"),
              u(s.lit, "uToLight"),        u(s.lit, "uLightColor"),
              u(s.lit, "uAmbientSky"),     u(s.lit, "uAmbientGround"),
              u(s.lit, "uFogColor"),       u(s.lit, "uFogRange"),
              u(s.lit, "uCameraPosition"), u(s.lit, "uShadowMap"),
              u(s.lit, "uShadowStrength"), u(s.lit, "uShadowTexel")};
    s.shadowLightViewProjection = u(s.shadow, "uLightViewProjection");
    s.billboardView = u(s.billboard, "uView");
    s.billboardProjection = u(s.billboard, "uProjection");
    s.lineViewProjection = u(s.line, "uViewProjection");
    s.uiViewport = u(s.ui, "uViewport");
    s.uiTexture = u(s.ui, "uTexture");

    glGenBuffers(1, &s.instanceBuffer);

    // Shadow map: a depth texture compared in hardware, filtered for soft edges.
    glGenTextures(1, &s.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        *error = "the shadow map framebuffer is incomplete";
        return nullptr;
    }

    // Particles: one quad, instanced by (centre, size, colour).
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &s.billboardVao);
    glBindVertexArray(s.billboardVao);
    glGenBuffers(1, &s.billboardQuad);
    glBindBuffer(GL_ARRAY_BUFFER, s.billboardQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &s.billboardBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.billboardBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<void*>(offsetof(Billboard, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard),
                          reinterpret_cast<void*>(offsetof(Billboard, color)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &s.lineVao);
    glBindVertexArray(s.lineVao);
    glGenBuffers(1, &s.lineBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &s.uiVao);
    glBindVertexArray(s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glGenBuffers(1, &s.uiIbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, halfSize)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radius)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    s.textures.push_back({MakeTexture(1, 1, GL_RGBA, white, false)});
    const Font* font = Font::Default();
    s.textures.push_back(
        {font ? MakeTexture(font->atlasWidth(), font->atlasHeight(), GL_RED, font->atlas().data(), true)
              : s.textures[0].id});
    return r;
}

void GlRenderer::State::SyncMeshes() {
    if (meshes.size() < Meshes::Count()) meshes.resize(Meshes::Count());
    for (std::size_t id = 0; id < meshes.size(); ++id) {
        GpuMesh& m = meshes[id];
        const auto revision = Meshes::RevisionOf(static_cast<MeshId>(id));
        if (m.revision == revision) continue;
        const MeshData& data = Meshes::Get(static_cast<MeshId>(id));
        if (!m.vao) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
        }
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.revision = revision;
    }
    glBindVertexArray(0);
}

GLuint GlRenderer::State::TextureFor(TextureId id) {
    if (id >= textures.size()) textures.resize(Textures::Count());
    if (id >= textures.size()) return textures[kWhiteTexture].id;
    if (!textures[id].id) {
        const PixelImage* image = Textures::Get(id);
        textures[id].id = image ? MakeTexture(image->width, image->height, GL_RGBA, image->rgba.data(), true)
                                : textures[kWhiteTexture].id;
    }
    return textures[id].id;
}

void GlRenderer::State::DrawCanvas(const Canvas2D& canvas) {
    if (canvas.empty()) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvas.vertices().size() * sizeof(UiVertex)),
                 canvas.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.indices().size() * sizeof(std::uint32_t)),
                 canvas.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : canvas.batches()) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
    }
}

void GlRenderer::Render(const FrameBuilder& frame, const DrawList& list, const Environment& env,
                        glm::ivec2 viewport) {
    State& s = *s_;
    s.SyncMeshes();
    const Batcher& batcher = frame.batcher();
    const auto& instances = batcher.instances();
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(glm::mat4)),
                 instances.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    if (frame.shadows()) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(s.shadow);
        glUniformMatrix4fv(s.shadowLightViewProjection, 1, GL_FALSE,
                           glm::value_ptr(frame.lightViewProjection()));
        for (const ShadowBatch& b : batcher.shadowBatches()) {
            const GpuMesh& m = s.meshes[b.mesh];
            glBindVertexArray(m.vao);
            PointInstances(s.instanceBuffer, b.first);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(env.skyColor.x, env.skyColor.y, env.skyColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    glUseProgram(s.lit);
    const auto& U = s.litU;
    glUniformMatrix4fv(U.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection()));
    glUniformMatrix4fv(U.lightViewProjection, 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection()));
    const glm::vec3 toLight = -glm::normalize(env.lightDirection);
    glUniform3fv(U.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(U.lightColor, 1, glm::value_ptr(env.lightColor));
    glUniform3fv(U.ambientSky, 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(U.ambientGround, 1, glm::value_ptr(env.ambientGround));
    glUniform3fv(U.fogColor, 1, glm::value_ptr(env.fogColor));
    glUniform2f(U.fogRange, env.fogStart, env.fogEnd);
    const glm::vec3 eye = glm::vec3(glm::inverse(frame.view())[3]);
    glUniform3fv(U.cameraPosition, 1, glm::value_ptr(eye));
    glUniform1f(U.shadowStrength, frame.shadows() ? env.shadowStrength : 0.0f);
    glUniform1f(U.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glUniform1i(U.shadowMap, 1);
    glActiveTexture(GL_TEXTURE0);

    std::uint16_t boundMaterial = 0xffff;
    for (const Batch& b : batcher.batches()) {
        if (b.material != boundMaterial) {
            const Material* mat = Materials::Get(b.material);
            if (!mat) mat = Materials::Default();
            glUniform4fv(U.color, 1, glm::value_ptr(mat->color));
            glUniform3fv(U.emission, 1, glm::value_ptr(mat->emission));
            boundMaterial = b.material;
        }
        const GpuMesh& m = s.meshes[b.mesh];
        glBindVertexArray(m.vao);
        PointInstances(s.instanceBuffer, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }

    if (!list.lines.empty()) {
        // Lines go up as two vertices each (position, colour).
        std::vector<float>& vertices = s.lineVertices;
        vertices.clear();
        for (const DebugLine& l : list.lines) {
            for (const glm::vec3& p : {l.a, l.b}) {
                const float v[7] = {p.x, p.y, p.z, l.color.x, l.color.y, l.color.z, l.color.w};
                vertices.insert(vertices.end(), std::begin(v), std::end(v));
            }
        }
        glUseProgram(s.line);
        glUniformMatrix4fv(s.lineViewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection()));
        glBindVertexArray(s.lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(list.lines.size() * 2));
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!list.billboards.empty()) {
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(s.billboard);
        glUniformMatrix4fv(s.billboardView, 1, GL_FALSE, glm::value_ptr(frame.view()));
        glUniformMatrix4fv(s.billboardProjection, 1, GL_FALSE, glm::value_ptr(frame.projection()));
        glBindVertexArray(s.billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.billboardBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.billboards.size() * sizeof(Billboard)),
                     list.billboards.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.billboards.size()));
        glDepthMask(GL_TRUE);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.ui);
    glUniform2f(s.uiViewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform1i(s.uiTexture, 0);
    s.DrawCanvas(frame.overlay());
    s.DrawCanvas(list.ui);
    s.DrawCanvas(list.hud);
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
    for (int y = 0; y < viewport.y; ++y) {
        std::copy_n(rows.data() + static_cast<std::size_t>(viewport.y - 1 - y) * stride, stride,
                    out->rgba.data() + static_cast<std::size_t>(y) * stride);
    }
    // The framebuffer's alpha is whatever blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine

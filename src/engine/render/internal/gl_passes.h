#pragma once
// The GL renderer's passes, in drawing order: the shadow map, the lit instanced batches, debug lines,
// particles as billboards, and the screen's canvases. Each owns its program and buffers; Create
// builds them (false with the reason), Draw issues one frame's part. A pass's uniform locations sit
// in a table filled by name with designated initialisers, so reordering its fields cannot swap two.
#include "engine/render/gl_api.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/frame_builder.h"
#include "engine/render/internal/gl_resources.h"

namespace engine::gl {

struct ShadowPass {
    GLuint program = 0;
    GLuint framebuffer = 0, depth = 0;  // the depth texture the lit pass samples
    struct Uniforms {
        GLint lightViewProjection;
    } u{};

    bool Create(std::string* error);
    ~ShadowPass();
    void Draw(const FrameBuilder& frame, const GpuMeshes& meshes, GLuint instances) const;
};

struct LitPass {
    GLuint program = 0;
    struct Uniforms {
        GLint viewProjection, lightViewProjection, color, emission, toLight, lightColor, ambientSky,
            ambientGround, fogColor, fogRange, cameraPosition, shadowMap, shadowStrength, shadowTexel;
    } u{};

    bool Create(std::string* error);
    ~LitPass();
    void Draw(const FrameBuilder& frame, const Environment& env, const GpuMeshes& meshes, GLuint instances,
              GLuint shadowMap) const;
};

struct LinePass {
    GLuint program = 0, vao = 0, buffer = 0;
    struct Uniforms {
        GLint viewProjection;
    } u{};
    std::vector<float> vertices;  // two a line: position, colour

    bool Create(std::string* error);
    ~LinePass();
    void Draw(const FrameBuilder& frame, const std::vector<DebugLine>& lines);
};

struct BillboardPass {
    GLuint program = 0, vao = 0, quad = 0, buffer = 0;
    struct Uniforms {
        GLint view, projection;
    } u{};

    bool Create(std::string* error);
    ~BillboardPass();
    void Draw(const FrameBuilder& frame, const std::vector<Billboard>& billboards) const;
};

// The canvases over the 3D view, in window pixels.
struct CanvasPass {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    struct Uniforms {
        GLint viewport, texture;
    } u{};

    bool Create(std::string* error);
    ~CanvasPass();
    void Begin(glm::ivec2 viewport) const;
    void Draw(const Canvas2D& canvas, GpuTextures& textures) const;
};

}  // namespace engine::gl

#pragma once
// The sky pass: drawn first over the cleared screen, without depth, a gradient from the haze at the
// horizon to the zenith colour (see kSkyFragment).
#include <string>

#include "engine/render/internal/gl_passes.h"

namespace engine::gl {

struct SkyPass {
    GLuint program = 0, vao = 0;
    struct Uniforms {
        GLint inverseViewProjection, cameraPosition, horizon, zenith;
    } u{};

    bool Create(std::string* error);
    ~SkyPass();
    void Draw(const FrameBuilder& frame, const Environment& env) const;
};

}  // namespace engine::gl

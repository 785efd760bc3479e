#pragma once
// The one GL header of the renderer: OpenGL 3.3 core through epoxy on the desktop, OpenGL ES 3.0
// (WebGL2) in the browser. The shaders are written once, in the language both share, and get their
// version line (and, in ES, default precisions) from kShaderPrelude.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

// False, with the reason, when the current context cannot run the renderer.
inline bool ContextIsEnough(std::string* error) {
#ifdef __EMSCRIPTEN__
    // The page asked for WebGL2, which is ES 3.0 or nothing.
    (void)error;
    return true;
#else
    if (epoxy_gl_version() >= 33) return true;
    *error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10);
    return false;
#endif
}

}  // namespace engine::gl

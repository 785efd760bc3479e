#pragma once
// What a frame draws, as plain data: the renderer's whole interface to what it shows. The renderer
// adds its mesh renderers' instances; the modules above it (the camera's view, particles and
// explosion fragments, health bars and UI quads, the navigation debug lines) add theirs through draw
// sources (Graphics::AddSource). The renderer groups and draws it; nothing here needs a GL context.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/canvas2d.h"
#include "engine/render/meshes.h"

namespace engine {

struct DrawItem {
    glm::mat4 world;
    MeshId mesh = 0;
    std::uint16_t material = 0;  // Material::id
    bool castShadow = true;
};

// A camera-facing round sprite (one particle).
struct Billboard {
    glm::vec3 position;
    float size = 0.1f;  // diameter in metres
    glm::vec4 color{1.0f};
};

struct DebugLine {
    glm::vec3 a, b;
    glm::vec4 color{1.0f};
};

// A bar in the world (a health bar), drawn as the screen rectangle its quad covers: `size` metres
// centred at `position`, its plane spanned by the rotation's X (left to right, as the camera sees it)
// and Y axes, filled from the left by `fill`.
struct WorldBar {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 size{1.0f, 0.14f};
    float fill = 1.0f;
    glm::vec4 fillColor{1.0f};
    glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.6f};
};

// A short label at a point of the world (a damage number), drawn over the world bars at a size
// that follows the screen's smaller side, so it reads the same in both shapes. `scale` 1 is the
// normal size; `color`'s alpha fades it.
struct WorldText {
    glm::vec3 position{0.0f};
    char text[12] = {};
    float scale = 1.0f;
    glm::vec4 color{1.0f};
};

struct DrawList {
    CameraView camera;  // where the frame is seen from (the camera module's source sets it)
    std::vector<DrawItem> items;
    std::vector<Billboard> billboards;
    std::vector<DebugLine> lines;
    std::vector<WorldBar> bars;  // facing the camera
    std::vector<WorldText> texts;  // over the bars
    Canvas2D ui;                 // the UI canvases' quads, over the world bars
    Canvas2D hud;                // drawn last, on top of everything
    glm::ivec2 viewport{0};      // the frame's size in pixels, set before the sources run

    // Empties every list but keeps their storage, so a steady frame allocates nothing.
    void Clear() {
        camera = CameraView{};
        items.clear();
        billboards.clear();
        lines.clear();
        bars.clear();
        texts.clear();
        ui.Clear();
        hud.Clear();
    }
};

}  // namespace engine

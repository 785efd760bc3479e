#pragma once
// What a frame draws, as plain data. Modules that show something (mesh renderers, particles,
// explosion fragments, health bars, the navigation debug view, the HUD) append to the frame's draw
// list; the renderer groups and draws it. Nothing here needs a GL context.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/canvas2d.h"
#include "engine/render/meshes.h"
#include "engine/ui/health_bar.h"
#include "engine/ui/ui_draw_list.h"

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

struct DrawList {
    CameraView camera;  // where the frame is seen from (the camera module's source sets it)
    std::vector<DrawItem> items;
    std::vector<Billboard> billboards;
    std::vector<DebugLine> lines;
    std::vector<WorldBarDraw> bars;  // health bars, facing the camera
    UiDrawList ui;                   // the UI canvases' widgets, painted over the world bars
    Canvas2D hud;                    // drawn last, on top of everything

    // Empties every list but keeps their storage, so a steady frame allocates nothing.
    void Clear() {
        camera = CameraView{};
        items.clear();
        billboards.clear();
        lines.clear();
        bars.clear();
        ui.Clear();
        hud.Clear();
    }
};

}  // namespace engine

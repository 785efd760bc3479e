#pragma once
// Screen-space rectangles of the UI and how a widget's rectangle follows its parent.
// Screen coordinates are pixels with the origin at the bottom-left corner and +y up, as the engine's
// input gives pointer positions. Layout values (offsets, sizes) are in reference pixels of the canvas and are
// multiplied by the canvas scale, so a HUD authored for one resolution keeps its proportions on another.
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Anchors are fractions of the parent rectangle: (0, 0) its bottom-left corner, (1, 1) its top-right.
// With both anchors equal the widget keeps `size`; with them apart it stretches with the parent and
// `size` is added to the stretched extent (negative values make margins).
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};     // the point of the widget that sits at the anchor plus `position`
    glm::vec2 position{0.0f};  // offset of the pivot from the anchor point, reference pixels
    glm::vec2 size{100.0f};    // reference pixels
};

UiRect ResolveRect(const RectLayout& layout, const UiRect& parent, float scale);

// Scale of a canvas on a screen: blends, in log space, between matching the reference width
// (match 0) and matching the reference height (match 1), so both portrait and landscape windows
// keep the HUD readable.
struct CanvasScaler {
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;

    float ScaleFor(glm::vec2 screenSize) const;
};

}  // namespace engine

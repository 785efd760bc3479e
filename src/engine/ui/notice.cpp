/*
 * Keeps one message in a single shared state: Show fills it, and Current and Paint read it through
 * the same time check. Nothing clears an expired message; it merely stops counting as up. A new
 * title replaces the one on screen at once, with no queue.
 */
#include "engine/ui/notice.h"

#include <algorithm>
#include <set>

#include "engine/core/time.h"
#include "engine/render/canvas2d.h"
#include "engine/render/font.h"

namespace engine {
namespace {

struct State {
    std::string title, detail;
    double shownAt = 0;
    std::set<std::string> shown;
};

State& state() {
    static State s;
    return s;
}

bool Up() {
    const State& s = state();
    return !s.title.empty() && Time::unscaledTime() - s.shownAt < Notice::kSeconds;
}

}  // namespace

void Notice::Show(std::string title, std::string detail) {
    State& s = state();
    // A repeated title stops here, so it neither restarts the timer nor updates the detail. The
    // set keeps its own copy, which leaves `title` free to be moved below.
    if (!s.shown.insert(title).second) return;
    s.title = std::move(title);
    s.detail = std::move(detail);
    s.shownAt = Time::unscaledTime();
}

const std::string& Notice::Current() {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return Up() ? state().title : none;
}

void Notice::Paint(glm::vec2 screen, Canvas2D& out) {
    if (!Up()) return;
    const State& s = state();
    // Sized by the short side, so that a phone held either way reads it at the same size.
    const float shortSide = std::min(screen.x, screen.y);
    // A short side of 1080 gives 37.8; the clamp holds tiny and huge screens to 12 and 40.
    const float titleSize = std::clamp(shortSide * 0.035f, 12.0f, 40.0f);
    const float detailSize = titleSize * 0.75f;
    const float pad = titleSize * 0.6f;
    // Rough width for when there is no font, counted in bytes at the title's size.
    float textWidth = titleSize * 0.6f * static_cast<float>(std::max(s.title.size(), s.detail.size()));
    if (const Font* font = Font::Default())
        textWidth = std::max(font->Measure(s.title, titleSize), font->Measure(s.detail, detailSize));
    const float width = std::min(textWidth + 2 * pad, screen.x * 0.94f);
    const float height = titleSize * 1.3f + (s.detail.empty() ? 0 : detailSize * 1.3f) + pad;
    // Below the top row of a HUD (its level label and bars) in either shape.
    const float top = shortSide * 0.2f;
    const Rect2 card{{(screen.x - width) * 0.5f, top}, {(screen.x + width) * 0.5f, top + height}};
    out.Rect(card, {0.08f, 0.08f, 0.1f, 0.86f}, titleSize * 0.4f);
    const float line = card.min.y + pad * 0.5f;
    out.Text(s.title, {{card.min.x, line}, {card.max.x, line + titleSize * 1.3f}}, titleSize,
             {1.0f, 0.82f, 0.35f, 1.0f}, TextAlign::Center);
    if (!s.detail.empty())
        out.Text(s.detail, {{card.min.x, line + titleSize * 1.3f}, {card.max.x, line + titleSize * 1.3f + detailSize * 1.3f}},
                 detailSize, {0.92f, 0.92f, 0.92f, 1.0f}, TextAlign::Center);
}

void Notice::Reset() {
    // Also empties `shown`, so earlier titles can appear again.
    state() = {};
}

}  // namespace engine

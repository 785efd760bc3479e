/*
 * Projects the living enemies near the hero through the main camera and counts, frame by frame,
 * whether one falls under a small HUD widget or outside the screen. Sample returns before it
 * touches a counter when no fight is in play, and the percentages and the summary only divide
 * those counters. The counts are of frames, not enemies, and one frame can count both as under the
 * HUD and as off screen.
 */
#include "game/tools/framing_meter.h"

#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/camera/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/screen_canvas.h"
#include "game/data/components.h"
#include "game/startup/ecs_startup.h"

namespace client {
namespace {

// A fighter is seen by his middle, not his feet.
constexpr float kBodyMiddle = 1.0f;
// Widgets larger than this share of the screen are overlays (win and fail screens, dimmers), which
// come when the fight is over; the HUD proper is the small ones.
constexpr float kOverlayShare = 0.3f;

enum class Seen { OnScreen, UnderHud, OffScreen };

bool UnderWidget(glm::vec2 p, glm::vec2 screen) {
    // An area in square pixels: on 1280x720 it is about 276480, so a 600x400 panel still counts as
    // HUD and a full-screen dimmer does not.
    const float overlay = kOverlayShare * screen.x * screen.y;
    for (engine::ScreenCanvas* canvas : engine::ScreenCanvas::Active())
        for (const engine::Widget* w : canvas->canvas().Widgets()) {
            if (!w->visible || (!w->image && !w->text)) continue;
            const glm::vec2 size = w->rect.Size();
            if (size.x * size.y > overlay) continue;
            if (w->rect.Contains(p)) return true;
        }
    return false;
}

Seen Place(const glm::mat4& viewProjection, glm::vec3 world, glm::vec2 screen) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // At or behind the camera plane the division by w would mirror the point or blow it up, and it
    // could land inside the screen.
    if (clip.w <= 1e-4f) return Seen::OffScreen;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    if (ndc.x < -1.0f || ndc.x > 1.0f || ndc.y < -1.0f || ndc.y > 1.0f) return Seen::OffScreen;
    // Screen pixels as the UI has them: origin bottom left.
    const glm::vec2 p = (ndc * 0.5f + 0.5f) * screen;
    return UnderWidget(p, screen) ? Seen::UnderHud : Seen::OnScreen;
}

double Percent(long long part, long long whole) {
    // With no frames counted the share is 0, not a division by zero.
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

void FramingMeter::Sample(const engine::Scene* scene, glm::vec2 screen) {
    const EcsStartup* level = EcsStartup::RunningIn(scene);
    if (!level || !level->world() || screen.x <= 0 || screen.y <= 0) return;
    ecs::World& world = *level->world();
    if (world.GetFilter<ecs::Inc<GameState>>().IsEmpty()) return;
    auto& heroes = world.GetFilter<ecs::Inc<Player, Character>, ecs::Exc<DieFlag>>();
    if (heroes.IsEmpty() || !heroes.Get2(0).transform) return;
    ++inPlay_;
    const glm::vec3 hero = heroes.Get2(0).transform->position();

    const engine::CameraView view = engine::MainView();
    const glm::mat4 viewProjection = view.Projection(screen.x / screen.y) * view.View();
    bool near = false, under = false, off = false;
    auto& enemies = world.GetFilter<ecs::Inc<Enemy, Character>, ecs::Exc<DieFlag>>();
    for (int i = 0; i < enemies.GetEntitiesCount(); ++i) {
        const engine::Transform* t = enemies.Get2(i).transform;
        if (!t) continue;
        const glm::vec3 p = t->position();
        // Height is left out, so an enemy on a ledge above the hero is as near as his ground
        // position says.
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(hero.x, hero.z)) > kNear) continue;
        near = true;
        const Seen seen = Place(viewProjection, p + glm::vec3(0.0f, kBodyMiddle, 0.0f), screen);
        // The flags gather over the enemies, so three of them under widgets still add one frame.
        under = under || seen == Seen::UnderHud;
        off = off || seen == Seen::OffScreen;
    }
    near_ += near;
    underHud_ += under;
    offScreen_ += off;
}

double FramingMeter::underHudPercent() const {
    return Percent(underHud_, inPlay_);
}

double FramingMeter::offScreenPercent() const {
    return Percent(offScreen_, inPlay_);
}

std::string FramingMeter::Summary(glm::vec2 screen) const {
    char line[256];
    // The first pair of shares is of the frames in play, the second of those with an enemy near:
    // 200 in play, 50 near and 10 under the HUD give 5.0 % and 20.0 %.
    std::snprintf(line, sizeof line,
                  "framing %dx%d: %lld frames in play, %lld with an enemy within %.0f m; one under the HUD "
                  "in %.1f %%, one off screen in %.1f %% (of the frames with one near: %.1f %%, %.1f %%)",
                  static_cast<int>(screen.x), static_cast<int>(screen.y), inPlay_, near_, kNear,
                  underHudPercent(), offScreenPercent(), Percent(underHud_, near_),
                  Percent(offScreen_, near_));
    return line;
}

}  // namespace client

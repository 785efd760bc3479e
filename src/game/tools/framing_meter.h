#pragma once
// How well the level's camera frames the fight: frame by frame, whether a living enemy near the hero
// is drawn under a HUD widget (the player cannot see him there) or outside the screen. A tool for
// tuning cameras and the HUD layout (--framing), never part of the game.
//
//   FramingMeter meter;
//   meter.Sample(scene->...);   // once per drawn frame, after the camera brain placed the camera
//   meter.Summary();            // "framing 1280x720: ..."
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Scene;
}

namespace client {

class FramingMeter {
  public:
    // Enemies farther than this from the hero do not count: they are not in the fight yet.
    static constexpr float kNear = 12.0f;

    // Looks at the level running in `scene` as the main camera shows it on a screen of `screen`
    // pixels; frames without a level in play are not counted.
    void Sample(const engine::Scene* scene, glm::vec2 screen);

    long long framesInPlay() const { return inPlay_; }
    long long framesWithNearEnemy() const { return near_; }
    long long framesUnderHud() const { return underHud_; }
    long long framesOffScreen() const { return offScreen_; }
    // Shares of the frames in play, in percent.
    double underHudPercent() const;
    double offScreenPercent() const;
    std::string Summary(glm::vec2 screen) const;

  private:
    long long inPlay_ = 0, near_ = 0, underHud_ = 0, offScreen_ = 0;
};

}  // namespace client

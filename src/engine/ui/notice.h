#pragma once
// A short message to the player over everything else on screen, for something the game cannot show
// in its own HUD (progress that is not being saved): a dark card near the top with a title and one
// line of detail, for a few seconds of real time. Each title is shown once in a run.
//
//   Notice::Show("Your progress is not being saved", "No space left on device");
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class Canvas2D;

class Notice {
  public:
    static constexpr double kSeconds = 6.0;

    static void Show(std::string title, std::string detail);
    // The title on screen now; empty when there is none.
    static const std::string& Current();
    // Paints the card, if one is up, onto a frame of this size (origin top left). UiModule calls it.
    static void Paint(glm::vec2 screenSize, Canvas2D& out);
    // Forgets every notice (tests).
    static void Reset();
};

}  // namespace engine

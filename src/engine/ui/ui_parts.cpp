/*
 * Gives a button the image on its own object and a joystick its direction from the keyboard.
 */
#include "engine/core/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"

namespace engine {

Image* Button::targetImage() const {
    return GetComponent<Image>();
}

void Joystick::ReadKeys() {
    auto held = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); };
    // Opposite keys cancel to 0, and a diagonal such as W with D is passed on as (1, 1).
    const float x = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
    const float y = (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
    SetKeys({x, y});
}

}  // namespace engine

#pragma once
// A linear RGBA colour with components in 0..1, as data files and materials give it.
namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine

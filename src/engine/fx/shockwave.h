#pragma once
// Expanding rings on the ground (a super blow's shock): each grows from the centre to its radius,
// easing out, and fades as it reaches it. Drawn as a circle of glowing sprites, from a fixed pool.
//
//   engine::Shockwaves::Global().Start(hero, 6.0f, 0.45f, {1, 0.8f, 0.3f, 1});
#include <array>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list.h"

namespace engine {

class Shockwaves {
  public:
    static constexpr int kSlots = 4;
    static constexpr int kSprites = 72;  // around one ring

    static Shockwaves& Global();

    void Start(glm::vec3 centre, float radius, float duration, glm::vec4 color);
    void Advance(float dt);
    void AppendDraws(std::vector<Billboard>& out) const;
    void Clear();
    int liveCount() const;

  private:
    struct Ring {
        glm::vec3 centre{0.0f};
        glm::vec4 color{1.0f};
        float radius = 0, duration = 1, age = 1;  // age at or past duration: free
    };
    std::array<Ring, kSlots> rings_{};
};

}  // namespace engine

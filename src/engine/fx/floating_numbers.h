#pragma once
// Numbers that float up from where a hit landed and fade. A fixed pool: a hit never allocates, and
// when every slot is busy the oldest number gives its slot up. Hits of one colour that land close
// together within a short moment merge into one number that grows, so a volley reads as one sum.
//
//   engine::FloatingNumbers::Global().Add(head, 6, {1, 0.9f, 0.3f, 1});
#include <array>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/draw_list.h"

namespace engine {

class FloatingNumbers {
  public:
    static constexpr int kSlots = 48;
    static constexpr float kLifetime = 0.9f;  // seconds a number shows
    static constexpr float kMergeTime = 0.25f;
    static constexpr float kMergeDistance = 1.2f;  // metres

    static FloatingNumbers& Global();

    void Add(glm::vec3 position, int amount, glm::vec4 color, float scale = 1.0f);
    void Advance(float dt);
    void AppendDraws(std::vector<WorldText>& out) const;
    void Clear();
    int liveCount() const;

  private:
    struct Number {
        glm::vec3 position{0.0f};
        glm::vec4 color{1.0f};
        int amount = 0;
        float scale = 1.0f;
        float age = kLifetime;  // at or past kLifetime the slot is free
    };
    std::array<Number, kSlots> numbers_{};
};

}  // namespace engine

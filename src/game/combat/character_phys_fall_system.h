#pragma once
// A body that dies with the PhysFall presentation is thrown backwards into the air, away from the
// nearest prop, falls and lands (or splashes into water), and is hidden 0.3 s later. Its animated
// figure takes no part in the physics: an invisible sphere is simulated and the figure follows it.
#include <array>

#include <glm/vec3.hpp>

#include "ecs/ecs.h"
#include "engine/core/layer_mask.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class CharacterPhysFallSystem : public ecs::System {
  public:
    static constexpr int kProxyLayer = 14;
    static constexpr float kProxyRadius = 0.9f;
    static constexpr float kProxyMass = 5;
    static constexpr float kPropsRadius = 6;     // props further off do not aim the fall
    static constexpr float kWaterLevel = -0.5f;  // a body below this height is in the water
    static constexpr float kSplashHeight = -0.4f;
    static constexpr float kRestSpeed2 = 0.07f;  // squared speed under which the body has landed
    static constexpr float kRemoveDelay = 0.3f;
    static constexpr glm::vec3 kPush{0, 1.7f, -1};  // local direction of the throw: up and back

    void Run() override;

  private:
    using Colliders = std::array<engine::Collider*, 16>;

    void Begin(CharacterPhysFall& fall);
    void WaitLanded(CharacterPhysFall& fall) const;
    // The transform of the nearest collider within kPropsRadius of `position`, or nullptr.
    static engine::Transform* GetMeleeProps(glm::vec3 position, engine::LayerMask mask, Colliders& colliders);

    ecs::Filter<ecs::Inc<CharacterPhysFall>> _filter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    Colliders colliders{};
};

}  // namespace client

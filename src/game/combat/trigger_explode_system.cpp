#include "game/combat/trigger_explode_system.h"

#include "engine/core/time.h"
#include "engine/fx/mesh_explosion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"

namespace client {

void TriggerExplodeSystem::Run() {
    timeUpdate += engine::Time::deltaTime();
    if (timeUpdate < kPeriod) return;
    timeUpdate -= kPeriod;  // the remainder carries over; one search a frame at most

    // A level without the explosion has nothing to burst props with; they stay whole.
    engine::MeshExplosion* explosion = _sceneData->explosionObject;
    if (!explosion) return;
    for (int i : _fitler) {
        const engine::Transform* body = _fitler.Get1(i).transform;
        if (!body) continue;
        const int n =
            engine::Physics::OverlapSphere(body->position(), kReach, colliders,
                                           _sceneData->triggerExplodeLayer, engine::QueryTriggers::Collide);
        for (int k = 0; k < n; ++k) {
            engine::GameObject& prop = *colliders[static_cast<std::size_t>(k)]->gameObject();
            if (prop.layer() != kExplodableLayer) continue;
            explosion->Explode(prop);
            prop.SetLayer(kExplodedLayer);
        }
    }
}

}  // namespace client

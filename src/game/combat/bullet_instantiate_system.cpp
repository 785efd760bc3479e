#include "game/combat/bullet_instantiate_system.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/data/ecs_extension.h"
#include "game/data/sounds.h"

namespace client {

void BulletInstantiateSystem::Init() {
    if (const engine::Template* look = _sceneData ? _sceneData->bulletPrefab : nullptr)
        _sceneData->scene()->Prewarm(*look, kBulletsAhead);
}

void BulletInstantiateSystem::Run() {
    for (int i : _newFilter) {
        const BulletNewCmd cmd = _newFilter.Get1(i);
        const engine::Template* look = cmd.viewPrefab ? cmd.viewPrefab : _sceneData->bulletPrefab;
        if (!look) {
            // A bullet with nothing to show could not be moved or hit anything; drop the order.
            if (!reportedNoTemplate_)
                engine::Log::Error(
                    "Bullet| no bullet template: the order names none and sceneData.bulletPrefab is not set");
            reportedNoTemplate_ = true;
            EcsExtension::Del1(_newFilter, i);
            continue;
        }
        // Pooled: shooters fire all fight long, and a spent bullet's object is given back (Remove).
        engine::GameObject* object = _sceneData->scene()->Spawn(*look, cmd.startPosition, cmd.rotation);

        Bullet& bullet = _world->NewEntity().Get<Bullet>();
        bullet.speed = kSpeed;
        bullet.damage = cmd.damage;
        bullet.layerMask = cmd.layerMask;
        bullet.lastPointCollision = cmd.startPosition;
        bullet.isAutoNavigate = cmd.destinationPoint != nullptr;
        bullet.destinationPoint = cmd.destinationPoint;
        bullet.destinationEntity = cmd.destinationEntity;
        bullet.view = object->transform();
        PlaySound(Sound::Shot);
        EcsExtension::Del1(_newFilter, i);
    }
}

}  // namespace client

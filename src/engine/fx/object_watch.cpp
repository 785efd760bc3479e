/*
 * Passes an object's deactivation and destruction on to the effects that hold pointers to it.
 */
#include "engine/fx/internal/object_watch.h"

#include "engine/fx/mesh_explosion.h"
#include "engine/fx/scheduler.h"
#include "engine/fx/tweens.h"
#include "engine/scene/game_object.h"

namespace engine {

ObjectWatch& ObjectWatch::On(GameObject& object) {
    if (auto* w = object.GetComponent<ObjectWatch>()) return *w;
    return *object.AddComponent<ObjectWatch>();
}

// Fragments are not dropped here: Explode ends by deactivating its object, which would wipe out
// the explosion it has just made.
void ObjectWatch::OnDisable() {
    Scheduler::Global().ObjectDeactivated(*gameObject());
}

void ObjectWatch::OnDestroy() {
    Tweens::Global().KillAll(*gameObject());
    Scheduler::Global().ObjectDestroyed(*gameObject());
    MeshExplosion::ForgetEverywhere(*gameObject());
}

}  // namespace engine

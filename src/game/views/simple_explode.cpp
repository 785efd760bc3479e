#include "game/views/simple_explode.h"

#include "engine/fx/mesh_explosion.h"
#include "engine/fx/scheduler.h"

namespace client {
namespace {

engine::Routine Blast(SimpleExplode* self) {
    co_await engine::WaitSeconds{SimpleExplode::kDelay};
    // A scene without a mesh explosion leaves the object whole.
    if (engine::MeshExplosion* explosion = engine::MeshExplosion::Instance())
        explosion->Explode(*self->gameObject());
}

}  // namespace

void SimpleExplode::Start() {
    engine::Scheduler::Global().StartRoutine(*this, Blast(this));
}

}  // namespace client

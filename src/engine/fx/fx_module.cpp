#include "engine/fx/fx_module.h"

#include "engine/core/time.h"
#include "engine/fx/mesh_explosion.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/scheduler.h"
#include "engine/fx/tweens.h"
#include "engine/scene/behaviour_registry.h"

namespace engine {

void FxModule::Register(BehaviourRegistry& r) {
    r.AddEnum<ParticleStopAction>("ParticleStopAction", {{"None", ParticleStopAction::None},
                                                         {"Disable", ParticleStopAction::Disable},
                                                         {"Destroy", ParticleStopAction::Destroy}});
    r.Add<ParticleSystem>("ParticleSystem")
        .Field("looping", &ParticleSettings::looping)
        .Field("duration", &ParticleSettings::duration)
        .Field("burst", &ParticleSettings::burst)
        .Field("rate", &ParticleSettings::rate)
        .Field("lifetime", &ParticleSettings::lifetime)
        .Field("lifetimeJitter", &ParticleSettings::lifetimeJitter)
        .Field("speed", &ParticleSettings::speed)
        .Field("speedJitter", &ParticleSettings::speedJitter)
        .Field("spread", &ParticleSettings::spread)
        .Field("radius", &ParticleSettings::radius)
        .Field("gravity", &ParticleSettings::gravity)
        .Field("drag", &ParticleSettings::drag)
        .Field("startSize", &ParticleSettings::startSize)
        .Field("endSize", &ParticleSettings::endSize)
        .Field("startColor", &ParticleSettings::startColor)
        .Field("endColor", &ParticleSettings::endColor)
        .Field("maxParticles", &ParticleSettings::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("stopAction", &ParticleSystem::stopAction);
    r.Add<MeshExplosion>("MeshExplosion")
        .Field("force", &MeshExplosion::force)
        .Field("upward", &MeshExplosion::upward)
        .Field("spin", &MeshExplosion::spin)
        .Field("gravity", &MeshExplosion::gravity)
        .Field("lifetime", &MeshExplosion::lifetime)
        .Field("fadeTime", &MeshExplosion::fadeTime);
}

void FxModule::Attach(FrameLoop& loop) {
    Detach();
    loop_ = &loop;
    hooks_[0] = loop.Add(Phase::Tweens, "tweens and routines", [] { AdvanceTimers(Time::deltaTime()); });
    hooks_[1] = loop.Add(
        Phase::Render, "particles", [] { Simulate(Time::deltaTime()); }, kSimulateOrder);
}

void FxModule::Detach() {
    if (!loop_) return;
    for (auto id : hooks_) loop_->Remove(id);
    loop_ = nullptr;
}

void FxModule::AdvanceTimers(float dt) {
    Tweens::Global().Advance(dt);
    Scheduler::Global().Advance();
}

void FxModule::Simulate(float dt) {
    ParticleSystem::SimulateAll(dt);
    MeshExplosion::SimulateAll(dt);
}

}  // namespace engine

/*
 * Connects the effects to the frame loop and the renderer. Attach adds two hooks, one advancing
 * the timers and one simulating, and a draw source that calls CollectDraws. Both hooks pass the
 * scaled delta, so the effects slow and freeze with the game's time. CollectDraws only reads the
 * effects' state and fills the draw list, so Simulate must have run first for a frame to show
 * current positions.
 */
#include "engine/fx/fx_module.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/time.h"
#include "engine/fx/floating_numbers.h"
#include "engine/fx/mesh_explosion.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/scheduler.h"
#include "engine/fx/shockwave.h"
#include "engine/fx/tweens.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/game_object.h"

namespace engine {

// The strings are the type, field and enum names that content files use, so changing one breaks
// the data that mentions it; the C++ members can be renamed freely.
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
    // Attaching again, to the same loop or another, must first drop the old hooks, or the effects
    // would advance twice a frame.
    Detach();
    loop_ = &loop;
    hooks_[0] = loop.Add(Phase::Tweens, "tweens and routines", [] { AdvanceTimers(Time::deltaTime()); });
    hooks_[1] = loop.Add(
        Phase::Render, "particles", [] { Simulate(Time::deltaTime()); }, kSimulateOrder);
    // The source captures this module, so it has to be removed before the module dies; the
    // destructor sees to that through Detach.
    drawSource_ = Graphics::AddSource("effects", [this](DrawList& list) { CollectDraws(list); });
}

void FxModule::Detach() {
    // loop_ doubles as the attached flag, which makes a second Detach harmless. The loop must
    // outlive the attachment, as it is used here through a plain pointer.
    if (!loop_) return;
    for (auto id : hooks_) loop_->Remove(id);
    Graphics::RemoveSource(drawSource_);
    loop_ = nullptr;
}

// Tweens move before the scheduler runs. Only the tweens receive dt; the scheduler is given none.
void FxModule::AdvanceTimers(float dt) {
    Tweens::Global().Advance(dt);
    Scheduler::Global().Advance();
}

void FxModule::Simulate(float dt) {
    ParticleSystem::SimulateAll(dt);
    MeshExplosion::SimulateAll(dt);
    FloatingNumbers::Global().Advance(dt);
    Shockwaves::Global().Advance(dt);
}

void FxModule::CollectDraws(DrawList& out) {
    // Both lists are members only to reuse their memory from frame to frame; their contents do not
    // outlast this call.
    fragments_.clear();
    MeshExplosion::CollectDraws(fragments_);
    for (const FragmentDraw& f : fragments_) {
        const MeshRenderer* r = f.source ? f.source->GetComponent<MeshRenderer>() : nullptr;
        if (!r || f.alpha <= 0.0f) continue;
        DrawItem item = r->ItemAt(f.world);
        // The rightmost factor acts first, so the mesh shrinks about its own origin before `piece`
        // places it. An octant at 0.25 with alpha 0.5 thus shrinks towards its own middle, not
        // towards the middle of the whole object.
        item.world = item.world * f.piece * glm::scale(glm::mat4(1.0f), glm::vec3(std::min(f.alpha, 1.0f)));
        out.items.push_back(item);
    }
    particles_.clear();
    ParticleSystem::CollectDraws(particles_);
    for (const ParticleDraw& p : particles_)
        out.billboards.push_back({p.position, p.size, {p.color.r, p.color.g, p.color.b, p.color.a}});
    Shockwaves::Global().AppendDraws(out.billboards);
    FloatingNumbers::Global().AppendDraws(out.texts);
}

}  // namespace engine

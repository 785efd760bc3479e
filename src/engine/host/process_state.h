#pragma once
// The engine's state that belongs to the process rather than to a host, in one list, so that a
// test fixture, or a second host after a first in the same process, knows what a run leaves
// behind. What ResetProcessState puts back as a fresh process has it:
//
//   Time                 the clock, its scale, the fixed step and the frame count (statics)
//   Input                keys, pointers, the screen size (statics)
//   Tweens::Global()     the running tweens
//   Scheduler::Global()  the delayed calls and routines
//
// What it leaves, and why:
//
//   Random                         the shared generator: whoever needs a repeatable run seeds it
//                                  (--seed, a fixture's Random::Seed)
//   Graphics::debugNav()           set again by every StartGraphics
//   Scene, SceneManager, PhysicsModule, NavModule ::Current()
//                                  each host sets them for its lifetime and restores them after
//   BehaviourRegistry, NamedOperations, StateBehaviourRegistry ::Global()
//                                  registries of types, filled once at start (the game's animation
//                                  events and state behaviours behind the `once` of RegisterGame)
//   ControllerLibrary::Global()    the animator folder a run reads on demand, set by each run's
//                                  start (the game keeps its config folder the same way)
//
// A new piece of process-wide state goes into one of these lists, and into ResetProcessState when
// a run changes it.
namespace engine {

void ResetProcessState();

}  // namespace engine

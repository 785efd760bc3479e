/*
 * Draws a new number at each state entry: with max at 3, the animator gets 0, 1 or 2.
 */
#include "game/views/set_random_parametr.h"

#include "engine/anim/animator_runtime.h"
#include "engine/core/random.h"

namespace client::SBM {

void SetRandomParametr::OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimStateInfo&) {
    animator.SetInteger(nameParametr, engine::Random::Range(0, max));
}

}  // namespace client::SBM

#pragma once
// A state behaviour that picks a random variant of its state on every entry: it writes a random
// integer from 0 to `max` - 1 into the animator's integer parameter `nameParametr`.
#include <string>

#include "engine/anim/state_behaviour.h"

namespace client::SBM {

class SetRandomParametr : public engine::StateBehaviour {
  public:
    std::string nameParametr;
    int max = 0;  // exclusive

    void OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimStateInfo& state) override;
};

}  // namespace client::SBM

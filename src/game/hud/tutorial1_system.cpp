#include "game/hud/tutorial1_system.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace client {

using State = Tutorial1::State;

void Tutorial1System::Init() {
    if (!_sceneData->isActiveTutorial1) return;
    _canvas->tutorial1Popup->gameObject()->SetActive(true);
    _world->NewEntity().Get<Tutorial1>().state = State::None;
}

// The fill-and-release gathering reports through its record; the gathering cycle, which is the one
// the game plays, only through the new clone's event.
bool Tutorial1System::FirstCloneGathered() const {
    if (!_botCloneNewFilter.IsEmpty()) return true;
    for (int i : _botsAccumulateFilter)
        if (_botsAccumulateFilter.Get1(i).currentCount >= 1) return true;
    return false;
}

void Tutorial1System::Run() {
    if (_tutorFilter.IsEmpty()) return;
    Tutorial1& tutor = _tutorFilter.Get1(0);
    State next = tutor.state;
    switch (tutor.state) {
        case State::None:
            next = State::WaitBotAccumulate;
            break;
        case State::WaitBotAccumulate:
            if (FirstCloneGathered()) next = State::WaitBotAccumulateStop;
            break;
        case State::WaitBotAccumulateStop:
            if (!_botsAccumulateStopFilter.IsEmpty()) next = State::EndState;
            break;
        case State::EndState:
            break;
    }
    if (next == tutor.state) return;
    ShowPage(next);
    tutor.state = next;
    if (next == State::EndState) _tutorFilter.GetEntity(0).Destroy();
}

// Pages 0, 1 and 2 of the popup belong to the two waits and the end.
void Tutorial1System::ShowPage(State page) {
    engine::Transform& popup = *_canvas->tutorial1Popup;
    const State pages[] = {State::WaitBotAccumulate, State::WaitBotAccumulateStop, State::EndState};
    for (int i = 0; i < 3; ++i) popup.GetChild(i)->gameObject()->SetActive(pages[i] == page);
}

}  // namespace client

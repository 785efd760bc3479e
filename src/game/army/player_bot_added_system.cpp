#include "game/army/player_bot_added_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/data/ecs_extension.h"
#include "game/views/hud_views.h"
#include "game/views/player_view.h"

namespace client {
namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void PlayerBotAddedSystem::Run() {
    FillAccumulation();

    for (int i : _stopFilter) {
        ReleaseAccumulations();
        _world->NewEntity().Get<BotsCloneAccumulateStopEvent>();
        PlayerView& hero = *_sceneData->playerView;
        SetActive(hero.fillStartPartilces, false);
        SetActive(hero.fillMaxPartilces, false);
        SetActive(hero.fillStopPartilces, true);
        EcsExtension::Del1(_stopFilter, i);
    }

    // After a win or a fail a raised stop flag stays raised and makes nothing.
    if (_gameStateFilter.IsEmpty()) return;
    if (_worldStats->beginFillBotCounter) {
        _worldStats->beginFillBotCounter = false;
        StartAccumulation();
    } else if (_worldStats->stopFillBotCounter) {
        _worldStats->stopFillBotCounter = false;
        _world->NewEntity().Get<Player_AccumulateBotsStopCmd>();
    }
}

void PlayerBotAddedSystem::StartAccumulation() {
    PlayerView& hero = *_sceneData->playerView;
    auto& acc = _world->NewEntity().Get<Player_BotsAccumulate>();
    acc.speed = hero.speedFillBotBar;
    acc.maxCount = hero.maxBotsForOneFill;
    acc.fillValue = 0;
    acc.currentCount = 0;
    SetActive(hero.fillStartPartilces, true);
    SetActive(hero.fillMaxPartilces, false);
    SetActive(hero.fillStopPartilces, false);
}

// The first record fills from 0 to 1 over speed x maxCount seconds, one clone per `speed` seconds.
void PlayerBotAddedSystem::FillAccumulation() {
    if (_filter.IsEmpty()) return;
    Player_BotsAccumulate& acc = _filter.Get1(0);
    if (acc.fillValue >= 1) return;
    const float duration = acc.speed * static_cast<float>(acc.maxCount);
    acc.fillValue =
        duration > 0 ? std::min(1.0f, acc.fillValue + engine::Time::deltaTime() / duration) : 1.0f;
    acc.currentCount =
        std::clamp(static_cast<int>(std::floor(acc.fillValue * static_cast<float>(acc.maxCount))), 0,
                   std::max(acc.maxCount, 0));

    PlayerView& hero = *_sceneData->playerView;
    UI_BotCouterView* counter = _canvas->botClonePopup;
    counter->SetFilled(acc.fillValue);
    const int free = hero.botsCloneMaxCount - _botPlayerCloneFilter.GetEntitiesCount();
    if (acc.currentCount > free) {
        SetLabel("max");
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", acc.currentCount);
        SetLabel(text);
    }
    if (acc.fillValue >= 1) {
        SetActive(hero.fillStartPartilces, false);
        SetActive(hero.fillMaxPartilces, true);
    }
}

// Every record becomes one batch of what it gathered, as many as there is room for.
void PlayerBotAddedSystem::ReleaseAccumulations() {
    const int free =
        std::max(0, _sceneData->playerView->botsCloneMaxCount - _botPlayerCloneFilter.GetEntitiesCount());
    for (int i : _filter) {
        const int count = std::min(_filter.Get1(i).currentCount, free);
        _canvas->botClonePopup->SetFilled(0);
        SetLabel("0");
        _filter.GetEntity(i).Get<PlayerCloneCmd>().count = count;
        EcsExtension::Del1(_filter, i);
    }
}

// Taking the text by value and moving it in keeps the copy in one place; assigning a raw char
// pointer here made GCC 12 at -O3 report a bogus overlapping memcpy inside std::string.
void PlayerBotAddedSystem::SetLabel(std::string text) {
    if (engine::Text* label = _canvas->botClonePopup->countBotsLabel) label->text = std::move(text);
}

}  // namespace client

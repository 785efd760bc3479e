/*
 * Declares the win once, then leaves a marker entity to wait: its TimerCmd keeps it out of the
 * show filter until the countdown ends, and only then does the second loop open the screen.
 */
#include "game/flow/game_win_system.h"

#include "engine/scene/game_object.h"
#include "engine/ui/joystick.h"
#include "game/data/ecs_extension.h"
#include "game/data/sounds.h"

namespace client {

void GameWinSystem::Run() {
    if (!_gameStateFilter.IsEmpty() && _enemiesFilter.IsEmpty()) {
        _sceneData->joystick->gameObject()->SetActive(false);
        _world->NewEntity().Get<BotsCloneRemoveCmd>();
        ecs::Entity show = _world->NewEntity();
        show.Get<WinScreenShowCmd>();
        EcsEntityExtension::AddTimerCmd(show, _config->delayShowWinScreen);
        // Closes the first block for later frames, which would otherwise declare the win again
        // while no enemies are left.
        _gameStateFilter.GetEntity(0).Del<GameState>();
        PlaySound(Sound::Win);
    }
    for (int i : _showWinScreenFilter) {
        _sceneData->winScreen->SetActive(true);
        EcsExtension::Del1(_showWinScreenFilter, i);
    }
}

}  // namespace client

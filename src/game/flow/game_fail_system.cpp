/*
 * Closes a lost level in a single pass, then shows the fail screen once the marker entity's
 * countdown is gone.
 */
#include "game/flow/game_fail_system.h"

#include "engine/camera/virtual_camera.h"
#include "engine/scene/game_object.h"
#include "game/data/ecs_extension.h"
#include "game/data/sounds.h"

namespace client {

void GameFailSystem::Run() {
    if (!_gameStateFilter.IsEmpty() && _playerFilter.IsEmpty()) {
        _time->goalTimeScale = kFailTimeScale;
        ecs::Entity fail = _world->NewEntity();
        fail.Get<GameFailTimerFlag>();
        EcsEntityExtension::AddTimerCmd(fail, _config->delayShowFailScreen);
        _sceneData->cmPlayerDie->priority = kDieCameraPriority;
        // With GameState gone the test above fails, so later frames start no second timer or
        // sting.
        _gameStateFilter.GetEntity(0).Del<GameState>();
        PlaySound(Sound::Fail);
    }
    if (!_timerFilter.IsEmpty()) _sceneData->failScreen->SetActive(true);
}

}  // namespace client

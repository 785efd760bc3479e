/*
 * Keeps the goal height apart from the motion toward it: clone events change the goal, and each
 * active Run moves the camera a limited step closer.
 */
#include "game/player/player_camera_system.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"
#include "game/views/player_view.h"

namespace client {

void PlayerCameraSystem::Init() {
    // A level without a follow camera keeps its camera as it is.
    if (!_sceneData || !_sceneData->playerCamera) return;
    engine::Transposer* transposer = _sceneData->playerCamera->GetTransposer();
    _playerCameraService->transposer = transposer;
    // Starting from the scene's own height keeps the camera still until the first clone appears or
    // dies.
    _playerCameraService->goalOffsetY = transposer->followOffset.y;
}

void PlayerCameraSystem::Run() {
    const float dt = engine::Time::deltaTime();
    if (!_sceneData ||
        _sceneData->playerCameraFollowOffsetType != PlayerCameraFollowOffsetType::WithCountPlayerClone)
        return;
    engine::Transposer* transposer = _playerCameraService->transposer;
    if (!transposer) return;

    // Recomputed only when a clone appeared or died since the last run.
    if (!_botCloneNewFilter.IsEmpty() || !_botCloneDieFilter.IsEmpty()) {
        const int cap = _sceneData->playerView->botsCloneMaxCount;
        // A cap of zero or less counts as full, which avoids the division and gives the top
        // height.
        const float share =
            cap > 0 ? static_cast<float>(_botCloneFilter.GetEntitiesCount()) / static_cast<float>(cap) : 1.0f;
        const float t = std::clamp(share, 0.0f, 1.0f);
        // With a cap of 20 and 5 living clones, t is 0.25 and the goal is 6 + 6 * 0.25 = 7.5.
        _playerCameraService->goalOffsetY = kHeightNoClones + (kHeightAtCap - kHeightNoClones) * t;
    }

    float& height = transposer->followOffset.y;
    const float goal = _playerCameraService->goalOffsetY;
    const float step = kHeightSpeed * dt;
    // Landing exactly on the goal within the last step keeps the height from swinging around it.
    if (std::abs(goal - height) <= step)
        height = goal;
    else
        height += goal > height ? step : -step;
}

}  // namespace client

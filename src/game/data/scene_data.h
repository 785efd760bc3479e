#pragma once
// Per-scene references of a level: what systems reach besides components, set in the scene file.
// SceneData sits on an object of every level scene, CanvasView on the HUD canvas.
#include "engine/core/layer_mask.h"
#include "engine/scene/behaviour.h"

namespace engine {
class GameObject;
class Joystick;
class MeshExplosion;
class Template;
class Text;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace client {

class PlayerView;
class UI_BotCouterView;
class UI_ProgressBarView;
class UI_SuperBlowBtnView;

enum class PlayerCameraFollowOffsetType {
    None = 0,                  // the camera keeps the height set in the scene
    WithCountPlayerClone = 1,  // the height follows the number of live clones
};

class SceneData : public engine::Behaviour {
  public:
    engine::Joystick* joystick = nullptr;
    PlayerView* playerView = nullptr;
    engine::Transform* botsParent = nullptr;  // its active children are the level's enemies
    const engine::Template* bulletPrefab = nullptr;
    const engine::Template* characterHitParticlesPrefab = nullptr;
    const engine::Template* characterAttackFlyFxPrefab = nullptr;
    const engine::Template* waterCollisionFxPrefab = nullptr;
    UI_ProgressBarView* progressBarView = nullptr;
    engine::Text* levelLabel = nullptr;
    engine::VirtualCamera* playerCamera = nullptr;
    engine::VirtualCamera* cmPlayerDie = nullptr;
    engine::GameObject* failScreen = nullptr;
    engine::GameObject* winScreen = nullptr;
    engine::MeshExplosion* explosionObject = nullptr;
    float characterForceBackFall = 400;
    bool isPlayerAttackFlyRemoveClones = true;
    PlayerCameraFollowOffsetType playerCameraFollowOffsetType = PlayerCameraFollowOffsetType::None;
    engine::LayerMask propsLayer;
    engine::LayerMask triggerExplodeLayer;
    engine::LayerMask groundLayer;  // unused
    bool isActiveTutorial1 = false;
};

class CanvasView : public engine::Behaviour {
  public:
    UI_SuperBlowBtnView* superBlowBtn = nullptr;
    engine::Transform* tutorial1Popup = nullptr;
    UI_BotCouterView* botClonePopup = nullptr;
};

}  // namespace client

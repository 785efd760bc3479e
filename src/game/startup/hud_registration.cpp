#include "game/startup/hud_registration.h"

#include "engine/camera/virtual_camera.h"
#include "engine/fx/mesh_explosion.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/data/scene_data.h"
#include "game/views/health_bar_view.h"
#include "game/views/hint_card_view.h"
#include "game/views/hud_views.h"
#include "game/views/pause_menu_view.h"
#include "game/views/player_view.h"

namespace client {

// Kept apart from the character views: the UI's Image and the renderer's image type share a name,
// so no file sees both.
void RegisterHudViews(engine::BehaviourRegistry& r) {
    r.Add<SceneData>("SceneData")
        .Field("joystick", &SceneData::joystick)
        .Field("playerView", &SceneData::playerView)
        .Field("botsParent", &SceneData::botsParent)
        .Field("bulletPrefab", &SceneData::bulletPrefab)
        .Field("characterHitParticlesPrefab", &SceneData::characterHitParticlesPrefab)
        .Field("characterAttackFlyFxPrefab", &SceneData::characterAttackFlyFxPrefab)
        .Field("waterCollisionFxPrefab", &SceneData::waterCollisionFxPrefab)
        .Field("progressBarView", &SceneData::progressBarView)
        .Field("levelLabel", &SceneData::levelLabel)
        .Field("playerCamera", &SceneData::playerCamera)
        .Field("cmPlayerDie", &SceneData::cmPlayerDie)
        .Field("failScreen", &SceneData::failScreen)
        .Field("winScreen", &SceneData::winScreen)
        .Field("explosionObject", &SceneData::explosionObject)
        .Field("characterForceBackFall", &SceneData::characterForceBackFall)
        .Field("isPlayerAttackFlyRemoveClones", &SceneData::isPlayerAttackFlyRemoveClones)
        .Field("playerCameraFollowOffsetType", &SceneData::playerCameraFollowOffsetType)
        .Field("propsLayer", &SceneData::propsLayer)
        .Field("triggerExplodeLayer", &SceneData::triggerExplodeLayer)
        .Field("groundLayer", &SceneData::groundLayer)
        .Field("isActiveTutorial1", &SceneData::isActiveTutorial1);
    r.Add<CanvasView>("CanvasView")
        .Field("superBlowBtn", &CanvasView::superBlowBtn)
        .Field("tutorial1Popup", &CanvasView::tutorial1Popup)
        .Field("botClonePopup", &CanvasView::botClonePopup);
    r.Add<UI_BotCouterView>("UI_BotCouterView")
        .Field("backImage", &UI_BotCouterView::backImage)
        .Field("barImage", &UI_BotCouterView::barImage)
        .Field("countBotsLabel", &UI_BotCouterView::countBotsLabel)
        .Field("worldBotsCountLabel", &UI_BotCouterView::worldBotsCountLabel);
    r.Add<UI_ProgressBarView>("UI_ProgressBarView")
        .Field("barImage", &UI_ProgressBarView::barImage)
        .Field("percentLabel", &UI_ProgressBarView::percentLabel);
    r.Add<UI_SuperBlowBtnView>("UI_SuperBlowBtnView")
        .Field("barImage", &UI_SuperBlowBtnView::barImage)
        .Field("unlockSprite", &UI_SuperBlowBtnView::unlockSprite)
        .Field("lockSprite", &UI_SuperBlowBtnView::lockSprite)
        .Field("button", &UI_SuperBlowBtnView::button)
        .Field("label", &UI_SuperBlowBtnView::label)
        .Field("readyLabel", &UI_SuperBlowBtnView::readyLabel)
        .Field("readyText", &UI_SuperBlowBtnView::readyText)
        .Field("lockedLabelColor", &UI_SuperBlowBtnView::lockedLabelColor)
        .Field("readyLabelColor", &UI_SuperBlowBtnView::readyLabelColor)
        .Field("pulsePeriod", &UI_SuperBlowBtnView::pulsePeriod)
        .Field("pulseScale", &UI_SuperBlowBtnView::pulseScale);
    r.Add<UI_IdleJoystickView>("UI_IdleJoystickView");
    r.Add<UI_TutorialCardView>("UI_TutorialCardView")
        .Field("winScreen", &UI_TutorialCardView::winScreen)
        .Field("failScreen", &UI_TutorialCardView::failScreen);
    r.Add<UI_PauseMenuView>("UI_PauseMenuView")
        .Field("screen", &UI_PauseMenuView::screen)
        .Field("soundLabel", &UI_PauseMenuView::soundLabel)
        .Field("musicLabel", &UI_PauseMenuView::musicLabel)
        .Field("shakeLabel", &UI_PauseMenuView::shakeLabel);
    r.Add<UI_HintCardView>("UI_HintCardView")
        .Field("card", &UI_HintCardView::card)
        .Field("label", &UI_HintCardView::label)
        .Field("showSeconds", &UI_HintCardView::showSeconds)
        .Field("rangedText", &UI_HintCardView::rangedText)
        .Field("bruteText", &UI_HintCardView::bruteText)
        .Field("attackFlyText", &UI_HintCardView::attackFlyText)
        .Field("superText", &UI_HintCardView::superText);
    r.Add<HealthBarView>("HealthBarView")
        .Field("cameraTransform", &HealthBarView::cameraTransform)
        .Field("barImage", &HealthBarView::barImage)
        .Field("size", &HealthBarView::size)
        .Field("backColor", &HealthBarView::backColor);
}

}  // namespace client

/*
 * Both checks throw before an entity exists, so a failed call leaves no half-filled entity and no
 * stray object. Afterwards the components are filled from the two views on the template's root,
 * and the views receive the entity in return.
 */
#include "game/army/player_clone_spawn.h"

#include <stdexcept>
#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/character_view.h"
#include "game/views/fight_feedback.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"

namespace client {

ecs::Entity SpawnPlayerClone(ecs::World& world, const SceneData& sceneData, glm::vec3 position) {
    const PlayerView* hero = sceneData.playerView;
    // The scene checks at load refuse a level without a usable clone template; this names the fault
    // for a world built by hand.
    if (!hero || !hero->playerClonePrefab)
        throw std::logic_error("Clone| the hero has no clone template (PlayerView.playerClonePrefab)");
    // The quaternion's w comes first, so this is the identity rotation.
    engine::GameObject* object =
        sceneData.scene()->Instantiate(*hero->playerClonePrefab, position, glm::quat(1, 0, 0, 0));
    auto* cloneView = object->GetComponent<PlayerCloneView>();
    auto* characterView = object->GetComponent<CharacterView>();
    if (!cloneView || !characterView) {
        // The instance is already in the scene and would stay there after the throw.
        sceneData.scene()->Destroy(object);
        throw std::logic_error("Clone| the clone template \"" + hero->playerClonePrefab->name() +
                               "\" needs a PlayerCloneView and a CharacterView on its root");
    }

    ecs::Entity clone = world.NewEntity();
    clone.Get<Bot_PlayerClone>().view = cloneView;
    // Eyes and bullets get from a collider to its entity through this handle.
    characterView->ecsEntity = clone;

    auto& ch = clone.Get<Character>();
    ch.animator = characterView->animator;
    ch.navAgent = cloneView->navMeshAgent;
    ch.transform = object->transform();
    ch.health = characterView->health;
    ch.maxHealth = characterView->health;
    ch.view = characterView;

    auto& eye = clone.Get<EyeArea>();
    eye.transform = cloneView->transform();
    // Melee evaluation reads this transform before checking isAliveCurrentTarget, so it must not
    // be null; until a pick, the distance is 0.
    eye.currentTarget.transform = cloneView->transform();
    if (cloneView->botEye) cloneView->botEye->ecsEntity = clone;

    // Its own entity gives each clone a separate event, even with several in one frame.
    world.NewEntity().Get<Bot_PCloneNewEvent>();
    ShowClonePop(*characterView);
    return clone;
}

}  // namespace client

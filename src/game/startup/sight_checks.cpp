/*
 * Reduces the hero, his clone template and each enemy to two layers, eye and body, then asks the
 * collision matrix about every pairing across the two sides, in both directions. Gathering reports
 * a missing collider and leaves that layer at -1; the pairing skips -1, so one cause does not
 * return as a second message. Enemies and the hero are read from built objects, the clone from its
 * template, which is why the collider lookup exists twice.
 */
#include "game/startup/sight_checks.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/scene/game_object.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/data/scene_data.h"
#include "game/startup/template_facts.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/character_view.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"

namespace client {
namespace {

// One fighter as the eyes see it: the layer of its eye volume and of its body, -1 where it has none
// (already reported).
struct Fighter {
    // Opens the messages about this fighter, so it must read as the subject of a sentence.
    std::string name;
    int eye = -1;
    int body = -1;
};

// Looks at all colliders on the object, since a solid one and a trigger may sit side by side.
// Children are not searched: a collider further down does not count.
bool HasCollider(const engine::GameObject& object, bool trigger) {
    std::vector<engine::Collider*> colliders;
    object.GetComponents(colliders);
    for (const engine::Collider* c : colliders)
        if (c->isTrigger == trigger) return true;
    return false;
}

// The eye has its own object and so its own layer, which may differ from the body's; each collider
// is looked for on the object whose layer is taken.
Fighter InScene(StartupChecks& checks, std::string name, const engine::GameObject& body,
                const BotEyeAreaView* eye) {
    Fighter f{std::move(name)};
    if (HasCollider(body, false))
        f.body = body.layer();
    else
        checks.Add(f.name + " has no solid collider beside its CharacterView (" + body.path() +
                   "), so no eye can see it");
    // An unset eye adds no message here. The body is still returned, so the other side's eyes are
    // tested against it.
    if (!eye) return f;
    if (HasCollider(*eye->gameObject(), true))
        f.eye = eye->gameObject()->layer();
    else
        checks.Add(f.name + "'s eye (" + eye->gameObject()->path() +
                   ") has no trigger collider, so it sees nothing");
    return f;
}

// A template keeps its components in one flat list, each with the index of its owning object, so
// the owner is compared before the prototype's type is tested.
bool TemplateHasCollider(const engine::Template& tmpl, int object, bool trigger) {
    for (const auto& c : tmpl.components())
        if (c.object == object)
            if (const auto* collider = dynamic_cast<const engine::Collider*>(c.prototype.get()))
                if (collider->isTrigger == trigger) return true;
    return false;
}

// The counterpart of InScene for an object that does not exist yet: object index 0 is the root,
// and layers come from the template's object records.
Fighter Clone(StartupChecks& checks, const engine::Template& tmpl) {
    Fighter f{"the clone template \"" + tmpl.name() + "\""};
    if (TemplateHasCollider(tmpl, 0, false))
        f.body = tmpl.objects()[0].layer;
    else
        checks.Add(f.name + " has no solid collider on its root, so no eye can see a clone");
    const int view = RootComponent<PlayerCloneView>(tmpl);
    // Two steps: the index of the view among the components, then the index of the object its
    // botEye points at. If the view is component 2 and its botEye targets object 4, the eye's
    // layer is that of objects()[4].
    const int eye = view < 0 ? -1 : ReferenceTarget(tmpl, view, &PlayerCloneView::botEye);
    if (eye < 0) return f;
    if (TemplateHasCollider(tmpl, eye, true))
        f.eye = tmpl.objects()[static_cast<std::size_t>(eye)].layer;
    else
        checks.Add(f.name + "'s eye (" + tmpl.objects()[static_cast<std::size_t>(eye)].name +
                   ") has no trigger collider, so a clone sees nothing");
    return f;
}

// Keeps references to what it is given and the pairs already reported, so one instance has to
// serve the whole pairing loop for repeats to be dropped.
class Sight {
  public:
    Sight(StartupChecks& checks, const engine::CollisionMatrix& matrix,
          const engine::ProjectSettings& project)
        : checks_(checks), matrix_(matrix), project_(project) {}

    // Whether `looker`'s eye meets `target`'s body; each pair of layers is reported once, with the
    // first fighters found so.
    void Sees(const Fighter& looker, const Fighter& target) {
        // The -1 tests come first because -1 is no layer and must not reach the matrix.
        if (looker.eye < 0 || target.body < 0 || matrix_.Collides(looker.eye, target.body)) return;
        // The pair is ordered, eye then body. Ten enemies with eyes on layer 9 and bodies on layer
        // 8 give at most one message for a hero who cannot see them and one for their not seeing
        // him.
        if (!reported_.insert({looker.eye, target.body}).second) return;
        checks_.Add(looker.name + "'s eye (layer " + Layer(looker.eye) + ") cannot see " + target.name +
                    " (layer " + Layer(target.body) +
                    "): the project's physics.ignoreCollisions keeps the two layers apart");
    }

  private:
    // A layer without a name is shown as its bare number, a named one in quotes.
    std::string Layer(int layer) const {
        const std::string& name = project_.LayerName(layer);
        return name.empty() ? std::to_string(layer) : "\"" + name + "\"";
    }

    StartupChecks& checks_;
    const engine::CollisionMatrix& matrix_;
    const engine::ProjectSettings& project_;
    std::set<std::pair<int, int>> reported_;
};

}  // namespace

void CheckSight(StartupChecks& checks, const SceneData& sceneData, const engine::CollisionMatrix& matrix,
                const engine::ProjectSettings& project) {
    std::vector<Fighter> heroSide, enemies;
    if (const PlayerView* hero = sceneData.playerView) {
        heroSide.push_back(InScene(checks, "the hero", *hero->gameObject(), hero->eyeArea));
        if (hero->playerClonePrefab) heroSide.push_back(Clone(checks, *hero->playerClonePrefab));
    }
    // Without an enemy parent the list stays empty and the pairing below does nothing.
    if (const engine::Transform* parent = sceneData.botsParent)
        for (int i = 0; i < parent->childCount(); ++i) {
            const engine::GameObject& enemy = *parent->GetChild(i)->gameObject();
            // A child without a CharacterView is left out silently; CheckEnemies names it.
            if (const auto* view = enemy.GetComponent<CharacterView>())
                enemies.push_back(InScene(checks, "enemy " + enemy.path(), enemy, view->eyeAreaView));
        }
    Sight sight(checks, matrix, project);
    // A hero with a clone template against three enemies makes 2 * 3 * 2 = 12 tests.
    for (const Fighter& ours : heroSide)
        for (const Fighter& theirs : enemies) {
            sight.Sees(ours, theirs);
            sight.Sees(theirs, ours);
        }
}

}  // namespace client

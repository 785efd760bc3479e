/*
 * Turns the state of a running scene into JSON and keeps one record for each level played. Sample
 * adds the step's time to the newest record and reads the rest of it afresh from the level's
 * world, so a record keeps its last reading once its level stops running. BuildRunReport looks at
 * the present scene when asked and puts those records at its end. Both paths share the helpers
 * that count entities through the world's filters, so the live section and the records follow the
 * same rules.
 */
#include "game/tools/run_report.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/data/component_catalogue.h"
#include "game/data/game_saves.h"
#include "game/data/scene_data.h"
#include "game/startup/ecs_startup.h"
#include "game/startup/firts_startup.h"
#include "game/tools/enemy_kind.h"
#include "game/util/service.h"
#include "game/views/bot_view.h"

namespace client {
namespace {

// Without a default case a compiler can warn about a state that was added but not named here; a
// value outside the enum ends as "?".
const char* StateName(Player::State s) {
    switch (s) {
        case Player::State::None:
            return "None";
        case Player::State::Idle:
            return "Idle";
        case Player::State::Attack:
            return "Attack";
        case Player::State::Move:
            return "Move";
        case Player::State::Die:
            return "Die";
        case Player::State::SuperBlow:
            return "SuperBlow";
        case Player::State::AttackFly:
            return "AttackFly";
    }
    return "?";
}

// The level a scene runs: its startup with a world that has passed its init steps.
const EcsStartup* RunningLevel(const engine::Scene* scene) {
    return EcsStartup::RunningIn(scene);
}

// A running level comes before the other startup. The result may be null, and callers have to
// check it.
ecs::World* SceneWorld(const engine::Scene* scene) {
    if (!scene) return nullptr;
    if (const EcsStartup* level = EcsStartup::RunningIn(scene)) return level->world();
    if (auto* first = scene->FindObjectOfType<FirtsStartup>(true); first && first->world())
        return first->world();
    return nullptr;
}

// DieFlag is not excluded, so a dead hero is still reported, with his health as stored. Null when
// there is no hero at all.
nlohmann::ordered_json Hero(ecs::World& world) {
    auto& heroes = world.GetFilter<ecs::Inc<Player, Character>>();
    if (heroes.IsEmpty()) return nullptr;
    const Player& player = heroes.Get1(0);
    const Character& character = heroes.Get2(0);
    nlohmann::ordered_json position = nullptr;
    if (character.transform) {
        const glm::vec3 p = character.transform->position();
        // Three plain numbers make a JSON array, while the list of string-led pairs returned below
        // makes an object. Without a transform the position stays null.
        position = {p.x, p.y, p.z};
    }
    return {{"state", StateName(player.state)}, {"position", position}, {"health", character.health}};
}

template <class T>
int Count(ecs::World& world) {
    return world.GetFilter<ecs::Inc<T>>().GetEntitiesCount();
}

// Characters of a kind that have not died.
template <class T>
int Living(ecs::World& world) {
    return world.GetFilter<ecs::Inc<T>, ecs::Exc<DieFlag>>().GetEntitiesCount();
}

// Enemies are never destroyed during a level, so once GameState is gone their entities still
// tell how many the level started with.
int EnemiesAtStart(ecs::World& world) {
    auto& state = world.GetFilter<ecs::Inc<GameState>>();
    // The fallback uses Count rather than Living, since enemies that carry DieFlag belong to the
    // starting number too.
    return state.IsEmpty() ? Count<Enemy>(world) : state.Get1(0).startCountEnemies;
}

// Failure is looked at first, so it wins if signs of both endings are present. For a win either
// sign is enough, the command or the active screen. The level must have a world.
const char* Result(const EcsStartup& level) {
    ecs::World& world = *level.world();
    if (Count<GameFailTimerFlag>(world) > 0) return "failed";
    const engine::GameObject* winScreen = level.sceneData ? level.sceneData->winScreen : nullptr;
    if (Count<WinScreenShowCmd>(world) > 0 || (winScreen && winScreen->activeSelf())) return "won";
    return "playing";
}

int CurrentLevel() {
    const GameSaves* saves = Service<GameSaves>::Get();
    return saves && saves->levelState ? saves->levelState->currentLevel : 0;
}

nlohmann::ordered_json Level(const EcsStartup* level) {
    if (!level) return nullptr;
    ecs::World& world = *level->world();
    return {{"currentLevel", CurrentLevel()},
            {"result", Result(*level)},
            {"enemiesAtStart", EnemiesAtStart(world)},
            {"enemiesAlive", Living<Enemy>(world)},
            {"clonesAlive", Living<Bot_PlayerClone>(world)},
            {"timeScale", engine::Time::timeScale()}};
}

// Indexes the record by the enum's number, so the kinds must run from 0 to kEnemyKindCount - 1
// without gaps. Kinds with no kills are listed as 0.
nlohmann::ordered_json Kills(const LevelRecord& r) {
    nlohmann::ordered_json kills = nlohmann::ordered_json::object();
    for (int k = 0; k < kEnemyKindCount; ++k) kills[EnemyKindName(static_cast<EnemyKind>(k))] = r.kills[k];
    return kills;
}

// The enemies dead so far by kind, and what the hero began since the last look.
void SampleFight(ecs::World& world, LevelRecord& record, int& heroState) {
    // Counted anew on each look, because the dead stay in the filter: two bodies seen in three
    // samples must give 2, not 6.
    record.kills = {};
    auto& dead = world.GetFilter<ecs::Inc<Enemy, Character, DieFlag>>();
    // A dead enemy without a view has no kind to be told by and is left out, so the kinds may add
    // up to less than the enemies lost.
    for (int i = 0; i < dead.GetEntitiesCount(); ++i)
        if (const BotView* bot = dead.Get1(i).view)
            ++record.kills[static_cast<std::size_t>(KindOf(dead.Get2(i).view, *bot))];
    auto& heroes = world.GetFilter<ecs::Inc<Player, Character>>();
    if (heroes.IsEmpty()) return;
    const Player::State state = heroes.Get1(0).state;
    // Only a change of state counts: Idle, SuperBlow, SuperBlow, Idle adds one blow, not two. A
    // state that begins and ends between two samples goes unseen.
    if (static_cast<int>(state) != heroState) {
        record.superBlows += state == Player::State::SuperBlow;
        record.attackFlies += state == Player::State::AttackFly;
        heroState = static_cast<int>(state);
    }
    record.heroHealth = std::max(0, heroes.Get2(0).health);
}

nlohmann::ordered_json Levels(const RunLevels* levels) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    if (!levels) return list;
    for (const LevelRecord& r : levels->levels())
        list.push_back({{"scene", r.scene},
                        {"currentLevel", r.currentLevel},
                        {"result", r.result},
                        {"time", r.time},
                        {"clonesMax", r.clonesMax},
                        {"enemiesAtStart", r.enemiesAtStart},
                        {"enemiesLeft", r.enemiesLeft},
                        {"heroHealth", r.heroHealth},
                        {"kills", Kills(r)},
                        {"superBlows", r.superBlows},
                        {"attackFlies", r.attackFlies}});
    return list;
}

// Entities per component type, in catalogue order, by one look at each entity: a filter per type
// would compile the whole filter code once for every type of the catalogue.
nlohmann::ordered_json ComponentCounts(ecs::World* world) {
    std::vector<std::pair<std::string_view, int>> counts;
    // Makes one slot per type. The pass below finds its slot by position alone, so both must visit
    // the catalogue in the same order. With no world the slots stay at 0 and the report keeps the
    // same keys.
    ForEachComponentType([&]<class T>(std::string_view name) { counts.emplace_back(name, 0); });
    if (world)
        world->ForEachEntity([&](ecs::Entity e) {
            std::size_t i = 0;
            ForEachComponentType([&]<class T>(std::string_view) {
                counts[i++].second += world->HasComponent<T>(e.id) ? 1 : 0;
            });
        });
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, count] : counts) out[std::string(name)] = count;
    return out;
}

}  // namespace

void RunLevels::Sample(const engine::Scene* scene, double deltaTime) {
    const EcsStartup* level = RunningLevel(scene);
    if (!level) {
        // Forgetting the level here gives the next one a new record, even if it is built at the
        // same address.
        current_ = nullptr;
        return;
    }
    // A new scene is built while the one before it still lives, so it never shares its address.
    if (level != current_) {
        current_ = level;
        LevelRecord record;
        record.scene = scene->name();
        record.currentLevel = CurrentLevel();
        record.result = "playing";
        levels_.push_back(std::move(record));
        // The state in which the last level's hero ended must not be compared with the new hero's.
        heroState_ = 0;
    }
    ecs::World& world = *level->world();
    // Taken after the push above, so it is the record of current_.
    LevelRecord& record = levels_.back();
    record.result = Result(*level);
    record.time += deltaTime;
    // A peak, unlike the counts below that are overwritten: living clones of 4, 9 and 3 leave 9.
    record.clonesMax = std::max(record.clonesMax, Living<Bot_PlayerClone>(world));
    record.enemiesAtStart = EnemiesAtStart(world);
    record.enemiesLeft = Living<Enemy>(world);
    SampleFight(world, record, heroState_);
}

// Scene and levels may both be null: the report then has an empty name, zero counts, null for hero
// and level, and an empty list. Keys appear in the order they are assigned.
nlohmann::ordered_json BuildRunReport(const engine::Scene* scene, int frames, double time,
                                      const RunLevels* levels) {
    ecs::World* world = SceneWorld(scene);
    nlohmann::ordered_json components = ComponentCounts(world);
    nlohmann::ordered_json report;
    report["scene"] = scene ? scene->name() : "";
    report["frames"] = frames;
    report["time"] = time;
    report["entities"] = world ? world->GetEntitiesCount() : 0;
    report["components"] = std::move(components);
    report["hero"] = world ? Hero(*world) : nullptr;
    report["level"] = Level(RunningLevel(scene));
    report["levels"] = Levels(levels);
    return report;
}

}  // namespace client

/*
 * Steps each PlayerCloneCmd from Init, which shuffles the spawn point indices, to Spawn, where
 * cmd.i counts the clones made and cmd.time the seconds since the last one.
 */
#include "game/army/bot_player_clone_spawn_system.h"

#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "game/army/player_clone_spawn.h"
#include "game/data/ecs_extension.h"
#include "game/util/list_extension.h"
#include "game/views/player_view.h"

namespace client {

void Bot_PlayerCloneSpawnSystem::Run() {
    const float dt = engine::Time::deltaTime();
    for (int i : _cloneFilter) {
        PlayerCloneCmd& cmd = _cloneFilter.Get1(i);
        const PlayerView& hero = *_sceneData->playerView;
        if (cmd.state == PlayerCloneCmd::State::Init) {
            // A hero without cloneSpawnPoints counts as having none, which ends the batch below.
            const int points = hero.cloneSpawnPoints ? hero.cloneSpawnPoints->childCount() : 0;
            for (int p = 0; p < points; ++p) cmd.points.push_back(p);
            ListExtension::Shuffle(cmd.points);
            cmd.state = PlayerCloneCmd::State::Spawn;
            cmd.time = kSpawnInterval;  // the first clone comes at once
        } else {
            cmd.time += dt;
        }
        if (cmd.i < cmd.count && !cmd.points.empty() && cmd.time >= kSpawnInterval) {
            // A batch larger than the ring goes round it again rather than off its end.
            const int point = cmd.points[static_cast<std::size_t>(cmd.i) % cmd.points.size()];
            SpawnPlayerClone(*_world, *_sceneData, hero.GetBotCloneSpawnPosition(point));
            ++cmd.i;
            // Time past the interval is dropped, not carried over: with frames of 0.1 s a clone
            // comes every 0.2 s.
            cmd.time = 0;
        }
        // This also removes a batch whose count is zero or less on its first run.
        if (cmd.i >= cmd.count || cmd.points.empty()) EcsExtension::Del1(_cloneFilter, i);
    }
}

}  // namespace client

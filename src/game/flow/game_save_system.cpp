#include "game/flow/game_save_system.h"

#include <memory>
#include <system_error>

#include "engine/core/log.h"
#include "engine/ui/notice.h"
#include "game/data/ecs_extension.h"
#include "game/util/service.h"

namespace client {
namespace {

// A save that fails does not stop the game: the player plays on, is told once on screen, and the
// run's end says from which level on nothing was kept.
void NoteMissedSave(const GameSaves& saves, const std::string& reason, const std::string& shortReason) {
    if (Service<MissedSave>::IsRegistered()) return;
    const std::int32_t level = saves.levelState ? saves.levelState->currentLevel : 0;
    Service<MissedSave>::Set(std::make_unique<MissedSave>(MissedSave{level, reason}));
    engine::Notice::Show("Your progress is not being saved", shortReason);
}

}  // namespace

void GameSaveSystem::Run() {
    for (int i : _filter) {
        try {
            if (const std::string held = _saves->Save(); !held.empty())
                NoteMissedSave(*_saves, held, held);
            else
                Service<MissedSave>::Set(nullptr);  // the file holds the latest progress again
        } catch (const std::system_error& e) {
            engine::Log::Error(std::string("Saves| progress not saved: ") + e.what());
            NoteMissedSave(*_saves, e.what(), e.code().message());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Saves| progress not saved: ") + e.what());
            NoteMissedSave(*_saves, e.what(), e.what());
        }
        EcsExtension::Del1(_filter, i);
    }
}

}  // namespace client

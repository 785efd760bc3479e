// A save that cannot be written does not stop the game: it is noted once, with the level from which
// progress is not kept, shown on screen, and forgotten when a later save reaches the file.
#include "game/flow/game_save_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/ui/notice.h"
#include "game/util/save_bin.h"
#include "game/util/service.h"
#include "support/temp_folder.h"

namespace {
using namespace client;

class GameSaveFlow : public ::testing::Test {
  protected:
    GameSaveFlow() : systems(world) {
        saves.levelState.emplace();
        systems.Add(std::make_unique<GameSaveSystem>());
        systems.Inject(&saves);
        systems.Init();
    }
    ~GameSaveFlow() override {
        Service<MissedSave>::Set(nullptr);
        SaveBin::HoldAll(std::nullopt);
        SaveBin::Clear();
        engine::Notice::Reset();
    }
    // One frame that saves at this level.
    void SaveAt(int level) {
        saves.levelState->currentLevel = level;
        world.NewEntity().Get<GameSaveCmd>();
        systems.Run();
    }
    const MissedSave* missed() const { return Service<MissedSave>::Get(); }

    testing_support::TempDataFolder data;
    ecs::World world;
    ecs::Systems systems;
    GameSaves saves;
};

TEST_F(GameSaveFlow, ASaveThatCannotBeWrittenIsNotedOnceWithItsLevelAndPlayGoesOn) {
    struct Case {
        const char* name;
        void (*spoil)(const testing_support::TempDataFolder&);
        const char* reason;
    };
    const Case cases[] = {
        {"the disk refuses",
         [](const testing_support::TempDataFolder& d) { std::filesystem::create_directories(d.Saves() + "/gs.tmp"); },
         "gs.tmp"},
        {"another game has the folder", [](const testing_support::TempDataFolder&) { SaveBin::HoldAll("another game"); },
         "another game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveBin::CheckFolder();
        c.spoil(data);
        ASSERT_NO_THROW(SaveAt(4));
        ASSERT_NE(missed(), nullptr);
        EXPECT_EQ(missed()->level, 4);
        EXPECT_NE(missed()->reason.find(c.reason), std::string::npos) << missed()->reason;
        EXPECT_EQ(engine::Notice::Current(), "Your progress is not being saved");
        EXPECT_EQ(world.GetEntitiesCount(), 0) << "the command is served";
        SaveAt(5);
        EXPECT_EQ(missed()->level, 4) << "the first level not kept";
        EXPECT_FALSE(GameSaves::Load().levelState->currentLevel == 5);
        // Put right, the next save keeps the progress again.
        SaveBin::HoldAll(std::nullopt);
        std::filesystem::remove_all(data.Saves() + "/gs.tmp");
        SaveAt(6);
        EXPECT_EQ(missed(), nullptr);
        EXPECT_EQ(GameSaves::Load().levelState->currentLevel, 6);
        engine::Notice::Reset();
    }
}

}  // namespace

// The game's save file "gs": fresh progress when there is nothing usable, unreadable files
// moved aside (never deleted), saves that replace the old file only once complete, and bytes
// that match the standard .NET serializer's.
#include "game/data/game_saves.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <system_error>

#include "engine/core/log.h"
#include "game/util/nrbf_reader.h"
#include "game/util/nrbf_writer.h"
#include "game/util/save_bin.h"
#include "support/temp_folder.h"

namespace {

using client::GameSaves;
using client::LevelState;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::ReadBytes;
using testing_support::TempDataFolder;
using testing_support::WriteBytes;

// Builds the expected or saved progress. A sequence of nullopt means none was stored, which is
// distinct from an empty vector.
GameSaves With(std::int32_t level, std::optional<std::vector<std::int32_t>> seq) {
    GameSaves s;
    s.levelState = LevelState{std::move(seq), level};
    return s;
}

// The numbers 0 to n - 1 in order: Iota(3) is 0, 1, 2.
std::vector<std::int32_t> Iota(int n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
    return v;
}

TEST(GameSaves, FirstStartCreatesTheFolderAndGivesFreshSavesSilently) {
    TempDataFolder data;
    LogCapture log;
    // No file exists yet, and that is not an error: nothing is logged, and the load itself makes
    // the folder before any save.
    GameSaves saves = GameSaves::Load();
    ASSERT_TRUE(saves.levelState.has_value());
    EXPECT_FALSE(saves.levelState->levelSeq.has_value());
    EXPECT_EQ(saves.levelState->currentLevel, 0);
    EXPECT_TRUE(std::filesystem::is_directory(data.Saves()));
    EXPECT_TRUE(log.lines().empty());
}

// Works on its own copy, so the caller's bytes stay whole. The cut may not exceed the size, or the
// unsigned subtraction would wrap round.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t cut) {
    bytes.resize(bytes.size() - cut);
    return bytes;
}

// The file is moved aside, the error logged once, fresh saves used, and the next start does not
// meet the file again.
TEST(GameSaves, UnreadableFilesAreMovedAsideLoggedAndReplacedByFreshSaves) {
    GameSaves otherRoot = With(3, std::vector<std::int32_t>{1});
    std::vector<std::uint8_t> anotherClass = otherRoot.ToNrbf();
    // The replacement must be exactly as long as the name it overwrites. Strings in this format
    // carry a length prefix, so an equal length keeps the stream well formed and leaves the class
    // name as the only thing wrong.
    const std::string name(GameSaves::kClassName), other = "Client.GameSavez";
    auto at = std::search(anotherClass.begin(), anotherClass.end(), name.begin(), name.end());
    ASSERT_NE(at, anotherClass.end());
    std::copy(other.begin(), other.end(), at);
    // A fixed pattern, so that a failure repeats: the bytes begin 13, 180, 91.
    std::vector<std::uint8_t> random(300);
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<std::uint8_t>(i * 167 + 13);

    // The cases fail at different depths: no bytes at all, no valid structure, a valid structure
    // with the wrong root, a stream cut before its end, and a file one byte over the size limit.
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"zero length", {}},
        {"random bytes", random},
        {"another root class", anotherClass},
        {"truncated", Truncated(otherRoot.ToNrbf(), 3)},
        {"larger than a save may be", std::vector<std::uint8_t>(client::SaveBin::kMaxFileBytes + 1)},
    };
    for (const auto& [what, bytes] : cases) {
        TempDataFolder data;
        const std::string gs = data.Saves() + "/gs";
        WriteBytes(gs, bytes);
        LogCapture log;
        GameSaves saves = GameSaves::Load();
        EXPECT_EQ(saves, With(0, std::nullopt)) << what;
        EXPECT_EQ(log.Count(LogLevel::Error, "Saves| error load gs"), 1) << what;
        EXPECT_FALSE(std::filesystem::exists(gs)) << what;
        // The copy must equal the input byte for byte, the oversized file included.
        EXPECT_EQ(ReadBytes(gs + ".corrupt"), bytes) << what << ": the player's data is kept";

        // The bad file has left its place, so the second load is like a first start and logs
        // nothing.
        LogCapture again;
        GameSaves::Load();
        EXPECT_TRUE(again.lines().empty()) << what;
    }
}

// Each load meets a one-byte file that is no valid save and moves it aside, shifting the older
// copies by one. Were the kept count 3, four loads would leave 4 in .corrupt, 3 in .corrupt.1 and
// 2 in .corrupt.2, and the copy holding 1 would be dropped.
TEST(GameSaves, CorruptCopiesAreKeptNewestFirstUpToTheKeptCount) {
    TempDataFolder data;
    const std::string gs = data.Saves() + "/gs";
    LogCapture quiet;
    const int loads = client::SaveBin::kKeptCorruptCopies + 1;
    for (int i = 1; i <= loads; ++i) {
        WriteBytes(gs, {static_cast<std::uint8_t>(i)});
        GameSaves::Load();
    }
    EXPECT_EQ(ReadBytes(gs + ".corrupt"), std::vector<std::uint8_t>{static_cast<std::uint8_t>(loads)});
    for (int age = 1; age < client::SaveBin::kKeptCorruptCopies; ++age)
        EXPECT_EQ(ReadBytes(gs + ".corrupt." + std::to_string(age)),
                  std::vector<std::uint8_t>{static_cast<std::uint8_t>(loads - age)})
            << age;
    // The newest copy has no number, so the highest suffix in use is the kept count less one.
    EXPECT_FALSE(std::filesystem::exists(gs + ".corrupt." + std::to_string(client::SaveBin::kKeptCorruptCopies)))
        << "the oldest copy beyond the kept count is gone";
}

// A save that is there but cannot be read may hold good progress: it stays, and the fresh progress
// the run plays with never replaces it.
TEST(GameSaves, AFileThatCannotBeReadIsKeptAndNotWrittenOverInThatRun) {
    TempDataFolder data;
    const std::string gs = data.Saves() + "/gs";
    // A directory in the file's place cannot be read as a file whoever runs the test, whereas root
    // would pass over permission bits. Its content shows later that nothing was removed.
    std::filesystem::create_directories(gs + "/inside");
    LogCapture log;
    GameSaves saves = GameSaves::Load();
    EXPECT_EQ(saves, With(0, std::nullopt));
    EXPECT_EQ(log.Count(LogLevel::Error, "Saves| error load gs"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file"));
    // Only files that were read and found unusable are moved aside; this one stays under its own
    // name.
    EXPECT_FALSE(std::filesystem::exists(gs + ".corrupt"));

    saves.levelState->currentLevel = 3;
    // Refusing to write is not an error to the caller: both saves return normally, and the warning
    // is logged for only one of them.
    EXPECT_NO_THROW(saves.Save());
    EXPECT_NO_THROW(saves.Save());
    EXPECT_TRUE(std::filesystem::is_directory(gs + "/inside")) << "the unreadable save is left as it was";
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not written in this run"), 1);

    // Clearing removes what stood in the way and also lifts the refusal to write, so the same
    // object can now be saved.
    client::SaveBin::Clear();
    saves.Save();
    EXPECT_EQ(GameSaves::Load(), saves) << "after a clear the game saves again";
}

// The temporary file is never taken for progress: the completed save is loaded and the leftover
// deleted.
TEST(GameSaves, ALoadRemovesATemporaryFileLeftByAnInterruptedSave) {
    TempDataFolder data;
    const std::string gs = data.Saves() + "/gs";
    With(4, std::nullopt).Save();
    WriteBytes(gs + ".tmp", {1, 2, 3});
    EXPECT_EQ(GameSaves::Load(), With(4, std::nullopt));
    EXPECT_FALSE(std::filesystem::exists(gs + ".tmp"));
}

// A missing sequence and an empty one must stay distinct, and numbers come back unchanged, with no
// range applied even to a negative level. The folder is shared, so each save also replaces the one
// before it.
TEST(GameSaves, RoundTripsEveryShapeOfProgress) {
    const GameSaves cases[] = {
        With(0, std::nullopt),
        With(7, std::vector<std::int32_t>{}),
        With(1, std::vector<std::int32_t>{5}),
        With(123456, Iota(1000)),
        With(-5, std::vector<std::int32_t>{INT32_MIN, INT32_MAX, 0, -1}),
    };
    TempDataFolder data;
    for (const GameSaves& c : cases) {
        c.Save();
        EXPECT_EQ(GameSaves::Load(), c);
    }
}

// This shape is not among the round trips above because it does not come back equal: the load
// fills the absent state with level 0 and no sequence.
TEST(GameSaves, AStateAbsentInTheFileLoadsAsAFreshLevelState) {
    TempDataFolder data;
    GameSaves{}.Save();
    EXPECT_EQ(GameSaves::Load(), With(0, std::nullopt));
}

TEST(GameSaves, ATenEntrySaveOverATwentyEntryOneLoadsBackTheTenEntries) {
    TempDataFolder data;
    With(20, Iota(20)).Save();
    With(10, Iota(10)).Save();
    EXPECT_EQ(GameSaves::Load(), With(10, Iota(10)));
    // Loading alone could miss leftovers after the end of the stream, so the bytes on disk are
    // compared as well.
    EXPECT_EQ(ReadBytes(data.Saves() + "/gs"), With(10, Iota(10)).ToNrbf()) << "no old bytes left behind";
}

TEST(GameSaves, ClearThenSaveRecreatesTheFolderAndWritesTheFile) {
    TempDataFolder data;
    With(2, std::nullopt).Save();
    client::SaveBin::Clear();
    // The folder goes with the file, so the save below has to create it again.
    EXPECT_FALSE(std::filesystem::exists(data.Saves()));
    EXPECT_NO_THROW(client::SaveBin::Clear()) << "clearing a missing folder does nothing";
    With(3, std::vector<std::int32_t>{1, 0}).Save();
    EXPECT_EQ(GameSaves::Load(), With(3, std::vector<std::int32_t>{1, 0}));
}

// A disk that fills up mid-save: the write fails, the error reaches the caller, and the
// previous save is still whole.
TEST(GameSaves, ASaveThatCannotBeCompletedLeavesThePreviousSaveWhole) {
    TempDataFolder data;
    const GameSaves before = With(4, std::vector<std::int32_t>{2, 0, 1});
    before.Save();

    // The limit holds for the whole process, so the old value is kept and put back before anything
    // else is written.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error code that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be restored without
    // privileges. The thousand numbers alone take 4000 bytes, far beyond 100.
    small.rlim_cur = 100;  // the new save is some 4 KB
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // A failed expectation does not leave the test, so the limit and the signal handler are
    // restored either way.
    EXPECT_THROW(With(9, Iota(1000)).Save(), std::system_error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The old save is intact because the new bytes never went into it, and the partial temporary
    // file has been removed.
    EXPECT_EQ(GameSaves::Load(), before);
    EXPECT_FALSE(std::filesystem::exists(data.Saves() + "/gs.tmp"));
}

// Files written by the standard .NET serializer (Mono), kept as fixtures.
struct MonoFile {
    // The name inside the saves folder of the fixtures.
    const char* file;
    // The progress the file must decode to, and from which the same bytes must be written.
    GameSaves saves;
};

// Covers a state with a sequence, no state, a state without a sequence, an empty sequence and the
// extreme numbers.
std::vector<MonoFile> MonoFiles() {
    return {
        {"mono_seq_2_0_1.gs", With(4, std::vector<std::int32_t>{2, 0, 1})},
        {"mono_no_state.gs", GameSaves{}},
        {"mono_no_seq.gs", With(0, std::nullopt)},
        {"mono_empty_seq.gs", With(7, std::vector<std::int32_t>{})},
        {"mono_extremes.gs", With(-5, std::vector<std::int32_t>{INT32_MIN, INT32_MAX, 0, -1})},
    };
}

TEST(GameSaves, ReadsTheStandardSerializersFilesAndWritesTheSameBytes) {
    for (const MonoFile& m : MonoFiles()) {
        const auto bytes = ReadBytes(testing_support::Fixture(std::string("saves/") + m.file));
        client::nrbf::ReadResult r = client::nrbf::Read(bytes);
        ASSERT_TRUE(r.ok) << m.file << ": " << r.error;
        std::string error;
        // FromNrbf reports what the file holds: an absent state stays absent here, while Load
        // would replace it with a fresh one.
        EXPECT_EQ(GameSaves::FromNrbf(r.graph, error), m.saves) << m.file << ": " << error;
        // The name of the only library is taken from the file and passed to the writer, since it
        // is part of the bytes compared.
        ASSERT_EQ(r.graph.libraries.size(), 1u);
        EXPECT_EQ(m.saves.ToNrbf(r.graph.libraries[0].name), bytes)
            << m.file << ": same bytes, our library name apart";
    }
}

// A later version of the game (tests/game/util/peer/newer_save.cs) whose saves carry members of
// every kind the serializer writes beside the two we read: the level is kept, the file stays.
TEST(GameSaves, ASaveOfANewerVersionKeepsTheLevelAndSkipsWhatItDoesNotKnow) {
    TempDataFolder data;
    // The fixture is put in place as the real save, so the whole load is tested, including the
    // choice not to move the file aside.
    WriteBytes(data.Saves() + "/gs", ReadBytes(testing_support::Fixture("saves/mono_newer_version.gs")));
    LogCapture log;
    EXPECT_EQ(GameSaves::Load(), With(7, std::vector<std::int32_t>{2, 0, 1}));
    EXPECT_FALSE(std::filesystem::exists(data.Saves() + "/gs.corrupt"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Saves| error load gs"), 0);
}

TEST(GameSaves, GraphsOfTheWrongShapeAreRefusedWithAReason) {
    using namespace client::nrbf;
    // Wraps a body in a complete stream and reads it back. The header names object 1 as the root
    // and the library has id 2, so each body must write object 1 and its classes refer to library
    // 2. The stream itself must read well, which leaves the shape of the graph as the only ground
    // for refusal.
    auto graphOf = [](auto build) {
        Writer w;
        w.Header(1);
        w.Library(2, "L");
        build(w);
        w.MessageEnd();
        ReadResult r = Read(w.bytes());
        EXPECT_TRUE(r.ok) << r.error;
        return r.graph;
    };
    // A correct root with a single member, used by the cases whose fault lies in the state. After
    // it a body must write one value for that member: here a reference to object 3, which follows
    // it.
    const ClassInfo root{
        "Client.GameSaves", {"levelState"}, {MemberType::Class("Client.Systems.LevelState", 2)}, 2};
    // The faults go from a root that is no class at all, through a state of another class and a
    // state lacking a member, to a root without its member.
    const std::pair<Graph, const char*> cases[] = {
        {graphOf([](Writer& w) { w.Int32Array(1, std::vector<std::int32_t>{}); }), "an array"},
        {graphOf([&](Writer& w) {
             w.ClassWithMembersAndTypes(1, root);
             w.MemberReference(3);
             w.ClassWithMembersAndTypes(3, ClassInfo{"Client.Systems.Other", {}, {}, 2});
         }),
         "not a Client.Systems.LevelState"},
        {graphOf([&](Writer& w) {
             w.ClassWithMembersAndTypes(1, root);
             w.MemberReference(3);
             w.ClassWithMembersAndTypes(
                 3, ClassInfo{"Client.Systems.LevelState", {"levelSeq"}, {MemberType::Int32Array()}, 2});
             // The value of levelSeq, the only member declared. Null is allowed there, so the
             // complaint must be about currentLevel.
             w.ObjectNull();
         }),
         "no member 'currentLevel'"},
        {graphOf([](Writer& w) {
             w.ClassWithMembersAndTypes(1, ClassInfo{"Client.GameSaves", {}, {}, 2});
         }),
         "no member 'levelState'"},
    };
    for (const auto& [graph, expected] : cases) {
        std::string error;
        EXPECT_FALSE(GameSaves::FromNrbf(graph, error).has_value()) << expected;
        // Only part of the message is required, so its wording may grow around the named fault.
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace

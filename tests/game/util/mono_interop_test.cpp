// Our save files against the standard .NET serializer itself, run in Mono: each side reads what
// the other writes, and our bytes equal Mono's apart from the library name. The peer
// (peer/save_peer.cs) is compiled with mcs on first use.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "game/data/game_saves.h"
#include "game/util/nrbf_reader.h"
#include "game/util/save_bin.h"
#include "support/needs_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using client::GameSaves;
using client::LevelState;

// Returns the wait status from pclose, not the plain exit code: 0 means success, while an exit
// code of 1 comes back as 256 on Linux. It is -1 if the pipe cannot be opened. Standard error
// reaches out only when the command itself redirects it.
int Shell(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    std::size_t n;
    // The pipe is read to its end even when out is null, so that the child cannot block on a full
    // pipe before pclose waits for it.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        if (out) out->append(buf.data(), n);
    return pclose(p);
}

// Builds the peer once for all test processes (ctest runs them in parallel).
std::string PreparePeer(std::string& whyNot) {
    // An empty path is the signal for "cannot run", with the reason left in whyNot; SetUp relies
    // on this pair.
    if (!testing_support::Installed("mcs") || !testing_support::Installed("mono")) {
        whyNot =
            "Mono is not installed (mcs and mono from mono-mcs and mono-runtime; scripts/bootstrap installs "
            "them)";
        return {};
    }
    const fs::path source = fs::path(ECHO_SOURCE_DIR) / "tests/game/util/peer/save_peer.cs";
    const fs::path dir = fs::path(ECHO_BINARY_DIR) / "save_peer";
    const fs::path exe = dir / "save_peer.exe";
    fs::create_directories(dir);
    // The folder must exist before the lock file can be created in it. O_CLOEXEC keeps the
    // descriptor out of the mcs child, which would otherwise share the lock.
    const int lock = open((dir / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        whyNot = "cannot lock " + (dir / "lock").string();
        return {};
    }
    std::error_code ec;
    // Checked while holding the lock, so a process that waited for another's build finds the new
    // program and does not compile again. A source newer than the program forces a rebuild.
    if (!fs::exists(exe) || fs::last_write_time(exe, ec) < fs::last_write_time(source)) {
        // The compiler writes to a folder of this process's own, beside the target, and the rename
        // then puts the finished program in place in one step. A compile that fails or is cut
        // short leaves no partial save_peer.exe at the final path.
        const fs::path staging = dir / ("staging." + std::to_string(getpid()));
        fs::create_directories(staging);
        std::string log;
        const int rc = Shell(
            "mcs -nologo -out:'" + (staging / "save_peer.exe").string() + "' '" + source.string() + "' 2>&1",
            &log);
        if (rc == 0) fs::rename(staging / "save_peer.exe", exe);
        fs::remove_all(staging);
        if (rc != 0) ADD_FAILURE() << "mcs failed:\n" << log;
    }
    // Closing the descriptor releases the lock and lets the next waiting test process go on.
    close(lock);
    return exe.string();
}

class MonoInterop : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string whyNot;
        peer_ = PreparePeer(whyNot);
        if (peer_.empty()) ECHO_SKIP_UNLESS_CI("the Mono interop tests cannot run: " + whyNot);
    }

    // Runs the peer and splits its output into lines. A non-zero status is recorded as a failure
    // with the output as its message, but the lines are still returned.
    std::vector<std::string> Peer(const std::string& args) {
        std::string out;
        EXPECT_EQ(Shell("mono '" + peer_ + "' " + args + " 2>&1", &out), 0) << out;
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    testing_support::TempDataFolder data_;
    std::string peer_;
};

// The peer's case notation: "nostate", or "LEVEL:SEQ" with SEQ "none", empty or "1,2,3".
std::vector<std::string> Cases() {
    std::string many = "12:";
    for (int i = 0; i < 1000; ++i) {
        if (i) many += ",";
        // 7919 has no common factor with 1000, so this gives each number from 0 to 999 once in
        // scattered order: 0, 919, 838, 757 and so on.
        many += std::to_string((i * 7919) % 1000);
    }
    // "0:none" has no list at all while "3:" has an empty one, and the two must stay distinct
    // through a save and a load. The large numbers are the ends of the Int32 range.
    return {"nostate", "0:none", "3:", "1:5", many, "-7:-2147483648,2147483647,-1,0", "2147483647:none"};
}

GameSaves FromCase(const std::string& c) {
    GameSaves saves;
    if (c == "nostate") return saves;
    const std::size_t colon = c.find(':');
    LevelState state;
    state.currentLevel = std::stoi(c.substr(0, colon));
    const std::string seq = c.substr(colon + 1);
    if (seq != "none") {
        // The list is created before parsing, so an empty SEQ yields a list with no items, not a
        // missing one.
        state.levelSeq.emplace();
        std::istringstream in(seq);
        for (std::string n; std::getline(in, n, ',');) state.levelSeq->push_back(std::stoi(n));
    }
    saves.levelState = state;
    return saves;
}

std::string FileOf(std::size_t i) {
    return "case" + std::to_string(i);
}

TEST_F(MonoInterop, MonoReadsWhatWeWrite) {
    const auto cases = Cases();
    std::string args = "read";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        client::SaveBin::Save(FromCase(cases[i]), FileOf(i));
        args += " '" + client::SaveBin::GetPath(FileOf(i)) + "'";
    }
    // The peer has to answer with one line per file in argument order, in the same notation as the
    // cases, so comparing whole vectors also catches missing or extra lines.
    EXPECT_EQ(Peer(args), cases);
}

TEST_F(MonoInterop, WeReadWhatMonoWritesAndWriteTheSameBytes) {
    const auto cases = Cases();
    // In this test the peer writes first, with no Save of ours before it, so the folder is seen to
    // here.
    client::SaveBin::CheckFolder();
    std::string args = "write";
    for (std::size_t i = 0; i < cases.size(); ++i)
        args += " '" + client::SaveBin::GetPath(FileOf(i)) + "' '" + cases[i] + "'";
    Peer(args);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Shortened because the case with 1000 numbers would swamp a failure message.
        const std::string what = cases[i].substr(0, 40);
        const auto bytes = testing_support::ReadBytes(client::SaveBin::GetPath(FileOf(i)));
        EXPECT_EQ(client::SaveBin::Load<GameSaves>(FileOf(i)), FromCase(cases[i])) << what;

        client::nrbf::ReadResult r = client::nrbf::Read(bytes);
        ASSERT_TRUE(r.ok) << what << ": " << r.error;
        ASSERT_EQ(r.graph.libraries.size(), 1u) << what;
        // The library name is taken from Mono's own file and put into ours, which leaves every
        // other byte to be compared strictly. The assertion above guarantees that entry 0 exists.
        EXPECT_EQ(FromCase(cases[i]).ToNrbf(r.graph.libraries[0].name), bytes) << what;
    }
}

}  // namespace

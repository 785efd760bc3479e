// One program at a time owns a folder; the one that finds it taken learns who has it, and an owner
// that dies, even by SIGKILL, leaves it free.
#include "engine/platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.h"

namespace {
using engine::FolderLock;

TEST(FolderLock, ASecondTakerIsToldWhoHoldsItUntilTheOwnerLetsGo) {
    testing_support::TempFolder dir;
    FolderLock::Attempt first = FolderLock::Take(dir.path(), "a headless run");
    ASSERT_TRUE(first.lock) << first.error;
    const FolderLock::Attempt second = FolderLock::Take(dir.path(), "a game in a window");
    EXPECT_FALSE(second.lock);
    // An empty error with no lock means the folder is taken; a failure fills the error instead, as
    // the last test shows.
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(second.holder, "pid " + std::to_string(::getpid()) + ", a headless run");
    first.lock.reset();
    EXPECT_TRUE(FolderLock::Take(dir.path(), "a game in a window").lock);
}

TEST(FolderLock, AnOwnerKilledWhileHoldingItLeavesItFree) {
    testing_support::TempFolder dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock::Attempt held = FolderLock::Take(dir.path(), "a doomed run");
        char ok = held.lock ? 'y' : 'n';
        // The byte tells the parent that the attempt is over. Without it the parent could take the
        // folder first and the child would find it held.
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    EXPECT_EQ(FolderLock::Take(dir.path(), "us").holder, "pid " + std::to_string(child) + ", a doomed run");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned, so the child is gone and the kernel has closed its files; asking
    // sooner could still find the folder held.
    EXPECT_TRUE(FolderLock::Take(dir.path(), "us").lock);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLock, AFolderThatIsNotThereIsAnErrorNamingTheFile) {
    // Folders cannot be created under /proc, even by root, so this path stays absent whoever runs
    // the test.
    const FolderLock::Attempt a = FolderLock::Take("/proc/echo-army-none", "us");
    EXPECT_FALSE(a.lock);
    EXPECT_NE(a.error.find("/proc/echo-army-none/game.lock"), std::string::npos) << a.error;
}

}  // namespace

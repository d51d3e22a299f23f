// One game per data folder: a second one is refused while the first runs, and a first one that
// dies, however it dies, leaves the folder free.
#include "platform/settings/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_dir.h"

namespace engine {
namespace {
using settings_test::TempDir;

TEST(DataDirLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    std::string why;
    auto first = DataDirLock::acquire(dir.path(), &why);
    ASSERT_TRUE(first);
    EXPECT_FALSE(DataDirLock::acquire(dir.path(), &why));
    EXPECT_NE(why.find("process " + std::to_string(getpid())), std::string::npos) << why;
    EXPECT_NE(why.find(dir.path().string()), std::string::npos) << why;
    first.reset();
    EXPECT_TRUE(DataDirLock::acquire(dir.path(), &why));
}

TEST(DataDirLock, AHolderKilledWithSigkillLeavesTheFolderFree) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        std::string why;
        auto held = DataDirLock::acquire(dir.path(), &why);
        char c = held ? 'y' : 'n';
        if (write(fds[1], &c, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::string why;
    EXPECT_FALSE(DataDirLock::acquire(dir.path(), &why));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(DataDirLock::acquire(dir.path(), &why)) << why;
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace engine

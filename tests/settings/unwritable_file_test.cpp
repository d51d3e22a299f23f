// A store that cannot be written right now (a full disk, a read-only folder) or read (a failing
// drive) is not a damaged store: the player's file stays where it is, what can be read is
// loaded, and saving picks up again once it can.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "faulty_vfs.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using settings_test::FaultyDisk;
using settings_test::readFile;
using settings_test::setAside;
using settings_test::TempDir;

const nlohmann::json kProgress = {{"Total_Coins", 1234}, {"Total_Hearts", 7}, {"NameId", "Ann"}};

struct UnwritableTest : ::testing::Test {
    void SetUp() override {
        auto s = Settings::open(file);
        for (auto& [k, v] : kProgress.items())
            v.is_number() ? s->setInt(k, v.get<int>()) : s->setString(k, v.get<std::string>());
    }
    TempDir dir;
    fs::path file = dir / "settings.sqlite";
};

TEST_F(UnwritableTest, AFullDiskLoadsTheSaveKeepsItAndSavesOnceThereIsSpace) {
    const std::string before = readFile(file);
    FaultyDisk disk;
    disk.setFull(true);
    log::Capture log;
    auto s = Settings::open(file);
    EXPECT_EQ(s->dump(), kProgress);
    EXPECT_TRUE(setAside(file).empty()) << "an intact file is never moved aside";
    EXPECT_FALSE(s->saving());
    EXPECT_EQ(log.count("\n"), 1) << log.text();
    EXPECT_EQ(log.count("will not be saved"), 1) << log.text();
    EXPECT_NE(log.text().find(file.string()), std::string::npos) << log.text();

    s->setInt("Total_Coins", 1300);
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(log.count("\n"), 1) << "said once:\n" << log.text();
    EXPECT_EQ(readFile(file), before);

    disk.setFull(false);  // space freed
    EXPECT_TRUE(s->flush());
    EXPECT_TRUE(s->saving());
    EXPECT_EQ(log.count("works again"), 1) << log.text();
    s.reset();
    auto again = Settings::open(file);
    EXPECT_EQ(again->getInt("Total_Coins"), 1300);
    EXPECT_EQ(again->getInt("Total_Hearts"), 7);
}

TEST_F(UnwritableTest, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsWrittenToIt) {
    const std::string before = readFile(file);
    {
        FaultyDisk disk;
        disk.setReadsFail(true);
        log::Capture log;
        auto s = Settings::open(file);
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(s->getInt("Total_Coins"), 0);
        EXPECT_EQ(log.count("nothing is saved this session"), 1) << log.text();
        s->setInt("Total_Coins", 0);  // a fresh game's holder writes its counts
        s->setInt("Total_Hearts", 0);
    }
    EXPECT_TRUE(setAside(file).empty());
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(Settings::open(file)->dump(), kProgress);
}

// What a store opened by a user who may not write the folder saw and could do.
nlohmann::json openWithoutWriteAccess(const fs::path& file) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Root may write anywhere: the child gives that up (nobody), as any player is.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        nlohmann::json out;
        {
            log::Capture log;
            auto s = Settings::open(file);
            out["dump"] = s->dump();
            out["persistent"] = s->persistent();
            out["saving"] = s->saving();
            s->setInt("Total_Coins", 99);
            out["flushed"] = s->flush();
            out["log"] = log.text();
        }
        std::string text = out.dump();
        ssize_t written = write(fds[1], text.data(), text.size());
        _exit(written == ssize_t(text.size()) ? 0 : 4);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the child failed with status " + std::to_string(status));
    return nlohmann::json::parse(text);
}

TEST_F(UnwritableTest, AReadOnlyFolderShowsTheProgressAndSaysItWillNotBeSaved) {
    const std::string before = readFile(file);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    auto seen = openWithoutWriteAccess(file);
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(seen["dump"], kProgress);
    EXPECT_TRUE(seen["persistent"]);
    EXPECT_FALSE(seen["saving"]);
    EXPECT_FALSE(seen["flushed"]);
    const std::string log = seen["log"];
    EXPECT_NE(log.find("will not be saved"), std::string::npos) << log;
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(setAside(file).empty());
}

}  // namespace
}  // namespace engine

// The file-backed store: what reaches the disk, and when.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using settings_test::readFile;
using settings_test::TempDir;

struct SettingsFileTest : ::testing::Test {
    TempDir dir;
    fs::path file = dir / "settings.sqlite";
};

TEST_F(SettingsFileTest, CreatesItsFolderAndFile) {
    fs::path deep = dir / "a" / "b" / "settings.sqlite";
    auto s = Settings::open(deep);
    EXPECT_TRUE(s->persistent());
    EXPECT_TRUE(fs::exists(deep));
    EXPECT_EQ(s->dump(), nlohmann::json::object());
}

TEST_F(SettingsFileTest, ValuesSurviveReopening) {
    {
        auto s = Settings::open(file);
        s->setInt("Total_Coins", 120);
        s->setInt("negative", -7);
        s->setString("ScoreId", "1000");  // digits, but a string
        s->setString("empty", "");
        s->setString("nul", std::string("a\0b", 3));
        s->setInt("gone", 1);
        s->commitFrame();
        s->deleteKey("gone");
        s->setInt("Total_Coins", 121);
        s->commitFrame();
        s->setInt("unflushed", 3);  // the destructor commits what is still pending
    }
    auto s = Settings::open(file);
    EXPECT_EQ(s->dump(), nlohmann::json({{"Total_Coins", 121},
                                         {"negative", -7},
                                         {"ScoreId", "1000"},
                                         {"empty", ""},
                                         {"nul", std::string("a\0b", 3)},
                                         {"unflushed", 3}}));
    s->deleteAll();
    s->setInt("after", 1);
    s.reset();
    EXPECT_EQ(Settings::open(file)->dump(), nlohmann::json({{"after", 1}}));
}

TEST_F(SettingsFileTest, OneTransactionPerFrameWithChanges) {
    auto s = Settings::open(file);
    ASSERT_TRUE(s->flush());
    for (int frame = 0; frame < 5; ++frame) {
        s->setInt("Total_Coins", frame);
        s->setInt("Total_Hearts", frame);
        s->setString("NameId", "n" + std::to_string(frame));
        s->commitFrame();
        ASSERT_TRUE(s->flush());  // waits, so that each frame is a transaction of its own
    }
    EXPECT_EQ(s->stats().transactions, 5u);
    EXPECT_EQ(s->stats().handOvers, 5u);
}

// What the disk holds: size, modification time and bytes of the database and its WAL.
struct DiskState {
    struct File {
        bool exists;
        uintmax_t size;
        fs::file_time_type modified;
        std::string bytes;
        bool operator==(const File&) const = default;
    };
    File db, wal;
    bool operator==(const DiskState&) const = default;

    static File fileOf(const fs::path& p) {
        if (!fs::exists(p)) return {false, 0, {}, {}};
        return {true, fs::file_size(p), fs::last_write_time(p), readFile(p)};
    }
    static DiskState of(const fs::path& dbFile) {
        return {fileOf(dbFile), fileOf(fs::path(dbFile.string() + "-wal"))};
    }
};

// The coin holder writes both counts every frame; while they do not change, nothing may reach
// the disk.
TEST_F(SettingsFileTest, UnchangedValuesWriteNothing) {
    auto s = Settings::open(file);
    s->setInt("Total_Coins", 40);
    s->setInt("Total_Hearts", 2);
    s->commitFrame();
    ASSERT_TRUE(s->flush());
    const auto before = DiskState::of(file);
    ASSERT_TRUE(before.wal.exists) << "the store should be in WAL mode";
    const auto statsBefore = s->stats();

    for (int frame = 0; frame < 10000; ++frame) {
        s->setInt("Total_Coins", 40);
        s->setInt("Total_Hearts", 2);
        s->commitFrame();
    }
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(s->stats().handOvers, statsBefore.handOvers);
    EXPECT_EQ(s->stats().transactions, statsBefore.transactions);
    EXPECT_TRUE(DiskState::of(file) == before) << "the database or its WAL changed";

    // The same measurement sees a single real change.
    s->setInt("Total_Coins", 41);
    s->commitFrame();
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(s->stats().transactions, statsBefore.transactions + 1);
    EXPECT_FALSE(DiskState::of(file) == before);
}

TEST_F(SettingsFileTest, NoUsableFolderKeepsTheGameGoingInMemory) {
    settings_test::writeFile(dir / "plain-file", "x");
    log::Capture log;
    auto s = Settings::open(dir / "plain-file" / "sub" / "settings.sqlite");
    EXPECT_FALSE(s->persistent());
    EXPECT_NE(log.text().find((dir / "plain-file").string()), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("will not be saved"), std::string::npos) << log.text();
    s->setInt("Total_Coins", 3);
    s->commitFrame();
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->getInt("Total_Coins"), 3);
}

// Another program holding the write lock (a second copy of the game, a backup tool) delays
// saving; nothing is lost, and the problem is said once.
TEST_F(SettingsFileTest, ALockedFileIsRetriedUntilItCanBeWritten) {
    auto s = Settings::open(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    log::Capture log;
    s->setInt("Total_Coins", 9);
    EXPECT_FALSE(s->flush());  // after the writer's busy wait
    EXPECT_EQ(log.count("could not save"), 1) << log.text();
    EXPECT_EQ(log.count("locked"), 1) << log.text();

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(log.count("works again"), 1) << log.text();
    s.reset();
    EXPECT_EQ(Settings::open(file)->getInt("Total_Coins"), 9);
}

// A file that another program edited: values that are neither int nor text are unreadable, not
// missing: such a key is there and reads as 0 until the game writes it.
TEST_F(SettingsFileTest, ForeignValueTypesAreUnreadableNotMissing) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                     "INSERT INTO settings VALUES('int', 4), ('text', 'x'), ('real', 1.5),"
                     "('blob', x'00ff'), ('null', NULL), ('huge', 9000000000);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    log::Capture log;
    auto s = Settings::open(file);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->dump(), nlohmann::json({{"int", 4}, {"text", "x"}}));
    for (const char* key : {"real", "blob", "null", "huge"}) {
        EXPECT_EQ(log.count(std::string("\"") + key + "\""), 1) << log.text();
        EXPECT_TRUE(s->hasKey(key)) << key;
        EXPECT_EQ(s->getInt(key, -1), -1) << key;
    }
    s->setInt("huge", 5);
    s->deleteKey("real");
    s.reset();
    s = Settings::open(file);
    EXPECT_EQ(s->getInt("huge"), 5);
    EXPECT_FALSE(s->hasKey("real"));
    EXPECT_TRUE(s->hasKey("blob"));
}

}  // namespace
}  // namespace engine

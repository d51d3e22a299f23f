// A settings table that another program made in another shape still loads, and every later save
// reaches the file: the values are copied into a table of the right shape at open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "temp_dir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using settings_test::setAside;
using settings_test::TempDir;

struct ShapeCase {
    const char* name;
    const char* sql;  // makes the table and stores Total_Coins = 50, NameId = 'Ann'
};

// GoogleTest finds this by argument lookup and prints the name for a failed case; otherwise it
// would show the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

struct TableShape : ::testing::TestWithParam<ShapeCase> {
    TempDir dir;
    // Built from dir, so it has to be declared after it.
    fs::path file = dir / "settings.sqlite";
};

TEST_P(TableShape, IsMadeRightAtOpenAndLaterSavesReachTheFile) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, &err), SQLITE_OK) << err;
    // Closed before the store opens the file, so this connection cannot hold a lock on it.
    sqlite3_close(db);

    log::Capture log;
    {
        // The inner scope closes the store, so the values checked below come from the file and not
        // from memory.
        auto s = Settings::open(file);
        EXPECT_EQ(s->getInt("Total_Coins"), 50);
        EXPECT_EQ(s->getString("NameId"), "Ann");
        EXPECT_TRUE(s->saving());
        // One write goes to a key the table already holds and one to a new key, since a wrong
        // shape can refuse either: the trigger stops updates, the extra NOT NULL column stops
        // inserts that leave it out.
        s->setInt("Total_Coins", 60);
        // In a column declared INTEGER this text would be stored as the number 123.
        s->setString("ScoreId", "0123");  // digits, but a text
        EXPECT_TRUE(s->flush());
    }
    EXPECT_EQ(log.count("another shape"), 1) << log.text();
    EXPECT_EQ(log.count("could not save"), 0) << log.text();
    EXPECT_TRUE(setAside(file).empty());
    auto s = Settings::open(file);
    EXPECT_EQ(s->getInt("Total_Coins"), 60);
    EXPECT_EQ(s->getString("NameId"), "Ann");
    EXPECT_EQ(s->getString("ScoreId"), "0123");
}

// Each table holds readable values but gets in the way of saving: nothing keeps keys unique, a
// further column demands a value, digit strings turn into numbers, or updates are aborted. The
// last argument names each test after its case, so the names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableShape,
    ::testing::Values(
        ShapeCase{"NoPrimaryKey",
                  "CREATE TABLE settings(key TEXT, value);"
                  "INSERT INTO settings VALUES('Total_Coins', 50), ('NameId', 'Ann');"},
        ShapeCase{"ExtraNotNullColumn",
                  "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value, "
                  "changed INTEGER NOT NULL);"
                  "INSERT INTO settings VALUES('Total_Coins', 50, 1), ('NameId', 'Ann', 1);"},
        ShapeCase{"ValuesConvertedToNumbers",
                  "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER);"
                  "INSERT INTO settings VALUES('Total_Coins', 50), ('NameId', 'Ann');"},
        ShapeCase{"ATriggerThatRefusesWrites",
                  "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                  "INSERT INTO settings VALUES('Total_Coins', 50), ('NameId', 'Ann');"
                  "CREATE TRIGGER frozen BEFORE UPDATE ON settings "
                  "BEGIN SELECT RAISE(ABORT, 'frozen'); END;"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine

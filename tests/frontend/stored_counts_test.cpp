// The coin holder's start on stored counts that another program (or an old bug) left odd: a
// value of the wrong type is unreadable, not missing, so it costs nothing else; a count below 0
// reads as 0.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "frontend/frontend.h"
#include "frontend/store.h"
#include "platform/core/statics.h"
#include "platform/settings/settings.h"
#include "support/engine_fixture.h"

using namespace coretest;

namespace {

struct CountsCase {
    const char* name;
    const char* coins;   // SQL literal stored under "Total_Coins"
    const char* hearts;  // and under "Total_Hearts"
    int coin, heart;     // what the holder starts with
};

void PrintTo(const CountsCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredCounts : public EngineTest, public ::testing::WithParamInterface<CountsCase> {};

TEST_P(StoredCounts, LoadAsTheGameCanUseThem) {
    const CountsCase& c = GetParam();
    frontend::registerTypes();
    engine::Statics::instance().resetAll();
    auto file = data.path() / "settings.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql =
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO settings VALUES('Total_Coins', " +
        std::string(c.coins) + "), ('Total_Hearts', " + c.hearts + ");";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    data.scene("s", R"([{"name": "holder", "components": [{"type": "store"}]}])");
    makeEngine();
    auto prefs = engine::Settings::open(file);
    engine::attachSettings(*eng, prefs);
    eng->loadSceneNow("s");
    frames(1);
    EXPECT_EQ(store::coin, c.coin);
    EXPECT_EQ(store::heart, c.heart);
    EXPECT_EQ(prefs->getInt("Total_Hearts"), c.heart);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredCounts,
                         ::testing::Values(CountsCase{"TooBigForAnInt", "5e9", "3", 0, 3},
                                           CountsCase{"AFraction", "12.5", "3", 0, 3},
                                           CountsCase{"BelowZero", "-40", "-2", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

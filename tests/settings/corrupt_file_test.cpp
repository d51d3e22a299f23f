// A damaged store must never keep the game from starting: the bad file is kept aside for
// whoever wants to look at it, and play goes on with defaults.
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
using settings_test::setAside;
using settings_test::TempDir;
using settings_test::writeFile;

// A real store with enough rows to span many pages, closed cleanly (no WAL left).
std::string bigStore(const fs::path& file) {
    {
        // The inner scope destroys the store before the file is read back, so the bytes returned
        // are those of a closed database.
        auto s = Settings::open(file);
        for (int i = 0; i < 500; ++i)
            s->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    return readFile(file);
}

// A way to damage the file at a given path, and a piece of text that the log message must contain
// for it.
struct CorruptCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

// GoogleTest calls this to show a parameter by name instead of dumping its bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

struct CorruptFileTest : ::testing::TestWithParam<CorruptCase> {
    TempDir dir;
    fs::path file = dir / "settings.sqlite";
};

TEST_P(CorruptFileTest, IsMovedAsideAndTheGameStartsWithDefaults) {
    GetParam().make(file);
    const std::string original = readFile(file);
    // Written after make, because some cases open a real store at this same path and would meet
    // the stale log themselves.
    writeFile(file.string() + "-wal", "stale log of the bad file");

    log::Capture log;
    auto s = Settings::open(file);
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->dump(), nlohmann::json::object());
    EXPECT_EQ(s->getInt("Total_Coins"), 0);

    auto aside = setAside(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original) << "the bad file is kept as it was";
    EXPECT_NE(readFile(file.string() + "-wal"), "stale log of the bad file")
        << "the bad file's WAL must not meet the fresh file";
    // Counting line ends shows that the whole event is reported in a single line.
    EXPECT_EQ(log.count("\n"), 1) << "one message:\n" << log.text();
    // The closing quote makes this match the file's own full path and not a longer path that
    // merely begins with it.
    EXPECT_NE(log.text().find(file.string() + "\""), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(aside[0].string()), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(GetParam().reason), std::string::npos) << log.text();

    // The fresh store works and keeps what is written to it.
    s->setInt("Total_Coins", 5);
    // The store is closed first, so the value 5 has to come from the file. The count of set-aside
    // files staying at 1 shows that the fresh store was accepted on reopening.
    s.reset();
    EXPECT_EQ(Settings::open(file)->getInt("Total_Coins"), 5);
    EXPECT_EQ(setAside(file).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFileTest,
    ::testing::Values(CorruptCase{"Garbage",
                                  [](const fs::path& f) {
                                      std::string junk;
                                      // The bytes follow from i alone, so each run gets the same
                                      // junk. The first is 0, so the file doesn't begin with
                                      // SQLite's header text.
                                      for (int i = 0; i < 9000; ++i)
                                          junk += char(i * 7919 % 251);
                                      writeFile(f, junk);
                                  },
                                  "not a database"},
                      CorruptCase{"TruncatedDatabase",
                                  [](const fs::path& f) {
                                      std::string full = bigStore(f);
                                      // Makes sure the store really spans many pages, so that the
                                      // half kept below has an intact start but lacks pages it
                                      // refers to.
                                      ASSERT_GT(full.size(), 40000u);
                                      writeFile(f, full.substr(0, full.size() / 2));
                                  },
                                  "malformed"},
                      CorruptCase{"DamagedPage",
                                  [](const fs::path& f) {
                                      std::string full = bigStore(f);
                                      // Overwrites 32 bytes, offsets 12296 to 12327. The start of
                                      // the file and its length stay as they were, so the damage
                                      // has to be found by checking the content.
                                      for (size_t i = 3 * 4096 + 8; i < 3 * 4096 + 40; ++i)
                                          full[i] = '\xff';
                                      writeFile(f, full);
                                  },
                                  "quick_check"},
                      CorruptCase{"SomeOtherDatabase",
                                  [](const fs::path& f) {
                                      // A sound SQLite file with a table of the expected name but
                                      // other columns, so neither the file format nor the table's
                                      // name gives it away.
                                      sqlite3* db = nullptr;
                                      sqlite3_open(f.c_str(), &db);
                                      sqlite3_exec(db, "CREATE TABLE settings(name, score)",
                                                   nullptr, nullptr, nullptr);
                                      sqlite3_close(db);
                                  },
                                  "no such column"}),
    [](const auto& info) { return info.param.name; });

// SQLite takes a file of length zero for a new database, so nothing may be logged or set aside.
TEST(CorruptFile, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    TempDir dir;
    writeFile(dir / "settings.sqlite", "");
    log::Capture log;
    auto s = Settings::open(dir / "settings.sqlite");
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(setAside(dir / "settings.sqlite").empty());
}

// Three bad files in quick succession would collide if the set-aside name depended on the time in
// seconds alone.
TEST(CorruptFile, ASecondBadFileInTheSameSecondGetsItsOwnName) {
    TempDir dir;
    fs::path file = dir / "settings.sqlite";
    log::Capture log;
    for (int i = 0; i < 3; ++i) {
        writeFile(file, "garbage number " + std::to_string(i) + std::string(5000, '#'));
        // The returned store is dropped at once, which closes the file before the next round
        // overwrites it.
        Settings::open(file);
    }
    auto aside = setAside(file);
    ASSERT_EQ(aside.size(), 3u);
    // A set drops duplicates, so three entries mean three different files. The first 16 characters
    // are enough, as "garbage number 0" ends with the digit that differs.
    std::set<std::string> contents;
    for (auto& p : aside)
        contents.insert(readFile(p).substr(0, 16));
    EXPECT_EQ(contents.size(), 3u) << "no bad file was overwritten";
}

}  // namespace
}  // namespace engine

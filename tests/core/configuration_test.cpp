// The game's settings from the config file and the command line: which value wins, how the
// maker's endpoints are made, and that bad lines and bad URLs are named where they are.
#include "platform/core/configuration.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a directory of its own, removed afterwards, so that no test reads a config file
// left by another.
class ConfigFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps the directories of two tests in one run apart. gtest knows the
        // current test only while one is running, so the path is built here.
        dir_ =
            fs::temp_directory_path() /
            ("plimbo-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& text) {
        fs::path f = dir_ / "plimbo.conf";
        // The temporary stream is closed at the end of this statement, so the whole text is in the
        // file before its path is handed to readFile.
        std::ofstream(f) << text;
        return f;
    }
    fs::path dir_;
};

TEST_F(ConfigFile, ReadsKeyValueLinesAndNamesTheFileAndLineOfABadOne) {
    Configuration c;
    // app.id is not in the file, so its default must survive the reading; server is in the file
    // and must be replaced.
    c.setDefault("app.id", "1116");
    c.setDefault("server", "http://127.0.0.1:8077/");
    log::Capture log;
    auto f = write(
        "# the maker's server\n"
        "  server = http://example.test:9000/  \n"
        "\n"
        "no equals sign here\n"
        "= value without key\n"
        "url.savescore.aspx=http://other.test/save\n");
    auto problems = c.readFile(f);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              f.string() + ":4: expected \"key = value\", got \"no equals sign here\"");
    EXPECT_NE(problems[1].find(":5:"), std::string::npos);
    // The spaces around key and value in the file are trimmed, and the bad lines after this one do
    // not undo it.
    EXPECT_EQ(c.get("server"), "http://example.test:9000/");
    EXPECT_EQ(c.get("app.id"), "1116");
    // A "url.<name>" setting replaces the whole URL of that endpoint. getscore.aspx has no such
    // setting, so it is the server base with the name appended.
    EXPECT_EQ(c.endpoint("savescore.aspx"), "http://other.test/save");
    EXPECT_EQ(c.endpoint("getscore.aspx"), "http://example.test:9000/getscore.aspx");
}

TEST_F(ConfigFile, AByteOrderMarkMisspeltKeysAndNulBytesAreNamedByLine) {
    Configuration c;
    c.setDefault("server", "http://127.0.0.1:8077/");
    c.setDefault("http.totalTimeout", "20");
    log::Capture log;
    // The last line is built with its length, 25, because a plain C string would end at the NUL:
    // 21 characters up to the "1", then the NUL, a space, "0" and the newline.
    auto f = write(std::string("\xEF\xBB\xBFserver = http://first.test/\n") +
                   "sever = http://typo.test/\n"
                   "http.totalTimout = 3\n"
                   "colour = blue\n"
                   "url.getscore.aspx = http://board.test/get\n" +
                   std::string("http.totalTimeout = 1\0 0\n", 25));
    auto problems = c.readFile(f);
    ASSERT_EQ(problems.size(), 4u) << log.text();
    EXPECT_EQ(problems[0], f.string() + ":2: unknown setting 'sever' (did you mean 'server'?)");
    EXPECT_EQ(problems[1], f.string() +
                               ":3: unknown setting 'http.totalTimout' (did you mean "
                               "'http.totalTimeout'?)");
    // "colour" resembles neither default, so the message offers no suggestion.
    EXPECT_EQ(problems[2], f.string() + ":4: unknown setting 'colour' (it is ignored)");
    EXPECT_EQ(problems[3], f.string() + ":6: a NUL byte; the line is skipped");
    // Every problem is logged as one line besides being returned, and nothing else is logged.
    EXPECT_EQ(log.count("\n"), 4) << log.text();
    EXPECT_EQ(c.get("server"), "http://first.test/") << "the first line is read past the mark";
    // The line with the NUL is dropped whole: neither "1" nor any other part of it replaces the
    // default.
    EXPECT_EQ(c.get("http.totalTimeout"), "20");
    EXPECT_EQ(c.endpoint("getscore.aspx"), "http://board.test/get");

    log::Capture cli;
    // A misspelt key in a well-formed argument is only logged; the result is still true. False is
    // for text that cannot be split into key and value.
    EXPECT_TRUE(c.setFromArgument("sever=http://x.test/"));
    EXPECT_EQ(cli.count("--set: unknown setting 'sever' (did you mean 'server'?)"), 1)
        << cli.text();
}

TEST_F(ConfigFile, AMissingFileIsNoProblem) {
    Configuration c;
    // The config file is optional, and the empty list is the same answer that a file without bad
    // lines gives.
    EXPECT_TRUE(c.readFile(dir_ / "none.conf").empty());
}

TEST(Configuration, TheCommandLineWinsOverTheFileAndTheDefault) {
    Configuration c;
    // Three different values, 20, 10 and 3, so the result tells which source won. The fallback
    // passed to getNumber is 20 as well and cannot be mistaken for the argument's 3.
    c.setDefault("http.totalTimeout", "20");
    c.set("http.totalTimeout", "10");
    EXPECT_TRUE(c.setFromArgument("http.totalTimeout=3"));
    EXPECT_EQ(c.getNumber("http.totalTimeout", 20), 3);
    // A value may itself hold "=".
    EXPECT_TRUE(c.setFromArgument("url.share=https://x.test/?a=b"));
    // The argument is split at its first "=", so the rest of the URL, with its own "=", stays in
    // the value.
    EXPECT_EQ(c.get("url.share"), "https://x.test/?a=b");
    EXPECT_FALSE(c.setFromArgument("novalue"));
    EXPECT_FALSE(c.setFromArgument("=3"));
}

TEST(Configuration, ANumberSettingThatIsNotANumberFallsBackAndSaysSo) {
    Configuration c;
    // Any text can be set; whether it is a number is found out only when getNumber reads it.
    c.set("http.connectTimeout", "five");
    log::Capture log;
    EXPECT_EQ(c.getNumber("http.connectTimeout", 5), 5);
    // The message has to name the setting, as the caller sees just the fallback value.
    EXPECT_NE(log.text().find("http.connectTimeout"), std::string::npos);
}

TEST(Configuration, TheServerBaseGetsItsSlashOnce) {
    Configuration c;
    c.set("server", "http://127.0.0.1:8077");
    // The slash is added only where the base lacks one, so both spellings of the server give the
    // same URL, without "//" before the name.
    EXPECT_EQ(c.endpoint("savescore.aspx"), "http://127.0.0.1:8077/savescore.aspx");
    c.set("server", "http://127.0.0.1:8077/");
    EXPECT_EQ(c.endpoint("savescore.aspx"), "http://127.0.0.1:8077/savescore.aspx");
}

// One setting and whether urlProblems must complain about it.
struct UrlCase {
    const char* key;
    const char* value;
    bool bad;
};

class UrlCheck : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlCheck, OnlyServerAndUrlSettingsMustBeHttpOrHttpsWithAHost) {
    Configuration c;
    c.set(GetParam().key, GetParam().value);
    auto problems = c.urlProblems();
    if (!GetParam().bad) {
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    // The complaint must quote both the key and the value, so that the wrong setting can be found
    // from the message alone.
    EXPECT_NE(problems[0].find(std::string("setting ") + GetParam().key), std::string::npos);
    EXPECT_NE(problems[0].find(GetParam().value), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UrlCheck,
    ::testing::Values(UrlCase{"server", "http://127.0.0.1:8077/", false},
                      UrlCase{"server", "HTTPS://Example.test", false},
                      UrlCase{"server", "ftp://example.test/", true},
                      UrlCase{"server", "127.0.0.1:8077", true}, UrlCase{"server", "http://", true},
                      UrlCase{"server", "https:///path", true},
                      UrlCase{"url.savescore.aspx", "file:///etc/passwd", true},
                      UrlCase{"app.id", "1116", false}));

}  // namespace
}  // namespace engine

// Opening the store pages: only plain web addresses, handed over as one argument with no shell
// in between, and a headless game that only records the request.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frontend/browser.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
namespace fs = std::filesystem;

TEST(Browser, OnlyPlainWebAddressesPassTheCheck) {
    // The refused addresses cover an empty text, other schemes, a missing host, a leading dash
    // that a program could read as an option, and blanks or control characters.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.games.apps.main", true},
        {"http://127.0.0.1:8077/page", true},
        {"https://example.com/?q=a;b&c=$(x)", true},  // harmless once no shell reads it
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\t", false},
    };
    // check() gives a value that tests as true when it refuses, hence the negation.
    for (const Case& c : cases)
        EXPECT_EQ(!browser::check(c.url), c.ok) << "\"" << c.url << "\"";
}

TEST(Browser, TheAddressReachesTheProgramAsItsOnlyArgument) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("plimbo-browser-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "argv.txt", marker = dir / "pwned";
    fs::path program = dir / "fake-open";
    {
        std::ofstream f(program);
        // Writes the number of arguments and the first one to a side file, then renames it. The
        // wait below looks only for the final name, so it can't read a half-written file.
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".part\"\n"
          << "mv \"" << out.string() << ".part\" \"" << out.string() << "\"\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    // Both touch commands would create the marker file if a shell ever read the address.
    const std::string url =
        "https://example.com/?a=1;touch " + marker.string() + "&b=$(touch " + marker.string() + ")";
    std::string why;
    ASSERT_TRUE(browser::launch(url, program.string(), &why)) << why;
    // The opener runs as a separate process, so its result is polled for, up to 500 * 10 ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(marker));
    fs::remove_all(dir);
}

TEST(Browser, AProgramThatIsNotThereIsAMessageNotACrash) {
    std::string why;
    EXPECT_FALSE(browser::launch("https://example.com/", "/nonexistent/plimbo-opener", &why));
    // The message has to name the program that could not be started.
    EXPECT_NE(why.find("/nonexistent/plimbo-opener"), std::string::npos) << why;
}

TEST(Browser, AHeadlessGameRecordsTheRequestAndRefusesOtherAddresses) {
    fs::path dir =
        fs::temp_directory_path() / ("plimbo-browser-engine-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block ends the engine before its directory is removed.
        engine::Engine e(dir);
        e.setFixedStep(true);
        browser::open(e, "https://example.com/dev", "url.developerPage");
        engine::log::Capture log;
        browser::open(e, "file:///etc/passwd", "url.appStorePage");
        EXPECT_EQ(log.count("url.appStorePage"), 1) << log.text();
        EXPECT_EQ(log.count("file:///etc/passwd"), 1) << log.text();
        auto calls = e.diagnostics().calls();
        // Two addresses were opened but one call is on record: a refused one leaves only its log
        // lines.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["to"], "browser");
        EXPECT_EQ(calls[0]["args"], nlohmann::json::array({"https://example.com/dev"}));
    }
    fs::remove_all(dir);
}

}  // namespace

// The level designs (tools/levels/design_WORLD.py) repeat each world's level table and recycling
// rules for the designer's tools; they must say what the game's tables say, or the tools check a
// track the game never lays out.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "runner/WorldDef.h"
#include "worlds/world_table.h"

namespace {

using nlohmann::json;
using runner::kNoGate;

// tools/levels/tables.py's output, read once.
const json& designs() {
    // A local static is initialised by the first call and shared by all later ones, so the script
    // runs once for the whole suite. If the lambda throws, the static stays uninitialised and the
    // next call tries again.
    static const json d = [] {
        const std::string cmd = "python3 " PLIMBO_SOURCE_DIR "/tools/levels/tables.py";
        // The pointer's deleter closes the pipe on every way out, including an exception from the
        // parser. popen starts a shell, so a script that fails still gives a valid pipe; the
        // failure then shows up when json::parse meets output that is not JSON.
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
        if (!p) throw std::runtime_error("cannot run " + cmd);
        std::string out;
        std::array<char, 4096> buf;
        // fread returns 0 at the end of the output, which ends the loop. The buffer is not
        // null-terminated, so the count has to go along to append.
        while (size_t n = fread(buf.data(), 1, buf.size(), p.get()))
            out.append(buf.data(), n);
        return json::parse(out);
    }();
    return d;
}

// The designs key platforms and gaps by letter where the game uses the position in a vector: 0 is
// "A", 2 is "C". Valid up to index 25.
std::string letter(size_t i) {
    return std::string(1, char('A' + i));
}

// Presence must agree as well as position: a point the game leaves out has to be null in the
// design. The ASSERT returns before a null is indexed.
void expectPoint(const json& design, const std::optional<engine::Vec2>& game, const char* what) {
    if (!game) {
        EXPECT_TRUE(design.is_null()) << what << ": the design has one, the game none";
        return;
    }
    ASSERT_TRUE(design.is_array()) << what << ": the game has one at x " << game->x;
    EXPECT_FLOAT_EQ(design[0].get<float>(), game->x) << what << " x";
    EXPECT_FLOAT_EQ(design[1].get<float>(), game->y) << what << " y";
}

class DesignTables : public ::testing::TestWithParam<worlds::World> {};

TEST_P(DesignTables, SayWhatTheGamesTablesSay) {
    const worlds::World& row = GetParam();
    const runner::WorldDef& w = row.def();
    // Must stop the test here: designs() is const, and operator[] on a const json does not insert
    // a missing key but has undefined behaviour.
    ASSERT_TRUE(designs().contains(row.runner))
        << "no design names " << row.runner << " its RUNNER";
    const json& d = designs()[row.runner];
    EXPECT_EQ(d["scene"], row.scene);
    EXPECT_FLOAT_EQ(d["speed"].get<float>(), w.runSpeed);
    EXPECT_FLOAT_EQ(d["cameraStop"].get<float>(), w.cameraStop);
    // The game marks a missing gate with a special number and the design with null, so the two are
    // matched by meaning and not by value.
    if (w.platformGate == kNoGate)
        EXPECT_TRUE(d["platformGate"].is_null());
    else
        EXPECT_FLOAT_EQ(d["platformGate"].get<float>(), w.platformGate);

    ASSERT_EQ(d["levels"].size(), w.levels.size());
    for (const runner::LevelLayout& lay : w.levels) {
        SCOPED_TRACE("level " + std::to_string(lay.level));
        const std::string key = std::to_string(lay.level);
        ASSERT_TRUE(d["levels"].contains(key));
        const json& l = d["levels"][key];
        // The loop walks the game's entries only, so an extra platform in the design would go
        // unseen without this comparison of sizes. The gaps are handled the same way.
        ASSERT_EQ(l["platforms"].size(), lay.platforms.size());
        for (size_t i = 0; i < lay.platforms.size(); ++i)
            EXPECT_FLOAT_EQ(l["platforms"][letter(i)].get<float>(), lay.platforms[i])
                << "platform " << letter(i);
        ASSERT_EQ(l["gaps"].size(), lay.gaps.size());
        for (size_t i = 0; i < lay.gaps.size(); ++i)
            EXPECT_FLOAT_EQ(l["gaps"][letter(i)].get<float>(), lay.gaps[i]) << "gap " << letter(i);
        EXPECT_FLOAT_EQ(l["home"].get<float>(), lay.home);
        expectPoint(l["gun"], lay.gun, "gun");
        expectPoint(l["star"], lay.star, "star");
        expectPoint(l["heart"], lay.heart, "heart");

        // The rules of this level, in the game's order (the first that holds moves).
        size_t p = 0;
        // The game keeps the rules of all levels in one list, the design one list per level. Here
        // p counts the rules of this level met so far, so the n-th of them is compared with the
        // design's n-th and a swapped order fails.
        for (const runner::PlatformRule& r : w.platformRules) {
            if (r.level != lay.level) continue;
            ASSERT_LT(p, l["rules"].size()) << "the design lacks platform rule " << r.platform;
            const json& dr = l["rules"][p++];
            // A rule can measure from a gap or from a platform; the design writes gap B as "gB"
            // and platform B as "B".
            const std::string ref =
                r.refGap ? "g" + std::string(1, r.refGap) : std::string(1, r.ref);
            EXPECT_EQ(dr[0], std::string(1, r.platform));
            EXPECT_FLOAT_EQ(dr[1].get<float>(), r.behind) << "rule of " << r.platform;
            EXPECT_EQ(dr[2], ref) << "rule of " << r.platform;
            EXPECT_FLOAT_EQ(dr[3].get<float>(), r.offset) << "rule of " << r.platform;
        }
        // The ASSERT in the loop catches a design with too few rules, this line one with too many.
        EXPECT_EQ(p, l["rules"].size()) << "the design has platform rules the game lacks";
        size_t g = 0;
        // Matched by order like the platform rules, but the reference is always a plain letter
        // here, without the "g" form.
        for (const runner::GapRule& r : w.gapRules) {
            if (r.level != lay.level) continue;
            ASSERT_LT(g, l["gapRules"].size()) << "the design lacks gap rule " << r.gap;
            const json& dr = l["gapRules"][g++];
            EXPECT_EQ(dr[0], std::string(1, r.gap));
            EXPECT_FLOAT_EQ(dr[1].get<float>(), r.behind) << "gap rule of " << r.gap;
            EXPECT_EQ(dr[2], std::string(1, r.ref)) << "gap rule of " << r.gap;
            EXPECT_FLOAT_EQ(dr[3].get<float>(), r.offset) << "gap rule of " << r.gap;
        }
        EXPECT_EQ(g, l["gapRules"].size()) << "the design has gap rules the game lacks";
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, DesignTables, ::testing::ValuesIn(worlds::table()),
                         [](const auto& i) { return std::string(i.param.runner); });

}  // namespace

// Names cut to the columns of a board row: by display width, never inside a character.
#include <gtest/gtest.h>

#include "leaderboard/name_fit.h"

namespace {

TEST(NameFit, LongNamesEndWithAnEllipsisWithinTheColumns) {
    struct Case {
        const char *name, *shown;
        int columns;
    };
    const Case cases[] = {
        {"Ann", "Ann", 3},
        {"abcdefghijklmnop", "abcdefghijklmnop", 16},
        {"abcdefghijklmnopq", "abcdefghijklmno\u2026", 16},
        {"Ærøskøbing Runner", "Ærøskøbing Runn\u2026", 16},
        {"李小龍的超級跑者", "李小龍的超級跑者", 16},        // eight wide characters
        {"李小龍的超級跑者們", "李小龍的超級跑\u2026", 15},  // no half of a wide one
        {"😀😀 Happy Hopper 😀😀", "😀😀 Happy Hopp\u2026", 16},
        {"Ann Bob Carlos Eve", "Ann Bob Carlos\u2026", 15},  // no space before the ellipsis
        {"Zoe\u0301 the fast runner", "Zoe\u0301 the fast ru\u2026", 16},  // the accent is free
        {"bad \xff\xfe byte", "bad \uFFFD\uFFFD byte", 11},
        {"tab\there", "tab\uFFFDhere", 8},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string got = leaderboard::fitToColumns(c.name, 16);
        EXPECT_EQ(got, c.shown) << c.name;
        EXPECT_EQ(leaderboard::displayColumns(got), c.columns) << c.name;
    }
}

}  // namespace

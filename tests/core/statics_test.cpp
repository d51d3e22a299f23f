// Setting a static by name from outside (the script driver): a value must fit the static's type
// exactly, and a hostile one (deep, huge) is refused with a short message instead of a crash.
#include "platform/core/statics.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Registered by address below, so they need static storage. A value set by one case is still there
// for the next one in the same process.
int anInt = 0;
bool aBool = false;
std::vector<int> someInts;

struct SetCase {
    const char* name;
    const char* value;  // JSON
    bool accepted;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside SetCase.
// Failures then read "test.anInt = 12.5" instead of raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name << " = " << c.value;
}

class StaticValue : public ::testing::TestWithParam<SetCase> {
  protected:
    // Runs before each case, so add has to accept the same name and address again.
    void SetUp() override {
        auto& s = Statics::instance();
        s.add("test.anInt", &anInt);
        s.add("test.aBool", &aBool);
        s.add("test.someInts", &someInts);
    }
};

TEST_P(StaticValue, FitsItsTypeOrIsRefused) {
    const SetCase& c = GetParam();
    auto& s = Statics::instance();
    auto value = nlohmann::json::parse(c.value);
    // Read now and not assumed to be zero, since an earlier accepted case may have changed the
    // static.
    auto before = s.get(c.name);
    if (c.accepted) {
        s.set(c.name, value);
        EXPECT_EQ(s.get(c.name), value);
        return;
    }
    try {
        s.set(c.name, value);
        // FAIL records the failure and returns, so it does not end up in the catch below.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.get(c.name), before) << "a refused value changes nothing";
}

// 4294967307 is 2^32 + 11 and would wrap to 11; -2147483649 is one below the smallest int. In [1,
// 4294967296] the first element fits and the second does not, so a list written element by element
// would show up as a change.
INSTANTIATE_TEST_SUITE_P(
    Values, StaticValue,
    ::testing::Values(SetCase{"test.anInt", "12", true}, SetCase{"test.anInt", "-2147483648", true},
                      SetCase{"test.anInt", "4294967307", false},
                      SetCase{"test.anInt", "-2147483649", false},
                      SetCase{"test.anInt", "12.5", false}, SetCase{"test.anInt", "\"12\"", false},
                      SetCase{"test.aBool", "true", true}, SetCase{"test.aBool", "1", false},
                      SetCase{"test.someInts", "[1, 0, 1]", true},
                      SetCase{"test.someInts", "[1, 4294967296]", false},
                      SetCase{"test.someInts", "[[1]]", false}));

TEST(StaticValue, AValueNestedWithoutEndIsRefusedWithAShortMessage) {
    // A plain TEST has no SetUp from the fixture, so it registers the static itself.
    Statics::instance().add("test.someInts", &someInts);
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* inner = &deep;
    // Each pass puts an empty array inside the last one and steps into it. An array gets just one
    // element, so the pointer is never moved by growth.
    for (int i = 0; i < 100000; ++i)
        inner = &inner->emplace_back(nlohmann::json::array());
    try {
        Statics::instance().set("test.someInts", deep);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("nested deeper than 16 levels"), std::string::npos) << what;
        // The bound shows that the refused value is not written out in the message.
        EXPECT_LT(what.size(), 300u);
    }
}

}  // namespace
}  // namespace engine

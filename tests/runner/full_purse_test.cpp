// A purse at the top of the int range stays full: a coin, a gun, a beaten obstacle or a heart
// taken there must not wrap the count round to a debt.
#include <climits>

#include "frontend/store.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

struct PurseCase {
    const char* name;
    const char* object;  // what the character runs into
    int* count;          // the count it adds to
};

void PrintTo(const PurseCase& c, std::ostream* os) {
    *os << c.name;
}

class FullPurse : public RunnerTest, public ::testing::WithParamInterface<PurseCase> {};

TEST_P(FullPurse, StaysFull) {
    scene["objects"].push_back(
        {{"prefab", "Coin"}, {"name", "coin"}, {"position", {30, kStandY, 0}}});
    launch();
    startRunning();
    place(GetParam().object, 3, kStandY);
    store::coin = store::heart = INT_MAX;
    ASSERT_TRUE(runUntil([&] { return !obj(GetParam().object).activeSelf(); }, 120));
    EXPECT_EQ(*GetParam().count, INT_MAX);
    frames(1);
    EXPECT_EQ(storedInt(GetParam().count == &store::coin ? "Total_Coins" : "Total_Hearts"),
              INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(Pickups, FullPurse,
                         ::testing::Values(PurseCase{"Coin", "coin", &store::coin},
                                           PurseCase{"Gun", "gun_power", &store::coin},
                                           PurseCase{"Heart", "heart_power", &store::heart}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runnertest

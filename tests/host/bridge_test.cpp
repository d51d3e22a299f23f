/*
 * Checks the calls that HostBridge makes into the desktop activity held by a HostWorld. One table
 * pairs operations with their expected arguments and their effect on the activity; a second lists
 * ways in which finding the class, its "ctx" field or the method can fail. A call that gets
 * through opens two handles, and none may stay open whether it returns or throws. Calls are also
 * compared with the engine's diagnostic record, which keeps them even when they fail.
 */
#include <functional>

#include "host_fixture.h"
#include "platform/host/host_bridge.h"
#include "platform/host/host_error.h"

using namespace engine;
using nlohmann::json;

// --- Every operation reaches the activity with its arguments --------------------------------

struct OpCase {
    // Both the operation name expected in the record and the gtest case name, so it must be unique
    // and hold just letters, digits and underscores.
    const char* op;
    std::function<void(HostBridge&)> call;
    json args;
    // Looks at the activity after the call; null skips the check.
    std::function<bool(DesktopActivity&)> effect;
};

// Arguments in braces become a JSON array, but empty braces would give null, hence json::array()
// for operations without any. gtest builds a new fixture for each row, so the sign-in row does not
// affect the others: the score row runs with nobody signed in and expects no best score to be
// kept.
const OpCase kOps[] = {
    {"setBuildForGplay",
     [](HostBridge& h) { h.setBuildForGplay("1"); },
     {"1"},
     [](DesktopActivity& a) { return a.buildForGplay() == "1"; }},
    {"set_AppId",
     [](HostBridge& h) { h.set_AppId("1116"); },
     {"1116"},
     [](DesktopActivity& a) { return a.appId() == "1116"; }},
    {"isLogin", [](HostBridge& h) { EXPECT_FALSE(h.isLogin()); }, json::array(),
     [](DesktopActivity& a) { return !a.isLogin(); }},
    {"onSignInButtonClicked", [](HostBridge& h) { h.onSignInButtonClicked(); }, json::array(),
     [](DesktopActivity& a) { return a.isLogin(); }},
    {"onShowLeaderboardsRequested", [](HostBridge& h) { h.onShowLeaderboardsRequested(); },
     json::array(), [](DesktopActivity&) { return true; }},  // nobody signed in: no scene
    {"submitScoreOnGBoard",
     [](HostBridge& h) { h.submitScoreOnGBoard(1234, "Best Score"); },
     {1234, "Best Score"},
     [](DesktopActivity& a) { return !a.gameService().best("Best Score"); }},
    {"ShareOption",
     [](HostBridge& h) { EXPECT_EQ(h.ShareOption(" check it out"), ""); },
     {" check it out"},
     [](DesktopActivity& a) { return a.clipboard().text() == " check it out"; }},
    {"hideSplashView", [](HostBridge& h) { h.hideSplashView(); }, json::array(),
     [](DesktopActivity& a) { return !a.screen().splashVisible; }},
    {"exit_Activity", [](HostBridge& h) { h.exit_Activity(); }, json::array(), nullptr},
    {"IntializeIntertital", [](HostBridge& h) { h.IntializeIntertital(); }, json::array(),
     [](DesktopActivity& a) { return !a.screen().interstitialShown; }},
    {"loadInterstital",
     [](HostBridge& h) { h.loadInterstital(true); },
     {true},
     [](DesktopActivity& a) { return !a.screen().interstitialShown; }},  // not initialized
    {"hideAds",
     [](HostBridge& h) { h.hideAds(false); },
     {false},
     [](DesktopActivity& a) { return a.screen().bannerShown; }},
    {"setAdLayout",
     [](HostBridge& h) { h.setAdLayout(1, 0); },
     {1, 0},
     [](DesktopActivity& a) { return a.screen().bannerTop; }},
};

// gtest prints this in failure messages; without it, it would dump the raw bytes of the struct.
void PrintTo(const OpCase& c, std::ostream* os) {
    *os << c.op;
}

class BridgeOp : public HostFixture, public ::testing::WithParamInterface<OpCase> {};

TEST_P(BridgeOp, ReachesTheActivityAndReleasesBothHandles) {
    const OpCase& c = GetParam();
    HostBridge bridge(*eng);
    c.call(bridge);
    EXPECT_EQ(world().openHandles(), 0);
    EXPECT_EQ(world().handlesOpened(), 2);  // the class and "ctx"
    // The frame is 0 because no frame has run since the engine was made.
    EXPECT_EQ(lastCall(), (json{{"frame", 0}, {"to", "host"}, {"op", c.op}, {"args", c.args}}));
    if (c.effect) {
        EXPECT_TRUE(c.effect(activity()));
    }
}

INSTANTIATE_TEST_SUITE_P(Host, BridgeOp, ::testing::ValuesIn(kOps),
                         [](const auto& info) { return std::string(info.param.op); });

// The effect of exit shows on the engine, not on the activity, so its row in the table has no
// check and it is tested here.
TEST_F(HostFixture, ExitAsksTheEngineToQuit) {
    EXPECT_FALSE(eng->quitRequested());
    HostBridge(*eng).exit_Activity();
    EXPECT_TRUE(eng->quitRequested());
}

// --- A call that cannot be made throws, releases its handles and is still recorded -----------

struct FailCase {
    const char* name;
    HostContext context;
    // Null where the context alone causes the failure.
    std::function<void(Engine&, HostWorld&)> breakIt;  // after attaching
    HostCallError::Reason reason;
    const char* mentions;  // besides the class name
};

// The rows follow the lookup: host, class, "ctx" field, then method. The reason tells the stages
// apart, and the text must also name the missing piece.
const FailCase kFailures[] = {
    {"NoHostAttached", HostContext::Running,
     [](Engine& e, HostWorld&) { e.provide(std::shared_ptr<HostWorld>()); },
     HostCallError::Reason::MissingClass, "no host attached"},
    {"NoActivityClass", HostContext::NoActivity, nullptr, HostCallError::Reason::MissingClass,
     "not found"},
    {"ContextUnset", HostContext::Unset, nullptr, HostCallError::Reason::UnsetField, "\"ctx\""},
    {"NoContextField", HostContext::Running,
     [](Engine&, HostWorld& w) { w.defineClass(std::string(kActivityClass)); },
     HostCallError::Reason::MissingField, "\"ctx\""},
    {"NoSuchMethod", HostContext::Running,
     [](Engine&, HostWorld& w) { w.classNamed(kActivityClass)->removeMethod("hideAds"); },
     HostCallError::Reason::MissingMethod, "hideAds(boolean) -> void"},
    {"OtherSignature", HostContext::Running,
     [](Engine&, HostWorld& w) {
         // Methods are matched by parameter types as well as by name, so hideAds(int) does not
         // serve a boolean call. The error is raised before a body is needed, so that can stay
         // null.
         w.classNamed(kActivityClass)
             ->defineMethod("hideAds", {.params = {BoxKind::Int}, .result = {}, .body = nullptr});
     },
     HostCallError::Reason::MissingMethod, "(it has hideAds(int) -> void)"},
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class BridgeFailure : public HostFixture, public ::testing::WithParamInterface<FailCase> {};

TEST_P(BridgeFailure, ThrowsNamingWhatIsMissingWithNoHandleLeft) {
    const FailCase& c = GetParam();
    relaunch(c.context);
    auto world = host.world;  // kept, so its count can be read after the service is gone
    if (c.breakIt) c.breakIt(*eng, *world);
    try {
        // The same call serves all rows, because the last two break hideAds itself.
        HostBridge(*eng).hideAds(true);
        // FAIL returns from the test, so the checks after the try block run only when the expected
        // error was caught.
        FAIL() << "the call did not throw";
    } catch (const HostCallError& e) {
        EXPECT_EQ(e.reason(), c.reason);
        EXPECT_EQ(e.className(), kActivityClass);
        EXPECT_NE(std::string(e.what()).find(kActivityClass), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
    EXPECT_EQ(world->openHandles(), 0);
    // The failed call must still be recorded with its arguments, even where no host was there to
    // receive it.
    EXPECT_EQ(lastCall()["op"], "hideAds");
    EXPECT_EQ(lastCall()["args"], json::array({true}));
}

INSTANTIATE_TEST_SUITE_P(Host, BridgeFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The thrown type is local and not derived from std::exception, so the test passes only if the
// bridge lets it through without wrapping it in a HostCallError. Two handles opened and none left
// show that the failure came after the lookup and that unwinding released both.
TEST_F(HostFixture, AFailureInsideTheActivityPassesThroughUnchanged) {
    struct ActivityCrashed {};
    world()
        .classNamed(kActivityClass)
        ->defineMethod(
            "hideSplashView",
            {.params = {}, .result = {}, .body = [](HostObject&, auto) -> std::optional<Boxed> {
                 throw ActivityCrashed{};
             }});
    EXPECT_THROW(HostBridge(*eng).hideSplashView(), ActivityCrashed);
    EXPECT_EQ(world().openHandles(), 0);
    EXPECT_EQ(world().handlesOpened(), 2);
}

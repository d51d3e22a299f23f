// The activity class as the host world knows it: one row per operation, with the signature
// the game calls it by, forwarding to the desktop activity.

#include <vector>

#include "platform/host/desktop_activity.h"
#include "platform/host/host_bridge.h"

namespace engine {

namespace {

using Args = std::span<const Boxed>;
using Result = std::optional<Boxed>;
constexpr auto S = BoxKind::String;
constexpr auto I = BoxKind::Int;
constexpr auto B = BoxKind::Boolean;
// Holds no kind, which means the operation returns nothing; describeSignature prints it as void.
constexpr std::optional<BoxKind> kVoid;

// clang-format off
const std::string& str(Args a, size_t i) { return std::get<std::string>(a[i]); }
// std::get throws std::bad_variant_access when the box holds another kind, and a[i] is not
// range-checked, so the indices and readers in a row's lambda have to agree with that row's
// params. For {I, S} that means num(a, 0) and str(a, 1).
int num(Args a, size_t i) { return std::get<int>(a[i]); }
bool flag(Args a, size_t i) { return std::get<bool>(a[i]); }
// clang-format on

struct MethodRow {
    const char* name;
    std::vector<BoxKind> params;
    std::optional<BoxKind> result;
    // A plain function pointer, so a row's lambda can't capture anything; the activity comes in as
    // an argument.
    Result (*call)(DesktopActivity&, Args);
};

// clang-format off
const std::vector<MethodRow>& methodTable() {
    using A = DesktopActivity;
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<MethodRow> rows = {
        {"setBuildForGplay", {S}, kVoid,
         [](A& d, Args a) -> Result { d.setBuildForGplay(str(a, 0)); return {}; }},
        {"set_AppId", {S}, kVoid,
         [](A& d, Args a) -> Result { d.set_AppId(str(a, 0)); return {}; }},
        {"isLogin", {}, B,
         [](A& d, Args) -> Result { return d.isLogin(); }},
        {"onSignInButtonClicked", {}, kVoid,
         [](A& d, Args) -> Result { d.onSignInButtonClicked(); return {}; }},
        {"onShowLeaderboardsRequested", {}, kVoid,
         [](A& d, Args) -> Result { d.onShowLeaderboardsRequested(); return {}; }},
        {"submitScoreOnGBoard", {I, S}, kVoid,
         [](A& d, Args a) -> Result { d.submitScoreOnGBoard(num(a, 0), str(a, 1)); return {}; }},
        {"ShareOption", {S}, S,
         [](A& d, Args a) -> Result { return d.ShareOption(str(a, 0)); }},
        {"hideSplashView", {}, kVoid,
         [](A& d, Args) -> Result { d.hideSplashView(); return {}; }},
        {"exit_Activity", {}, kVoid,
         [](A& d, Args) -> Result { d.exit_Activity(); return {}; }},
        {"IntializeIntertital", {}, kVoid,
         [](A& d, Args) -> Result { d.IntializeIntertital(); return {}; }},
        {"loadInterstital", {B}, kVoid,
         [](A& d, Args a) -> Result { d.loadInterstital(flag(a, 0)); return {}; }},
        {"hideAds", {B}, kVoid,
         [](A& d, Args a) -> Result { d.hideAds(flag(a, 0)); return {}; }},
        {"setAdLayout", {I, I}, kVoid,
         [](A& d, Args a) -> Result { d.setAdLayout(num(a, 0), num(a, 1)); return {}; }},
    };
    return rows;
}
// clang-format on

}  // namespace

// Copies each row's name and signature into the host class and wraps its function in a body that
// takes the host's generic object.
void defineActivityClass(HostWorld& world, std::shared_ptr<DesktopActivity> activity) {
    HostClass& cls = world.defineClass(std::string(kActivityClass));
    for (const MethodRow& row : methodTable()) {
        // The closure keeps its own copy of the pointer and so does not depend on the loop's row.
        auto call = row.call;
        cls.defineMethod(
            row.name,
            {.params = row.params, .result = row.result, .body = [call](HostObject& self, Args a) {
                 // A cast to a reference throws std::bad_cast when self is not a DesktopActivity,
                 // so call never sees another type.
                 return call(dynamic_cast<DesktopActivity&>(self), a);
             }});
    }
    // The static takes over this function's share of the activity; attachHost clears it afterwards
    // for HostContext::Unset.
    cls.setStatic(std::string(kContextField), std::move(activity));
}

}  // namespace engine

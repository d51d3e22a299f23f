// The script driver's commands. A new command is one row of the table at the end: its name, its
// arguments (checked before the script runs), its help line and its handler.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>
#include <thread>

#include "app/autoplay.h"
#include "app/game.h"
#include "app/script_ads.h"
#include "app/script_command.h"
#include "app/script_input.h"
#include "app/state.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/core/statics.h"
#include "platform/net/http_client.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"

namespace app {
using json = nlohmann::json;

namespace {
// How close two numbers must be for ~=.
constexpr double kNear = 0.001;
// The same span as kMostFrames, in seconds: 2^40 frames (1099511627776) times the frame length. It
// keeps framesFor's quotient near 2^40, far inside a uint64_t.
constexpr double kMostSeconds = double(kMostFrames) * engine::Time::kHeadlessFrame;
// A million is below 2^24 (16777216), so whole pixel arguments come through the cast to float in
// touch and swipe unchanged.
constexpr double kMostPixels = 1e6;

// Words for setStatic's message on what a static holds now. The JSON library keeps signed and
// unsigned integers as two types, so both are listed; null falls to the default and reads
// "nothing".
std::string kindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "a whole number";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a text";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "nothing";
    }
}

// Whether a static holds what it was given: a whole-number static given 4294967307 or 2.5
// holds something else.
bool holds(const json& given, const json& now) {
    if (given.is_number() && now.is_number()) {
        // The type read back picks the rule. A float holds few decimals exactly: 0.1 comes back as
        // about 0.1000000015. So a gap of 1e-6 is allowed, and above 1 it grows with the given
        // value: 0.001 at 1000.
        if (now.is_number_float()) {
            double g = given.get<double>(), n = now.get<double>();
            return std::isfinite(n) && std::fabs(g - n) <= 1e-6 * std::max(1.0, std::fabs(g));
        }
        // A fractional number given to a whole-number static must survive exactly: 12.0 against 12
        // holds, 2.5 against 2 does not.
        if (given.is_number_float()) return given.get<double>() == now.get<double>();
        // Signs are settled before values, because as uint64_t a -1 would equal
        // 18446744073709551615. Two negatives compare as int64_t, and a negative does not match a
        // number that is not.
        bool gNeg = given.is_number_integer() && given.get<int64_t>() < 0;
        bool nNeg = now.is_number_integer() && now.get<int64_t>() < 0;
        if (gNeg || nNeg) return gNeg && nNeg && given.get<int64_t>() == now.get<int64_t>();
        return given.get<uint64_t>() == now.get<uint64_t>();
    }
    // Items go through holds() again, so the float tolerance applies inside lists too. The length
    // is compared first, which also keeps now[i] in range.
    if (given.is_array() && now.is_array()) {
        if (given.size() != now.size()) return false;
        for (size_t i = 0; i < given.size(); ++i)
            if (!holds(given[i], now[i])) return false;
        return true;
    }
    // Equal sizes and every given key found together mean that the key sets are the same; with the
    // second test alone, extra keys in the static would go unnoticed.
    if (given.is_object() && now.is_object()) {
        if (given.size() != now.size()) return false;
        for (auto& [k, v] : given.items())
            if (!now.contains(k) || !holds(v, now[k])) return false;
        return true;
    }
    return given == now;
}

// Finds the object a command names or throws, so callers use the reference without a null test. A
// reference over 60 characters is shown as an excerpt in place of the engine's own reason, which
// keeps the message short.
engine::GameObject& object(engine::Engine& e, const std::string& ref) {
    std::string why;
    engine::GameObject* o = e.resolve(ref, &why);
    if (!o) fail(ref.size() > 60 ? "no object " + excerpt(ref) : why);
    return *o;
}

// Throws, rather than returning false, when the operator does not suit the two kinds, so `until`
// stops at once on such a pair instead of waiting out its time. == and != take any kinds: 1 equals
// 1.0, while 1 and "1" differ.
bool compare(const json& got, const std::string& op, const json& want) {
    if (op == "==") return got == want;
    if (op == "!=") return got != want;
    if (op == "~=") {
        if (!got.is_number() || !want.is_number())
            fail("~= compares numbers, not " + jsonExcerpt(got) + " and " + jsonExcerpt(want));
        // Against 1, a value of 0.9995 passes (0.0005 away) and 0.998 does not (0.002 away).
        return std::fabs(got.get<double>() - want.get<double>()) <= kNear;
    }
    bool numbers = got.is_number() && want.is_number();
    bool strings = got.is_string() && want.is_string();
    if (!numbers && !strings)
        fail(op + " compares two numbers or two texts, not " + jsonExcerpt(got) + " and " +
             jsonExcerpt(want));
    // Texts are ordered character by character, so "10" < "9" holds although 10 < 9 does not.
    if (op == "<") return got < want;
    if (op == "<=") return got <= want;
    if (op == ">") return got > want;
    // Of the operators ArgKind::Compare lists, only >= is left here.
    return got >= want;
}

// True when the value at path compares as asked; else false with the reason.
bool check(engine::Engine& e, const std::string& path, const std::string& op, const json& want,
           std::string& why) {
    auto got = valueAt(e, path, why);
    // Only a comparison with null may look at something that is not there.
    if (!got && want.is_null() && (op == "==" || op == "!=")) got = json(nullptr);
    if (!got) {
        why = "expect " + path + ": " + why;
        return false;
    }
    // On a plain mismatch `why` is written afresh with the value just read, so when `until` gives
    // up it reports the last value it saw.
    if (compare(*got, op, want)) return true;
    why = "expected " + path + " " + op + " " + jsonExcerpt(want) + ", got " + jsonExcerpt(*got);
    return false;
}

// A quit request is looked for before each frame, so the frames left over are dropped without an
// error; the driver then ends the script after this command.
void runFrames(Game& game, uint64_t n) {
    for (uint64_t i = 0; i < n && !game.engine().quitRequested(); ++i)
        game.frame();
}

// Rounds up to whole frames: 2.5 frame lengths take 3 frames. The 1e-9 absorbs division noise, so
// a quotient of 2.0000000001 gives 2 frames and not 3, and 0 seconds give 0.
uint64_t framesFor(double seconds) {
    return uint64_t(std::ceil(seconds / engine::Time::kHeadlessFrame - 1e-9));
}

void scene(ScriptContext& c, const ScriptCommand& a) {
    auto& e = c.game.engine();
    const std::string& name = a[0].text;
    // Tested before the load, so that a mistyped name leaves the current scene alone and gets its
    // own message.
    if (!e.loader().sceneExists(name)) fail("no scene " + excerpt(name));
    e.loadScene(name);
    // The active scene is read only after a frame has run, which gives a load that waits for the
    // frame its turn. The second frame, the one the help line promises, is run only for a scene
    // that did load.
    c.game.frame();
    if (e.activeScene() != name) fail("scene \"" + name + "\" did not load (see the log)");
    c.game.frame();
}

void setStatic(ScriptContext&, const ScriptCommand& a) {
    auto& statics = engine::Statics::instance();
    const std::string& name = a[0].text;
    const json& value = a[1].json;
    if (!statics.has(name)) fail("no static " + excerpt(name));
    // Serves three ends: trying whether the static can be set at all, naming the kind it holds,
    // and putting it back when the new value does not survive.
    const json before = statics.get(name);
    try {
        statics.set(name, value);
    } catch (const std::exception&) {
        // Setting its own value fails only for a static the game keeps to itself.
        try {
            statics.set(name, before);
        } catch (const std::exception&) {
            fail("static " + name + " cannot be set");
        }
        fail("static " + name + " holds " + kindOf(before) + "; it cannot hold " +
             jsonExcerpt(value));
    }
    // A set that did not throw may still have changed the value: 4294967307 put into a 32-bit int
    // leaves 11. Reading it back shows this, and restoring `before` means a failed command leaves
    // the static as it was.
    json now = statics.get(name);
    if (!holds(value, now)) {
        statics.set(name, before);
        fail("static " + name + " cannot hold " + jsonExcerpt(value) + " (it would be " +
             jsonExcerpt(now) + ")");
    }
}

// An unquoted whole number is stored as an int; anything else as text.
void setting(ScriptContext& c, const ScriptCommand& a) {
    auto& prefs = c.game.engine().require<engine::Settings>();
    const std::string& key = a[0].text;
    const ScriptArg& v = a[1];
    std::string_view digits = v.text;
    // Only one sign is taken off for the test, and `v.text` keeps it for the conversion. "-12" is
    // stored as an int, while "-", "--12" and an empty value have no plain run of digits and are
    // stored as text.
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    bool wholeNumber = !v.quoted && !digits.empty() &&
                       digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!wholeNumber) {
        prefs.setString(key, v.text);
        return;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // taken for this number's. The range test after it catches what fits a long long but not an
    // int, such as 2147483648.
    errno = 0;
    long long n = std::strtoll(v.text.c_str(), nullptr, 10);
    if (errno == ERANGE || n < INT32_MIN || n > INT32_MAX)
        fail("setting " + key + " " + excerpt(v.text) +
             ": a stored int is from -2147483648 to 2147483647 (quote the value to store it "
             "as text)");
    prefs.setInt(key, int(n));
}

void unset(ScriptContext& c, const ScriptCommand& a) {
    c.game.engine().require<engine::Settings>().deleteKey(a[0].text);
}

void frames(ScriptContext& c, const ScriptCommand& a) {
    runFrames(c.game, a[0].whole);
}

void seconds(ScriptContext& c, const ScriptCommand& a) {
    runFrames(c.game, framesFor(a[0].number));
}

void press(ScriptContext& c, const ScriptCommand& a) {
    const std::string& ref = a[0].text;
    auto& o = object(c.game.engine(), ref);
    auto* b = o.get<engine::Button>();
    if (!b) fail("\"" + ref + "\" is not a button");
    // A press must be one the player could make, so a button that is hidden or disabled is an
    // error and not a silent no-op. The click then runs within this command; no frame is run for
    // it.
    if (!o.activeInHierarchy()) fail("button \"" + ref + "\" is not active");
    if (!b->clickable()) fail("button \"" + ref + "\" is disabled");
    b->click();
}

void type(ScriptContext& c, const ScriptCommand& a) {
    auto& e = c.game.engine();
    const std::string& ref = a[0].text;
    auto& o = object(e, ref);
    auto* field = o.get<engine::TextField>();
    if (!field) fail("\"" + ref + "\" is not a text field");
    if (!field->isActiveAndEnabled()) fail("text field \"" + ref + "\" is not active");
    // Focus goes to the field before the text does, as when a player has selected it; without a UI
    // system the text is still typed in.
    if (auto* ui = e.service<engine::UiSystem>()) ui->focus(field);
    field->type(a[1].text);
}

// An object reference first, else a component class: its first active instance.
void call(ScriptContext& c, const ScriptCommand& a) {
    auto& e = c.game.engine();
    const std::string& target = a[0].text;
    const std::string& handler = a[1].text;
    // Resolved before the target, so a wrong third argument fails before any handler is looked up.
    // Left out, it stays null, which only a handler that takes no object accepts.
    engine::GameObject* pressed = a[2].given ? &object(e, a[2].text) : nullptr;
    engine::Component* comp = nullptr;
    const engine::HandlerInfo* h = nullptr;
    auto& reg = engine::Registry::instance();
    std::string why;
    if (engine::GameObject* o = e.resolve(target, &why)) {
        // The first component, in the object's own order, whose class has the handler is taken.
        // Neither the object nor the component needs to be active here, unlike in the search by
        // class below.
        for (auto& comp_ : o->components())
            if (auto* t = reg.of(*comp_); t && (h = t->handler(handler))) {
                comp = comp_.get();
                break;
            }
        if (!comp) fail("no handler \"" + handler + "\" on \"" + target + "\"");
    } else if (auto* t = reg.find(target)) {
        // The handler is looked up on the class before any instance is sought, so a wrong handler
        // name and a scene without an active instance give different messages.
        h = t->handler(handler);
        if (!h) fail(target + " has no handler \"" + handler + "\"");
        for (auto& o : e.objects()) {
            if (!o->activeInHierarchy()) continue;
            // The class must be the very one named: a component registered under another class is
            // passed over, even if it has a handler of that name. A disabled component is passed
            // over too, and the search goes on.
            for (auto& comp_ : o->components())
                if (reg.of(*comp_) == t && comp_->enabled()) {
                    comp = comp_.get();
                    break;
                }
            if (comp) break;
        }
        if (!comp) fail("no active " + target + " in scene \"" + e.activeScene() + "\"");
    } else {
        // `why` still holds the reason the target was not found as an object, so the message
        // covers both readings of the name.
        fail(why + " and no component class " + excerpt(target));
    }
    if (h->takesObject && !pressed)
        fail("handler \"" + handler + "\" takes the pressed object; name it");
    // The call goes through the engine's safeCall, with the component and the handler's name,
    // instead of being made directly. `h` and `comp` are both set by now, since each path above
    // has failed otherwise.
    e.safeCall(comp, handler, [&] { h->call(*comp, pressed); });
}

void touch(ScriptContext& c, const ScriptCommand& a) {
    struct Phase {
        const char* word;
        engine::TouchPhase phase;
    };
    // These words must match the row's choice "begin|move|end": a word added there alone would
    // pass the parser and then queue nothing here.
    static const Phase kPhases[] = {{"begin", engine::TouchPhase::Began},
                                    {"move", engine::TouchPhase::Moved},
                                    {"end", engine::TouchPhase::Ended}};
    for (const Phase& p : kPhases)
        if (a[0].text == p.word)
            c.game.engine().input().queueTouch(0, p.phase,
                                               {float(a[1].number), float(a[2].number)});
}

void swipe(ScriptContext& c, const ScriptCommand& a) {
    auto& e = c.game.engine();
    // On an 800 by 600 screen the touch begins at (400, 300), so "swipe 0 200" ends it at (400,
    // 500), which is upward since y grows up.
    engine::Vec2 from{e.screen().width / 2.0f, e.screen().height / 2.0f};
    e.input().queueTouch(0, engine::TouchPhase::Began, from);
    // A frame between the two events lets the game see the touch begin before it sees it end.
    c.game.frame();
    e.input().queueTouch(0, engine::TouchPhase::Ended,
                         {from.x + float(a[0].number), from.y + float(a[1].number)});
    c.game.frame();
}

void key(ScriptContext& c, const ScriptCommand& a) {
    auto& input = c.game.engine().input();
    if (a[0].text == "jump") {
        // Down and up are queued together, so one command is a whole press and the button is not
        // left held. No frame is run: the script's next frame takes both events.
        input.queueButton("Jump", true);
        input.queueButton("Jump", false);
    } else {
        input.queueBackKey();
    }
}

void autoplay(ScriptContext& c, const ScriptCommand& a) {
    Autoplayer& player = Autoplayer::of(c.game.engine());
    // The mode is set before the player is switched on, and on each call, so "on" after "keys"
    // brings touches back.
    player.setKeysOnly(a[0].text == "keys");
    player.setEnabled(a[0].text != "off");
}

void suspend(ScriptContext& c, const ScriptCommand&) {
    // Both changes are only queued, so a script needs a frame after this for the game to see them.
    // resume queues the opposite pair in the same order.
    c.game.engine().queueAppPause(true);
    c.game.engine().queueAppFocus(false);
}

void resume(ScriptContext& c, const ScriptCommand&) {
    c.game.engine().queueAppPause(false);
    c.game.engine().queueAppFocus(true);
}

void clock(ScriptContext& c, const ScriptCommand& a) {
    // The argument's kind is DateTime, which is checked when the script is parsed; the result is
    // taken without a test on that ground.
    c.game.engine().clock().set(*engine::DateTime::parseIso(a[0].text));
}

void seed(ScriptContext& c, const ScriptCommand& a) {
    c.game.engine().random().seed(a[0].whole);
}

void screen(ScriptContext& c, const ScriptCommand& a) {
    // The row limits both sides to 1 to 16384, so the casts to int lose nothing and neither side
    // can be zero.
    c.game.engine().screen().width = int(a[0].whole);
    c.game.engine().screen().height = int(a[1].whole);
}

void dump(ScriptContext& c, const ScriptCommand& a) {
    json state = dumpState(c.game.engine());
    if (!a[0].given) {
        c.out << state.dump(2) << "\n";
        return;
    }
    std::ofstream f(a[0].text);
    f << state.dump(2) << "\n";
    // One test covers both failures: a file that did not open has left the stream in a failed
    // state, and flushing brings out a write error, such as a full disk, that buffering would hide
    // until the close.
    if (!f.flush()) fail("cannot write " + excerpt(a[0].text));
}

void screenshot(ScriptContext& c, const ScriptCommand& a) {
    try {
        c.screenshot(a[0].text);
    } catch (const std::runtime_error& e) {
        // Rethrown as a ScriptFailure, the type execute() promises its callers for a failed
        // command.
        fail(e.what());
    }
}

void expect(ScriptContext& c, const ScriptCommand& a) {
    std::string why;
    // One look at the state as it stands: no frame is run, so input queued just before has not
    // been seen yet.
    if (!check(c.game.engine(), a[0].text, a[1].text, a[2].json, why)) fail(why);
}

// Headless frames run as fast as they can, but a server answers in real time: while a request
// is in flight, a wait's frames take as long as they would in a window, so that "until 30" gives
// an answer 30 real seconds (and costs nothing while none is awaited).
class NetworkPace {
  public:
    // An engine without an HTTP client gives null here, and the pace then does not slow any frame.
    explicit NetworkPace(engine::Engine& e) : http_(e.service<engine::HttpClient>()) {}
    void beforeFrame() {
        using Clock = std::chrono::steady_clock;
        const auto now = Clock::now();
        if (http_ && http_->pending() > 0 && now < last_ + kFrame) {
            // The next mark is one frame after the last mark, not after the time of waking, so
            // late wake-ups do not add up. With frame length F and a mark at 0, waking at 1.1 F
            // still puts the next mark at 2 F.
            std::this_thread::sleep_until(last_ + kFrame);
            last_ += kFrame;
        } else {
            // With nothing in flight, or a frame that overran, the count starts again from now.
            // Otherwise a slow stretch would leave the mark far behind, and the frames after it
            // would rush to catch up while a server is still answering.
            last_ = now;
        }
    }

  private:
    // The frame length is a number of seconds in floating point; it is cast once to the clock's
    // own ticks so that adding it to a time point gives a time point of the same type.
    static constexpr auto kFrame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(engine::Time::kHeadlessFrame));
    engine::HttpClient* http_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

void until(ScriptContext& c, const ScriptCommand& a) {
    auto& e = c.game.engine();
    // The limit counts frames, not time on the wall clock, so the same script waits for the same
    // number of frames on a slow machine and on a fast one.
    const uint64_t most = framesFor(a[0].number);
    NetworkPace pace(e);
    std::string why;
    for (uint64_t i = 0;; ++i) {
        // Looked at before any frame is run, so a comparison that already holds costs no frame.
        // With a limit of 3 frames it is checked 4 times, the last time after the third frame;
        // with 0 seconds it is checked once.
        if (check(e, a[1].text, a[2].text, a[3].json, why)) return;
        // A quit request fails the wait, unlike in runFrames, because what the script waited for
        // has not come about. `why` is from the check just made.
        if (i >= most || e.quitRequested()) fail(why + " (waited " + a[0].text + " s)");
        pace.beforeFrame();
        c.game.frame();
    }
}
}  // namespace

// Built on the first call and kept for the whole program. A ScriptCommand points at its row, so
// rows must not move or be rebuilt while parsed scripts exist; the const static vector sees to
// that.
const std::vector<CommandRow>& commandTable() {
    static const std::vector<CommandRow> rows = {
        {.name = "scene",
         .params = {word("NAME")},
         .help = "load the scene as the game would, then run one frame",
         .run = scene},
        {.name = "static",
         .params = {word("NAME"), jsonValue("VALUE")},
         .help = "set a static, VALUE is JSON: static Main.gameLevel 12",
         .run = setStatic},
        {.name = "setting",
         .params = {word("KEY"), text("VALUE")},
         .help = "store a setting (an int when VALUE is a whole number, else text)",
         .run = setting},
        {.name = "unset", .params = {word("KEY")}, .help = "delete a stored setting", .run = unset},
        {.name = "frames",
         .params = {whole("N", 0, kMostFrames)},
         .help = "run N frames",
         .run = frames},
        {.name = "seconds",
         .params = {number("S", 0, kMostSeconds)},
         .help = "run frames for S seconds of frame time",
         .run = seconds},
        {.name = "press",
         .params = {word("OBJECT")},
         .help = "press that button (it must be active)",
         .run = press},
        {.name = "call",
         .params = {word("TARGET"), word("HANDLER"), optionalWord("OBJECT")},
         .help = "run a handler as a bound control would; TARGET is an object\n"
                 "or a component class name (its first active instance)",
         .run = call},
        {.name = "touch",
         .params = {choice("begin|move|end"), number("X", -kMostPixels, kMostPixels),
                    number("Y", -kMostPixels, kMostPixels)},
         .help = "touch 0 in screen pixels (y up), seen by the next frame",
         .run = touch},
        {.name = "swipe",
         .params = {number("DX", -kMostPixels, kMostPixels),
                    number("DY", -kMostPixels, kMostPixels)},
         .help = "a touch from the screen centre DX, DY pixels away; runs\n"
                 "the two frames it takes",
         .run = swipe},
        {.name = "key",
         .params = {choice("jump|back")},
         .help = "the Jump button / the back key, in the next frame",
         .run = key},
        {.name = "keys",
         .params = {text("KEYS")},
         .help = "press keys one after another (down a frame, up a frame)\n"
                 "through the desktop's key table: keys Down Return Shift+Tab",
         .run = keysCommand},
        {.name = "pad",
         .params = {text("BUTTONS")},
         .help = "press gamepad buttons or axes the same way: pad a dpdown start\n"
                 "righttrigger leftx-",
         .run = padCommand},
        {.name = "suspend", .params = {}, .help = "the app pauses and loses focus", .run = suspend},
        {.name = "resume",
         .params = {},
         .help = "the app resumes and regains focus",
         .run = resume},
        {.name = "clock",
         .params = {dateTime()},
         .help = "set the local date-time; it then advances with frame time",
         .run = clock},
        {.name = "seed",
         .params = {whole("N", 0, UINT64_MAX)},
         .help = "seed the random source",
         .run = seed},
        {.name = "screen",
         .params = {whole("W", 1, 16384), whole("H", 1, 16384)},
         .help = "set the screen size in pixels",
         .run = screen},
        {.name = "type",
         .params = {word("OBJECT"), text("TEXT")},
         .help = "type TEXT into that text field",
         .run = type},
        {.name = "autoplay",
         .params = {choice("on|off|keys")},
         .help = "the autoplayer takes over the inputs from the next frame\n"
                 "(keys: with the activate and Jump keys only, no touches)",
         .run = autoplay},
        {.name = "dump",
         .params = {optionalText("FILE")},
         .help = "write the state as JSON (stdout without FILE)",
         .run = dump},
        {.name = "screenshot",
         .params = {text("FILE")},
         .help = "save a PNG of the game as its window would show it now",
         .run = screenshot},
        {.name = "expect",
         .params = {statePath(), comparison(), jsonValue("VALUE")},
         .help = "compare a value of the state with a JSON value; OP is\n"
                 "==, !=, <, <=, >, >= or ~= (numbers within 0.001);\n"
                 "a missing key compares equal to null.",
         .run = expect},
        {.name = "until",
         .params = {number("S", 0, kMostSeconds), statePath(), comparison(), jsonValue("VALUE")},
         .help = "run frames until the comparison holds, at most S seconds\n"
                 "(in real time while a request to a server is in flight)\n"
                 "PATH: scene, frame, objects[\"replayPage\"].active,\n"
                 "statics[\"Main.LevelArray\"][11], settings.Total_Coins,\n"
                 "ads.engine.fulladPriority, ads.screen.fullscreen",
         .run = until},
        // The desktop ad networks and the ad engine.
        {.name = "ads source",
         .params = {choice("server|script")},
         .help = "the ad networks ask the maker's server, or wait for the\n"
                 "script's answers (the default in a script)",
         .run = adsSource},
        {.name = "ads",
         .params = {choice("1|3"),
                    choice("banner|interstitial|rewarded"),
                    choice("fill|fail|never"),
                    {.name = "S", .kind = ArgKind::Number, .optional = true, .lo = 1, .hi = 120}},
         .help = "answers network 1 or 3's oldest waiting request of that\n"
                 "format, else its next one; a rewarded fill runs S seconds (15)",
         .run = adsSettle},
        {.name = "ads init",
         .params = {choice("ok|fail")},
         .help = "ends network 3's initialization, else the next one",
         .run = adsInit},
        {.name = "ads finish",
         .params = {},
         .help = "the rewarded video on screen is watched to its end and closed",
         .run = adsFinish},
        {.name = "ads skip",
         .params = {},
         .help = "the rewarded video on screen is skipped (no reward)",
         .run = adsSkip},
        {.name = "ads close",
         .params = {},
         .help = "closes the full-screen ad (a card once it has shown 3 s)",
         .run = adsClose},
        {.name = "ads click",
         .params = {{.name = "banner", .kind = ArgKind::Choice, .optional = true}},
         .help = "the player clicks the full-screen ad, or the banner",
         .run = adsClick},
        {.name = "ads config",
         .params = {choice("banner|inter|reward"), text("TEXT")},
         .help = "the ad engine takes TEXT as the server's configuration answer",
         .run = adsConfig},
        {.name = "ads probe",
         .params = {text("TEXT")},
         .help = "the ad engine takes TEXT as the probe's answer",
         .run = adsProbe},
    };
    // Returned by reference: with a copy, a row pointer taken from it would dangle once the copy
    // was gone.
    return rows;
}

}  // namespace app

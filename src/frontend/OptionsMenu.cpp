/*
 * Runs the options page as a thin view over the stored settings. A button handler passes its
 * option to step or toggle, which writes the setting, raises the click sound and calls refresh;
 * refresh then reads the values back and rewrites every label. A key button starts a capture in
 * the key bindings service instead, and since the key arrives in a later frame, update keeps
 * refreshing while the panel is up. The page and the main panel swap places in open and close.
 */
#include "frontend/OptionsMenu.h"

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "platform/ui/key_bindings.h"
#include "platform/ui/widgets.h"
#include "state/SoundHandler.h"

namespace {
// The rows that show a number or a switch: the label under the row and how the value reads.
struct ValueRow {
    const char* label;
    const options::Option* option;
    bool percent;  // "80 %", else "On" / "Off"
};
// The labels are child paths from the panel. A row added here is checked by start and drawn by
// refresh, but still needs handlers of its own to change its value.
const ValueRow kValueRows[] = {
    {"Music/value", &options::kMusic, true},
    {"Effects/value", &options::kEffects, true},
    {"Fullscreen/toggle/Label", &options::kFullscreen, false},
    {"VSync/toggle/Label", &options::kVsync, false},
    {"WindowSize/value", &options::kWindowSize, true},
    {"ReduceMotion/toggle/Label", &options::kReduceMotion, false},
};

// The rows of the actions whose keys a player may move.
struct KeyRow {
    const char* action;
    const char* label;
};
// The action is the name passed to the key bindings service, so it must match the string given to
// bind below.
const KeyRow kKeyRows[] = {
    {"Jump", "KeyJump/key/Label"},
    {"Fire", "KeyFire/key/Label"},
    {"Pause", "KeyPause/key/Label"},
    {"Back", "KeyBack/key/Label"},
};

constexpr const char* kHint = "hint";
constexpr const char* kIdleHint = "Arrows or Tab to choose, Enter to change, Escape to go back";
}  // namespace

const engine::HandlerTable<OptionsMenu> OptionsMenu::handlers = {
    {"open", &OptionsMenu::open},
    {"close", &OptionsMenu::close},
    {"musicDown", &OptionsMenu::musicDown},
    {"musicUp", &OptionsMenu::musicUp},
    {"effectsDown", &OptionsMenu::effectsDown},
    {"effectsUp", &OptionsMenu::effectsUp},
    {"toggleFullscreen", &OptionsMenu::toggleFullscreen},
    {"toggleVsync", &OptionsMenu::toggleVsync},
    {"windowSmaller", &OptionsMenu::windowSmaller},
    {"windowLarger", &OptionsMenu::windowLarger},
    {"toggleReduceMotion", &OptionsMenu::toggleReduceMotion},
    {"bindJump", &OptionsMenu::bindJump},
    {"bindFire", &OptionsMenu::bindFire},
    {"bindPause", &OptionsMenu::bindPause},
    {"bindBack", &OptionsMenu::bindBack},
    {"resetKeys", &OptionsMenu::resetKeys},
};

void OptionsMenu::configure(engine::Config& c) {
    c.ref("panel", panel, true);
    c.ref("menu", menu, true);
}

// Looks up each label once, so that a wrong path in the scene fails here with the path in its
// message and not as a row that silently stays blank. The panel is hidden last.
void OptionsMenu::start() {
    for (const ValueRow& r : kValueRows)
        requireComponent<engine::Label>(requireChild(r.label));
    for (const KeyRow& r : kKeyRows)
        requireComponent<engine::Label>(requireChild(r.label));
    requireComponent<engine::Label>(requireChild(kHint));
    panel->setActive(false);
}

engine::GameObject& OptionsMenu::requireChild(const char* path) {
    if (engine::GameObject* o = panel->child(path)) return *o;
    throw engine::SceneError("OptionsMenu: the panel \"" + panel->path() + "\" has no \"" + path +
                             "\"");
}

// Unlike requireChild, this skips a missing object or label, as start has already checked the
// paths.
void OptionsMenu::setText(const char* path, const std::string& text) {
    if (auto* o = panel->child(path))
        if (auto* l = o->get<engine::Label>()) l->text = text;
}

void OptionsMenu::refresh() {
    auto& prefs = engine().require<engine::Settings>();
    for (const ValueRow& r : kValueRows) {
        int v = options::read(prefs, *r.option);
        setText(r.label, r.percent ? std::to_string(v) + " %" : (v ? "On" : "Off"));
    }
    // The key bindings are optional here, while the settings are required: without the service
    // each key row reads "(none)" and the hint stays the idle one. An action with no key bound
    // also reads "(none)".
    auto* keys = engine().service<engine::KeyBindings>();
    for (const KeyRow& r : kKeyRows) {
        std::string names = keys ? keys->describe(r.action) : "";
        setText(r.label, names.empty() ? "(none)" : names);
    }
    const std::string waiting = keys ? keys->capturing() : "";
    setText(kHint, waiting.empty() ? kIdleHint : "Press the key for " + waiting);
}

void OptionsMenu::update() {
    if (!panel->activeSelf()) return;
    // The key a capture took shows as soon as it came.
    refresh();
}

void OptionsMenu::open() {
    state::SoundHandler::isButtonClick = true;
    menu->setActive(false);
    panel->setActive(true);
    refresh();
}

// A capture still waiting is cancelled before the page hides; otherwise the next key pressed in
// the main menu could be taken as a binding.
void OptionsMenu::close() {
    state::SoundHandler::isButtonClick = true;
    if (auto* keys = engine().service<engine::KeyBindings>()) keys->cancelCapture();
    panel->setActive(false);
    menu->setActive(true);
}

// Moves a value by one option step, down for -1 and up for 1. The label comes from a fresh read in
// refresh, not from the sum computed here, so it shows what the settings hold.
void OptionsMenu::step(const options::Option& o, int direction) {
    auto& prefs = engine().require<engine::Settings>();
    options::write(prefs, o, options::read(prefs, o) + direction * o.step);
    state::SoundHandler::isButtonClick = true;
    refresh();
}

// Any value other than 0 counts as on and becomes 0; 0 becomes 1.
void OptionsMenu::toggle(const options::Option& o) {
    auto& prefs = engine().require<engine::Settings>();
    options::write(prefs, o, options::read(prefs, o) ? 0 : 1);
    state::SoundHandler::isButtonClick = true;
    refresh();
}

// Returns at once with the capture pending; the refresh puts the prompt in the hint in the same
// frame.
void OptionsMenu::bind(const char* action) {
    if (auto* keys = engine().service<engine::KeyBindings>()) keys->startCapture(action);
    refresh();
}

void OptionsMenu::musicDown() {
    step(options::kMusic, -1);
}
void OptionsMenu::musicUp() {
    step(options::kMusic, 1);
}
void OptionsMenu::effectsDown() {
    step(options::kEffects, -1);
}
void OptionsMenu::effectsUp() {
    step(options::kEffects, 1);
}
void OptionsMenu::toggleFullscreen() {
    toggle(options::kFullscreen);
}
void OptionsMenu::toggleVsync() {
    toggle(options::kVsync);
}
void OptionsMenu::windowSmaller() {
    step(options::kWindowSize, -1);
}
void OptionsMenu::windowLarger() {
    step(options::kWindowSize, 1);
}
void OptionsMenu::toggleReduceMotion() {
    toggle(options::kReduceMotion);
}
void OptionsMenu::bindJump() {
    bind("Jump");
}
void OptionsMenu::bindFire() {
    bind("Fire");
}
void OptionsMenu::bindPause() {
    bind("Pause");
}
void OptionsMenu::bindBack() {
    bind("Back");
}

void OptionsMenu::resetKeys() {
    if (auto* keys = engine().service<engine::KeyBindings>()) keys->reset();
    state::SoundHandler::isButtonClick = true;
    refresh();
}

// Every page of the real game laid out on screens from 640x480 to 3840x2160, at 4:3, 16:9 and
// 21:9, checked from the UI model: each widget inside the window and inside its page's panel,
// each text inside its label and clear of the page's other texts, and no text under 14 pixels
// high at 640x480. Texts are measured with the game's font, placed as the renderer places them.
//
// PLIMBO_LAYOUT_SHOTS=DIR also saves a picture of every page at every size there, to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/capture.h"
#include "app/game.h"
#include "app/script.h"
#include "platform/core/engine.h"
#include "platform/sdl/art.h"
#include "platform/sdl/text_layout.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/gui.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/contrast.h"

namespace {

using engine::Rect;

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{640, 480}, {800, 600}, {1280, 720}, {2560, 1080}, {3840, 2160}};
constexpr float kSmallestText = 14;    // pixels, at 640x480
constexpr float kSlack = 0.5f;         // UI units of rounding allowed at an edge
constexpr double kTextContrast = 4.5;  // words on a panel against it

struct Page {
    const char* name;
    const char* scene;               // the scene the game starts at
    std::vector<const char*> setup;  // driver lines that bring the page up
    const char* root;                // the page: everything under it is checked
    const char* panel;               // what it all lies in; null: the window
};

// The runner's pages are one prefab in all five worlds; the base world's scene shows them.
const Page kPages[] = {
    {"Hud", "1stScene", {"call character tapToRun", "static store.coin 123456"}, "HUD", nullptr},
    {"TapToRun", "1stScene", {}, "tapToRunPage", nullptr},
    {"Replay",
     "1stScene",
     {"call character tapToRun", "show replayPage"},
     "replayPage",
     "UI Root/replayPage/card"},
    {"NextLevel",
     "1stScene",
     {"show nextLevelPage"},
     "nextLevelPage",
     "UI Root/nextLevelPage/card"},
    {"ExitPage",
     "1stScene",
     {"call character tapToRun", "key back", "frames 1"},
     "exitPage",
     "UI Root/exitPage/card"},
    {"Paused",
     "1stScene",
     {"call character tapToRun", "call character pauseGame", "frames 1"},
     "pausePage",
     "UI Root/pausePage/card"},
    {"BuyHearts",
     "1stScene",
     {"show BuyHeartPrompt"},
     "BuyHeartPrompt",
     "UI Root/BuyHeartPrompt/card"},
    {"SubmitPanel",
     "1stScene",
     {"static store.coin 4500", "show \"Panel - SubmitBoard\"", "call \"UI Root\" SetStart"},
     "Panel - SubmitBoard",
     "UI Root/Panel - SubmitBoard/card"},
    {"Store",
     "1stScene",
     {"call \"UI Root\" moreCoinsClick"},
     "Panel_StoreScreen",
     "UI Root/Store/Panel_StoreScreen/Window/card"},
    {"CoinPacks",
     "1stScene",
     {"call \"UI Root\" BuyCoinsButtonClick"},
     "Panel_CoinsPackageScreen",
     "UI Root/Store/Panel_CoinsPackageScreen/card"},
    {"StorePrompt",
     "1stScene",
     {"show Panel_StorePromptScreen"},
     "Panel_StorePromptScreen",
     "UI Root/Store/Panel_StorePromptScreen/card"},
    {"StoreMessage",
     "1stScene",
     {"show Panel_TransactionPromptScreen"},
     "Panel_TransactionPromptScreen",
     "UI Root/Store/Panel_TransactionPromptScreen/card"},
    {"StoreFailed",
     "1stScene",
     {"show Panel_TransactionFailedScreen"},
     "Panel_TransactionFailedScreen",
     "UI Root/Store/Panel_TransactionFailedScreen/card"},
    {"Menu",
     "HomeScreen",
     {"hide DailyBonus", "call MainController expandAll", "seconds 1"},
     "Sp_Menu",
     nullptr},
    {"DailyBonus",
     "HomeScreen",
     {"show DailyBonus"},
     "DailyBonus",
     "UI Root/Sp_Menu/DailyBonus/card"},
    {"LevelSelect", "HomeScreen", {"call MainController btnPlay"}, "Sp_LevelMenu", nullptr},
    {"Help", "HomeScreen", {"call MainController btnHelp"}, "Sp_Help", "UI Root/Sp_Help/card"},
    {"Tutorial",
     "HomeScreen",
     {"call MainController GameLevel1"},
     "Sp_Tutorial",
     "UI Root/Sp_Tutorial/card"},
    {"Privacy",
     "HomeScreen",
     {"call MainController Policy_Btn"},
     "Sp_Privacy",
     "UI Root/Sp_Privacy/card"},
    {"Options", "HomeScreen", {"call OptionsMenu open"}, "Sp_Options", "UI Root/Sp_Options/card"},
    // Past the host's splash view, which hides after half a second.
    {"Consent", "Boot", {"frames 40"}, "PrivacyPolicy", "UI Root/PrivacyPolicy/card"},
    {"Leaderboard", "LeaderBoard", {"frames 2"}, "UI Root", "UI Root/card"},
};

void PrintTo(const Page& p, std::ostream* os) {
    *os << p.name;
}

std::string str(const Rect& r) {
    std::ostringstream os;
    os << "(" << r.x << ", " << r.y << " " << r.width << "x" << r.height << ")";
    return os.str();
}

bool inside(const Rect& in, const Rect& out, float slack) {
    return in.x >= out.x - slack && in.y >= out.y - slack &&
           in.x + in.width <= out.x + out.width + slack &&
           in.y + in.height <= out.y + out.height + slack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

engine::sdl::TextAlign alignOf(engine::Label::Align a) {
    using A = engine::Label::Align;
    return a == A::Left    ? engine::sdl::TextAlign::Left
           : a == A::Right ? engine::sdl::TextAlign::Right
                           : engine::sdl::TextAlign::Center;
}

class Layout : public ::testing::TestWithParam<Page> {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("plimbo-layout-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        if (const char* shots = std::getenv("PLIMBO_LAYOUT_SHOTS"); shots && *shots) shots_ = shots;
    }
    void TearDown() override {
        capture_.reset();
        game_.reset();
        std::filesystem::remove_all(dir_);
    }

    void launch(const Page& p) {
        app::Options o;
        o.headless = true;
        o.dataDir = dir_;
        o.level = std::string(p.scene) == "1stScene" ? std::optional<int>(11) : std::nullopt;
        game_ = std::make_unique<app::Game>(o);
        // The boot scene asks for the consent; elsewhere it was given.
        if (std::string(p.scene) != "Boot")
            e().require<engine::Settings>().setInt("PolicyAccepted", 1);
        game_->start(p.scene);
        frames(2);
        app::ScriptDriver driver(*game_);
        for (const char* line : p.setup) {
            std::string l = line;
            // Pages shown as their objects (the flows that open them are tested elsewhere).
            if (l.rfind("show ", 0) == 0 || l.rfind("hide ", 0) == 0) {
                object(unquote(l.substr(5))).setActive(l[0] == 's');
                continue;
            }
            std::ostringstream out;
            driver.execute(l, out);
        }
    }
    static std::string unquote(std::string s) {
        if (s.size() > 1 && s.front() == '"') s = s.substr(1, s.size() - 2);
        return s;
    }
    engine::Engine& e() { return game_->engine(); }
    engine::GameObject& object(const std::string& ref) {
        std::string why;
        engine::GameObject* o = e().resolve(ref, &why);
        if (!o) throw std::runtime_error(why);
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game_->frame();
    }
    void resize(Size s) {
        e().screen().width = s.w;
        e().screen().height = s.h;
        frames(2);  // anchors and camera fitting follow the new shape
    }
    void shoot(const std::string& name, Size s) {
        if (shots_.empty()) return;
        if (!capture_) capture_ = std::make_unique<app::Capture>(*game_);
        std::filesystem::create_directories(shots_);
        capture_->save(shots_ /
                       (name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png"));
    }
    engine::sdl::TextCache& fonts() {
        if (!fonts_)
            fonts_ = std::make_unique<engine::sdl::TextCache>(
                nullptr, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        return *fonts_;
    }

    std::filesystem::path dir_, shots_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Capture> capture_;
    std::unique_ptr<engine::sdl::TextCache> fonts_;
};

// The rects a widget component takes in world units, with the widget's name for messages.
struct Placed {
    std::string what;
    Rect rect;
};

void collect(engine::GameObject& o, std::vector<Placed>& out,
             std::vector<const engine::Label*>& labels) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        const std::string what = o.path();
        if (auto* l = dynamic_cast<const engine::Label*>(c.get())) {
            if (!l->text.empty())
                out.push_back({what + " (label)", l->worldRect()}), labels.push_back(l);
        } else if (auto* s = dynamic_cast<const engine::UISprite*>(c.get())) {
            if (!s->spriteName.empty() && s->color.a > 0)
                out.push_back({what + " (picture)", s->worldRect()});
        } else if (auto* w = dynamic_cast<const engine::Widget*>(c.get())) {
            out.push_back({what, w->worldRect()});
        } else if (auto* b = dynamic_cast<const engine::Button*>(c.get())) {
            out.push_back({what + " (button)", b->worldRect()});
        } else if (auto* bar = dynamic_cast<const engine::ScrollBar*>(c.get())) {
            out.push_back({what + " (scroll bar)", bar->worldRect()});
        }
    }
    for (auto* child : o.children())
        collect(*child, out, labels);
}

// The picture drawn right under a label's middle among its page's pictures.
const engine::UISprite* backgroundOf(const engine::Label& l, engine::GameObject& root) {
    const Rect r = l.worldRect();
    const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    const engine::UISprite* best = nullptr;
    std::vector<engine::GameObject*> stack{&root};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (auto* s = o->get<engine::UISprite>(); s && s->color.a > 0.5f && s->depth < l.depth &&
                                                  s->worldRect().contains(c) &&
                                                  (!best || s->depth >= best->depth))
            best = s;
        for (auto* child : o->children())
            stack.push_back(child);
    }
    return best;
}

// The colour in the middle of a panel's picture, as drawn with its tint.
double panelLuminance(const engine::UISprite& card) {
    const auto* art = engine::sdl::findArt(card.atlas, card.spriteName);
    if (!art) return 1;
    const engine::sdl::Image img = engine::sdl::paintOne(*art);
    const auto px = img.at(img.width / 2, img.height / 2);
    return support::luminance(px.r / 255.0 * card.color.r, px.g / 255.0 * card.color.g,
                              px.b / 255.0 * card.color.b);
}

TEST_P(Layout, FitsEveryWindowShapeAndSize) {
    const Page& p = GetParam();
    ASSERT_NO_THROW(launch(p));
    for (Size s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        resize(s);
        auto& root = object(p.root);
        ASSERT_TRUE(root.activeInHierarchy()) << p.root << " is not showing";
        shoot(p.name, s);
        const Rect view = e().require<engine::UiSystem>().visibleArea();
        const float ppu = float(s.h) / view.height;
        std::vector<Placed> widgets;
        std::vector<const engine::Label*> labels;
        collect(root, widgets, labels);
        std::optional<Rect> panel;
        if (p.panel) panel = object(p.panel).get<engine::Widget>()->worldRect();
        for (const Placed& w : widgets) {
            // A backdrop covers the whole window: the dimming layer, a page's tap area.
            if (inside(view, w.rect, 0)) continue;
            EXPECT_TRUE(inside(w.rect, view, kSlack))
                << w.what << " " << str(w.rect) << " leaves the window " << str(view);
            if (panel) {
                EXPECT_TRUE(inside(w.rect, *panel, kSlack))
                    << w.what << " " << str(w.rect) << " leaves the panel " << str(*panel);
            }
        }
        // Each text where the renderer puts it, in pixels.
        std::vector<std::pair<const engine::Label*, Rect>> texts;
        for (const engine::Label* l : labels) {
            Rect r = l->worldRect();
            Rect box{r.x * ppu, r.y * ppu, r.width * ppu, r.height * ppu};
            int size =
                int(std::lround(l->fontSize * std::fabs(l->transform().lossyScale().y) * ppu));
            if (!l->wrap)
                size =
                    engine::sdl::fittedTextSize(size, box.width, fonts().measure(l->text, size).x);
            engine::Vec2 t = fonts().measure(l->text, size, l->wrap ? int(box.width) : 0);
            // Glyph boxes carry the font's line gap; a text may fill its label to the edge.
            Rect at = engine::sdl::placeText(box, t, alignOf(l->align));
            EXPECT_TRUE(inside(at, box, 1 + 0.1f * float(size)))
                << l->gameObject().path() << ": \"" << l->text << "\" at " << size << " px "
                << str(at) << " is cut by its label " << str(box);
            if (s.w == 640) {
                EXPECT_GE(float(size), kSmallestText)
                    << l->gameObject().path() << ": \"" << l->text << "\" is " << size << " px";
            }
            // Half the font's line gap above and below is empty.
            float gap = 0.12f * float(size);
            texts.push_back({l, {at.x, at.y + gap, at.width, std::max(1.0f, at.height - 2 * gap)}});
        }
        // Words right on the panel read against its colour.
        if (panel) {
            const engine::UISprite* card = object(p.panel).get<engine::UISprite>();
            const double back = panelLuminance(*card);
            for (const engine::Label* l : labels) {
                if (backgroundOf(*l, root) != card) continue;
                const engine::Color c = l->color;
                const double ratio = support::contrast(support::luminance(c.r, c.g, c.b), back);
                EXPECT_GE(ratio, kTextContrast) << l->gameObject().path() << ": \"" << l->text
                                                << "\" reads at " << ratio << ":1 on its panel";
            }
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(overlap(texts[i].second, texts[j].second))
                    << "\"" << texts[i].first->text << "\" (" << texts[i].first->gameObject().path()
                    << ") and \"" << texts[j].first->text << "\" ("
                    << texts[j].first->gameObject().path() << ") overlap";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Layout, ::testing::ValuesIn(kPages),
                         [](const auto& i) { return std::string(i.param.name); });

// The track ahead and the goal come in at the right, in the lower part of the picture: the fire
// button keeps to the upper part, under the pause button.
TEST_F(Layout, TheFireButtonStaysOffTheTrackAhead) {
    Page p{"Fire", "1stScene", {"call character tapToRun", "show btn_fire"}, "HUD", nullptr};
    launch(p);
    for (Size s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        resize(s);
        const Rect view = e().require<engine::UiSystem>().visibleArea();
        const Rect fire = object("btn_fire").get<engine::Button>()->worldRect();
        EXPECT_GE(fire.y, view.y + view.height / 2) << str(fire) << " in " << str(view);
    }
}

// The exit prompt is drawn by the immediate-mode GUI, in screen pixels.
TEST_F(Layout, TheExitPromptFitsEveryWindowShapeAndSize) {
    Page p{"ExitPrompt",
           "HomeScreen",
           {"hide DailyBonus", "key back", "frames 2"},
           "Sp_Menu",
           nullptr};
    launch(p);
    for (Size s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        resize(s);
        shoot(p.name, s);
        const auto& items = game_->gui().items();
        ASSERT_FALSE(items.empty()) << "the prompt is not up";
        const Rect screen{0, 0, float(s.w), float(s.h)};
        // The painted frame of the backdrop takes about 4 % of each side.
        const Rect frame{0.04f * s.w, 0.04f * s.h, 0.92f * s.w, 0.92f * s.h};
        std::vector<Rect> solid;  // the buttons and the title
        for (const auto& it : items) {
            EXPECT_TRUE(inside(it.rect, screen, 0.5f)) << it.texture << " " << str(it.rect);
            if (inside(screen, it.rect, 0)) continue;  // the backdrop and its dimming
            if (it.texture.rfind("focus_ring", 0) == 0) continue;
            EXPECT_TRUE(inside(it.rect, frame, 0.5f))
                << it.texture << " " << str(it.rect) << " leaves the frame " << str(frame);
            if (it.kind == engine::Gui::Item::Kind::Button || !it.texture.empty())
                solid.push_back(it.rect);
        }
        // A button is drawn as its face and an invisible button over exactly that rect.
        std::vector<Rect> distinct;
        for (const Rect& r : solid)
            if (std::none_of(distinct.begin(), distinct.end(), [&](const Rect& d) {
                    return d.x == r.x && d.y == r.y && d.width == r.width && d.height == r.height;
                }))
                distinct.push_back(r);
        for (size_t i = 0; i < distinct.size(); ++i)
            for (size_t j = i + 1; j < distinct.size(); ++j)
                EXPECT_FALSE(overlap(distinct[i], distinct[j]))
                    << str(distinct[i]) << " and " << str(distinct[j]) << " overlap";
    }
}

}  // namespace

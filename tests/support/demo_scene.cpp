/*
 * Builds a still picture of a run in an empty engine: a main camera over layered sprites, then a
 * second camera with the HUD widgets. The objects are made through one Builder, which also counts
 * them for the caller. buildDemoScene comes first; advanceDemo then finds the camera and the
 * character again and sets both from the frame number alone, so the same frame gives the same
 * picture.
 */
#include "support/demo_scene.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"

namespace sdldemo {

using engine::Vec2;
using engine::Vec3;

namespace {
// Keeps the engine by reference and the running counts by value, so it must not outlive the
// engine. The cameras are created without it and are not part of the counts.
struct Builder {
    engine::Engine& e;
    DemoCounts n;

    // Returns the new component so the caller can adjust it further, as is done for the coins and
    // the player. Tiling says how often the texture repeats across the sprite, and a value below 1
    // shows just a part of it.
    engine::SpriteRenderer& sprite(const std::string& name, const std::string& tex, Vec3 pos,
                                   Vec2 size, Vec2 tiling = {1, 1}) {
        auto* o = e.createObject(name);
        o->transform().setLocalPosition(pos);
        o->transform().setLocalScale({100, 1, 100});
        auto& sr = o->add<engine::SpriteRenderer>();
        sr.material.texture = tex;
        sr.material.tiling = tiling;
        sr.size = size;
        ++n.sprites;
        return sr;
    }
    template <class W>
    W& widget(const std::string& name, Vec3 pos, Vec2 size, int depth) {
        auto* o = e.createObject(name);
        o->transform().setLocalPosition(pos);
        auto& w = o->add<W>();
        w.size = size;
        w.depth = depth;
        ++n.widgets;
        return w;
    }
};

// The index alternates between the two obstacles of a world, so 0, 1, 2 gives first, second,
// first. A world name not listed here gets the base set. The index must not be negative, because i
// % 2 would then fall outside the array.
const char* obstacleOf(const std::string& world, int i) {
    static const char* base[] = {"base_tree", "base_cactus"};
    static const char* snow[] = {"snow_penguin", "snow_yeti"};
    static const char* rain[] = {"rain_obstacle1", "rain_obstacle2"};
    static const char* night[] = {"night_cat", "night_obstacle2"};
    static const char* beach[] = {"beach_crab", "beach_turtle"};
    const char** set = world == "snow"    ? snow
                       : world == "rain"  ? rain
                       : world == "night" ? night
                       : world == "beach" ? beach
                                          : base;
    return set[i % 2];
}
}  // namespace

DemoCounts buildDemoScene(engine::Engine& e, const std::string& w, int coins) {
    Builder b{e, {}};
    auto* camObj = e.createObject("Main Camera");
    camObj->transform().setLocalPosition({0, 0, -10});
    auto& cam = camObj->add<engine::Camera>();
    // This is half the visible height, so the view is 10 units tall, from -5 to 5 around the
    // camera.
    cam.orthographicSize = 5;

    // The camera sits at z -10 and a larger z lies further back: sky 60, background 50, mountains
    // 40, then the ground at 0, the coins at -1 and the player in front at -2. The world name is
    // the prefix of the texture names, so it has to match the painted art.
    b.sprite("sky", w + "_sky", {0, 0, 60}, {40, 12});
    b.sprite("background", w + "_background", {0, -0.5f, 50}, {48, 6}, {2, 1});
    for (int i = 0; i < 4; ++i)
        b.sprite("mountain" + std::to_string(i), w + "_mountain", {-12 + 8.0f * i, -1.5f, 40},
                 {6, 4.5f});
    if (w == "base")
        for (int i = 0; i < 4; ++i)
            b.sprite("bgtree" + std::to_string(i), "base_bgtree", {-9 + 6.0f * i, -2.2f, 30},
                     {1.4f, 2.1f});
    if (w == "snow") b.sprite("cloud", "snow_cloud", {3, 3, 35}, {3, 1.5f});
    // Ground in blocks with a gap between them, and a roof overhead.
    for (int i = 0; i < 3; ++i)
        b.sprite("platform" + std::to_string(i), w + "_platform", {-10 + 11.0f * i, -4.2f, 0},
                 {9, 2.2f}, {3, 1});
    // Fills the first hole in the ground: blocks 9 wide centred on -10 and 1 end at -5.5 and begin
    // at -3.5, which leaves exactly the 2 units this sprite covers around -4.5.
    b.sprite("gap", "gap", {-4.5f, -4.6f, 1}, {2, 1.8f}, {2, 1});
    b.sprite("roof", "roof", {2, 2.2f, 0}, {4, 1}, {2, 1});
    for (int i = 0; i < 3; ++i)
        b.sprite("obstacle" + std::to_string(i), obstacleOf(w, i), {-1 + 4.0f * i, -2.2f, 0},
                 {1.6f, 1.8f});
    b.sprite("home", "home_flag", {9, -1.9f, 0}, {2.4f, 2.9f});
    b.sprite("star", "star_power", {4, 0.5f, 0}, {0.9f, 0.9f});
    b.sprite("heart", "heart_power", {6, 0.5f, 0}, {0.9f, 0.9f});
    b.sprite("gun", "gun_power", {0, 0.5f, 0}, {0.9f, 0.9f});
    for (int i = 0; i < coins; ++i) {
        // Sixty coins make a row, 0.45 apart, and each further row starts 0.55 higher; the sine
        // adds a wave of up to 0.4. Coin 61 is the second of the second row, at x -11.55.
        float x = -12 + float(i % 60) * 0.45f,
              y = -0.8f + float(i / 60) * 0.55f + 0.4f * std::sin(float(i) * 0.3f);
        auto& c = b.sprite("coin" + std::to_string(i), "coin", {x, y, -1}, {0.45f, 0.45f});
        // Each coin stands turned by a fixed angle below 90 degrees, 13 for coin 1 and 1 for coin
        // 7 (91 % 90), so neighbours differ without any chance involved.
        c.transform().setLocalEulerAngles({0, float(i * 13 % 90), 0});  // spinning
    }
    auto& player =
        b.sprite("character", "player", {-6, -2.3f, -2}, {1.6f, 1.6f}, {0.125f, 0.3333f});
    // The tiling of 0.125 by 0.3333 cuts one cell out of a sheet of 8 columns and 3 rows. The
    // offset 0.875 is the last column, the same cell advanceDemo picks for frame 0.
    player.material.offset = {0.875f, 0};

    // The HUD on a 720-unit UI camera.
    auto* uiObj = e.createObject("UI Camera");
    auto& ui = uiObj->add<engine::Camera>();
    ui.role = engine::Camera::Role::UI;
    // Half of 720, so widget positions count from the middle of the screen and the row at y 320
    // lies 40 units below the top edge.
    ui.orthographicSize = 360;
    // The higher depth draws the HUD after the world, and without clearing, so the world stays
    // visible behind it.
    ui.depth = 1;
    ui.clear = false;
    auto& coinIcon = b.widget<engine::UISprite>("coin_icon", {-560, 320, 0}, {56, 56}, 1);
    coinIcon.spriteName = "coin_icon";
    auto& score = b.widget<engine::Label>("label_score", {-440, 320, 0}, {180, 56}, 2);
    // A fixed sample text; it does not follow the coins argument.
    score.text = "1234";
    score.fontSize = 44;
    score.align = engine::Label::Align::Left;
    score.outline = {0.1f, 0.1f, 0.2f, 1};
    auto& heart = b.widget<engine::UISprite>("heart_icon", {-300, 320, 0}, {52, 52}, 1);
    heart.spriteName = "heart";
    auto& hearts = b.widget<engine::Label>("label_heart", {-220, 320, 0}, {100, 56}, 2);
    hearts.text = "x 3";
    hearts.fontSize = 40;
    hearts.outline = {0.1f, 0.1f, 0.2f, 1};
    auto& pause = b.widget<engine::UISprite>("sprite_btn_Pause", {580, 300, 0}, {90, 90}, 1);
    pause.spriteName = "pause_play";
    auto& fire = b.widget<engine::UISprite>("sprite_btn_Fire", {560, -260, 0}, {110, 110}, 1);
    fire.spriteName = "bullet_icon";
    auto& bar = b.widget<engine::ProgressBar>("progress", {0, 320, 0}, {300, 28}, 1);
    bar.value = 0.6f;
    auto& tap = b.widget<engine::Label>("tap", {0, 120, 0}, {800, 80}, 3);
    tap.text = "Tap to run!";
    tap.fontSize = 64;
    tap.color = {1, 0.95f, 0.5f, 1};
    tap.outline = {0.2f, 0.1f, 0.1f, 1};
    return b.n;
}

// Nothing is added up from call to call, so frames may be skipped or repeated. A scene without the
// camera or the character is left alone in that part.
void advanceDemo(engine::Engine& e, int frame) {
    if (auto* cam = engine::Camera::find(e, engine::Camera::Role::Main)) {
        Vec3 p = cam->transform().localPosition();
        // Sways the camera between -2 and 2; one full swing takes about 628 frames.
        p.x = std::sin(float(frame) * 0.01f) * 2;
        cam->transform().setLocalPosition(p);
    }
    // Steps through the eight columns from the last to the first: frame 0 gives 0.875, frame 7
    // gives 0, and frame 8 starts over.
    if (auto* ch = e.find("character"))
        if (auto* sr = ch->get<engine::SpriteRenderer>())
            sr->material.offset = {0.875f - 0.125f * float(frame % 8), 0};
}

}  // namespace sdldemo

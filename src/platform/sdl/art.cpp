/*
 * Builds the list of the game's pictures and paints them, on several threads when there are cores
 * for it. The list is made on the first call of artTable() and does not change afterwards, so rows
 * are handed out as plain pointers and matched by position. Lookups only read it. Painting a row
 * makes an image of the row's size and calls the row's painter with its arguments; paintArt shares
 * the rows among threads through one atomic counter and returns the pictures in table order,
 * whichever thread painted them.
 */
#include "platform/sdl/art.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/sdl/paint_ads.h"
#include "platform/sdl/painters.h"

namespace engine::sdl {

namespace {

// Indexed by the value of World, so the order must be that of the enum; a new world needs an entry
// here and in kWorlds.
const char* const kWorldNames[] = {"base", "snow", "rain", "night", "beach"};

// World::Snow and "sky" give "snow_sky".
std::string worldName(World w, std::string_view thing) {
    return std::string(kWorldNames[int(w)]) + "_" + std::string(thing);
}

// C++ cannot loop over an enum, so the worlds are listed for buildTable; their order here is also
// the order of their rows.
constexpr World kWorlds[] = {World::Base, World::Snow, World::Rain, World::Night, World::Beach};

// One picture a row.
// clang-format off
std::vector<ArtEntry> buildTable() {
    // Fields a row leaves out keep ArtEntry's defaults: no atlas, no tiling, World::Base and index
    // 0. That goes for snow_penguin and beach_crab too: only their names tell the world, and their
    // painters are handed World::Base. A row whose painter looks at the world must set .args.
    std::vector<ArtEntry> t = {
        // shared world pieces
        {.name = "player",      .width = 768, .height = 288, .paint = paintPlayerSheet},
        {.name = "coin",        .width = 64,  .height = 64,  .paint = paintCoin},
        {.name = "coin_burst",  .width = 96,  .height = 96,  .paint = paintCoinBurst},
        {.name = "star_power",  .width = 96,  .height = 96,  .paint = paintStarPower},
        {.name = "gun_power",   .width = 96,  .height = 96,  .paint = paintGunPower},
        {.name = "heart_power", .width = 96,  .height = 96,  .paint = paintHeartPower},
        {.name = "bullet",      .width = 64,  .height = 32,  .paint = paintBullet},
        {.name = "home_flag",   .width = 160, .height = 192, .paint = paintHomeFlag},
        {.name = "roof",        .width = 256, .height = 64,  .paint = paintRoof, .tiles = true},
        {.name = "lower_roof",  .width = 256, .height = 64,  .paint = paintRoof, .args = {.index = 1}, .tiles = true},
        {.name = "gap",         .width = 128, .height = 128, .paint = paintGap, .tiles = true},
        // base world
        {.name = "base_bgtree",   .width = 128, .height = 192, .paint = paintBgTree},
        {.name = "base_tree",     .width = 128, .height = 160, .paint = paintTree},
        {.name = "base_cactus",   .width = 96,  .height = 128, .paint = paintCactus},
        {.name = "base_dragon",   .width = 192, .height = 144, .paint = paintDragon},
        {.name = "base_fireball", .width = 96,  .height = 64,  .paint = paintFireball},
        // snow world
        {.name = "snow_cloud",   .width = 192, .height = 96,  .paint = paintCloud},
        {.name = "snow_penguin", .width = 96,  .height = 128, .paint = paintPenguin},
        {.name = "snow_yeti",    .width = 160, .height = 192, .paint = paintYeti},
        {.name = "snow_iceball", .width = 64,  .height = 64,  .paint = paintIceball},
        // rain world: snakes, the spider and its net, fog banks
        {.name = "rain_obstacle1", .width = 128, .height = 96,  .paint = paintSnake},
        {.name = "rain_obstacle2", .width = 128, .height = 128, .paint = paintSpider},
        {.name = "rain_net",       .width = 128, .height = 128, .paint = paintNet},
        {.name = "rain_fog",       .width = 256, .height = 96,  .paint = paintFog, .tiles = true},
        // night world: cats, the robot and its laser
        {.name = "night_cat",       .width = 112, .height = 112, .paint = paintCat},
        {.name = "night_obstacle2", .width = 128, .height = 160, .paint = paintRobot},
        {.name = "night_laser",     .width = 128, .height = 24,  .paint = paintLaser},
        // beach world
        {.name = "beach_crab",     .width = 128, .height = 96,  .paint = paintCrab},
        {.name = "beach_turtle",   .width = 144, .height = 96,  .paint = paintTurtle},
        {.name = "beach_scorpion", .width = 128, .height = 112, .paint = paintScorpion},
        {.name = "beach_octopus",  .width = 144, .height = 160, .paint = paintOctopus},
        {.name = "beach_bubble",   .width = 64,  .height = 64,  .paint = paintBubble},
        // the boot's exit prompt
        {.name = "prompt_bg",             .width = 64,  .height = 64,  .paint = paintPromptLayer},
        {.name = "prompt_game_bg",        .width = 640, .height = 360, .paint = paintPromptBackdrop},
        {.name = "prompt_exit_text",      .width = 440, .height = 80,  .paint = paintPromptTitle},
        {.name = "prompt_back",           .width = 136, .height = 64,  .paint = paintPromptButton, .args = {.index = 0}},
        {.name = "prompt_exit",           .width = 136, .height = 64,  .paint = paintPromptButton, .args = {.index = 1}},
        {.name = "prompt_rateus",         .width = 136, .height = 64,  .paint = paintPromptButton, .args = {.index = 2}},
        {.name = "prompt_more_games",     .width = 136, .height = 64,  .paint = paintPromptButton, .args = {.index = 3}},
        {.name = "prompt_download_games", .width = 136, .height = 64,  .paint = paintPromptButton, .args = {.index = 4}},
    };

    // Every world has its own sky, backdrop, mountain and ground: "<world>_<thing>".
    struct WorldRow { const char* thing; int width, height; Painter paint; bool tiles; };
    // Four things in five worlds make 20 rows. One painter serves all the worlds of a thing and
    // learns from args.world which to draw.
    const WorldRow perWorld[] = {
        {"sky",        512,  256, paintSky,        false},
        {"background", 1024, 256, paintBackground, true},
        {"mountain",   256,  192, paintMountain,   false},
        {"platform",   256,  64,  paintPlatform,   true},
    };
    for (World w : kWorlds)
        for (const WorldRow& r : perWorld)
            t.push_back({.name = worldName(w, r.thing), .width = r.width, .height = r.height,
                         .paint = r.paint, .args = {.world = w}, .tiles = r.tiles});

    // The UI atlas.
    auto ui = [&](std::string name, int w, int h, Painter p, ArtArgs a = {}) {
        // The atlas name "UI" is what sets these rows apart from plain textures in findArt.
        // Without args the painter gets index 0.
        t.push_back({.name = std::move(name), .atlas = "UI", .width = w, .height = h, .paint = p, .args = a});
    };
    struct IconRow { const char* name; Icon icon; };
    // A button is named for its job and shows the icon beside it: pause_play carries the pause
    // sign, play_pause the play sign. The Icon value travels to paintRoundIcon as the index.
    const IconRow icons[] = {
        {"pause_play", kIconPause},             {"play_pause", kIconPlay},
        {"sound_on_button", kIconSoundOn},      {"sound_off_button", kIconSoundOff},
        {"close", kIconClose},                  {"icon_share", kIconShare},
        {"icon_leaderboard", kIconLeaderboard}, {"icon_help", kIconHelp},
        {"icon_home", kIconHome},               {"icon_replay", kIconReplay},
        {"icon_next", kIconNext},               {"icon_store", kIconStore},
        {"plus", kIconPlus},                    {"minus", kIconMinus},
        {"icon_options", kIconOptions},
    };
    for (auto& r : icons) ui(r.name, 96, 96, paintRoundIcon, {.index = r.icon});
    ui("panel_bg",     256, 256, paintPanel);
    ui("button",       256, 96,  paintButton);
    // Shares its painter with "button", which gets index 0 by default; the index, not the size, is
    // what tells the painter which variant is wanted.
    ui("button_round", 96,  96,  paintButton, {.index = 1});
    ui("star_full",    64,  64,  paintStarIcon, {.index = 1});
    ui("star_empty",   64,  64,  paintStarIcon, {.index = 0});
    ui("heart",        64,  64,  paintHeartIcon);
    ui("coin_icon",    64,  64,  paintCoin);
    ui("bullet_icon",  64,  64,  paintBulletIcon);
    // The four bars share a painter and differ by index: 0 and 1 lie flat, 2 and 3 stand upright.
    // Renumbering them means changing paintBar as well.
    ui("progress_bg",  256, 32,  paintBar, {.index = 0});
    ui("progress_fg",  256, 32,  paintBar, {.index = 1});
    ui("scroll_bg",    32,  256, paintBar, {.index = 2});
    ui("scroll_thumb", 32,  96,  paintBar, {.index = 3});
    ui("lock",         64,  64,  paintLock);
    ui("glow",         128, 128, paintGlow);
    ui("focus_ring",       256, 96,  paintFocusRing, {.index = 0});
    ui("focus_ring_round", 128, 128, paintFocusRing, {.index = 1});
    // Stands apart from the family below, whose names run from level-effect_1 to level-effect_6.
    ui("level-effect_off_1", 96, 96, paintLevelLocked);
    ui("icon_video",   96,  96,  paintVideoIcon);
    ui("reward_rays",  256, 256, paintRewardRays);
    // Adds the names from first to last, both included, with the number in the name as the index:
    // "level_", 1, 25 gives level_1 with index 1 up to level_25 with index 25. These painters so
    // count from 1, while the lists further down count from 0.
    auto family = [&](const std::string& prefix, int first, int last, int w, int h, Painter p) {
        for (int i = first; i <= last; ++i) ui(prefix + std::to_string(i), w, h, p, {.index = i});
    };
    family("level_",          1, 25, 96,  96,  paintLevelButton);
    family("level-effect_",   1, 6,  112, 112, paintLevelEffect);
    family("character_",      1, 10, 96,  96,  paintPortrait);
    family("zidev_cry_",      1, 4,  128, 128, paintCryFrame);
    // The main menu's decorations, frame by frame.
    family("rainbow_effect_", 1, 5,  192, 112, paintRainbowFrame);
    family("moon_stars_",     1, 2,  128, 128, paintMoonFrame);
    family("snow_effect_",    1, 4,  128, 128, paintSnowFrame);
    // Two of these names have an underscore before the number and two have none, so family cannot
    // build them.
    const char* rain[] = {"rain1", "rain2", "rain_3", "rain_4"};
    for (int i = 0; i < 4; ++i) ui(rain[i], 128, 128, paintRainFrame, {.index = i});
    // The leaderboard screen's selectors, tabs and row strips.
    const char* boardSelectors[] = {"My_world_ranking_on", "My_world_ranking_off", "top_ten_on", "top_ten_off"};
    // The position in the list is the index the painter gets, so swapping two names would swap
    // their pictures. Even positions are the "on" looks, odd ones "off".
    for (int i = 0; i < 4; ++i) ui(boardSelectors[i], 560, 120, paintBoardSelector, {.index = i});
    const char* boardTabs[] = {"today_selected", "today_unselected", "week_selected", "week_unselected", "month_selected", "month_unselected"};
    // Again the order carries meaning: index / 2 is the period (0 today, 1 week, 2 month) and an
    // odd index is the unselected look, so week_unselected is 3.
    for (int i = 0; i < 6; ++i) ui(boardTabs[i], 420, 96, paintBoardTab, {.index = i});
    ui("strip_unselected", 860, 34, paintBoardStrip, {.index = 0});
    ui("strip_selected",   860, 34, paintBoardStrip, {.index = 1});
    // The happy character: frames "1", "3", ... "15".
    for (int i = 0; i < 8; ++i) ui(std::to_string(1 + 2 * i), 128, 128, paintHappyFrame, {.index = i});
    // The order of the rows matters beyond this function: artVersion hashes them in turn and
    // loadArt compares a file's pictures with them one by one, so moving a row makes existing
    // cache files count as another version.
    return t;
}
// clang-format on

}  // namespace

const std::vector<ArtEntry>& artTable() {
    // A local static is built once even if several threads get here first together. As the vector
    // is const it does not reallocate, which keeps the pointers held by findArt's callers and by
    // PaintedArt::entry valid.
    static const std::vector<ArtEntry> table = buildTable();
    return table;
}

// Both atlas and name must match exactly, and the first match wins, so a name used twice in one
// atlas would hide the later row. Null when there is none.
const ArtEntry* findArt(std::string_view atlas, std::string_view name) {
    for (auto& e : artTable())
        if (e.atlas == atlas && e.name == name) return &e;
    return nullptr;
}

std::optional<Vec2> artSize(std::string_view name) {
    // "coin" is found as a plain texture, 64 x 64; "coin_icon" is not, so the second search finds
    // it in the UI atlas. A plain texture wins over a sprite of the same name.
    const ArtEntry* e = findArt("", name);
    if (!e) e = findArt("UI", name);
    if (!e) return std::nullopt;
    return Vec2{float(e->width), float(e->height)};
}

// Called from several threads at once by paintArt. Each call has its own image and canvas, so a
// painter must not change state shared with others unless it guards it.
Image paintOne(const ArtEntry& e) {
    Image img(e.width, e.height);
    Canvas c(img);
    e.paint(c, e.args);
    return img;
}

int coresToRunOn() {
    cpu_set_t set;
    // This fails where the machine has more cores than cpu_set_t has room for; the count of the
    // whole machine then stands in, and that may be 0 when unknown, hence the floor of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<PaintedArt> paintArt(int threads) {
    const auto& table = artTable();
    // One slot for each row, made before the threads start: each thread writes to slots of its
    // own, so the vector needs no lock and must not grow meanwhile.
    std::vector<PaintedArt> out(table.size());
    if (threads <= 0) threads = coresToRunOn();
    // More threads than rows would find nothing to do.
    threads = std::min<int>(threads, int(table.size()));
    // The big pictures go first so that no thread is left with one at the end.
    std::vector<size_t> order(table.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // By area: the five backgrounds (1024 x 256 = 262144) lead, then prompt_game_bg (230400), then
    // player (221184). Equal areas keep their table order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return table[a].width * table[a].height > table[b].width * table[b].height;
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ hands each position to one thread only. A thread stops when it draws a number
        // past the end, so the counter finishes above the row count.
        for (size_t k; (k = next++) < order.size();) {
            size_t i = order[k];
            // k is the turn, i the row: the result goes to the row's own place, not to the place
            // in the sorted order.
            out[i] = {&table[i], paintOne(table[i])};
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too; with threads == 1 none is started.
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (auto& th : pool)
        th.join();
    // Only after the joins, when no painter can still be using a font.
    closeArtFonts();
    return out;
}

}  // namespace engine::sdl

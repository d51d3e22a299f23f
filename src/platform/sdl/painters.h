#pragma once
// The painters behind the art table, and the colours they share. Internal to the art module.

#include <cmath>
#include <string_view>

#include "platform/sdl/art.h"
#include "platform/sdl/canvas.h"

namespace engine::sdl {

// One world's colours: every world picture is drawn from these, so a world reads as one place.
struct Palette {
    Color skyTop, skyBottom;
    Color hillFar, hillNear;
    Color soil, soilDark;
    Color top, topDark;  // grass, snow or sand on the ground
    Color mountain, mountainLight, cap;
    Color accent;
};
const Palette& palette(World w);

constexpr Color kInk = rgb(45, 32, 48);  // outlines
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kGold = rgb(255, 200, 40);
constexpr Color kGoldDark = rgb(214, 140, 20);

// Text on a picture, centred on (cx, cy); px is the glyph height in pixels.
void stampText(Canvas& c, std::string_view utf8, float px, float cx, float cy, Color color,
               bool bold = true, Color outline = {0, 0, 0, 0});
// The width in pixels a text would take at that size.
float textWidth(std::string_view utf8, float px, bool bold = true);
void closeArtFonts();

// Drawing the same shape at x - width and x + width too, for pictures that tile sideways.
template <class F>
void wrapped(const Canvas& c, F&& draw) {
    draw(-c.w());
    draw(0.0f);
    draw(c.w());
}

// A moon: a disc with a bite out of its upper right.
inline void crescent(Canvas& c, float cx, float cy, float r, Color col) {
    float bx = cx + r * 0.45f, by = cy - r * 0.3f, br = r * 0.85f;
    c.shape(
        cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) {
            return std::max(std::hypot(x - cx, y - cy) - r, br - std::hypot(x - bx, y - by));
        },
        col);
}

// The runner character, shared by the sheet, the portraits and the happy / crying frames.
struct Pose {
    float phase = 0;     // running cycle 0..1
    bool star = false;   // gold, glowing
    bool dizzy = false;  // the death frame
    bool cheer = false;  // arms up
    bool cry = false;    // tears
    float bob = 0;       // extra lift in pixels
    Color body = rgb(64, 170, 235);
};
void drawRunner(Canvas& c, const Pose& pose);

// characters and items
void paintPlayerSheet(Canvas&, const ArtArgs&);
void paintCoin(Canvas&, const ArtArgs&);
void paintCoinBurst(Canvas&, const ArtArgs&);
void paintStarPower(Canvas&, const ArtArgs&);
void paintGunPower(Canvas&, const ArtArgs&);
void paintHeartPower(Canvas&, const ArtArgs&);
void paintBullet(Canvas&, const ArtArgs&);
void paintHomeFlag(Canvas&, const ArtArgs&);
void paintRoof(Canvas&, const ArtArgs&);
void paintGap(Canvas&, const ArtArgs&);

// world scenery
void paintSky(Canvas&, const ArtArgs&);
void paintBackground(Canvas&, const ArtArgs&);
void paintMountain(Canvas&, const ArtArgs&);
void paintPlatform(Canvas&, const ArtArgs&);
void paintBgTree(Canvas&, const ArtArgs&);
void paintCloud(Canvas&, const ArtArgs&);
void paintFog(Canvas&, const ArtArgs&);

// obstacles
void paintTree(Canvas&, const ArtArgs&);
void paintCactus(Canvas&, const ArtArgs&);
void paintDragon(Canvas&, const ArtArgs&);
void paintFireball(Canvas&, const ArtArgs&);
void paintPenguin(Canvas&, const ArtArgs&);
void paintYeti(Canvas&, const ArtArgs&);
void paintIceball(Canvas&, const ArtArgs&);
void paintSnake(Canvas&, const ArtArgs&);
void paintSpider(Canvas&, const ArtArgs&);
void paintNet(Canvas&, const ArtArgs&);
void paintCat(Canvas&, const ArtArgs&);
void paintRobot(Canvas&, const ArtArgs&);
void paintLaser(Canvas&, const ArtArgs&);
void paintCrab(Canvas&, const ArtArgs&);
void paintTurtle(Canvas&, const ArtArgs&);
void paintScorpion(Canvas&, const ArtArgs&);
void paintOctopus(Canvas&, const ArtArgs&);
void paintBubble(Canvas&, const ArtArgs&);

// UI atlas
void paintRoundIcon(Canvas&, const ArtArgs&);  // index: which Icon
void paintPanel(Canvas&, const ArtArgs&);
void paintButton(Canvas&, const ArtArgs&);
void paintStarIcon(Canvas&, const ArtArgs&);  // index 1 full, 0 empty
void paintHeartIcon(Canvas&, const ArtArgs&);
void paintBulletIcon(Canvas&, const ArtArgs&);
void paintBar(Canvas&,
              const ArtArgs&);  // index: 0 progress bg, 1 progress fg, 2 scroll bg, 3 thumb
void paintLock(Canvas&, const ArtArgs&);
void paintGlow(Canvas&, const ArtArgs&);
void paintFocusRing(Canvas&, const ArtArgs&);  // index 0 a pill, 1 round
void paintLevelButton(Canvas&, const ArtArgs&);
void paintLevelLocked(Canvas&, const ArtArgs&);
void paintLevelEffect(Canvas&, const ArtArgs&);
void paintPortrait(Canvas&, const ArtArgs&);
void paintHappyFrame(Canvas&, const ArtArgs&);
void paintCryFrame(Canvas&, const ArtArgs&);
void paintRainbowFrame(Canvas&, const ArtArgs&);
void paintRainFrame(Canvas&, const ArtArgs&);
void paintMoonFrame(Canvas&, const ArtArgs&);
void paintSnowFrame(Canvas&, const ArtArgs&);

// icons drawn by paintRoundIcon
enum Icon {
    kIconPause,
    kIconPlay,
    kIconSoundOn,
    kIconSoundOff,
    kIconClose,
    kIconShare,
    kIconLeaderboard,
    kIconHelp,
    kIconHome,
    kIconReplay,
    kIconNext,
    kIconStore,
    kIconPlus,
    kIconMinus,
    kIconOptions
};

// leaderboard screen
void paintBoardSelector(Canvas&, const ArtArgs&);  // index: 2 * (world, top ten) + (on 0, off 1)
void paintBoardTab(Canvas&, const ArtArgs&);       // index: 2 * (today, week, month) + (on, off)
void paintBoardStrip(Canvas&, const ArtArgs&);     // index: 0 unselected, 1 selected

// exit prompt
void paintPromptLayer(Canvas&, const ArtArgs&);
void paintPromptBackdrop(Canvas&, const ArtArgs&);
void paintPromptButton(Canvas&, const ArtArgs&);  // index: which caption
void paintPromptTitle(Canvas&, const ArtArgs&);
std::string_view promptCaption(int index);

}  // namespace engine::sdl

/*
 * Builds the world scenes as JSON and drives a launched world for the tests. One builder per world
 * lists its backdrops, platforms and obstacles, and worldScene() sets these between the shared
 * camera, floor and arena and the runner's own objects. launchWorld() writes that JSON out and
 * starts it. Later helpers reach the running character through rc(), so they need a launched
 * scene. giveFlags() and touch() work as a pair: the first leaves collision flags on the
 * controller, the second reports a contact while they still stand.
 */
#include "support/world_fixture.h"

#include <stdexcept>

#include "platform/anim/animation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/controller_hit.h"
#include "platform/settings/settings.h"
#include "state/progress.h"
#include "worlds/world_table.h"

namespace worldtest {
namespace {

using engine::CollisionFlags;
using engine::Vec3;

// "children" is written even when there are none, as an empty array, so each object made here has
// the same three keys.
json plain(const std::string& name, float x, float y, float z, json children = json::array()) {
    return {{"name", name}, {"position", {x, y, z}}, {"children", std::move(children)}};
}

json visual() {
    return {{"name", "visual"}};
}

// A backdrop or a group that plays clips of its own.
json animated(const std::string& name, float x, float y, float z,
              const std::vector<std::string>& clips) {
    json o = plain(name, x, y, z, json::array({visual()}));
    // json::array keeps the components a list. In a bare brace list, items that are all pairs
    // beginning with a string would turn into one object instead.
    o["components"] = json::array({{{"type", "Animation"}, {"clips", clips}}});
    return o;
}

// n counts from 0 while the names count from 1: "snow_platform3" is passed n = 2 and so stands at
// x 3000. The y of -11 is the same for all, and setLocalX() keeps it when a test moves a platform.
json platform(const std::string& name, int n, json children) {
    return plain(name, 1000.0f * float(n) + 1000, -11, 0, std::move(children));
}

// Names count from 1 and positions from x0: row("tree", 4, 8, 16, ...) gives tree1 at x 8, tree2
// at 24, tree3 at 40 and tree4 at 56. A count of 0 gives an empty array.
json row(const std::string& prefix, int count, float x0, float dx, float y, float z) {
    json out = json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(plain(prefix + std::to_string(i + 1), x0 + dx * float(i), y, z));
    return out;
}

const Vec3 kPenguin{152, 1, 194};

json snowObjects() {
    json o = json::array();
    o.push_back(plain("background1", 0, -3, 30));
    o.push_back(plain("background2", 56, -3, 30));
    for (auto& m : row("mountain", 3, 0, 15, -6, 20))
        o.push_back(m);
    for (auto& c : row("snow_cloud", 3, 0, 8, 3, 25))
        o.push_back(c);
    const std::vector<std::string> pingu = {"Anim_Pingu1", "Anim_Pingu2", "Anim_Pingu3",
                                            "Anim_Pingu4"};
    auto penguin = [&](int n, Vec3 at) {
        return obstacle("obstacle_pingu" + std::to_string(n), "obst1", at, kPenguin, pingu);
    };
    // A group without a collider of its own: only the obstacle_iceMan child can be touched, while
    // the iceball child just has clips. Their y of -12 takes back the group's 10, which leaves
    // both 2 below the platform's origin.
    json yati =
        plain("Yati", 20, 10, 0,
              {obstacle("obstacle_iceMan", "obst2", {0, -12, 0}, {280, 1, 319}, {"Anim_Yati"}),
               animated("iceball", -2, -12, 0, {"Anim_YatiIceBall"})});
    o.push_back(platform("snow_platform1", 0, {penguin(1, {-76.5f, -2.9f, 0})}));
    o.push_back(platform("snow_platform2", 1, {penguin(2, {0, 0, 0})}));
    o.push_back(platform("snow_platform3", 2, {penguin(3, {63.5f, -2.5f, 0})}));
    o.push_back(platform("snow_platform4", 3, {penguin(4, {63.5f, -2.5f, 0})}));
    o.push_back(platform("snow_platform5", 4, {yati}));
    for (const char* g : {"snow_gap12", "snow_gap23", "snow_gap34", "snow_gap45"})
        o.push_back(plain(g, 0, -8, 0.47f));
    return o;
}

json rainObjects() {
    json o = json::array();
    o.push_back(animated("rain_background1", 6, -3, 30, {"Anim_Rain_Background"}));
    for (auto& f : row("fog", 2, 0, 15, -7, 5))
        o.push_back(f);
    for (auto& m : row("mountain", 4, 0, 9.5f, -6, 20))
        o.push_back(m);
    const Vec3 snake{380, 1, 230};
    // The snakes share tag, scale and clip; only the number in the name and the place on the
    // platform differ.
    auto s = [&](int n, Vec3 at) {
        return obstacle("obstacle_Snake" + std::to_string(n), "obst1", at, snake, {"Anim_Snake"});
    };
    o.push_back(platform("rain_platform1", 0, {s(1, {0, 0, 0})}));
    o.push_back(platform("rain_platform2", 1, {s(2, {0, -0.1f, 0})}));
    o.push_back(platform("rain_platform3", 2, {s(3, {0, -0.1f, 0})}));
    o.push_back(platform(
        "rain_platform4", 3,
        {s(4, {0, 0, 0}),
         obstacle("obstacle_spider", "obst2", {0, -0.7f, 0}, {400, 1, 280}, {"Anim_Spider"}),
         animated("spider_net", 0, 1, 0, {"Anim_spiderNte"})}));
    return o;
}

json nightObjects() {
    json o = json::array();
    o.push_back(animated("night_background", 6, -3, 30, {"Anim_Background"}));
    for (auto& m : row("mountain", 2, 0, 16, -6, 20))
        o.push_back(m);
    const Vec3 cat{230, 1, 230};
    auto c = [&](int n) {
        return obstacle("obstacle_cat" + std::to_string(n), "obst1", {0, -0.1f, 0}, cat,
                        {"Anim_cat"});
    };
    json robot =
        plain("Robot", 45, 2.5f, -0.1f,
              {obstacle("obstacle_robot", "obst2", {0, 0, 0}, {250, 1, 315}, {"Anim_robot"}),
               animated("lazer", -2, 0, 0, {"Anim_lazer"})});
    o.push_back(platform("night_platform1", 0, {c(1)}));
    // This platform carries two cats, so the cat numbers run ahead of the platform numbers from
    // here on: platform 3 has cat 4.
    o.push_back(platform("night_platform2", 1, {c(2), c(3)}));
    o.push_back(platform("night_platform3", 2, {c(4)}));
    o.push_back(platform("night_platform4", 3, {robot}));
    for (const char* g : {"night_gap12", "night_gap23", "night_gap34"})
        o.push_back(plain(g, 0, -8, 0));
    return o;
}

json beachObjects() {
    json o = json::array();
    o.push_back(plain("background1", 6, -3, 30));
    // The turtles stand at the same x and y as the crabs and scorpions, but 0.3 further along z.
    const Vec3 shore{-35.5f, -0.9f, 0}, turtleAt{-35.5f, -0.9f, 0.3f};
    // Passing the clip a second time, as the autoplay argument, makes obstacle() write
    // "playAutomatically". The scorpions and turtles leave it out, so their clip is only listed.
    auto crab = [&](int n) {
        return obstacle("obstacle_crab" + std::to_string(n), "obst1", shore, {220, 1, 200},
                        {"Anim_crab"}, "Anim_crab");
    };
    auto scorpion = [&](int n) {
        return obstacle("obstacle_scorpion" + std::to_string(n), "obst3", shore, {180, 1, 140},
                        {"Anim_Turtle"});
    };
    auto turtle = [&](int n) {
        return obstacle("obstacle_Turtle" + std::to_string(n), "obst1", turtleAt, {250, 1, 160},
                        {"Anim_Turtle"});
    };
    json octopus =
        plain("Octopus", 58, 2.3f, 0,
              {obstacle("obstacle_octopus", "obst2", {0, 0, 0}, {250, 1, 303}, {"Anim_octopus"}),
               animated("obstacle_bubble", 0, 2, 0, {"Anim_bubble"})});
    // The platforms of this scene bear snow_ names. spread() finds platforms by the names in the
    // world's WorldDef, so a name here may change only together with that table.
    o.push_back(platform("snow_platform1", 0, {crab(1), scorpion(1)}));
    o.push_back(platform("snow_platform2", 1, {crab(2), scorpion(2), turtle(1)}));
    o.push_back(platform("snow_platform3", 2, {crab(3), scorpion(3), turtle(2)}));
    o.push_back(platform("snow_platform4", 3, {crab(4), octopus, turtle(3)}));
    return o;
}

json baseObjects() {
    json o = json::array();
    o.push_back(plain("background", 6, -3, 30));
    for (auto& m : row("mountain", 4, 0, 16, -6, 20))
        o.push_back(m);
    for (auto& t : row("tree", 4, 8, 16, -8.5f, 10))
        o.push_back(t);
    const Vec3 obstacleScale{152, 1, 194};
    auto tree = [&](int n, Vec3 at) {
        return obstacle("obstacle_tree" + std::to_string(n), "obst1", at, obstacleScale,
                        {"Anim_Treeanim"}, "Anim_Treeanim");
    };
    // The empty clip list makes obstacle() leave out the Animation component, so playing() throws
    // for a cactus rather than returning false.
    auto cactus = [&](int n, Vec3 at) {
        return obstacle("obstacle_cactus" + std::to_string(n), "obst3", at, obstacleScale, {});
    };
    o.push_back(platform("make_platform1", 0, {tree(1, {-66, 2, 0}), cactus(1, {-40, 2, 0.1f})}));
    o.push_back(platform("make_platform2", 1, {tree(2, {-11, 1, 0}), cactus(2, {24, 1.9f, 0.1f})}));
    o.push_back(platform(
        "make_platform3", 2,
        {tree(3, {-11.4f, 4.4f, 0}), cactus(3, {13, 0.8f, 0.1f}), cactus(4, {23, 3.1f, 0.1f})}));
    o.push_back(
        platform("make_platform4", 3,
                 {tree(4, {8.3f, 2.2f, 0}), tree(5, {29, 4.3f, 0}), cactus(5, {-6, 4.1f, 0.1f})}));
    o.push_back(platform(
        "make_platform5", 4,
        {tree(6, {13.5f, 2.2f, 0}), cactus(6, {-15, 1.9f, 0.1f}), cactus(7, {37, 2.2f, 0.1f})}));
    for (const char* g : {"gap12", "gap23", "gap34"})
        o.push_back(plain(g, 0, -8, 0.47f));
    // The Dragon is a top-level object at x 3000, not a child of a platform, so spread() and
    // setLocalX() on a platform do not carry it along.
    o.push_back(
        plain("Dragon", 3000, 0, 0,
              {obstacle("obstacle_Dragon", "obst2", {0, -6, 0}, {100, 1, 100}, {"Anim_Dragon"}),
               obstacle("fireball", "obst2", {-2, -7, 0}, {100, 1, 100}, {"Anim_Fireanim"})}));
    return o;
}

// x and y are the centre, w and h the full size: the arena floor at (30000, -1), sized 40 by 2,
// covers x 29980 to 30020 and has its top at y 0.
json block(const std::string& name, float x, float y, float w, float h) {
    return runnertest::block(name, x, y, w, h);
}

// Where the arena gives each set of flags: the character's position and the move made there.
struct FlagSpot {
    // Compared as a whole by giveFlags(), so Below alone never picks the spot for Below with
    // Sides.
    CollisionFlags flags;
    Vec3 at, move;
};
const std::vector<FlagSpot>& flagSpots() {
    // Floor top at y 0 (x 29980..30020); a wall at x 30009..30011 on it; a ceiling with its
    // underside at y 9 (x 30090..30110) ending at a second wall (x 30110..30112). The character
    // is 1 x 1.9 with a skin of 0.02.
    static const std::vector<FlagSpot> spots = {
        {CollisionFlags::None, {30200, 50, 0}, {0.01f, 0, 0}},
        {CollisionFlags::Below, {30000, 0.97f, 0}, {0, -0.1f, 0}},
        {CollisionFlags::Above, {30100, 8.03f, 0}, {0, 0.1f, 0}},
        {CollisionFlags::Sides, {30008.48f, 5, 0}, {0.1f, 0, 0}},
        {CollisionFlags::Below | CollisionFlags::Sides, {30008.48f, 0.97f, 0}, {0.1f, -0.1f, 0}},
        {CollisionFlags::Above | CollisionFlags::Sides, {30109.48f, 8.03f, 0}, {0.1f, 0.1f, 0}},
    };
    return spots;
}

}  // namespace

// The list is built on the first call and kept for the whole run, so the returned reference stays
// valid.
const WorldInfo& worldInfo(WorldId w) {
    // The scene, levels and object names come from the game's table of worlds.
    auto info = [](WorldId id, const char* label, const char* runner) {
        const worlds::World& row = worlds::rowOf(runner);
        const runner::WorldDef& def = row.def();
        // The values go in by position, so they must keep the order of the fields of WorldInfo.
        return WorldInfo{id,
                         label,
                         row.runner,
                         row.scene,
                         row.firstLevel,
                         row.lastLevel,
                         {def.platforms.begin(), def.platforms.end()},
                         {def.gaps.begin(), def.gaps.end()},
                         def.background};
    };
    static const std::vector<WorldInfo> all = {
        info(WorldId::Snow, "Snow", "snowScript"),    info(WorldId::Rain, "Rain", "rainingmode"),
        info(WorldId::Night, "Night", "nightmode"),   info(WorldId::Beach, "Beach", "beachMode"),
        info(WorldId::Base, "Base", "moveCharacter"),
    };
    // The enum value is the index, so the list above must stay in the order of WorldId. A world
    // added to the enum needs its entry at the same place.
    return all[size_t(w)];
}

const std::vector<WorldId>& allWorlds() {
    static const std::vector<WorldId> all = {WorldId::Snow, WorldId::Rain, WorldId::Night,
                                             WorldId::Beach, WorldId::Base};
    return all;
}

// GoogleTest accepts only letters, digits and underscores in such a name and wants each one
// unique, which the labels must therefore respect.
std::string worldName(const ::testing::TestParamInfo<WorldId>& i) {
    return worldInfo(i.param).label;
}

const std::vector<std::string>& worldClips() {
    static const std::vector<std::string> clips = {
        "Anim_Snake",      "Anim_Spider", "Anim_spiderNte", "Anim_Rain_Background",
        "Anim_Background", "Anim_cat",    "Anim_robot",     "Anim_lazer",
        "Anim_crab",       "Anim_Turtle", "Anim_octopus",   "Anim_bubble"};
    return clips;
}

json obstacle(const std::string& name, const std::string& tag, engine::Vec3 at, engine::Vec3 scale,
              const std::vector<std::string>& clips, const std::string& autoplay) {
    json o = {{"name", name},
              {"position", {at.x, at.y, at.z}},
              {"tag", tag},
              {"layer", "Obstacle"},
              {"scale", {scale.x, scale.y, scale.z}},
              {"components", json::array({{{"type", "BoxCollider"}, {"size", {1.2, 1.6}}}})},
              {"children", json::array({visual()})}};
    // autoplay counts only when there are clips: with an empty list it is ignored and the
    // BoxCollider stays the only component.
    if (!clips.empty()) {
        json anim = {{"type", "Animation"}, {"clips", clips}};
        if (!autoplay.empty()) anim["playAutomatically"] = autoplay;
        o["components"].push_back(anim);
    }
    return o;
}

json worldScene(WorldId w) {
    json objs = json::array();
    objs.push_back({{"name", "Main Camera"},
                    {"position", {0, -5, -10}},
                    {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 7}}})},
                    {"children", json::array({plain("showScoreSprite", -9, 5.5f, 10)})}});
    // Centre y -11 and height 2 put the top of the floor at y -10, and centre x 450 with width
    // 1000 makes it run from -50 to 950.
    objs.push_back(block("floor", 450, -11, 1000, 2));
    objs.push_back(block("arena_floor", 30000, -1, 40, 2));
    objs.push_back(block("arena_wall", 30010, 5, 2, 10));
    objs.push_back(block("arena_ceiling", 30100, 10, 20, 2));
    // Spans y 8 to 12 from x 30110. A character at y 8.03 reaches from 7.08 to 8.98, so it meets
    // this wall and the ceiling's underside at y 9 in one diagonal move.
    objs.push_back(block("arena_wall2", 30111, 10, 2, 4));
    json own = w == WorldId::Snow    ? snowObjects()
               : w == WorldId::Rain  ? rainObjects()
               : w == WorldId::Night ? nightObjects()
               : w == WorldId::Beach ? beachObjects()
                                     : baseObjects();
    for (auto& o : own)
        objs.push_back(o);
    runnertest::addRunnerObjects(objs, worlds::rowOf(worldInfo(w).runner).def().home, {50000, -8},
                                 worldInfo(w).runner);
    // Relies on addRunnerObjects() adding the UI last. Anything pushed between that call and this
    // line would receive the overrides in its place, and a push after it could leave the reference
    // dangling.
    json& ui = objs.back();
    if (w == WorldId::Night || w == WorldId::Beach)
        // These two runners have no mainMenu2: their replay page's menu button calls mainMenu.
        ui["overrides"] = {
            {"replayPage/btn_menu",
             {{"components",
               {{"Button", {{"onClick", {{"target", "character"}, {"handler", "mainMenu"}}}}}}}}}};
    return {{"objects", objs}};
}

WorldTest::WorldTest() {
    // A plain swaying clip for every world clip the game does not ship yet.
    json clip = {
        {"length", 1.0},
        {"loop", true},
        {"curves", json::array({{{"path", "visual"},
                                 {"property", "rotation.z"},
                                 {"keys", json::array({{{"time", 0}, {"value", 0}},
                                                       {{"time", 0.5}, {"value", 4}},
                                                       {{"time", 1.0}, {"value", 0}}})}}})}};
    for (auto& name : worldClips())
        if (!shippedClip(name)) writeClip(name, clip);
}

void WorldTest::writeStandIns(WorldId current) {
    // The comparison goes through std::string because comparing two char pointers would compare
    // addresses, not names.
    for (const char* s : {"1stScene", "2ndScene", "3rdScene", "4thScene", "5thScene"})
        if (s != std::string(worldInfo(current).scene))
            writeScene(s, {{"objects", json::array({plain("standIn", 0, 0, 0)})}});
}

void WorldTest::launchWorld(WorldId w, int level) {
    world_ = w;
    // Only a null wscene is filled, which keeps a test's edits. It stays filled afterwards, so a
    // second launch in the same test writes the same objects again unless the test resets it.
    if (wscene.is_null()) wscene = worldScene(w);
    writeScene(worldInfo(w).scene, wscene);
    launchScene(worldInfo(w).scene, level);
}

// Each world has its own runner component, so it is found by its base class and not by name. The
// search is made anew at each call, so no pointer is kept from one scene to the next.
runner::RunnerCore& WorldTest::rc() {
    for (auto& c : character().components())
        if (auto* r = dynamic_cast<runner::RunnerCore*>(c.get())) return *r;
    throw std::runtime_error("\"character\" has no world runner");
}

// Sets the state directly and does not go through tapToRun(), so playerState is left as it was.
void WorldTest::play() {
    rc().gamestate = runner::RunnerCore::PLAY;
    e().setTimeScale(1);
}

void WorldTest::runOnFloor() {
    rc().tapToRun();
    bool ok = runUntil(
        [&] {
            // Both are needed: the character may be in RUNNING before it has landed, or grounded
            // before the tap has taken effect.
            return rc().character->isGrounded() && rc().playerState == runner::RunnerCore::RUNNING;
        },
        60);
    // A failed ASSERT leaves only this helper. The calling test goes on unless it checks
    // HasFatalFailure().
    ASSERT_TRUE(ok) << "the character never stood on the floor in RUNNING after the tap";
}

// The flags are those of the controller's last move, so call touch() before anything moves the
// character again. A combination without a spot, such as Above with Below, fails the test.
void WorldTest::giveFlags(CollisionFlags flags) {
    auto& t = character().transform();
    const Vec3 back = t.position();
    for (auto& s : flagSpots()) {
        if (s.flags != flags) continue;
        t.setPosition(s.at);
        rc().character->move(s.move);
        // The character goes back before the check, so a failed check does not leave it in the
        // arena. The check also shows that the flags outlast the return.
        t.setPosition(back);
        ASSERT_EQ(int(rc().character->collisionFlags()), int(flags))
            << "the arena did not give the flags";
        return;
    }
    FAIL() << "no place in the arena for flags " << int(flags);
}

// Calls the runner's handler directly, without any physics step: the object need not be near the
// character, and its position does not change the flags.
void WorldTest::touch(engine::GameObject& o) {
    engine::ControllerColliderHit hit;
    hit.controller = rc().character;
    hit.collider = o.get<engine::BoxCollider>();
    hit.gameObject = &o;
    rc().onControllerColliderHit(hit);
}

void WorldTest::setLocalX(const std::string& name, float x) {
    auto& t = obj(name).transform();
    Vec3 p = t.localPosition();
    // y and z are written back unchanged, so a platform keeps its height and depth when it is
    // moved along the run.
    t.setLocalPosition({x, p.y, p.z});
}

// Follows the order of the platforms in the WorldDef, not their order in the scene: the third one
// listed goes to x 12000.
void WorldTest::spread() {
    for (size_t i = 0; i < world().platforms.size(); ++i)
        setLocalX(world().platforms[i], spreadX(int(i)));
}

bool WorldTest::playing(const std::string& object, const std::string& clip) {
    auto* a = obj(object).get<engine::Animation>();
    // Throwing keeps a test that expects "not playing" from passing just because the object has no
    // Animation at all.
    if (!a) throw std::runtime_error("\"" + object + "\" has no Animation");
    return a->isPlaying(clip);
}

// Nothing stored and a stored empty array both come back as an empty list, so a test cannot tell
// them apart here.
std::vector<int> WorldTest::storedLevels() {
    auto a = progress::readLevelArray(e().require<engine::Settings>());
    return a ? *a : std::vector<int>{};
}

}  // namespace worldtest

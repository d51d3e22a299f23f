/*
 * Builds the JSON scene that a runner test plays on, and the fixture that starts a headless game
 * on it. The constructor makes two temporary folders and links the shipped data into the assets
 * one. launch() then puts the scene there as a file and launchScene() creates the game, so edits
 * to the scene count only before launch(). The helpers that look up objects, run frames or send
 * commands go through game_, which is null until a launch, so they must come after it.
 */
#include "support/runner_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/script.h"
#include "platform/physics/character_controller.h"
#include "platform/render/sprite_renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"

namespace runnertest {
namespace fs = std::filesystem;

namespace {

fs::path makeTempDir(const std::string& what) {
    std::string tmpl = (fs::temp_directory_path() / ("plimbo-runner-" + what + "-XXXXXX")).string();
    // mkdtemp() writes the unique name over the six X's in place, so tmpl is the real path
    // afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed for " + tmpl);
    return tmpl;
}

json visualChild() {
    return {{"name", "visual"}, {"position", {0, 0, 0}}};
}

json obstacle(const std::string& name, const std::string& tag, engine::Vec3 at, bool tree) {
    json o = {{"name", name},
              {"position", {at.x, at.y, at.z}},
              {"tag", tag},
              {"layer", "Obstacle"},
              {"scale", {152, 1, 194}},
              {"components", json::array({{{"type", "BoxCollider"}, {"size", {1.2, 2.6}}}})},
              {"children", json::array({visualChild()})}};
    // Only trees get the animation; a cactus has just its collider.
    if (tree)
        o["components"].push_back({{"type", "Animation"},
                                   {"clips", {"Anim_Treeanim"}},
                                   {"playAutomatically", "Anim_Treeanim"}});
    return o;
}

// Platform n (1-5) with its obstacles at their restore positions; only platform 1 has ground.
json platform(int n, float x) {
    struct Child {
        const char* name;
        engine::Vec3 at;
    };
    static const std::vector<std::vector<Child>> children = {
        {{"obstacle_tree1", {-66, 2, 0}}, {"obstacle_cactus1", {-40, 2, 0.1f}}},
        {{"obstacle_tree2", {-11, 1, 0}}, {"obstacle_cactus2", {24, 1.9f, 0.1f}}},
        {{"obstacle_tree3", {-11.4f, 4.4f, 0}},
         {"obstacle_cactus3", {13, 0.8f, 0.1f}},
         {"obstacle_cactus4", {23, 3.1f, 0.1f}}},
        {{"obstacle_tree4", {8.3f, 2.2f, 0}},
         {"obstacle_tree5", {29, 4.3f, 0}},
         {"obstacle_cactus5", {-6, 4.1f, 0.1f}}},
        {{"obstacle_tree6", {13.5f, 2.2f, 0}},
         {"obstacle_cactus6", {-15, 1.9f, 0.1f}},
         {"obstacle_cactus7", {37, 2.2f, 0.1f}}},
    };
    json p = {{"name", "make_platform" + std::to_string(n)},
              {"position", {x, -11, 0}},
              {"children", json::array()}};
    // The centre at 450 and the width of 1000 give x -50 to 950. The height of 2 around the
    // platform's y of -11 puts the top at -10.
    if (n == 1)
        p["children"].push_back(
            {{"name", "ground"},
             {"position", {450, 0, 0}},
             {"components", json::array({{{"type", "BoxCollider"}, {"size", {1000, 2}}}})}});
    // The table starts at 0 and n at 1, so n must be from 1 to 5.
    for (auto& c : children[size_t(n - 1)]) {
        // The name decides the kind: "obstacle_tree1" gets tag obst1 and the animation,
        // "obstacle_cactus1" gets obst3 and none.
        bool tree = std::string(c.name).find("tree") != std::string::npos;
        p["children"].push_back(obstacle(c.name, tree ? "obst1" : "obst3", c.at, tree));
    }
    return p;
}

json plain(const std::string& name, float x, float y, float z) {
    return {{"name", name}, {"position", {x, y, z}}};
}

// Searches depth first and returns the first match, so a repeated name finds the earliest one. The
// scene itself counts as a node, with its list under "objects" instead of "children". Entries made
// from a prefab have no "name" here and are not found by the prefab's name.
json* findNode(json& o, const std::string& name) {
    if (o.is_object()) {
        if (o.value("name", "") == name) return &o;
        for (const char* k : {"objects", "children"})
            if (o.contains(k))
                for (auto& c : o[k])
                    if (json* f = findNode(c, name)) return f;
    }
    return nullptr;
}

}  // namespace

json baseScene() {
    json objs = json::array();
    objs.push_back({{"name", "Main Camera"},
                    {"position", {0, -5, -10}},
                    {"components", json::array({{{"type", "Camera"}, {"orthographicSize", 7}}})},
                    {"children", json::array({plain("showScoreSprite", -9, 5.5f, 10)})}});
    objs.push_back(plain("background", 6, -3, 30));
    // The mountains stand at x 0, 16, 32 and 48, and the trees below at 8, 24, 40 and 56, halfway
    // between them.
    for (int i = 0; i < 4; ++i)
        objs.push_back(plain("mountain" + std::to_string(i + 1), 16.0f * i, -6, 20));
    for (int i = 0; i < 4; ++i)
        objs.push_back(plain("tree" + std::to_string(i + 1), 8 + 16.0f * i, -8.5f, 10));
    objs.push_back(platform(1, 0));
    // Platforms 2 to 5 go to x 2000, 3000, 4000 and 5000, well past the ground's end at 950.
    for (int n = 2; n <= 5; ++n)
        objs.push_back(platform(n, 1000.0f * n));
    objs.push_back(plain("gap12", 0, -8, 0.47f));
    objs.push_back(plain("gap23", 0, -8, 0.47f));
    objs.push_back(plain("gap34", 0, -8, 0.47f));
    json dragon = {
        {"name", "obstacle_Dragon"},
        {"position", {0, -6, 0}},
        {"tag", "obst2"},
        {"layer", "Obstacle"},
        {"components", json::array({{{"type", "BoxCollider"}, {"size", {2.5, 1.6}}},
                                    {{"type", "Animation"}, {"clips", {"Anim_Dragon"}}}})},
        {"children", json::array({visualChild()})}};
    json fireball = {
        {"name", "fireball"},
        {"position", {-2, -7, 0}},
        {"tag", "obst2"},
        {"layer", "Obstacle"},
        {"components", json::array({{{"type", "BoxCollider"}, {"size", {0.8, 0.8}}},
                                    {{"type", "Animation"}, {"clips", {"Anim_Fireanim"}}}})},
        {"children", json::array({visualChild()})}};
    // The children's positions are relative to this parent, so the dragon is at x 3000 and the
    // fireball at 2998.
    objs.push_back(
        {{"name", "Dragon"}, {"position", {3000, 0, 0}}, {"children", {dragon, fireball}}});
    addRunnerObjects(objs, "home", {10000, -8.2225f}, "moveCharacter");
    return {{"objects", objs}};
}

void addRunnerObjects(json& objs, const std::string& goal, engine::Vec2 goalAt,
                      const std::string& runner) {
    objs.push_back({{"prefab", "PowerUp_gun"}, {"position", {9000, 50, 0}}});
    objs.push_back({{"prefab", "PowerUp_heart"}, {"position", {9100, 50, 0}}});
    objs.push_back({{"prefab", "PowerUp_star"}, {"position", {9200, 50, 0}}});
    // goalAt is given to the parent; the goal itself carries no position, so a test moves the pair
    // through "parent_home".
    objs.push_back(
        {{"name", "parent_home"},
         {"position", {goalAt.x, goalAt.y, 0}},
         {"children",
          json::array(
              {{{"name", goal},
                {"tag", "home"},
                {"components", json::array({{{"type", "BoxCollider"}, {"size", {2, 4}}}})}}})}});
    objs.push_back({{"prefab", "Character"},
                    {"position", {0, kStandY, 0}},
                    {"components", json::array({{{"type", runner}}})}});
    objs.push_back({{"prefab", "WorldUI"}});
}

void RunnerTest::runOnAndLeave() {
    frames(5);
    drive("key back");
    drive("suspend");
    frames(5);
    // exit() does not destroy the fixture object, so its destructor would not remove the folders.
    cleanUp();
    std::exit(0);
}

// The reference points into the scene's own arrays, so adding to or removing from the array that
// holds the object can leave it dangling. Look the node up again after such an edit.
json& node(json& scene, const std::string& name) {
    json* f = findNode(scene, name);
    if (!f) throw std::runtime_error("the test scene has no object \"" + name + "\"");
    return *f;
}

json block(const std::string& name, float x, float y, float w, float h, const std::string& tag,
           const std::string& layer) {
    json b = {{"name", name},
              {"position", {x, y, 0}},
              {"layer", layer},
              {"components", json::array({{{"type", "BoxCollider"}, {"size", {w, h}}}})}};
    // With an empty tag the key is left out altogether, not written as "".
    if (!tag.empty()) b["tag"] = tag;
    return b;
}

RunnerTest::RunnerTest() : assets_(makeTempDir("assets")), data_(makeTempDir("data")) {
    const fs::path source = PLIMBO_SOURCE_DATA;
    for (const char* part : {"project.json", "prefabs"})
        fs::create_symlink(source / part, assets_ / part);
    // Clips one by one, so that a test can add clips of its own beside them.
    fs::create_directories(assets_ / "clips");
    for (auto& clip : fs::directory_iterator(source / "clips"))
        fs::create_symlink(clip.path(), assets_ / "clips" / clip.path().filename());
    // A real folder, not a link, so the scenes a test writes stay in its own assets.
    fs::create_directories(assets_ / "scenes");
    // The menu, as far as leaving a world needs it: somewhere to go.
    writeScene("HomeScreen", {{"objects", json::array({plain("menu", 0, 0, 0)})}});
}

RunnerTest::~RunnerTest() {
    cleanUp();
}

void RunnerTest::cleanUp() {
    // The game ends before the folders it was started on are removed. A second call finds no game
    // and no folders and does nothing, so runOnAndLeave() and the destructor can share this. The
    // error_code overloads report a failure through ec, as a throw from the destructor would end
    // the process.
    game_.reset();
    std::error_code ec;
    fs::remove_all(assets_, ec);
    fs::remove_all(data_, ec);
}

void RunnerTest::writeScene(const std::string& name, const json& s) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a game reads it.
    std::ofstream(assets_ / "scenes" / (name + ".json")) << s.dump(1);
}

void RunnerTest::writeClip(const std::string& name, const json& clip) {
    fs::path file = assets_ / "clips" / (name + ".json");
    fs::remove(file);  // a link to a shipped clip goes, the shipped file stays
    std::ofstream(file) << clip.dump(1);
}

// Looks in the source folder, not the test's, so a clip added with writeClip() does not count as
// shipped.
bool RunnerTest::shippedClip(const std::string& name) const {
    return fs::exists(fs::path(PLIMBO_SOURCE_DATA) / "clips" / (name + ".json"));
}

void RunnerTest::launchScene(const std::string& name, int level) {
    // Must be set before the game is created. The variable belongs to the whole process, and the 1
    // replaces the value an earlier test left there.
    setenv("PLIMBO_ASSETS", assets_.c_str(), 1);
    app::Options o;
    o.headless = true;
    o.dataDir = data_;
    // Level 0 leaves the option unset instead of asking for a level 0.
    if (level) o.level = level;
    o.seed = seed;  // the same draws in every run, whatever ran before in the process
    // Assigning the new game directly would construct it while the old one was still alive.
    // Resetting first keeps the two from overlapping, which matters for static state such as
    // moveCharacter::playerState.
    game_.reset();
    game_ = std::make_unique<app::Game>(o);
    game_->start(name);
    game_->frame();
}

void RunnerTest::launch(int level) {
    // create_symlink() throws when the name is taken, so with shippedScene set launch() can run
    // once per test; launchScene("1stScene") can start the linked scene again.
    if (shippedScene)
        fs::create_symlink(fs::path(PLIMBO_SOURCE_DATA) / "scenes" / "1stScene.json",
                           assets_ / "scenes" / "1stScene.json");
    else
        writeScene("1stScene", scene);
    launchScene("1stScene", level);
}

// Looked up afresh on each call, so it follows a relaunch, while a reference kept from before one
// would dangle.
moveCharacter& RunnerTest::mc() {
    auto* m = character().get<moveCharacter>();
    if (!m) throw std::runtime_error("\"character\" has no moveCharacter");
    return *m;
}

engine::GameObject& RunnerTest::obj(const std::string& ref) {
    std::string why;
    engine::GameObject* o = e().resolve(ref, &why);
    if (!o) throw std::runtime_error(why);
    return *o;
}

void RunnerTest::frames(int n) {
    for (int i = 0; i < n; ++i)
        game_->frame();
}

bool RunnerTest::runUntil(const std::function<bool()>& pred, int max) {
    for (int i = 0; i < max; ++i) {
        // The frame comes before the check, so at least one frame runs even if pred already holds.
        // With max 0 nothing runs and the result is false.
        game_->frame();
        if (pred()) return true;
    }
    return false;
}

void RunnerTest::drive(const std::string& line) {
    // What the command prints is collected here and dropped. Each call makes a new driver, so
    // nothing kept in a driver object carries over to the next command.
    std::ostringstream out;
    app::ScriptDriver(*game_).execute(line, out);
}

// Puts the platforms back at the x values of baseScene(): 0 for the first, then 2000 to 5000. Only
// the platforms move; their obstacles keep their places relative to them.
void RunnerTest::clearTrack() {
    for (int n = 1; n <= 5; ++n)
        obj("make_platform" + std::to_string(n))
            .transform()
            .setLocalPosition({n == 1 ? 0 : 1000.0f * n, -11, 0});
}

void RunnerTest::startRunning() {
    mc().tapToRun();
    // Both conditions must hold after the same frame. 60 frames are one second at kFrame.
    bool ok = runUntil(
        [&] {
            return mc().character->isGrounded() &&
                   moveCharacter::playerState == moveCharacter::RUNNING;
        },
        60);
    // A failed ASSERT leaves only this function, and the calling test goes on unless it checks for
    // a fatal failure.
    ASSERT_TRUE(ok) << "the character never stood on the ground in RUNNING after the tap";
}

std::string RunnerTest::text(const std::string& name) {
    auto* l = obj(name).get<engine::Label>();
    return l ? l->text : "<no label>";
}

std::string RunnerTest::sprite(const std::string& name) {
    auto* s = obj(name).get<engine::UISprite>();
    return s ? s->spriteName : "<no sprite>";
}

engine::Vec2 RunnerTest::sheetOffset() {
    return character().getInChildren<engine::SpriteRenderer>()->material.offset;
}

int RunnerTest::storedInt(const std::string& key) {
    return e().require<engine::Settings>().getInt(key);
}

bool RunnerTest::stored(const std::string& key) {
    return e().require<engine::Settings>().hasKey(key);
}

void RunnerTest::placeX(const std::string& name, float x) {
    auto& t = obj(name).transform();
    // Reads and writes the world position, so the object lands at x wherever its parent stands; y
    // and z are kept.
    engine::Vec3 p = t.position();
    t.setPosition({x, p.y, p.z});
}

void RunnerTest::place(const std::string& name, float x, float y) {
    auto& t = obj(name).transform();
    t.setPosition({x, y, t.position().z});
}

void RunnerTest::placeView(float x) {
    placeX("Main Camera", x);
    placeX("character", x);
}

int RunnerTest::countNamed(const std::string& name) {
    int n = 0;
    // An object can still be in the list after its destruction was requested, so those are left
    // out of the count.
    for (auto& o : e().objects())
        if (o->name() == name && !o->destroyRequested()) ++n;
    return n;
}

// The flag is passed by value, so it is the state at the call. In runUntil(), call this inside the
// predicate so that the flag is read again after each frame.
bool RunnerTest::requested(bool flag, const std::string& clip) {
    if (flag) return true;
    for (auto& s : e().diagnostics().soundList())
        if (s.clip == clip) return true;
    return false;
}

}  // namespace runnertest

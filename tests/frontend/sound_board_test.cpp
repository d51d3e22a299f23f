// The sound board: one event sound a frame by priority, requests held while sound is off, the
// menu music when "HomeScreen" is entered with sound on, the leaderboard's click.
#include <gtest/gtest.h>

#include "frontend/SoundHandler.h"
#include "frontend/frontend.h"
#include "frontend/vostrel_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/keep_alive.h"
#include "platform/core/statics.h"
#include "platform/settings/settings.h"
#include "state/state.h"
#include "support/engine_fixture.h"

using namespace coretest;

namespace {
// The board is in the "Boot" scene alone and outlives it through DontDestroyOnLoad, so the tests
// can change scenes and keep the same board. The AudioSource on the board itself is the one
// music() returns; the child carries a second.
const char* kBoard = R"([{"name": "board", "components": [{"type": "DontDestroyOnLoad"},
    {"type": "AudioSource"}, {"type": "SoundHandler"}],
  "children": [{"name": "xyz", "components": [{"type": "AudioSource"}]}]}])";

class SoundBoard : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::registerCoreComponents();
        engine::registerAudioComponents();
        state::registerStatics();
        frontend::registerTypes();
        // Clears what an earlier test left in the registered statics before the board can see it.
        engine::Statics::instance().resetAll();
        data.scene("Boot", kBoard);
        data.scene("HomeScreen", R"([{"name": "menu"}])");
        data.scene("1stScene", R"([{"name": "world"}])");
        makeEngine();
        prefs = engine::Settings::openInMemory();
        engine::attachSettings(*eng, prefs);
        engine::attachAudio(*eng);
    }
    // Runs one frame so the board starts and reads its setting, then forgets the sounds so far. A
    // test that wants sound off from the start must therefore store "muzic" before calling this.
    void boot() {
        eng->loadSceneNow("Boot");
        frames(1);
        eng->diagnostics().clear();
    }
    // The clips started, in order.
    std::vector<std::string> played() {
        // The list is read and not emptied, so the lists expected in the tests grow from one check
        // to the next.
        std::vector<std::string> out;
        for (auto& s : eng->diagnostics().soundList())
            out.push_back(s.clip);
        return out;
    }
    // Dereferences without a check, so boot() has to come first.
    engine::AudioSource& music() { return *eng->find("board")->get<engine::AudioSource>(); }
    std::shared_ptr<engine::Settings> prefs;
};
}  // namespace

TEST_F(SoundBoard, AMissingSettingIsWrittenAsSoundOn) {
    boot();
    EXPECT_EQ(prefs->getInt("muzic", -1), 1);
    EXPECT_EQ(SoundHandler::muzic, 1);
}

TEST_F(SoundBoard, OneEventSoundAFrameHighestPriorityFirst) {
    boot();
    // Raised in an order that differs from the order of playing, so the result shows priority and
    // not who asked first.
    SoundHandler::isCoin = true;
    SoundHandler::isJump = true;
    SoundHandler::isObstacleDeath = true;
    frames(1);
    EXPECT_EQ(played(), (std::vector<std::string>{"Jump"}));
    // One sound a frame: the two left over need two more frames.
    frames(2);
    EXPECT_EQ(played(), (std::vector<std::string>{"Jump", "Coin", "ObstacleDeath"}));
    EXPECT_FALSE(SoundHandler::isCoin || SoundHandler::isJump || SoundHandler::isObstacleDeath);
    // Several raises before the board serves the flag give one sound; volume scales apply.
    SoundHandler::isStarPower = true;
    SoundHandler::isStarPower = true;
    // The second frame has nothing left to serve, so the total is 3 + 1 = 4. A flag is a bool and
    // cannot count how often it was raised.
    frames(2);
    ASSERT_EQ(played().size(), 4u);
    EXPECT_NEAR(eng->diagnostics().soundList().back().volume, 0.3f, 1e-6);
}

TEST_F(SoundBoard, WithSoundOffRequestsWaitAndThenPlayInOrder) {
    prefs->setInt("muzic", 0);
    boot();
    EXPECT_EQ(music().volume, 0);  // the music source is muted at the board's start
    SoundHandler::isGun = true;
    SoundHandler::isHeartPower = true;
    // Several frames, to show that waiting requests neither play nor expire.
    frames(5);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(SoundHandler::isGun && SoundHandler::isHeartPower);
    // Changed straight in the settings while the board runs, and it takes effect in the next
    // frame. The heart then comes before the gun although the gun was raised first.
    prefs->setInt("muzic", 1);
    frames(1);
    EXPECT_EQ(played(), (std::vector<std::string>{"HeartPower"}));
    frames(1);
    EXPECT_EQ(played(), (std::vector<std::string>{"HeartPower", "Gun"}));
}

TEST_F(SoundBoard, TheLeaderboardClickIsNeverHeldBack) {
    prefs->setInt("muzic", 0);
    boot();
    // With sound off this flag is cleared without a sound, unlike the event flags, which stay
    // raised. The single "ButtonClip" at the end shows that the first click was dropped and not
    // saved up.
    SoundHandler::is_sound2 = true;
    frames(1);
    EXPECT_FALSE(SoundHandler::is_sound2);
    EXPECT_TRUE(played().empty());
    prefs->setInt("muzic", 1);
    SoundHandler::is_sound2 = true;
    frames(1);
    EXPECT_EQ(played(), (std::vector<std::string>{"ButtonClip"}));
}

TEST_F(SoundBoard, MenuMusicStartsWithSoundOnInTheMenuAndIsNotRestarted) {
    boot();
    // Set after boot(), so that the menu is entered with sound off.
    vostrel_engine::_CheckSound = 0;
    eng->loadScene("HomeScreen");
    frames(2);
    EXPECT_NE(music().clipName(), "Bg");  // sound off: no music
    vostrel_engine::_CheckSound = 1;
    frames(1);
    EXPECT_EQ(music().clipName(), "Bg") << "switched on in the menu, the music starts at once";
    eng->loadScene("1stScene");
    frames(2);
    eng->loadScene("HomeScreen");
    frames(2);
    EXPECT_EQ(music().clipName(), "Bg");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop);
    // Counted because a restarted tune would still be "Bg" and still be playing; only the number
    // of starts can tell the two apart.
    size_t starts = played().size();
    eng->loadScene("1stScene");
    frames(2);
    eng->loadScene("HomeScreen");
    frames(2);
    EXPECT_EQ(played().size(), starts);  // the tune goes on; it is not started again
}

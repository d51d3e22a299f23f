// Audio sources in a running engine with the null backend, and with a backend that pulls the
// mix as a device would.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "support/engine_fixture.h"

namespace {

// Plays sounds through AudioSource components and checks the diagnostics record, how long plays
// last and what reaches the mix. attach() makes an engine, gives it a clip library, attaches audio
// with the chosen backend and returns a source on a new object. Without a backend argument the
// tests watch isPlaying() and the record; with PullingBackend they read the loudest sample of the
// latest frame. The clip library is static and shared by the tests of a suite, except in the test
// that looks at when samples are made. The last suite loads faulty scenes and checks their error
// text.
constexpr double kFrame = 1.0 / 60;

// Pulls one frame's worth of the mix every frame and keeps its loudest sample.
class PullingBackend : public engine::AudioBackend {
  public:
    // The pointer is not owned: frame() writes through it, so the float must live as long as
    // frames are run.
    explicit PullingBackend(float* loudest) : loudest_(loudest) {}
    const char* name() const override { return "pulling"; }
    // Asks for real samples. With the null backend none are made, as
    // SamplesAreMadeOnlyForADeviceThatPlaysThem checks.
    bool wantsSamples() const override { return true; }
    void frame(engine::Mixer& m, double seconds) override {
        // The cast comes before the multiplication by the channels, so the buffer holds whole
        // sample frames. mix() is then given the count of frames, not of floats.
        std::vector<float> out(size_t(seconds * engine::Mixer::kSampleRate) *
                               engine::Mixer::kChannels);
        m.mix(out.data(), out.size() / engine::Mixer::kChannels);
        *loudest_ = 0;
        for (float s : out)
            *loudest_ = std::max(*loudest_, std::fabs(s));
    }

  private:
    float* loudest_;
};

class AudioSourceTest : public coretest::EngineTest {
  protected:
    // GoogleTest runs this once per suite. BadAudioScene inherits it and so gets a library of its
    // own after this suite has released the first.
    static void SetUpTestSuite() { clips = engine::AudioClips::makeGameClips(); }
    static void TearDownTestSuite() { clips.reset(); }

    void SetUp() override {
        EngineTest::SetUp();
        engine::registerAudioComponents();
    }
    // The clips are provided before audio is attached; a null backend selects the null backend.
    // Sets board, so a test that uses board must call this first.
    engine::AudioSource& attach(std::unique_ptr<engine::AudioBackend> backend = nullptr) {
        makeEngine().provide<engine::AudioClips>(clips);  // made once for the whole suite
        engine::attachAudio(*eng, std::move(backend));
        board = eng->createObject("SoundHandler");
        return board->add<engine::AudioSource>();
    }
    // Frames until the clip's duration has passed, counting the frame it started in.
    static int framesOf(const char* clip) {
        // Rounds up to whole frames. The small subtraction absorbs floating-point error: a
        // quotient of 12.0000000001 gives 12, not 13.
        return int(std::ceil(clips->find(clip)->duration() / kFrame - 1e-9));
    }
    nlohmann::json sounds() const { return eng->diagnostics().sounds(); }

    static std::shared_ptr<engine::AudioClips> clips;
    engine::GameObject* board = nullptr;
};
std::shared_ptr<engine::AudioClips> AudioSourceTest::clips;

TEST_F(AudioSourceTest, EverySoundStartedIsRecordedWithItsVolume) {
    auto& src = attach();
    src.volume = 0.5f;
    // Moves the engine on so that the recorded frame number is 2 rather than the starting one.
    frames(2);
    src.playOneShot("StarPower", 0.3f);
    src.setClip("Bg");
    src.play();
    ASSERT_EQ(sounds().size(), 2u);
    EXPECT_EQ(sounds()[0]["frame"], 2);
    EXPECT_EQ(sounds()[0]["clip"], "StarPower");
    // A one-shot's own volume multiplies the source's: 0.5 * 0.3 = 0.15.
    EXPECT_NEAR(sounds()[0]["volume"].get<float>(), 0.15f, 1e-6f);
    EXPECT_EQ(sounds()[1]["clip"], "Bg");
    EXPECT_NEAR(sounds()[1]["volume"].get<float>(), 0.5f, 1e-6f);
}

TEST_F(AudioSourceTest, APlayEndsAfterTheClipsDurationWithTheNullBackend) {
    auto& src = attach();
    src.setClip("Coin");
    src.play();
    // Stops one frame short of the end, so the two checks pin the end to the exact frame.
    frames(framesOf("Coin") - 1);
    EXPECT_TRUE(src.isPlaying());
    frames(1);
    EXPECT_FALSE(src.isPlaying());

    src.playOneShot("Jump");
    frames(framesOf("Jump") - 1);
    // One-shots count towards isPlaying() as the source's own clip does.
    EXPECT_TRUE(src.isPlaying());
    frames(1);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlayingUntilItsLoopIsSwitchedOff) {
    auto& src = attach();
    src.setClip("Coin");
    src.loop = true;
    src.play();
    eng->setTimeScale(0);  // a paused game: the music goes on
    frames(3 * framesOf("Coin"));
    EXPECT_TRUE(src.isPlaying());
    src.loop = false;
    // With the loop off, the round under way still plays out. That takes at most one clip length,
    // and the extra frame allows for where in the round it was.
    frames(framesOf("Coin") + 1);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, StopChangingTheClipAndSwitchingOffSilenceTheSource) {
    auto& src = attach();
    src.setClip("Bg");
    src.play();
    src.playOneShot("Coin");
    // Ends the source's clip and the one-shot together; either one left over would keep
    // isPlaying() true.
    src.stop();
    EXPECT_FALSE(src.isPlaying());

    src.play();
    src.setClip("Bg");  // the same clip: goes on
    EXPECT_TRUE(src.isPlaying());
    src.setClip("ButtonClip");
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.clipName(), "ButtonClip");

    src.play();
    board->setActive(false);
    EXPECT_FALSE(src.isPlaying());
    // Counted before the refused play, so the comparison shows that nothing was added to the
    // record.
    size_t before = sounds().size();
    engine::log::Capture log;
    src.play();  // a switched-off source plays nothing
    EXPECT_EQ(sounds().size(), before);
    EXPECT_EQ(log.count("while disabled"), 1) << log.text();
}

TEST_F(AudioSourceTest, UnknownSoundsAreLoggedOnceAndPlayNothing) {
    auto& src = attach();
    engine::log::Capture log;
    src.playOneShot("Meow");
    src.playOneShot("Meow");
    src.setClip("Meow");
    // Two one-shots and one setClip() name the same unknown sound, yet they share a single
    // message.
    EXPECT_EQ(log.count("\"Meow\""), 1) << log.text();
    EXPECT_EQ(src.clipName(), "");
    // The failed setClip() left no clip, so this has nothing to start and adds nothing to the
    // record.
    src.play();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(sounds().empty());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachWhatIsAlreadyPlaying) {
    float loudest = 0;
    auto& src = attach(std::make_unique<PullingBackend>(&loudest));
    src.setClip("Bg");
    src.loop = true;
    src.play();
    src.clip()->samples();  // waits for the making that attaching the device started
    frames(30);
    EXPECT_GT(loudest, 0.05f);
    // A plain field, changed in mid-play: the very next frame's mix must already be silent.
    src.volume = 0;
    frames(1);
    EXPECT_EQ(loudest, 0.0f);
    // Restored first, so that the silence below can come from mute alone.
    src.volume = 1;
    src.mute = true;
    frames(1);
    EXPECT_EQ(loudest, 0.0f);
}

// Sound samples are made only for a device that plays them: a headless run keeps the record
// of what played, and a sound still lasts as long as it lasts, without making any.
TEST_F(AudioSourceTest, SamplesAreMadeOnlyForADeviceThatPlaysThem) {
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "null backend");
        float loudest = 0;
        // A fresh library for each round: in the suite's shared one, samples made for another test
        // would spoil the made() checks.
        auto own = engine::AudioClips::makeGameClips();
        makeEngine().provide<engine::AudioClips>(own);
        engine::attachAudio(*eng, device ? std::make_unique<PullingBackend>(&loudest) : nullptr);
        auto& src = eng->createObject("SoundHandler")->add<engine::AudioSource>();
        src.playOneShot("Coin");
        const auto coin = own->find("Coin");
        ASSERT_EQ(sounds().size(), 1u);
        EXPECT_EQ(sounds()[0]["clip"], "Coin");
        // Without this wait the next frame could be mixed before the samples exist, and the
        // loudness check would depend on timing.
        if (device) coin->samples();  // waits for the making that attaching started
        frames(1);
        EXPECT_EQ(coin->made(), device);
        EXPECT_EQ(loudest > 0.05f, device);
        EXPECT_TRUE(src.isPlaying());
        // One frame has already run, so this many more take the sound past its end.
        frames(int(std::ceil(coin->duration() / kFrame)));
        EXPECT_FALSE(src.isPlaying());
        // Never played here. The handle keeps the clip alive after the library is released, so
        // made() can still be asked.
        const auto bg = own->find("Bg");
        // The engine goes first, then the test's own share of the library. Once the making has
        // ended, made() gives a settled answer.
        eng.reset(), own.reset();  // the library waits for its making to end
        EXPECT_EQ(bg->made(), device) << "made ahead of its playing, for a device";
    }
}

TEST_F(AudioSourceTest, ScenesSetUpSourcesAndMayPlayThemWhenEnabled) {
    data.scene("s", R"([{"name": "SoundHandler", "components": [
        {"type": "AudioSource", "clip": "Bg", "loop": true, "volume": 0.7, "playOnAwake": true}],
        "children": [{"name": "xyz", "components": [{"type": "AudioSource", "mute": true}]}]}])");
    // Audio must be attached before the load, because "playOnAwake" starts its sound while the
    // scene is loading.
    attach();
    eng->loadSceneNow("s");
    auto* music = eng->findPath("SoundHandler")->get<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->clipName(), "Bg");
    EXPECT_TRUE(eng->findPath("SoundHandler/xyz")->get<engine::AudioSource>()->mute);
    // One sound in the record: the child source has neither a clip nor "playOnAwake".
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_NEAR(sounds()[0]["volume"].get<float>(), 0.7f, 1e-6f);
}

// settings is a fragment of JSON fields, set after the "type" field of an AudioSource, and
// mustMention lists what the error must contain.
struct BadSource {
    const char* label;
    const char* settings;
    std::vector<std::string> mustMention;
};
// Makes GoogleTest name a failed case by its label.
void PrintTo(const BadSource& b, std::ostream* os) {
    *os << b.label;
}

class BadAudioScene : public AudioSourceTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(BadAudioScene, IsASceneError) {
    const BadSource& b = GetParam();
    attach();
    data.scene("bad", std::string(R"([{"name": "music", "components": [{"type": "AudioSource", )") +
                          b.settings + "}]}]");
    // Stays empty if the load throws nothing, which the ASSERT below reports.
    std::string message;
    try {
        eng->loadSceneNow("bad");
    } catch (const engine::SceneError& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << b.label;
    EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
    for (auto& m : b.mustMention)
        EXPECT_NE(message.find(m), std::string::npos) << message;
}

// The three cases cover a clip name that the library lacks, a volume above the range of 0 to 1,
// and a misspelt field, which must be refused rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAudioScene,
    ::testing::Values(BadSource{"unknown clip", R"("clip": "Bgm")", {"'clip'", "\"Bgm\"", "Bg"}},
                      BadSource{"loud", R"("volume": 1.5)", {"'volume'", "0 and 1"}},
                      BadSource{"typo", R"("playOnAwak": true)", {"'playOnAwak'"}}));

}  // namespace

// The ad prompts as the player meets them: the loading indicator that closes its prompt after
// 15 s of game time, the congratulation prompt in the player's language, one set of prompts
// however many scenes have brought theirs, and the events' lists under concurrent changes.
#include <atomic>
#include <thread>

#include "ads/AdEngine.h"
#include "ads/AdEvent.h"
#include "ads_fixture.h"
#include "platform/ui/widgets.h"

namespace adstest {
namespace {

// The helpers look an object up by its path on every call, so a test reads what is there now, even
// after a scene change. A path that leads nowhere throws with the resolver's reason, which then
// stands in the test's output.
class Prompts : public AdsGame {
  protected:
    engine::GameObject& object(const std::string& ref) {
        std::string why;
        engine::GameObject* o = eng().resolve(ref, &why);
        if (!o) throw std::runtime_error(why);
        return *o;
    }
    // The object must carry a Label, and for fill a UISprite; neither is checked.
    std::string text(const std::string& ref) { return object(ref).get<engine::Label>()->text; }
    float fill(const std::string& ref) { return object(ref).get<engine::UISprite>()->fillAmount; }
    // A prompt that is active itself but sits under an inactive parent counts as not shown.
    bool shown(const std::string& ref) { return object(ref).activeInHierarchy(); }
};

TEST_F(Prompts, TheLoadingIndicatorCountsUpAndClosesItsPromptAfterFifteenSeconds) {
    launch();
    const std::string prompt = "AdPrompts/LoadingPrompt";
    run("call AdPrompts EnableAdPrompt");
    ASSERT_TRUE(shown(prompt));
    EXPECT_EQ(text(prompt + "/percent"), "0%");
    // The activation took the first frame time; 899 frames more make 15 s.
    int last = 0;
    for (int f = 1; f <= 60 * 15 - 1; ++f) {
        run("frames 1");
        ASSERT_TRUE(shown(prompt)) << "frame " << f;
        const int percent = std::stoi(text(prompt + "/percent"));
        ASSERT_GE(percent, last) << "frame " << f;
        // The label has whole percents, so the bar may be almost 0.01 away from it, as 0.509 is
        // from 50%. The last 0.001 leaves room for float rounding.
        ASSERT_NEAR(fill(prompt + "/bar/fill"), percent / 100.0f, 0.011f) << "frame " << f;
        last = percent;
    }
    // The full 100% is reached while the prompt is still open, one frame before it closes.
    EXPECT_EQ(last, 100);
    run("frames 1");
    EXPECT_FALSE(shown(prompt)) << "the first frame that begins with 15 s elapsed closes it";
    run("call AdPrompts EnableAdPrompt");
    EXPECT_EQ(text(prompt + "/percent"), "0%") << "each showing starts again from nothing";
}

// Thirty seconds are twice the time after which the prompt closes, so a timer that ignored the
// time scale would have closed it. The label is read after 3 s, when the count is already under
// way.
TEST_F(Prompts, TheLoadingIndicatorStandsStillWhileGameTimeDoes) {
    launch();
    run("call AdPrompts EnableInterAdPrompt\nseconds 3");
    const std::string label = text("AdPrompts/InterLoadingPrompt/percent");
    eng().setTimeScale(0);
    run("seconds 30");
    EXPECT_EQ(text("AdPrompts/InterLoadingPrompt/percent"), label);
    EXPECT_TRUE(shown("AdPrompts/InterLoadingPrompt"));
}

struct Language {
    const char* key;  // the stored "language_select"; null: not stored
    const char* received;
    const char* rewards;
    const char* claim;
};

class Congratulation : public Prompts, public ::testing::WithParamInterface<Language> {};

// A language that is not stored, or is stored under a key the game does not know such as "France",
// gives the English texts. The setting is written after the launch, so it must take effect without
// a restart.
TEST_P(Congratulation, SpeaksThePlayersLanguageAndShowsTheRewardOfTheScene) {
    const Language& l = GetParam();
    launch();
    if (l.key) run(std::string("setting language_select \"") + l.key + "\"");
    run("static AdEngine.rewardEarned true\nframes 1");
    ASSERT_TRUE(shown("VideoAddCongoPrompt"));
    EXPECT_FALSE(AdEngine::rewardEarned) << "the reward is taken once";
    EXPECT_EQ(text("AdRewards/VideoAddCongoPrompt/videoBg/lbl_2"), l.received);
    EXPECT_EQ(text("AdRewards/VideoAddCongoPrompt/videoBg/lbl"), l.rewards);
    EXPECT_EQ(text("AdRewards/VideoAddCongoPrompt/videoBg/okBtn/Label"), l.claim);
    EXPECT_EQ(text("AdRewards/VideoAddCongoPrompt/videoBg/videoAmount"), "1")
        << "the menu is \"HomeScreen\", not \"home\"";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, Congratulation,
    ::testing::Values(Language{nullptr, "You have received", "Rewards!", "Claim"},
                      Language{"english", "You have received", "Rewards!", "Claim"},
                      Language{"german", "Du hast erhalten", "Belohnt!", "Anspruch"},
                      Language{"japenese", "あなたは受け取った", "報酬！", "請求"},
                      Language{"France", "You have received", "Rewards!", "Claim"}),
    [](const auto& i) {
        // A null key cannot be made into a string, hence "unset". The names run from unset_0 to
        // France_4.
        return std::string(i.param.key ? i.param.key : "unset") + "_" + std::to_string(i.index);
    });

// The money starts at 7, so a gem booked to the wrong counter would show as 8 there and as a
// missing 1 in Total_gem.
TEST_F(Prompts, TheGemRewardCountsApartFromTheMoney) {
    launch();
    run(R"(
setting Total_money 7
static AdEngine.rewardEarned true
frames 1
call AdRewards videoOkyBtn1
expect settings.Total_gem == 1
expect settings.Total_money == 7
expect objects["VideoAddCongoPrompt"].active == false
)");
}

TEST_F(Prompts, OneSetOfPromptsListensHoweverManyScenesBroughtTheirs) {
    launch("Boot");
    run("setting PolicyAccepted 1\nscene HomeScreen\nscene 1stScene\nscene HomeScreen");
    int sets = 0;
    // Objects that are already marked for destruction can still be in the list and are not
    // counted.
    for (auto& o : eng().objects())
        sets += o->name() == "AdPrompts" && !o->destroyRequested();
    EXPECT_EQ(sets, 1);
    // A removed set that had stayed subscribed would give 2 or more, and a remaining set that had
    // lost its subscription would give 0.
    for (auto* e : {&AdEngine::OnLoadingAd, &AdEngine::OnAdLoaded, &AdEngine::OnSorryPrompt,
                    &AdEngine::OnInterLoadingAd, &AdEngine::OnInterAdLoaded})
        EXPECT_EQ(e->count(), 1u);
    AdEngine::OnSorryPrompt.raise();
    run("press \"AdPrompts/SorryPrompt/btn_ok\"\nexpect ads.prompts.sorry == false");
}

// Four threads add 500 owners each, 2000 in all. Those with an odd index leave again, so 250 of
// each thread stay, 1000 together.
TEST(AdEvent, ConcurrentSubscriptionsAreNeitherLostNorDoubled) {
    ads::AdEvent event;
    constexpr int kThreads = 4, kEach = 500;
    std::atomic<bool> go{false};
    std::atomic<long> raised{0};
    std::vector<std::thread> threads;
    // Only the addresses are used, as owners. The vector has its full size from the start, so no
    // address moves or repeats.
    std::vector<int> owners(kThreads * kEach);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The threads wait for one another here, so that their changes really overlap.
            while (!go) {
            }
            for (int i = 0; i < kEach; ++i) {
                const void* owner = &owners[size_t(t * kEach + i)];
                event.add(owner, [&] { ++raised; });
                if (i % 2) event.remove(owner);  // every other one leaves again
                // Ten raises per thread run the list while other threads are changing it.
                if (i % 50 == 0) event.raise();
            }
        });
    go = true;
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(event.count(), size_t(kThreads * kEach / 2));
    // How many handlers the raises above reached depends on the timing, so the counter starts
    // again. With all threads joined, one raise must call exactly the 1000 that stayed.
    raised = 0;
    event.raise();
    EXPECT_EQ(raised, kThreads * kEach / 2);
}

}  // namespace
}  // namespace adstest

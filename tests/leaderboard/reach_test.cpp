// Reaching the leaderboard from the main menu as a player does: a real click (press and release
// on the Scores button), the L key, and the way back. Signed out, the click signs in and says
// so; what it shows must outlive the release of the same click.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "platform/host/desktop_activity.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

using namespace boardtest;

namespace {

class ReachBoard : public BoardGame {
  protected:
    void openMenu(const std::string& base, bool signedIn) {
        open(base, "HomeScreen");
        auto& games = host().gameService();
        if (signedIn)
            games.signIn();
        else
            games.signOut();
        if (showing("DailyBonus")) press("btn_bonus_ok");
        press("btn_Expand");  // the Scores button folds out with the others
        frames(60);
    }
    engine::DesktopActivity& host() { return *e().service<engine::DesktopActivity>(); }

    // Mouse down on the object in one frame, up in the next, as the desktop sends them.
    void click(const std::string& target) {
        auto* w = obj(target).get<engine::Widget>();
        ASSERT_NE(w, nullptr);
        engine::Rect r = w->worldRect();
        auto* cam = engine::Camera::find(e(), engine::Camera::Role::UI);
        engine::Vec2 at =
            cam->worldToScreen({r.x + r.width / 2, r.y + r.height / 2, 0}, e().screen());
        e().input().queueTouch(0, engine::TouchPhase::Began, at);
        frames(1);
        e().input().queueTouch(0, engine::TouchPhase::Ended, at);
        frames(1);
    }
};

TEST_F(ReachBoard, AClickOnScoresOpensTheLeaderboardScreen) {
    auto& server = serve(answerOfToday(4, 1));
    openMenu(server.base(), true);
    click("btn_Winner");
    frames(1);
    ASSERT_EQ(e().activeScene(), "LeaderBoard");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(board().DL, 4);
    EXPECT_EQ(server.bodies().size(), 1u);

    backKey();
    EXPECT_EQ(e().activeScene(), "HomeScreen");
    EXPECT_TRUE(showing("Sp_Menu"));
}

TEST_F(ReachBoard, SignedOutTheClickSignsInVisiblyAndTheNextOneOpensTheBoard) {
    auto& server = serve(answerOfToday(4, 1));
    openMenu(server.base(), false);
    click("btn_Winner");
    const std::string notice = "Signed in to the game service as " + host().gameService().player();
    EXPECT_EQ(host().screen().notice, notice);
    frames(60);  // a second later, and clicks elsewhere, the player can still read it
    click("UI Root/Sp_Menu/title");
    EXPECT_EQ(host().screen().notice, notice);
    EXPECT_EQ(e().activeScene(), "HomeScreen");

    click("btn_Winner");
    frames(1);
    EXPECT_EQ(e().activeScene(), "LeaderBoard");
}

TEST_F(ReachBoard, TheLKeyIsTheScoresButtonOnTheMainPanel) {
    auto& server = serve(answerOfToday(2, 0));
    openMenu(server.base(), true);
    press("btn_Play");  // level select: no shortcut there
    key("Leaderboard");
    frames(1);
    EXPECT_EQ(e().activeScene(), "HomeScreen");
    backKey();
    key("Leaderboard");
    frames(1);
    EXPECT_EQ(e().activeScene(), "LeaderBoard");
}

}  // namespace

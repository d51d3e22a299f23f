/*
 * Carries out the operations the game calls on its host activity, using desktop means: a local
 * game service, a clipboard and flags for what is on screen. The calls mostly just change state,
 * which screen() gathers into a snapshot. Scores and leaderboards need a sign-in first, and an
 * interstitial needs IntializeIntertital.
 */
#include "platform/host/desktop_activity.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/local_user.h"

namespace engine {

DesktopActivity::DesktopActivity(Engine& engine, const std::filesystem::path& dataDir)
    : engine_(engine), games_(dataDir / kGameServiceFile, localUserName()) {}

void DesktopActivity::onSignInButtonClicked() {
    games_.signIn();
    log::info("host: signed in to the local game service as ", games_.player());
    // The press that signs in opens nothing else, so it says what it did.
    showNotice("Signed in to the game service as " + games_.player());
}

void DesktopActivity::onShowLeaderboardsRequested() {
    // Like the platform's service, the leaderboards need a signed-in player.
    if (!games_.signedIn()) {
        log::info("host: leaderboards not shown, nobody is signed in");
        return;
    }
    engine_.loadScene(kLeaderboardScene);
}

// A score sent before sign-in is dropped, not kept for later.
void DesktopActivity::submitScoreOnGBoard(int score, const std::string& board) {
    if (!games_.signedIn()) {
        log::info("host: score ", score, " for \"", board, "\" dropped, nobody is signed in");
        return;
    }
    games_.submit(board, score);
}

// The clipboard gets the text unchanged; only the notice loses its leading spaces. The empty
// result is there because the operation is declared to return a String.
std::string DesktopActivity::ShareOption(const std::string& text) {
    clipboard_->setText(text);
    // The game's share text starts with a space; the notice reads better without it.
    auto first = text.find_first_not_of(' ');
    showNotice("Copied to the clipboard: " +
               (first == std::string::npos ? "" : text.substr(first)));
    return "";
}

// A new notice replaces the current one and restarts its time.
void DesktopActivity::showNotice(std::string text) {
    notice_ = std::move(text);
    noticeUntil_ = engine_.time().unscaledTime + kNoticeSeconds;
}

void DesktopActivity::exit_Activity() {
    engine_.quit();
}

void DesktopActivity::loadInterstital(bool alternate) {
    if (!interstitialReady_) {
        log::warn("host: loadInterstital(", alternate ? "true" : "false",
                  ") before IntializeIntertital; no interstitial shown");
        return;
    }
    interstitialShown_ = true;
    interstitialAlternate_ = alternate;
}

// The second number is unused but stays in the signature, since the method table declares two
// ints.
void DesktopActivity::setAdLayout(int position, int /*second*/) {
    if (position != 0 && position != 1)
        log::warn("host: setAdLayout position ", position,
                  " is neither 1 (top) nor 0 (bottom); the banner goes to the bottom");
    bannerTop_ = position == 1;
}

void DesktopActivity::setClipboard(std::shared_ptr<Clipboard> clipboard) {
    // Null puts a memory clipboard in place, because ShareOption uses clipboard_ without a check.
    clipboard_ = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboard>();
}

double DesktopActivity::noticeLeft() const {
    if (notice_.empty()) return 0;
    double left = noticeUntil_ - engine_.time().unscaledTime;
    // A remainder of a billionth of a second or less, such as rounding can leave, counts as over.
    return left > 1e-9 ? left : 0;
}

HostScreen DesktopActivity::screen() const {
    HostScreen s;
    s.splashVisible = splash_;
    s.noticeSecondsLeft = noticeLeft();
    // notice_ is not cleared when its time runs out, so the text is copied only while time is
    // left.
    if (s.noticeSecondsLeft > 0) s.notice = notice_;
    s.bannerShown = bannerShown_;
    s.bannerTop = bannerTop_;
    s.interstitialShown = interstitialShown_;
    s.interstitialAlternate = interstitialAlternate_;
    return s;
}

}  // namespace engine

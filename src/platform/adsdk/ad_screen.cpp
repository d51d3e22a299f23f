/*
 * Holds the banner and the full-screen ad, and decides which player actions are allowed at a given
 * time. show stores an ad with its reports, update marks a rewarded video complete when its time
 * is up, and close, skip or finish take the ad down through end. Callers pass the current time on
 * the same scale as shownAt.
 */
#include "platform/adsdk/ad_screen.h"

#include <algorithm>
#include <cmath>

namespace engine::adsdk {

namespace {
bool refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}
}  // namespace

// Replaces any ad already held without running its closed report; busy() tells whether there is
// one.
void AdScreen::show(FullscreenAd ad, FullscreenReports reports) {
    full_ = std::move(ad);
    reports_ = std::move(reports);
}

double AdScreen::shownFor(double now) const {
    // A time earlier than shownAt counts as zero, not as a negative age.
    return full_ ? std::max(0.0, now - full_->shownAt) : 0;
}

double AdScreen::videoLeft(double now) const {
    if (!rewarded() || full_->completed) return 0;
    return std::max(0.0, full_->fill.creative.duration - shownFor(now));
}

bool AdScreen::closable(double now) const {
    if (!full_) return false;
    // The completed flag decides here, not the clock, so a video becomes closable only after
    // update() or finish() has marked it.
    if (rewarded()) return full_->completed;
    // The small tolerance keeps rounding in the time subtraction from holding a card past its 3
    // seconds.
    return shownFor(now) >= kCloseAfterSeconds - 1e-9;
}

void AdScreen::complete() {
    // The flag is set before the report runs, so the report already sees a completed ad.
    full_->completed = true;
    if (reports_.completed) reports_.completed();
}

void AdScreen::end(bool completed) {
    // The reports may show the next ad at once, so this one is gone before they run.
    FullscreenReports r = std::move(reports_);
    // A moved-from std::function has an unspecified state, so the members are emptied explicitly.
    reports_ = {};
    full_.reset();
    if (r.closed) r.closed(completed);
}

bool AdScreen::close(double now, std::string* why) {
    if (!full_) return refuse(why, "no full-screen ad is showing");
    if (!closable(now))
        return refuse(why, rewarded() ? "the video is still running (skip it instead)"
                                      : "the card can be closed once it has shown for 3 s");
    // An interstitial always closes as completed; a video gets here only once completed, so skip()
    // is what reports false.
    end(full_->completed || !rewarded());
    return true;
}

bool AdScreen::skip(double now, std::string* why) {
    if (!rewarded()) return refuse(why, "no rewarded video is showing");
    // The clock is checked too: a video whose time is up cannot be skipped even if update() has
    // not marked it yet.
    if (full_->completed || videoLeft(now) <= 0)
        return refuse(why, "the video has already ended (close it instead)");
    end(false);
    return true;
}

bool AdScreen::finish(double now, std::string* why) {
    if (!rewarded()) return refuse(why, "no rewarded video is showing");
    (void)now;
    if (!full_->completed) complete();
    // The completed report may itself have ended the ad, leaving nothing to end here.
    if (full_) end(true);
    return true;
}

bool AdScreen::click(std::string* why) {
    if (!full_) return refuse(why, "no full-screen ad is showing");
    if (full_->fill.creative.click.empty()) return refuse(why, "the ad has no click-through");
    if (reports_.clicked) reports_.clicked();
    return true;
}

bool AdScreen::clickBanner(std::string* why) {
    if (!banner_) return refuse(why, "no banner is showing");
    if (banner_->fill.creative.click.empty()) return refuse(why, "the banner has no click-through");
    if (banner_->clicked) banner_->clicked();
    return true;
}

void AdScreen::update(double now) {
    if (rewarded() && !full_->completed && videoLeft(now) <= 0) complete();
}

nlohmann::json AdScreen::state(double now) const {
    nlohmann::json s;
    if (banner_) {
        s["banner"] = {{"network", banner_->request.network},
                       {"unit", banner_->request.unit},
                       {"position", banner_->top ? "top" : "bottom"},
                       {"title", banner_->fill.creative.title},
                       {"impression", banner_->fill.impression}};
    } else {
        s["banner"] = nullptr;
    }
    if (full_) {
        nlohmann::json f = {{"network", full_->request.network},
                            {"format", formatName(full_->request.format)},
                            {"unit", full_->request.unit},
                            {"title", full_->fill.creative.title},
                            {"impression", full_->fill.impression},
                            {"shownFor", std::round(shownFor(now) * 1000) / 1000},
                            {"closable", closable(now)}};
        if (rewarded()) {
            // Whole seconds are rounded up, so 14.2 shows as 15, while the tolerance keeps
            // 3.0000000001 at 3.
            f["secondsLeft"] = std::ceil(videoLeft(now) - 1e-9);
            f["completed"] = full_->completed;
        }
        s["fullscreen"] = std::move(f);
    } else {
        s["fullscreen"] = nullptr;
    }
    return s;
}

}  // namespace engine::adsdk

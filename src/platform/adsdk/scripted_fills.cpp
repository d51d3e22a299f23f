/*
 * Matches requests with the script's outcomes, whichever of the two comes first. An unmatched
 * request waits in waiting_ and an unmatched outcome in scripted_; once paired, the answer moves
 * to ready_ and runs in poll(). Initializations follow the same pattern through their own three
 * queues.
 */
#include "platform/adsdk/scripted_fills.h"

namespace engine::adsdk {

Creative ScriptedFills::houseCreative(AdFormat format, double duration) {
    Creative c;
    c.title = "Plimbo";
    c.text = format == AdFormat::Rewarded ? "Watch to the end for a reward!"
                                          : "Run, jump and collect coins in five worlds";
    parseHexColor("#2E6FD8", c.background);
    parseHexColor("#FFFFFF", c.foreground);
    parseHexColor("#FFC629", c.accent);
    c.duration = duration;
    c.click = "https://plimbo.example/get";
    return c;
}

FillAnswer ScriptedFills::answerFor(const FillRequest& r, const Scripted& s) {
    FillAnswer a;
    if (s.outcome == Outcome::Fill) {
        a.kind = FillAnswer::Kind::Fill;
        // Gives "script-1", "script-2" and so on, so each fill of this source has its own id and
        // DesktopAds can tell a new banner from one shown again.
        a.fill.impression = "script-" + std::to_string(++impressions_);
        a.fill.creative = houseCreative(r.format, s.duration);
    } else {
        a.kind = FillAnswer::Kind::NoFill;
    }
    return a;
}

void ScriptedFills::request(const FillRequest& r, Answer answer) {
    auto it = scripted_.find({r.network, r.format});
    if (it == scripted_.end() || it->second.empty()) {
        waiting_.push_back({r, std::move(answer)});
        return;
    }
    Scripted s = it->second.front();
    it->second.pop_front();
    // A request that is never answered stays in waiting_, so state() and waiting() still show it,
    // while the flag makes settle() pass over it.
    if (s.outcome == Outcome::Never)
        waiting_.push_back({r, std::move(answer), true});
    else
        ready_.emplace_back(std::move(answer), answerFor(r, s));
}

void ScriptedFills::settle(int network, AdFormat format, Outcome outcome, double duration) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->never || it->request.network != network || it->request.format != format) continue;
        if (outcome == Outcome::Never) {
            it->never = true;
        } else {
            // The answer and request are read out before erase destroys the entry, and the return
            // below means the invalidated iterator is not used again.
            ready_.emplace_back(std::move(it->answer), answerFor(it->request, {outcome, duration}));
            waiting_.erase(it);
        }
        return;
    }
    // Outcomes kept this way are used in order: settling Fail and then Fill ahead of time makes
    // the next request fail and the one after it fill.
    scripted_[{network, format}].push_back({outcome, duration});
}

void ScriptedFills::initialize(int, const std::string&, InitDone done) {
    if (initAnswers_.empty()) {
        inits_.push_back(std::move(done));
        return;
    }
    initsReady_.emplace_back(std::move(done), initAnswers_.front());
    initAnswers_.pop_front();
}

void ScriptedFills::settleInit(bool ok) {
    if (inits_.empty()) {
        // Answers one later initialize call, unlike the loop below, which ends all the pending
        // ones at once.
        initAnswers_.push_back(ok);
        return;
    }
    // Repeated calls while the first is pending are one start-up of the network.
    for (auto& d : inits_)
        initsReady_.emplace_back(std::move(d), ok);
    inits_.clear();
}

size_t ScriptedFills::waiting(int network, AdFormat format) const {
    size_t n = 0;
    for (auto& w : waiting_)
        n += w.request.network == network && w.request.format == format;
    return n;
}

void ScriptedFills::poll() {
    // Both queues are swapped out before their callbacks run, since a callback may add to them.
    // ready_ is swapped only after the initializations, so a load made from a successful one, if
    // its outcome is already scripted, is answered in this same poll.
    std::vector<std::pair<InitDone, bool>> inits;
    inits.swap(initsReady_);
    for (auto& [done, ok] : inits)
        done(ok, ok ? "" : "the script failed the initialization");
    std::vector<std::pair<Answer, FillAnswer>> ready;
    ready.swap(ready_);
    for (auto& [answer, a] : ready)
        answer(a);
}

nlohmann::json ScriptedFills::state() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& w : waiting_)
        list.push_back(describe(w.request.network, w.request.format) + (w.never ? " (never)" : ""));
    return list;
}

}  // namespace engine::adsdk

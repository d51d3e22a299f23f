#pragma once
// Fills settled by a headless script instead of a server, so that every walk of the mediation
// can be played out: each request waits until the script says fill, fail or never for its
// network and format. An answer given before the request is kept for the next one.

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/adsdk/fill_source.h"

namespace engine::adsdk {

class ScriptedFills : public FillSource {
  public:
    enum class Outcome { Fill, Fail, Never };

    const char* name() const override { return "script"; }
    void request(const FillRequest& request, Answer answer) override;
    void initialize(int network, const std::string& gameId, InitDone done) override;
    void report(const FillRequest&, const Fill&, std::string_view) override {}
    void poll() override;
    nlohmann::json state() const override;

    // Answers the oldest waiting request of network and format, or else the next one made.
    // A fill carries the house creative, a rewarded one running for duration seconds.
    void settle(int network, AdFormat format, Outcome outcome,
                double duration = Creative::kDefaultDuration);
    // Ends network 3's pending initialization, or else the next one.
    void settleInit(bool ok);
    size_t waiting(int network, AdFormat format) const;

    // The creative of a scripted fill.
    static Creative houseCreative(AdFormat format, double duration);

  private:
    using Key = std::pair<int, AdFormat>;
    struct Scripted {
        Outcome outcome;
        double duration;
    };
    struct Waiting {
        FillRequest request;
        Answer answer;
        bool never = false;
    };
    FillAnswer answerFor(const FillRequest& r, const Scripted& s);

    std::vector<Waiting> waiting_;
    std::map<Key, std::deque<Scripted>> scripted_;
    std::vector<std::pair<Answer, FillAnswer>> ready_;
    std::vector<InitDone> inits_;
    std::deque<bool> initAnswers_;
    std::vector<std::pair<InitDone, bool>> initsReady_;
    int impressions_ = 0;
};

}  // namespace engine::adsdk

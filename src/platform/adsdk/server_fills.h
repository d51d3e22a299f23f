#pragma once
// Fills from the maker's server: adfill.aspx for each request, adevent.aspx for what became of
// it. The server's base URL, the app id and the device id are the game's own settings.

#include <memory>
#include <vector>

#include "platform/adsdk/fill_source.h"

namespace engine {
class Engine;
class HttpRequest;
}  // namespace engine

namespace engine::adsdk {

class ServerFills : public FillSource {
  public:
    explicit ServerFills(Engine& engine) : engine_(engine) {}
    const char* name() const override { return "server"; }
    void request(const FillRequest& request, Answer answer) override;
    void initialize(int network, const std::string& gameId, InitDone done) override;
    void report(const FillRequest& request, const Fill& fill, std::string_view event) override;
    void poll() override;
    nlohmann::json state() const override;

  private:
    std::shared_ptr<HttpRequest> post(const char* endpoint,
                                      std::vector<std::pair<std::string, std::string>> fields);

    struct Waiting {
        FillRequest request;
        std::shared_ptr<HttpRequest> http;  // null: not sent, fails in the next poll
        Answer answer;
        std::string refused = {};  // why it was not sent
    };
    struct Report {
        std::string what;
        std::shared_ptr<HttpRequest> http;
    };
    struct Init {
        std::string gameId;
        InitDone done;
    };
    Engine& engine_;
    std::vector<Waiting> waiting_;
    std::vector<Report> reports_;
    std::vector<Init> inits_;
};

}  // namespace engine::adsdk

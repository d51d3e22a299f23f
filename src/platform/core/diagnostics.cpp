#include "platform/core/diagnostics.h"

namespace engine {

void Diagnostics::call(int64_t frame, std::string to, std::string op, nlohmann::json args) {
    if (!args.is_array()) args = nlohmann::json::array({args});
    calls_.push_back({{"frame", frame},
                      {"to", std::move(to)},
                      {"op", std::move(op)},
                      {"args", std::move(args)}});
    if (calls_.size() > kMaxEntries) calls_.pop_front();
}

void Diagnostics::sound(int64_t frame, std::string clip, float volume) {
    sounds_.push_back({{"frame", frame}, {"clip", std::move(clip)}, {"volume", volume}});
    if (sounds_.size() > kMaxEntries) sounds_.pop_front();
}

nlohmann::json Diagnostics::calls() const {
    nlohmann::json a = nlohmann::json::array();
    for (auto& c : calls_)
        a.push_back(c);
    return a;
}

nlohmann::json Diagnostics::sounds() const {
    nlohmann::json a = nlohmann::json::array();
    for (auto& s : sounds_)
        a.push_back(s);
    return a;
}

void Diagnostics::clear() {
    calls_.clear();
    sounds_.clear();
}

}  // namespace engine

/*
 * Holds the profile and best scores in memory and mirrors them to a JSON file. The constructor
 * loads the file once; after that signIn, signOut and submit change the members and call save()
 * only when something really changed. Failures to read or write are logged rather than thrown, so
 * the service goes on with what it has in memory.
 */
#include "platform/host/local_game_service.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/core/log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// The given player name is a default; one stored in the file replaces it.
LocalGameService::LocalGameService(fs::path file, std::string player)
    : file_(std::move(file)), player_(std::move(player)) {
    load();
}

void LocalGameService::load() {
    std::error_code ec;
    // No file yet is the normal first start and gives no warning.
    if (!fs::exists(file_, ec)) return;
    try {
        std::ifstream in(file_);
        if (!in) throw std::runtime_error("cannot be opened");
        json j = json::parse(in);
        if (!j.is_object()) throw std::runtime_error("is not a JSON object");
        // The whole document is checked before a member is set, so a bad field found late leaves
        // nothing half loaded.
        for (auto& [key, value] : j.items()) {
            if (key == "player") {
                if (!value.is_string()) throw std::runtime_error("\"player\" is not a string");
            } else if (key == "signedIn") {
                if (!value.is_boolean()) throw std::runtime_error("\"signedIn\" is not a boolean");
            } else if (key == "best") {
                if (!value.is_object()) throw std::runtime_error("\"best\" is not an object");
                // Compares the score read wide and narrow: 3000000000 would become -1294967296 as
                // an int, so the file is refused.
                for (auto& [board, score] : value.items())
                    if (!score.is_number_integer() ||
                        score.get<int64_t>() != int64_t(score.get<int>()))
                        throw std::runtime_error("best score of board \"" + board +
                                                 "\" is not an int");
            } else {
                throw std::runtime_error("unknown field \"" + key + "\"");
            }
        }
        if (j.contains("player")) player_ = j["player"];
        signedIn_ = j.value("signedIn", false);
        if (j.contains("best"))
            for (auto& [board, score] : j["best"].items())
                best_[board] = score.get<int>();
    } catch (const std::exception& e) {
        auto aside = file_;
        aside += ".bad";
        fs::rename(file_, aside, ec);
        log::warn("local game service: ", file_.string(), ": ", e.what(), "; moved to ",
                  aside.string(), ", starting signed out with no scores");
        signedIn_ = false;
        best_.clear();
    }
}

void LocalGameService::save() const {
    json j = {{"player", player_}, {"signedIn", signedIn_}, {"best", json::object()}};
    for (auto& [board, score] : best_)
        j["best"][board] = score;
    std::error_code ec;
    // An error here is not reported on its own; it shows when the file below cannot be written.
    fs::create_directories(file_.parent_path(), ec);
    // Written beside and renamed, so a crash never leaves half a file.
    auto tmp = file_;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(2) << '\n';
        if (!out) {
            log::error("local game service: cannot write ", tmp.string());
            return;
        }
    }
    fs::rename(tmp, file_, ec);
    if (ec) log::error("local game service: cannot replace ", file_.string(), ": ", ec.message());
}

void LocalGameService::signIn() {
    if (signedIn_) return;
    signedIn_ = true;
    save();
}

void LocalGameService::signOut() {
    if (!signedIn_) return;
    signedIn_ = false;
    save();
}

bool LocalGameService::submit(const std::string& board, int score) {
    auto it = best_.find(board);
    // An equal score is no new best: with 50 stored, 50 returns false and 51 is saved. A board's
    // first score is accepted even when zero or negative.
    if (it != best_.end() && it->second >= score) return false;
    best_[board] = score;
    save();
    return true;
}

std::optional<int> LocalGameService::best(std::string_view board) const {
    auto it = best_.find(board);
    // No value tells a board without a score from one whose best is 0.
    if (it == best_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine

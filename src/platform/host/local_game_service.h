#pragma once
// The desktop stand-in for the platform's game service: one local profile that can be signed
// in, and the best score per leaderboard. Both live in a small JSON file that is rewritten on
// each change (sign-in and new bests are rare, so this costs nothing per frame).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalGameService {
  public:
    // An unreadable or malformed file is moved aside with a message; the service starts empty.
    LocalGameService(std::filesystem::path file, std::string player);

    bool signedIn() const { return signedIn_; }
    const std::string& player() const { return player_; }
    void signIn();
    void signOut();

    // Keeps the higher of the stored and the given score. Returns true when it is a new best.
    bool submit(const std::string& board, int score);
    std::optional<int> best(std::string_view board) const;
    const std::map<std::string, int, std::less<>>& boards() const { return best_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    void load();
    void save() const;

    std::filesystem::path file_;
    std::string player_;
    bool signedIn_ = false;
    std::map<std::string, int, std::less<>> best_;
};

}  // namespace engine

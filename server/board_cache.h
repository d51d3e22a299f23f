#pragma once
// A game's ranking as read from the database, kept for a moment: at thousands of players the
// board is asked for far more often than it changes, and a board a second old is as good as a
// fresh one. The other devices' uid hashes are made once per reading, not once per answer.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/storage.h"

namespace server {

class UidHasher;

// The answer is written once per reading with every uid hashed; a device that has rows of its
// own gets a copy with its uid put back in those rows.
struct Ranking {
    Ranking(std::vector<ScoreRow> rows, const UidHasher& hash, int64_t readAt);
    std::string answerFor(const std::string& uid) const;

    std::vector<ScoreRow> rows;
    int64_t readAt = 0;

  private:
    std::string answer_;
    std::vector<std::pair<size_t, size_t>> uidFields_;  // offset and length in answer_
};

class BoardCache {
  public:
    using Read = std::function<std::shared_ptr<const Ranking>()>;
    // The ranking of the game no older than `maxAge` microseconds at `now`; one caller reads it
    // again while the others of that game wait for it.
    std::shared_ptr<const Ranking> get(const std::string& game, int64_t now, int64_t maxAge,
                                       const Read& read);
    void clear();

  private:
    struct Slot {
        std::mutex reading;
        std::shared_ptr<const Ranking> ranking;
    };
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Slot>> games_;
};

}  // namespace server

/*
 * Writes one answer text per reading of a game's rows and serves callers from it. The constructor
 * hashes every uid into the text and notes where each one lies, answerFor() puts the caller's own
 * uid back in those places, and get() decides when a new reading is due.
 */
#include "board_cache.h"

#include "protocol/board_answer.h"
#include "uid_hash.h"

namespace server {
namespace {
constexpr int kUidField = 4;
}

Ranking::Ranking(std::vector<ScoreRow> all, const UidHasher& hash, int64_t at)
    : rows(std::move(all)), readAt(at) {
    if (rows.empty()) {
        answer_ = protocol::kNoData;
        return;
    }
    answer_.reserve(rows.size() * 100);
    uidFields_.reserve(rows.size());
    const std::string separator = protocol::kFieldSeparator;
    for (const ScoreRow& row : rows) {
        std::string record = protocol::writeBoardAnswer({{.score = row.score,
                                                          .name = row.name,
                                                          .star = row.star,
                                                          .icon = row.icon,
                                                          .uid = hash(row.uid),
                                                          .country = row.country,
                                                          .countryShort = row.countryShort,
                                                          .date = row.dateText}});
        size_t start = 0;
        // Skips the four fields before the uid, which leaves start just past the fourth separator.
        for (int i = 0; i < kUidField; ++i)
            start = record.find(separator, start) + separator.size();
        size_t end = record.find(separator, start);
        if (!answer_.empty()) answer_ += protocol::kRecordSeparator;
        // Noted after the record separator is added and before the record is, so answer_.size() is
        // where this record begins.
        uidFields_.push_back({answer_.size() + start, end - start});
        answer_ += record;
    }
}

std::string Ranking::answerFor(const std::string& uid) const {
    std::string out;
    size_t copied = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].uid != uid) continue;
        if (out.empty()) out.reserve(answer_.size() + 64);
        out.append(answer_, copied, uidFields_[i].first - copied);
        out += uid;
        copied = uidFields_[i].first + uidFields_[i].second;
    }
    // Four separators precede each uid, so its offset is above 0 and a 0 here means that no row
    // matched.
    if (!copied) return answer_;
    out.append(answer_, copied);
    return out;
}

std::shared_ptr<const Ranking> BoardCache::get(const std::string& game, int64_t now, int64_t maxAge,
                                               const Read& read) {
    if (maxAge <= 0) return read();
    std::shared_ptr<Slot> slot;
    {
        // Held for the map lookup only, so a slow read of one game does not hold up the others.
        std::lock_guard lock(mutex_);
        auto& s = games_[game];
        if (!s) s = std::make_shared<Slot>();
        slot = s;
    }
    std::lock_guard reading(slot->reading);
    // With readAt 5,000,000 and maxAge 1,000,000, a now of 6,000,000 still gets the kept ranking
    // and 6,000,001 reads again. If read() throws, the old ranking stays in the slot.
    if (!slot->ranking || now - slot->ranking->readAt > maxAge || now < slot->ranking->readAt)
        slot->ranking = read();
    return slot->ranking;
}

void BoardCache::clear() {
    // A read under way holds its slot by its own pointer and finishes there; the next get() makes
    // a new slot.
    std::lock_guard lock(mutex_);
    games_.clear();
}

}  // namespace server

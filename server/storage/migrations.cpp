// Plain SQL that PostgreSQL, SQLite and the distributed engines that speak PostgreSQL all run:
// no sequences (random text keys spread the writes), no advisory locks, no functions.
#include "storage/migrations.h"

#include <chrono>

namespace server {

// The order of this list is the order in which migrate() runs the steps, and each version becomes
// a primary key in schema_migrations. A number used twice would find its row already there, so the
// second step would be skipped without an error.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> steps = {
        {1, R"sql(
            -- One row per device, game and calendar day of the record date: that day's best.
            CREATE TABLE scores (
                game_id TEXT NOT NULL,
                uid TEXT NOT NULL,
                day INTEGER NOT NULL,
                score BIGINT NOT NULL,
                name TEXT NOT NULL,
                icon INTEGER NOT NULL,
                star INTEGER NOT NULL,
                date_text TEXT NOT NULL,
                received_at BIGINT NOT NULL,
                country TEXT NOT NULL,
                country_short TEXT NOT NULL,
                PRIMARY KEY (game_id, uid, day)
            );
            -- The board reads a game's records in ranking order and stops at the limit.
            CREATE INDEX scores_ranking ON scores (game_id, score DESC, received_at, uid);
            CREATE TABLE server_secrets (
                name TEXT PRIMARY KEY,
                value TEXT NOT NULL
            );
        )sql"},
        {2, R"sql(
            CREATE TABLE ad_impressions (
                id TEXT PRIMARY KEY,
                network INTEGER NOT NULL,
                format TEXT NOT NULL,
                uid_hash TEXT NOT NULL,
                issued_at BIGINT NOT NULL
            );
            CREATE TABLE ad_events (
                id TEXT PRIMARY KEY,
                impression TEXT NOT NULL,
                event TEXT NOT NULL,
                network INTEGER NOT NULL,
                format TEXT NOT NULL,
                uid_hash TEXT NOT NULL,
                received_at BIGINT NOT NULL
            );
            CREATE TABLE events (
                id TEXT PRIMARY KEY,
                received_at BIGINT NOT NULL,
                time_text TEXT NOT NULL,
                name TEXT NOT NULL,
                params TEXT NOT NULL
            );
        )sql"},
    };
    return steps;
}

void migrate(Database& db) {
    // The bookkeeping table has to exist before the claim is prepared, because the engine resolves
    // table names when it prepares a statement.
    db.script(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
        "applied_at BIGINT NOT NULL)");
    // RETURNING yields a row only when the insert took place, so an empty result means the version
    // was already recorded. On a database that has only step 1, the claim for 1 comes back empty
    // and the claim for 2 returns one row.
    db.prepare("claim_migration",
               "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2) "
               "ON CONFLICT (version) DO NOTHING RETURNING version");
    for (const Migration& m : migrations()) {
        auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        // Claim and schema change share this transaction: if the step fails, its claim is rolled
        // back too and the next start tries it again.
        db.begin();
        try {
            // The claim waits for a server that is applying the same step, then finds it done.
            if (db.run("claim_migration", {int64_t(m.version), int64_t(now)}).empty()) {
                // Nothing was written, so the rollback just ends the transaction before the next
                // step opens its own.
                db.rollback();
                continue;
            }
            db.script(m.sql);
            db.commit();
        } catch (const DatabaseError& e) {
            db.rollback();
            // Leaving the loop here keeps later steps from running on a schema that lacks this
            // one. The number goes in front of the engine's text, as in "schema step 2: ...".
            throw DatabaseError("schema step " + std::to_string(m.version) + ": " + e.what());
        }
    }
}

}  // namespace server

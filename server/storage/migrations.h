#pragma once
// The schema, as numbered steps. A database remembers the steps it has had; at start every
// missing step runs, in order, each in its own transaction. Never change a released step: add
// the next one.

#include <vector>

#include "storage/database.h"

namespace server {

struct Migration {
    int version;
    const char* sql;
};

const std::vector<Migration>& migrations();

// Brings the database up to the last step. Several servers starting at once against one
// database are fine: a step that another server is applying is waited for and skipped.
void migrate(Database& db);

}  // namespace server

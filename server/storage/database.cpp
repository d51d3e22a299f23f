/*
 * Chooses the database backend by the prefix of the spec: SQLite gets the path behind "sqlite:",
 * PostgreSQL the whole spec, and anything else, a bare "sqlite:" included, throws.
 */
#include "storage/database.h"

namespace server {

std::unique_ptr<Database> connect(const std::string& spec) {
    if (spec.starts_with("sqlite:") && spec.size() > 7) return connectSqlite(spec.substr(7));
    if (spec.starts_with("postgresql://") || spec.starts_with("postgres://"))
        return connectPostgres(spec);
    throw DatabaseError("the database \"" + spec +
                        "\" is neither sqlite:PATH nor postgresql://...");
}

}  // namespace server

#pragma once
// One connection to the server's database, as the storage uses it: numbered migrations run as
// plain scripts, everything else through statements prepared once per connection and run with
// bound values. The SQL is the same for every engine; "$1", "$2", ... stand for the values.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<int64_t, std::string>;
using SqlRow = std::vector<std::string>;  // every column as text

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Database {
  public:
    virtual ~Database() = default;
    // Statements without values (the migrations' DDL).
    virtual void script(const std::string& sql) = 0;
    virtual void prepare(const std::string& name, const std::string& sql) = 0;
    virtual std::vector<SqlRow> run(const std::string& name,
                                    const std::vector<SqlValue>& values) = 0;
    // A transaction that writes: it takes the write lock at once where the engine has one.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // The connection is lost and must be replaced.
    virtual bool broken() const = 0;
    // Only one connection can write at a time (SQLite): writers of this process take turns
    // instead of waiting out the engine's busy time-out.
    virtual bool singleWriter() const { return false; }
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://..."); throws with the reason.
std::unique_ptr<Database> connect(const std::string& spec);
std::unique_ptr<Database> connectSqlite(const std::string& path);
std::unique_ptr<Database> connectPostgres(const std::string& uri);

}  // namespace server

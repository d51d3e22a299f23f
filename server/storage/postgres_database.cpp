// PostgreSQL through libpq, and the engines that speak its protocol. Values travel as text
// parameters of prepared statements, never inside the SQL.
#include <libpq-fe.h>

#include <memory>
#include <set>

#include "storage/database.h"

namespace server {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Owns one PGconn and does no locking, so one thread at a time may use it; libpq does not allow
// two threads to work on the same connection.
class PostgresDatabase final : public Database {
  public:
    explicit PostgresDatabase(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
        // PQconnectdb returns null only when it cannot allocate; a refused connection still yields
        // an object that carries the message and has to be freed.
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // The text is copied before PQfinish frees the buffer it lives in. The destructor does
            // not run when a constructor throws, so the cleanup happens here.
            std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError("cannot connect to PostgreSQL: " + trim(why));
        }
        // Notices (e.g. "relation already exists, skipping") are not the operator's business.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~PostgresDatabase() override { PQfinish(conn_); }

    void script(const std::string& sql) override { check(PQexec(conn_, sql.c_str()), "script"); }

    void prepare(const std::string& name, const std::string& sql) override {
        // Zero parameter types are given, which leaves the server to infer each one from its place
        // in the SQL.
        check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), name);
        prepared_.insert(name);
    }

    std::vector<SqlRow> run(const std::string& name, const std::vector<SqlValue>& values) override {
        // Caught here, an unknown name never reaches the server, where the error would abort the
        // transaction in progress.
        if (!prepared_.count(name)) throw DatabaseError("PostgreSQL: no statement " + name);
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const SqlValue& v : values)
            texts.push_back(std::holds_alternative<int64_t>(v)
                                ? std::to_string(std::get<int64_t>(v))
                                : std::get<std::string>(v));
        // These pointers refer into texts, so they are taken once all strings are in place, and
        // texts must live until the call below returns. The values 7 and "abc" travel as "7" and
        // "abc".
        std::vector<const char*> params;
        for (const std::string& t : texts)
            params.push_back(t.c_str());
        Result r = check(PQexecPrepared(conn_, name.c_str(), int(params.size()), params.data(),
                                        nullptr, nullptr, 0),
                         name);
        // A statement that returns no rows, such as a plain INSERT, gives an empty vector. A NULL
        // column has length 0 and so reads as an empty string.
        std::vector<SqlRow> rows(PQntuples(r.get()));
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].resize(PQnfields(r.get()));
            for (size_t c = 0; c < rows[i].size(); ++c)
                rows[i][c].assign(PQgetvalue(r.get(), int(i), int(c)),
                                  PQgetlength(r.get(), int(i), int(c)));
        }
        return rows;
    }

    void begin() override { script("BEGIN"); }
    void commit() override { script("COMMIT"); }
    void rollback() override {
        // Callers may roll back without knowing whether a transaction is open: an idle connection
        // is left alone. On a lost connection the status is unknown rather than idle, so ROLLBACK
        // is sent and throws.
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) script("ROLLBACK");
    }
    // This is libpq's last known state and sends nothing, so a dropped connection shows only after
    // a call on it has failed.
    bool broken() const override { return PQstatus(conn_) != CONNECTION_OK; }

  private:
    static std::string trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
            s.pop_back();
        return s;
    }

    // The error's primary line and its SQLSTATE only: the DETAIL line of a refused row quotes
    // the row's values (a raw uid among them), and the message ends up in the server's log.
    std::string errorOf(const PGresult* r) const {
        const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        if (!primary) {
            std::string m = PQerrorMessage(conn_);  // no result: the connection failed
            return trim(m.substr(0, m.find('\n')));
        }
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return std::string(primary) + (state ? " (SQLSTATE " + std::string(state) + ")" : "");
    }

    // Takes ownership at once, so the result is freed on the throwing path as well. A null result
    // counts as a fatal error, and a query that finds no rows still passes as PGRES_TUPLES_OK.
    Result check(PGresult* raw, const std::string& what) {
        Result r(raw, &PQclear);
        auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw DatabaseError("PostgreSQL: " + what + ": " + errorOf(r.get()));
        return r;
    }

    PGconn* conn_ = nullptr;
    std::set<std::string> prepared_;
};

}  // namespace

std::unique_ptr<Database> connectPostgres(const std::string& uri) {
    return std::make_unique<PostgresDatabase>(uri);
}

}  // namespace server

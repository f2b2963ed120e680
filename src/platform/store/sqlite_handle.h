#pragma once

// Small RAII wrappers over the SQLite C API, private to the store.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace vk::sqlite {

// A failed SQLite call; carries the result code so callers can tell damage from trouble with
// the environment. Never leaves the store library.
class Failure : public std::runtime_error {
  public:
    Failure(int code, const std::string& message, int systemErrno = 0)
        : std::runtime_error(message), code_(code), systemErrno_(systemErrno) {}
    int code() const { return code_; }
    int primary() const { return code_ & 0xff; }
    // The operating system's errno behind an I/O failure, when SQLite kept it (0 otherwise).
    int systemErrno() const { return systemErrno_; }

  private:
    int code_;
    int systemErrno_;
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

[[noreturn]] void Fail(sqlite3* db, int code);
void Check(sqlite3* db, int code);  // throws unless SQLITE_OK
StmtPtr Prepare(sqlite3* db, const char* sql);
void Exec(sqlite3* db, const char* sql);
// Steps a statement that returns no rows, then resets it for reuse.
void Run(sqlite3* db, sqlite3_stmt* stmt);
// Runs a one-row query and returns its first column as text ("" when NULL).
std::string QueryText(sqlite3* db, const char* sql);
std::int64_t QueryInt(sqlite3* db, const char* sql);

}  // namespace vk::sqlite

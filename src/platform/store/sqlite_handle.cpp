/*
 * Turns SQLite result codes into Failure exceptions and keeps statements in owning pointers, so a
 * throw midway still finalizes them. Check and Fail are the common exit for the other helpers,
 * while Run builds its own Failure because it must reset the statement before throwing.
 */
#include "platform/store/sqlite_handle.h"

namespace vk::sqlite {

void Fail(sqlite3* db, int code) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw Failure(code, message, db ? sqlite3_system_errno(db) : 0);
}

void Check(sqlite3* db, int code) {
    if (code != SQLITE_OK) Fail(db, code);
}

StmtPtr Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // Owned before the check, so a throw cannot leak the statement; a failed prepare leaves null
    // here.
    StmtPtr owned(stmt);
    Check(db, rc);
    return owned;
}

void Exec(sqlite3* db, const char* sql) {
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

void Run(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        sqlite3_reset(stmt);
        return;
    }
    // Message and errno are copied before the reset, as a later call on the connection may replace
    // them.
    Failure failure(rc, sqlite3_errmsg(db), sqlite3_system_errno(db));
    sqlite3_reset(stmt);
    throw failure;
}

std::string QueryText(sqlite3* db, const char* sql) {
    StmtPtr stmt = Prepare(db, sql);
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) Fail(db, rc);
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    // Asked after sqlite3_column_text, since converting to text can change the byte count.
    int bytes = sqlite3_column_bytes(stmt.get(), 0);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes))
                : std::string();
}

std::int64_t QueryInt(sqlite3* db, const char* sql) {
    StmtPtr stmt = Prepare(db, sql);
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return 0;
    if (rc != SQLITE_ROW) Fail(db, rc);
    return sqlite3_column_int64(stmt.get(), 0);
}

}  // namespace vk::sqlite

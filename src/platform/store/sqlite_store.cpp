/*
 * Opens a SQLite save file, loads its entries into the in-memory map and writes pending changes
 * back in one transaction per flush. Open checks the location, looks at the header, probes the
 * contents and only then switches the connection to WAL and prepares the statements that
 * WriteChanges reuses. Until that setup is done, an error path closes the handle first and then
 * removes what the attempt created. A damaged file is either refused or moved aside, after which
 * Open calls itself once for a fresh save. SQLite failures end here, as a StoreError from Open or
 * as a reported message and false from a flush.
 */
#include "platform/store/sqlite_store.h"
#include "platform/store/save_path.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/store/damaged_file.h"
#include "platform/store/save_file_format.h"
#include "platform/store/sqlite_handle.h"

namespace vk {
namespace fs = std::filesystem;

// The statements are prepared once in Open and belong to this db handle. Keep db as the first
// field, so that it is destroyed last.
struct SqliteStore::Connection {
    sqlite::DbPtr db;
    sqlite::StmtPtr begin, commit, rollback, upsert, remove, clear;
};

namespace {

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

// Finds the common location problems before SQLite is called, so each gets its own message.
// Missing directories are created on the way.
void CheckUsableLocation(const fs::path& path) {
    if (path.empty()) throw StoreError("no save file path given");
    // A bare file name such as "a.db" has an empty parent path, which stands for the current
    // directory.
    fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        throw StoreError("cannot create save directory " + QuotedPath(dir) + ": " + ec.message());
    if (!fs::is_directory(dir, ec)) {
        throw StoreError("cannot use save directory " + QuotedPath(dir) + ": not a directory");
    }
    // SQLite needs to create its -wal and -shm files beside the save.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        throw StoreError("cannot write to save directory " + QuotedPath(dir) + ": " +
                         ErrnoText(errno));
    }
    // A missing file is no error here: its status says it does not exist, so both checks below are
    // skipped and a new save can be created.
    fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw StoreError("cannot use save file " + QuotedPath(path) + ": not a regular file");
    }
    if (fs::exists(status) && access(path.c_str(), R_OK | W_OK) != 0) {
        throw StoreError("cannot open save file " + QuotedPath(path) +
                         " for writing: " + ErrnoText(errno));
    }
}

// Rejects files that are plainly not SQLite before SQLite gets to touch them.
bool LooksLikeSqlite(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StoreError("cannot read save file " + QuotedPath(path));
    char header[16] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return true;  // zero bytes: SQLite treats it as a new database
    // The 15 characters and the literal's closing NUL make up the 16 bytes compared. A file of 1
    // to 15 bytes fails on the count alone.
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Open takes this list before SQLite touches the file, so that cleanup can later tell old siblings
// from new ones. A sibling that cannot be examined counts as absent.
std::vector<fs::path> ExistingSiblings(const fs::path& path) {
    std::vector<fs::path> found;
    for (const std::string& suffix : SaveFileSiblingSuffixes()) {
        std::error_code ec;
        fs::path sibling = path.string() + suffix;
        if (fs::exists(sibling, ec)) found.push_back(sibling);
    }
    return found;
}

// A refused file is left as it was: drop the empty -wal/-shm that merely reading it created.
void RemoveSiblingsCreatedByProbe(const fs::path& path, const std::vector<fs::path>& before) {
    for (const fs::path& sibling : ExistingSiblings(path)) {
        bool existed = false;
        for (const fs::path& old : before) existed = existed || old == sibling;
        std::error_code ec;
        bool is_wal = sibling.string().ends_with("-wal");
        // A new -wal goes only when it is empty, because one with content may hold committed
        // pages. If its size cannot be read, file_size returns its largest value, not 0, and the
        // file stays.
        if (!existed && (!is_wal || fs::file_size(sibling, ec) == 0)) fs::remove(sibling, ec);
    }
}

// SQLite reports a full disk as SQLITE_FULL when a page write runs out of room, but as a plain
// I/O error when it cannot grow its -shm; the errno, or the free space, tells them apart.
bool DiskFull(const sqlite::Failure& failure, const fs::path& dir) {
    // primary() strips the extended bits, so the comparison also works for codes that carry more
    // detail: 778 & 0xff is 10, SQLITE_IOERR.
    if (failure.primary() == SQLITE_FULL) return true;
    if (failure.systemErrno() == ENOSPC || failure.systemErrno() == EDQUOT) return true;
    if (failure.primary() != SQLITE_IOERR) return false;
    // f_bavail counts the blocks open to unprivileged processes, so space reserved for root does
    // not hide a full disk.
    struct statvfs fsStats {};
    return statvfs(dir.c_str(), &fsStats) == 0 && fsStats.f_bavail == 0;
}

sqlite::DbPtr OpenDatabase(const fs::path& path) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails. Owning it at once closes it on
    // the throw below, after its message has been copied.
    sqlite::DbPtr db(raw);
    if (rc != SQLITE_OK) {
        throw StoreError("cannot open save file " + QuotedPath(path) + ": " +
                         (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    // Makes later calls return extended codes, which Failure keeps whole.
    sqlite3_extended_result_codes(db.get(), 1);
    // Until the file is known to be ours, closing must not checkpoint anything into it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite may fall back to a read-only handle although read-write was asked for, so a
    // successful open does not prove that flushes can work.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        throw StoreError("cannot write save file " + QuotedPath(path) + ": it opened read-only");
    }
    // Another program (the save tool) may briefly hold the file.
    sqlite3_busy_timeout(db.get(), 2000);
    return db;
}

// Runs once the probe has accepted the file. If a step throws, checkpoint-on-close is still off,
// so closing the handle does not copy WAL content into the save.
void SetUpConnection(sqlite3* db, bool create) {
    if (sqlite::QueryText(db, "PRAGMA journal_mode = WAL") != "wal") {
        throw sqlite::Failure(SQLITE_CANTOPEN, "the file system does not support WAL mode");
    }
    // In WAL mode NORMAL survives a killed process; only a power cut can lose the last flush.
    sqlite::Exec(db, "PRAGMA synchronous = NORMAL");
    if (create) save_format::CreateSchema(db);
    // From here on, the last connection to close may merge the WAL into the main file again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

// The text must outlive the statement's next step.
void BindText(sqlite3* db, sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying the text.
    sqlite::Check(
        db, sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& path, StoreOpenMode mode,
                                               std::string* notice) {
    if (notice) notice->clear();
    CheckUsableLocation(path);

    std::error_code ec;
    // Both facts must be recorded before OpenDatabase, which may create the file and its siblings.
    bool existed = fs::exists(path, ec);
    std::vector<fs::path> siblings_before = ExistingSiblings(path);
    save_format::ProbeResult probe;
    sqlite::DbPtr db;
    // A save that cannot be opened is left as it was found: no stray -wal or -shm, and no empty
    // file where there was none.
    auto fail = [&](const char* doing, const sqlite::Failure& failure) -> StoreError {
        // The handle is closed before any file is removed. The failure holds its own copy of the
        // message, so it can still be read afterwards.
        db.reset();
        RemoveSiblingsCreatedByProbe(path, siblings_before);
        std::error_code rm;
        // Removes the save only if this call brought it into being and it is still empty. A file
        // that was there before stays, even at zero bytes.
        if (!existed && fs::file_size(path, rm) == 0 && !rm) fs::remove(path, rm);
        const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        if (DiskFull(failure, dir)) {
            return StoreError(std::string("cannot ") + doing + " save file " + QuotedPath(path) +
                              ": the disk is full");
        }
        return StoreError(std::string("cannot ") + doing + " save file " + QuotedPath(path) + ": " +
                          failure.what());
    };
    // A file with a foreign header is marked damaged without being opened by SQLite, so db stays
    // null on this path.
    if (existed && !LooksLikeSqlite(path)) {
        probe.state = save_format::FileState::Damaged;
        probe.reason = "not a SQLite database";
    } else {
        db = OpenDatabase(path);
        try {
            probe = save_format::Probe(db.get());
        } catch (const sqlite::Failure& failure) {
            throw fail("read", failure);
        }
    }

    if (probe.state == save_format::FileState::Damaged) {
        // Closed first in both modes, so that no open handle is left on the file when it is moved
        // or its siblings are removed.
        db.reset();
        if (mode == StoreOpenMode::FailOnDamaged) {
            RemoveSiblingsCreatedByProbe(path, siblings_before);
            throw StoreError("save file " + QuotedPath(path) + " is damaged (" + probe.reason +
                             "); it was left unchanged");
        }
        fs::path aside = SetAsideDamagedFile(path);
        // The nested call uses FailOnDamaged, so a second damaged result throws instead of moving
        // files aside again and again.
        std::unique_ptr<SqliteStore> fresh = Open(path, StoreOpenMode::FailOnDamaged, nullptr);
        if (notice) {
            *notice = "save file " + QuotedPath(path) + " could not be read (" + probe.reason +
                      "); it was moved to " + QuotedPath(aside) + " and a new save was started";
        }
        return fresh;
    }

    auto connection = std::make_unique<Connection>();
    try {
        SetUpConnection(db.get(), probe.state == save_format::FileState::New);
        sqlite3* raw = db.get();
        // IMMEDIATE takes the write lock at the start, so a competing writer is met here, within
        // the busy timeout, and not halfway through the changes.
        connection->begin = sqlite::Prepare(raw, "BEGIN IMMEDIATE");
        connection->commit = sqlite::Prepare(raw, "COMMIT");
        connection->rollback = sqlite::Prepare(raw, "ROLLBACK");
        connection->upsert = sqlite::Prepare(raw, save_format::kUpsertSql);
        connection->remove = sqlite::Prepare(raw, save_format::kDeleteSql);
        connection->clear = sqlite::Prepare(raw, save_format::kClearSql);
    } catch (const sqlite::Failure& failure) {
        throw fail("set up", failure);
    }
    // Moving the owner leaves the sqlite3 address unchanged, so the prepared statements stay
    // valid.
    connection->db = std::move(db);

    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(connection)));
    // Loaded entries are not marked dirty, so a flush right after opening writes nothing.
    store->LoadPersisted(std::move(probe.entries));
    return store;
}

SqliteStore::SqliteStore(fs::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

// The flush has to happen in this class: by the time the base destructor runs, WriteChanges can no
// longer be reached.
SqliteStore::~SqliteStore() {
    Close();
}

bool SqliteStore::IsOpen() const {
    return connection_ != nullptr;
}

bool SqliteStore::Close() {
    // A repeated Close touches no file and returns false if changes were made after the first one.
    if (!connection_) return !HasPendingChanges();
    // The connection is dropped even when the flush fails; the changes then stay in memory and
    // still count as pending.
    bool flushed = Flush();
    // Statements go before the database handle (members are destroyed in reverse order).
    connection_.reset();
    return flushed;
}

// Applies the whole change set or none of it. On false, the base class keeps its pending marks and
// can try again later.
bool SqliteStore::WriteChanges(const StoreChanges& changes) {
    if (!connection_) {
        ReportError("save file " + QuotedPath(path_) + " is closed; changes kept in memory only");
        return false;
    }
    sqlite3* db = connection_->db.get();
    try {
        sqlite::Run(db, connection_->begin.get());
        // Must come before the upserts, or it would wipe the rows just written.
        if (changes.cleared) sqlite::Run(db, connection_->clear.get());

        sqlite3_stmt* remove = connection_->remove.get();
        for (const std::string* key : changes.deleted) {
            BindText(db, remove, 1, *key);
            sqlite::Run(db, remove);
        }

        sqlite3_stmt* upsert = connection_->upsert.get();
        for (const auto* entry : changes.written) {
            const StoreValue& value = entry->second;
            // Declared outside the branches because the binding only points at it, and it must
            // live until Run has stepped the statement.
            std::string float_text;
            // A reset keeps old bindings, so all three parameters are bound afresh for each entry.
            BindText(db, upsert, 1, entry->first);
            BindText(db, upsert, 2, KindName(KindOf(value)));
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite::Check(db, sqlite3_bind_int64(upsert, 3, *i));
            } else if (const auto* f = std::get_if<float>(&value)) {
                // Floats are stored as text that reads back to the same bits for ordinary numbers,
                // while ints are bound as integers.
                float_text = FormatFloat(*f);
                BindText(db, upsert, 3, float_text);
            } else {
                BindText(db, upsert, 3, std::get<std::string>(value));
            }
            sqlite::Run(db, upsert);
        }
        sqlite::Run(db, connection_->commit.get());
        return true;
    } catch (const sqlite::Failure& failure) {
        // Autocommit is back on if BEGIN failed or SQLite has already rolled back by itself, and a
        // ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(db)) sqlite3_step(connection_->rollback.get());
        // Leaves the statement ready for the next failed flush.
        sqlite3_reset(connection_->rollback.get());
        ReportError("could not write save file " + QuotedPath(path_) + ": " + failure.what());
        return false;
    }
}

}  // namespace vk

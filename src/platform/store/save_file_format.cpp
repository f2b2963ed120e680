#include "platform/store/save_file_format.h"

#include <limits>
#include <optional>
#include <string_view>

#include "platform/store/sqlite_handle.h"

namespace vk::save_format {
namespace {

// Floats are kept as their shortest exact text: SQLite stores a NaN as NULL and a REAL column
// keeps -0.0 as 0, while text round-trips exactly and stays readable in the sqlite3 shell. The kind
// check is spelled with OR: an IN list builds a temporary table on every write.
constexpr const char* kSchemaSql =
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),"
    " value NOT NULL"
    ") WITHOUT ROWID";

bool IsDamage(const sqlite::Failure& failure) {
    switch (failure.primary()) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // our fixed queries fail this way only on a schema that is not ours
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

// Messages built from file contents must stay one short line.
std::string OneLine(std::string_view text, std::size_t max_chars = 60) {
    std::string out;
    for (char c : text.substr(0, max_chars)) {
        if (c == '\n' || c == '\r' || c == '\t') {
            out += ' ';
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '?';
        } else {
            out += c;
        }
    }
    if (text.size() > max_chars) out += "...";
    return out;
}

// integrity_check lists every problem, one per row or line, after a header line; the first
// problem says enough.
std::string FirstIntegrityProblem(const std::string& report) {
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string_view line(report.data() + start, end - start);
        if (!line.empty() && !line.starts_with("***")) return OneLine(line, 120);
        start = end + 1;
    }
    return OneLine(report, 120);
}

std::string_view ColumnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    int bytes = sqlite3_column_bytes(stmt, col);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

// Returns the reason a row is unreadable, or nothing and fills `out`.
std::optional<std::string> ReadRow(sqlite3_stmt* stmt, std::map<std::string, StoreValue>& out) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return "a key that is not text";
    std::string key(ColumnText(stmt, 0));
    auto bad = [&key](const std::string& what) { return "key '" + OneLine(key) + "' " + what; };

    if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return bad("has a kind that is not text");
    std::string kind_name(ColumnText(stmt, 1));
    std::optional<StoreKind> kind = ParseKindName(kind_name);
    if (!kind) return bad("has unknown kind '" + OneLine(kind_name) + "'");

    int type = sqlite3_column_type(stmt, 2);
    switch (*kind) {
        case StoreKind::Int: {
            if (type != SQLITE_INTEGER) return bad("holds an int that is not an integer");
            std::int64_t v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return bad("holds an int out of 32-bit range");
            }
            out[key] = static_cast<std::int32_t>(v);
            return std::nullopt;
        }
        case StoreKind::Float: {
            if (type != SQLITE_TEXT) return bad("holds a float that is not text");
            std::optional<float> v = ParseFloat(ColumnText(stmt, 2));
            if (!v) return bad("holds an unreadable float");
            out[key] = *v;
            return std::nullopt;
        }
        case StoreKind::String: {
            if (type != SQLITE_TEXT) return bad("holds a string that is not text");
            out[key] = std::string(ColumnText(stmt, 2));
            return std::nullopt;
        }
    }
    return bad("has unknown kind");
}

ProbeResult Damaged(std::string reason) {
    ProbeResult result;
    result.state = FileState::Damaged;
    result.reason = std::move(reason);
    return result;
}

std::string WithoutSpace(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') out += c;
    return out;
}

// Only the one table this build creates, laid out as it creates it: a table rebuilt without its key
// would make every write fail, and a trigger or view would run someone else's SQL on our writes.
std::optional<std::string> ForeignSchema(sqlite3* db) {
    sqlite::StmtPtr stmt = sqlite::Prepare(db, "SELECT type, name, sql FROM sqlite_master");
    bool table = false;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string type(ColumnText(stmt.get(), 0));
        const std::string name(ColumnText(stmt.get(), 1));
        if (type != "table" || name != "entries")
            return "it holds a " + OneLine(type) + " '" + OneLine(name) +
                   "' that is not the save's";
        if (WithoutSpace(ColumnText(stmt.get(), 2)) != WithoutSpace(kSchemaSql))
            return std::string("its entries table is not laid out as a save's");
        table = true;
    }
    if (rc != SQLITE_DONE) sqlite::Fail(db, rc);
    if (!table) return std::string("it has no entries table");
    return std::nullopt;
}

ProbeResult ProbeOrThrow(sqlite3* db) {
    std::int64_t app_id = sqlite::QueryInt(db, "PRAGMA application_id");
    std::int64_t version = sqlite::QueryInt(db, "PRAGMA user_version");
    std::int64_t objects = sqlite::QueryInt(db, "SELECT count(*) FROM sqlite_master");
    if (app_id == 0 && version == 0 && objects == 0) return {};  // a fresh, empty database

    if (app_id != kApplicationId) return Damaged("not a Vaultkeeper save");
    if (version != kSchemaVersion) {
        return Damaged("save format version " + std::to_string(version) + ", this build reads " +
                       std::to_string(kSchemaVersion));
    }
    std::string integrity = sqlite::QueryText(db, "PRAGMA integrity_check");
    if (integrity != "ok")
        return Damaged("integrity check failed: " + FirstIntegrityProblem(integrity));
    if (auto reason = ForeignSchema(db)) return Damaged(*reason);

    ProbeResult result;
    result.state = FileState::Ours;
    sqlite::StmtPtr stmt = sqlite::Prepare(db, "SELECT key, kind, value FROM entries");
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (auto reason = ReadRow(stmt.get(), result.entries)) return Damaged(*reason);
    }
    if (rc != SQLITE_DONE) sqlite::Fail(db, rc);
    return result;
}

}  // namespace

ProbeResult Probe(sqlite3* db) {
    try {
        return ProbeOrThrow(db);
    } catch (const sqlite::Failure& failure) {
        if (IsDamage(failure)) return Damaged(failure.what());
        throw;
    }
}

void CreateSchema(sqlite3* db) {
    sqlite::Exec(db, "BEGIN IMMEDIATE");
    try {
        sqlite::Exec(db, kSchemaSql);
        sqlite::Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        sqlite::Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        sqlite::Exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace vk::save_format

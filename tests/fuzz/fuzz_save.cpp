// The save reader over arbitrary tables. Each input line is KEY<TAB>KIND<TAB>VALUE as a dump
// writes it; a field reading "int:N", "real:X", "blob:HEX" or "null" is stored with that SQLite
// type, anything else as text, so kinds and values of every type reach the reader. Lines
// starting with "#" set up the file: "#loose" makes the table without the game's constraints,
// "#app N" and "#version N" set the file's marks, "#notable" leaves the table out. The file is
// then opened as the game and the tools open a save, and every entry it yields is read back.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_entries.h"
#include "platform/store/save_file_format.h"
#include "platform/store/sqlite_store.h"
#include "sim/savetool/dump_format.h"

namespace vk::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t at = text.find(sep);
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text = text.substr(at + 1);
    }
}

long long Number(std::string_view text) {
    return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

void Bind(sqlite3_stmt* stmt, int index, std::string_view field) {
    if (field == "null") {
        sqlite3_bind_null(stmt, index);
    } else if (field.starts_with("int:")) {
        sqlite3_bind_int64(stmt, index, Number(field.substr(4)));
    } else if (field.starts_with("real:")) {
        sqlite3_bind_double(stmt, index,
                            std::strtod(std::string(field.substr(5)).c_str(), nullptr));
    } else if (field.starts_with("blob:")) {
        std::string bytes;
        const std::string_view hex = field.substr(5);
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            bytes +=
                static_cast<char>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16));
        }
        sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_text(stmt, index, field.data(), static_cast<int>(field.size()),
                          SQLITE_TRANSIENT);
    }
}

// Builds the file; false when SQLite would not (the input is then not a file at all).
bool BuildFile(const fs::path& path, std::string_view text) {
    bool loose = false, table = true;
    long long app = save_format::kApplicationId, version = save_format::kSchemaVersion;
    std::vector<std::string_view> rows;
    for (std::string_view line : Split(text, '\n')) {
        if (line == "#loose")
            loose = true;
        else if (line == "#notable")
            table = false;
        else if (line.starts_with("#app "))
            app = Number(line.substr(5));
        else if (line.starts_with("#version "))
            version = Number(line.substr(9));
        else if (!line.empty())
            rows.push_back(line);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The file is rebuilt for every input: nothing needs to reach the disk.
    std::string setup = "PRAGMA synchronous = OFF; PRAGMA application_id = " +
                        std::to_string(static_cast<int>(app)) +
                        "; PRAGMA user_version = " + std::to_string(static_cast<int>(version)) +
                        ";";
    if (table) {
        setup += loose ? "CREATE TABLE entries (key, kind, value);"
                       : "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL"
                         " CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),"
                         " value NOT NULL) WITHOUT ROWID;";
    }
    bool ok = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    if (ok && table &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES (?1, ?2, ?3)", -1, &insert,
                           nullptr) == SQLITE_OK) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (std::string_view row : rows) {
            const auto fields = Split(row, '\t');
            for (int i = 0; i < 3; ++i) {
                if (static_cast<std::size_t>(i) < fields.size())
                    Bind(insert, i + 1, fields[i]);
                else
                    sqlite3_bind_null(insert, i + 1);
            }
            sqlite3_step(insert);  // rows the table refuses are simply not there
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

const fs::path& SavePath() {
    static const fs::path path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vk-fuzz-save-XXXXXX";
        if (!mkdtemp(pattern.data())) Finding("cannot make a temporary folder");
        return fs::path(pattern) / "save.sqlite3";
    }();
    // Registered once the path exists, so it runs before the path goes away.
    static const bool cleanUp = std::atexit([] {
                                    std::error_code ec;
                                    fs::remove_all(SavePath().parent_path(), ec);
                                }) == 0;
    (void)cleanUp;
    return path;
}

void RemoveSave(const fs::path& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(path.string() + suffix, ec);
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec))
        fs::remove(entry.path(), ec);
}

}  // namespace

Outcome Save(const std::uint8_t* data, std::size_t size) {
    const fs::path& path = SavePath();
    RemoveSave(path);
    if (!BuildFile(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        return Outcome::Refused;
    Outcome outcome = Outcome::Taken;
    try {
        auto store = SqliteStore::Open(path, StoreOpenMode::FailOnDamaged);
        for (const auto& [key, value] : store->Entries()) {
            const std::string line = FormatDumpLine(key, value);
            if (line.find('\n') != std::string::npos) Finding("a dump line holds a newline");
            if (!SameStoredValue(*store->Get(key), value)) Finding("an entry does not read back");
        }
        if (!store->Close()) Finding("a save that opened could not be closed");
    } catch (const StoreError& e) {
        // A damaged or foreign file, refused as it should be.
        if (std::getenv("VK_FUZZ_VERBOSE")) std::fprintf(stderr, "refused: %s\n", e.what());
        outcome = Outcome::Refused;
    }
    // The game's way: a damaged file is set aside and the game starts on an empty save.
    try {
        std::string notice;
        auto store = SqliteStore::Open(path, StoreOpenMode::SetAsideDamaged, &notice);
        if (!notice.empty() && !store->Entries().empty()) Finding("a set-aside save kept entries");
    } catch (const StoreError&) {
        if (outcome == Outcome::Taken) Finding("a save the tools read, the game could not open");
    }
    return outcome;
}

}  // namespace vk::fuzz

#pragma once

// The on-disk layout of a save: one SQLite table of typed key/value rows, marked with our
// application id and a schema version so any other SQLite file is recognised as not a save.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/store/store_value.h"

namespace vk::save_format {

inline constexpr std::int32_t kApplicationId = 0x564B5356;  // "VKSV"
inline constexpr std::int32_t kSchemaVersion = 1;

enum class FileState { New, Ours, Damaged };

struct ProbeResult {
    FileState state = FileState::New;
    std::string reason;                         // why it is damaged
    std::map<std::string, StoreValue> entries;  // when Ours
};

// Reads and checks everything without writing. Throws sqlite::Failure only for trouble that is
// not the file's content (I/O errors, locks, memory).
ProbeResult Probe(sqlite3* db);

void CreateSchema(sqlite3* db);

inline constexpr const char* kUpsertSql =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
inline constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";
inline constexpr const char* kClearSql = "DELETE FROM entries";

}  // namespace vk::save_format

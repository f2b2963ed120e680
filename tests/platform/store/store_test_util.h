/*
 * Gives the store tests a scratch directory and a way to read and change save files without going
 * through the store. TempDir owns the directory for its lifetime, ReadBytes and WriteBytes treat a
 * file as raw bytes, and RawDb runs SQL over its own SQLite connection. A file that cannot be
 * opened or SQL that does not compile throws std::runtime_error, which gtest reports as a failed
 * test. Declare whatever keeps files open in the directory after its TempDir, so that it closes
 * before the directory is removed.
 */
#pragma once

// Helpers shared by the store tests: scratch directories and looking at save files from outside
// the store.

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace vk::store_test {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at the same time, and the counter
        // separates directories within one program.
        path_ = std::filesystem::temp_directory_path() /
                ("vk-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a directory left by an earlier run that was killed may carry
        // the same name; it is emptied first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // Gives the owner full access again in case a test took it away, since the contents could
        // not be removed otherwise. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the direct children only, subdirectories included, without their paths. The set
    // makes the result independent of the directory's own order.
    std::set<std::string> FileNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream is checked after the write, so a failed open is caught here
// as well.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A second, independent connection to a save file, as another program would have.
class RawDb {
  public:
    explicit RawDb(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            // SQLite hands back a connection even when opening fails. The message belongs to it,
            // so it is copied before the close, which is needed here because no destructor runs
            // when a constructor throws.
            std::string message = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error("raw open failed: " + message);
        }
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before the buffer is freed, because the exception text still needs it.
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("raw exec failed: " + message + " in: " + sql);
        }
    }

    // First column of the first row as text; "<none>" when there is no row, "<null>" for NULL.
    std::string QueryText(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("raw prepare failed: ") + sqlite3_errmsg(db_));
        }
        std::string result = "<none>";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // The column text belongs to the statement and is gone after sqlite3_finalize, so it
            // is copied into result first. The copy stops at the first nul byte.
            result = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }

    long long QueryInt(const std::string& sql) { return std::stoll(QueryText(sql)); }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace vk::store_test

/*
 * Loads a save's entries into a map and leaves the save as it was. ReadSaveFile turns away
 * missing, irregular and non-SQLite files by status and header, then picks what to open: a
 * ScratchCopy when a -wal holds data, else the file itself as immutable. Both ways go through
 * FileUri and ReadDatabase, where save_format::Probe checks and reads the rows, and SQLite
 * failures become a StoreError naming the save that was asked for.
 */
#include "platform/store/save_reader.h"
#include "platform/store/save_path.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/store/save_file_format.h"
#include "platform/store/sqlite_handle.h"
#include "platform/store/store_error.h"

namespace vk {
namespace fs = std::filesystem;

namespace {

// A URI that SQLite reads as the path itself, whatever characters it holds.
std::string FileUri(const fs::path& path, const char* query) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    // A raw '?' or '#' would end the path part of the URI and a '%' would start an escape. A
    // space, 0x20, becomes "%20": high four bits 2, low four bits 0.
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

// A private folder with copies of a save and its -wal, so reading the -wal (which needs a -shm
// beside it) happens away from the save.
class ScratchCopy {
  public:
    explicit ScratchCopy(const fs::path& save) {
        // The pid keeps processes apart and the counter keeps copies within one process apart,
        // also across threads.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("vk-save-read-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // A folder left under a reused pid would make create_directory return false.
        fs::remove_all(dir_, ec);
        if (!fs::create_directory(dir_, ec)) {
            throw StoreError("cannot read save file " + QuotedPath(save) +
                             ": no scratch folder to read its -wal in: " + ec.message());
        }
        file_ = dir_ / "save.sqlite3";
        Copy(save, file_);
        // SQLite looks for the -wal under the database's own name, so the copy's must match file_.
        Copy(save.string() + "-wal", file_.string() + "-wal");
    }
    ~ScratchCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    const fs::path& file() const { return file_; }

  private:
    static void Copy(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        if (!fs::copy_file(from, to, ec)) {
            throw StoreError("cannot read save file " + QuotedPath(from) + ": " + ec.message());
        }
    }

    fs::path dir_;
    fs::path file_;
};

std::map<std::string, StoreValue> ReadDatabase(const fs::path& shown, const std::string& uri) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Owned before rc is checked, since a failed open can still hand back a handle, which also
    // carries the fuller message.
    sqlite::DbPtr db(raw);
    if (rc != SQLITE_OK) {
        throw StoreError("cannot read save file " + QuotedPath(shown) + ": " +
                         (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    save_format::ProbeResult probe;
    try {
        probe = save_format::Probe(db.get());
    } catch (const sqlite::Failure& failure) {
        throw StoreError("cannot read save file " + QuotedPath(shown) + ": " + failure.what());
    }
    // A New database passes too and gives an empty map.
    if (probe.state == save_format::FileState::Damaged) {
        throw StoreError("save file " + QuotedPath(shown) + " is damaged (" + probe.reason +
                         "); it was left unchanged");
    }
    return std::move(probe.entries);
}

}  // namespace

std::map<std::string, StoreValue> ReadSaveFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) throw StoreError("no such save file " + QuotedPath(path));
    if (!fs::is_regular_file(status))
        throw StoreError("cannot use save file " + QuotedPath(path) + ": not a regular file");
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw StoreError("cannot read save file " + QuotedPath(path));
        char header[16] = {};
        in.read(header, sizeof header);
        if (in.gcount() == 0) return {};  // an empty file is an empty save
        // The 16 bytes are 15 characters and the closing zero, so a file of 1 to 15 bytes is
        // refused here.
        if (in.gcount() != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
            throw StoreError("save file " + QuotedPath(path) +
                             " is damaged (not a SQLite database); it was left unchanged");
        }
    }
    const fs::path wal = path.string() + "-wal";
    // An empty -wal holds no changes. A failed file_size returns the largest value, which is above
    // 0, so only the test of ec catches it.
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0 && !ec) {
        // Changes a killed game left in the -wal: read them from copies.
        const ScratchCopy copy(path);
        // The database is closed inside ReadDatabase, before the copy's folder is removed;
        // messages name the real path, not the copy.
        return ReadDatabase(path, FileUri(copy.file(), "mode=ro"));
    }
    // Nothing beside it to read: the file alone, with no locks and nothing created.
    return ReadDatabase(path, FileUri(path, "immutable=1"));
}

}  // namespace vk

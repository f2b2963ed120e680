#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/store_base.h"

namespace vk {

enum class StoreOpenMode {
    SetAsideDamaged,  // the game: move a damaged file aside and start an empty save
    FailOnDamaged,    // tools: refuse with StoreError and leave the file as it is
};

// The game's save: the in-memory map, persisted to a SQLite file in WAL mode on Flush. Closing
// (or destroying) the store flushes, so nothing written is lost on a normal exit.
class SqliteStore final : public SaveStore {
  public:
    // Creates missing parent directories and a new save when the file is missing. Throws
    // StoreError when the directory or file cannot be used, or the file is damaged in
    // FailOnDamaged mode. When a damaged file was set aside, `notice` gets one line saying so
    // (and is cleared otherwise).
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path,
                                             StoreOpenMode mode = StoreOpenMode::SetAsideDamaged,
                                             std::string* notice = nullptr);
    ~SqliteStore() override;

    // Flushes and closes the file. Later writes stay in memory and later flushes fail. Returns
    // the flush result.
    bool Close();
    bool IsOpen() const;
    const std::filesystem::path& Path() const { return path_; }

  protected:
    bool WriteChanges(const StoreChanges& changes) override;

  private:
    struct Connection;
    SqliteStore(std::filesystem::path path, std::unique_ptr<Connection> connection);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace vk

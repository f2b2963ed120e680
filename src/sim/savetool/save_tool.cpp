/*
 * Carries out the four save commands: dump, get, set and clear. RunSaveTool matches the command
 * word and the argument count, then hands over to one function for each command. Dump and Get go
 * through ReadSave and take no lock, while Set and Clear first take the save lock, then open the
 * store, change it and close it. The helpers turn a StoreError into a message and an empty result,
 * which the commands turn into exit code 1.
 */
#include "sim/savetool/save_tool.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/store/save_lock.h"
#include "platform/store/save_reader.h"
#include "platform/store/sqlite_store.h"
#include "sim/savetool/dump_format.h"

namespace vk {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: vaultkeeper-sim save dump PATH\n"
    "       vaultkeeper-sim save get PATH KEY\n"
    "       vaultkeeper-sim save set PATH KEY int|float|string VALUE\n"
    "       vaultkeeper-sim save clear PATH\n";

// Also supplies the exit code, so callers can return its result directly.
int Usage(std::ostream& err) {
    err << kUsageText;
    return kUsage;
}

// Opens an existing or (when allowed) new save, refusing damaged files. Reports and returns
// nullptr on failure.
std::unique_ptr<SqliteStore> OpenSave(const std::string& path, bool must_exist, std::ostream& err) {
    std::error_code ec;
    // With the error code form, a path that cannot be examined does not throw; it is reported as
    // missing.
    if (must_exist && !std::filesystem::exists(path, ec)) {
        err << "vaultkeeper-sim save: " << path << ": no such save file\n";
        return nullptr;
    }
    try {
        // A damaged file is refused here and not set aside, so an edit never replaces it with a
        // fresh save.
        auto store = SqliteStore::Open(path, StoreOpenMode::FailOnDamaged);
        store->SetErrorSink([&err](const std::string& message) {
            err << "vaultkeeper-sim save: " << message << '\n';
        });
        return store;
    } catch (const StoreError& e) {
        err << "vaultkeeper-sim save: " << e.what() << '\n';
        return nullptr;
    }
}

// A write while a game runs on the save would be lost under the game's next flush.
std::optional<SaveLock> LockSave(const std::string& path, std::ostream& err) {
    try {
        return SaveLock::Acquire(path);
    } catch (const StoreError& e) {
        err << "vaultkeeper-sim save: " << e.what() << '\n';
        return std::nullopt;
    }
}

// An empty result means the text does not fit the kind. For String any text is valid, even an
// empty one.
std::optional<StoreValue> ParseValue(StoreKind kind, const std::string& text) {
    switch (kind) {
        case StoreKind::Int:
            if (auto v = ParseInt32(text)) return StoreValue(*v);
            return std::nullopt;
        case StoreKind::Float:
            if (auto v = ParseFloat(text)) return StoreValue(*v);
            return std::nullopt;
        case StoreKind::String:
            return StoreValue(text);
    }
    // Reached only if the kind is none of the three values above.
    return std::nullopt;
}

// Dump and get only read: a missing, read-only or in-use save is read as it is, never written.
std::optional<std::map<std::string, StoreValue>> ReadSave(const std::string& path,
                                                          std::ostream& err) {
    try {
        return ReadSaveFile(path);
    } catch (const StoreError& e) {
        err << "vaultkeeper-sim save: " << e.what() << '\n';
        return std::nullopt;
    }
}

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto entries = ReadSave(path, err);
    if (!entries) return kFailed;
    // The entries come from a std::map, so the lines are in key order and two dumps of the same
    // data compare equal.
    for (const auto& [key, value] : *entries) out << FormatDumpLine(key, value) << '\n';
    return kOk;
}

int Get(const std::string& path, const std::string& key, std::ostream& out, std::ostream& err) {
    const auto entries = ReadSave(path, err);
    if (!entries) return kFailed;
    const auto it = entries->find(key);
    if (it == entries->end()) {
        err << key << ": no such key\n";
        return kFailed;
    }
    // Printed raw, unlike in a dump: a string that contains a newline takes up more than one line
    // here.
    out << FormatStoreValue(it->second) << '\n';
    return kOk;
}

// Takes the whole word list: args[1] is the path, then key, kind and value. RunSaveTool has
// already checked that there are five words, which the indexing relies on.
int Set(const std::vector<std::string>& args, std::ostream& err) {
    const std::string& path = args[1];
    const std::string& key = args[2];
    std::optional<StoreKind> kind = ParseKindName(args[3]);
    if (!kind) {
        err << "vaultkeeper-sim save: " << args[3] << ": not a kind (int, float or string)\n";
        return Usage(err);
    }
    // Checked before the file is touched, so bad input writes nothing.
    std::optional<StoreValue> value = ParseValue(*kind, args[4]);
    if (!value) {
        err << "vaultkeeper-sim save: " << args[4] << ": not a valid " << KindName(*kind) << '\n';
        return kUsage;
    }
    // The lock is taken before the store is opened and declared before it, so it is still held
    // while the store closes.
    std::optional<SaveLock> lock = LockSave(path, err);
    if (!lock) return kFailed;
    // With must_exist false, setting a key may create a new save; clear passes true instead.
    auto store = OpenSave(path, false, err);
    if (!store) return kFailed;
    store->Store(key, std::move(*value));
    // The result of Close decides the exit code, so a change that could not be written is not
    // reported as success.
    return store->Close() ? kOk : kFailed;
}

int Clear(const std::string& path, std::ostream& err) {
    std::error_code ec;
    // Tested before locking so that a wrong path stops here. OpenSave tests again under the lock,
    // because the file may have gone in between.
    if (!std::filesystem::exists(path, ec)) {
        err << "vaultkeeper-sim save: " << path << ": no such save file\n";
        return kFailed;
    }
    std::optional<SaveLock> lock = LockSave(path, err);
    if (!lock) return kFailed;
    auto store = OpenSave(path, true, err);
    if (!store) return kFailed;
    store->ClearAll();
    return store->Close() ? kOk : kFailed;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err);
    const std::string& command = args[0];
    if (command == "dump" && args.size() == 2) return Dump(args[1], out, err);
    if (command == "get" && args.size() == 3) return Get(args[1], args[2], out, err);
    if (command == "set" && args.size() == 5) return Set(args, err);
    if (command == "clear" && args.size() == 2) return Clear(args[1], err);
    // A known command gets here only with the wrong number of words, which is why the two messages
    // differ. Both end with exit code 2.
    if (command != "dump" && command != "get" && command != "set" && command != "clear") {
        err << "vaultkeeper-sim save: unknown command '" << command << "'\n";
    } else {
        err << "vaultkeeper-sim save: wrong number of arguments for '" << command << "'\n";
    }
    return Usage(err);
}

}  // namespace vk

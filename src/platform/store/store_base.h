#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store_error.h"
#include "platform/store/store_value.h"

namespace vk {

// What one Flush hands to the backend. The pointers stay valid for the call only.
struct StoreChanges {
    bool cleared = false;  // remove every stored key before applying `written`
    std::vector<const std::pair<const std::string, StoreValue>*> written;
    std::vector<const std::string*> deleted;  // empty when `cleared`
};

// The game's saved state. The in-memory map is the truth every read sees; a backend only
// persists it on Flush. Single-threaded by design.
class SaveStore {
  public:
    using ErrorSink = std::function<void(const std::string&)>;
    // Keeps an attached sink alive; dropping it detaches the sink. Either side may go first.
    using ErrorListener = std::shared_ptr<const ErrorSink>;

    SaveStore();
    virtual ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    void StoreInt(const std::string& key, std::int32_t value);
    void StoreFloat(const std::string& key, float value);
    void StoreString(const std::string& key, std::string value);
    void Store(const std::string& key, StoreValue value);

    // A missing key, or one written with another kind, yields the default.
    std::int32_t LoadInt(const std::string& key, std::int32_t def = 0) const;
    float LoadFloat(const std::string& key, float def = 0.0f) const;
    std::string LoadString(const std::string& key, const std::string& def = {}) const;

    bool Contains(const std::string& key) const;
    bool DeleteKey(const std::string& key);  // true when the key existed
    void ClearAll();

    // Writes everything changed since the last successful flush. Does nothing when nothing
    // changed. On failure the changes stay pending (so a later flush retries), the reason goes
    // to the error sink, and the result is false.
    bool Flush();
    bool HasPendingChanges() const { return cleared_ || !dirty_.empty(); }

    const std::map<std::string, StoreValue>& Entries() const { return entries_; }
    // Rises on every change of what reads see (a write of the value held is none): while it
    // stays the same, every read gives what it gave before.
    std::uint64_t changeCount() const { return changes_; }
    std::optional<StoreValue> Get(const std::string& key) const;

    // Where flush failures are reported; the default prints one line to stderr.
    void SetErrorSink(ErrorSink sink);
    // A sink that takes over from the one above for as long as the returned handle lives (the
    // engine's log while an engine runs over this store). The store holds it weakly, so
    // destroying the store and the listener's owner in either order is safe.
    [[nodiscard]] ErrorListener AttachErrorListener(ErrorSink sink);

  protected:
    virtual bool WriteChanges(const StoreChanges& changes) = 0;
    void ReportError(const std::string& message) const;
    // Fills the map from persisted data without marking anything as changed.
    void LoadPersisted(std::map<std::string, StoreValue> entries);

  private:
    std::map<std::string, StoreValue> entries_;
    std::set<std::string> dirty_;  // written or deleted since the last flush
    bool cleared_ = false;
    std::uint64_t changes_ = 0;
    ErrorSink error_sink_;
    std::vector<std::weak_ptr<const ErrorSink>> listeners_;
};

}  // namespace vk

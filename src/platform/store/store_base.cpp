/*
 * Keeps the saved entries in a map and tracks what differs from the backend. Writes and deletions
 * change the map at once and put the key in the dirty set; Flush sorts those keys into written and
 * deleted by looking them up in the map, then hands them to WriteChanges. The marks are dropped
 * only after the backend reports success, so a failed flush can be repeated. A subclass fills the
 * map through LoadPersisted and reports trouble through ReportError.
 */
#include "platform/store/store_base.h"

#include <iostream>

namespace vk {

SaveStore::SaveStore()
    : error_sink_(
          [](const std::string& message) { std::cerr << "save store: " << message << '\n'; }) {}

SaveStore::~SaveStore() = default;

void SaveStore::StoreInt(const std::string& key, std::int32_t value) {
    Store(key, value);
}

void SaveStore::StoreFloat(const std::string& key, float value) {
    Store(key, value);
}

void SaveStore::StoreString(const std::string& key, std::string value) {
    Store(key, std::move(value));
}

// Storing another kind under an existing key replaces the old value, kind included. A new key is
// dirty whatever its value, even 0 or an empty string.
void SaveStore::Store(const std::string& key, StoreValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(key, std::move(value));
        dirty_.insert(key);
        ++changes_;
        return;
    }
    // Games store the same value over and over; that is not a change worth a disk write.
    if (SameStoredValue(it->second, value)) return;
    it->second = std::move(value);
    dirty_.insert(key);
    ++changes_;
}

std::int32_t SaveStore::LoadInt(const std::string& key, std::int32_t def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    // No conversion between kinds: a stored float 3 read through LoadInt yields the default.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float SaveStore::LoadFloat(const std::string& key, float def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SaveStore::LoadString(const std::string& key, const std::string& def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool SaveStore::Contains(const std::string& key) const {
    return entries_.count(key) != 0;
}

bool SaveStore::DeleteKey(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    // The key stays in the dirty set although it has left the map; that combination is how Flush
    // recognizes a deletion.
    dirty_.insert(key);
    ++changes_;
    return true;
}

void SaveStore::ClearAll() {
    // After a successful flush the map equals the file, so an empty map with its pending
    // deletions already describes a cleared store.
    if (entries_.empty()) return;
    entries_.clear();
    // The cleared flag covers all earlier changes. If A and B are saved, then ClearAll and a store
    // of A = 1 lead to a flush with cleared set and just A written.
    dirty_.clear();
    cleared_ = true;
    ++changes_;
}

bool SaveStore::Flush() {
    if (!HasPendingChanges()) return true;
    StoreChanges changes;
    changes.cleared = cleared_;
    for (const std::string& key : dirty_) {
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            // Points into the map's own node, so WriteChanges must not alter the entries while it
            // uses the list.
            changes.written.push_back(&*it);
        } else if (!cleared_) {
            // Skipped after a clear, which already removes the row.
            changes.deleted.push_back(&key);
        }
    }
    if (!WriteChanges(changes)) return false;
    dirty_.clear();
    cleared_ = false;
    return true;
}

std::optional<StoreValue> SaveStore::Get(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void SaveStore::SetErrorSink(ErrorSink sink) {
    error_sink_ = std::move(sink);
}

SaveStore::ErrorListener SaveStore::AttachErrorListener(ErrorSink sink) {
    auto listener = std::make_shared<const ErrorSink>(std::move(sink));
    // Dead listeners are pruned here because ReportError is const and merely steps over them.
    std::erase_if(listeners_, [](const auto& weak) { return weak.expired(); });
    listeners_.push_back(listener);
    return listener;
}

void SaveStore::ReportError(const std::string& message) const {
    // The newest listener still alive hears it; with none, the owner's sink does.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        // lock() keeps the sink alive during the call, even if its owner drops the handle from
        // inside it. An empty function is passed over.
        if (const ErrorListener listener = it->lock(); listener && *listener) {
            (*listener)(message);
            return;
        }
    }
    if (error_sink_) error_sink_(message);
}

void SaveStore::LoadPersisted(std::map<std::string, StoreValue> entries) {
    entries_ = std::move(entries);
    dirty_.clear();
    cleared_ = false;
    // Counts as a change because reads may now give other answers, though nothing is pending.
    ++changes_;
}

}  // namespace vk

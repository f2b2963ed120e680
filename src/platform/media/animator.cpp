/*
 * Keeps named parameters, pending triggers and the current state for one character, plus a ring of
 * text lines recording what was asked of it. Setters go through Write, which reports whether a
 * reader would see a difference, and only then is a line passed to Note. Triggers are a set of
 * names that game code adds and the consumer removes. History and HistoryContains read the ring
 * back by its next slot and fill count.
 */
#include "platform/media/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/log.h"

namespace vk {

namespace {

// The pointer leads into the list, so it holds only until a new name is added.
template <class V>
const V* Find(const std::vector<std::pair<std::string, V>>& list, const std::string& name) {
    for (const auto& [key, value] : list) {
        if (key == name) return &value;
    }
    return nullptr;
}

template <class V>
V Read(const std::vector<std::pair<std::string, V>>& list, const std::string& name, V fallback) {
    const V* v = Find(list, name);
    return v ? *v : fallback;
}

// Writes the value; true when that changed what a read would return.
template <class V>
bool Write(std::vector<std::pair<std::string, V>>& list, const std::string& name, V value,
           V missing) {
    for (auto& [key, held] : list) {
        if (key != name) continue;
        if (held == value) return false;
        held = value;
        return true;
    }
    // The name is stored even when the value equals the missing one, but that counts as no change:
    // a first SetBool("Walk", false) leaves no history line.
    list.emplace_back(name, value);
    return value != missing;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// True when `name` was there.
bool Erase(std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return false;
    *it = std::move(names.back());
    names.pop_back();
    return true;
}

// %g drops trailing zeros and keeps six significant digits, so 1.0f is noted as "1" and a history
// search has to use that form.
std::string FloatText(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

}  // namespace

void Animator::SetBool(const std::string& name, bool value) {
    if (Write(bools_, name, value, false)) Note("SetBool " + name + (value ? " true" : " false"));
}

bool Animator::GetBool(const std::string& name) const {
    return Read(bools_, name, false);
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Write(ints_, name, value, 0)) Note("SetInteger " + name + " " + std::to_string(value));
}

int Animator::GetInteger(const std::string& name) const {
    return Read(ints_, name, 0);
}

void Animator::SetFloat(const std::string& name, float value) {
    // NaN never equals itself, so Write would see a change on every call and flood the history.
    if (std::isnan(value)) {
        log().Warning("Animator on " + gameObject().Path() + ": " + name + " set to NaN ignored.");
        return;
    }
    if (Write(floats_, name, value, 0.0f)) Note("SetFloat " + name + " " + FloatText(value));
}

float Animator::GetFloat(const std::string& name) const {
    return Read(floats_, name, 0.0f);
}

void Animator::SetTrigger(const std::string& name) {
    // Always noted: setting a trigger again is a new request even if none consumed the last.
    if (!Contains(triggers_, name)) triggers_.push_back(name);
    Note("SetTrigger " + name);
}

void Animator::ResetTrigger(const std::string& name) {
    if (Erase(triggers_, name)) Note("ResetTrigger " + name);
}

bool Animator::GetTrigger(const std::string& name) const {
    return Contains(triggers_, name);
}

// Leaves no history line, unlike ResetTrigger. Two SetTrigger calls before this yield a single
// true, since a name is held once.
bool Animator::ConsumeTrigger(const std::string& name) {
    return Erase(triggers_, name);
}

void Animator::Play(const std::string& state) {
    if (state.empty()) {
        log().Warning("Animator on " + gameObject().Path() + ": Play with no state name ignored.");
        return;
    }
    currentState = state;
    ++playCount_;
    Note("Play " + state);
}

void Animator::Note(std::string entry) {
    history_[historyNext_] = std::move(entry);
    historyNext_ = (historyNext_ + 1) % kHistorySize;
    if (historyCount_ < kHistorySize) ++historyCount_;
}

std::vector<std::string> Animator::History() const {
    std::vector<std::string> out;
    out.reserve(historyCount_);
    // After 70 notes the next slot is 6 and the count 64, so the oldest is at 6; after 3 notes it
    // is at 0.
    const std::size_t first = (historyNext_ + kHistorySize - historyCount_) % kHistorySize;
    for (std::size_t i = 0; i < historyCount_; ++i)
        out.push_back(history_[(first + i) % kHistorySize]);
    return out;
}

bool Animator::HistoryContains(std::string_view entry) const {
    // Until the ring wraps, the filled slots are the first historyCount_; afterwards all are
    // filled.
    for (std::size_t i = 0; i < historyCount_; ++i) {
        if (history_[i] == entry) return true;  // order does not matter here
    }
    return false;
}

void Animator::ClearHistory() {
    for (auto& h : history_) h.clear();
    historyNext_ = 0;
    historyCount_ = 0;
}

}  // namespace vk

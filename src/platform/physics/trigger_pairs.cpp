#include "platform/physics/trigger_pairs.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_overlaps.h"

namespace vk {
namespace {

bool IsRegistered(const std::vector<Collider*>& registered, std::uint64_t serial) {
    auto it = std::lower_bound(
        registered.begin(), registered.end(), serial,
        [](const Collider* c, std::uint64_t s) { return c->registrationSerial() < s; });
    return it != registered.end() && (*it)->registrationSerial() == serial;
}

// Drops components that left either object, so a later one at the same address is not taken
// for one that heard the enter.
void ForgetGone(auto& pair) {
    std::erase_if(pair.heard, [&pair](const Component* c) {
        for (const GameObject* o : {pair.first, pair.second}) {
            for (const auto& own : o->components()) {
                if (own.get() == c) return own->IsDestroyed();
            }
        }
        return true;
    });
}

}  // namespace

void TriggerPairs::Update(const std::vector<Collider*>& registered, ColliderGrid& grid) {
    const std::vector<TriggerOverlap>& found = finder_.FindChanged(registered, grid);
    // The pairs are those of the last update's overlaps (any that were ended since lost a
    // collider, which changes the overlaps): the same overlaps, with no component gone, leave
    // nothing to do.
    if (finder_.sameAsBefore() && scene_.componentsVersion() == componentsSeen_) return;
    // What overlaps now, one run of the list per object pair (it comes sorted by pair); a copy,
    // as the calls below may change what the search holds.
    const std::vector<TriggerOverlap> overlaps = found;
    struct Run {
        Key key;
        std::size_t begin;
        std::size_t end;
        bool goesOn = false;
    };
    std::vector<Run> now;
    for (std::size_t i = 0; i < overlaps.size(); ++i) {
        const Key key{overlaps[i].firstId, overlaps[i].secondId};
        if (now.empty() || now.back().key != key) now.push_back({key, i, i});
        now.back().end = i + 1;
    }
    auto contactsOf = [&overlaps](const Run& run, std::vector<Contact>& out) {
        out.clear();
        for (std::size_t i = run.begin; i < run.end; ++i) {
            out.push_back({overlaps[i].triggerSerial, overlaps[i].otherSerial});
        }
    };

    // Nothing below runs game code until every pair that goes on is brought up to date. Both
    // lists are in key order, so one walk matches them.
    // Components only ever leave when the scene's list of them changes.
    const std::uint64_t version = scene_.componentsVersion();
    const bool someLeft = version != componentsSeen_;
    componentsSeen_ = version;
    std::vector<std::pair<Key, Pair>> ended;
    std::size_t j = 0;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        while (j < now.size() && now[j].key < it->first) ++j;
        if (j < now.size() && now[j].key == it->first) {
            contactsOf(now[j], it->second.contacts);
            if (someLeft) ForgetGone(it->second);
            now[j].goesOn = true;
            ++it;
        } else {
            ended.emplace_back(it->first, std::move(it->second));
            it = pairs_.erase(it);
        }
    }
    for (const auto& entry : ended) Exit(entry.second);

    // Handlers of the calls above (and of earlier enters) may have switched colliders off;
    // such a collider no longer counts.
    for (const Run& run : now) {
        if (run.goesOn || pairs_.contains(run.key)) continue;
        Pair pair{overlaps[run.begin].first, overlaps[run.begin].second, {}, {}};
        contactsOf(run, pair.contacts);
        std::erase_if(pair.contacts, [&](const Contact& c) {
            return !IsRegistered(registered, c.trigger) || !IsRegistered(registered, c.other);
        });
        if (pair.contacts.empty()) continue;
        GameObject* first = pair.first;
        GameObject* second = pair.second;
        pairs_.emplace(run.key, std::move(pair));
        Enter(*first, *second, run.key);
        Enter(*second, *first, run.key);
    }
}

void TriggerPairs::Drop(std::uint64_t serial) {
    std::vector<std::pair<Key, Pair>> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        std::erase_if(it->second.contacts, [serial](const Contact& c) {
            return c.trigger == serial || c.other == serial;
        });
        if (it->second.contacts.empty()) {
            ended.emplace_back(it->first, std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    // The pairs are gone before any handler runs, so a handler that switches off more colliders
    // cannot end them twice.
    for (const auto& entry : ended) Exit(entry.second);
}

bool TriggerPairs::Touching(const GameObject& a, const GameObject& b) const {
    const Key key = a.id() < b.id() ? Key{a.id(), b.id()} : Key{b.id(), a.id()};
    return pairs_.contains(key);
}

void TriggerPairs::Enter(GameObject& target, GameObject& other, const Key& key) {
    const std::uint64_t id = target.id();
    const std::size_t count = target.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        if (scene_.FindById(id) != &target || i >= target.components().size()) return;
        Component* c = target.components()[i].get();
        if (c->IsDestroyed() || !c->enabled()) continue;
        // A handler may end the pair part way through; the rest then hear nothing.
        auto pair = pairs_.find(key);
        if (pair == pairs_.end()) return;
        pair->second.heard.push_back(c);
        c->OnTriggerEnter(other);
    }
}

void TriggerPairs::Exit(const Pair& pair) {
    ExitSide(*pair.first, *pair.second, pair);
    ExitSide(*pair.second, *pair.first, pair);
}

void TriggerPairs::ExitSide(GameObject& target, GameObject& other, const Pair& pair) {
    const std::uint64_t id = target.id();
    const std::size_t count = target.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        // An object being destroyed hears nothing more; its partner still hears the exit.
        if (scene_.FindById(id) != &target || i >= target.components().size()) return;
        Component* c = target.components()[i].get();
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (std::find(pair.heard.begin(), pair.heard.end(), c) == pair.heard.end()) continue;
        c->OnTriggerExit(other);
    }
}

}  // namespace vk

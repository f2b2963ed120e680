#include "platform/physics/trigger_overlaps.h"

#include <algorithm>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_grid.h"
#include "platform/physics/overlap_tests.h"

namespace vk {
namespace {

using Volume = TriggerVolume;

bool ByX(const Volume& a, const Volume& b) {
    return std::tie(a.minX, a.serial) < std::tie(b.minX, b.serial);
}

TriggerOverlap MakeOverlap(const Collider& volume, const Collider& solid) {
    GameObject& to = volume.gameObject();
    GameObject& so = solid.gameObject();
    const bool triggerFirst = to.id() < so.id();
    TriggerOverlap o;
    o.first = triggerFirst ? &to : &so;
    o.second = triggerFirst ? &so : &to;
    o.firstId = o.first->id();
    o.secondId = o.second->id();
    o.triggerSerial = volume.registrationSerial();
    o.otherSerial = solid.registrationSerial();
    return o;
}

// Whether a volume starting at `minX` is one the search along x takes for solid bounds `s`
// (the very test of the search below, so both find the same pairs).
bool WithinReach(float minX, const Aabb& s, float widest) {
    return !(minX < s.min.x - widest) && minX <= s.max.x;
}

// The volumes of `candidates` (sorted along x) that overlap `solid`, added to `out`.
void TestSolid(Collider& solid, std::size_t solidAt, const Collider::CachedShape& s,
               const std::vector<Volume>& candidates, float widest,
               std::vector<TriggerOverlap>& out) {
    if (candidates.empty()) return;
    GameObject& so = solid.gameObject();
    // Only volumes starting within `widest` before the solid can reach it.
    auto it = std::lower_bound(candidates.begin(), candidates.end(), s.bounds.min.x - widest,
                               [](const Volume& v, float x) { return v.minX < x; });
    for (; it != candidates.end() && it->minX <= s.bounds.max.x; ++it) {
        GameObject& to = it->collider->gameObject();
        if (&to == &so) continue;
        if (!it->shape->bounds.Overlaps(s.bounds) || !ShapesOverlap(it->shape->shape, s.shape))
            continue;
        TriggerOverlap o = MakeOverlap(*it->collider, solid);
        o.triggerAt = it->at;
        o.otherAt = solidAt;
        out.push_back(o);
    }
}

bool OverlapBefore(const TriggerOverlap& a, const TriggerOverlap& b) {
    return std::tie(a.firstId, a.secondId, a.triggerSerial, a.otherSerial) <
           std::tie(b.firstId, b.secondId, b.triggerSerial, b.otherSerial);
}

bool SameKey(const TriggerOverlap& a, const TriggerOverlap& b) {
    return a.firstId == b.firstId && a.secondId == b.secondId &&
           a.triggerSerial == b.triggerSerial && a.otherSerial == b.otherSerial;
}

void SortOverlaps(std::vector<TriggerOverlap>& out) {
    // Most frames keep last frame's pairs, already in order, and find nothing new.
    if (std::is_sorted(out.begin(), out.end(), OverlapBefore)) return;
    std::sort(out.begin(), out.end(), OverlapBefore);
}

// The index of `serial` in a list ordered by serial, or -1; `hint` is looked at first.
template <class T>
std::ptrdiff_t IndexOf(const std::vector<T>& list, std::uint64_t serial, std::size_t hint) {
    if (hint < list.size() && list[hint].serial == serial) return static_cast<std::ptrdiff_t>(hint);
    auto it = std::lower_bound(list.begin(), list.end(), serial,
                               [](const T& x, std::uint64_t s) { return x.serial < s; });
    if (it == list.end() || it->serial != serial) return -1;
    return it - list.begin();
}

}  // namespace

std::vector<TriggerOverlap> FindTriggerOverlaps(const std::vector<Collider*>& colliders) {
    std::vector<Volume> volumes;  // every trigger volume
    std::vector<Volume> moving;   // those not on static objects
    float widest = 0.0f;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Collider* c = colliders[i];
        if (!c->IsTriggerVolume()) continue;
        const Collider::CachedShape& s = c->Shape();
        if (!s.finite) continue;
        const Volume v{s.bounds.min.x, c->registrationSerial(), c, &s, i};
        volumes.push_back(v);
        if (!c->gameObject().isStatic) moving.push_back(v);
        widest = std::max(widest, s.bounds.max.x - s.bounds.min.x);
    }
    std::vector<TriggerOverlap> out;
    if (volumes.empty()) return out;
    std::sort(volumes.begin(), volumes.end(), ByX);
    std::sort(moving.begin(), moving.end(), ByX);
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider* solid = colliders[i];
        if (solid->IsTriggerVolume()) continue;
        const Collider::CachedShape& s = solid->Shape();
        if (!s.finite) continue;
        // A static solid can only meet a volume that moves.
        TestSolid(*solid, i, s, solid->gameObject().isStatic ? moving : volumes, widest, out);
    }
    SortOverlaps(out);
    return out;
}

const std::vector<TriggerOverlap>& TriggerOverlapFinder::Find(
    const std::vector<Collider*>& colliders) {
    // Which colliders are as they were at the last call: the same shape, the same part.
    // The lists are members so their room is kept from frame to frame.
    std::vector<Seen>& now = now_;
    now.clear();
    now.reserve(colliders.size());
    moved_.assign(colliders.size(), true);
    std::vector<const Collider::CachedShape*>& shapes = shapes_;
    shapes.resize(colliders.size());
    std::vector<Volume>& volumes = volumes_;
    volumes.clear();
    float widest = 0.0f;
    std::size_t j = 0;
    bool volumesSame = true;  // the same volumes as last time, none changed
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const Collider* c = colliders[i];
        const Collider::CachedShape& s = c->Shape();
        const bool trigger = c->IsTriggerVolume();
        const bool isStatic = c->gameObject().isStatic;
        const std::uint64_t serial = c->registrationSerial();
        while (j < seen_.size() && seen_[j].serial < serial) ++j;
        const bool same = j < seen_.size() && seen_[j].serial == serial &&
                          seen_[j].version == s.version && seen_[j].trigger == trigger &&
                          seen_[j].isStatic == isStatic;
        moved_[i] = !same;
        shapes[i] = &s;
        now.push_back({serial, s.version, trigger, isStatic});
        if (!trigger || !s.finite) continue;
        const std::size_t k = volumes.size();
        if (!same || k >= volumeSerials_.size() || volumeSerials_[k] != serial) volumesSame = false;
        volumes.push_back({s.bounds.min.x, serial, c, &s, i});
        widest = std::max(widest, s.bounds.max.x - s.bounds.min.x);
    }
    if (volumes.size() != volumeSerials_.size()) volumesSame = false;
    std::swap(seen_, now);

    // Pairs where neither side changed overlap exactly as they did.
    std::vector<TriggerOverlap>& out = out_;
    out.clear();
    for (const TriggerOverlap& o : overlaps_) {
        const std::ptrdiff_t t = IndexOf(seen_, o.triggerSerial, o.triggerAt);
        const std::ptrdiff_t s = IndexOf(seen_, o.otherSerial, o.otherAt);
        if (t < 0 || s < 0 || moved_[static_cast<std::size_t>(t)] ||
            moved_[static_cast<std::size_t>(s)])
            continue;
        out.push_back(o);
        out.back().triggerAt = static_cast<std::size_t>(t);
        out.back().otherAt = static_cast<std::size_t>(s);
    }
    // Every pair with a changed side is tested, under the same rule for static objects.
    // One sort, skipped when the volumes are the very ones of last time (the order along x is
    // then the same); the filtered lists keep its order.
    if (!volumesSame) {
        volumeSerials_.clear();
        for (const Volume& v : volumes) volumeSerials_.push_back(v.serial);
        order_.resize(volumes.size());
        for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = k;
        std::sort(order_.begin(), order_.end(),
                  [&volumes](std::size_t a, std::size_t b) { return ByX(volumes[a], volumes[b]); });
    }
    onMovers_.clear();
    changed_.clear();
    changedOnMovers_.clear();
    sorted_.clear();
    for (const std::size_t k : order_) {
        const Volume& v = volumes[k];
        sorted_.push_back(v);
        const std::size_t at = v.at;
        const bool onMover = !v.collider->gameObject().isStatic;
        if (onMover) onMovers_.push_back(v);
        if (moved_[at]) {
            changed_.push_back(v);
            if (onMover) changedOnMovers_.push_back(v);
        }
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider* solid = colliders[i];
        if (solid->IsTriggerVolume()) continue;
        const Collider::CachedShape& s = *shapes[i];
        if (!s.finite) continue;
        const bool isStatic = solid->gameObject().isStatic;
        const std::vector<Volume>& candidates =
            moved_[i] ? (isStatic ? onMovers_ : sorted_) : (isStatic ? changedOnMovers_ : changed_);
        TestSolid(*solid, i, s, candidates, widest, out);
    }
    SortOverlaps(out);
    std::swap(overlaps_, out);
    return overlaps_;
}

void TriggerOverlapFinder::Changed(Collider& c) {
    if (c.triggerPending_) return;
    c.triggerPending_ = true;
    named_.push_back(&c);
}

void TriggerOverlapFinder::Forget(Collider& c) {
    if (c.triggerPending_) {
        std::erase(named_, &c);
        c.triggerPending_ = false;
    }
    if (c.registrationSerial() != 0) gone_.push_back(c.registrationSerial());
}

void TriggerOverlapFinder::MarkChanged(std::uint64_t serial) {
    if (serial >= changedMarks_.size()) changedMarks_.resize(serial + 1, 0);
    changedMarks_[serial] = 1;
    changedSerials_.push_back(serial);
}

void TriggerOverlapFinder::ClearChanges() {
    for (const std::uint64_t serial : changedSerials_) changedMarks_[serial] = 0;
    changedSerials_.clear();
    for (Collider* c : named_) c->triggerPending_ = false;
    named_.clear();
    gone_.clear();
}

// Every registered trigger volume, sorted along x, and those of them not on static objects.
void TriggerOverlapFinder::TakeVolumes(const std::vector<Collider*>& colliders) {
    MarkLive(false);
    live_.clear();
    liveWidest_ = 0.0f;
    for (const Collider* c : colliders) {
        if (!c->IsTriggerVolume()) continue;
        const Collider::CachedShape& s = c->Shape();
        if (!s.finite) continue;
        live_.push_back({s.bounds.min.x, c->registrationSerial(), c, &s, 0});
    }
    std::sort(live_.begin(), live_.end(), ByX);
    liveOnMovers_.clear();
    for (const Volume& v : live_) {
        liveWidest_ = std::max(liveWidest_, v.shape->bounds.max.x - v.shape->bounds.min.x);
        if (!v.collider->gameObject().isStatic) liveOnMovers_.push_back(v);
    }
    MarkLive(true);
    liveValid_ = true;
}

void TriggerOverlapFinder::MarkLive(bool on) {
    for (const Volume& v : live_) {
        if (v.serial >= liveMarks_.size()) liveMarks_.resize(v.serial + 1, 0);
        liveMarks_[v.serial] = on ? 1 : 0;
    }
}

const std::vector<TriggerOverlap>& TriggerOverlapFinder::FindChanged(
    const std::vector<Collider*>& colliders, ColliderGrid& grid) {
    const std::uint64_t staticChanges = StaticMark::Changes();
    if (!liveValid_ || staticChanges != staticChanges_) {
        staticChanges_ = staticChanges;
        ClearChanges();
        Find(colliders);
        TakeVolumes(colliders);
        sameAsBefore_ = false;
        return overlaps_;
    }
    sameAsBefore_ = true;
    if (named_.empty() && gone_.empty()) return overlaps_;

    bool volumesChanged = false;
    for (const std::uint64_t serial : gone_) MarkChanged(serial);
    for (const Collider* c : named_) {
        MarkChanged(c->registrationSerial());
        if (c->IsTriggerVolume()) volumesChanged = true;
    }
    auto isChanged = [this](std::uint64_t serial) {
        return serial < changedMarks_.size() && changedMarks_[serial] != 0;
    };
    // A volume that left, or stopped being one, is in the list under its serial.
    auto isLive = [this](std::uint64_t serial) {
        return serial < liveMarks_.size() && liveMarks_[serial] != 0;
    };
    for (const std::uint64_t serial : gone_) volumesChanged = volumesChanged || isLive(serial);
    for (const Collider* c : named_)
        volumesChanged = volumesChanged || isLive(c->registrationSerial());
    if (volumesChanged) {
        MarkLive(false);
        std::erase_if(live_, [&](const Volume& v) { return isChanged(v.serial); });
        for (const Collider* c : named_) {
            if (!c->IsTriggerVolume()) continue;
            const Collider::CachedShape& s = c->Shape();
            if (s.finite) live_.push_back({s.bounds.min.x, c->registrationSerial(), c, &s, 0});
        }
        std::sort(live_.begin(), live_.end(), ByX);
        liveWidest_ = 0.0f;
        liveOnMovers_.clear();
        for (const Volume& v : live_) {
            liveWidest_ = std::max(liveWidest_, v.shape->bounds.max.x - v.shape->bounds.min.x);
            if (!v.collider->gameObject().isStatic) liveOnMovers_.push_back(v);
        }
        MarkLive(true);
    }

    // Pairs where neither side changed overlap exactly as they did; those with a changed side
    // are tested again below. Only their places are noted: most frames the tests find them all
    // again and the list stays as it is.
    dropped_.clear();
    for (std::size_t i = 0; i < overlaps_.size(); ++i) {
        const TriggerOverlap& o = overlaps_[i];
        if (isChanged(o.triggerSerial) || isChanged(o.otherSerial)) dropped_.push_back(i);
    }
    std::vector<TriggerOverlap>& out = out_;
    out.clear();
    for (Collider* c : named_) {
        const Collider::CachedShape& s = c->Shape();
        if (!s.finite) continue;
        if (!c->IsTriggerVolume()) {
            // A changed solid against every volume (those on movers only, for a static one).
            TestSolid(*c, 0, s, c->gameObject().isStatic ? liveOnMovers_ : live_, liveWidest_, out);
            continue;
        }
        // A changed volume against the solids near it that did not change (those that did were
        // tested just above or will be).
        const bool volumeStatic = c->gameObject().isStatic;
        grid.Within(s.bounds, near_);
        for (Collider* solid : near_) {
            if (solid->IsTriggerVolume() || isChanged(solid->registrationSerial())) continue;
            if (&solid->gameObject() == &c->gameObject()) continue;
            if (volumeStatic && solid->gameObject().isStatic) continue;
            const Collider::CachedShape& o = solid->Shape();
            if (!o.finite || !WithinReach(s.bounds.min.x, o.bounds, liveWidest_)) continue;
            if (!s.bounds.Overlaps(o.bounds) || !ShapesOverlap(s.shape, o.shape)) continue;
            out.push_back(MakeOverlap(*c, *solid));
        }
    }
    ClearChanges();
    std::sort(out.begin(), out.end(), OverlapBefore);
    // Every pair found is one with a changed side, as every dropped one is, and the pairs that
    // stay have none: the answer is the same exactly when the found ones are the dropped ones.
    sameAsBefore_ = out.size() == dropped_.size();
    for (std::size_t k = 0; sameAsBefore_ && k < out.size(); ++k)
        sameAsBefore_ = SameKey(out[k], overlaps_[dropped_[k]]);
    if (sameAsBefore_) return overlaps_;
    // The pairs that stay are in order already: the found ones are merged in.
    merged_.clear();
    std::size_t next = 0;  // in dropped_
    std::size_t f = 0;     // in out
    for (std::size_t i = 0; i < overlaps_.size(); ++i) {
        if (next < dropped_.size() && dropped_[next] == i) {
            ++next;
            continue;
        }
        const TriggerOverlap& o = overlaps_[i];
        while (f < out.size() && OverlapBefore(out[f], o)) merged_.push_back(out[f++]);
        merged_.push_back(o);
    }
    merged_.insert(merged_.end(), out.begin() + static_cast<std::ptrdiff_t>(f), out.end());
    std::swap(overlaps_, merged_);
    return overlaps_;
}

}  // namespace vk

/*
 * Narrows physics queries to nearby colliders with a flat grid over x and z, ignoring height.
 * Added or changed colliders are only queued; the next query calls Refresh, which files them by
 * their current bounds or rebuilds the grid. Colliders that are too large or lie outside the grid
 * go in a separate list that every query takes. Within and AlongRay gather candidates from the
 * cells they cover and return them in registration order, leaving the exact shape test to the
 * caller.
 */
#include "platform/physics/collider_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace vk {
namespace {

constexpr float kCell = 2.0f;
// Room around what is in the grid, so walking about near its edge does not rebuild it.
constexpr float kPad = 8.0f;
// Caps the grid at 256 by 256 cells; wider scenes get larger cells instead of more of them.
constexpr int kMostCellsAcross = 256;
// A collider over more cells than this is cheaper to take every time than to file.
constexpr int kBigCells = 64;
// Queries reach this far beyond themselves, so rounding never leaves out a collider on a cell edge.
constexpr float kSlack = 0.05f;
// Beyond this the grid does not grow to take a collider in; it goes in the list of big ones.
constexpr float kFar = 1e5f;

// Comparisons with NaN are false, so such bounds are refused too.
bool Reasonable(const Aabb& b) {
    return std::abs(b.min.x) < kFar && std::abs(b.max.x) < kFar && std::abs(b.min.z) < kFar &&
           std::abs(b.max.z) < kFar;
}

}  // namespace

// The collider must have its serial already, because it is copied here for sorting. Freed slots
// are reused, and a slot number stays the same for as long as its collider is in the grid.
void ColliderGrid::Add(Collider& c) {
    if (slots_.count(&c)) return;
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot] = Entry{};
    entries_[slot].collider = &c;
    entries_[slot].serial = c.registrationSerial();
    slots_.emplace(&c, slot);
    c.gridSlot_ = slot;
    Changed(c);
}

void ColliderGrid::Remove(Collider& c) {
    auto it = slots_.find(&c);
    if (it == slots_.end()) return;
    const std::uint32_t slot = it->second;
    slots_.erase(it);
    Unlink(slot);
    // A slot left in the queue would have Refresh follow a null collider.
    if (entries_[slot].pending) std::erase(pending_, slot);
    entries_[slot] = Entry{};
    free_.push_back(slot);
    c.gridSlot_ = Collider::kNoSlot;
}

// The slot must still belong to this collider, so a call for one that is not in the grid does
// nothing. The flag keeps a slot from being queued twice, however often its collider moves between
// queries.
void ColliderGrid::Changed(Collider& c) {
    const std::uint32_t slot = c.gridSlot_;
    if (slot >= entries_.size() || entries_[slot].collider != &c) return;
    Entry& e = entries_[slot];
    if (e.pending) return;
    e.pending = true;
    pending_.push_back(slot);
}

// Positions outside the grid map to its edge cells, and clamping before the cast keeps the value
// in int range. With origin -8 and cell size 2, x = 3.5 gives 11.5 / 2 = 5.75, cell 5.
int ColliderGrid::CellX(float x) const {
    const float f = std::floor((x - origin_.x) / cell_);
    return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(nx_ - 1)));
}

int ColliderGrid::CellZ(float z) const {
    const float f = std::floor((z - origin_.z) / cell_);
    return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(nz_ - 1)));
}

// Filing needs this check because CellX and CellZ would quietly squeeze outside bounds into the
// edge cells.
bool ColliderGrid::Fits(const Aabb& b) const {
    return built_ && b.min.x >= origin_.x && b.min.z >= origin_.z &&
           b.max.x <= origin_.x + cell_ * static_cast<float>(nx_) &&
           b.max.z <= origin_.z + cell_ * static_cast<float>(nz_);
}

// Works from the cell range stored when the entry was filed, since the collider may have moved
// since. Removal swaps in the last element; order within a list does not matter because Finish
// sorts.
void ColliderGrid::Unlink(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (e.big) {
        auto it = std::find(big_.begin(), big_.end(), slot);
        if (it != big_.end()) {
            *it = big_.back();
            big_.pop_back();
        }
    }
    if (e.inGrid) {
        for (int x = e.x0; x <= e.x1; ++x) {
            for (int z = e.z0; z <= e.z1; ++z) {
                std::vector<std::uint32_t>& cell = cells_[static_cast<std::size_t>(z * nx_ + x)];
                auto it = std::find(cell.begin(), cell.end(), slot);
                if (it != cell.end()) {
                    *it = cell.back();
                    cell.pop_back();
                }
            }
        }
    }
    e.big = false;
    e.inGrid = false;
}

// Files the entry by its current shape; what lies outside the grid goes with the big ones.
void ColliderGrid::Place(std::uint32_t slot) {
    Entry& e = entries_[slot];
    const Collider::CachedShape& shape = e.collider->Shape();
    // Noted before any return, so Refresh can skip the entry until its shape is made anew.
    e.version = shape.version;
    if (!shape.finite) return;  // takes part in nothing
    const Aabb& b = shape.bounds;
    if (!Fits(b)) {
        e.big = true;
        big_.push_back(slot);
        return;
    }
    e.x0 = CellX(b.min.x);
    e.x1 = CellX(b.max.x);
    e.z0 = CellZ(b.min.z);
    e.z1 = CellZ(b.max.z);
    // A range of 8 by 8 cells is still filed; 9 by 8 makes 72 and goes with the big ones.
    if ((e.x1 - e.x0 + 1) * (e.z1 - e.z0 + 1) > kBigCells) {
        e.big = true;
        big_.push_back(slot);
        return;
    }
    e.inGrid = true;
    for (int x = e.x0; x <= e.x1; ++x) {
        for (int z = e.z0; z <= e.z1; ++z)
            cells_[static_cast<std::size_t>(z * nx_ + x)].push_back(slot);
    }
}

// Sizes the grid from the finite colliders within range, then files every entry again. Very
// distant ones do not stretch it; they fail Fits and land in the big list. With nothing to
// measure, the padding alone gives a 16 by 16 area of 8 by 8 cells.
void ColliderGrid::Rebuild() {
    ++rebuilds_;
    // Every entry is filed anew below.
    for (Entry& e : entries_) {
        e.big = false;
        e.inGrid = false;
        e.pending = false;
    }
    pending_.clear();
    big_.clear();
    bool any = false;
    Vec3 lo(0.0f), hi(0.0f);
    for (const auto& [collider, slot] : slots_) {
        const Collider::CachedShape& shape = collider->Shape();
        if (!shape.finite || !Reasonable(shape.bounds)) continue;
        if (!any) {
            lo = shape.bounds.min;
            hi = shape.bounds.max;
            any = true;
        } else {
            lo = glm::min(lo, shape.bounds.min);
            hi = glm::max(hi, shape.bounds.max);
        }
    }
    lo -= Vec3(kPad);
    hi += Vec3(kPad);
    const float spanX = hi.x - lo.x;
    const float spanZ = hi.z - lo.z;
    // One cell short of the most, so rounding never leaves the far edge uncovered.
    constexpr float kAcross = static_cast<float>(kMostCellsAcross - 1);
    // Cells grow once the span passes 255 * 2 = 510: a span of 1020 needs cells of size 4.
    cell_ = std::max({kCell, spanX / kAcross, spanZ / kAcross});
    nx_ = std::clamp(static_cast<int>(std::ceil(spanX / cell_)), 1, kMostCellsAcross);
    nz_ = std::clamp(static_cast<int>(std::ceil(spanZ / cell_)), 1, kMostCellsAcross);
    origin_ = lo;
    cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_), {});
    built_ = true;
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        // Free slots hold no collider and are passed over.
        if (entries_[slot].collider) Place(slot);
    }
}

// Runs at the start of each query, and costs almost nothing when no collider has changed.
void ColliderGrid::Refresh() {
    if (pending_.empty()) return;
    if (!built_) {
        Rebuild();
        return;
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const std::uint32_t slot = pending_[i];
        Entry& e = entries_[slot];
        e.pending = false;
        const Collider::CachedShape& shape = e.collider->Shape();
        // The same version means the same shape, so the entry is already filed correctly.
        if (shape.version == e.version) continue;
        // Moved within the very cells it is filed in (a walker's step mostly is): nothing to do
        // but note the shape.
        if (e.inGrid && shape.finite && Fits(shape.bounds) && CellX(shape.bounds.min.x) == e.x0 &&
            CellX(shape.bounds.max.x) == e.x1 && CellZ(shape.bounds.min.z) == e.z0 &&
            CellZ(shape.bounds.max.z) == e.z1) {
            e.version = shape.version;
            continue;
        }
        Unlink(slot);
        // Something of a sensible size gone outside: grow the grid around everything.
        if (shape.finite && Reasonable(shape.bounds) && !Fits(shape.bounds)) {
            // Rebuild empties the queue being walked here and files everything, so the loop must
            // not go on.
            Rebuild();
            return;
        }
        Place(slot);
    }
    pending_.clear();
}

// A collider filed in several cells is met several times in one query. Comparing its mark with the
// query's own number takes it once, with no flags to clear afterwards.
void ColliderGrid::Take(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (e.mark == mark_) return;
    e.mark = mark_;
    picked_.push_back(slot);
}

void ColliderGrid::TakeCell(int x, int z) {
    for (std::uint32_t slot : cells_[static_cast<std::size_t>(z * nx_ + x)]) Take(slot);
}

// Sorting by serial makes the result independent of cell layout and slot reuse, which matters
// because queries break ties by registration order.
void ColliderGrid::Finish(std::vector<Collider*>& out) {
    std::sort(picked_.begin(), picked_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return entries_[a].serial < entries_[b].serial;
    });
    out.clear();
    for (std::uint32_t slot : picked_) out.push_back(entries_[slot].collider);
}

// Returns candidates, not confirmed overlaps: the height of the region and the colliders' own
// bounds are not compared.
void ColliderGrid::Within(const Aabb& region, std::vector<Collider*>& out) {
    Refresh();
    ++mark_;
    picked_.clear();
    for (std::uint32_t slot : big_) Take(slot);
    const Aabb r = region.Expanded(kSlack);
    // A region that is not finite cannot be mapped to cells, so the whole grid is taken. One with
    // min above max yields only the big list.
    if (!(IsFinite(r.min) && IsFinite(r.max))) {
        for (int x = 0; x < nx_; ++x)
            for (int z = 0; z < nz_; ++z) TakeCell(x, z);
    } else if (r.min.x <= r.max.x && r.min.z <= r.max.z) {
        const int x0 = CellX(r.min.x), x1 = CellX(r.max.x);
        const int z0 = CellZ(r.min.z), z1 = CellZ(r.max.z);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) TakeCell(x, z);
    }
    Finish(out);
}

void ColliderGrid::AlongRay(const Ray& ray, float maxDistance, std::vector<Collider*>& out) {
    Refresh();
    ++mark_;
    picked_.clear();
    for (std::uint32_t slot : big_) Take(slot);
    const Vec3& o = ray.origin;
    const Vec3& d = ray.direction;
    // The part of the ray over the grid, as distances along it.
    float t0 = 0.0f;
    // A NaN distance becomes zero, leaving only the cells around the origin.
    float t1 = std::isnan(maxDistance) ? 0.0f : maxDistance;
    const float lo[2] = {origin_.x - kSlack, origin_.z - kSlack};
    const float hi[2] = {origin_.x + cell_ * static_cast<float>(nx_) + kSlack,
                         origin_.z + cell_ * static_cast<float>(nz_) + kSlack};
    const float os[2] = {o.x, o.z};
    const float ds[2] = {d.x, d.z};
    bool over = IsFinite(o) && IsFinite(d) && built_;
    for (int a = 0; a < 2 && over; ++a) {
        // Along this axis the ray never crosses the grid's sides, so it is inside the whole way or
        // not at all; dividing would blow up.
        if (std::abs(ds[a]) < 1e-12f) {
            over = os[a] >= lo[a] && os[a] <= hi[a];
            continue;
        }
        // Distances at which the ray enters and leaves the grid on this axis. From 0 with
        // direction 0.5 and sides at -8 and 8 they are -16 and 16, and the interval shrinks to
        // what both axes share.
        float ta = (lo[a] - os[a]) / ds[a];
        float tb = (hi[a] - os[a]) / ds[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        over = t0 <= t1;
    }
    if (over) {
        // A vertical ray stays over one spot, and its t1 may still be infinite; multiplying that
        // by a zero direction would give NaN.
        const bool upright = std::abs(d.x) < 1e-12f && std::abs(d.z) < 1e-12f;
        const Vec3 p0 = o + d * t0;
        const Vec3 p1 = upright ? p0 : o + d * t1;
        const int x0 = CellX(std::min(p0.x, p1.x) - kSlack);
        const int x1 = CellX(std::max(p0.x, p1.x) + kSlack);
        for (int x = x0; x <= x1; ++x) {
            float za = p0.z, zb = p1.z;
            if (std::abs(d.x) >= 1e-12f) {
                // Where the ray is while it crosses this column.
                const float cx0 = origin_.x + cell_ * static_cast<float>(x) - kSlack;
                const float cx1 = cx0 + cell_ + 2.0f * kSlack;
                float ta = (cx0 - o.x) / d.x;
                float tb = (cx1 - o.x) / d.x;
                // Keeps the column's crossing within the part of the ray over the grid, so the
                // first and last columns do not reach past its ends.
                ta = std::clamp(ta, t0, t1);
                tb = std::clamp(tb, t0, t1);
                za = o.z + d.z * ta;
                zb = o.z + d.z * tb;
            }
            const int z0 = CellZ(std::min(za, zb) - kSlack);
            const int z1 = CellZ(std::max(za, zb) + kSlack);
            // Taking just the z cells crossed in this column spares a long diagonal ray the full
            // rectangle between its ends.
            for (int z = z0; z <= z1; ++z) TakeCell(x, z);
        }
    }
    Finish(out);
}

}  // namespace vk

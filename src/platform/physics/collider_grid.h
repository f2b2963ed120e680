#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/physics/shapes.h"

namespace vk {

class Collider;

// A uniform grid over the ground plane holding each collider in the cells its world bounds cover,
// so a query looks only at what is near. Before every query the entries whose shape changed
// (the world passes on each collider that moved or had a field written) are moved to their new
// cells; nothing else is looked at. Colliders too large for a few cells, and what lies far
// outside the grid, sit in a list every query takes. Candidates come back in registration order
// so callers visit them exactly as a scan of every collider would.
class ColliderGrid {
  public:
    void Add(Collider& c);
    void Remove(Collider& c);
    // `c`'s shape may have changed: it is filed again before the next query.
    void Changed(Collider& c);

    // Every collider whose bounds may meet the ray before `maxDistance` (more is allowed).
    void AlongRay(const Ray& ray, float maxDistance, std::vector<Collider*>& out);
    // Every collider whose bounds may meet `region` (more is allowed).
    void Within(const Aabb& region, std::vector<Collider*>& out);

    std::size_t rebuilds() const { return rebuilds_; }

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Entry {
        Collider* collider = nullptr;
        std::uint64_t serial = 0;
        std::uint64_t version = 0;  // of the shape it was placed with
        std::uint64_t mark = 0;
        bool inGrid = false;
        bool pending = false;
        bool big = false;
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    };

    void Refresh();
    void Rebuild();
    void Place(std::uint32_t slot);
    void Unlink(std::uint32_t slot);
    bool Fits(const Aabb& b) const;
    int CellX(float x) const;
    int CellZ(float z) const;
    void TakeCell(int x, int z);
    void Take(std::uint32_t slot);
    void Finish(std::vector<Collider*>& out);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::unordered_map<const Collider*, std::uint32_t> slots_;
    std::vector<std::uint32_t> big_;
    std::vector<std::vector<std::uint32_t>> cells_;
    Vec3 origin_{0.0f};
    float cell_ = 2.0f;
    int nx_ = 0, nz_ = 0;
    bool built_ = false;
    std::vector<std::uint32_t> pending_;  // slots of entries to file again
    std::uint64_t mark_ = 0;
    std::size_t rebuilds_ = 0;
    std::vector<std::uint32_t> picked_;
};

}  // namespace vk

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vk {

// Where a frame's time goes: the game's update, the 3D view and the HUD (and the rest: the
// window's swap and events). Keeps the latest frames for the inspector and the bench report.
enum class FramePart { Update, World, Hud, Other };
constexpr std::size_t kFrameParts = 4;

struct FrameSplit {
    std::array<double, kFrameParts> ms{};
    double total() const;
};

class FrameStats {
  public:
    static constexpr std::size_t kKeep = 240;

    // How many of the latest frames are kept (at least one); the bench keeps every frame it
    // measures. Clears what was kept.
    void SetKeep(std::size_t frames);
    void Add(const FrameSplit& frame);
    std::size_t count() const { return frames_.size(); }
    // Means over the kept frames, and the 95th percentile of the whole frame.
    FrameSplit Mean() const;
    double TotalPercentile(double p) const;
    // "update 3.1 ms, 3D 8.2 ms, HUD 1.0 ms, other 0.4 ms, frame 12.7 ms (median 12.5 ms,
    // p95 14.0 ms)"
    std::string Summary() const;
    void Clear() {
        frames_.clear();
        next_ = 0;
    }

  private:
    std::vector<FrameSplit> frames_;
    std::size_t next_ = 0;
    std::size_t keep_ = kKeep;
};

const char* FramePartName(FramePart part);

}  // namespace vk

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

// A measured frame's drawing as the clocks saw it. The 3D view is flushed to the rasteriser's
// threads as soon as it is handed over and the HUD is built while they draw it; one wait at the
// end covers both (a wait between them would cost the threads an extra wake-up that play never
// pays). The HUD's pieces are the main thread's processor time, so the time the rasteriser's
// threads take the processor from it stays with the 3D view.
struct DrawClock {
    double drawMs = 0.0;       // wall clock from the 3D view's start to the end of the wait
    double hudBuildMs = 0.0;   // laying out and building the HUD's geometry
    double hudSubmitMs = 0.0;  // handing it to the driver
    double waitMs = 0.0;       // the wait for the rasteriser at the end
    double hudRasterMs = 0.0;  // the HUD's own rasterising, by the driver's timer query
};

// The 3D and HUD parts of the frame: the HUD its pieces (its rasterising happens within the
// wait, being drawn last), the 3D view the rest of the drawing.
struct DrawShare {
    double worldMs = 0.0;
    double hudMs = 0.0;
};
DrawShare ShareDrawing(const DrawClock& clock);

// The HUD's part of the measured frames, in its pieces, for the bench's report.
class HudCostStats {
  public:
    // `built` of the frame's `widgets` had their geometry made anew, the others copied.
    void Add(const DrawClock& clock, int vertices, int widgets, int built);
    void Clear() { *this = HudCostStats{}; }
    std::size_t count() const { return frames_; }
    // "HUD: building 0.40 ms, handing over 0.30 ms, rasterising 0.20 ms; 2100 vertices, 4.0 of
    // 56 widgets built anew"
    std::string Summary() const;

  private:
    std::size_t frames_ = 0;
    double buildMs_ = 0.0;
    double submitMs_ = 0.0;
    double rasterMs_ = 0.0;
    double vertices_ = 0.0;
    double widgets_ = 0.0;
    double built_ = 0.0;
};

}  // namespace vk

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/client/bank_pictures.h"
#include "app/client/hud_renderer.h"
#include "app/client/inspector_window.h"
#include "app/client/world_renderer.h"
#include "app/logic/frame_stats.h"
#include "app/logic/render_list.h"

namespace vk {

class ClientWindow;
class ControlRouter;
class RewardedVideoService;
class Scene;
struct RgbImage;

// Draws one frame of a scene into the window: the 3D view, world texts and indicator arrows,
// the HUD, the sponsor break and the inspector; and reads frames back as pictures.
class ClientView {
  public:
    explicit ClientView(ClientWindow& window);
    ~ClientView();
    ClientView(const ClientView&) = delete;
    ClientView& operator=(const ClientView&) = delete;

    struct Timing {
        double worldMs = 0.0;
        double hudMs = 0.0;
    };
    // `finish` waits for the drawing to end and asks the driver how long the HUD's rasterising
    // took, so the split is true (the bench and the open inspector want that; plain play does
    // not wait, and its rasterising lands under the swap).
    Timing Draw(Scene& scene, const ControlRouter& router, float dt, bool finish);

    // What the last Draw left in the back buffer.
    RgbImage ReadPixels() const;

    // Renders the loading screen's pictures of the bank (once; a failure leaves them plain).
    bool MakeBankPictures(const std::filesystem::path& contentRoot, std::string& error);

    bool inspectorOpen = false;
    RewardedVideoService* sponsor = nullptr;  // the break to show, if the game has one
    // Scenes that hold only what outlived a scene change (the loading panel); their widgets
    // are drawn over the scene's own.
    std::function<std::vector<Scene*>()> keptScenes;
    // A press while the break shows: the close button, or nothing at all.
    void PressDuringBreak(float x, float y);
    std::string audioStatus;
    FrameStats stats;
    HudCostStats hudCost;  // the measured frames' HUD in its pieces

    const InspectorFacts& facts() const { return facts_; }
    bool sponsorShowing() const { return sponsorShowing_; }

  private:
    ClientWindow& window_;
    WorldRenderer world_;
    HudRenderer hud_;
    BankPictures pictures_;
    RenderListBuilder builder_;
    RenderList list_;
    InspectorFacts facts_;
    bool sponsorShowing_ = false;
    unsigned hudQuery_ = 0;  // the timer query around the HUD's draws
};

}  // namespace vk

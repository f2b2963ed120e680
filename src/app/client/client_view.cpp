/*
 * Turns a scene into a finished frame in the window's back buffer. Draw fills one render list,
 * which feeds the 3D view first and then the labels and arrows, so all of them show the same
 * moment. Everything after the 3D pass is laid down inside a single ImGui frame, between BeginUi
 * and EndUi. Nothing here swaps buffers, so ReadPixels belongs between Draw and the swap.
 */
#include "app/client/client_view.h"

#include <chrono>

#include <imgui.h>

#include "app/client/client_window.h"
#include "app/client/now_ms.h"
#include "app/client/sponsor_overlay.h"
#include "app/client/world_overlay.h"
#include "app/logic/control_router.h"
#include "app/logic/png_image.h"
#include "app/logic/sponsor_break_layout.h"
#include "platform/core/scene.h"
#include "platform/physics/camera.h"
#include "platform/video/rewarded_video_service.h"

namespace vk {
ClientView::ClientView(ClientWindow& window)
    : window_(window), world_(window.boldFontPath(), window.quality()), hud_(window.fonts()) {
    // Holding `this` works because the view can be neither copied nor moved, so its address stays
    // fixed.
    hud_.pictures = [this](const std::string& sprite) { return pictures_.Texture(sprite); };
}

bool ClientView::MakeBankPictures(const std::filesystem::path& contentRoot, std::string& error) {
    if (pictures_.ready()) return true;
    return CaptureBankPictures(pictures_, world_, contentRoot, error);
}

// Deleting the query needs the GL context, so the view must go before the window. ClientSession
// declares them in the order that ensures this.
ClientView::~ClientView() {
    if (hudQuery_) glDeleteQueries(1, &hudQuery_);
}

ClientView::Timing ClientView::Draw(Scene& scene, const ControlRouter& router, float dt,
                                    bool finish) {
    DrawClock clock;
    const double start = NowMs();
    const int fbW = window_.framebufferWidth();
    const int fbH = window_.framebufferHeight();
    const float w = static_cast<float>(window_.width());
    const float h = static_cast<float>(window_.height());
    const double time = window_.time();

    Camera* camera = Camera::main(scene);
    // Cleared first, so a scene without a camera does not inherit the previous frame's viewer.
    builder_.viewer.reset();
    if (camera) builder_.viewer = camera->transform().position();
    builder_.Build(scene, dt, list_);
    ViewMatrices view;
    // A minimised window can have a zero-sized framebuffer; the test avoids dividing by zero and
    // leaves the default matrices.
    if (camera && fbW > 0 && fbH > 0)
        view = ViewOf(*camera, static_cast<float>(fbW) / static_cast<float>(fbH));
    facts_.drawCalls = world_.Draw(scene, list_, view, fbW, fbH, time);
    facts_.instances = static_cast<int>(list_.InstanceCount());
    facts_.looks = list_.looks;
    facts_.characters = list_.characters;
    facts_.audio = audioStatus;
    // The rasteriser's threads start on the 3D view while the HUD is built.
    glFlush();
    const double hudStart = ThreadCpuMs();

    window_.BeginUi();
    ImDrawList& background = *ImGui::GetBackgroundDrawList();
    if (camera && w > 0 && h > 0) {
        DrawWorldLabels(scene, *camera, list_, background, window_.fonts(), w, h);
        DrawIndicators(*camera, list_, background, w, h, time);
    }
    facts_.widgets = hud_.Draw(scene, background, w, h, router.stick());
    // The count is read after each hud_.Draw and summed. With 40 widgets (30 reused) and a kept
    // scene of 5 (all reused), hudCost gets 45 widgets, 10 of them not reused.
    int reused = hud_.reused();
    if (keptScenes) {
        for (Scene* kept : keptScenes())
            if (kept != &scene) {
                facts_.widgets += hud_.Draw(*kept, background, w, h, router.stick());
                reused += hud_.reused();
            }
    }
    sponsorShowing_ = sponsor && DrawSponsorBreak(*sponsor, window_.fonts(), w, h, time);
    if (inspectorOpen) DrawInspector(scene, stats, facts_, w, h);
    const double built = ThreadCpuMs();
    clock.hudBuildMs = built - hudStart;
    if (finish && !hudQuery_) glGenQueries(1, &hudQuery_);
    if (finish) glBeginQuery(GL_TIME_ELAPSED, hudQuery_);
    // EndUi is what submits the HUD to OpenGL, so the timer query encloses just this call.
    const int vertices = window_.EndUi();
    if (finish) glEndQuery(GL_TIME_ELAPSED);
    clock.hudSubmitMs = ThreadCpuMs() - built;
    if (finish) {
        const double submitted = NowMs();
        // Once this returns the query has ended too, so reading its result below does not stall.
        // Nanoseconds become milliseconds: 2,500,000 gives 2.5.
        glFinish();
        clock.waitMs = NowMs() - submitted;
        GLuint64 ns = 0;
        glGetQueryObjectui64v(hudQuery_, GL_QUERY_RESULT, &ns);
        clock.hudRasterMs = static_cast<double>(ns) * 1e-6;
    }
    clock.drawMs = NowMs() - start;
    if (finish) hudCost.Add(clock, vertices, facts_.widgets, facts_.widgets - reused);
    const DrawShare share = ShareDrawing(clock);
    return Timing{share.worldMs, share.hudMs};
}

void ClientView::PressDuringBreak(float x, float y) {
    if (!sponsor || !sponsor->IsShowing()) return;
    const SponsorBreakLayout layout = LayOutSponsorBreak(static_cast<float>(window_.width()),
                                                         static_cast<float>(window_.height()));
    if (PressClosesBreak(layout, x, y)) sponsor->CloseEarly();
}

RgbImage ClientView::ReadPixels() const {
    RgbImage image;
    image.width = window_.framebufferWidth();
    image.height = window_.framebufferHeight();
    if (image.width <= 0 || image.height <= 0) return image;
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> flipped(w * h * 3);
    // Rows are padded to 4 bytes by default: 1281 pixels take 3843 bytes but would occupy 3844,
    // overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, flipped.data());
    // OpenGL's rows run bottom-up.
    image.rgb.resize(flipped.size());
    // With 720 rows, picture row 0 comes from OpenGL's row 719.
    for (std::size_t y = 0; y < h; ++y) {
        std::copy_n(&flipped[(h - 1 - y) * w * 3], w * 3, &image.rgb[y * w * 3]);
    }
    return image;
}

}  // namespace vk

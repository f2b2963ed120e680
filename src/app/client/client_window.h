#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/client/gl.h"
#include "app/client/hud_fonts.h"
#include "app/logic/control_router.h"
#include "app/logic/render_quality.h"

namespace vk {

// The game's window: GLFW with an OpenGL 3.3 core context, Dear ImGui on top, and the
// window's mouse and keys handed to the control router. F11 toggles fullscreen.
class ClientWindow {
  public:
    struct Settings {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "Vaultkeeper";
        QualitySettings quality = SettingsFor(RenderQuality::Default);
    };

    // Nothing, with `error` in one line, when no window can be opened (no display).
    static std::unique_ptr<ClientWindow> Open(const Settings& settings, std::string& error);
    ~ClientWindow();
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;

    // Where pointer and key events go; none until the game exists.
    void SetRouter(ControlRouter* router) { router_ = router; }
    // Keys the window itself handles (F1, F11 are handled before any routing).
    std::function<void()> onInspectorKey;
    std::function<void()> onScreenshotKey;  // F12
    std::function<void(bool focused)> onFocus;
    std::function<void(bool iconified)> onIconify;
    // While set, pointer presses are not routed to the game (an overlay has the screen);
    // they go to onBlockedPress instead.
    bool blockGameInput = false;
    std::function<void(float x, float y)> onBlockedPress;

    bool ShouldClose() const;
    void PollEvents();
    void Swap();
    void ToggleFullscreen();
    // Kept from the window's size events: asking the X server costs a round trip each time.
    int width() const { return width_; }  // window units: what pointers and the HUD use
    int height() const { return height_; }
    int framebufferWidth() const { return fbWidth_; }  // pixels: what OpenGL draws
    int framebufferHeight() const { return fbHeight_; }
    double time() const { return glfwGetTime(); }
    const HudFonts& fonts() const { return fonts_; }
    const std::string& renderer() const { return renderer_; }
    // The bold face the words in the world are drawn with; empty when it is missing.
    const std::string& boldFontPath() const { return boldFont_; }
    // What the 3D view may spend; the window was opened with its multisampling.
    const QualitySettings& quality() const { return quality_; }

    // ImGui's frame around the HUD and overlay drawing. EndUi hands the frame to OpenGL and
    // returns the number of vertices it drew.
    void BeginUi();
    int EndUi();

  private:
    explicit ClientWindow(GLFWwindow* window) : window_(window) {}
    static ClientWindow* From(GLFWwindow* w);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnCursorEnter(GLFWwindow* w, int entered);
    static void OnWindowSize(GLFWwindow* w, int width, int height);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    void ShowCursorShape(int imguiCursor);

    GLFWwindow* window_;
    ControlRouter* router_ = nullptr;
    HudFonts fonts_;
    bool mouseDown_ = false;
    int width_ = 0, height_ = 0, fbWidth_ = 0, fbHeight_ = 0;
    // The pointer as the events left it, for ImGui (the inspector).
    double cursorX_ = 0.0, cursorY_ = 0.0;
    bool cursorInside_ = false;
    static constexpr int kUiButtons = 3;
    bool buttonHeld_[kUiButtons] = {};
    bool buttonPressed_[kUiButtons] = {};  // since the last UI frame, so a quick tap counts
    double uiTime_ = 0.0;
    int cursorShape_ = -1;
    GLFWcursor* cursors_[8] = {};
    bool fullscreen_ = false;
    int windowedX_ = 100, windowedY_ = 100, windowedW_ = 1280, windowedH_ = 720;
    std::string renderer_;
    std::string boldFont_;
    QualitySettings quality_;
};

}  // namespace vk

/*
 * Opens the window with its GL context and ImGui, and turns GLFW's callbacks into stored state and
 * router events. PollEvents runs the handlers, which record sizes, the pointer and the buttons.
 * BeginUi then feeds that record to ImGui, the caller draws, and EndUi renders before Swap shows
 * the frame. The game's pointer and key events take a separate path, straight from the handlers to
 * the router's queue, subject to blocking. Each handler finds its object through the window's user
 * pointer.
 */
#include "app/client/client_window.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <optional>

#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include "platform/core/input.h"

#ifndef VK_FONT_REGULAR
#define VK_FONT_REGULAR ""
#endif
#ifndef VK_FONT_BOLD
#define VK_FONT_BOLD ""
#endif

namespace vk {
namespace {

// GLFW's error callback receives no window, so the latest message is kept here for Open to quote.
std::string glfwProblem;

void OnGlfwError(int, const char* description) {
    glfwProblem = description ? description : "unknown";
}

// Gives nothing for keys the game does not use, so the caller can drop them.
std::optional<AppKey> MapKey(int key) {
    switch (key) {
        case GLFW_KEY_W:
        case GLFW_KEY_UP:
            return AppKey::Forward;
        case GLFW_KEY_S:
        case GLFW_KEY_DOWN:
            return AppKey::Back;
        case GLFW_KEY_A:
        case GLFW_KEY_LEFT:
            return AppKey::Left;
        case GLFW_KEY_D:
        case GLFW_KEY_RIGHT:
            return AppKey::Right;
        case GLFW_KEY_LEFT_SHIFT:
        case GLFW_KEY_RIGHT_SHIFT:
            return AppKey::Sprint;
        case GLFW_KEY_E:
        case GLFW_KEY_SPACE:
            return AppKey::Action;
        case GLFW_KEY_Q:
            return AppKey::Pick;
        case GLFW_KEY_F:
            return AppKey::Drop;
        case GLFW_KEY_ESCAPE:
            return AppKey::Pause;
        case GLFW_KEY_BACKSPACE:
            return AppKey::Erase;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return AppKey::Confirm;
        default:
            break;
    }
    // Relies on the digits of AppKey being consecutive: GLFW_KEY_7 lies 7 past GLFW_KEY_0 and
    // becomes Digit0 + 7. The keypad row below works alike.
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<AppKey>(static_cast<int>(AppKey::Digit0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return static_cast<AppKey>(static_cast<int>(AppKey::Digit0) + (key - GLFW_KEY_KP_0));
    return std::nullopt;
}

}  // namespace

std::unique_ptr<ClientWindow> ClientWindow::Open(const Settings& settings, std::string& error) {
    // GLFW allows this before glfwInit, which is how a failed start gets its reason into `error`.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "no display to open a window on (" + glfwProblem + ")";
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    QualitySettings quality = settings.quality;
    glfwWindowHint(GLFW_SAMPLES, std::max(quality.msaaSamples, 0));
    GLFWwindow* w =
        glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    if (!w && quality.msaaSamples > 0) {
        // A driver without multisampling still gets a window.
        quality.msaaSamples = 0;
        glfwWindowHint(GLFW_SAMPLES, 0);
        w = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr,
                             nullptr);
    }
    if (!w) {
        error = "cannot open an OpenGL 3.3 window (" + glfwProblem + ")";
        // No ClientWindow exists yet to do this in its destructor, so the failure path ends GLFW
        // itself.
        glfwTerminate();
        return nullptr;
    }
    // The swap interval, the GL calls and ImGui's OpenGL backend below all need a current context.
    glfwMakeContextCurrent(w);
    glfwSwapInterval(settings.vsync ? 1 : 0);
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<ClientWindow> window(new ClientWindow(w));
    // This is the quality after any retry, so quality() reports 0 samples if multisampling had to
    // be given up.
    window->quality_ = quality;
    if (quality.msaaSamples > 0) glEnable(GL_MULTISAMPLE);
    // Set before the callbacks so they can find the object. Moving the unique_ptr later does not
    // change the object's address.
    glfwSetWindowUserPointer(w, window.get());
    // Ours first: ImGui's backend chains to them.
    glfwSetMouseButtonCallback(w, OnMouseButton);
    glfwSetCursorPosCallback(w, OnCursor);
    glfwSetKeyCallback(w, OnKey);
    glfwSetWindowFocusCallback(w, OnFocus);
    glfwSetWindowIconifyCallback(w, OnIconify);
    glfwSetCursorEnterCallback(w, OnCursorEnter);
    glfwSetWindowSizeCallback(w, OnWindowSize);
    glfwSetFramebufferSizeCallback(w, OnFramebufferSize);
    // Events report only changes, so the starting sizes and pointer are asked for once here.
    glfwGetWindowSize(w, &window->width_, &window->height_);
    glfwGetFramebufferSize(w, &window->fbWidth_, &window->fbHeight_);
    glfwGetCursorPos(w, &window->cursorX_, &window->cursorY_);
    window->cursorInside_ = glfwGetWindowAttrib(w, GLFW_HOVERED) == GLFW_TRUE;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    ImGui::GetStyle().FrameRounding = 6.0f;
    // Rounded corners and circles within 0.6 px of true: about half the triangles of the
    // default 0.3 px, which the software renderer sets up one by one; anti-aliased edges hide
    // the difference.
    ImGui::GetStyle().CircleTessellationMaxError = 0.6f;
    window->boldFont_ = FindFontFile(VK_FONT_BOLD, "DejaVuSans-Bold.ttf");
    window->fonts_.Load(FindFontFile(VK_FONT_REGULAR, "DejaVuSans.ttf"), window->boldFont_);
    ImGui_ImplGlfw_InitForOpenGL(w, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->renderer_ = std::string(r ? r : "?") + ", OpenGL " + (v ? v : "?");
    // Comes after the callbacks are installed, so the size change is recorded through them.
    if (settings.fullscreen) window->ToggleFullscreen();
    return window;
}

// Teardown runs against the order of Open: the OpenGL backend frees its objects while the context
// still exists, and the window goes before GLFW. Since glfwTerminate ends GLFW for the whole
// process, only one ClientWindow can be alive at a time.
ClientWindow::~ClientWindow() {
    for (GLFWcursor* c : cursors_)
        if (c) glfwDestroyCursor(c);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window_);
    glfwTerminate();
}

ClientWindow* ClientWindow::From(GLFWwindow* w) {
    return static_cast<ClientWindow*>(glfwGetWindowUserPointer(w));
}

// Records the first three buttons for ImGui even while game input is blocked, then routes just the
// left one to the game.
void ClientWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    ClientWindow* self = From(w);
    if (self && button >= 0 && button < kUiButtons) {
        self->buttonHeld_[button] = action == GLFW_PRESS;
        if (action == GLFW_PRESS) self->buttonPressed_[button] = true;
    }
    if (!self || !self->router_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    const bool down = action == GLFW_PRESS;
    // A press on the inspector or an overlay is theirs; a release always reaches the game so
    // nothing stays held.
    if (down && self->blockGameInput) {
        if (self->onBlockedPress)
            self->onBlockedPress(static_cast<float>(x), static_cast<float>(y));
        return;
    }
    if (down && ImGui::GetIO().WantCaptureMouse) return;
    // The game gets a release only for a press it was given; one that began on the inspector ends
    // unseen.
    if (!down && !self->mouseDown_) return;
    self->mouseDown_ = down;
    self->router_->QueuePointer(Input::kMousePointer,
                                Vec2(static_cast<float>(x), static_cast<float>(y)), down);
}

void ClientWindow::OnCursor(GLFWwindow* w, double x, double y) {
    ClientWindow* self = From(w);
    if (self) {
        self->cursorX_ = x;
        self->cursorY_ = y;
        self->cursorInside_ = true;
    }
    // Movement reaches the game only during a routed press, as a pointer that is still down.
    if (!self || !self->router_ || !self->mouseDown_) return;
    self->router_->QueuePointer(Input::kMousePointer,
                                Vec2(static_cast<float>(x), static_cast<float>(y)), true);
}

// Repeats are ignored, so holding a key gives one press and one release. The window's own function
// keys are used up before routing and work without a router.
void ClientWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
    ClientWindow* self = From(w);
    if (!self || action == GLFW_REPEAT) return;
    const bool down = action == GLFW_PRESS;
    if (down && key == GLFW_KEY_F11) {
        self->ToggleFullscreen();
        return;
    }
    if (down && key == GLFW_KEY_F12) {
        if (self->onScreenshotKey) self->onScreenshotKey();
        return;
    }
    if (down && key == GLFW_KEY_F1) {
        if (self->onInspectorKey) self->onInspectorKey();
        return;
    }
    if (!self->router_) return;
    // Only presses are blocked. A key held when the overlay appears can still be released, so the
    // game does not see it stuck.
    if (down && self->blockGameInput) return;
    if (auto k = MapKey(key)) self->router_->QueueKey(*k, down);
}

void ClientWindow::OnFocus(GLFWwindow* w, int focused) {
    ClientWindow* self = From(w);
    if (self && self->onFocus) self->onFocus(focused == GLFW_TRUE);
}

void ClientWindow::OnIconify(GLFWwindow* w, int iconified) {
    ClientWindow* self = From(w);
    if (self && self->onIconify) self->onIconify(iconified == GLFW_TRUE);
}

void ClientWindow::OnCursorEnter(GLFWwindow* w, int entered) {
    if (ClientWindow* self = From(w)) self->cursorInside_ = entered == GLFW_TRUE;
}

void ClientWindow::OnWindowSize(GLFWwindow* w, int width, int height) {
    if (ClientWindow* self = From(w)) {
        self->width_ = width;
        self->height_ = height;
    }
}

void ClientWindow::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    if (ClientWindow* self = From(w)) {
        self->fbWidth_ = width;
        self->fbHeight_ = height;
    }
}

bool ClientWindow::ShouldClose() const {
    return glfwWindowShouldClose(window_);
}

// The handlers above run during this call, so polling before BeginUi gives the UI frame fresh
// input.
void ClientWindow::PollEvents() {
    glfwPollEvents();
}

void ClientWindow::Swap() {
    glfwSwapBuffers(window_);
}

void ClientWindow::ToggleFullscreen() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!fullscreen_) {
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Without a monitor or video mode the window stays as it is, and fullscreen_ stays false.
        if (!mode) return;
        // Saved on the way in, as the place and size to restore on the way out.
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        fullscreen_ = true;
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, 0);
        fullscreen_ = false;
    }
}

void ClientWindow::BeginUi() {
    ImGui_ImplOpenGL3_NewFrame();
    // What ImGui's GLFW frame would ask the X server for (sizes, focus, the pointer: a round
    // trip each, several a frame), taken from the events instead.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    // Skipped at zero size to avoid the division. A window 1280 units wide over 2560 pixels gives
    // a scale of 2.
    if (width_ > 0 && height_ > 0)
        io.DisplayFramebufferScale =
            ImVec2(static_cast<float>(fbWidth_) / static_cast<float>(width_),
                   static_cast<float>(fbHeight_) / static_cast<float>(height_));
    const double now = glfwGetTime();
    // ImGui needs a positive step, so the first frame, or one where the clock has not advanced,
    // counts as 1/60 s.
    io.DeltaTime =
        uiTime_ > 0.0 && now > uiTime_ ? static_cast<float>(now - uiTime_) : 1.0f / 60.0f;
    uiTime_ = now;
    // ImGui reads -FLT_MAX as no mouse, so nothing stays hovered after the pointer leaves.
    io.MousePos = cursorInside_ ? ImVec2(static_cast<float>(cursorX_), static_cast<float>(cursorY_))
                                : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int i = 0; i < kUiButtons; ++i) {
        // A press and release between two frames leaves held false but pressed true: down for this
        // frame, up in the next.
        io.MouseDown[i] = buttonPressed_[i] || buttonHeld_[i];
        buttonPressed_[i] = false;
    }
    ImGui::NewFrame();
}

void ClientWindow::ShowCursorShape(int shape) {
    if (shape == cursorShape_) return;  // setting it every frame flushes the X connection
    cursorShape_ = shape;
    int standard = GLFW_ARROW_CURSOR;
    switch (shape) {
        case ImGuiMouseCursor_TextInput:
            standard = GLFW_IBEAM_CURSOR;
            break;
        case ImGuiMouseCursor_ResizeNS:
            standard = GLFW_VRESIZE_CURSOR;
            break;
        case ImGuiMouseCursor_ResizeEW:
            standard = GLFW_HRESIZE_CURSOR;
            break;
        case ImGuiMouseCursor_Hand:
            standard = GLFW_HAND_CURSOR;
            break;
        default:
            break;
    }
    // GLFW's cursor constants run on from the arrow, so the arrow takes slot 0 and the hand slot
    // 3. The clamp keeps the index within the 8 entries.
    const std::size_t slot =
        static_cast<std::size_t>(std::clamp(standard - GLFW_ARROW_CURSOR, 0, 7));
    // Made on first use and kept until the destructor. If creation fails the slot stays null,
    // which GLFW shows as the default arrow.
    if (!cursors_[slot]) cursors_[slot] = glfwCreateStandardCursor(standard);
    glfwSetCursor(window_, cursors_[slot]);
}

int ClientWindow::EndUi() {
    // Read after the widgets have been drawn, since they choose the shape during the frame.
    ShowCursorShape(ImGui::GetMouseCursor());
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(data);
    return data ? data->TotalVtxCount : 0;
}

}  // namespace vk

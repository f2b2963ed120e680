#include "app/client/client_window.h"

#include <algorithm>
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

std::string glfwProblem;

void OnGlfwError(int, const char* description) {
    glfwProblem = description ? description : "unknown";
}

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
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<AppKey>(static_cast<int>(AppKey::Digit0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return static_cast<AppKey>(static_cast<int>(AppKey::Digit0) + (key - GLFW_KEY_KP_0));
    return std::nullopt;
}

}  // namespace

std::unique_ptr<ClientWindow> ClientWindow::Open(const Settings& settings, std::string& error) {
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
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    glfwSwapInterval(settings.vsync ? 1 : 0);
    std::unique_ptr<ClientWindow> window(new ClientWindow(w));
    window->quality_ = quality;
    if (quality.msaaSamples > 0) glEnable(GL_MULTISAMPLE);
    glfwSetWindowUserPointer(w, window.get());
    // Ours first: ImGui's backend chains to them.
    glfwSetMouseButtonCallback(w, OnMouseButton);
    glfwSetCursorPosCallback(w, OnCursor);
    glfwSetKeyCallback(w, OnKey);
    glfwSetWindowFocusCallback(w, OnFocus);
    glfwSetWindowIconifyCallback(w, OnIconify);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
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
    if (settings.fullscreen) window->ToggleFullscreen();
    return window;
}

ClientWindow::~ClientWindow() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window_);
    glfwTerminate();
}

ClientWindow* ClientWindow::From(GLFWwindow* w) {
    return static_cast<ClientWindow*>(glfwGetWindowUserPointer(w));
}

void ClientWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    ClientWindow* self = From(w);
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
    if (!down && !self->mouseDown_) return;
    self->mouseDown_ = down;
    self->router_->QueuePointer(Input::kMousePointer,
                                Vec2(static_cast<float>(x), static_cast<float>(y)), down);
}

void ClientWindow::OnCursor(GLFWwindow* w, double x, double y) {
    ClientWindow* self = From(w);
    if (!self || !self->router_ || !self->mouseDown_) return;
    self->router_->QueuePointer(Input::kMousePointer,
                                Vec2(static_cast<float>(x), static_cast<float>(y)), true);
}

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

bool ClientWindow::ShouldClose() const {
    return glfwWindowShouldClose(window_);
}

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
        if (!mode) return;
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        fullscreen_ = true;
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, 0);
        fullscreen_ = false;
    }
}

int ClientWindow::width() const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    return w;
}

int ClientWindow::height() const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    return h;
}

int ClientWindow::framebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int ClientWindow::framebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

void ClientWindow::BeginUi() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
}

void ClientWindow::EndUi() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vk

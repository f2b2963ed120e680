/*
 * Runs its own blocking frame loop: poll, clear, build one centred ImGui window, swap. It leaves
 * when the window closes, the frame limit is reached, or a button or key sets `done`.
 */
#include "app/client/message_box.h"

#include <algorithm>

#include <imgui.h>

#include "app/client/client_window.h"
#include "app/client/gl.h"

namespace vk {

void ShowMessageBox(ClientWindow& window, const std::string& title, const std::string& message,
                    int maxFrames) {
    // A `maxFrames` of 3 draws frames 0, 1 and 2; zero or less means no limit.
    for (int frame = 0; !window.ShouldClose() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
        window.PollEvents();
        glViewport(0, 0, window.framebufferWidth(), window.framebufferHeight());
        glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.BeginUi();
        const float w = static_cast<float>(window.width());
        const float h = static_cast<float>(window.height());
        // Sizes are designed for 1280x720 and follow the tighter dimension: 1920x1080 gives 1.5,
        // and the floor is 0.5.
        const float scale = std::max(0.5f, std::min(w / 1280.0f, h / 720.0f));
        ImGui::SetNextWindowPos(ImVec2(w * 0.5f, h * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        // Height 0 lets ImGui fit the window to the wrapped message.
        ImGui::SetNextWindowSize(ImVec2(720.0f * scale, 0.0f));
        bool done = false;
        ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
        ImGui::PushFont(window.fonts().Pick(28.0f * scale, false));
        ImGui::TextWrapped("%s", message.c_str());
        ImGui::PopFont();
        ImGui::Spacing();
        ImGui::PushFont(window.fonts().Pick(30.0f * scale, true));
        if (ImGui::Button("Quit", ImVec2(200.0f * scale, 64.0f * scale))) done = true;
        ImGui::PopFont();
        if (ImGui::IsKeyPressed(ImGuiKey_Escape) || ImGui::IsKeyPressed(ImGuiKey_Enter))
            done = true;
        ImGui::End();
        window.EndUi();
        window.Swap();
        // Checked only after End, EndUi and Swap, so the last frame is closed properly.
        if (done) return;
    }
}

}  // namespace vk

/*
 * Fills one ImGui window each time it is called, in two parts. The upper part prints timings from
 * `stats` and counts from `scene` and `facts`. The lower part asks CrosshairObject for a target,
 * has InspectObject turn it into names and strings, and lays those out as one collapsible table
 * per component. Values appear as text only, with no widget to edit them.
 */
#include "app/client/inspector_window.h"

#include <imgui.h>

#include "app/logic/frame_stats.h"
#include "app/logic/inspector_model.h"
#include "platform/core/scene.h"

namespace vk {

void DrawInspector(Scene& scene, const FrameStats& stats, const InspectorFacts& facts, float width,
                   float height) {
    // FirstUseEver applies the placement only until ImGui has settings for this window, so a
    // player's own move or resize is kept. At 1280x720 it starts at x 820, leaving 20 pixels on
    // the right, and is min(540, 620) = 540 high.
    ImGui::SetNextWindowPos(ImVec2(width - 460.0f, 140.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(440.0f, std::min(height - 180.0f, 620.0f)),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    // Begin returns false when the window is collapsed or fully clipped. End is still required
    // then, and leaving here also skips the crosshair pick.
    if (!ImGui::Begin("Inspector (F1)")) {
        ImGui::End();
        return;
    }
    const FrameSplit mean = stats.Mean();
    ImGui::Text("frame %.2f ms (p95 %.2f ms)", mean.total(), stats.TotalPercentile(0.95));
    for (std::size_t i = 0; i < kFrameParts; ++i) {
        ImGui::Text("  %-7s %6.2f ms", FramePartName(static_cast<FramePart>(i)), mean.ms[i]);
    }
    ImGui::Text("agents %d   objects %zu   widgets %d", CountAgents(scene), scene.objects().size(),
                facts.widgets);
    ImGui::Text("looks %d   characters %d   instances %d   draw calls %d", facts.looks,
                facts.characters, facts.instances, facts.drawCalls);
    ImGui::TextUnformatted(facts.audio.c_str());
    ImGui::Separator();

    std::string how;
    GameObject* target = CrosshairObject(scene, width, height, &how);
    if (!target) {
        ImGui::TextUnformatted("Nothing under the crosshair.");
        ImGui::End();
        return;
    }
    const InspectedObject info = InspectObject(*target);
    ImGui::TextWrapped("%s  (%s)", info.path.c_str(), how.c_str());
    ImGui::Text("tag %s   layer %d   %s", info.tag.c_str(), info.layer,
                info.active ? "active" : "inactive");
    ImGui::Text("position %.2f, %.2f, %.2f", info.position.x, info.position.y, info.position.z);
    for (const InspectedComponent& c : info.components) {
        // This text is also the ImGui id, so a component that becomes disabled gets a separate
        // open or closed state.
        const std::string header = c.kind + (c.enabled ? "" : " (disabled)");
        if (!ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        // Unlike Begin and End, EndTable may only be called when BeginTable returned true.
        if (ImGui::BeginTable(header.c_str(), 2,
                              ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
            for (const InspectedField& f : c.fields) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(f.name.c_str());
                ImGui::TableSetColumnIndex(1);
                if (f.readOnly)
                    ImGui::TextDisabled("%s", f.value.c_str());
                else
                    ImGui::TextWrapped("%s", f.value.c_str());
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

}  // namespace vk

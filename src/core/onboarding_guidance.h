#pragma once

#include <span>

namespace vk {

class Scene;

// One step of the guided first hour as a start of play rebuilds it: the task line and the
// markers, indicators and interactable desks the player was following when the game was left.
struct OnboardingGuidanceRow {
    int step;
    // The task line; empty where the row sets it itself or leaves it to its owner.
    const char* task;
    void (*restore)(Scene& scene);
};

// The rows in ascending step order, one per step 0 to 20 and a last one (step 21) for every
// step above 20.
std::span<const OnboardingGuidanceRow> OnboardingGuidanceRows();

// Rebuilds the guidance of `step`: the rows are tested in ascending order and exactly one
// applies. Returns the step of the row that applied, -1 for a step below 0.
int RestoreOnboardingGuidance(Scene& scene, int step);

}  // namespace vk

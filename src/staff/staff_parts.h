#pragma once

#include <string>

namespace vk {

class Scene;
class GameObject;
class GameManager;
class SaveStore;

// What the staff parts reach in the rest of the bank, in one place.

GameManager* Manager(Scene& scene);
int OnboardingStep(Scene& scene);
int DayNumber(Scene& scene);
// Brings `amount` of new cash into the bank: into the vault and onto the cash total together,
// or not at all when the vault cannot take it. True when it was paid.
bool GrantToVault(Scene& scene, int amount, const char* reason);
void AddLevelPoints(Scene& scene, float points);
// Turns the follow camera toward `target` (no target: nothing).
void TurnViewToward(Scene& scene, GameObject* target);
// The GameManager's notice, cleared `seconds` later.
void Notice(Scene& scene, const std::string& text, float seconds);
// A saved count or flag: a value below 0 or not a number is read as none (0), with one
// warning.
int SavedCount(Scene& scene, const std::string& key);
bool SoundEffectsOn(Scene& scene);

}  // namespace vk

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Button;
class Scene;

// The Button a BUTTON token names: its object's Button, or a reference that leads to one.
Button* ResolveButton(Scene& scene, std::string_view token, std::string& error);

// Why a click would not reach the button now (hidden, disabled, not interactable), or nothing.
std::optional<std::string> WhyNotPressable(const Button& button);

// A click, a pointer down and a pointer up as the player makes them. False with `error` saying
// why when the button does not take it.
bool ClickButton(Button& button, std::string& error);
bool PressButtonDown(Button& button, std::string& error);
bool ReleaseButton(Button& button, std::string& error);

}  // namespace vk

// `type TARGET`: the terminal keys pressed for the digits the target's text shows, as the player
// reads the drawn amount and taps it in.

#include <cctype>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "sim/lib/button_actions.h"
#include "sim/lib/scenario_resolve.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/scenario_tokenizer.h"

namespace vk {
namespace {

// The terminal's digit keys: key i enters digit i (PcManager.buttons).
std::vector<Button*> DigitKeys(Scene& scene, std::string& error) {
    const TypeInfo* kind = TypeRegistry::Get().Find("PcManager");
    const std::vector<Component*> terminals =
        kind ? scene.FindComponentsOfKind(*kind, true) : std::vector<Component*>{};
    // Exactly one terminal is required, since with several there would be no telling whose keys to
    // press. The check also covers an unregistered kind, which leaves the list empty, so `kind` is
    // not null below.
    if (terminals.size() != 1) {
        error = terminals.empty() ? "the scene has no terminal (PcManager)"
                                  : "the scene has " + std::to_string(terminals.size()) +
                                        " terminals (PcManager)";
        return {};
    }
    const FieldInfo* field = kind->FindField("buttons");
    const Value keys = field ? field->get(*terminals[0]) : Value();
    std::vector<Button*> out;
    if (const ValueList* list = keys.Get<ValueList>()) {
        for (const Value& v : *list) {
            // A slot that is empty or holds something other than a Button stays in the list as
            // null. Dropping it would shift the later keys, and digit 7 would press the key for 8.
            Component* const* c = v.Get<Component*>();
            out.push_back(c && *c ? dynamic_cast<Button*>(*c) : nullptr);
        }
    }
    if (out.size() < 10) error = "the terminal (PcManager) has no key for every digit";
    return out.size() < 10 ? std::vector<Button*>{} : out;
}

}  // namespace

// Checks the target, its digits and the terminal before the first click, so those failures leave
// the terminal untouched.
ScenarioRunner::Failure ScenarioRunner::DoType(const ScenarioCommand& cmd) {
    std::string error;
    GameObject* object = ResolveScenarioObject(scene(), cmd.arg(0), error);
    if (!object) return "type: " + error;
    const Text* text = object->GetComponent<Text>();
    if (!text) return "type: " + object->Path() + " has no Text";
    std::string digits;
    // Digits are gathered from the whole text and the rest is skipped, so "$1,250.00" types
    // 125000. The cast is needed because isdigit is undefined for negative char values.
    for (const char c : text->text) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    if (digits.empty()) {
        return "type: " + object->Path() + " shows no digits to type (it shows " +
               QuoteScenarioText(text->text) + ")";
    }
    const std::vector<Button*> keys = DigitKeys(scene(), error);
    if (keys.empty()) return "type: " + error;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        Button* key = keys[static_cast<std::size_t>(digits[i] - '0')];
        // A missing key fails only when the amount needs it.
        if (!key) return std::string("type: the terminal's key ") + digits[i] + " is missing";
        // Clicks go in reading order and stop at the first refusal, so the digits before it stay
        // entered. The message counts positions from 1.
        if (!ClickButton(*key, error)) {
            return "type " + digits + ": digit " + std::to_string(i + 1) + " (" + digits[i] +
                   "): " + error;
        }
    }
    return std::nullopt;
}

}  // namespace vk

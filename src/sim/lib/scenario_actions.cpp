// The commands that act on the scene as the player or a debugger would.

#include "platform/core/binding.h"
#include "platform/core/game_object.h"
#include "sim/lib/button_actions.h"
#include "sim/lib/pointer_actions.h"
#include "sim/lib/scenario_resolve.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/scenario_values.h"

namespace vk {
namespace {

// Adds an s for every count but one: "0 arguments", "1 argument", "2 arguments".
std::string Plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

// Arguments 0 and 1 are the target and the operation; the rest are passed on. Every check and
// conversion comes before the operation runs, so a command that fails here has changed nothing
// through it.
ScenarioRunner::Failure ScenarioRunner::DoCall(const ScenarioCommand& cmd) {
    std::string error;
    auto target = ResolveScenarioTarget(scene(), cmd.arg(0), error);
    if (!target) return "call: " + error;
    const std::string& op = cmd.arg(1);
    // Needs at least the target and the operation, since an unsigned count would wrap below zero.
    // Three arguments in all leave one for the operation.
    const std::size_t given = cmd.args.size() - 2;
    const std::string what = target->description + "." + op;

    // What bindings may call on any object, whatever its components.
    if (!target->component && IsObjectOperation(op)) {
        if (given != 1) return "call " + what + " takes 1 argument, got " + std::to_string(given);
        // No operation info describes this parameter, so its type is built by hand; the bool read
        // below depends on it.
        TypeDesc boolean;
        boolean.kind = FieldKind::Bool;
        auto on = ScenarioTokenToValue(boolean, cmd.args[2], scene(), error);
        if (!on) return "call " + what + ": " + error;
        target->object->SetActive(*on->Get<bool>());
        return std::nullopt;
    }

    const OpInfo* info = nullptr;
    // Gives both the component that has the operation and its description; info is read only once
    // an owner is known.
    Component* owner = ComponentWithOperation(*target, op, &info, error);
    if (!owner) return "call: " + error;
    if (given != info->params.size()) {
        return "call " + what + " takes " + Plural(info->params.size(), "argument") + ", got " +
               std::to_string(given);
    }
    ValueList values;
    for (std::size_t i = 0; i < given; ++i) {
        // Offset by 2 to skip the target and the operation: i = 0 reads args[2] and is reported as
        // argument 1.
        auto v = ScenarioTokenToValue(info->params[i], cmd.args[i + 2], scene(), error);
        if (!v) return "call " + what + " argument " + std::to_string(i + 1) + ": " + error;
        values.push_back(std::move(*v));
    }
    // The operation's result is dropped, so the command counts as done once the call returns.
    info->invoke(*owner, values);
    return std::nullopt;
}

// The field decides how the text is read: the token is converted to the field's own type, then
// handed to its setter on the component or object that owns the slot.
ScenarioRunner::Failure ScenarioRunner::DoSet(const ScenarioCommand& cmd) {
    std::string error;
    auto target = ResolveScenarioTarget(scene(), cmd.arg(0), error);
    if (!target) return "set: " + error;
    auto slot = ResolveScenarioField(*target, cmd.arg(1), error);
    if (!slot) return "set: " + error;
    // A field without a setter counts as read-only too, which keeps the call below from using an
    // empty one. This comes before the conversion, so a bad value for such a field still reports
    // read-only.
    if (slot->field->readOnly || !slot->field->set)
        return "set: " + slot->description + " is read-only";
    auto value = ScenarioTokenToValue(slot->field->type, cmd.args[2], scene(), error);
    if (!value) return "set " + slot->description + ": " + error;
    // The setter may refuse a value that converted well, so its answer is checked and the text as
    // given is quoted back.
    if (!slot->field->set(*slot->owner, *value)) {
        return "set " + slot->description + ": the field did not take " +
               QuoteScenarioText(cmd.arg(2));
    }
    return std::nullopt;
}

ScenarioRunner::Failure ScenarioRunner::DoButton(const ScenarioCommand& cmd) {
    std::string error;
    Button* button = ResolveButton(scene(), cmd.arg(0), error);
    // Starts false when no button was found, which skips all three verbs and keeps the null
    // pointer from being followed.
    bool ok = button != nullptr;
    if (ok && cmd.verb == "press") ok = ClickButton(*button, error);
    if (ok && cmd.verb == "down") ok = PressButtonDown(*button, error);
    if (ok && cmd.verb == "up") ok = ReleaseButton(*button, error);
    if (!ok) return cmd.verb + " " + cmd.arg(0) + ": " + error;
    return std::nullopt;
}

ScenarioRunner::Failure ScenarioRunner::DoPointer(const ScenarioCommand& cmd) {
    std::string error;
    // Any verb other than "tap" is treated as a look, so the caller must send only those two here.
    const bool ok = cmd.verb == "tap" ? TapObject(scene(), cmd.arg(0), error)
                                      : LookAtObject(scene(), cmd.arg(0), error);
    if (!ok) return cmd.verb + " " + cmd.arg(0) + ": " + error;
    return std::nullopt;
}

}  // namespace vk

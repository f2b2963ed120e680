// `let NAME field TARGET FIELD` captures a value; `$NAME` in later commands stands for it.

#include "platform/core/component.h"
#include "sim/lib/scenario_resolve.h"
#include "sim/lib/scenario_runner.h"
#include "sim/lib/scenario_values.h"

namespace vk {

ScenarioRunner::Failure ScenarioRunner::DoLet(const ScenarioCommand& cmd) {
    std::string error;
    auto target = ResolveScenarioTarget(scene(), cmd.arg(2), error);
    if (!target) return "let " + cmd.arg(0) + ": " + error;
    auto slot = ResolveScenarioField(*target, cmd.arg(3), error);
    if (!slot) return "let " + cmd.arg(0) + ": " + error;
    const Value got = slot->field->get(*slot->owner);
    ScenarioToken token;
    if (const std::string* text = got.Get<std::string>()) {
        // Kept quoted, so a captured "null" or "true" stays a string.
        token = {*text, true};
    } else {
        token = {DescribeScenarioValue(slot->field->type, got), false};
    }
    variables_[cmd.arg(0)] = std::move(token);
    return std::nullopt;
}

ScenarioCommand ScenarioRunner::WithVariables(const ScenarioCommand& cmd) const {
    ScenarioCommand out = cmd;
    for (ScenarioToken& t : out.args) {
        if (t.quoted || t.text.size() < 2 || t.text[0] != '$') continue;
        // The parser let no unknown name through; a let that failed stopped the script.
        if (auto it = variables_.find(std::string_view(t.text).substr(1)); it != variables_.end())
            t = it->second;
    }
    return out;
}

}  // namespace vk

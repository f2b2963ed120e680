/*
 * Carries out a call wired up in the scene: a component, when set, takes it through its registered
 * operations, otherwise the object handles its one built-in operation, SetActive.
 */
#include "platform/core/binding.h"

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace vk {

bool IsObjectOperation(const std::string& op) {
    return op == "SetActive";
}

bool InvokeBinding(const Binding& b, Log& log) {
    if (b.component) {
        if (b.component->IsDestroyed()) {
            log.Warning("Binding to " + b.op + " skipped: its component is gone.");
            return false;
        }
        return b.component->CallOperation(b.op, b.args);
    }
    if (!b.object || b.object->IsDestroyed()) {
        log.Warning("Binding to " + b.op + " skipped: its object is gone.");
        return false;
    }
    // The match needs exactly one bool argument; SetActive with none or two falls through to the
    // error below.
    if (b.op == "SetActive" && b.args.size() == 1 && b.args[0].Is<bool>()) {
        b.object->SetActive(*b.args[0].Get<bool>());
        return true;
    }
    log.Error("Binding calls unknown object operation " + b.op + " on " + b.object->Path() + ".");
    return false;
}

}  // namespace vk

/*
 * Keeps a scene binding usable when its target may have been destroyed. The constructor notes the
 * object's id and the component's kind; Invoke and TargetOp later find the object by that id and
 * pass the component through LiveComponent before using it.
 */
#include "platform/ui/widget_binding.h"

#include "platform/base/log.h"
#include "platform/core/scene.h"

namespace vk {

WidgetBinding::WidgetBinding(Binding binding) : binding_(std::move(binding)) {
    // The pointers are still good here: bindings are made while the scene is set up.
    if (binding_.component) {
        // The component's owner replaces any object the binding named, so the id leads to where
        // the component lives.
        binding_.object = &binding_.component->gameObject();
        componentKind_ = binding_.component->Type().name;
    }
    if (binding_.object) objectId_ = binding_.object->id();
}

Component* WidgetBinding::LiveComponent(GameObject& object) const {
    // Compares addresses only: a freed component is never touched.
    for (const auto& c : object.components()) {
        // The kind is compared too, since a new component may occupy a freed one's address.
        if (c.get() == binding_.component && !c->IsDestroyed() &&
            c->Type().name == componentKind_) {
            return c.get();
        }
    }
    return nullptr;
}

const OpInfo* WidgetBinding::TargetOp(Scene& scene) const {
    GameObject* object = objectId_ ? scene.FindById(objectId_) : nullptr;
    Component* c = object && binding_.component ? LiveComponent(*object) : nullptr;
    return c ? c->Type().FindOp(binding_.op) : nullptr;
}

bool WidgetBinding::Invoke(Scene& scene, Log& log, const ValueList* args) const {
    GameObject* object = objectId_ ? scene.FindById(objectId_) : nullptr;
    if (!object) {
        log.Warning("Binding to " + binding_.op + " skipped: its object is gone.");
        return false;
    }
    if (binding_.component && !LiveComponent(*object)) {
        log.Warning("Binding to " + binding_.op + " skipped: its component is gone.");
        return false;
    }
    if (!args) return InvokeBinding(binding_, log);
    // Works on a copy, so the stored arguments remain for later calls.
    Binding withArgs = binding_;
    withArgs.args = *args;
    return InvokeBinding(withArgs, log);
}

}  // namespace vk

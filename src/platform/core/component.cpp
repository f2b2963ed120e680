/*
 * Gives a component its reach into the scene, mostly by forwarding through its owner. The scene
 * supplies the clock, services and scheduler, and routines and delayed calls are filed under this
 * component so they can be stopped by owner or by name. GameObject::Attach sets the owner, so
 * these helpers cannot be used from a component's constructor.
 */
#include "platform/core/component.h"

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vk {

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}
const Services& Component::services() const {
    return owner_->scene().services();
}
Log& Component::log() const {
    return *services().log;
}
Random& Component::random() const {
    return owner_->scene().random();
}
const Clock& Component::clock() const {
    return owner_->scene().clock();
}
float Component::deltaTime() const {
    return clock().deltaTime();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    scene().RefreshActive(*owner_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
    // Being disabled does not stop a start; only destruction or an inactive object does, and the
    // caller then gets an empty handle.
    if (destroyed_ || !owner_->activeInHierarchy()) {
        log().Warning("Coroutine couldn't be started because the game object '" + owner_->name +
                      "' is inactive!");
        return {};
    }
    return scene().scheduler().Start(this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    handle.Stop();
    handle = {};
}

void Component::StopCoroutine(const std::string& name) {
    // Routines started without a name carry the empty string, so an empty name is not passed on as
    // one to match.
    if (!name.empty()) scene().scheduler().StopNamed(this, name);
}

void Component::StopAllCoroutines() {
    scene().scheduler().StopOwnerRoutines(this);
}

RoutineHandle Component::Invoke(const std::string& operation, float delay) {
    if (destroyed_) return {};
    // The name is captured by value and looked up only when the delay ends, so a wrong name is
    // logged then. It also labels the call for CancelInvoke and IsInvoking.
    return scene().scheduler().Delay(
        this, delay, [this, operation] { CallOperation(operation); }, operation);
}

RoutineHandle Component::Invoke(std::function<void()> fn, float delay, std::string name) {
    if (destroyed_) return {};
    return scene().scheduler().Delay(this, delay, std::move(fn), std::move(name));
}

RoutineHandle Component::InvokeRepeating(const std::string& operation, float delay, float rate) {
    if (destroyed_) return {};
    return scene().scheduler().Delay(
        this, delay, [this, operation] { CallOperation(operation); }, operation, rate);
}

void Component::CancelInvoke() {
    scene().scheduler().StopOwnerCalls(this);
}

void Component::CancelInvoke(const std::string& operation) {
    scene().scheduler().StopNamed(this, operation);
}

bool Component::IsInvoking(const std::string& operation) const {
    return scene().scheduler().HasNamed(this, operation);
}

bool Component::CallOperation(const std::string& operation, std::span<const Value> args) {
    const OpInfo* op = Type().FindOp(operation);
    // Only the number of arguments is compared, not their types. Invoke by name passes none, so an
    // operation with one parameter fails here once its delay is over.
    if (!op || op->params.size() != args.size()) {
        log().Error(
            "Trying to call " + Type().name + "." + operation + ", which does not exist or takes " +
            (op ? std::to_string(op->params.size()) : std::string("other")) + " arguments.");
        return false;
    }
    op->invoke(*this, args);
    return true;
}

}  // namespace vk

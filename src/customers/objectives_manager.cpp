/*
 * Steps through an ordered list of objectives, with one saved index as its progress. Start loads
 * the index and draws the text and arrow; Update then polls the current entry and, once its
 * condition holds, CompleteObjective hides the marker, moves the index on, saves it and redraws.
 * An index equal to the list's size means that all are done.
 */
#include "customers/objectives_manager.h"
#include "core/game_manager_parts.h"

#include "core/saved_numbers.h"
#include "core/store_purchase.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

constexpr const char* kObjectiveKey = "Objective";

}  // namespace

void Objective::Reflect(TypeBuilder<Objective>& t) {
    t.field("Obj_Detail", &Objective::Obj_Detail)
        .field("Obj_Marker", &Objective::Obj_Marker)
        .field("Obj_Arrow", &Objective::Obj_Arrow)
        .field("DoneWhenKey", &Objective::DoneWhenKey)
        .field("DoneAtStep", &Objective::DoneAtStep);
}

void ObjectivesManager::Awake() {
    scene().RegisterInstance<ObjectivesManager>(this, InstancePolicy::DestroySecond);
}

void ObjectivesManager::Start() {
    const SaveStore* store = services().store;
    currunttaks = store ? LoadSavedInt(*this, kObjectiveKey, 0) : 0;
    SetText();
    EnableArrow();
}

void ObjectivesManager::Update() {
    const Objective* current = Current();
    const SaveStore* store = services().store;
    if (!current || !store) return;
    // The flag has to be exactly 1. An entry with an empty key and no step waits for a call to
    // CompleteObjective.
    const bool byKey =
        !current->DoneWhenKey.empty() && store->LoadInt(current->DoneWhenKey, 0) == 1;
    const auto* tracker = scene().Instance<storePurchase>();
    // A DoneAtStep of 3 is met by step 3 and by later ones, so a step that was jumped over still
    // counts.
    const bool byStep =
        current->DoneAtStep >= 0 && tracker && tracker->OnBoardingNumber >= current->DoneAtStep;
    if (byKey || byStep) CompleteObjective();
}

const Objective* ObjectivesManager::Current() const {
    // The result is nullptr outside the list and also for an empty slot inside it, so callers have
    // to test it.
    if (currunttaks < 0 || currunttaks >= static_cast<int>(AllTask.size())) return nullptr;
    return AllTask[static_cast<std::size_t>(currunttaks)];
}

void ObjectivesManager::SetText() {
    if (!objectiveTXT) return;
    const Objective* current = Current();
    objectiveTXT->text = current ? current->Obj_Detail : kAllDone;
}

void ObjectivesManager::EnableArrow() {
    // The current arrow goes on last, so it stays on even when two entries share one arrow.
    for (const Objective* o : AllTask) {
        if (o) Show(o->Obj_Arrow, false);
    }
    if (const Objective* current = Current()) Show(current->Obj_Arrow, true);
}

void ObjectivesManager::EnableMarker() {
    if (const Objective* current = Current()) Show(current->Obj_Marker, true);
}

void ObjectivesManager::CompleteObjective() {
    // With three entries the index runs from 0 to 3; further calls then change nothing.
    if (currunttaks < 0 || currunttaks >= static_cast<int>(AllTask.size())) return;
    if (const Objective* done = Current()) Show(done->Obj_Marker, false);
    ++currunttaks;
    SetNextObjective();
}

void ObjectivesManager::SetNextObjective() {
    // Saves and shows the index as it stands; CompleteObjective has already moved it on.
    if (SaveStore* store = services().store) store->StoreInt(kObjectiveKey, currunttaks);
    SetText();
    EnableArrow();
}

void ObjectivesManager::Reflect(TypeBuilder<ObjectivesManager>& t) {
    using O = ObjectivesManager;
    t.field("objectiveTXT", &O::objectiveTXT)
        .field("AllTask", &O::AllTask)
        .field("currunttaks", &O::currunttaks)
        .op("SetText", &O::SetText)
        .op("EnableArrow", &O::EnableArrow)
        .op("EnableMarker", &O::EnableMarker)
        .op("CompleteObjective", &O::CompleteObjective)
        .op("SetNextObjective", &O::SetNextObjective)
        .op("GetCurruntObjective", &O::GetCurruntObjective);
}

}  // namespace vk

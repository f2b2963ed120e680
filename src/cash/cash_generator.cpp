/*
 * Moves cash objects through three stages: spawned on a stack, held as children of the hand point,
 * and laid down at a desk or in a vault place. The spawned and the laid-down objects each have a
 * list of positions beside them with matching indices, so an entry must be added to or erased from
 * both. The counts set the height of the next object and have to follow the lists. Changes to the
 * laid-down cash are saved at once, and Start rebuilds those objects from the record. Picking
 * spawned cash and dropping it at the vault also drive the meters of CashDepositFiller, if the
 * scene has one.
 */
#include "cash/cash_generator.h"

#include <limits>

#include "cash/cash_deposit_filler.h"
#include "cash/cash_to_gold_conversion.h"
#include "core/game_events.h"
#include "platform/base/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"

namespace vk {

namespace {

const std::string kDroppedKey = "dropped_positions";

// Left squared, as Nearest only compares distances and the root would not change their order.
float DistanceSquared(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

void CashGenerator::Awake() {
    scene().RegisterInstance<CashGenerator>(this, InstancePolicy::FirstStays);
    // The generated cash's guidance: the gold bar station that pays it out, which a hidden
    // station cannot restore itself.
    scene().events().Subscribe<OnboardingGuidanceRestored>(
        this, [this](const OnboardingGuidanceRestored&) {
            // Only the registered generator answers, so a second one in the scene does not resume
            // the guidance again.
            if (scene().Instance<CashGenerator>() == this)
                CashToGoldConversion::ResumeOnboarding(scene());
        });
}

void CashGenerator::Start() {
    // Comes before the check so that the flag counts restored objects, and before any save, which
    // would write the current list over the record.
    RestoreDropped();
    CheckCashOnWithdrawlTable();
}

// Refreshed every frame, so the methods that change droppedCash need not keep the flag themselves.
void CashGenerator::LateUpdate() {
    CheckCashOnWithdrawlTable();
}

void CashGenerator::CheckCashOnWithdrawlTable() {
    // True while anything is laid down, vault stacks included, as they share this list.
    Cash_WithdrawTable = !droppedCash.empty();
}

// ---- Creating ---------------------------------------------------------------------------------

GameObject* CashGenerator::MakeObject(const Vec3& position) {
    // Callers get null without a template and must stop before they touch their lists.
    if (!cashTemplate) {
        log().Warning("CashGenerator: no cash template to copy.");
        return nullptr;
    }
    return &scene().Instantiate(*cashTemplate, position, QuatIdentity());
}

void CashGenerator::SpawnAt(GameObject* area) {
    if (!area) return;
    // One count for the three stacks, as they are never filled at once.
    const Vec3 at =
        area->transform().position() + pickupOffset * static_cast<float>(spawnedCash.size());
    // The position uses the list size from before the push: the first object lies at the area
    // itself and, with the default offset, the fourth lies 0.3 above it.
    GameObject* made = MakeObject(at);
    if (!made) return;
    spawnedCash.push_back(made);
    spawnedPositions.push_back(at);
}

void CashGenerator::SpawnCash() {
    SpawnAt(spawnArea);
}

void CashGenerator::SpawnCashLoanRec() {
    SpawnAt(LoanRecDropArea);
}

void CashGenerator::SpawnCashBills() {
    SpawnAt(BillsDropArea);
}

// ---- Picking ----------------------------------------------------------------------------------

namespace {

// The index of the object nearest `from`, the first one on a tie; -1 for none.
int Nearest(const std::vector<GameObject*>& objects, const Vec3& from) {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Null entries are passed over, so the result can be -1 even for a list that is not empty.
        if (!objects[i]) continue;
        const float d = DistanceSquared(objects[i]->transform().position(), from);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

void CashGenerator::PickNearestCash() {
    if (spawnedCash.empty() || !handPosition) return;
    // Measured from the hand point, the same point the object is then moved to.
    const int i = Nearest(spawnedCash, handPosition->transform().position());
    if (i < 0) return;
    GameObject* picked = spawnedCash[static_cast<std::size_t>(i)];
    // Stacks on what is already held: with two picked before it and the default offset, this one
    // goes 0.2 above the hand point.
    picked->transform().SetPosition(handPosition->transform().position() +
                                    pickupOffset * static_cast<float>(pickedCashCount));
    picked->transform().SetParent(&handPosition->transform(), true);
    spawnedCash.erase(spawnedCash.begin() + i);
    spawnedPositions.erase(spawnedPositions.begin() + i);
    ++pickedCashCount;
    // Takes the newest amount off the deposit meter and leaves it in amountToDecrease, where a
    // later vault drop finds it.
    if (auto* meters = scene().Instance<CashDepositFiller>()) meters->DecreaseAmount();
}

// Takes a laid-down object back into the hand. Unlike PickNearestCash it leaves the deposit meter
// alone, and it saves, because the record holds laid-down cash only.
void CashGenerator::PickDroppedCash() {
    if (droppedCash.empty()) {
        log().Info("No dropped cash to pick.");
        return;
    }
    if (!handPosition) return;
    const int i = Nearest(droppedCash, handPosition->transform().position());
    if (i < 0) return;
    GameObject* picked = droppedCash[static_cast<std::size_t>(i)];
    picked->transform().SetPosition(handPosition->transform().position() +
                                    pickupOffset * static_cast<float>(pickedCashCount));
    picked->transform().SetParent(&handPosition->transform(), true);
    droppedCash.erase(droppedCash.begin() + i);
    droppedPositions.erase(droppedPositions.begin() + i);
    ++pickedCashCount;
    if (droppedCashCount > 0) --droppedCashCount;
    SaveDroppedPositions();
}

// Counts the actual children, not pickedCashCount. An object destroyed this frame would still
// count while attached, which is one more reason why RemovePickedCash detaches it first.
int CashGenerator::HeldCount() const {
    return handPosition ? static_cast<int>(handPosition->transform().childCount()) : 0;
}

GameObject* CashGenerator::LastHeld() const {
    if (!handPosition) return nullptr;
    // The search runs from the last child, the one attached most recently. The counter stays one
    // above the index, so that the unsigned value can end the loop at 0 without wrapping.
    Transform& hand = handPosition->transform();
    // Destroyed children linger until the frame ends; skip them.
    for (std::size_t i = hand.childCount(); i > 0; --i) {
        Transform* c = hand.GetChild(i - 1);
        if (c && !c->gameObject().IsDestroyed()) return &c->gameObject();
    }
    return nullptr;
}

// ---- Laying down ------------------------------------------------------------------------------

void CashGenerator::LayDown(GameObject* area) {
    GameObject* held = LastHeld();
    // Checked before anything changes: with an empty hand or no area, the lists, counts and record
    // stay as they are.
    if (!held || !area) return;
    Vec3 at = area->transform().position();
    // Only the y part of the offset is used, so a desk stack is vertical. The count is read before
    // it goes up: with three laid down, the next lies 0.3 above the area by default. Both desk
    // areas use this one count.
    at.y += pickupOffset.y * static_cast<float>(droppedCashCount);
    // Off the hand first, as a child would go on following it.
    held->transform().SetParent(nullptr, true);
    held->transform().SetPosition(at);
    held->transform().SetRotation(QuatIdentity());
    droppedCash.push_back(held);
    droppedPositions.push_back(at);
    if (pickedCashCount > 0) --pickedCashCount;
    ++droppedCashCount;
    // Saved last, because the record is written from droppedPositions as it then stands.
    SaveDroppedPositions();
}

void CashGenerator::DropCash() {
    LayDown(dropArea);
}

void CashGenerator::DropLoanCash() {
    LayDown(LoanDropArea);
}

bool CashGenerator::VaultFull() const {
    // Whole division moves on after each ten objects: three places are full at 30. With no places
    // at all the vault counts as full from the start.
    return droppedCashCountVault / kPerVaultPlace >= static_cast<int>(dropPositions.size());
}

void CashGenerator::DropCashAtVault() {
    GameObject* held = LastHeld();
    if (!held) {
        log().Info("No cash in hand to drop.");
        return;
    }
    if (dropPositions.empty()) {
        log().Info("No drop positions available.");
        return;
    }
    // Place and level come from the same count. At 23, 23 / 10 selects index 2, the third place,
    // and 23 % 10 puts the object on level 3, by default 0.3 above the base.
    const int place = droppedCashCountVault / kPerVaultPlace;
    if (place >= static_cast<int>(dropPositions.size())) {
        log().Info("All drop positions are filled.");
        return;
    }
    GameObject* base = dropPositions[static_cast<std::size_t>(place)];
    if (!base) return;
    // Comes after all the checks, so a refused drop leaves the vault meter unchanged. The amount
    // is the one DecreaseAmount last took off the deposit meter.
    if (auto* meters = scene().Instance<CashDepositFiller>()) {
        meters->AddToVault(meters->amountToDecrease);
    }
    Vec3 at = base->transform().position();
    at.y += pickupOffset.y * static_cast<float>(droppedCashCountVault % kPerVaultPlace);
    held->transform().SetParent(nullptr, true);
    held->transform().SetPosition(at);
    held->transform().SetRotation(QuatIdentity());
    droppedCash.push_back(held);
    droppedPositions.push_back(at);
    // The vault has its own count, so its stacks do not raise the next object laid at a desk.
    ++droppedCashCountVault;
    if (pickedCashCount > 0) --pickedCashCount;
    SaveDroppedPositions();
}

// ---- Removing ---------------------------------------------------------------------------------

void CashGenerator::RemoveDroppedCash() {
    if (droppedCash.empty()) return;
    // The object laid down last goes first. A null entry still leaves both lists, which keeps
    // their indices matched.
    if (GameObject* last = droppedCash.back()) scene().Destroy(*last);
    droppedCash.pop_back();
    droppedPositions.pop_back();
    if (droppedCashCount > 0) --droppedCashCount;
    log().Info("Dropped cash count: " + std::to_string(droppedCashCount));
    SaveDroppedPositions();
}

void CashGenerator::RemovePickedCash() {
    GameObject* held = LastHeld();
    if (!held) return;
    // Out of the hand now, so the next pick stacks where this one was.
    held->transform().SetParent(nullptr, true);
    scene().Destroy(*held);
    // Nothing is saved here, as held cash is not part of the record.
    if (pickedCashCount > 0) --pickedCashCount;
}

// ---- Saved positions --------------------------------------------------------------------------

void CashGenerator::SaveDroppedPositions() {
    SaveStore* store = services().store;
    if (!store) return;
    // The whole list is written each time. Once it is empty the key holds an empty string, which
    // ParsePositions accepts as no positions.
    const std::string value = FormatPositions(droppedPositions);
    store->StoreString(kDroppedKey, value);
    store->Flush();
    log().Info("Saved dropped positions: " + value);
}

bool CashGenerator::NearVaultPlace(const Vec3& p) const {
    constexpr float kColumn = 0.25f;  // horizontal reach of one vault column
    for (GameObject* place : dropPositions) {
        if (!place) continue;
        const Vec3 b = place->transform().position();
        const float dx = p.x - b.x;
        const float dz = p.z - b.z;
        // Squares are compared to avoid the root: an object 0.2 and 0.1 off the base gives 0.05,
        // within 0.0625, but 0.2 and 0.2 gives 0.08 and is out. Height has no upper limit, so
        // every level of a stack matches, and the 0.01 tolerates rounding at the lowest one.
        if (dx * dx + dz * dz <= kColumn * kColumn && p.y >= b.y - 0.01f) return true;
    }
    return false;
}

void CashGenerator::RestoreDropped() {
    const SaveStore* store = services().store;
    if (!store || !store->Contains(kDroppedKey)) return;
    std::vector<Vec3> positions;
    std::string why;
    if (!ParsePositions(store->LoadString(kDroppedKey), positions, why)) {
        // Left in the store as it is: only a change of the laid-down cash writes the key again.
        log().Warning("CashGenerator: saved \"" + kDroppedKey + "\" read as none: " + why);
        return;
    }
    for (const Vec3& p : positions) {
        // The saved position already includes the height in the stack, so no offset is added.
        GameObject* made = MakeObject(p);
        // Only a missing template gives null, and it would for every further position too.
        if (!made) return;
        droppedCash.push_back(made);
        droppedPositions.push_back(p);
        // The record does not say which stack an object was on: one standing in a vault column
        // continues the vault's count, any other the desks'.
        if (NearVaultPlace(p)) {
            // Twelve objects found in vault columns bring this to 12, so the next vault drop goes
            // to the second place, on level 2.
            ++droppedCashCountVault;
        } else {
            ++droppedCashCount;
        }
    }
}

void CashGenerator::Reflect(TypeBuilder<CashGenerator>& t) {
    t.field("cashTemplate", &CashGenerator::cashTemplate)
        .field("spawnArea", &CashGenerator::spawnArea)
        .field("LoanRecDropArea", &CashGenerator::LoanRecDropArea)
        .field("BillsDropArea", &CashGenerator::BillsDropArea)
        .field("dropArea", &CashGenerator::dropArea)
        .field("LoanDropArea", &CashGenerator::LoanDropArea)
        .field("dropPositions", &CashGenerator::dropPositions)
        .field("handPosition", &CashGenerator::handPosition)
        .field("pickupOffset", &CashGenerator::pickupOffset)
        .field("spawnedCash", &CashGenerator::spawnedCash)
        .field("droppedCash", &CashGenerator::droppedCash)
        .field("pickedCashCount", &CashGenerator::pickedCashCount)
        .field("droppedCashCount", &CashGenerator::droppedCashCount)
        .field("droppedCashCountVault", &CashGenerator::droppedCashCountVault)
        .field("Cash_WithdrawTable", &CashGenerator::Cash_WithdrawTable)
        .readonly("spawnedCount",
                  [](const CashGenerator& g) { return static_cast<int>(g.spawnedCash.size()); })
        .readonly("droppedCount",
                  [](const CashGenerator& g) { return static_cast<int>(g.droppedCash.size()); })
        .readonly("HeldCount", [](const CashGenerator& g) { return g.HeldCount(); })
        .op("SpawnCash", &CashGenerator::SpawnCash)
        .op("SpawnCashLoanRec", &CashGenerator::SpawnCashLoanRec)
        .op("SpawnCashBills", &CashGenerator::SpawnCashBills)
        .op("PickNearestCash", &CashGenerator::PickNearestCash)
        .op("PickDroppedCash", &CashGenerator::PickDroppedCash)
        .op("DropCash", &CashGenerator::DropCash)
        .op("DropLoanCash", &CashGenerator::DropLoanCash)
        .op("DropCashAtVault", &CashGenerator::DropCashAtVault)
        .op("RemoveDroppedCash", &CashGenerator::RemoveDroppedCash)
        .op("RemovePickedCash", &CashGenerator::RemovePickedCash)
        .op("CheckCashOnWithdrawlTable", &CashGenerator::CheckCashOnWithdrawlTable);
}

}  // namespace vk

/*
 * Scatters trash bags over the floor, clears them away and handles the hiring of the cleaner. A
 * new day starts the Scatter routine, whose SpawnObject calls add bags at the back of trashList;
 * use of the bin leads through removeTrashfromHand to removeTrash, which takes them from the
 * front. isEmployeHired, read from the save in Start or set by Unlock, decides whether bags can be
 * removed and which layer they get. The purchase panel charges the coins and calls Unlock.
 */
#include "staff/trash_manager.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/game_manager_parts.h"
#include "core/score_manager.h"
#include "platform/base/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/store/save_store.h"
#include "staff/staff_parts.h"

namespace vk {

namespace {

constexpr int kCleaningStep = 1;

void SetLayer(GameObject* o, int layer) {
    if (o) o->layer = layer;
}

}  // namespace

void TrashManager::Awake() {
    scene().RegisterInstance<TrashManager>(this, InstancePolicy::FirstStays);
    // Each morning leaves a few bags behind in the hall once the bank is running.
    scene().events().Subscribe<NewDayBegan>(this, [this](const NewDayBegan&) {
        // Bags start at onboarding step 2. A scene without a storePurchase reports step 0 and so
        // gets none.
        if (OnboardingStep(scene()) > kCleaningStep && bagsPerDay > 0)
            SpawnObjectsWithDelay(bagsPerDay, scatterSize);
    });
}

void TrashManager::OnEnable() {}

void TrashManager::Start() {
    scene().events().Subscribe<TrashBinUsed>(
        this, [this](const TrashBinUsed&) { removeTrashfromHand(); });
    isEmployeHired = SavedCount(scene(), employeeKeys) == 1;
    if (isEmployeHired) Show(CleanerEmployee, true);
}

void TrashManager::Unlock() {
    if (SaveStore* store = services().store; store && !employeeKeys.empty()) {
        store->StoreInt(employeeKeys, 1);
        store->Flush();
    }
    Show(CleanerEmployee, true);
    isEmployeHired = true;
    // Covers the bags already lying about; SpawnObject does the same for those that come after the
    // hire. A change of layer has to be made in both places.
    for (GameObject* bag : trashList) SetLayer(bag, GameManager::kDefaultLayer);
}

void TrashManager::removeTrashfromHand() {
    SetLayer(trashBin, GameManager::kDefaultLayer);
    removeTrash();
}

void TrashManager::removeTrash() {
    // Until the cleaner is hired, using the bin removes no bag and adds nothing to the count.
    if (!isEmployeHired || trashList.empty()) return;
    // Taken out before the erase, which drops the only pointer the list holds to this bag. An
    // entry that is null or already destroyed is still dropped and counted; only the Destroy call
    // is left out.
    GameObject* oldest = trashList.front();
    trashList.erase(trashList.begin());
    if (oldest && !oldest->IsDestroyed()) scene().Destroy(*oldest);
    carried_ += 1;
}

void TrashManager::SpawnObjectsWithDelay(int spawnCount, Vec3 planeSize) {
    if (spawnCount <= 0) return;
    StartCoroutine(Scatter(spawnCount, planeSize), "SpawnObjectsWithDelay");
}

// The first bag falls at once and the wait comes before each later one: 3 bags with a delay of 1
// appear at about 0, 1 and 2 seconds. planeSize is passed by value, so the routine has its own
// copy across the waits.
Routine TrashManager::Scatter(int spawnCount, Vec3 planeSize) {
    for (int i = 0; i < spawnCount; ++i) {
        if (i > 0) co_await WaitForSeconds(spawnDelay);
        SpawnObject(planeSize);
    }
}

void TrashManager::SpawnObject(Vec3 planeSize) {
    if (!trashBag || !plane) {
        log().Warning("TrashManager: no bag template or floor area to scatter over.");
        return;
    }
    const Vec3 at = plane->transform().position();
    // planeSize holds full widths centred on the plane. The default 10 by 6 gives offsets from -5
    // to 5 in x and -3 to 3 in z; its y is not used, as bags lie at the plane's own height.
    const Vec3 pos(at.x + random().Range(-planeSize.x / 2.0f, planeSize.x / 2.0f), at.y,
                   at.z + random().Range(-planeSize.z / 2.0f, planeSize.z / 2.0f));
    GameObject& bag = scene().Instantiate(*trashBag, pos, QuatIdentity());
    trashList.push_back(&bag);
    const SaveStore* store = services().store;
    // hintShown_ keeps the hint to one showing per run, as it is not saved. Across runs the saved
    // "trashOnboard" value decides, and the two other onboarding flags must both be 1 first.
    if (!hintShown_ && store && store->LoadInt("trashOnboard") == 0 &&
        store->LoadInt("patrolFillOnboardComplete") == 1 && store->LoadInt("customer") == 1) {
        hintShown_ = true;
        Show(TextBox, true);
    }
    if (isEmployeHired) SetLayer(&bag, GameManager::kDefaultLayer);
}

void TrashManager::Reflect(TypeBuilder<TrashManager>& t) {
    using T = TrashManager;
    t.field("trashBag", &T::trashBag)
        .field("trashList", &T::trashList)
        .field("plane", &T::plane)
        .field("spawnDelay", &T::spawnDelay)
        .field("CleanerEmployee", &T::CleanerEmployee)
        .field("employeeKeys", &T::employeeKeys)
        .field("cleanerEmployeeP", &T::cleanerEmployeeP)
        .field("isEmployeHired", &T::isEmployeHired)
        .field("trashBin", &T::trashBin)
        .field("TextBox", &T::TextBox)
        .field("bagsPerDay", &T::bagsPerDay)
        .field("scatterSize", &T::scatterSize)
        .readonly("bagsCarried", [](const T& m) { return m.bagsCarried(); })
        .op("Unlock", &T::Unlock)
        .op("removeTrashfromHand", &T::removeTrashfromHand)
        .op("removeTrash", &T::removeTrash)
        .op("SpawnObjectsWithDelay", &T::SpawnObjectsWithDelay)
        .op("SpawnObject", &T::SpawnObject);
}

void OpenCleanerPurchasePanel::Hire() {
    auto* trash = scene().Instance<TrashManager>();
    auto* score = scene().Instance<ScoreManager>();
    GameManager* gm = Manager(scene());
    if (!trash || !score) {
        log().Warning("OpenCleanerPurchasePanel: no trash manager or currencies.");
        return;
    }
    // Comes before any payment, so pressing the button again after a hire costs nothing.
    if (trash->isEmployeHired) return;
    if (score->TotalCoins > static_cast<float>(trash->cleanerEmployeeP)) {
        if (gm) {
            // Switched off and on again so that the effect restarts even if it is still active
            // from an earlier use.
            Show(gm->panels.confettiParticle, false);
            Show(gm->panels.confettiParticle, true);
        }
        trash->Unlock();
        score->Subpoint(trash->cleanerEmployeeP);
    } else if (gm) {
        gm->openShop();
    }
}

void OpenCleanerPurchasePanel::Reflect(TypeBuilder<OpenCleanerPurchasePanel>& t) {
    t.op("Hire", &OpenCleanerPurchasePanel::Hire);
}

void checkonboarding::Start() {
    const SaveStore* store = services().store;
    // Looked at once, in Start: a change of the flag during play does not hide the hint here until
    // a component of this kind starts again.
    if (!store || store->LoadInt("trashOnboard") != 1) return;
    // The hint is taken to be the first child, so the order of children under this object matters.
    if (Transform* hint = transform().GetChild(0)) hint->gameObject().SetActive(false);
}

void checkonboarding::Reflect(TypeBuilder<checkonboarding>& t) {
    (void)t;
}

}  // namespace vk

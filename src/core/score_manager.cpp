/*
 * Keeps the player's cash and diamonds, saves each change and shows it with sounds, labels and
 * spawned effects. Cash goes through MoveMoney with this object as the holder, and ApplyMoney puts
 * the delta into the total and saves it; diamonds are changed and saved directly. TextUpdate and
 * LoadCurrencies overwrite the fields from the store before they show them, so a change has to be
 * saved before either runs. Gains reach the labels later, from coroutines, while spending
 * refreshes them at once.
 */
#include "core/score_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/bank_drawer.h"
#include "core/coin_animator.h"
#include "core/money_ledger.h"
#include "core/money_move.h"
#include "core/saved_numbers.h"
#include "platform/base/log.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"

namespace vk {

float ScoreManager::Coins = 0.0f;

namespace {

constexpr const char* kTotalMoneyKey = "TotalMoney";
constexpr const char* kDiamondsKey = "Diamonds";
constexpr float kGainDisplayDelay = 2.0f;  // after the icon's spawn interval
constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalf = 0.15f;

std::string FloatText(float v) {
    char buf[64];
    // Gives the shortest text that reads back as the same float. No terminator is written, so the
    // string is built from the end pointer.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string CashText(float amount) {
    // The size test comes before the cast because converting a float that long long can't hold is
    // undefined; infinity equals its own floor, so it needs the finite test. 250.0f gives "250",
    // 2.5f gives "2.5".
    if (std::isfinite(amount) && std::floor(amount) == amount && std::abs(amount) < 1e15f) {
        return std::to_string(static_cast<long long>(amount));
    }
    return FloatText(amount);
}

void ScoreManager::Awake() {
    scene().RegisterInstance<ScoreManager>(this, InstancePolicy::LastWins);
    // Both calls load as well as show, so the balances come from the save from here on; without a
    // store they are 0.
    TextUpdate();
    LoadCurrencies();
}

void ScoreManager::Update() {
    // Debug keys of a hardware keyboard.
    const Input* input = services().input;
    if (!input) return;
    if (input->GetButtonDown("I")) {
        AddPointsFor(100.0f, MoneyReason::Debug);
        AddDiamonds(1);
    }
    if (input->GetButtonDown("O")) {
        SubpointFor(100, MoneyReason::Debug);
        SpendDiamonds(1);
    }
}

BankDrawer* ScoreManager::VaultDrawer() const {
    // nullptr covers both an unset Vault and an object without a BankDrawer, so callers need one
    // check.
    return Vault ? Vault->GetComponent<BankDrawer>() : nullptr;
}

void ScoreManager::AddPoints(float pointsToAdd) {
    AddPointsFor(pointsToAdd, MoneyReason::CashGain);
}

void ScoreManager::Subpoint(int pointsToAdd) {
    SubpointFor(pointsToAdd, MoneyReason::CashSpend);
}

void ScoreManager::AddPointsFor(float pointsToAdd, MoneyReason why) {
    // A loss must go through Subpoint so the vault moves with it; a NaN would stick forever;
    // money is whole dollars.
    if (!std::isfinite(pointsToAdd) || pointsToAdd < 0.0f ||
        !std::isfinite(TotalCoins + pointsToAdd) || std::floor(pointsToAdd) != pointsToAdd) {
        log().Error("AddPoints failed: invalid amount " + FloatText(pointsToAdd) + ".");
        return;
    }
    // Records the amount asked for, even when only part of it fits under kMaxCash.
    Coins = pointsToAdd;
    // With 16777000 held the room is 216, so adding 500 moves 216 and warns once per instance.
    const std::int64_t room = kMaxCash - MoneyHeld();
    std::int64_t amount = room;
    // Compared as doubles, before the cast: a huge float such as 1e30 doesn't fit an int64, and
    // converting it would be undefined.
    if (static_cast<double>(pointsToAdd) <= static_cast<double>(room)) {
        amount = static_cast<std::int64_t>(pointsToAdd);
    } else if (!warnedFull_) {
        warnedFull_ = true;
        log().Warning("AddPoints: the cash total stops at " + std::to_string(kMaxCash) +
                      "; the rest of " + FloatText(pointsToAdd) + " is not added.");
    }
    // Flushed at once: the vault the cash came into is already on disk, and a game killed
    // before the next flush would come back with the cash total short of the vault.
    if (amount == 0 || MoveMoney(scene(), nullptr, this, amount, why) != MoneyMoveResult::Moved) {
        SaveTotal();
    }
    if (animBoxTXT) animBoxTXT->text = CashText(pointsToAdd);
    MoneySound();
    // The balance has changed already, but its label waits for this routine, which refreshes it
    // after the icon has had its time.
    StartCoroutine(CashGainRoutine());
    StartCoroutine(AmountRoutine(cashGainAmount, CcanvasRect, pointsToAdd));
}

void ScoreManager::SubpointFor(int pointsToAdd, MoneyReason why) {
    if (pointsToAdd < 0) {
        log().Error("Subpoint failed: negative amount " + std::to_string(pointsToAdd) + ".");
        return;
    }
    const float amount = static_cast<float>(pointsToAdd);
    // Returns before anything is touched: Coins, the labels, the cash and the vault all stay as
    // they were. The caller gets no result, so it has to compare the balance itself.
    if (MoneyHeld() < pointsToAdd) return;  // the callers show their own messages
    // Lives until the function returns, so it spans both the cash move and the vault withdrawal.
    const MoneyScope spent(scene(), "Subpoint", this, pointsToAdd);
    Coins = amount;
    if (CoinText) CoinText->text = CashText(amount);
    if (pointsToAdd == 0 ||
        MoveMoney(scene(), this, nullptr, pointsToAdd, why) != MoneyMoveResult::Moved) {
        SaveTotal();
    }
    MoneySound();
    // Reads the total back from the store, so it must come after the save above; earlier it would
    // bring back the old total.
    TextUpdate();
    if (BankDrawer* vault = VaultDrawer()) {
        vault->DrawerWithdrawFor(pointsToAdd, why);
    } else {
        log().Warning("Subpoint: no vault counter to withdraw from.");
    }
    StartCoroutine(AmountRoutine(cashLossAmount, CcanvasRect, amount));
}

std::int64_t ScoreManager::MoneyHeld() const {
    // Whole and within 0..kMaxCash once loaded; the guards keep a stray value from being UB.
    if (!std::isfinite(TotalCoins) || TotalCoins <= 0.0f) return 0;
    // 2^24 is exact as a float, so this comparison is right at the limit itself.
    if (TotalCoins >= static_cast<float>(kMaxCash)) return kMaxCash;
    return static_cast<std::int64_t>(TotalCoins);
}

void ScoreManager::ApplyMoney(std::int64_t delta) {
    // Starts from MoneyHeld, so a NaN or negative total counts as 0. There is no clamp here: the
    // caller must keep the result within 0 to kMaxCash, where every whole number is exact as a
    // float.
    TotalCoins = static_cast<float>(MoneyHeld() + delta);
    SaveTotal();
}

void ScoreManager::SaveTotal() {
    if (SaveStore* store = services().store) {
        // A negative total is stored as 0.
        store->StoreFloat(kTotalMoneyKey, std::max(TotalCoins, 0.0f));
        store->Flush();
    }
}

void ScoreManager::AddCash(int cash) {
    if (cash < 0) {
        log().Error("AddCash failed: negative amount " + std::to_string(cash) + ".");
        return;
    }
    BankDrawer* vault = VaultDrawer();
    if (!vault) {
        log().Warning("AddCash: no vault counter.");
        return;
    }
    if (!vault->DrawerCanDeposit(cash)) return;
    // The deposit is judged by how the drawer's money changed: with 900 before and 100 deposited,
    // AddPoints runs only if the drawer now holds 1000. The vault goes first so that a refused
    // deposit adds nothing to the cash total.
    const int before = vault->DrawerMoney();
    vault->DrawerDeposit(cash);
    // Only cash that really reached the vault counts.
    if (vault->DrawerMoney() - before != cash) return;
    AddPoints(static_cast<float>(cash));
}

void ScoreManager::AddDiamonds(int amount) {
    if (amount < 0) {
        log().Error("AddDiamonds failed: negative amount " + std::to_string(amount) + ".");
        return;
    }
    // Summed in 64 bits so that the test itself can't overflow. Unlike cash, which is added up to
    // its limit, diamonds are refused as a whole.
    if (static_cast<std::int64_t>(diamonds) + amount > std::numeric_limits<int>::max()) {
        log().Error("AddDiamonds failed: the count would overflow.");
        return;
    }
    // The label is not updated here; the routine reloads the count at its end, and SaveCurrencies
    // below has stored it by then.
    StartCoroutine(DiamondGainRoutine(amount));
    diamonds += amount;
    SaveCurrencies();
    StartCoroutine(AmountRoutine(diamondGainAmount, DcanvasRect, static_cast<float>(amount)));
}

bool ScoreManager::SpendDiamonds(int amount) {
    if (amount < 0) {
        log().Error("SpendDiamonds failed: negative amount " + std::to_string(amount) + ".");
        return false;
    }
    if (diamonds < amount) return false;
    diamonds -= amount;
    SaveCurrencies();
    // Rereads the count and refreshes the label at once. Before the save it would restore the
    // count from before the spending.
    LoadCurrencies();
    StartCoroutine(AmountRoutine(diamondLossAmount, DcanvasRect, static_cast<float>(amount)));
    return true;
}

void ScoreManager::TextUpdate() {
    // Replaces TotalCoins with the stored value, clamped to its range, so a change that was not
    // saved is lost here.
    TotalCoins = LoadSavedFloat(*this, kTotalMoneyKey, 0.0f);
    ShowTotal();
}

void ScoreManager::LoadCurrencies() {
    diamonds = LoadSavedInt(*this, kDiamondsKey, 0);
    ShowDiamonds();
}

void ScoreManager::SaveCurrencies() {
    SaveStore* store = services().store;
    if (!store) return;
    store->StoreInt(kDiamondsKey, diamonds);
    store->Flush();
}

void ScoreManager::MoneySound() {
    const SaveStore* store = services().store;
    // A non-zero "SoundOnPref" silences the clip; 0, which is also the default for a missing key,
    // lets it play, and so does running without a store.
    if (store && store->LoadInt("SoundOnPref", 0) != 0) return;
    if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(coins, 0.5f);
}

// This and the four methods below only show an effect; no balance, save or ledger entry changes.
void ScoreManager::AddBonus(float amount) {
    StartCoroutine(AmountRoutine(cashGainAmount, CcanvasRect, amount));
}

void ScoreManager::SubBonus(float amount) {
    StartCoroutine(AmountRoutine(cashLossAmount, CcanvasRect, amount));
}

void ScoreManager::AddDiamond_text(float amount) {
    StartCoroutine(AmountRoutine(diamondGainAmount, DcanvasRect, amount));
}

void ScoreManager::SubDiamond_text(float amount) {
    StartCoroutine(AmountRoutine(diamondLossAmount, DcanvasRect, amount));
}

void ScoreManager::LevelUp_text() {
    StartCoroutine(AmountRoutine(levelGainAmount, LevelcanvasRect, 1.0f));
}

void ScoreManager::reset() {
    SaveStore* store = services().store;
    if (!store) return;
    // Clears the whole store, not just the two currencies. TotalCoins and diamonds keep their
    // values in memory until they are loaded again.
    store->ClearAll();
    store->Flush();
}

Routine ScoreManager::CashGainRoutine() {
    SpawnEffect(cashGainIcon, canvasRect, "cash gain icon");
    // With the default interval the label pulses and updates about 0.1 + 2 = 2.1 seconds after the
    // gain.
    co_await WaitForSeconds(spawnInter);
    co_await WaitForSeconds(kGainDisplayDelay);
    PulseCoinText();
    // Shows the stored total of this moment, so the last gain to land shows the final sum.
    TextUpdate();
}

Routine ScoreManager::DiamondGainRoutine(int icons) {
    // Icons appear one at a time: three at the default interval take about 0.3 seconds, and the
    // label follows 2 seconds later. With 0 icons only the final delay and the reload remain.
    for (int i = 0; i < icons; ++i) {
        SpawnEffect(diamondGainIcon, canvasRect, "diamond gain icon");
        co_await WaitForSeconds(spawnInterval);
    }
    co_await WaitForSeconds(kGainDisplayDelay);
    LoadCurrencies();
}

Routine ScoreManager::AmountRoutine(const ObjectTemplate* effect, GameObject* canvas,
                                    float amount) {
    if (GameObject* made = SpawnEffect(effect, canvas, "amount effect")) {
        // An effect without a CoinAnimator is still shown, just without its amount.
        if (auto* anim = made->GetComponent<CoinAnimator>()) anim->SetBonusText(amount);
    }
    // The routine needs at least one co_await to be a coroutine at all.
    co_await NextFrame();
}

GameObject* ScoreManager::SpawnEffect(const ObjectTemplate* effect, GameObject* canvas,
                                      const char* what) {
    if (!effect || !canvas) {
        log().Warning(std::string("ScoreManager: the ") + what + " has no template or canvas.");
        return nullptr;
    }
    Transform& parent = canvas->transform();
    GameObject& made = scene().Instantiate(*effect, parent.position(), parent.rotation(), &parent);
    // Shows the copy whatever active state its template gives it.
    made.SetActive(true);
    return &made;
}

void ScoreManager::PulseCoinText() {
    if (!CoinText) return;
    Transform& tr = CoinText->gameObject().transform();
    TweenManager& tweens = scene().tweens();
    // Ends a pulse still running and resets the scale first. Otherwise a gain landing in mid-pulse
    // would start from, say, 1.1, and the yoyo would return there instead of to 1.
    tweens.KillTarget(&tr);
    tr.SetLocalScale(Vec3(1.0f));
    TweenOptions o;
    o.duration = kPulseHalf;
    o.ease = Ease::OutQuad;
    // One loop out and one back: 0.15 seconds up to 1.2 and 0.15 seconds down to 1.
    o.loops = 2;
    o.loopType = LoopType::Yoyo;
    // The same key KillTarget uses above; without it the next pulse could not find this one.
    o.target = &tr;
    // The lambdas hold a reference to the transform, so it must outlive the tween.
    tweens.Vec3([&tr] { return tr.localScale(); }, [&tr](glm::vec3 s) { tr.SetLocalScale(s); },
                Vec3(kPulseScale), o);
}

void ScoreManager::ShowTotal() {
    if (Totalcoins) Totalcoins->text = CashText(TotalCoins);
}

void ScoreManager::ShowDiamonds() {
    if (DiamondText) DiamondText->text = std::to_string(diamonds);
}

// These names are what lookups by text, such as CallOp and ReadPart, match at run time, so a
// renamed entry fails there and not at compile time. Coins goes through a property because a
// static member has no member pointer.
void ScoreManager::Reflect(TypeBuilder<ScoreManager>& t) {
    t.field("TotalCoins", &ScoreManager::TotalCoins)
        .field("diamonds", &ScoreManager::diamonds)
        .property(
            "Coins", [](const ScoreManager&) { return ScoreManager::Coins; },
            [](ScoreManager&, float v) { ScoreManager::Coins = v; })
        .field("Vault", &ScoreManager::Vault)
        .field("Totalcoins", &ScoreManager::Totalcoins)
        .field("CoinText", &ScoreManager::CoinText)
        .field("animBoxTXT", &ScoreManager::animBoxTXT)
        .field("DiamondText", &ScoreManager::DiamondText)
        .field("coins", &ScoreManager::coins)
        .field("cashGainIcon", &ScoreManager::cashGainIcon)
        .field("diamondGainIcon", &ScoreManager::diamondGainIcon)
        .field("cashGainAmount", &ScoreManager::cashGainAmount)
        .field("cashLossAmount", &ScoreManager::cashLossAmount)
        .field("diamondLossAmount", &ScoreManager::diamondLossAmount)
        .field("diamondGainAmount", &ScoreManager::diamondGainAmount)
        .field("levelGainAmount", &ScoreManager::levelGainAmount)
        .field("canvasRect", &ScoreManager::canvasRect)
        .field("CcanvasRect", &ScoreManager::CcanvasRect)
        .field("DcanvasRect", &ScoreManager::DcanvasRect)
        .field("LevelcanvasRect", &ScoreManager::LevelcanvasRect)
        .field("spawnInter", &ScoreManager::spawnInter)
        .field("spawnInterval", &ScoreManager::spawnInterval)
        .field("bspawnInter", &ScoreManager::bspawnInter)
        .field("MspawnInter", &ScoreManager::MspawnInter)
        .field("DspawnInter", &ScoreManager::DspawnInter)
        .field("DdspawnInter", &ScoreManager::DdspawnInter)
        .field("LvlspawnInter", &ScoreManager::LvlspawnInter)
        .op("AddPoints", &ScoreManager::AddPoints)
        .op("Subpoint", &ScoreManager::Subpoint)
        .op("AddCash", &ScoreManager::AddCash)
        .op("AddDiamonds", &ScoreManager::AddDiamonds)
        .op("SpendDiamonds", &ScoreManager::SpendDiamonds)
        .op("TextUpdate", &ScoreManager::TextUpdate)
        .op("LoadCurrencies", &ScoreManager::LoadCurrencies)
        .op("SaveCurrencies", &ScoreManager::SaveCurrencies)
        .op("MoneySound", &ScoreManager::MoneySound)
        .op("AddBonus", &ScoreManager::AddBonus)
        .op("SubBonus", &ScoreManager::SubBonus)
        .op("AddDiamond_text", &ScoreManager::AddDiamond_text)
        .op("SubDiamond_text", &ScoreManager::SubDiamond_text)
        .op("LevelUp_text", &ScoreManager::LevelUp_text)
        .op("reset", &ScoreManager::reset);
}

}  // namespace vk

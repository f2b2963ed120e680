/*
 * Keeps two running totals with their histories and shows each as a fill bar and a line of text.
 * Deposits join the back of their list and DecreaseAmount takes the newest out again, while vault
 * amounts leave from the oldest end. DecreaseAmount parks what it removed in amountToDecrease,
 * which CashGenerator passes to AddToVault when an object is laid in the vault. A change updates
 * list and total, then redraws, then saves; that order matters because the redraw computes the
 * vault fill that is saved. LoadData has to run before the first change, since SaveData overwrites
 * its keys from the fields.
 */
#include "cash/cash_deposit_filler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "cash/cash_links.h"
#include "core/saved_numbers.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/store/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

const std::string kLastTen = "LastTenAmounts";
const std::string kVaultAmounts = "VaultAmounts";
const std::string kCumulative = "CumulativeAmount";
const std::string kVaultCumulative = "VaultCumulativeAmount";
const std::string kVaultFill = "VaultFillValue";
const std::string kVaultText = "VaultAmountText";
// In characters, not entries; a longer record is refused before any of it is parsed.
constexpr std::size_t kLongestList = 4096;

// A zero or negative whole gives an empty bar instead of a division by zero. The clamp keeps the
// result a valid fill: 5 of 10 gives 0.5, 12 of 10 gives 1.
float Fraction(std::int64_t part, int whole) {
    if (whole <= 0) return 0.0f;
    return std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f);
}

}  // namespace

void CashDepositFiller::Awake() {
    scene().RegisterInstance<CashDepositFiller>(this, InstancePolicy::FirstStays);
}

void CashDepositFiller::Start() {
    LoadData();
}

// ---- Deposit meter ----------------------------------------------------------------------------

void CashDepositFiller::EnterAmount(int amount) {
    // Stops at the int limits, as signed overflow would be undefined.
    cumulativeAmount = cash::SaturatingAdd(cumulativeAmount, amount);
    // Makes room before the push, so the eleventh amount pushes out the first. The total keeps
    // what is dropped here and can therefore exceed the sum of the list.
    if (lastTenAmounts.size() >= kHistory) lastTenAmounts.erase(lastTenAmounts.begin());
    lastTenAmounts.push_back(amount);
    RefreshDeposit();
    SaveData();
}

void CashDepositFiller::DecreaseAmount() {
    if (lastTenAmounts.empty()) {
        log().Warning("No amounts left to decrease!");
        return;
    }
    // Stays set after the call: CashGenerator::DropCashAtVault reads it for the amount to add to
    // the vault meter.
    amountToDecrease = lastTenAmounts.back();
    lastTenAmounts.pop_back();
    // Floored at zero, because list and total are loaded from separate keys and may disagree:
    // taking 80 from a total of 50 leaves 0.
    cumulativeAmount = std::max(0, cumulativeAmount - amountToDecrease);
    RefreshDeposit();
    SaveData();
}

void CashDepositFiller::RefreshDeposit() {
    // The meter counts entries toward maxFillValue, whatever their amounts.
    currentFillValue = Fraction(static_cast<std::int64_t>(lastTenAmounts.size()), maxFillValue);
    if (fillImage) fillImage->SetFillAmount(currentFillValue);
    if (amountText) amountText->text = "Cash: " + std::to_string(cumulativeAmount) + " $";
}

// ---- Vault meter ------------------------------------------------------------------------------

void CashDepositFiller::AddToVault(int amount) {
    // Negative amounts count as zero and the rest is cut to the room left: with 9950 of 10000
    // stored, 100 is entered as 50. The cut value goes into both list and total, so
    // EnterAmountInVault later subtracts what was really added. A full vault still gets an entry,
    // of 0.
    amount = std::max(amount, 0);
    const int room = std::max(0, maxVaultCapacity - vaultCumulativeAmount);
    amount = std::min(amount, room);
    vaultAmounts.push_back(amount);
    vaultCumulativeAmount += amount;
    RefreshVault();
    // The label has a key of its own, which SaveData does not write.
    SaveVaultText();
    SaveData();
}

// Works the vault list as a queue: amounts 30, 50, 20 become 50, 20, and the total falls from 100
// to 70. An empty list changes nothing and saves nothing.
void CashDepositFiller::EnterAmountInVault() {
    if (vaultAmounts.empty()) return;
    const int oldest = vaultAmounts.front();
    vaultAmounts.erase(vaultAmounts.begin());
    vaultCumulativeAmount = std::max(0, vaultCumulativeAmount - oldest);
    RefreshVault();
    SaveVaultText();
    SaveData();
}

void CashDepositFiller::RefreshVault() {
    vaultFillValue = Fraction(vaultCumulativeAmount, maxVaultCapacity);
    if (vaultFillImage) vaultFillImage->SetFillAmount(vaultFillValue);
    if (vaultAmountText) {
        vaultAmountText->text = "Vault Amount: " + std::to_string(vaultCumulativeAmount);
    }
}

void CashDepositFiller::SaveVaultText() {
    SaveStore* store = services().store;
    if (!store) return;
    store->StoreString(kVaultText, "Vault Amount: " + std::to_string(vaultCumulativeAmount));
    store->Flush();
}

// ---- Saved state ------------------------------------------------------------------------------

std::string CashDepositFiller::JoinAmounts(const std::vector<int>& amounts) {
    std::string out;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        // The separator precedes every entry but the first. An empty list gives an empty string,
        // which ParseAmounts reads back as no amounts.
        if (i) out += ',';
        out += std::to_string(amounts[i]);
    }
    return out;
}

bool CashDepositFiller::ParseAmounts(const std::string& record, std::vector<int>& out) {
    out.clear();
    if (record.size() > kLongestList) return false;
    std::string_view rest = record;
    while (!rest.empty()) {
        // On the last entry find gives npos: substr then takes all that is left, and the emptied
        // rest ends the loop.
        const std::size_t cut = rest.find(',');
        std::string_view e = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        while (!e.empty() && (e.front() == ' ' || e.front() == '\t')) e.remove_prefix(1);
        while (!e.empty() && (e.back() == ' ' || e.back() == '\t')) e.remove_suffix(1);
        if (e.empty()) continue;
        int v = 0;
        const auto [end, ec] = std::from_chars(e.data(), e.data() + e.size(), v);
        // from_chars stops at the first character it cannot use, so the end test is what refuses
        // "12x"; a number too large for int shows in ec. One bad entry discards those already
        // read.
        if (ec != std::errc() || end != e.data() + e.size() || v < 0) {
            out.clear();
            return false;
        }
        out.push_back(v);
    }
    return true;
}

void CashDepositFiller::SaveData() {
    SaveStore* store = services().store;
    // Without a store the meters still work, but nothing outlasts the session.
    if (!store) return;
    store->StoreString(kLastTen, JoinAmounts(lastTenAmounts));
    store->StoreString(kVaultAmounts, JoinAmounts(vaultAmounts));
    store->StoreInt(kCumulative, cumulativeAmount);
    store->StoreInt(kVaultCumulative, vaultCumulativeAmount);
    store->StoreFloat(kVaultFill, vaultFillValue);
    store->Flush();
}

void CashDepositFiller::LoadData() {
    const SaveStore* store = services().store;
    if (!store) return;
    // Anything unsound reads as the default with one warning, and stays in the store until
    // the meters next change.
    std::vector<std::string> unsound;
    auto list = [&](const std::string& key, std::vector<int>& into) {
        // A failed parse has already emptied the list, so only the key needs noting.
        if (!ParseAmounts(store->LoadString(key), into)) unsound.push_back(key);
        // Only the deposit list is limited in length. Its newest amounts are at the back, so 12
        // saved ones lose their first two.
        if (into.size() > kHistory && &into == &lastTenAmounts) {
            into.erase(into.begin(), into.end() - static_cast<std::ptrdiff_t>(kHistory));
        }
    };
    list(kLastTen, lastTenAmounts);
    list(kVaultAmounts, vaultAmounts);
    auto sum = [&](const std::string& key, int& into) {
        const int v = LoadSavedInt(scene(), *store, key, 0, SavedIntRange{});
        if (v < 0) {
            unsound.push_back(key);
            into = 0;
        } else {
            into = v;
        }
    };
    sum(kCumulative, cumulativeAmount);
    sum(kVaultCumulative, vaultCumulativeAmount);
    // Clamped before the fill is checked below, since the fallback fill is worked out from this
    // total.
    if (vaultCumulativeAmount > maxVaultCapacity) {
        unsound.push_back(kVaultCumulative);
        vaultCumulativeAmount = maxVaultCapacity;
    }
    vaultFillValue = LoadSavedFloat(scene(), *store, kVaultFill, 0.0f, SavedFloatRange{});
    // NaN compares false with both limits, so isfinite has to catch it.
    if (!std::isfinite(vaultFillValue) || vaultFillValue < 0.0f || vaultFillValue > 1.0f) {
        unsound.push_back(kVaultFill);
        vaultFillValue = Fraction(vaultCumulativeAmount, maxVaultCapacity);
    }
    if (!unsound.empty()) {
        std::string keys;
        for (const std::string& k : unsound) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        log().Warning("CashDepositFiller: saved " + keys + " unsound, read as defaults");
    }
    // The deposit fill has no key: it follows from the number of entries just loaded.
    currentFillValue = Fraction(static_cast<std::int64_t>(lastTenAmounts.size()), maxFillValue);
    if (fillImage) fillImage->SetFillAmount(currentFillValue);
    if (vaultFillImage) vaultFillImage->SetFillAmount(vaultFillValue);
    // With no saved label the text keeps what it already shows.
    if (vaultAmountText && store->Contains(kVaultText)) {
        vaultAmountText->text = store->LoadString(kVaultText);
    }
    if (amountText) amountText->text = "Cash: " + std::to_string(cumulativeAmount) + " $";
}

void CashDepositFiller::Reflect(TypeBuilder<CashDepositFiller>& t) {
    t.field("fillImage", &CashDepositFiller::fillImage)
        .field("amountText", &CashDepositFiller::amountText)
        .field("maxFillValue", &CashDepositFiller::maxFillValue)
        .field("currentFillValue", &CashDepositFiller::currentFillValue)
        .field("cumulativeAmount", &CashDepositFiller::cumulativeAmount)
        .field("lastTenAmounts", &CashDepositFiller::lastTenAmounts)
        .field("vaultFillImage", &CashDepositFiller::vaultFillImage)
        .field("vaultAmountText", &CashDepositFiller::vaultAmountText)
        .field("maxVaultCapacity", &CashDepositFiller::maxVaultCapacity)
        .field("vaultAmounts", &CashDepositFiller::vaultAmounts)
        .field("vaultCumulativeAmount", &CashDepositFiller::vaultCumulativeAmount)
        .field("vaultFillValue", &CashDepositFiller::vaultFillValue)
        .field("amountToDecrease", &CashDepositFiller::amountToDecrease)
        .op("EnterAmount", &CashDepositFiller::EnterAmount)
        .op("DecreaseAmount", &CashDepositFiller::DecreaseAmount)
        .op("AddToVault", &CashDepositFiller::AddToVault)
        .op("EnterAmountInVault", &CashDepositFiller::EnterAmountInVault)
        .op("SaveData", &CashDepositFiller::SaveData)
        .op("LoadData", &CashDepositFiller::LoadData);
}

}  // namespace vk

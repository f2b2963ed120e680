/*
 * Moves a tray between its closed and open pose and shows or hides the cash on it. Awake takes the
 * closed pose from the scene, so it must run before Open or Close. Both set open_ and hand the
 * goal to MoveTo, so IsOpen tells where the tray is heading, not that it has arrived.
 */
#include "cash/cash_tray_open_close.h"

#include <string>
#include <utility>
#include <vector>

#include "cash/cash_links.h"
#include "platform/core/scene.h"

namespace vk {

using cash::SetShown;

void CashTray_openClose::Awake() {
    closedPosition_ = transform().localPosition();
    closedScale_ = transform().localScale();
    // The offset is read only here, while openScale is read at each Open. A closed height of 1
    // with an offset of 5 opens at 6.
    openPosition_ = closedPosition_ + openPositionOffset;
}

void CashTray_openClose::Open() {
    if (open_) return;
    open_ = true;
    MoveTo(openPosition_, openScale, true);
}

void CashTray_openClose::Close() {
    if (!open_) return;
    open_ = false;
    SetShown(CashObject, false);
    MoveTo(closedPosition_, closedScale_, false);
}

void CashTray_openClose::MoveTo(const Vec3& position, const Vec3& scale, bool showCashAtEnd) {
    TweenManager& tweens = scene().tweens();
    // A close while the tray is still opening (or the other way round) takes over from where
    // the tray is; the cash of an interrupted opening never appears.
    tweens.KillTarget(this);

    TweenOptions move;
    move.duration = moveDuration;
    move.ease = easeType;
    // Both tweens carry this target, so the KillTarget call above can stop them together.
    move.target = this;
    // Tied to the move alone, so the cash waits for moveDuration even if scaleDuration is longer.
    if (showCashAtEnd) move.onComplete = [this] { SetShown(CashObject, true); };
    tweens.Vec3([this] { return transform().localPosition(); },
                [this](Vec3 p) { transform().SetLocalPosition(p); }, position, move);

    TweenOptions grow;
    grow.duration = scaleDuration;
    grow.ease = easeType;
    grow.target = this;
    tweens.Vec3([this] { return transform().localScale(); },
                [this](Vec3 s) { transform().SetLocalScale(s); }, scale, grow);
}

void CashTray_openClose::Reflect(TypeBuilder<CashTray_openClose>& t) {
    std::vector<std::pair<std::string, int>> eases;
    for (Ease e : kAllEases) eases.emplace_back(std::string(EaseName(e)), static_cast<int>(e));
    RegisterEnum<Ease>("Ease", std::move(eases));

    using C = CashTray_openClose;
    t.field("openPositionOffset", &C::openPositionOffset)
        .field("moveDuration", &C::moveDuration)
        .field("openScale", &C::openScale)
        .field("scaleDuration", &C::scaleDuration)
        .field("easeType", &C::easeType)
        .field("CashObject", &C::CashObject)
        .readonly("isOpen", [](const C& c) { return c.IsOpen(); })
        .op("Open", &C::Open)
        .op("Close", &C::Close);
}

}  // namespace vk

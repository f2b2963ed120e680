/*
 * Swings a needle between two limits frame by frame, shows the reward under it, and pays out once
 * when it is stopped. Update moves currentAngle and copies it to the transform, and the sector
 * lookup turns the angle into a number. isStopping is the shared gate: StopAndPickNumber and
 * noThanks close it, RestartRotation opens it again, and OnEnable calls that each time. A diamond
 * payout hides the popup and hands over to the level bar, while a cash payout goes through the
 * vault and does neither.
 */
#include "rewards/rotate_ui_image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cash/counter.h"
#include "cash/rack_manager.h"
#include "core/game_manager_parts.h"
#include "core/level_bar_handling.h"
#include "core/score_manager.h"
#include "core/video_reward.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"

namespace vk {

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270 becomes
// -90, and -180 becomes 180.
float RotateUIImage::NormalizeAngle(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// Splits the swing into equal sectors, lowest angle first. With -90 to 90 and {2, 3, 5} each is 60
// wide: -40 gives 2, 0 gives 3, and 30 already gives 5.
int RotateUIImage::GetNumberFromAngle(float angle) const {
    const int n = static_cast<int>(numbers.size());
    if (n == 0) return 0;
    const float span = maxAngle - minAngle;
    // A swing of no width, or no angle at all, has only its first sector.
    if (!(span > 0.0f) || !std::isfinite(angle)) return numbers.front();
    const float clamped = std::clamp(angle, minAngle, maxAngle);
    const float sector = span / static_cast<float>(n);
    // At maxAngle itself the quotient is n (180 / 60 = 3), one past the last index, so the clamp
    // brings it back to the last sector.
    const int i = std::clamp(static_cast<int>(std::floor((clamped - minAngle) / sector)), 0, n - 1);
    return numbers[static_cast<std::size_t>(i)];
}

void RotateUIImage::OnEnable() {
    // The display reads angles in [0, 360); a needle left on the negative side would read as
    // far beyond maxAngle and jump, so the reading is taken back into the swing's range.
    currentAngle = NormalizeAngle(transform().localEulerAngles().z);
    RestartRotation();
}

// Leaves currentAngle alone, so the needle goes on from where it stood, first toward maxAngle. The
// "0" lasts until the next Update writes the number under the needle.
void RotateUIImage::RestartRotation() {
    isStopping = false;
    direction = 1;
    log().Info("Rotation Restarted");
    if (Reward) Reward->text = "0";
}

void RotateUIImage::Update() {
    if (isStopping) return;
    const float a = NormalizeAngle(currentAngle);
    // The speed is chosen from the angle before the step and holds for the whole frame, even when
    // the step crosses 45 degrees.
    const float speed = (a >= -45.0f && a <= 45.0f) ? boostedSpeed : baseSpeed;
    currentAngle += deltaTime() * speed * static_cast<float>(direction);
    // Overshoot is dropped, not reflected, so a long frame cannot carry the needle outside the
    // limits.
    if (currentAngle >= maxAngle) {
        currentAngle = maxAngle;
        direction = -1;
    } else if (currentAngle <= minAngle) {
        currentAngle = minAngle;
        direction = 1;
    }
    ShowNeedle();
    const int under = GetNumberFromAngle(NormalizeAngle(transform().localEulerAngles().z));
    if (Reward) Reward->text = std::to_string(Cash ? under * kCashPerNumber : under);
}

void RotateUIImage::ShowNeedle() {
    Vec3 e = transform().localEulerAngles();
    e.z = currentAngle;
    transform().SetLocalEulerAngles(e);
}

void RotateUIImage::StopAndPickNumber() {
    // One stop pays once: a second call (a late video callback, a double tap) pays nothing.
    if (isStopping) {
        log().Warning("StopAndPickNumber: the needle has already stopped.");
        return;
    }
    // Closed before anything is paid, and left closed on every exit below, including a refused
    // cash reward.
    isStopping = true;
    ShowNeedle();
    pickedNumber = GetNumberFromAngle(currentAngle);
    log().Info("Picked Number: " + std::to_string(pickedNumber));

    auto* score = scene().Instance<ScoreManager>();
    if (!Cash) {
        if (score) score->AddDiamonds(pickedNumber);
        Show(LevelUp_popup, false);
        ContinueLevelUp();
        return;
    }
    const int amount = pickedNumber * kCashPerNumber;
    Counter* vault = VaultCounter(scene());
    if (!vault || !score) {
        log().Warning("StopAndPickNumber: no vault to pay " + std::to_string(amount) + " into.");
        return;
    }
    // The vault's answer is read from Depositlimit, so it has to be asked with this amount first.
    // The score follows only after the deposit.
    vault->CanDeposit(amount);
    if (!vault->Depositlimit) {
        log().Info("Reward not paid: the vault cannot take " + std::to_string(amount) + ".");
        return;
    }
    vault->Deposit(amount);
    score->AddPoints(static_cast<float>(amount));
}

// The needle keeps swinging after the request; the number is picked where it stands when the
// callback arrives. If noThanks came first, that callback pays nothing.
void RotateUIImage::LevelUpReward() {
    if (isStopping) return;
    WatchVideo* video = services().video;
    if (!video) {
        Show(VideoNotAvailable, true);
        return;
    }
    WatchForReward(
        scene(), *video, "LevelUp_Reward", [this] { StopAndPickNumber(); },
        [this] { Show(VideoNotAvailable, true); });
}

// Pays a flat single diamond, whatever the needle points at.
void RotateUIImage::noThanks() {
    if (isStopping) return;
    isStopping = true;
    if (auto* score = scene().Instance<ScoreManager>()) score->AddDiamonds(1);
    Show(LevelUp_popup, false);
    ContinueLevelUp();
}

void RotateUIImage::ContinueLevelUp() {
    if (auto* bar = scene().Instance<LevelBarHandling>()) {
        bar->WaitforLevelUp_Panle();
    } else {
        log().Warning("RotateUIImage: no level bar to continue the level-up.");
    }
}

void RotateUIImage::Reflect(TypeBuilder<RotateUIImage>& t) {
    using R = RotateUIImage;
    t.field("maxAngle", &R::maxAngle)
        .field("minAngle", &R::minAngle)
        .field("baseSpeed", &R::baseSpeed)
        .field("boostedSpeed", &R::boostedSpeed)
        .field("numbers", &R::numbers)
        .field("currentAngle", &R::currentAngle)
        .field("direction", &R::direction)
        .field("isStopping", &R::isStopping)
        .field("pickedNumber", &R::pickedNumber)
        .field("Reward", &R::Reward)
        .field("LevelUp_popup", &R::LevelUp_popup)
        .field("VideoNotAvailable", &R::VideoNotAvailable)
        .field("Cash", &R::Cash)
        .op("StopAndPickNumber", &R::StopAndPickNumber)
        .op("noThanks", &R::noThanks)
        .op("LevelUpReward", &R::LevelUpReward)
        .op("RestartRotation", &R::RestartRotation)
        .op("GetNumberFromAngle", &R::GetNumberFromAngle)
        .op("NormalizeAngle", &R::NormalizeAngleOp);
}

}  // namespace vk

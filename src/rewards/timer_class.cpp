#include "rewards/timer_class.h"

#include "platform/core/app_events.h"
#include "platform/core/scene.h"

namespace vk {

void TimerClass::Awake() {
    held_ = scene().KeepOneAcrossScenes(this);
    if (!held_) return;
    // Told in whichever scene this clock lives in, the active one or the kept one.
    scene().events().Subscribe<RewardedVideoFinished>(
        this, [this](const RewardedVideoFinished&) { ResetTimer(); });
}

void TimerClass::Start() {
    // The copy that is going never counts; the one that stays counts once, for the whole run.
    if (held_) StartCoroutine(Count(), "Count");
}

Routine TimerClass::Count() {
    // Scaled game time: a paused game (time scale 0) or one in the background does not count.
    for (;;) {
        co_await WaitForSeconds(1.0f);
        Tick();
    }
}

void TimerClass::Tick() {
    ++elapsedTime;
    if (elapsedTime >= GamePlayAdInterval) canShowAd = true;
}

void TimerClass::ResetTimer() {
    elapsedTime = 0;
    canShowAd = false;
}

void TimerClass::Reflect(TypeBuilder<TimerClass>& t) {
    t.field("GamePlayAdInterval", &TimerClass::GamePlayAdInterval)
        .field("elapsedTime", &TimerClass::elapsedTime)
        .field("canShowAd", &TimerClass::canShowAd)
        .field("AdsTimer", &TimerClass::AdsTimer)
        .readonly("held", [](const TimerClass& c) { return c.held(); })
        .op("ResetTimer", &TimerClass::ResetTimer);
}

}  // namespace vk

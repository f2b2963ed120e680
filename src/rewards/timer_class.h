#pragma once

#include "platform/core/reflect.h"

namespace vk {

// The advert clock: one for the whole run, surviving scene changes (a second copy destroys
// itself), reached from any scene as KeptInstance<TimerClass>(). It counts whole seconds of
// play; once `GamePlayAdInterval` of them have passed since the last reset, `canShowAd` holds.
// A watched rewarded video resets it.
class TimerClass : public Component {
    VK_COMPONENT(TimerClass)
  public:
    int GamePlayAdInterval = 30;
    int elapsedTime = 0;
    bool canShowAd = false;
    int AdsTimer = 0;

    void Awake() override;
    void Start() override;

    void ResetTimer();
    // Whether this copy is the one that counts (false for a second copy about to go).
    bool held() const { return held_; }

    static void Reflect(TypeBuilder<TimerClass>& t);

  private:
    Routine Count();
    void Tick();

    bool held_ = false;
};

}  // namespace vk

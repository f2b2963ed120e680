#pragma once

#include <string>

#include "platform/core/reflect.h"

namespace vk {

// The music player: one instance surviving scene changes (a second copy destroys itself),
// reached from any scene as KeptInstance<MusicOn>(). Its track plays on the audio service's
// music channel while it is enabled and does not start over when a scene changes.
class MusicOn : public Component {
    VK_COMPONENT(MusicOn)
  public:
    std::string clip = "menu_music";
    float volume = 0.5f;
    bool loop = true;

    bool isPlaying() const;
    // Whether this copy is the one that plays (false for a second copy about to go).
    bool held() const { return held_; }
    // A short sound on the music player (the settings' button click).
    void PlayOneShot(const std::string& oneShotClip, float volumeScale);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<MusicOn>& t);

  private:
    bool held_ = false;
};

}  // namespace vk

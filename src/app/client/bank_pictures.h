#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "app/client/gl.h"

namespace vk {

class Scene;
class WorldRenderer;

// The loading scene's pictures, made from our own renders: the bank drawn from a few fixed
// views into textures once at start. The HUD shows them for the sprites "loading_0" to
// "loading_3".
class BankPictures {
  public:
    static constexpr int kCount = 4;
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    BankPictures() = default;
    ~BankPictures();
    BankPictures(const BankPictures&) = delete;
    BankPictures& operator=(const BankPictures&) = delete;

    // Draws `bank` from each view; false (and nothing kept) when a framebuffer cannot be made.
    bool Capture(Scene& bank, WorldRenderer& world, double time);
    // The texture of a sprite name, 0 for names that are not pictures or not made.
    GLuint Texture(const std::string& sprite) const;
    bool ready() const { return ready_; }

  private:
    void Release();

    std::array<GLuint, kCount> textures_{};
    bool ready_ = false;
};

// A bank of its own (a scratch game over a memory store, silent, not shown) built from
// `contentRoot` to be drawn from; the real game's save and sound never see it.
bool CaptureBankPictures(BankPictures& pictures, WorldRenderer& world,
                         const std::filesystem::path& contentRoot, std::string& error);

}  // namespace vk

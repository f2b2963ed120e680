#pragma once

#include "support/test_game.h"

namespace vk {

// A game that starts when the test says, at the scene it names.
inline TestGame::Options StartLater() {
    TestGame::Options options;
    options.scene.clear();
    return options;
}

}  // namespace vk

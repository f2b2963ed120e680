#pragma once

#include "platform/core/reflect.h"
#include "support/bare_scene.h"

namespace vk::test {

using CoreFixture = BareScene;

}  // namespace vk::test

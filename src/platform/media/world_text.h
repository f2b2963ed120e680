#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

// Words painted on a surface of the world (a sign, a canopy, a screen): the client draws them
// in the object's local x-y plane at `offset`, reading along +x and facing -z, fitted inside
// `size` (width, height; z unused) metres. While any object in `mirror` is shown and holds a
// non-empty Text, those texts are drawn instead of `text`, one line each, so a screen can show
// what an interface panel shows; `labels[i]` (when given) goes before mirror i's text.
class WorldText : public Component {
    VK_COMPONENT(WorldText)
  public:
    std::string text;
    Vec3 size{1.0f, 0.3f, 0.0f};
    Vec3 offset{0.0f, 0.0f, 0.0f};
    Vec3 color{1.0f, 1.0f, 1.0f};
    std::vector<GameObject*> mirror;
    std::vector<std::string> labels;

    static void Reflect(TypeBuilder<WorldText>& t);
};

}  // namespace vk

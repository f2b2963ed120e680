#pragma once

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "support/bare_scene.h"

namespace vk::uitest {

// A bare scene with a log and a clock, stepped in fixed frames.
struct UiScene : test::BareScene {
    UiScene() : BareScene("UiTest") {}
};

// The target of scene bindings: writes each call it gets into a shared list.
class UiTestRecorder : public Component {
    VK_COMPONENT(UiTestRecorder)
  public:
    std::vector<std::string>* calls = nullptr;

    void Hit() { calls->push_back("Hit"); }
    void TakeFloat(float v) { calls->push_back("TakeFloat " + std::to_string(v)); }
    void TakeInt(int v) { calls->push_back("TakeInt " + std::to_string(v)); }
    void TakeText(std::string s) { calls->push_back("TakeText " + s); }

    static void Reflect(TypeBuilder<UiTestRecorder>& t) {
        t.op("Hit", &UiTestRecorder::Hit)
            .op("TakeFloat", &UiTestRecorder::TakeFloat)
            .op("TakeInt", &UiTestRecorder::TakeInt)
            .op("TakeText", &UiTestRecorder::TakeText);
    }
};

inline Binding CallOn(Component& target, std::string op, ValueList args = {}) {
    Binding b;
    b.object = &target.gameObject();
    b.component = &target;
    b.op = std::move(op);
    b.args = std::move(args);
    return b;
}

}  // namespace vk::uitest

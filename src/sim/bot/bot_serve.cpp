// At a desk: sit down, tap the customer in the serving zone, read the amount off the
// terminal, type it on the keys, press the next-customer button; stand up when the drawer
// or the queue says so.

#include <cctype>
#include <cstdlib>

#include "cash/counter.h"
#include "core/game_manager.h"
#include "core/timer_and_health_manager.h"
#include "customers/customer_ai.h"
#include "customers/customer_manager.h"
#include "customers/deal_with.h"
#include "customers/desk_data.h"
#include "customers/pc_manager.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/physics/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "sim/bot/bot_player.h"
#include "sim/lib/button_actions.h"

namespace vk {
namespace {

constexpr float kIdleAtDesk = 6.0f;  // seconds without a customer before it looks elsewhere
constexpr int kTapFinger = 0;

CustomerAI* Front(Scene& scene, Countertype d) {
    auto* m = scene.Instance<CustomerManager>();
    const CustomerManager::Queue* q = m ? m->QueueOf(d) : nullptr;
    return q && !q->empty() ? q->front() : nullptr;
}

// Where a finger must touch to hit the customer: the middle of its body's solid collider.
bool ScreenPointOf(Scene& scene, const GameObject& customer, Vec2& out) {
    Camera* cam = Camera::main(scene);
    if (!cam) return false;
    std::vector<const GameObject*> todo{&customer};
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        for (const auto& c : o->components()) {
            const auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || c->IsDestroyed() || !collider->enabled() || collider->isTrigger())
                continue;
            const Aabb b = collider->bounds();
            const Input* input = scene.services().input;
            const float w = input ? input->screenWidth() : Input::kReferenceWidth;
            const float h = input ? input->screenHeight() : Input::kReferenceHeight;
            const Vec3 s = cam->WorldToScreenPoint((b.min + b.max) * 0.5f, w, h);
            if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > w || s.y > h) return false;
            out = Vec2(s.x, s.y);
            return true;
        }
        for (const Transform* t : o->transform().children()) todo.push_back(&t->gameObject());
    }
    return false;
}

std::string Digits(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    }
    return out;
}

// Why a finger at `at` would not count as a tap on the customer.
std::string WhyNoTap(Scene& scene, const DealWith& handler, Vec2 at) {
    const Input* input = scene.services().input;
    if (input && input->IsPointerOverUI(kTapFinger)) {
        GameObject* hit = HitTestUI(scene, at.x, at.y, input->screenWidth(), input->screenHeight());
        return "the touch lands on the interface (" + (hit ? hit->Path() : std::string("?")) + ")";
    }
    Camera* cam = Camera::main(scene);
    if (!cam) return "no main camera";
    const float w = input ? input->screenWidth() : Input::kReferenceWidth;
    const float h = input ? input->screenHeight() : Input::kReferenceHeight;
    const Ray ray = cam->ScreenPointToRay(at.x, at.y, w, h);
    const auto hit = scene.System<PhysicsWorld>().Raycast(ray, kInfiniteDistance, kAllLayers,
                                                          QueryTriggers::Ignore);
    if (!hit || !hit->object) return "the camera's ray hits nothing";
    if (!hit->object->transform().IsChildOf(handler.transform())) {
        return "the camera's ray hits " + hit->object->Path() + " #" +
               std::to_string(hit->object->id()) + " before " + handler.gameObject().Path() + " #" +
               std::to_string(handler.gameObject().id());
    }
    return handler.enabled() ? "the customer was hit but the terminal stayed shut"
                             : "its tap handler is off";
}

bool DayClosing(const TimerAndHealthManager* clock) {
    return clock && clock->timeInMinutes >= 690.0f;
}

}  // namespace

BotTask BotPlayer::Sit(Countertype department) {
    Counter* desk = DeskCounter(department);
    GameObject* seat = desk ? SeatOf(*desk) : nullptr;
    if (!seat) co_return false;
    doing_ = "going to sit at " + desk->gameObject().name;
    const bool used = co_await Use(*seat);
    if (!used) co_return false;
    co_await WaitUntil([this] { return Seated(); }, 1.5f);
    if (!Seated()) {
        // A popup (an unlock offer, a limit raise) came instead; Dismiss closes it.
        if (Shown(desk->CounterUnlockPopup)) {
            if (Button* close = PanelButton(desk->CounterUnlockPopup, {"CloseBtn"})) Click(close);
        }
        co_return false;
    }
    // The camera glides to the desk view.
    co_await Wait(1.0f);
    co_return true;
}

BotTask BotPlayer::Serve(Countertype department) {
    Counter* desk = DeskCounter(department);
    if (!desk) co_return false;
    int idle = 0;
    bool servedAny = false;
    while (Seated()) {
        doing_ = "serving at " + desk->gameObject().name;
        if (!Front(scene(), department)) {
            // Stay while customers are on their way, but not while other desks or full drawers
            // need the player, and never past the end of the day's admissions.
            if (++idle > static_cast<int>(kIdleAtDesk * 60.0f) || DayClosing(parts_.clock)) break;
            co_await Frame();
            continue;
        }
        idle = 0;
        // A level reached by the last customer puts its panel over the desk: a player closes
        // it before tapping the next one.
        if (co_await Dismiss()) continue;
        const bool one = co_await ServeOne(department);
        if (!one) break;
        servedAny = true;
    }
    co_await Stand();
    co_return servedAny;
}

BotTask BotPlayer::ServeOne(Countertype department) {
    CustomerAI* customer = Front(scene(), department);
    if (!customer) co_return false;
    const std::uint64_t id = customer->gameObject().id();
    auto stillFront = [this, department, id] {
        CustomerAI* f = Front(scene(), department);
        return f && f->gameObject().id() == id;
    };
    // Tappable only once it stands in the desk's serving zone.
    co_await WaitUntil(
        [this, department, stillFront] {
            if (!stillFront()) return true;
            auto* handler = Front(scene(), department)->GetComponent<DealWith>();
            return handler && handler->enabled();
        },
        20.0f);
    if (!stillFront()) co_return true;  // a cashier or the clock took it meanwhile
    auto* handler = customer->GetComponent<DealWith>();
    if (!handler || !handler->enabled()) {
        Note("a customer at " + DeskCounter(department)->gameObject().name +
             " never became tappable");
        co_return false;
    }

    DeskData* data = DeskData::For(scene(), department);
    PcManager* pc = parts_.pc;
    if (!data || !pc) co_return false;
    // A finger on the customer: down for one frame, then up. The customer served before may
    // still be walking off between the camera and this one.
    for (int attempt = 0; attempt < 12 && !(data->Ammount && Shown(data->SCreen)); ++attempt) {
        if (attempt > 0) {
            co_await Wait(0.25f);
        }
        // Pointers to customers are only good while the customer is still the one in front.
        if (!stillFront()) co_return true;
        customer = Front(scene(), department);
        Vec2 at;
        if (!ScreenPointOf(scene(), customer->gameObject(), at)) {
            Note("a customer at the desk was not on screen to tap");
            co_return false;
        }
        input().SetPointer(kTapFinger, at.x, at.y, true);
        co_await Frame();
        input().SetPointer(kTapFinger, at.x, at.y, false);
        co_await Frame();
        if (!stillFront()) co_return true;
    }
    if (!data->Ammount || !Shown(data->SCreen)) {
        Vec2 at;
        std::string why = "off screen";
        customer = Front(scene(), department);
        handler = customer ? customer->GetComponent<DealWith>() : nullptr;
        if (handler && ScreenPointOf(scene(), customer->gameObject(), at)) {
            why = WhyNoTap(scene(), *handler, at);
        }
        Note("tapping the customer did not open the terminal at " +
             DeskCounter(department)->gameObject().name + " (" + why + ")");
        co_return false;
    }

    const std::string amount = Digits(data->Ammount->text);
    const std::string* typed = pc->EnteredFor(department);
    if (amount.empty()) co_return false;
    Button* next = NextCustomerButton(department);
    // Digits left from before (a customer the bot stood up from) are cleared first: the
    // next-customer button only comes up as the last digit is typed.
    if (typed && !typed->empty() && !Pressable(next)) {
        Button* clear = PanelButton(pc->Interface, {"KeyClear"});
        if (!clear) {
            Note("the terminal held typed digits and offered no clear key");
            co_return false;
        }
        Click(clear);
        co_await Frame();
    }
    if (!Pressable(next)) {
        co_await Type(amount);
    }

    co_await WaitUntil([this, next] { return Pressable(next); }, 0.5f);
    if (!Pressable(next)) {
        // The drawer cannot take or pay the amount: its video button shows instead.
        Counter* desk = DeskCounter(department);
        const int value = std::atoi(amount.c_str());
        const bool full = static_cast<long long>(desk->Money) + value > desk->MoneyLimit;
        const bool shortOfCash = desk->Money < value;
        const bool pays = PaysOut(department);
        if ((pays && shortOfCash) || (!pays && full)) {
            drawerBlocked_.insert(desk);
        } else {
            const auto why = next ? WhyNotPressable(*next) : std::optional<std::string>("none");
            Note("typing the amount did not bring up the next-customer button at " +
                 desk->gameObject().name + " (" + why.value_or("pressable") + ")");
        }
        co_return false;
    }
    Click(next);
    co_await WaitUntil([stillFront] { return !stillFront(); }, 3.0f);
    co_return true;
}

BotTask BotPlayer::Type(const std::string& digits) {
    PcManager* pc = parts_.pc;
    if (!pc) co_return false;
    for (char c : digits) {
        const int d = c - '0';
        if (d < 0 || d >= static_cast<int>(pc->buttons.size())) co_return false;
        Button* key = pc->buttons[static_cast<std::size_t>(d)];
        co_await WaitUntil([this, key] { return Pressable(key); }, 0.5f);
        if (!Click(key)) co_return false;
        co_await Frame();
    }
    co_return true;
}

BotTask BotPlayer::Stand() {
    GameManager* g = gm();
    if (!g || !Seated()) co_return true;
    doing_ = "leaving the desk";
    co_await WaitUntil([this, g] { return Pressable(g->Leave); }, 1.0f);
    if (!Pressable(g->Leave)) co_return false;
    Click(g->Leave);
    co_await WaitUntil([this] { return !Seated(); }, 1.0f);
    // The camera glides back behind the player.
    co_await Wait(1.0f);
    co_return !Seated();
}

}  // namespace vk

/*
 * Collects text lines from a save store and a scene, and folds their sorted form into one 64-bit
 * number. AddSaved and AddScene just append to the same list, so they may run in either order, and
 * calling one twice adds its lines twice. Hash() and WriteStateLines() both read Lines(), so when
 * two hashes differ, comparing two written files shows the entries that caused it. Keys, paths,
 * widget texts and saved strings are escaped first, so that one entry stays one line.
 */
#include "sim/hash/state_hash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "customers/customer_ai.h"
#include "platform/core/scene.h"
#include "platform/core/type_info.h"
#include "platform/media/animator.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "player/player_move.h"
#include "sim/invariants/money_snapshot.h"

namespace vk {
namespace {

// Exact text of a number: the same value always prints the same.
std::string Number(double v) {
    char buf[40];
    // 17 significant digits tell every two different doubles apart, so 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// One line per entry: a text's own line breaks are written out.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Doubling the backslash keeps a real line break apart from a text that already holds a
        // backslash and an n.
        if (ch == '\\') {
            out += "\\\\";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string Millimetres(float metres) {
    // 1.2344 gives 1234 and 1.2346 gives 1235, so a tiny drift across a half millimetre still
    // changes the line.
    const double mm = std::round(static_cast<double>(metres) * 1000.0);
    // -0 and 0 are the same place.
    return Number(mm == 0.0 ? 0.0 : mm);
}

// The type word in front keeps the int 1 and the string "1" apart, so a key that changes its type
// changes the hash.
std::string Saved(const StoreValue& v) {
    switch (KindOf(v)) {
        case StoreKind::Int:
            return "int " + std::to_string(std::get<std::int32_t>(v));
        case StoreKind::Float:
            return "float " + FormatFloat(std::get<float>(v));
        case StoreKind::String:
            return "string " + Escaped(std::get<std::string>(v));
    }
    return {};
}

// These words are part of the hashed text: rewording one changes the hash of every scene that has
// such a pool.
const char* PoolLabel(MoneyPool pool) {
    switch (pool) {
        case MoneyPool::Drawer:
            return "drawer";
        case MoneyPool::CashTotal:
            return "cash";
        case MoneyPool::Carried:
            return "carried";
        case MoneyPool::Atm:
            return "atm";
        case MoneyPool::Gold:
            return "gold";
        case MoneyPool::Showroom:
            return "showroom";
        case MoneyPool::Stocks:
            return "stocks";
        case MoneyPool::Thieves:
            return "thieves";
        case MoneyPool::Outside:
            return "outside";
    }
    return "?";
}

// A widget's text as the player reads it; empty for widgets without one.
std::string WidgetText(Component& c) {
    if (auto* t = dynamic_cast<Text*>(&c)) return Escaped(t->text);
    if (auto* s = dynamic_cast<Slider*>(&c)) return Number(s->value());
    return {};
}

// dynamic_cast also accepts classes derived from these five.
bool IsWidget(Component& c) {
    return dynamic_cast<Text*>(&c) || dynamic_cast<Button*>(&c) || dynamic_cast<Image*>(&c) ||
           dynamic_cast<Slider*>(&c) || dynamic_cast<Panel*>(&c);
}

}  // namespace

void StateDigest::AddSaved(const SaveStore& store) {
    for (const auto& [key, value] : store.Entries())
        lines_.push_back("save " + Escaped(key) + " " + Saved(value));
}

void StateDigest::AddScene(Scene& scene) {
    for (const auto& object : scene.objects()) {
        GameObject& o = *object;
        // A destroyed object can still be in the list; it no longer counts as state.
        if (o.IsDestroyed()) continue;
        const bool active = o.activeInHierarchy();
        const std::string path = Escaped(o.Path());
        const Animator* animator = nullptr;
        const CustomerAI* customer = nullptr;
        bool player = false;
        bool onCanvas = false;
        for (const auto& component : o.components()) {
            Component& c = *component;
            if (c.IsDestroyed()) continue;
            if (IsWidget(c)) {
                // A hidden widget keeps its line, so a text that changes behind a closed panel
                // still changes the hash.
                const bool shown = active && c.enabled();
                lines_.push_back("ui " + path + " " + c.Type().name +
                                 (shown ? " shown " : " hidden ") + WidgetText(c));
            }
            if (dynamic_cast<UIRect*>(&c)) onCanvas = true;
            if (auto* a = dynamic_cast<Animator*>(&c)) animator = a;
            if (auto* ai = dynamic_cast<CustomerAI*>(&c)) customer = ai;
            if (dynamic_cast<PlayerMove*>(&c)) player = true;
        }
        // Animated interface pieces are widgets, not characters.
        if (!customer && !player && (!animator || onCanvas)) continue;
        // What gets here is a customer, a player, or an animated object without a UIRect. An
        // animated button has given its ui line above and stops before this.
        const Vec3 p = o.transform().position();
        std::string line = "character " + path + (active ? " active " : " inactive ") +
                           Millimetres(p.x) + " " + Millimetres(p.y) + " " + Millimetres(p.z);
        if (animator) line += " anim " + animator->currentState;
        if (customer) line += " state " + std::to_string(static_cast<int>(customer->currentState));
        lines_.push_back(std::move(line));
    }
    // The pools are looked up afresh, so the amounts are those at the time of this call.
    MoneySnapshot money;
    money.Discover(scene);
    for (const PoolState& pool : money.pools()) {
        lines_.push_back(std::string("money ") + PoolLabel(pool.pool) + " " + Escaped(pool.name) +
                         " " + Number(pool.value));
    }
}

std::vector<std::string> StateDigest::Lines() const {
    std::vector<std::string> sorted = lines_;
    // Sorting goes by bytes, and equal lines are all kept: two identical objects hash differently
    // from one.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::uint64_t StateDigest::Hash() const {
    // FNV-1a over the sorted lines, each ended by a newline.
    std::uint64_t h = 14695981039346656037ull;
    // The xor comes before the multiplication, and the unsigned product wraps modulo 2^64 by
    // design of the hash.
    auto add = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (const std::string& line : Lines()) {
        for (char ch : line) add(static_cast<unsigned char>(ch));
        // Without this separator the lines "ab", "c" and "a", "bc" would feed the same bytes.
        add('\n');
    }
    return h;
}

std::string StateDigest::HashText() const {
    char buf[24];
    // Leading zeros are kept so that hashes have equal width; 16 digits and the terminator fit in
    // the buffer.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(Hash()));
    return buf;
}

bool WriteStateLines(const StateDigest& digest, const std::string& path, std::string& error) {
    // Binary mode keeps line ends as single newlines on every platform, so the file holds the same
    // bytes that Hash() reads.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : digest.Lines()) out << line << '\n';
    // Flushing before the test brings out errors that would otherwise stay hidden in the buffer,
    // such as a full disk.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string StateHashText(Scene* scene, const SaveStore& store) {
    StateDigest digest;
    // Without a scene the hash covers the saved entries alone.
    if (scene) digest.AddScene(*scene);
    digest.AddSaved(store);
    return digest.HashText();
}

}  // namespace vk

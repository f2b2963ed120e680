/*
 * Finds the Counters in a list of scene files and throws at the first one that breaks a rule. Each
 * file's scene objects are walked before its templates, a parent before its children. Each Counter
 * outside a template is wrapped in a CounterEntry, which answers with the written value or else
 * with the default of a spare Counter. The checks then run in a fixed order: department given,
 * amounts in range, single-use departments, saved keys. One Checker serves the whole run, so its
 * two maps catch clashes between files as well as within one.
 */
#include "cash/counter_content_check.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "cash/counter.h"
#include "platform/content/content_file.h"
#include "platform/content/scene_description.h"

namespace vk {
namespace {

// Every saved key of a counter, in the order problems are reported.
constexpr const char* kKeyFields[] = {"SavedMoneyKey", "SavedMoneyLimitKey", "LockKey",
                                      "LimirPriceKey", "Hiredkey"};

// One Counter as written: its fields, with the kind's defaults for those left out.
class CounterEntry {
  public:
    // Keeps references to the description and the defaults, so an entry must not outlive either.
    // It is built as a temporary for a single CheckCounter call.
    CounterEntry(const ComponentDescription& c, std::string object, Component& defaults)
        : c_(c), object_(std::move(object)), defaults_(defaults) {}

    const std::string& object() const { return object_; }

    // Null means the field was left out. Otherwise the pointer leads into the description and is
    // valid only as long as that is.
    const FieldAssignment* Written(const std::string& field) const {
        for (const FieldAssignment& f : c_.fields)
            if (f.field->name == field) return &f;
        return nullptr;
    }

    // Where a problem with `field` is shown: its value, or the fields it is missing from.
    ContentLocation Where(const std::string& field) const {
        if (const FieldAssignment* f = Written(field)) return f->value.where;
        return {c_.where.file, JsonPointerChild(c_.where.path, "fields")};
    }

    // A written value wins over the default component's. If the type has no such field either, the
    // result is T{}, so a misspelt name in a check would be judged as 0 or an empty string.
    template <class T>
    T Read(const std::string& field) const {
        T out{};
        if (const FieldAssignment* f = Written(field)) {
            ValueTraits<T>::From(f->value.plain, out);
            return out;
        }
        const FieldInfo* info = defaults_.Type().FindField(field);
        if (info) ValueTraits<T>::From(info->get(defaults_), out);
        return out;
    }

  private:
    const ComponentDescription& c_;
    std::string object_;
    Component& defaults_;
};

[[noreturn]] void Fail(const CounterEntry& e, const std::string& field,
                       const std::string& problem) {
    e.Where(field).Fail("Counter of " + e.object() + ": " + problem);
}

// The bound itself passes: with min 1, a value of 1 is accepted and 0 refused. A default is tested
// like a written value, and its error then points at the fields object.
void AtLeast(const CounterEntry& e, const std::string& field, int min) {
    const int v = e.Read<int>(field);
    if (v < min) {
        Fail(e, field,
             field + " must be at least " + std::to_string(min) + ", got " + std::to_string(v));
    }
}

// Equal values pass. With MoneyLimit 5000 and MaxMoneyLimit 4000 the message reads "MaxMoneyLimit
// (4000) is below MoneyLimit (5000)". The text in why follows directly, so it must bring its own
// punctuation.
void NotBelow(const CounterEntry& e, const std::string& field, const std::string& bound,
              const std::string& why) {
    const int limit = e.Read<int>(bound);
    const int v = e.Read<int>(field);
    if (v < limit) {
        Fail(e, field,
             field + " (" + std::to_string(v) + ") is below " + bound + " (" +
                 std::to_string(limit) + ")" + why);
    }
}

void CheckAmounts(const CounterEntry& e) {
    AtLeast(e, "MoneyLimit", 1);
    AtLeast(e, "Increase_Value", 1);
    AtLeast(e, "Money", 0);
    AtLeast(e, "CounterPrize", 0);
    AtLeast(e, "EmployeeCost", 0);
    AtLeast(e, "UnlockAtLevel", 0);
    AtLeast(e, "HireAtLevel", 0);
    // MoneyLimit is at least 1 by now, so this chain of two comparisons also makes MaxMoneyLimit
    // and Dummy_unlimited_amount positive.
    NotBelow(e, "MaxMoneyLimit", "MoneyLimit", "");
    NotBelow(e, "Dummy_unlimited_amount", "MaxMoneyLimit",
             ": the unlimited deposit would shrink a raised drawer");
    const float reward = e.Read<float>("RewardTime");
    // Also refuses NaN: a timer that never runs down would keep the borrowed limit forever.
    if (!(reward > 0.0f)) Fail(e, "RewardTime", "RewardTime must be above 0");
}

// The first holder of a key or department, kept so that a later clash can name it. The strings are
// copies because the object descriptions are temporaries, gone by the time the next top-level
// object is read.
struct KeyUse {
    std::string object;
    std::string field;
    ContentLocation where;
};

class Checker {
  public:
    Checker() : defaults_(TypeOf<Counter>().create()) {}

    void Object(const ObjectDescription& o, bool inTemplate, const std::string& templateName) {
        for (const ComponentDescription& c : o.components) {
            if (c.type != &TypeOf<Counter>()) continue;
            if (inTemplate) {
                c.where.Fail("template \"" + templateName + "\" holds a Counter (on " + o.name +
                             "): every copy would share its saved keys");
            }
            CheckCounter(CounterEntry(c, o.name, *defaults_));
        }
        // Children inherit the template flag and name, so a Counter nested at any depth of a
        // template is refused too.
        for (const ObjectDescription& child : o.children) Object(child, inTemplate, templateName);
    }

  private:
    void CheckCounter(const CounterEntry& e) {
        // Asks what was written, not what Read gives, because the default would hide the omission.
        const FieldAssignment* dept = e.Written("Department");
        if (!dept) Fail(e, "Department", "give the Department (the drawer's role)");
        CheckAmounts(e);
        Unique(e, dept);
        for (const char* field : kKeyFields) Key(e, field);
    }

    // One vault and one generated-cash table: the game reaches each as the one of its kind.
    void Unique(const CounterEntry& e, const FieldAssignment* dept) {
        // Only the two kinds named here are limited to one; other departments give null and may
        // repeat.
        const auto d = static_cast<Countertype>(e.Read<int>("Department"));
        const char* kind = d == Countertype::BankVault            ? "BankVault"
                           : d == Countertype::GeneratedCashTable ? "GeneratedCashTable"
                                                                  : nullptr;
        if (!kind) return;
        // emplace leaves an existing entry alone, so when fresh is false the iterator still points
        // at the first counter of this kind.
        auto [it, fresh] =
            singles_.emplace(kind, KeyUse{e.object(), "Department", dept->value.where});
        if (!fresh) {
            Fail(e, "Department",
                 std::string("a second ") + kind + " counter; the first is " + it->second.object +
                     " (" + it->second.where.file + " at " + it->second.where.path + ")");
        }
    }

    // All key fields share one map, so a key used for both money and lock of one counter clashes
    // just as it would between two counters. Defaults take part as well: two counters that leave
    // out the same field get the same key.
    void Key(const CounterEntry& e, const std::string& field) {
        const std::string key = e.Read<std::string>(field);
        if (key.empty()) Fail(e, field, field + " must name a saved key");
        auto [it, fresh] = keys_.emplace(key, KeyUse{e.object(), field, e.Where(field)});
        if (!fresh) {
            const KeyUse& first = it->second;
            Fail(e, field,
                 "saved key \"" + key + "\" is also the " + first.field + " of " + first.object +
                     " (" + first.where.file + " at " + first.where.path + ")");
        }
    }

    std::unique_ptr<Component> defaults_;
    std::map<std::string, KeyUse> keys_;
    std::map<std::string, KeyUse> singles_;
};

}  // namespace

void CheckCounterContent(const std::vector<SceneFile>& files) {
    Checker checker;
    for (const SceneFile& file : files) {
        const ContentReader r(file.json, file.name);
        if (r.Has("objects")) {
            const ContentReader list = r["objects"];
            list.ExpectArray();
            // The description is a temporary that lives until the call to Object returns, which
            // covers the references each CounterEntry holds.
            for (std::size_t i = 0; i < list.size(); ++i)
                checker.Object(ReadObjectDescription(list.at(i), false), false, {});
        }
        if (r.Has("templates")) {
            for (const auto& [name, body] : r["templates"].Members())
                checker.Object(ReadObjectDescription(body, true), true, name);
        }
    }
}

void CheckCounterContent(const std::filesystem::path& contentRoot,
                         const std::filesystem::path& file) {
    CheckCounterContent(ReadSceneFiles(contentRoot, file));
}

}  // namespace vk

#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/core/space.h"

namespace vk {

class GameObject;
class Component;
class ObjectTemplate;
struct Value;
using ValueList = std::vector<Value>;

// What a registered field or operation argument holds.
enum class FieldKind {
    None,
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector,
    Object,
    Component,
    Template,
    List
};

std::string_view FieldKindName(FieldKind kind);

// A dynamically typed value for content files, buttons, scenarios and the inspector.
struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec3, GameObject*,
                                 Component*, const ObjectTemplate*, ValueList>;
    Storage v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(Vec3 p) : v(p) {}
    Value(GameObject* o) : v(o) {}
    Value(Component* c) : v(c) {}
    Value(const ObjectTemplate* t) : v(t) {}
    Value(ValueList l) : v(std::move(l)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&v);
    }
};

// Readable text of a value, as scenarios print it in "expected ..., got ...".
std::string ValueToText(const Value& value);

}  // namespace vk

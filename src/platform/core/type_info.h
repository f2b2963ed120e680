#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/value.h"

namespace vk {

class Component;

// Names of an enum's values, so content and scenarios can write "Deposit" or 0.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    std::optional<int> Find(std::string_view text) const;
    std::string NameOf(int value) const;
};

struct TypeDesc {
    static TypeDesc Of(FieldKind k) {
        TypeDesc d;
        d.kind = k;
        return d;
    }
    FieldKind kind = FieldKind::None;
    FieldKind element = FieldKind::None;  // for lists
    const EnumInfo* enumInfo = nullptr;
    std::string componentKind;  // for component references: the kind name, "" for any
};

struct FieldInfo {
    std::string name;
    TypeDesc type;
    bool readOnly = false;
    std::function<Value(Component&)> get;
    std::function<bool(Component&, const Value&)> set;  // false when the value does not fit
};

struct OpInfo {
    std::string name;
    std::vector<TypeDesc> params;
    TypeDesc result;
    std::function<Value(Component&, std::span<const Value>)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<bool(const Component&)> isInstance;

    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;
};

// Every component kind, by name and by C++ type. Kinds describe themselves in a static
// Reflect function next to the class; TypeOf<T>() builds the description on first use.
class TypeRegistry {
  public:
    static TypeRegistry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::vector<const TypeInfo*> All() const;

    const EnumInfo& AddEnum(std::type_index type, EnumInfo info);
    const EnumInfo* FindEnum(std::type_index type) const;

  private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::vector<std::unique_ptr<TypeInfo>> unnamed_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

}  // namespace vk

/*
 * Builds the run-time description of component types from their C++ members. TypeOf<T>() fills one
 * TypeInfo per type by handing T::Reflect a TypeBuilder, whose calls append fields and operations
 * as type-erased lambdas. Those lambdas take a Component&, cast it down to T and convert through
 * ValueTraits, which maps C++ types to and from Value. An enum must be registered before a kind
 * that uses it is described, because the description keeps the EnumInfo pointer found at that
 * moment.
 */
#pragma once

#include <cmath>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/type_info.h"

// Component kinds describe their fields and operations in a static function next to the class:
//
//   static void Reflect(vk::TypeBuilder<GameManager>& t) {
//       t.field("ShopOpen", &GameManager::ShopOpen)
//        .op("Pause", &GameManager::Pause)
//        .readonly("QueueCount", [](const GameManager& g) { return g.QueueCount(); });
//   }

namespace vk {

// Registers the names of an enum's values once, before the kinds that use it are described.
template <class E>
const EnumInfo& RegisterEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    // Keyed by the C++ type, so ValueTraits can find the names from E alone.
    return TypeRegistry::Get().AddEnum(typeid(E), EnumInfo{std::move(name), std::move(values)});
}

// The primary template has no body, so reflecting a member of an unsupported type fails to compile
// instead of failing at run time. A specialization supplies Desc for the description, To for
// reading and From for writing; From returns false to refuse a value. `Enable` is where the enum
// and component pointer versions put their conditions.
template <class T, class Enable = void>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static TypeDesc Desc() { return TypeDesc::Of(FieldKind::Bool); }
    static Value To(bool b) { return Value(b); }
    static bool From(const Value& v, bool& out) {
        if (auto* b = v.Get<bool>()) return out = *b, true;
        if (auto* i = v.Get<int>()) return out = *i != 0, true;
        return false;
    }
};

template <>
struct ValueTraits<int> {
    static TypeDesc Desc() { return TypeDesc::Of(FieldKind::Int); }
    static Value To(int i) { return Value(i); }
    static bool From(const Value& v, int& out) {
        if (auto* i = v.Get<int>()) return out = *i, true;
        // Whole floats are accepted and others refused rather than truncated: 3.0f gives 3, 3.5f
        // returns false. NaN fails the floor comparison, and the bound keeps infinities and large
        // values away from a cast that would be undefined outside the range of int.
        if (auto* f = v.Get<float>(); f && std::floor(*f) == *f && std::abs(*f) < 2.1e9f) {
            return out = static_cast<int>(*f), true;
        }
        return false;
    }
};

template <>
struct ValueTraits<float> {
    static TypeDesc Desc() { return TypeDesc::Of(FieldKind::Float); }
    static Value To(float f) { return Value(f); }
    static bool From(const Value& v, float& out) {
        if (auto* f = v.Get<float>()) return out = *f, true;
        // Large ints may round, since a float holds 24 significant bits: 16777217 becomes
        // 16777216.
        if (auto* i = v.Get<int>()) return out = static_cast<float>(*i), true;
        return false;
    }
};

template <>
struct ValueTraits<std::string> {
    static TypeDesc Desc() { return TypeDesc::Of(FieldKind::String); }
    static Value To(const std::string& s) { return Value(s); }
    static bool From(const Value& v, std::string& out) {
        if (auto* s = v.Get<std::string>()) return out = *s, true;
        return false;
    }
};

template <>
struct ValueTraits<Vec3> {
    static TypeDesc Desc() { return TypeDesc::Of(FieldKind::Vector); }
    static Value To(const Vec3& p) { return Value(p); }
    static bool From(const Value& v, Vec3& out) {
        if (auto* p = v.Get<Vec3>()) return out = *p, true;
        return false;
    }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static TypeDesc Desc() {
        TypeDesc d = TypeDesc::Of(FieldKind::Enum);
        d.enumInfo = TypeRegistry::Get().FindEnum(typeid(E));
        return d;
    }
    static Value To(E e) { return Value(static_cast<int>(e)); }
    static bool From(const Value& v, E& out) {
        // A number converts without registration; a name must be one registered for E, or the
        // value is refused.
        if (auto* i = v.Get<int>()) return out = static_cast<E>(*i), true;
        if (auto* s = v.Get<std::string>()) {
            const EnumInfo* info = TypeRegistry::Get().FindEnum(typeid(E));
            if (!info) return false;
            auto found = info->Find(*s);
            if (!found) return false;
            out = static_cast<E>(*found);
            return true;
        }
        return false;
    }
};

template <>
struct ValueTraits<GameObject*> {
    static TypeDesc Desc() { return TypeDesc::Of(FieldKind::Object); }
    static Value To(GameObject* o) { return Value(o); }
    static bool From(const Value& v, GameObject*& out) {
        // An empty Value clears the reference and counts as success, unlike a value of the wrong
        // kind.
        if (v.IsNone()) return out = nullptr, true;
        if (auto* o = v.Get<GameObject*>()) return out = *o, true;
        if (auto* c = v.Get<Component*>()) return out = *c ? &(*c)->gameObject() : nullptr, true;
        return false;
    }
};

template <>
struct ValueTraits<const ObjectTemplate*> {
    static TypeDesc Desc() { return TypeDesc::Of(FieldKind::Template); }
    static Value To(const ObjectTemplate* t) { return Value(t); }
    static bool From(const Value& v, const ObjectTemplate*& out) {
        if (v.IsNone()) return out = nullptr, true;
        if (auto* t = v.Get<const ObjectTemplate*>()) return out = *t, true;
        return false;
    }
};

template <class C>
struct ValueTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static TypeDesc Desc() {
        TypeDesc d = TypeDesc::Of(FieldKind::Component);
        // Only the kind's name is stored. Calling TypeOf<C>() here instead would re-enter a
        // description still being built when two kinds hold pointers to each other.
        if constexpr (requires { C::kTypeName; }) d.componentKind = C::kTypeName;
        return d;
    }
    // Value holds component pointers as Component*, and Get in From asks for exactly that type, so
    // the pointer is converted up first.
    static Value To(C* c) { return Value(static_cast<Component*>(c)); }
    static bool From(const Value& v, C*& out) {
        if (v.IsNone()) return out = nullptr, true;
        if (auto* c = v.Get<Component*>()) {
            if (!*c) return out = nullptr, true;
            // A stored null clears the reference above, but a component of another kind casts to
            // null and is reported as refused.
            out = dynamic_cast<C*>(*c);
            return out != nullptr;
        }
        // An object stands for its component of the wanted kind.
        if (auto* o = v.Get<GameObject*>()) {
            if (!*o) return out = nullptr, true;
            out = (*o)->GetComponent<C>();
            return out != nullptr;
        }
        return false;
    }
};

template <class X>
struct ValueTraits<std::vector<X>> {
    static TypeDesc Desc() {
        TypeDesc d = TypeDesc::Of(FieldKind::List);
        const TypeDesc e = ValueTraits<X>::Desc();
        // The element's description is flattened into the list's own: a vector of an enum becomes
        // List with element Enum and that enum's names.
        d.element = e.kind;
        d.enumInfo = e.enumInfo;
        d.componentKind = e.componentKind;
        return d;
    }
    static Value To(const std::vector<X>& xs) {
        ValueList out;
        out.reserve(xs.size());
        for (const auto& x : xs) out.push_back(ValueTraits<X>::To(x));
        return Value(std::move(out));
    }
    static bool From(const Value& v, std::vector<X>& out) {
        auto* l = v.Get<ValueList>();
        if (!l) return false;
        // Items are converted into a temporary, so one bad item leaves the target untouched:
        // writing {1, "x"} to a vector of int fails at "x" and keeps the old contents.
        std::vector<X> tmp;
        tmp.reserve(l->size());
        for (const auto& item : *l) {
            X x{};
            if (!ValueTraits<X>::From(item, x)) return false;
            tmp.push_back(std::move(x));
        }
        out = std::move(tmp);
        return true;
    }
};

// Collects the entries for one TypeInfo, in the order of the calls. It holds only a reference, so
// the TypeInfo must outlive the builder; the stored lambdas capture member pointers and functions,
// not the builder itself.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<F>::Desc();
        // The static_cast is unchecked, so these accessors may be used only with a component that
        // this TypeInfo's isInstance accepts.
        f.get = [member](Component& c) { return ValueTraits<F>::To(static_cast<T&>(c).*member); };
        f.set = [member](Component& c, const Value& v) {
            // Writes straight into the member without running other component code; a value that
            // needs a reaction to its change belongs in property().
            return ValueTraits<F>::From(v, static_cast<T&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field kept in one of the component's parts (a struct member), registered under the
    // component's own name for it.
    template <class P, class F>
    TypeBuilder& field(std::string name, P T::*part, F P::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<F>::Desc();
        f.get = [part, member](Component& c) {
            // Member pointers apply left to right: first the part inside the component, then the
            // field inside that part.
            return ValueTraits<F>::To(static_cast<T&>(c).*part.*member);
        };
        f.set = [part, member](Component& c, const Value& v) {
            return ValueTraits<F>::From(v, static_cast<T&>(c).*part.*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value the component computes (queue counts and the like): readable, not assignable.
    template <class G>
    TypeBuilder& readonly(std::string name, G getter) {
        using R = std::decay_t<std::invoke_result_t<G, const T&>>;
        // R drops const and references, so a getter returning const std::string& uses the
        // std::string traits.
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<R>::Desc();
        // `set` stays empty as well, which is what WritePart tests before calling it.
        f.readOnly = true;
        f.get = [getter](Component& c) {
            return ValueTraits<R>::To(getter(static_cast<const T&>(c)));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value read and written through functions.
    template <class G, class S>
    TypeBuilder& property(std::string name, G getter, S setter) {
        using R = std::decay_t<std::invoke_result_t<G, const T&>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<R>::Desc();
        f.get = [getter](Component& c) {
            return ValueTraits<R>::To(getter(static_cast<const T&>(c)));
        };
        f.set = [setter](Component& c, const Value& v) {
            R r{};
            // The conversion goes into a local first, so the setter never runs for a refused
            // value. R comes from the getter, so the setter must accept that type.
            if (!ValueTraits<R>::From(v, r)) return false;
            setter(static_cast<T&>(c), r);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& op(std::string name, R (T::*fn)(A...)) {
        AddOp<R, A...>(std::move(name),
                       [fn](T& self, std::decay_t<A>... a) -> R { return (self.*fn)(a...); });
        return *this;
    }
    // A pointer to a const member function is a different type, so const operations need their own
    // overload.
    template <class R, class... A>
    TypeBuilder& op(std::string name, R (T::*fn)(A...) const) {
        AddOp<R, A...>(std::move(name),
                       [fn](T& self, std::decay_t<A>... a) -> R { return (self.*fn)(a...); });
        return *this;
    }

  private:
    // op() names R and A explicitly, while F is deduced from the lambda it passes.
    template <class R, class... A, class F>
    void AddOp(std::string name, F call) {
        OpInfo o;
        o.name = std::move(name);
        // One description per parameter, with const and references removed: (const std::string&,
        // float) gives String and Float. CallOp compares the length of this list with its argument
        // count.
        o.params = {ValueTraits<std::decay_t<A>>::Desc()...};
        if constexpr (!std::is_void_v<R>) o.result = ValueTraits<std::decay_t<R>>::Desc();
        o.invoke = [call](Component& c, std::span<const Value> args) -> Value {
            return Invoke<R, std::decay_t<A>...>(call, static_cast<T&>(c), args,
                                                 std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(o));
    }

    template <class R, class... A, class F, std::size_t... I>
    static Value Invoke(F& call, T& self, std::span<const Value> args, std::index_sequence<I...>) {
        // Arguments are value-initialized and then filled, so parameter types must be default
        // constructible.
        std::tuple<A...> converted{};
        bool ok = args.size() == sizeof...(A);
        // The fold runs left to right and stops converting after the first failure. The operation
        // is called only once all arguments have converted, so it never sees a partly filled set.
        if (ok) ((ok = ok && ValueTraits<A>::From(args[I], std::get<I>(converted))), ...);
        if (!ok) return Value();  // callers check arity and kinds first; a mismatch does nothing
        if constexpr (std::is_void_v<R>) {
            // The arguments are copied into the lambda's own parameters, so what an operation
            // writes through a reference parameter does not reach the caller.
            call(self, std::get<I>(converted)...);
            return Value();
        } else {
            return ValueTraits<std::decay_t<R>>::To(call(self, std::get<I>(converted)...));
        }
    }

    TypeInfo& info_;
};

// The local static runs the description once per type, and C++ makes other threads wait for it.
// T::Reflect must not call TypeOf<T>() for its own type, since that would re-enter the
// initialization. The registry is asked first, so a type already added there is reused rather than
// added twice.
template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo& info = []() -> const TypeInfo& {
        if (const TypeInfo* existing = TypeRegistry::Get().Find(typeid(T))) return *existing;
        auto ti = std::make_unique<TypeInfo>();
        ti->name = T::kTypeName;
        ti->cppType = typeid(T);
        // Abstract kinds and those without a default constructor leave `create` empty, so it must
        // be tested before use.
        if constexpr (std::is_default_constructible_v<T>) {
            ti->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        // A dynamic_cast accepts derived classes too, so a lookup by a base kind also matches its
        // descendants.
        ti->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> builder(*ti);
        if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
        // Added only after Reflect has run, so the registry receives the description with its
        // fields and operations in place.
        return TypeRegistry::Get().Add(std::move(ti));
    }();
    return info;
}

}  // namespace vk

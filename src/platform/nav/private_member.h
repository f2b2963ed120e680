#pragma once

namespace vk {
// Each file's own, as the tags and the members they reach are.
namespace {

// DetourCrowd keeps some of its steps and state to itself. They are used as they are, so the
// crowd's behaviour stays the library's own code: an explicit instantiation is the one place the
// language lets a member be named without access checking. For each member, declare a tag with
// the member pointer's type, `Tag::type Member(Tag);`, and instantiate
// `template struct ExposeMember<Tag, &Class::member>;` once; `obj.*Member(Tag{})` then reaches it.
template <typename Tag, typename Tag::type M>
struct ExposeMember {
    friend typename Tag::type Member(Tag) { return M; }
};

// The same for a member whose type names something the class keeps private (a nested struct):
// declare `auto Member(Tag);` and the type is taken from the member itself.
template <typename Tag, auto M>
struct ExposeDeducedMember {
    friend auto Member(Tag) { return M; }
};

}  // namespace
}  // namespace vk

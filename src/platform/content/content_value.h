#pragma once

#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/content_file.h"
#include "platform/core/type_info.h"
#include "platform/core/value.h"

namespace vk {

class GameObject;
class ObjectTemplate;

// A field or argument value read from content, checked against its kind, with references and
// template names kept as text until the objects and templates they name exist.
struct ContentValue {
    enum class Shape {
        Plain,     // bool, number, text, vector, enum, or a null reference
        Ref,       // {"ref": PATH}
        Template,  // {"template": NAME}
        List,
    };
    Shape shape = Shape::Plain;
    Value plain;
    std::string text;                        // the path or template name
    const ObjectTemplate* linked = nullptr;  // the template, once the load knows them all
    std::vector<ContentValue> items;
    TypeDesc type;
    ContentLocation where;
};

// Reads `json` as a value of `type`; throws ContentError when it does not fit. "./" paths are
// allowed only inside templates.
ContentValue ReadContentValue(const ContentReader& json, const TypeDesc& type, bool inTemplate);

// Reads a path string (a binding's "target", the inside of {"ref": PATH}) as a reference.
ContentValue ReadPathValue(const ContentReader& json, const TypeDesc& type, bool inTemplate);

// What a kind expects, for messages: "an integer", "a reference to an object with a Vault
// component".
std::string DescribeKind(const TypeDesc& type);

// What a reference path points to. `skipped` marks paths a lookup does not check (scene paths
// while a template is test-built at load); they become null.
struct RefTarget {
    GameObject* object = nullptr;
    bool skipped = false;
    std::string error;
};

class RefLookup {
  public:
    virtual ~RefLookup() = default;
    virtual RefTarget Find(const std::string& path) const = 0;
};

// A resolved value ready for FieldInfo::set, or the problem and the place it was found.
struct ResolveResult {
    Value value;
    bool ok = true;
    ContentLocation where;
    std::string problem;
};

// Turns references into objects; a component reference also checks the object has a component
// of the wanted kind, so the error names the kind instead of just "does not fit".
ResolveResult ResolveContentValue(const ContentValue& value, const RefLookup& lookup);

}  // namespace vk

/*
 * Builds small pieces of broken scene content, loads them, and checks that the error thrown names
 * the right file, the right place in its JSON and the right problem. The components at the top
 * give the JSON something to refer to: fields of several kinds, operations and an event. String
 * helpers wrap a fragment in a full scene, so a table row shows little beyond its mistake. For
 * each row the fixture makes a new scene, the test writes the row's files to a temporary folder
 * and loads scene.json from there, and the caught error is compared with the row.
 */
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/content/content_error.h"
#include "platform/content/scene_loader.h"
#include "platform/core/clock.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// The enumerator values must match the numbers registered for them in CheckDesk::Reflect, since
// content can give a Till by name or by number. Adding one there also changes the list of valid
// names that the "unknown enum name" row expects.
enum class Till { Deposit, Withdraw };

// Has no fields because only its presence on an object matters: Safe and Vaults can point to an
// object that carries it, and fail on one that doesn't.
class CheckVault : public Component {
    VK_COMPONENT(CheckVault)
};

// Offers the loader one field for each kind of value the broken rows try, plus operations for
// buttons to call. It doesn't override Bind, which the "event the component lacks" row relies on.
class CheckDesk : public Component {
    VK_COMPONENT(CheckDesk)
  public:
    // A JSON number is not converted to a bool, so even 1 is expected to be refused.
    bool Open = false;
    // Fails in two distinct ways: 1.5 has a fraction, while 3000000000 is whole but above
    // 2147483647, the largest 32-bit int.
    int Limit = 0;
    // The value 1e39 is valid JSON and fits a double, but a float ends near 3.4e38, so the range
    // check has to be against the float.
    float Rate = 0.0f;
    Till Kind = Till::Deposit;
    Vec3 Offset{0.0f};
    // Takes any object whatever its components, so the rows break it through the path: one that
    // finds nothing, one that fits two objects, or one written without the "ref" wrapper.
    GameObject* Door = nullptr;
    // The reference names an object, and the component is then looked for on it. A path that
    // resolves can therefore still fail, as "Desk" does for having no CheckVault.
    CheckVault* Safe = nullptr;
    const ObjectTemplate* Prefab = nullptr;
    // An error in one element adds its index to the path: with Vault first and Desk second, the
    // report ends in /fields/Vaults/1. A single reference without the array is refused rather than
    // taken as a list of one.
    std::vector<CheckVault*> Vaults;
    // The strings here are the keys that content uses and that the messages quote, so renaming one
    // means changing the table's JSON and expected texts as well. Count has no member behind it:
    // it is computed from Vaults, which gives the read-only row a field that exists but can't be
    // set.
    static void Reflect(TypeBuilder<CheckDesk>& t) {
        RegisterEnum<Till>("Till", {{"Deposit", 0}, {"Withdraw", 1}});
        t.field("Open", &CheckDesk::Open)
            .field("Limit", &CheckDesk::Limit)
            .field("Rate", &CheckDesk::Rate)
            .field("Kind", &CheckDesk::Kind)
            .field("Offset", &CheckDesk::Offset)
            .field("Door", &CheckDesk::Door)
            .field("Safe", &CheckDesk::Safe)
            .field("Prefab", &CheckDesk::Prefab)
            .field("Vaults", &CheckDesk::Vaults)
            .readonly("Count", [](const CheckDesk& d) { return static_cast<int>(d.Vaults.size()); })
            .op("Pause", &CheckDesk::Pause)
            .op("AddMoney", &CheckDesk::AddMoney);
    }
    void Pause() {}
    // The body is empty because only the signature is tested: its single int parameter is what
    // makes an empty "args" list fail with "takes 1 argument, got 0".
    void AddMoney(int) {}
};

class CheckButton : public Component {
    VK_COMPONENT(CheckButton)
  public:
    // The return value tells whether the event exists. Returning false for "onHover" is what the
    // loader is expected to turn into a "has no event" error.
    bool Bind(const std::string& event, Binding) override { return event == "onClick"; }
};

// One row of the table: the content to write, then the three parts of the error it must cause. The
// fields are filled by position, so their order must stay in step with the rows.
struct BrokenCase {
    // Also becomes the test's name once characters other than letters and digits turn into
    // underscores, so two names must still differ after that change.
    const char* name;
    // Pairs of path and text, the path being relative to the temporary content root. An empty list
    // is how the "missing file" row leaves scene.json absent.
    std::vector<std::pair<std::string, std::string>> files;  // scene.json is loaded
    // The file that holds the mistake, which may be an included one such as ui/hud.json, and not
    // necessarily the file passed to the loader.
    const char* file;
    // Slash-separated keys and array indexes counted from 0. Empty when the error concerns the
    // file as a whole, as with a syntax error or a top level that is an array.
    const char* jsonPath;
    const char* problem;  // a part of the problem text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it, a failing row would be printed as raw bytes instead of its name.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// One desk object with the given component body.
std::string Desk(const std::string& component, const std::string& more = "") {
    // The desk is always object 0 and the component its component 0, hence the many paths that
    // start with /objects/0/components/0. `more` lands after the desk's closing brace, so it must
    // be empty or begin with a comma.
    return R"({"objects": [{"name": "Desk", "components": [)" + component + "]}" + more + "]}";
}
// Takes the inside of the "fields" object without its braces, which lets a row write the same key
// twice. For example, "Limt": 5 ends up at /objects/0/components/0/fields/Limt.
std::string DeskFields(const std::string& fields, const std::string& more = "") {
    return Desk(R"({"type": "CheckDesk", "fields": {)" + fields + "}}", more);
}
// Wraps one call in an onClick binding. The order of the objects fixes the expected paths: Panel
// is 0, Desk is 1 and the button's own object is 2, so errors in the call sit under
// /objects/2/components/0/bindings/onClick/0. Panel has no components, for calls that must not
// find CheckDesk on their target.
std::string Button(const std::string& call) {
    return R"({"objects": [{"name": "Panel"}, {"name": "Desk", "components": [{"type": "CheckDesk"}]},
               {"name": "Pause", "components": [{"type": "CheckButton", "bindings": {"onClick": [)" +
           call + "]}}]}]}";
}
// Begins with a comma because it is passed as `more` and follows the desk in the array. It must be
// defined above kBrokenCases, whose initializers read it: within one source file, such globals are
// initialized in order of definition.
const std::string kVaultObject = R"(, {"name": "Vault", "components": [{"type": "CheckVault"}]})";
// The scene has a template and no objects, so an error must come from checking the template
// itself, not from making an object out of it. Expected paths start with /templates/Customer.
std::string Template(const std::string& body) {
    return R"({"templates": {"Customer": )" + body + "}}";
}

// Paths point as close to the mistake as possible: an unknown key is part of the path, while a
// missing "name" is reported at the object lacking it. Line and column count from 1: in the syntax
// error row, column 16 of the second line is the brace after the stray comma. In the "event a
// template's component lacks" row, component 0 has an empty onHover list and is expected to pass,
// so the error belongs to component 1.
const BrokenCase kBrokenCases[] = {
    // Files.
    {"missing file", {}, "scene.json", "", "file not found"},
    {"syntax error",
     {{"scene.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
     "scene.json",
     "",
     "invalid JSON at line 2, column 16"},
    {"key written twice",
     {{"scene.json", DeskFields(R"("Limit": 1, "Limit": 2)")}},
     "scene.json",
     "/objects/0/components/0/fields/Limit",
     "written twice"},
    {"scene not an object",
     {{"scene.json", "[]"}},
     "scene.json",
     "",
     "expected an object, got an array"},
    {"unknown top-level key",
     {{"scene.json", R"({"object": []})"}},
     "scene.json",
     "/object",
     "unknown key \"object\""},
    // Includes.
    {"included file missing",
     {{"scene.json", R"({"include": ["ui/hud.json"]})"}},
     "scene.json",
     "/include/0",
     "included file ui/hud.json not found"},
    {"include cycle",
     {{"scene.json", R"({"include": ["a.json"]})"},
      {"a.json", R"({"include": ["b.json"]})"},
      {"b.json", R"({"include": ["scene.json"]})"}},
     "b.json",
     "/include/0",
     "include cycle: scene.json -> a.json -> b.json -> scene.json"},
    {"file included twice",
     {{"scene.json", R"({"include": ["a.json", "b.json"]})"},
      {"a.json", R"({"include": ["c.json"]})"},
      {"b.json", R"({"include": ["./c.json"]})"},
      {"c.json", "{}"}},
     "b.json",
     "/include/0",
     "c.json is already included by a.json"},
    {"include outside the content root",
     {{"scene.json", R"({"include": ["../x.json"]})"}},
     "scene.json",
     "/include/0",
     "relative to the content root"},
    {"error inside an included file",
     {{"scene.json", R"({"include": ["ui/hud.json"]})"},
      {"ui/hud.json", Desk(R"({"type": "Dsk"})")}},
     "ui/hud.json",
     "/objects/0/components/0/type",
     "unknown component type \"Dsk\""},
    // Objects and components.
    {"typo in an object key",
     {{"scene.json", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})"}},
     "scene.json",
     "/objects/0/postion",
     "unknown key \"postion\""},
    {"typo in a component key",
     {{"scene.json", Desk(R"({"type": "CheckDesk", "feilds": {}})")}},
     "scene.json",
     "/objects/0/components/0/feilds",
     "unknown key \"feilds\""},
    {"object without a name",
     {{"scene.json", R"({"objects": [{"tag": "A"}]})"}},
     "scene.json",
     "/objects/0",
     "missing \"name\""},
    {"slash in a name",
     {{"scene.json", R"({"objects": [{"name": "A/B"}]})"}},
     "scene.json",
     "/objects/0/name",
     "cannot contain '/'"},
    {"bad child",
     {{"scene.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": 1.5}]}]})"}},
     "scene.json",
     "/objects/0/children/0/layer",
     "expected an integer"},
    {"rotation of two numbers",
     {{"scene.json", R"({"objects": [{"name": "A", "rotation": [0, 90]}]})"}},
     "scene.json",
     "/objects/0/rotation",
     "expected a vector [x, y, z], got an array of 2"},
    // Fields.
    {"unknown field",
     {{"scene.json", DeskFields(R"("Limt": 5)")}},
     "scene.json",
     "/objects/0/components/0/fields/Limt",
     "unknown field \"Limt\" of CheckDesk"},
    {"read-only field",
     {{"scene.json", DeskFields(R"("Count": 5)")}},
     "scene.json",
     "/objects/0/components/0/fields/Count",
     "field \"Count\" of CheckDesk is read-only"},
    {"int with a fraction",
     {{"scene.json", DeskFields(R"("Limit": 1.5)")}},
     "scene.json",
     "/objects/0/components/0/fields/Limit",
     "expected an integer, got a number with a fraction (1.5)"},
    {"int out of range",
     {{"scene.json", DeskFields(R"("Limit": 3000000000)")}},
     "scene.json",
     "/objects/0/components/0/fields/Limit",
     "out of range"},
    {"float too large",
     {{"scene.json", DeskFields(R"("Rate": 1e39)")}},
     "scene.json",
     "/objects/0/components/0/fields/Rate",
     "too large for a float"},
    {"bool given a number",
     {{"scene.json", DeskFields(R"("Open": 1)")}},
     "scene.json",
     "/objects/0/components/0/fields/Open",
     "expected true or false, got an integer"},
    {"unknown enum name",
     {{"scene.json", DeskFields(R"("Kind": "Depost")")}},
     "scene.json",
     "/objects/0/components/0/fields/Kind",
     "\"Depost\" is not a Till (valid: Deposit, Withdraw)"},
    {"enum number outside the enum",
     {{"scene.json", DeskFields(R"("Kind": 5)")}},
     "scene.json",
     "/objects/0/components/0/fields/Kind",
     "5 is not a Till value"},
    {"reference written as a bare path",
     {{"scene.json", DeskFields(R"("Door": "Desk")")}},
     "scene.json",
     "/objects/0/components/0/fields/Door",
     "expected an object reference {\"ref\": PATH} or null, got a string"},
    {"typo in a reference key",
     {{"scene.json", DeskFields(R"("Door": {"reff": "Desk"})")}},
     "scene.json",
     "/objects/0/components/0/fields/Door/reff",
     "unknown key \"reff\""},
    {"missing reference",
     {{"scene.json", DeskFields(R"("Door": {"ref": "Bank/Door"})")}},
     "scene.json",
     "/objects/0/components/0/fields/Door",
     "no object named \"Bank/Door\""},
    {"ambiguous reference",
     {{"scene.json",
       DeskFields(R"("Door": {"ref": "Door"})", R"(, {"name": "Door"}, {"name": "Door"})")}},
     "scene.json",
     "/objects/0/components/0/fields/Door",
     "is ambiguous"},
    {"component reference to an object without it",
     {{"scene.json", DeskFields(R"("Safe": {"ref": "Desk"})")}},
     "scene.json",
     "/objects/0/components/0/fields/Safe",
     "object Desk has no CheckVault component"},
    {"list element without the component",
     {{"scene.json", DeskFields(R"("Vaults": [{"ref": "Vault"}, {"ref": "Desk"}])", kVaultObject)}},
     "scene.json",
     "/objects/0/components/0/fields/Vaults/1",
     "object Desk has no CheckVault component"},
    {"list given a single value",
     {{"scene.json", DeskFields(R"("Vaults": {"ref": "Vault"})", kVaultObject)}},
     "scene.json",
     "/objects/0/components/0/fields/Vaults",
     "expected an array of"},
    {"unknown template",
     {{"scene.json", DeskFields(R"("Prefab": {"template": "Ghost"})")}},
     "scene.json",
     "/objects/0/components/0/fields/Prefab",
     "unknown template \"Ghost\" (templates: none)"},
    {"relative path outside a template",
     {{"scene.json", DeskFields(R"("Door": {"ref": "./Hand"})")}},
     "scene.json",
     "/objects/0/components/0/fields/Door/ref",
     "only work inside templates"},
    // Bindings.
    {"unknown operation",
     {{"scene.json", Button(R"({"target": "Desk", "component": "CheckDesk", "op": "Pase"})")}},
     "scene.json",
     "/objects/2/components/0/bindings/onClick/0/op",
     "CheckDesk has no operation \"Pase\""},
    {"unknown binding component",
     {{"scene.json", Button(R"({"target": "Desk", "component": "Desk", "op": "Pause"})")}},
     "scene.json",
     "/objects/2/components/0/bindings/onClick/0/component",
     "unknown component type \"Desk\""},
    {"object operation that does not exist",
     {{"scene.json", Button(R"({"target": "Panel", "op": "Destroy"})")}},
     "scene.json",
     "/objects/2/components/0/bindings/onClick/0/op",
     "not an operation of every object"},
    {"argument count",
     {{"scene.json",
       Button(R"({"target": "Desk", "component": "CheckDesk", "op": "AddMoney", "args": []})")}},
     "scene.json",
     "/objects/2/components/0/bindings/onClick/0/args",
     "AddMoney takes 1 argument, got 0"},
    {"argument kind",
     {{"scene.json", Button(R"({"target": "Panel", "op": "SetActive", "args": ["yes"]})")}},
     "scene.json",
     "/objects/2/components/0/bindings/onClick/0/args/0",
     "expected true or false, got a string"},
    {"binding target without the component",
     {{"scene.json", Button(R"({"target": "Panel", "component": "CheckDesk", "op": "Pause"})")}},
     "scene.json",
     "/objects/2/components/0/bindings/onClick/0/target",
     "object Panel has no CheckDesk component"},
    {"binding target missing",
     {{"scene.json", Button(R"({"target": "Panl", "op": "SetActive", "args": [true]})")}},
     "scene.json",
     "/objects/2/components/0/bindings/onClick/0/target",
     "no object named \"Panl\""},
    {"event the component lacks",
     {{"scene.json",
       Desk(
           R"({"type": "CheckDesk", "bindings": {"onClick": [{"target": "Desk", "op": "SetActive", "args": [false]}]}})")}},
     "scene.json",
     "/objects/0/components/0/bindings/onClick",
     "component CheckDesk has no event \"onClick\""},
    // Templates.
    {"template defined twice",
     {{"scene.json", R"({"include": ["more.json"], "templates": {"Customer": {"name": "C"}}})"},
      {"more.json", Template(R"({"name": "C"})")}},
     "scene.json",
     "/templates/Customer",
     "template \"Customer\" is already defined in more.json at /templates/Customer"},
    {"relative path missing in a template",
     {{"scene.json",
       Template(
           R"({"name": "C", "components": [{"type": "CheckDesk", "fields": {"Door": {"ref": "./Body/Hnd"}}}],
                                  "children": [{"name": "Body", "children": [{"name": "Hand"}]}]})")}},
     "scene.json",
     "/templates/Customer/components/0/fields/Door",
     "\"C/Body\" has no child \"Hnd\""},
    {"component reference in a template to a part without it",
     {{"scene.json",
       Template(
           R"({"name": "C", "components": [{"type": "CheckDesk", "fields": {"Safe": {"ref": "."}}}]})")}},
     "scene.json",
     "/templates/Customer/components/0/fields/Safe",
     "object C has no CheckVault component"},
    {"event a template's component lacks",
     {{"scene.json",
       Template(
           R"({"name": "C", "components": [{"type": "CheckButton", "bindings": {"onHover": []}}, {"type": "CheckButton", "bindings": {"onHover": [{"target": ".", "op": "SetActive", "args": [true]}]}}]})")}},
     "scene.json",
     "/templates/Customer/components/1/bindings/onHover",
     "component CheckButton has no event \"onHover\""},
    {"unknown template inside a template",
     {{"scene.json",
       Template(
           R"({"name": "C", "components": [{"type": "CheckDesk", "fields": {"Prefab": {"template": "Cash"}}}]})")}},
     "scene.json",
     "/templates/Customer/components/0/fields/Prefab",
     "unknown template \"Cash\" (templates: Customer)"},
};

// GoogleTest builds a new fixture for each row, so objects or templates left by a load that failed
// halfway can't reach the next one.
class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {
  protected:
    BrokenContentTest() {
        // The results are dropped; the calls are made for their effect, before the loader meets
        // these types as plain strings in the JSON.
        TypeOf<CheckVault>();
        TypeOf<CheckDesk>();
        TypeOf<CheckButton>();
    }
    // Member order matters here: services keeps the addresses of log and clock, and scene is built
    // from services. Members are destroyed in reverse, so the scene goes first, while what it was
    // given still exists.
    Log log;
    Clock clock;
    Services services{.log = &log, .clock = &clock};
    Scene scene{"Broken", services};
};

TEST_P(BrokenContentTest, NamesFilePathAndProblem) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    // Writing comes before the load because includes are looked up on disk relative to the same
    // root.
    for (const auto& [name, text] : c.files) WriteTextFile(dir / name, text);
    try {
        LoadSceneFile(scene, dir.path(), "scene.json");
        // FAIL records the failure and returns without throwing a ContentError, so a load that
        // wrongly succeeds doesn't fall into the handler below.
        FAIL() << "loaded without an error";
    } catch (const ContentError& e) {
        // These checks are EXPECT, not ASSERT, so one run shows each part that differs, with the
        // full message beside it.
        EXPECT_EQ(e.file(), c.file) << e.what();
        EXPECT_EQ(e.jsonPath(), c.jsonPath) << e.what();
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        // Builds the start that the message must have. With a path it is "scene.json: /object: ";
        // with an empty one, where the first character is the terminator, it is just "scene.json:
        // ", with no second colon.
        const std::string where =
            std::string(c.file) + ": " + (*c.jsonPath ? std::string(c.jsonPath) + ": " : "");
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the message begins with `where` and npos otherwise.
        EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenContentTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "read-only field" becomes "read_only_field".
                             std::string n = p.param.name;
                             for (char& ch : n) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

}  // namespace
}  // namespace vk

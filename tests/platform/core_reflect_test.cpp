/*
 * Checks that a component's fields and operations can be reached by their registered names. A
 * component's static Reflect function fills a type record with accessors; the tests look entries
 * up in that record, push generic Value objects through them, and then read the plain C++ members
 * to see what arrived. The last test copies a live object and checks which references follow the
 * copy and which stay on the original target. Each test builds its own fixture, so no scene state
 * passes between them.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"

namespace vk {
namespace {

// The numbers must agree with the name table registered in Reflect, because name lookup by number
// (2 gives "GiveLoan") is checked against these enumerators.
enum class Desk { Deposit = 0, WithDraw = 1, GiveLoan = 2 };

struct TestCounter : Component {
    VK_COMPONENT(TestCounter)
  public:
    int Money = 0;
    float Rate = 0.5f;
    bool Locked = true;
    std::string Key = "DepositMoney";
    Desk Kind = Desk::Deposit;
    Vec3 Offset{0, 0, 0};
    GameObject* Tray = nullptr;
    TestCounter* Next = nullptr;
    std::vector<int> Limits;
    std::vector<GameObject*> Spots;

    void Add(int amount) { Money += amount; }
    int Twice() const { return Money * 2; }

    // Names given here are the lookup keys used by the tests, so renaming an entry breaks lookups
    // even though the C++ member still compiles. "Doubled" has no member behind it: it is computed
    // from Money on each read.
    static void Reflect(TypeBuilder<TestCounter>& t) {
        RegisterEnum<Desk>("Desk", {{"Deposit", 0}, {"WithDraw", 1}, {"GiveLoan", 2}});
        t.field("Money", &TestCounter::Money)
            .field("Rate", &TestCounter::Rate)
            .field("Locked", &TestCounter::Locked)
            .field("Key", &TestCounter::Key)
            .field("Kind", &TestCounter::Kind)
            .field("Offset", &TestCounter::Offset)
            .field("Tray", &TestCounter::Tray)
            .field("Next", &TestCounter::Next)
            .field("Limits", &TestCounter::Limits)
            .field("Spots", &TestCounter::Spots)
            .readonly("Doubled", [](const TestCounter& c) { return c.Twice(); })
            .op("Add", &TestCounter::Add)
            .op("Twice", &TestCounter::Twice);
    }
};

TEST(Reflect, FieldsOfEveryKindReadAndWriteByName) {
    test::CoreFixture f;
    GameObject& o = f.scene.Spawn("Desk");
    GameObject& tray = f.scene.Spawn("Tray");
    TestCounter& c = o.AddComponent<TestCounter>();
    // The tray needs its own counter, since writing the tray object into Next has to resolve to
    // this component.
    TestCounter& other = tray.AddComponent<TestCounter>();
    const TypeInfo& t = TypeOf<TestCounter>();
    EXPECT_EQ(TypeRegistry::Get().Find("TestCounter"), &t);

    struct Case {
        const char* field;
        Value value;
        FieldKind kind;
    };
    const Case cases[] = {
        {"Money", Value(500), FieldKind::Int},
        {"Rate", Value(2), FieldKind::Float},  // an int fits a float field
        {"Locked", Value(false), FieldKind::Bool},
        {"Key", Value("LoanMoney"), FieldKind::String},
        {"Kind", Value("GiveLoan"), FieldKind::Enum},
        {"Offset", Value(Vec3(1, 2, 3)), FieldKind::Vector},
        {"Tray", Value(&tray), FieldKind::Object},
        {"Next", Value(&tray), FieldKind::Component},  // an object stands for its component
        {"Limits", Value(ValueList{Value(1), Value(2)}), FieldKind::List},
    };
    // A missing name ends the test through ASSERT_NE before the pointer is dereferenced. A true
    // result from set means the value was accepted; the checks after the loop confirm what several
    // of the fields then hold.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        const FieldInfo* fi = t.FindField(k.field);
        ASSERT_NE(fi, nullptr);
        EXPECT_EQ(fi->type.kind, k.kind);
        EXPECT_TRUE(fi->set(c, k.value));
    }
    EXPECT_EQ(c.Money, 500);
    EXPECT_FLOAT_EQ(c.Rate, 2.0f);
    EXPECT_EQ(c.Kind, Desk::GiveLoan);
    EXPECT_EQ(c.Next, &other);
    EXPECT_EQ(c.Limits, (std::vector<int>{1, 2}));
    EXPECT_EQ(t.FindField("Kind")->type.enumInfo->NameOf(2), "GiveLoan");

    // Values that do not fit are refused and leave the field alone.
    EXPECT_FALSE(t.FindField("Money")->set(c, Value(1.5f)));
    EXPECT_FALSE(t.FindField("Kind")->set(c, Value("Nope")));
    // An object can stand for a component only if it carries one of the right type. "Bare" has no
    // TestCounter, so the write is refused.
    EXPECT_FALSE(t.FindField("Next")->set(c, Value(&f.scene.Spawn("Bare"))));
    EXPECT_EQ(c.Money, 500);
    EXPECT_TRUE(t.FindField("Doubled")->readOnly);
    // 500 * 2 = 1000, computed from the Money value that survived the refused 1.5 write.
    EXPECT_EQ(*t.FindField("Doubled")->get(c).Get<int>(), 1000);
}

TEST(Reflect, OperationsAreCalledByNameWithConvertedArguments) {
    test::CoreFixture f;
    TestCounter& c = f.scene.Spawn("Desk").AddComponent<TestCounter>();
    const Value args[] = {Value(250)};
    EXPECT_TRUE(c.CallOperation("Add", args));
    EXPECT_EQ(c.Money, 250);
    EXPECT_EQ(*TypeOf<TestCounter>().FindOp("Twice")->invoke(c, {}).Get<int>(), 500);
    // Capture starts after the successful calls, so the two lines counted below come from the two
    // failing calls, one each.
    LogCapture capture(f.log);
    EXPECT_FALSE(c.CallOperation("Missing"));
    EXPECT_FALSE(c.CallOperation("Add"));  // wrong arity
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(c.Money, 250);
}

TEST(Reflect, InstantiatingALiveObjectCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    test::CoreFixture f;
    GameObject& original = f.scene.Spawn("Customer");
    // Hand is a child of the original and is therefore copied with it; Exit is spawned without
    // that parent and stays shared.
    GameObject& hand = f.scene.Spawn("Hand", &original.transform());
    GameObject& outside = f.scene.Spawn("Exit");
    TestCounter& c = original.AddComponent<TestCounter>();
    c.Money = 42;
    c.Tray = &hand;
    c.Spots = {&hand, &outside};
    GameObject& copy = f.scene.Instantiate(original, {1, 2, 3}, EulerToQuat({0, 90, 0}));
    TestCounter* cc = copy.GetComponent<TestCounter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(cc, &c);
    EXPECT_EQ(cc->Money, 42);
    ASSERT_EQ(copy.transform().childCount(), 1u);
    // The ASSERT on the child count comes first because GetChild(0) is dereferenced here without a
    // check.
    GameObject* copiedHand = &copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(cc->Tray, copiedHand);
    // List elements are redirected one by one and keep their order: the inner hand becomes the
    // copied hand, while the outside object is still the same pointer.
    EXPECT_EQ(cc->Spots, (std::vector<GameObject*>{copiedHand, &outside}));
    EXPECT_FLOAT_EQ(copy.transform().position().x, 1.0f);
}

}  // namespace
}  // namespace vk

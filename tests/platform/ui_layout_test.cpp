/*
 * Checks how widgets get from anchors and canvas units to screen pixels, which widget a touch
 * lands on, and in what order widgets are visited. Expected rectangles are worked out against a
 * 1920 x 1080 reference canvas and repeated at other screen sizes. HudRig supplies a small
 * overlapping HUD for the hit and order tests, while Placed applies a widget's map to a point of
 * its rectangle to test turning and scaling. Hit tests and ResolveRect use the plain layout,
 * without that map. The registry test sets the same widgets up by type and field name, as content
 * does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_kinds.h"
#include "platform/ui/ui_layout.h"
#include "ui_test_scene.h"

namespace vk {
namespace {

using uitest::UiScene;

void ExpectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

// The position and size are in reference canvas units, so they equal pixels only where the canvas
// scale is 1.
UIRect& AddRect(GameObject& o, UIAnchor anchor, float x, float y, float w, float h, int sort = 0) {
    UIRect& r = o.AddComponent<UIRect>();
    r.anchor = anchor;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.sortOrder = sort;
    return r;
}

// The scale is the smaller of width / 1920 and height / 1080: for 1440 x 1080 that is min(0.75, 1)
// = 0.75. A zero or negative width gives 0 and not a negative scale.
TEST(UILayout, CanvasScaleFitsTheReferenceCanvas) {
    EXPECT_FLOAT_EQ(CanvasScale(1920, 1080), 1.0f);
    EXPECT_FLOAT_EQ(CanvasScale(960, 540), 0.5f);
    EXPECT_FLOAT_EQ(CanvasScale(1440, 1080), 0.75f);  // narrower: the width decides
    EXPECT_FLOAT_EQ(CanvasScale(3840, 1080), 1.0f);   // wider: the height decides
    EXPECT_FLOAT_EQ(CanvasScale(0, 1080), 0.0f);
    EXPECT_FLOAT_EQ(CanvasScale(-5, 1080), 0.0f);
}

struct AnchorCase {
    const char* name;
    UIAnchor anchor;
    // Offsets from the anchor point, with y growing downwards, so a widget held to the right or
    // bottom edge needs a negative offset to move inwards. For Stretch, w and h are added to the
    // parent's size instead of being the size.
    float x, y, w, h;
    ScreenRect half;    // on 960 x 540, scale 0.5
    ScreenRect narrow;  // on 1440 x 1080, scale 0.75
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class UILayoutAnchors : public ::testing::TestWithParam<AnchorCase> {};

// The two screens differ in shape as well as size. At 1440 x 1080 the canvas is narrower than the
// reference, so an edge anchor must use the real screen edge and not the edge of a scaled 1920 x
// 1080 area.
TEST_P(UILayoutAnchors, PlacesOnTheRealScreensEdges) {
    const AnchorCase& c = GetParam();
    UiScene s;
    GameObject& o = s.scene.Spawn("Widget");
    AddRect(o, c.anchor, c.x, c.y, c.w, c.h);
    {
        SCOPED_TRACE("960x540");
        ExpectRect(ResolveRect(o, 960, 540), c.half);
    }
    {
        SCOPED_TRACE("1440x1080");
        ExpectRect(ResolveRect(o, 1440, 1080), c.narrow);
    }
}

// Right on 960 x 540, scale 0.5: the width is 50 and the offset -5, so x = 960 - 50 - 5 = 905, and
// y = (540 - 150) / 2 = 195. StretchWithMargin there: -40 becomes -20, so the width is 960 - 20 =
// 940, and centring leaves 10 on each side. A negative size becomes 0 and is not flipped.
INSTANTIATE_TEST_SUITE_P(
    Table, UILayoutAnchors,
    ::testing::Values(
        AnchorCase{
            "TopLeft", UIAnchor::TopLeft, 10, 20, 100, 50, {5, 10, 50, 25}, {7.5f, 15, 75, 37.5f}},
        AnchorCase{"Top", UIAnchor::Top, 0, 30, 600, 80, {330, 15, 300, 40}, {495, 22.5f, 450, 60}},
        AnchorCase{"Right",
                   UIAnchor::Right,
                   -10,
                   0,
                   100,
                   300,
                   {905, 195, 50, 150},
                   {1357.5f, 427.5f, 75, 225}},
        AnchorCase{"Center",
                   UIAnchor::Center,
                   0,
                   100,
                   400,
                   200,
                   {380, 270, 200, 100},
                   {570, 540, 300, 150}},
        AnchorCase{"BottomRight",
                   UIAnchor::BottomRight,
                   -20,
                   -20,
                   200,
                   100,
                   {850, 480, 100, 50},
                   {1275, 990, 150, 75}},
        AnchorCase{"StretchWithMargin",
                   UIAnchor::Stretch,
                   0,
                   0,
                   -40,
                   -40,
                   {10, 10, 940, 520},
                   {15, 15, 1410, 1050}},
        AnchorCase{"NegativeSizeIsEmpty",
                   UIAnchor::TopLeft,
                   0,
                   0,
                   -50,
                   10,
                   {0, 0, 0, 5},
                   {0, 0, 0, 7.5f}}),
    [](const ::testing::TestParamInfo<AnchorCase>& i) { return std::string(i.param.name); });

// Each child is placed inside its parent's resolved rectangle, with the one scale taken from the
// screen and not multiplied again per level.
TEST(UILayout, ChildrenHangOnTheirParentsRectangle) {
    UiScene s;
    GameObject& window = s.scene.CreateObject("Window");
    AddRect(window, UIAnchor::Center, 0, 0, 800, 600);
    GameObject& group =
        s.scene.CreateObject("Group", &window.transform());  // no UIRect: passes through
    GameObject& label = s.scene.CreateObject("Label", &group.transform());
    AddRect(label, UIAnchor::TopLeft, 10, 10, 100, 40);
    GameObject& dot = s.scene.CreateObject("Dot", &label.transform());
    AddRect(dot, UIAnchor::BottomRight, 0, 0, 20, 20);
    GameObject& strip = s.scene.CreateObject("Strip", &window.transform());
    AddRect(strip, UIAnchor::Stretch, 10, 0, 0, -100);
    s.scene.Awaken(window);

    struct Case {
        const GameObject* object;
        ScreenRect half;
        ScreenRect narrow;
    };
    // At scale 0.5 the label starts at 280 + 5 = 285 and is 50 wide, so its right edge is 335 and
    // the 10 wide dot starts at 325. The strip is the window's 300 high less 50, so 250, centred
    // at y = 120 + 25 = 145, and its offset moves it 5 to the right.
    const Case cases[] = {
        {&window, {280, 120, 400, 300}, {420, 315, 600, 450}},
        {&group, {280, 120, 400, 300}, {420, 315, 600, 450}},
        {&label, {285, 125, 50, 20}, {427.5f, 322.5f, 75, 30}},
        {&dot, {325, 135, 10, 10}, {487.5f, 337.5f, 15, 15}},
        {&strip, {285, 145, 400, 250}, {427.5f, 352.5f, 600, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name);
        ExpectRect(ResolveRect(*c.object, 960, 540), c.half);
        ExpectRect(ResolveRect(*c.object, 1440, 1080), c.narrow);
    }
}

// Two overlapping widgets over a non-target backdrop, and a modal dialog above them all.
struct HudRig {
    // The scene has to stay the first member: members are initialised in declaration order, and
    // the references below are created from it. Their order also sets the child order, which
    // decides who is on top when sort orders tie.
    UiScene s;
    GameObject& hud = s.scene.CreateObject("Hud");
    GameObject& back = s.scene.CreateObject("Back", &hud.transform());
    GameObject& left = s.scene.CreateObject("Left", &hud.transform());
    GameObject& badge = s.scene.CreateObject("Badge", &left.transform());
    GameObject& right = s.scene.CreateObject("Right", &hud.transform());
    GameObject& label = s.scene.CreateObject("Label", &hud.transform());
    GameObject& dialog = s.scene.CreateObject("Dialog");
    GameObject& ok = s.scene.CreateObject("Ok", &dialog.transform());

    HudRig() {
        AddRect(hud, UIAnchor::Stretch, 0, 0, 0, 0);
        AddRect(back, UIAnchor::Stretch, 0, 0, 0, 0);
        // The backdrop covers the whole screen, so as a target it would catch the touch at (100,
        // 100) that is expected to miss the UI.
        back.AddComponent<Image>().raycastTarget = false;
        AddRect(left, UIAnchor::Center, -100, 0, 400, 400);  // x 660..1060 at 1920x1080
        left.AddComponent<Button>();
        AddRect(badge, UIAnchor::TopLeft, 0, 0, 50, 50);  // 660..710, 340..390
        badge.AddComponent<Image>();
        // Overlaps Left between x 860 and 1060. The touch at x = 960 falls into that strip, so it
        // shows which of the two is on top.
        AddRect(right, UIAnchor::Center, 100, 0, 400, 400);  // x 860..1260
        right.AddComponent<Image>();
        // This full-screen label is the last child and lies in front of Left and Right, so nearly
        // every case below would fail if text caught touches.
        AddRect(label, UIAnchor::Center, 0, 0, 1920, 1080);  // text catches nothing
        label.AddComponent<Text>().text = "Vault";
        AddRect(dialog, UIAnchor::Stretch, 0, 0, 0, 0, 5);
        dialog.AddComponent<Panel>().modal = true;
        AddRect(ok, UIAnchor::Bottom, 0, -50, 200, 80);  // 860..1060, 950..1030
        ok.AddComponent<Button>();
        // Starts closed so that the cases which need the dialog open it themselves; left active,
        // it would block the others.
        dialog.SetActive(false);
        s.scene.Awaken(hud);
        s.scene.Awaken(dialog);
    }
};

// A rectangle contains its left edge but not its right one: x = 660 hits Left, while x = 860 + 400
// = 1260 is already outside Right.
TEST(UILayout, HitTestFindsTheTopmostTarget) {
    struct Case {
        const char* name;
        std::function<void(HudRig&)> setup;
        float px, py;
        const char* expected;  // nullptr: the touch is not over the UI
    };
    const Case cases[] = {
        {"LaterSiblingOnTop", nullptr, 960, 540, "Right"},
        {"OnlyLeft", nullptr, 700, 540, "Left"},
        {"ChildOverParent", nullptr, 670, 350, "Badge"},
        {"BackdropIsNoTarget", nullptr, 100, 100, nullptr},
        {"LeftEdgeInside", nullptr, 660, 700, "Left"},
        {"RightEdgeOutside", nullptr, 1260, 540, nullptr},
        {"HigherSortOrderOnTop", [](HudRig& r) { r.left.GetComponent<UIRect>()->sortOrder = 1; },
         960, 540, "Left"},
        {"InactiveSkipped", [](HudRig& r) { r.right.SetActive(false); }, 960, 540, "Left"},
        {"NoRaycastTarget", [](HudRig& r) { r.right.GetComponent<Image>()->raycastTarget = false; },
         960, 540, "Left"},
        {"DisabledImage", [](HudRig& r) { r.right.GetComponent<Image>()->SetEnabled(false); }, 960,
         540, "Left"},
        {"InactiveParentHidesChild", [](HudRig& r) { r.left.SetActive(false); }, 670, 350, nullptr},
        {"ModalBlocksBehind", [](HudRig& r) { r.dialog.SetActive(true); }, 960, 540, "Dialog"},
        {"ModalBlocksEmptySpace", [](HudRig& r) { r.dialog.SetActive(true); }, 100, 100, "Dialog"},
        {"ButtonOnModal", [](HudRig& r) { r.dialog.SetActive(true); }, 960, 1000, "Ok"},
        {"NonModalPanelIsNoTarget",
         [](HudRig& r) {
             // Must be cleared before the touch, since a modal panel blocks everything behind it.
             // The dialog has no other target of its own, so the touch falls through to Left.
             r.dialog.GetComponent<Panel>()->modal = false;
             r.dialog.SetActive(true);
         },
         700, 540, "Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, because setup changes the widgets and would otherwise leak
        // into the next case.
        HudRig rig;
        if (c.setup) c.setup(rig);
        GameObject* hit = HitTestUI(rig.s.scene, c.px, c.py, 1920, 1080);
        // The same touch on a half-size screen lands on the same widget.
        GameObject* halfHit = HitTestUI(rig.s.scene, c.px / 2, c.py / 2, 960, 540);
        if (c.expected) {
            // ASSERT and not EXPECT, as the next line reads the name through this pointer.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->name, c.expected);
        } else {
            EXPECT_EQ(hit, nullptr);
        }
        EXPECT_EQ(halfHit, hit);
    }
}

TEST(UILayout, WidgetsAreVisitedBackToFront) {
    HudRig rig;
    rig.dialog.SetActive(true);
    // Moves Left behind its siblings in the visiting order, and so on top of them on screen. Badge
    // goes along although its own sortOrder is still 0: the order sorts siblings, and a subtree
    // stays together.
    rig.left.GetComponent<UIRect>()->sortOrder = 2;
    std::vector<std::string> order;
    ForEachWidget(rig.s.scene, 1920, 1080,
                  [&](GameObject& o, const ScreenRect&) { order.push_back(o.name); });
    EXPECT_EQ(order, (std::vector<std::string>{"Hud", "Back", "Right", "Label", "Left", "Badge",
                                               "Dialog", "Ok"}));
}

TEST(UILayout, WalkKeepsItsOrderThroughNestedWalksAndObjectsWithoutARect) {
    HudRig rig;
    // Siblings out of order with ties: by sortOrder, ties in child order.
    rig.back.GetComponent<UIRect>()->sortOrder = 1;
    rig.right.GetComponent<UIRect>()->sortOrder = 1;
    // A widget below an object with no rectangle (a 3D object) is placed on the screen.
    GameObject& desk = rig.s.scene.CreateObject("Desk");
    GameObject& sign = rig.s.scene.CreateObject("Sign", &desk.transform());
    AddRect(sign, UIAnchor::TopLeft, 10, 20, 30, 40);
    rig.s.scene.Awaken(desk);
    std::vector<std::string> order;
    std::vector<std::string> inner;
    ScreenRect signRect{};
    ForEachWidgetPlaced(
        rig.s.scene, 1920, 1080, [&](GameObject& o, const ScreenRect& r, const WidgetAffine&) {
            order.push_back(o.name);
            if (o.name == "Sign") signRect = r;
            // A visit may walk the scene itself; the outer walk carries on.
            if (o.name == "Left" && inner.empty()) {
                // The inner walk has its own callback, so it does not nest again. It runs in the
                // middle of the outer one, which would lose its place or its order if the two
                // shared their working lists.
                ForEachWidget(rig.s.scene, 1920, 1080,
                              [&](GameObject& in, const ScreenRect&) { inner.push_back(in.name); });
            }
        });
    // Left and Label keep sortOrder 0 and come first, then Back and Right with 1, each pair in
    // child order. Dialog is missing because it is inactive, and Desk because it has no rectangle,
    // yet its child Sign is still visited.
    const std::vector<std::string> want{"Hud", "Left", "Badge", "Label", "Back", "Right", "Sign"};
    EXPECT_EQ(order, want);
    EXPECT_EQ(inner, want);
    ExpectRect(signRect, {10, 20, 30, 40});
}

TEST(UIRegistry, ContentSetsWidgetsByName) {
    // Has to come before the lookups by name below, which expect the registry to know these types.
    RegisterUIComponents();
    UiScene s;
    GameObject& o = s.scene.Spawn("Bar");
    for (const char* kind : {"UIRect", "Image", "Text", "Panel", "Button", "Slider"}) {
        const TypeInfo* type = TypeRegistry::Get().Find(kind);
        ASSERT_NE(type, nullptr) << kind;
        o.Attach(type->create());
    }
    // Gives false both for an unknown field and for a value the field's setter refuses.
    auto set = [&](const char* kind, const char* field, Value v) {
        Component* c = o.GetComponent(*TypeRegistry::Get().Find(kind));
        const FieldInfo* f = c->Type().FindField(field);
        return f && f->set(*c, v);
    };
    EXPECT_TRUE(set("UIRect", "anchor", Value("BottomLeft")));
    EXPECT_FALSE(set("UIRect", "anchor", Value("Middle")));
    // Read after the refused "Middle", so it also shows that a failed set leaves the earlier
    // anchor in place.
    EXPECT_EQ(o.GetComponent<UIRect>()->anchor, UIAnchor::BottomLeft);
    EXPECT_TRUE(set("Text", "alignment", Value("Right")));
    EXPECT_EQ(o.GetComponent<Text>()->alignment, TextAlign::Right);
    EXPECT_TRUE(set("Image", "fillMethod", Value("Radial360")));
    EXPECT_EQ(o.GetComponent<Image>()->fillMethod, FillMethod::Radial360);

    Image& image = *o.GetComponent<Image>();
    struct Fill {
        float in;
        float out;
    };
    // Inputs outside 0 to 1 are clamped, not refused: 1.5 is stored as 1 and -2 as 0, and the set
    // still reports success.
    for (Fill f : {Fill{0.3f, 0.3f}, Fill{1.5f, 1.0f}, Fill{-2.0f, 0.0f}}) {
        EXPECT_TRUE(set("Image", "fillAmount", Value(f.in)));
        EXPECT_FLOAT_EQ(image.fillAmount(), f.out) << "by field, " << f.in;
        const ValueList args{Value(f.in)};
        // Moves the amount away from the result of the field set above; otherwise an operation
        // that did nothing would pass unnoticed.
        image.SetFillAmount(0.5f);
        ASSERT_TRUE(image.CallOperation("SetFillAmount", args));
        EXPECT_FLOAT_EQ(image.fillAmount(), f.out) << "by operation, " << f.in;
    }
}

// Where a widget's corner point lands once its map (its own turn and scale and its parents')
// is applied, as the HUD draws it.
Vec2 Placed(Scene& scene, const std::string& name, float fx, float fy) {
    // Stays at (-1, -1) if the walk never visits a widget of that name, which none of the expected
    // points match.
    Vec2 out(-1.0f);
    ForEachWidgetPlaced(scene, 1920, 1080,
                        [&](GameObject& o, const ScreenRect& r, const WidgetAffine& m) {
                            if (o.name != name) return;
                            // fx and fy are fractions of the unturned rectangle: (0, 0) is the top
                            // left corner and (0.5, 0) the top middle. Apply then changes x and y
                            // in place.
                            float x = r.x + r.width * fx;
                            float y = r.y + r.height * fy;
                            m.Apply(x, y);
                            out = Vec2(x, y);
                        });
    return out;
}

TEST(UILayout, WidgetsTurnAndScaleAboutTheirPivotWithTheirChildren) {
    struct Case {
        const char* name;
        UIAnchor anchor;
        float roll;
        Vec3 scale;
        Vec2 tip;  // where the widget's top middle lands
    };
    // A 20 x 200 needle whose pivot is at (960, 540) in every case: its foot for Bottom, its
    // middle for Center.
    const Case cases[] = {
        {"upright", UIAnchor::Bottom, 0.0f, Vec3(1.0f), {960, 340}},
        {"a quarter turn leans left", UIAnchor::Bottom, 90.0f, Vec3(1.0f), {760, 540}},
        {"the other way leans right", UIAnchor::Bottom, -90.0f, Vec3(1.0f), {1160, 540}},
        {"read back in [0, 360)", UIAnchor::Bottom, 270.0f, Vec3(1.0f), {1160, 540}},
        {"half height", UIAnchor::Bottom, 0.0f, Vec3(1.0f, 0.5f, 1.0f), {960, 440}},
        {"about its middle", UIAnchor::Center, 180.0f, Vec3(1.0f), {960, 640}},
        {"scaled to nothing", UIAnchor::Center, 0.0f, Vec3(0.0f), {960, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        GameObject& dial = s.scene.Spawn("Dial");
        // The dial is 200 wide from x = 860, so its middle is x = 960. For Bottom its lower edge
        // is 240 + 300 = 540. For Center its middle is 340 + 150 = 490, and the needle's own
        // offset of 50 brings the pivot to 540.
        AddRect(dial, UIAnchor::TopLeft, 860, c.anchor == UIAnchor::Bottom ? 240 : 340, 200, 300);
        GameObject& needle = s.scene.Spawn("Needle");
        needle.transform().SetParent(&dial.transform(), false);
        AddRect(needle, c.anchor, 0, c.anchor == UIAnchor::Bottom ? 0 : 50, 20, 200);
        needle.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, c.roll));
        needle.transform().SetLocalScale(c.scale);
        // The top middle is 200 above the pivot for Bottom: upright it lands at 540 - 200 = 340,
        // and a turn of 90 degrees takes it to x = 960 - 200 = 760. For Center it is 100 above, so
        // half a turn puts it at 540 + 100 = 640.
        const Vec2 tip = Placed(s.scene, "Needle", 0.5f, 0.0f);
        EXPECT_NEAR(tip.x, c.tip.x, 0.01f);
        EXPECT_NEAR(tip.y, c.tip.y, 0.01f);
    }

    // A parent's scale (a popping-in panel) carries its children about the parent's pivot.
    UiScene s;
    GameObject& panel = s.scene.Spawn("Panel");
    AddRect(panel, UIAnchor::Center, 0, 0, 400, 400);
    panel.transform().SetLocalScale(Vec3(0.5f));
    GameObject& button = s.scene.Spawn("Button");
    button.transform().SetParent(&panel.transform(), false);
    AddRect(button, UIAnchor::TopLeft, 0, 0, 100, 100);
    // Unscaled, the panel's corner is at (760, 340), 200 from its centre on both axes. Half scale
    // leaves 100, so the button's corner lands at (860, 440).
    const Vec2 corner = Placed(s.scene, "Button", 0.0f, 0.0f);
    EXPECT_NEAR(corner.x, 960 - 100, 0.01f);
    EXPECT_NEAR(corner.y, 540 - 100, 0.01f);
    // The plain walk keeps the unturned layout that touches are tested against.
    ExpectRect(ResolveRect(button, 1920, 1080), ScreenRect{760, 340, 100, 100});
    // Nothing that is not a number leaks into the map.
    panel.transform().SetLocalScale(Vec3(std::nanf("")));
    // With a scale that is not a number the corner stays at its plain layout position, as if the
    // panel were not scaled at all.
    const Vec2 kept = Placed(s.scene, "Button", 0.0f, 0.0f);
    EXPECT_NEAR(kept.x, 760, 0.01f);
    EXPECT_NEAR(kept.y, 340, 0.01f);
}

}  // namespace
}  // namespace vk

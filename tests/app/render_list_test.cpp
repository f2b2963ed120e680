#include "app/logic/render_list.h"

#include <gtest/gtest.h>

#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "platform/media/world_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/bare_scene.h"

namespace vk {
namespace {

std::size_t Count(const std::array<std::vector<DrawInstance>, kMeshKinds>& lists, MeshKind kind) {
    return lists[static_cast<std::size_t>(kind)].size();
}

class RenderListTest : public ::testing::Test {
  protected:
    GameObject& WithLook(const char* name, LookShape shape, Transform* parent = nullptr) {
        GameObject& o = bare.scene.Spawn(name, parent);
        Look& look = o.AddComponent<Look>();
        look.shape = shape;
        return o;
    }
    void Build() { builder.Build(bare.scene, 1.0f / 60.0f, list); }

    test::BareScene bare;
    RenderListBuilder builder;
    RenderList list;
};

TEST_F(RenderListTest, EachShapeLandsInItsOwnBatch) {
    WithLook("Box", LookShape::Box);
    WithLook("Box2", LookShape::Box);
    WithLook("Pillar", LookShape::Cylinder);
    WithLook("Ball", LookShape::Sphere);
    WithLook("Mat", LookShape::Plane);
    GameObject& pill = WithLook("Pill", LookShape::Capsule);
    pill.GetComponent<Look>()->size = Vec3(0.5f, 2.0f, 0.5f);
    Build();
    EXPECT_EQ(Count(list.opaque, MeshKind::Box), 2u);
    EXPECT_EQ(Count(list.opaque, MeshKind::Cylinder), 2u);  // the pillar and the pill's body
    EXPECT_EQ(Count(list.opaque, MeshKind::Sphere), 3u);    // the ball and the pill's two ends
    EXPECT_EQ(Count(list.opaque, MeshKind::Plane), 1u);
    EXPECT_EQ(list.looks, 6);
    // The pill's body is its height less the two round ends.
    const auto& body = list.opaque[static_cast<std::size_t>(MeshKind::Cylinder)].back();
    EXPECT_NEAR(glm::length(glm::vec3(body.model[1])), 1.5f, 1e-5f);
}

TEST_F(RenderListTest, ThePoseOfTheParentsPlacesTheChildren) {
    GameObject& parent = WithLook("Desk", LookShape::Box);
    parent.transform().localPosition = Vec3(10, 0, 0);
    parent.transform().localScale = Vec3(2.0f);
    GameObject& child = WithLook("Tray", LookShape::Box, &parent.transform());
    child.transform().localPosition = Vec3(0, 1, 0);
    child.GetComponent<Look>()->offset = Vec3(0, 0.5f, 0);
    Build();
    const glm::mat4& m = list.opaque[static_cast<std::size_t>(MeshKind::Box)][1].model;
    EXPECT_NEAR(m[3].x, 10.0f, 1e-5f);
    EXPECT_NEAR(m[3].y, 3.0f, 1e-5f);  // (1 + 0.5) scaled by 2
    EXPECT_NEAR(glm::length(glm::vec3(m[0])), 2.0f, 1e-5f);
}

TEST_F(RenderListTest, HiddenThingsAndTheInterfaceAreLeftOut) {
    GameObject& hidden = WithLook("Hidden", LookShape::Box);
    WithLook("UnderHidden", LookShape::Box, &hidden.transform());
    hidden.SetActive(false);
    GameObject& off = WithLook("LookOff", LookShape::Box);
    off.GetComponent<Look>()->SetEnabled(false);
    GameObject& clear = WithLook("Clear", LookShape::Box);
    clear.GetComponent<Look>()->alpha = 0.0f;
    GameObject& glass = WithLook("Glass", LookShape::Box);
    glass.GetComponent<Look>()->alpha = 0.4f;
    GameObject& canvas = bare.scene.Spawn("Canvas");
    canvas.AddComponent<UIRect>();
    WithLook("Icon", LookShape::Sphere, &canvas.transform());
    Build();
    EXPECT_EQ(Count(list.opaque, MeshKind::Box), 0u);
    EXPECT_EQ(Count(list.transparent, MeshKind::Box), 1u);
    EXPECT_EQ(Count(list.opaque, MeshKind::Sphere), 0u);
}

TEST_F(RenderListTest, OutlinesIndicatorsAndWorldTextsAreGathered) {
    GameObject& desk = WithLook("Desk", LookShape::Box);
    Outline& outline = desk.AddComponent<Outline>();
    WithLook("Drawer", LookShape::Box, &desk.transform());
    desk.AddComponent<Indicator>().color = Vec3(1, 0, 0);
    GameObject& sign = bare.scene.Spawn("Display", &desk.transform());
    sign.transform().localPosition = Vec3(0, 2, 0);
    Text& text = sign.AddComponent<Text>();
    text.text = "Money: 500";
    text.fontSize = 30;
    Build();
    ASSERT_EQ(Count(list.outlines, MeshKind::Box), 2u);  // the desk and what it holds
    const float grown = glm::length(glm::vec3(list.outlines[0][0].model[0]));
    EXPECT_NEAR(grown, 1.0f + 2.0f * outline.width * RenderListBuilder::kOutlineMetresPerWidth,
                1e-5f);
    ASSERT_EQ(list.indicators.size(), 1u);
    EXPECT_EQ(list.indicators[0].name, "Desk");
    ASSERT_EQ(list.labels.size(), 1u);
    EXPECT_EQ(list.labels[0].text, "Money: 500");
    EXPECT_NEAR(list.labels[0].height, 0.3f, 1e-5f);
    EXPECT_NEAR(list.labels[0].position.y, 2.0f, 1e-5f);

    outline.SetEnabled(false);
    desk.GetComponent<Indicator>()->SetEnabled(false);
    Build();
    EXPECT_EQ(Count(list.outlines, MeshKind::Box), 0u);
    EXPECT_TRUE(list.indicators.empty());
}

TEST_F(RenderListTest, ACharacterIsDrawnAsLimbsAndSinksWhatItCarriesWhenSitting) {
    GameObject& person = WithLook("Person", LookShape::Capsule);
    person.GetComponent<Look>()->size = Vec3(0.6f, 1.8f, 0.6f);
    person.GetComponent<Look>()->offset = Vec3(0, 0.9f, 0);
    Animator& animator = person.AddComponent<Animator>();
    GameObject& head = WithLook("Head", LookShape::Sphere, &person.transform());
    head.transform().localPosition = Vec3(0, 1.62f, 0);
    Build();
    EXPECT_EQ(list.characters, 1);
    EXPECT_EQ(Count(list.opaque, MeshKind::Box), kLimbCount);
    EXPECT_EQ(Count(list.opaque, MeshKind::Cylinder), 0u);
    EXPECT_EQ(Count(list.transparent, MeshKind::Cylinder), 1u);  // its shadow
    const float standing = list.opaque[static_cast<std::size_t>(MeshKind::Sphere)][0].model[3].y;
    animator.SetTrigger("sit");
    Build();
    const float sitting = list.opaque[static_cast<std::size_t>(MeshKind::Sphere)][0].model[3].y;
    ASSERT_NE(builder.PoseOf(person.id()), nullptr);
    EXPECT_NEAR(standing - sitting, builder.PoseOf(person.id())->drop, 1e-5f);
    EXPECT_GT(standing - sitting, 0.2f);
}

TEST_F(RenderListTest, SurfaceWordsShowTheirMirrorsWhileShownElseTheirOwnLines) {
    GameObject& panel = bare.scene.Spawn("Panel");
    panel.AddComponent<UIRect>();
    GameObject& title = bare.scene.Spawn("Title", &panel.transform());
    title.AddComponent<UIRect>();
    title.AddComponent<Text>().text = "Deposit";
    GameObject& name = bare.scene.Spawn("Name", &panel.transform());
    name.AddComponent<UIRect>();
    Text& nameText = name.AddComponent<Text>();

    GameObject& screen = bare.scene.Spawn("Screen");
    screen.transform().localPosition = Vec3(1, 2, 3);
    WorldText& words = screen.AddComponent<WorldText>();
    words.text = "Deposit\nReady";
    words.size = Vec3(0.5f, 0.3f, 0.0f);
    words.offset = Vec3(0, 0, -0.01f);
    words.mirror = {&title, &name};
    words.labels = {"", "Name: "};

    struct Case {
        bool panelShown;
        std::string name;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {true, "Ann", {"Deposit", "Name: Ann"}},
        {true, "", {"Deposit"}},  // an empty text adds no line
        {false, "Ann", {"Deposit", "Ready"}},
    };
    for (const Case& c : cases) {
        panel.SetActive(c.panelShown);
        nameText.text = c.name;
        Build();
        ASSERT_EQ(list.texts.size(), 1u);
        EXPECT_EQ(list.texts[0].lines, c.want);
        EXPECT_NEAR(list.texts[0].world[3].z, 2.99f, 1e-5f);
        EXPECT_EQ(list.texts[0].size, glm::vec2(0.5f, 0.3f));
    }
    // A box with no room, or nothing to say, is left out.
    words.mirror.clear();
    words.text.clear();
    Build();
    EXPECT_TRUE(list.texts.empty());
    words.text = "X";
    words.size = Vec3(0.0f, 1.0f, 0.0f);
    Build();
    EXPECT_TRUE(list.texts.empty());
}

}  // namespace
}  // namespace vk

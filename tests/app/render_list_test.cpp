/*
 * Builds small scenes, runs RenderListBuilder over them and checks what lands in the RenderList:
 * mesh instances by kind, outlines, indicators, labels and surface texts. The fixture keeps one
 * scene, one builder and one list for a test, so a test can change an object, call Build again and
 * compare. That works only because a Build replaces what the last one left in the list. Parts of a
 * figure carry no names, so the tests find eyes, hands, mouth or tie by mesh kind and exact
 * colour; a changed colour in the figure code must be changed here too.
 */
#include "app/logic/render_list.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "platform/media/animator.h"
#include "platform/media/look.h"
#include "platform/media/world_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/bare_scene.h"

namespace vk {
namespace {

// The kind's number is the index into the array, so each kind asked for must lie below kMeshKinds.
std::size_t Count(const std::array<std::vector<DrawInstance>, kMeshKinds>& lists, MeshKind kind) {
    return lists[static_cast<std::size_t>(kind)].size();
}

class RenderListTest : public ::testing::Test {
  protected:
    // Size, offset, colour and alpha keep the defaults of Look, and several tests lean on them: a
    // default box is 1 wide. With a parent given, the new object takes its pose and its active
    // state from that parent.
    GameObject& WithLook(const char* name, LookShape shape, Transform* parent = nullptr) {
        GameObject& o = bare.scene.Spawn(name, parent);
        Look& look = o.AddComponent<Look>();
        look.shape = shape;
        return o;
    }
    // Each call moves the builder on by one frame of 1/60 s, so a test that needs a later state
    // must call it after making the change.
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
    // The pill is 2.0 high and 0.5 wide. Its round ends take 0.25 each, which leaves 2.0 - 0.5 =
    // 1.5 for the cylinder between them.
    pill.GetComponent<Look>()->size = Vec3(0.5f, 2.0f, 0.5f);
    Build();
    EXPECT_EQ(Count(list.opaque, MeshKind::Box), 2u);
    EXPECT_EQ(Count(list.opaque, MeshKind::Cylinder), 2u);  // the pillar and the pill's body
    EXPECT_EQ(Count(list.opaque, MeshKind::Sphere), 3u);    // the ball and the pill's two ends
    EXPECT_EQ(Count(list.opaque, MeshKind::Plane), 1u);
    // This counts Look components, not instances: six looks give 2 + 2 + 3 + 1 = 8 meshes, since
    // the pill alone needs three.
    EXPECT_EQ(list.looks, 6);
    // The pill's body is its height less the two round ends.
    const auto& body = list.opaque[static_cast<std::size_t>(MeshKind::Cylinder)].back();
    // The length of the second column of the matrix is the scale along y. Taking the last cylinder
    // works because the pill was spawned after the pillar.
    EXPECT_NEAR(glm::length(glm::vec3(body.model[1])), 1.5f, 1e-5f);
}

TEST_F(RenderListTest, ThePoseOfTheParentsPlacesTheChildren) {
    GameObject& parent = WithLook("Desk", LookShape::Box);
    parent.transform().SetLocalPosition(Vec3(10, 0, 0));
    parent.transform().SetLocalScale(Vec3(2.0f));
    GameObject& child = WithLook("Tray", LookShape::Box, &parent.transform());
    child.transform().SetLocalPosition(Vec3(0, 1, 0));
    child.GetComponent<Look>()->offset = Vec3(0, 0.5f, 0);
    Build();
    // Index 1 is the child, as the parent is gathered before what hangs under it.
    const glm::mat4& m = list.opaque[static_cast<std::size_t>(MeshKind::Box)][1].model;
    EXPECT_NEAR(m[3].x, 10.0f, 1e-5f);
    EXPECT_NEAR(m[3].y, 3.0f, 1e-5f);  // (1 + 0.5) scaled by 2
    EXPECT_NEAR(glm::length(glm::vec3(m[0])), 2.0f, 1e-5f);
}

TEST_F(RenderListTest, HiddenThingsAndTheInterfaceAreLeftOut) {
    GameObject& hidden = WithLook("Hidden", LookShape::Box);
    // This look is itself active and enabled; only its hidden parent keeps it out of the list.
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
    // Icon has no UIRect of its own. It is left out because it hangs under the canvas, and it is
    // the one sphere here, so the sphere count tests just that.
    WithLook("Icon", LookShape::Sphere, &canvas.transform());
    Build();
    EXPECT_EQ(Count(list.opaque, MeshKind::Box), 0u);
    EXPECT_EQ(Count(list.transparent, MeshKind::Box), 1u);
    EXPECT_EQ(Count(list.opaque, MeshKind::Sphere), 0u);
}

// An Outline covers the whole subtree of its object, so the drawer is outlined without a component
// of its own. The Text on Display sits under no UIRect and so becomes a label in the world; its
// font size of 30 gives a height of 0.3.
TEST_F(RenderListTest, OutlinesIndicatorsAndWorldTextsAreGathered) {
    GameObject& desk = WithLook("Desk", LookShape::Box);
    Outline& outline = desk.AddComponent<Outline>();
    WithLook("Drawer", LookShape::Box, &desk.transform());
    desk.AddComponent<Indicator>().color = Vec3(1, 0, 0);
    GameObject& sign = bare.scene.Spawn("Display", &desk.transform());
    sign.transform().SetLocalPosition(Vec3(0, 2, 0));
    Text& text = sign.AddComponent<Text>();
    text.text = "Money: 500";
    text.fontSize = 30;
    Build();
    ASSERT_EQ(Count(list.outlines, MeshKind::Box), 2u);  // the desk and what it holds
    // Box is the first mesh kind and the desk the first box, hence [0][0]. The outline grows the
    // box on both sides, so a desk 1 wide becomes 1 plus twice the outline's width in metres.
    const float grown = glm::length(glm::vec3(list.outlines[0][0].model[0]));
    EXPECT_NEAR(grown, 1.0f + 2.0f * outline.width * RenderListBuilder::kOutlineMetresPerWidth,
                1e-5f);
    ASSERT_EQ(list.indicators.size(), 1u);
    EXPECT_EQ(list.indicators[0].name, "Desk");
    ASSERT_EQ(list.labels.size(), 1u);
    EXPECT_EQ(list.labels[0].text, "Money: 500");
    EXPECT_NEAR(list.labels[0].height, 0.3f, 1e-5f);
    EXPECT_NEAR(list.labels[0].position.y, 2.0f, 1e-5f);

    // Both components stay on the desk and are only switched off, so the second Build must drop
    // the entries made by the first.
    outline.SetEnabled(false);
    desk.GetComponent<Indicator>()->SetEnabled(false);
    Build();
    EXPECT_EQ(Count(list.outlines, MeshKind::Box), 0u);
    EXPECT_TRUE(list.indicators.empty());
}

// The drawn parts of one colour, e.g. the whites of the eyes.
std::vector<glm::vec3> PlacesOf(const std::vector<DrawInstance>& parts, const glm::vec3& colour) {
    // Only red, green and blue are compared, so a faded part still matches. The fourth column of
    // the matrix is the part's position, and the results keep the order of the list, which lets a
    // caller pair eyes with pupils by index.
    std::vector<glm::vec3> at;
    for (const DrawInstance& d : parts)
        if (glm::length(glm::vec3(d.colour) - colour) < 1e-4f) at.push_back(glm::vec3(d.model[3]));
    return at;
}

// A capsule look with an Animator is drawn as a figure in place of a plain pill. At 1.8 high and
// raised by 0.9 it stands from y = 0 to 1.8, and the child named Head sets where the skull goes
// and the colour of the skin.
TEST_F(RenderListTest, ACharacterIsADressedPersonWithAFaceAndSinksWhenSitting) {
    GameObject& person = WithLook("Person", LookShape::Capsule);
    person.GetComponent<Look>()->size = Vec3(0.6f, 1.8f, 0.6f);
    person.GetComponent<Look>()->offset = Vec3(0, 0.9f, 0);
    person.GetComponent<Look>()->color = Vec3(0.8f, 0.3f, 0.2f);
    Animator& animator = person.AddComponent<Animator>();
    GameObject& head = WithLook("Head", LookShape::Sphere, &person.transform());
    head.transform().SetLocalPosition(Vec3(0, 1.62f, 0));
    head.GetComponent<Look>()->size = Vec3(0.32f);
    head.GetComponent<Look>()->color = Vec3(0.9f, 0.7f, 0.55f);
    Build();
    EXPECT_EQ(list.characters, 1);
    // Trunk, hips, two sleeves and two trouser legs are smooth pills; no block limbs.
    EXPECT_EQ(Count(list.opaque, MeshKind::Capsule), 6u);
    const auto& capsules = list.opaque[static_cast<std::size_t>(MeshKind::Capsule)];
    // The trunk has to be the first capsule for this check to hold.
    EXPECT_EQ(capsules[0].colour, glm::vec4(0.8f, 0.3f, 0.2f, 1.0f));  // clothes in its colour
    EXPECT_EQ(Count(list.transparent, MeshKind::Cylinder), 1u);        // its shadow
    const auto& spheres = list.opaque[static_cast<std::size_t>(MeshKind::Sphere)];
    const auto& beads = list.opaque[static_cast<std::size_t>(MeshKind::Bead)];
    // The plain ball is not drawn: the skull (in the head's skin colour) stands in its place.
    const auto skull = PlacesOf(spheres, glm::vec3(0.9f, 0.7f, 0.55f));
    ASSERT_EQ(skull.size(), 1u);
    EXPECT_EQ(PlacesOf(beads, glm::vec3(0.9f, 0.7f, 0.55f)).size(), 2u);  // the hands
    const glm::vec3 skullAt = skull[0];
    EXPECT_NEAR(skullAt.y, 1.62f, 1e-4f);
    // A face: two eyes with pupils in front of them, on the front (+z) of the head.
    const auto eyes = PlacesOf(beads, glm::vec3(0.97f));
    const auto pupils = PlacesOf(beads, glm::vec3(0.07f, 0.06f, 0.08f));
    ASSERT_EQ(eyes.size(), 2u);
    ASSERT_EQ(pupils.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(eyes[i].z, skullAt.z + 0.1f);
        EXPECT_GT(pupils[i].z, eyes[i].z);
        EXPECT_NEAR(eyes[i].y, skullAt.y, 0.05f);
    }
    // The two eyes lie about 0.11 apart on a head 0.32 wide.
    EXPECT_NEAR(std::abs(eyes[0].x - eyes[1].x), 0.11f, 0.01f);
    const auto mouth = PlacesOf(list.opaque[static_cast<std::size_t>(MeshKind::Box)],
                                glm::vec3(0.55f, 0.2f, 0.2f));
    ASSERT_EQ(mouth.size(), 1u);
    EXPECT_LT(mouth[0].y, eyes[0].y - 0.04f);

    // One Build after the trigger is enough to lower the figure. The drop in the builder's pose
    // must equal the fall of the eyes, so the face moves with the body.
    animator.SetTrigger("sit");
    Build();
    const auto seated =
        PlacesOf(list.opaque[static_cast<std::size_t>(MeshKind::Bead)], glm::vec3(0.97f));
    ASSERT_EQ(seated.size(), 2u);
    ASSERT_NE(builder.PoseOf(person.id()), nullptr);
    EXPECT_NEAR(eyes[0].y - seated[0].y, builder.PoseOf(person.id())->drop, 1e-4f);
    EXPECT_GT(eyes[0].y - seated[0].y, 0.2f);
}

TEST_F(RenderListTest, AHeadlessCharacterGetsAHeadAndTheManagerASuit) {
    struct Case {
        const char* tag;
        std::size_t ties;
    };
    for (const Case c : {Case{"Untagged", 0u}, Case{"Player", 1u}}) {
        // Each case gets its own scene and builder, so the first person can't add eyes or ties to
        // the second count. The fixture's list is shared, as Build refills it.
        test::BareScene scene;
        GameObject& person = scene.scene.Spawn("Cashier");
        person.tag = c.tag;
        Look& look = person.AddComponent<Look>();
        look.shape = LookShape::Capsule;
        look.size = Vec3(0.5f, 1.4f, 0.5f);
        // A body 1.4 high raised by 0.7 reaches from 0 to 1.4. There is no head object, so the
        // eyes between 1.2 and 1.6 must come from a head the builder adds.
        look.offset = Vec3(0, 0.7f, 0);
        person.AddComponent<Animator>();
        RenderListBuilder b;
        b.Build(scene.scene, 1.0f / 60.0f, list);
        const auto eyes =
            PlacesOf(list.opaque[static_cast<std::size_t>(MeshKind::Bead)], glm::vec3(0.97f));
        ASSERT_EQ(eyes.size(), 2u) << c.tag;
        EXPECT_GT(eyes[0].y, 1.2f);  // above the shoulders, within a person's height
        EXPECT_LT(eyes[0].y, 1.6f);
        // The tie is the only box sought in this red, and it appears just for the Player tag, so
        // it tells whether the suit was put on.
        EXPECT_EQ(PlacesOf(list.opaque[static_cast<std::size_t>(MeshKind::Box)],
                           glm::vec3(0.7f, 0.1f, 0.12f))
                      .size(),
                  c.ties)
            << c.tag;
    }
}

// The eye's distance from the person picks one of three results: solid, see-through or not drawn.
// The last case lies about 0.22 from the body's axis, within its half width of 0.3. The phone has
// no Animator and follows only because it is a child of the person.
TEST_F(RenderListTest, APersonNextToTheEyeFadesOutWithWhatItHolds) {
    GameObject& person = WithLook("Person", LookShape::Capsule);
    person.GetComponent<Look>()->size = Vec3(0.6f, 1.8f, 0.6f);
    person.GetComponent<Look>()->offset = Vec3(0, 0.9f, 0);
    person.AddComponent<Animator>();
    WithLook("Phone", LookShape::Box, &person.transform());
    struct Case {
        std::optional<Vec3> eye;
        bool drawn;
        bool solid;
    };
    const Case cases[] = {
        {std::nullopt, true, true},              // no eye known: as before
        {Vec3(0.0f, 1.6f, -4.0f), true, true},   // at the follow distance
        {Vec3(0.0f, 1.6f, -0.7f), true, false},  // close: see-through
        {Vec3(0.2f, 1.6f, 0.1f), false, false},  // inside the body: not drawn
    };
    for (const Case& c : cases) {
        builder.viewer = c.eye;
        Build();
        // Capsules are the limbs and trunk, boxes include the phone. Summing both means that one
        // part left in the wrong list fails the case.
        const std::size_t solid =
            Count(list.opaque, MeshKind::Capsule) + Count(list.opaque, MeshKind::Box);
        const std::size_t faded =
            Count(list.transparent, MeshKind::Capsule) + Count(list.transparent, MeshKind::Box);
        EXPECT_EQ(solid > 0, c.drawn && c.solid);
        EXPECT_EQ(faded > 0, c.drawn && !c.solid);
        if (c.drawn && !c.solid) {
            // The phone it holds fades with it.
            const auto& boxes = list.transparent[static_cast<std::size_t>(MeshKind::Box)];
            // Each colour is compared with one that borrows its own alpha, so the match rests on
            // the phone's default grey of 0.8 and the fading is tested apart.
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const DrawInstance& d) {
                return d.colour == glm::vec4(glm::vec3(0.8f), d.colour.a) && d.colour.a < 0.99f;
            }));
        }
    }
}

// Distance alone decides. The face is on the +z side and these eyes stand at -z, behind the
// person, yet the face is still drawn until the eye is more than kFaceMetres away. The cases lie 1
// m to either side of that limit.
TEST_F(RenderListTest, AFaceIsLeftOutOnlyFarFromTheEye) {
    GameObject& person = WithLook("Person", LookShape::Capsule);
    person.GetComponent<Look>()->size = Vec3(0.6f, 1.8f, 0.6f);
    person.GetComponent<Look>()->offset = Vec3(0, 0.9f, 0);
    person.AddComponent<Animator>();
    const float faceAt = RenderListBuilder::kFaceMetres;
    struct Case {
        std::optional<Vec3> eye;
        bool face;
    };
    const Case cases[] = {
        {std::nullopt, true},
        {Vec3(0.0f, 1.6f, -4.0f), true},
        {Vec3(0.0f, 1.6f, -(faceAt - 1.0f)), true},
        {Vec3(0.0f, 1.6f, -(faceAt + 1.0f)), false},
    };
    for (const Case& c : cases) {
        builder.viewer = c.eye;
        Build();
        const auto eyes =
            PlacesOf(list.opaque[static_cast<std::size_t>(MeshKind::Bead)], glm::vec3(0.97f));
        EXPECT_EQ(eyes.size(), c.face ? 2u : 0u);
        // Skull and hair are there either way.
        EXPECT_GE(Count(list.opaque, MeshKind::Sphere), 2u);
    }
}

// The same colour and seed must give the same person again, or people would change their looks
// between frames. The shirt is the colour passed in, whatever the seed.
TEST(FigureStyle, PeopleVaryBySeedAndStayTheSamePerSeed) {
    std::set<float> builds;
    std::set<int> hair;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const FigureStyle s = StyleFor(glm::vec3(0.2f, 0.4f, 0.6f), seed, false);
        EXPECT_EQ(s.shirt, glm::vec3(0.2f, 0.4f, 0.6f));
        EXPECT_FALSE(s.suit);
        const FigureStyle again = StyleFor(glm::vec3(0.2f, 0.4f, 0.6f), seed, false);
        EXPECT_EQ(again.build, s.build);
        EXPECT_EQ(again.hairStyle, s.hairStyle);
        EXPECT_EQ(again.trousers, s.trousers);
        builds.insert(s.build);
        hair.insert(s.hairStyle);
    }
    // The sets hold exact values, so build must come from three fixed steps, not a smooth range,
    // and 40 seeds must reach every one of them and all four hair styles.
    EXPECT_EQ(builds.size(), 3u);
    EXPECT_EQ(hair.size(), 4u);
    EXPECT_TRUE(StyleFor(glm::vec3(0.1f), 5, true).suit);
}

// A WorldText shows the lines of the interface texts it mirrors while those are active, and
// otherwise its own text, split at each line break.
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
    screen.transform().SetLocalPosition(Vec3(1, 2, 3));
    WorldText& words = screen.AddComponent<WorldText>();
    words.text = "Deposit\nReady";
    words.size = Vec3(0.5f, 0.3f, 0.0f);
    words.offset = Vec3(0, 0, -0.01f);
    // The two lists run side by side: labels[1] is put before the text of mirror[1]. An empty
    // mirrored text drops its label as well, so no bare "Name: " is left.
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
        // Only the panel is switched; title and name go with it as its children, and that alone
        // brings back the screen's own lines.
        panel.SetActive(c.panelShown);
        nameText.text = c.name;
        Build();
        ASSERT_EQ(list.texts.size(), 1u);
        EXPECT_EQ(list.texts[0].lines, c.want);
        // The screen stands at z = 3 and the offset of -0.01 puts the words at 2.99.
        EXPECT_NEAR(list.texts[0].world[3].z, 2.99f, 1e-5f);
        EXPECT_EQ(list.texts[0].size, glm::vec2(0.5f, 0.3f));
    }
    // A box with no room, or nothing to say, is left out.
    words.mirror.clear();
    // The two labels stay set although nothing is mirrored any more, so a label without a mirror
    // must not make a line.
    words.text.clear();
    Build();
    EXPECT_TRUE(list.texts.empty());
    // With text there again, the width of 0 is the only reason left for leaving the box out.
    words.text = "X";
    words.size = Vec3(0.0f, 1.0f, 0.0f);
    Build();
    EXPECT_TRUE(list.texts.empty());
}

}  // namespace
}  // namespace vk

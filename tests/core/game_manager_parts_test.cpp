// The GameManager's panels, sounds and shared texts live in parts; content and scenarios
// still reach each by its own name on the GameManager, and a write by name lands in the part.
#include <gtest/gtest.h>

#include "game_manager_fixture.h"
#include "platform/core/kind_lookup.h"

namespace vk::testing {
namespace {

struct GameManagerParts : SmallBank {
    void SetUp() override {
        SmallBank::SetUp();
        // Loading here means that each test starts with a new bank, so fields overwritten in one
        // test do not reach the next.
        Load();
    }
};

TEST_F(GameManagerParts, NamesOnTheManagerReadAndWriteTheirPart) {
    // This object is made after the bank is wired, so no field can point to it until the test
    // writes it there.
    GameObject& other = scene().CreateObject("Other");
    Text& otherText = other.AddComponent<Text>();
    struct Case {
        const char* name;
        Value written;
        // Looks at the part's field directly and not by name, so a write that ended up elsewhere
        // is caught.
        std::function<bool(GameManager&)> landed;
    };
    // The cases cover the kinds of value a field can take here: strings, a component, objects and
    // a list. The text goes in as a Component pointer, the form in which a Value holds a
    // component.
    const Case cases[] = {
        {"click", Value(std::string("tick")),
         [](GameManager& g) { return g.sounds.click == "tick"; }},
        {"Nocash", Value(std::string("empty")),
         [](GameManager& g) { return g.sounds.Nocash == "empty"; }},
        {"Unlock_Text", Value(static_cast<Component*>(&otherText)),
         [&](GameManager& g) { return g.notices.Unlock_Text == &otherText; }},
        {"Unlock_Text_Bg", Value(&other),
         [&](GameManager& g) { return g.notices.Unlock_Text_Bg == &other; }},
        {"VideoNotAvailible", Value(&other),
         [&](GameManager& g) { return g.panels.VideoNotAvailible == &other; }},
        {"Level10_Panel", Value(&other),
         [&](GameManager& g) { return g.panels.Level10_Panel == &other; }},
        {"Layoutbtns", Value(ValueList{Value(&other), Value(&other)}),
         [&](GameManager& g) {
             // Build already put two buttons in this list. A size of two shows that the write
             // replaced them, where appending would give four.
             return g.panels.Layoutbtns.size() == 2 && g.panels.Layoutbtns[1] == &other;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name that is not found stops the test here, before the field is looked at.
        ASSERT_TRUE(WritePart(scene(), "GameManager", c.name, c.written));
        EXPECT_TRUE(c.landed(gm()));
        // Reading by name has to give some value back; which one it is was settled by the line
        // before.
        EXPECT_FALSE(ReadPart(scene(), "GameManager", c.name).IsNone());
    }
}

TEST_F(GameManagerParts, TheNoticeAndTheTaskLineGoThroughTheirPart) {
    // The notice is given two seconds, so the wait of 2.1 ends just after it. Its background must
    // come and go with the text.
    gm().ShowNotice("Vault Full", 2.0f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "Vault Full");
    EXPECT_TRUE(gm().notices.Unlock_Text_Bg->activeSelf());
    Wait(2.1f);
    EXPECT_EQ(TextOf(gm().notices.Unlock_Text), "");
    EXPECT_FALSE(gm().notices.Unlock_Text_Bg->activeSelf());
    gm().SetTask("Open The Bank");
    EXPECT_EQ(TextOf(gm().notices.CurrentTaskText), "Open The Bank");

    gm().offBGMusicSources();
    for (AudioSource* music : gm().sounds.allBGaudio) EXPECT_FLOAT_EQ(music->volume, 0.0f);
    gm().onBGMusicSources();
    for (AudioSource* music : gm().sounds.allBGaudio) EXPECT_FLOAT_EQ(music->volume, 1.0f);
}

}  // namespace
}  // namespace vk::testing

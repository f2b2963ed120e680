/*
 * Builds a small scene whose component leaves a trace of each operation, in its own fields or in
 * the log, analytics, audio and video services, so that a test can see what a script did.
 * TinyScenes hands out a function that registers the builder with a scene manager. The builder
 * first describes the kinds, then creates the objects, links them and attaches the button
 * listeners, and awakens the roots last. From then on a click on "Play" or a touch on "Sprint"
 * reaches the probe through those listeners, while scripts reach it through the names given in
 * Reflect.
 */
#include "sim/tiny_scene.h"

#include "platform/base/analytics.h"
#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/media/audio.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/video/watch_video.h"

namespace vk {

// The count goes up before the message is made, so the first call logs "Bumped to 1".
void SimProbe::Bump() {
    ++count;
    log().Info("Bumped to " + std::to_string(count));
}

void SimProbe::Report() {
    // The count is widened to a 64-bit integer to give the event parameter an explicit type.
    services().analytics->SendEvent({"probe_report", {{"count", std::int64_t{count}}}});
}

void SimProbe::Chime() {
    services().audio->PlayOneShot("chime");
}

void SimProbe::WatchAd() {
    // The first callback counts a reward and the second a refusal, so their order matters. Both
    // capture this probe, which must still exist when one of them is called.
    services().video->WatchRewardedVideo(
        "probe", [this] { ++rewards; }, [this] { ++refusals; });
}

void SimProbe::Reflect(TypeBuilder<SimProbe>& t) {
    // The names and numbers repeat SimMood by hand; a change to the enum has to be made here as
    // well.
    RegisterEnum<SimMood>("SimMood", {{"Calm", 0}, {"Angry", 1}, {"Sleepy", 2}});
    // These strings are the names that scripts use, so renaming one breaks the scripts that hold
    // it. "twice" has no storage: it is worked out at each read, so a count of 4 reads as 8.
    t.field("count", &SimProbe::count)
        .field("speed", &SimProbe::speed)
        .field("held", &SimProbe::held)
        .field("label", &SimProbe::label)
        .field("spot", &SimProbe::spot)
        .field("mood", &SimProbe::mood)
        .field("door", &SimProbe::door)
        .field("missing", &SimProbe::missing)
        .field("vault", &SimProbe::vault)
        .field("leave", &SimProbe::leave)
        .field("greeting", &SimProbe::greeting)
        .field("rewards", &SimProbe::rewards)
        .field("refusals", &SimProbe::refusals)
        .readonly("twice", [](const SimProbe& p) { return p.count * 2; })
        .op("Bump", &SimProbe::Bump)
        .op("Add", &SimProbe::Add)
        .op("Greet", &SimProbe::Greet)
        .op("Aim", &SimProbe::Aim)
        .op("Link", &SimProbe::Link)
        .op("SetMood", &SimProbe::SetMood)
        .op("Report", &SimProbe::Report)
        .op("Chime", &SimProbe::Chime)
        .op("WatchAd", &SimProbe::WatchAd);
}

namespace {

void BuildTiny(Scene& scene) {
    // Scripts find kinds by name, so each must be described before it is looked for.
    TypeOf<SimProbe>();
    TypeOf<SimVault>();
    TypeOf<SimWallet>();
    TypeOf<SimLine>();
    TypeOf<Button>();
    TypeOf<Text>();
    GameObject& bank = scene.CreateObject("Bank");
    GameObject& desk = scene.CreateObject("Desk", &bank.transform());
    GameObject& tray = scene.CreateObject("Tray", &desk.transform());
    GameObject& lobby = scene.CreateObject("Lobby", &bank.transform());
    GameObject& annex = scene.CreateObject("Annex");
    GameObject& annexDesk = scene.CreateObject("Desk", &annex.transform());
    GameObject& lamp = scene.CreateObject("Lamp.v2");
    GameObject& menu = scene.CreateObject("Menu");
    GameObject& play = scene.CreateObject("Play", &menu.transform());
    GameObject& label = scene.CreateObject("Label", &menu.transform());
    GameObject& shop = scene.CreateObject("Shop");
    GameObject& buy = scene.CreateObject("Buy", &shop.transform());
    GameObject& hud = scene.CreateObject("Hud");
    GameObject& leave = scene.CreateObject("Leave", &hud.transform());
    GameObject& sprint = scene.CreateObject("Sprint", &hud.transform());

    auto& vault = desk.AddComponent<SimVault>();
    vault.tray = &tray;
    auto& annexVault = annexDesk.AddComponent<SimVault>();
    // Differs from the default of 10, so a test can tell which of the two vaults it reached.
    annexVault.gold = 99;
    auto& line = annex.AddComponent<SimLine>();
    // The order counts for access by index: the first entry is the vault with 10 gold, the second
    // the one with 99.
    line.desks = {&vault, &annexVault};
    line.spots = {&lobby, nullptr};
    auto& probe = bank.AddComponent<SimProbe>();
    probe.door = &lobby;
    probe.vault = &vault;

    // The listener refers to the component itself and not to the local name, so it stays valid
    // after this function returns, for as long as the probe lives.
    play.AddComponent<Button>().onClick.AddListener([&probe] { probe.Bump(); });
    play.AddComponent<Text>().text = "Play";
    label.AddComponent<Text>().text = "Welcome";
    buy.AddComponent<Button>();
    shop.SetActive(false);
    auto& leaveButton = leave.AddComponent<Button>();
    leaveButton.interactable = false;
    probe.leave = &leaveButton;
    auto& sprintButton = sprint.AddComponent<Button>();
    // The flag is true just between press and release, so a script can observe a button being
    // held.
    sprintButton.onDown.AddListener([&probe] { probe.held = true; });
    sprintButton.onUp.AddListener([&probe] { probe.held = false; });

    // Comes last so that the links, listeners and active flags are in place when the objects
    // awaken. A new root object has to be added to this list.
    for (GameObject* root : {&bank, &annex, &lamp, &menu, &shop, &hud}) scene.Awaken(*root);
}

}  // namespace

SceneRegistrar TinyScenes() {
    return [](SceneManager& scenes) { scenes.Register("Tiny", BuildTiny); };
}

}  // namespace vk

/*
 * Registers the fade enum's names, then asks for the type of each front-end component once.
 */
#include "frontend/frontend_kinds.h"

#include "frontend/fader.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/music_on.h"
#include "frontend/setting_music.h"
#include "frontend/splash.h"
#include "platform/core/reflect.h"

namespace vk {

void RegisterFrontendKinds() {
    // The numbers repeat the FadeAction enumerators by hand, so a change there has to be made here
    // as well.
    RegisterEnum<FadeAction>(
        "FadeAction", {{"FadeIn", 0}, {"FadeOut", 1}, {"FadeInAndOut", 2}, {"FadeOutAndIn", 3}});
    TypeOf<Fader>();
    TypeOf<MusicOn>();
    TypeOf<SettingMusic>();
    TypeOf<Splash>();
    TypeOf<MainMenu>();
    TypeOf<LoadingScreenManager>();
    TypeOf<LoadingScript>();
    TypeOf<CheckActiveLoading>();
}

}  // namespace vk

/*
 * Joins scene content, which names its component kinds as text, to the C++ code that makes them.
 * One function describes the kinds, a second gives the scene manager a builder for each scene, and
 * a third finds the folder the builders read from. The kinds have to be registered before a
 * builder runs, and the folder has to be known before the scenes are registered.
 */
#include "scene/scene_catalog.h"

#include <cstdlib>
#include <stdexcept>

#include "cash/cash_kinds.h"
#include "cash/counter_content_check.h"
#include "core/core_kinds.h"
#include "core/level_content_check.h"
#include "customers/customers_kinds.h"
#include "frontend/frontend_kinds.h"
#include "platform/content/scene_loader.h"
#include "platform/core/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/media/media_kinds.h"
#include "platform/nav/nav_kinds.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_world.h"
#include "platform/physics/physics_kinds.h"
#include "platform/ui/ui_kinds.h"
#include "player/player_kinds.h"
#include "rewards/rewards_kinds.h"
#include "staff/staff_kinds.h"

namespace vk {

void RegisterGameTypes() {
    // Content finds kinds by name, so every kind must be described before a scene loads.
    RegisterUIComponents();
    RegisterMediaComponents();
    RegisterPhysicsComponents();
    RegisterNavComponents();
    RegisterCoreKinds();
    RegisterCashKinds();
    RegisterPlayerKinds();
    RegisterCustomersKinds();
    RegisterStaffKinds();
    RegisterRewardsKinds();
    RegisterFrontendKinds();
}

void RegisterGameScenes(SceneManager& scenes, const std::filesystem::path& contentRoot) {
    for (const char* name : {"MainScene", "MainMenu", "Loading", "Splash"}) {
        const std::filesystem::path file =
            std::filesystem::path("scenes") / (std::string(name) + ".json");
        // Root and path are captured by copy, because the builder can run after this loop and the
        // caller's argument are gone.
        scenes.Register(name, [contentRoot, file](Scene& scene) {
            // What the generic loader cannot judge of the cash counters and the level table,
            // before anything is made.
            const std::vector<SceneFile> files = ReadSceneFiles(contentRoot, file);
            CheckCounterContent(files);
            CheckLevelContent(files);
            // Loads the same parsed files the two checks have just seen, so what was checked is
            // what gets built.
            LoadSceneFiles(scene, files);
            // Scenes with walkable floor bake their navigation mesh as they load.
            if (!scene.FindObjectsOfType<NavMeshSurface>(true).empty())
                scene.System<NavigationWorld>().Build();
        });
    }
}

std::filesystem::path FindContentRoot(const std::filesystem::path& programPath) {
    namespace fs = std::filesystem;
    // Looks for the main scene file, so an unrelated folder named "content" is passed over. The
    // error_code overload makes an unreadable path count as false instead of throwing.
    auto isContent = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_regular_file(p / "scenes" / "MainScene.json", ec);
    };
    // A path that is set but wrong throws here and does not fall through to the search, so a
    // typing mistake cannot start the game with other content. An empty value counts as unset.
    if (const char* env = std::getenv("VAULTKEEPER_CONTENT"); env && *env) {
        if (isContent(env)) return fs::path(env);
        throw std::runtime_error(std::string("VAULTKEEPER_CONTENT=") + env +
                                 " is not a content folder (no scenes/MainScene.json)");
    }
    std::error_code ec;
    // Resolves symlinks, so a link to the program leads to the folder of the real file. On an
    // error the path is empty and the loop below does not run.
    fs::path dir = fs::weakly_canonical(programPath, ec).parent_path();
    std::string looked;
    // For /a/b/build/sim this tries /a/b/build/content, /a/b/content, /a/content and /content,
    // then stops because the root is its own parent.
    for (int i = 0; i < 6 && !dir.empty(); ++i) {
        if (isContent(dir / "content")) return dir / "content";
        looked += " " + (dir / "content").string();
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    for (const char* installed :
         {"/usr/local/share/vaultkeeper/content", "/usr/share/vaultkeeper/content"}) {
        if (isContent(installed)) return installed;
        looked += std::string(" ") + installed;
    }
    throw std::runtime_error("cannot find the game's content folder; looked in" + looked +
                             " (set VAULTKEEPER_CONTENT to its path)");
}

}  // namespace vk

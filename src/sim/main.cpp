// vaultkeeper-sim: the game without a window.

#include <cstring>
#include <exception>
#include <iostream>

#include "sim/bot/bot_command.h"
#include "sim/lib/sim_cli.h"

int main(int argc, char** argv) {
    // Broken content or a broken installation ends here as one line, not a crash.
    try {
        if (argc > 1 && std::strcmp(argv[1], "bot") == 0) return vk::RunBot(argc, argv);
        return vk::RunSim(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "vaultkeeper-sim: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "vaultkeeper-sim: stopped by an unknown error\n";
    }
    return 1;
}

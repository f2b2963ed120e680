// vaultkeeper: the game in a window.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/client/app_main.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Broken content or a broken installation ends here as one line, not a crash.
    try {
        return vk::RunClient(args, argc > 0 ? argv[0] : "vaultkeeper");
    } catch (const std::exception& e) {
        std::cerr << "vaultkeeper: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "vaultkeeper: stopped by an unknown error\n";
    }
    return 1;
}

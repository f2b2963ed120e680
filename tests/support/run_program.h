#pragma once

#include <map>
#include <string>
#include <vector>

namespace vk {

struct ProgramRun {
    int exitCode = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs a program to its end with these arguments (argv[0] is the program's path) and the
// current environment plus `env`, collecting what it wrote.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::map<std::string, std::string>& env = {});

// The real vaultkeeper-sim, with the repository's content folder.
ProgramRun RunSimProgram(const std::vector<std::string>& args);

// Whether what a program wrote holds `part`.
inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace vk

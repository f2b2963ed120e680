/*
 * Turns the program's command line into one command call and an exit code. RunSim gathers the
 * words and finds the program's own path, then hands both to RunSimCommand with the standard
 * streams. That one picks the command by the first word and passes on the rest. Since it takes its
 * streams as parameters, it can also be called without touching the process's own output.
 */
#include "sim/lib/sim_cli.h"

#include <iostream>

#include "sim/lib/sim_commands.h"
#include "sim/savetool/save_tool.h"

namespace vk {

// The caller picks the stream: help that was asked for goes to normal output, help after a usage
// error goes to the error stream.
void PrintSimUsage(std::ostream& out) {
    out << "usage: vaultkeeper-sim COMMAND [ARGS]\n"
           "\n"
           "  run [--scene NAME] [--seconds S] [--save PATH] [--seed N] [--quiet] [--invariants]\n"
           "      [--hash] [--hash-lines FILE] [--crowd-threads N]\n"
           "      play the game without a window for S seconds of 1/60 s frames (default 60),\n"
           "      then save and exit; --invariants checks the bank's rules after every frame\n"
           "      and stops at the first one broken (exit 1); --hash prints a hash of what\n"
           "      the game shows and keeps at the end, --hash-lines FILE also what it hashed;\n"
           "      --crowd-threads N shares the walkers' work over N threads (default 1): the\n"
           "      same game with any number, sooner for crowds of dozens of walkers\n"
           "  scenario FILE [--save PATH] [--seed N] [--verbose] [--invariants]\n"
           "      run a scenario script: exit 0 when every expectation held, 1 at the first\n"
           "      that did not, 2 when the script is malformed\n"
           "  bot [--days N] [--seed S] [--save PATH] [--report FILE.json] [--plot FILE.svg] "
           "[--hash]\n"
           "      a bot plays N game days as a player would (default 1), one line a day\n"
           "  save dump|get|set|clear PATH ...\n"
           "      inspect or edit a save file\n"
           "  --help\n"
           "      show this\n";
}

int RunSimCommand(const std::vector<std::string>& args, const std::filesystem::path& programPath,
                  std::ostream& out, std::ostream& err) {
    // This must come before args[0] is read. A bare call counts as a usage error, so it returns 2,
    // while --help returns 0.
    if (args.empty()) {
        PrintSimUsage(err);
        return 2;
    }
    const std::string& command = args[0];
    // Commands get only the words after their own name: "run --seed 7" passes on "--seed" and "7".
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        PrintSimUsage(out);
        return 0;
    }
    if (command == "run") return RunGameCommand(rest, programPath, out, err);
    if (command == "scenario") return RunScenarioCommand(rest, programPath, out, err);
    // The save tool works on the file it is given, so it gets no program path.
    if (command == "save") return RunSaveTool(rest, out, err);
    err << "vaultkeeper-sim: unknown command \"" << command << "\"\n";
    PrintSimUsage(err);
    return 2;
}

int RunSim(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // argv[0] may be a bare name found on PATH; the content search wants the real file.
    std::error_code ec;
    // The error_code overload reports a failed read through `ec` instead of throwing.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to the name the program was called by, and to a fixed name when even that is
    // absent (argc may be 0).
    if (ec || program.empty()) program = argc > 0 ? argv[0] : "vaultkeeper-sim";
    return RunSimCommand(args, program, std::cout, std::cerr);
}

}  // namespace vk

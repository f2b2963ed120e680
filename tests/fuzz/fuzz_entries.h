#pragma once

// One input each for the fuzz programs and for the replay test that runs the inputs kept in
// tests/fuzz/regressions. An input the code handles says whether it was taken or refused with
// an error; a fault crashes, trips a sanitizer or breaks a check here (abort).

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vk::fuzz {

enum class Outcome { Taken, Refused };

// The content loader: the input replaces one file of a copy of the content folder, then the
// bank scene is loaded and run for a few frames. The file is the main scene unless the input's
// first line is a comment naming another one: "// ui/hud.json".
void InitContent(const std::filesystem::path& contentRoot);
Outcome Content(const std::uint8_t* data, std::size_t size);

// The scenario parser: a whole script.
Outcome Scenario(const std::uint8_t* data, std::size_t size);

// The save reader: a save file built from dump-like lines KEY<TAB>KIND<TAB>VALUE whose kind and
// value may be anything (see fuzz_save.cpp), opened as the game opens a save.
Outcome Save(const std::uint8_t* data, std::size_t size);

// The content folder of the checkout the fuzz programs were built in (fuzz builds only).
const char* DefaultContentDir();

// Stops the run as a finding (a check here failed).
[[noreturn]] void Finding(const char* what);

}  // namespace vk::fuzz

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// A window run's script is a scenario script (the simulator's language) that may also hold
// `client` lines, which act through the window's own input layer and take pictures:
//
//   client click X Y               a tap at X, Y (pixels of a 1920x1080 screen, scaled to the
//   window) client hold X Y SECONDS        a press held that long client drag X1 Y1 X2 Y2 SECONDS
//   a drag, moving every frame client key KEY SECONDS         a key held that long (W A S D Up Down
//   Left Right Shift E Space
//                                  Q F Esc Enter Backspace 0-9)
//   client screenshot FILE         writes what the window shows now as a PNG
struct ClientCommand {
    int line = 0;
    std::string verb;  // click, hold, drag, key, screenshot
    std::vector<std::string> args;
    std::vector<float> numbers;  // the numeric arguments, in order
};

// The script cut at its client lines: each part's scenario text keeps the file's line numbers
// (the other lines are left blank), so messages name the right line.
struct ClientScriptPart {
    std::string scenarioText;
    std::optional<ClientCommand> then;  // run after the part's scenario lines
};

struct ClientScript {
    std::vector<ClientScriptPart> parts;
    std::string wholeScenario;  // every scenario line, client lines blank: checked before running
};

// Nothing, with `error` ("LINE: ..."), for a malformed client line.
std::optional<ClientScript> SplitClientScript(std::string_view text, std::string& error);

}  // namespace vk

/*
 * Turns store entries into text for the save tool, one line for each entry. FormatDumpLine escapes
 * the key and the formatted value, so the tabs between the three fields are the only raw tabs on
 * the line.
 */
#include "sim/savetool/dump_format.h"

namespace vk {

std::string EscapeDumpField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // The backslash is escaped too, so a backslash followed by t in the text cannot be
            // mistaken for an escaped tab.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string FormatStoreValue(const StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return FormatFloat(*f);
    // Only a string is left here; std::get throws if StoreValue holds some other type.
    return std::get<std::string>(value);
}

std::string FormatDumpLine(const std::string& key, const StoreValue& value) {
    std::string line = EscapeDumpField(key);
    line += '\t';
    line += KindName(KindOf(value));
    line += '\t';
    line += EscapeDumpField(FormatStoreValue(value));
    return line;
}

}  // namespace vk

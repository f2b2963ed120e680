#pragma once

#include <string>
#include <string_view>

#include "platform/store/store_value.h"

namespace vk {

// Backslash, tab, newline and carriage return become \\, \t, \n and \r so one entry stays on one
// dump line.
std::string EscapeDumpField(std::string_view text);

// The value as the save tool prints it: decimal int, shortest float, raw string.
std::string FormatStoreValue(const StoreValue& value);

// One dump line without the newline: KEY<TAB>KIND<TAB>VALUE, key and value escaped.
std::string FormatDumpLine(const std::string& key, const StoreValue& value);

}  // namespace vk

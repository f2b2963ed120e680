#pragma once

#include <nlohmann/json.hpp>

namespace vk {

// Saved records keep their members in the order they were written.
using Json = nlohmann::ordered_json;

inline std::string DumpCompact(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vk

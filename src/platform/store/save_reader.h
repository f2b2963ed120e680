#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/store/store_value.h"

namespace vk {

// Reads every key of a save without writing anything: not the file, not a schema into an empty
// one, not a -wal or -shm beside it; a read-only file or folder reads fine. What a killed game
// left in the -wal is read too. Throws StoreError when the file is missing, unreadable or
// damaged (the message names the file).
std::map<std::string, StoreValue> ReadSaveFile(const std::filesystem::path& path);

}  // namespace vk

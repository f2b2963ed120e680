#pragma once

#include <string>

namespace vk {

class Component;

// Whether an address may be handed to the platform's browser or app store: a known scheme and
// nothing that could split it into more than one token or escape a quote.
bool IsPageAddress(const std::string& address);

// Opens a store page for `from`'s buttons: a refused address is logged and nothing opens;
// otherwise the platform's page opener gets it (a headless run only logs it).
void OpenStorePage(const Component& from, const std::string& address);

}  // namespace vk

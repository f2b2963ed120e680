#include "core/store_page.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/base/log.h"
#include "platform/core/component.h"
#include "platform/core/services.h"

namespace vk {

namespace {

// Schemes the client may hand to the platform's browser or app store.
constexpr std::array<std::string_view, 4> kPageSchemes = {"https://", "http://", "market://",
                                                          "itms-apps://"};

}  // namespace

bool IsPageAddress(const std::string& address) {
    const bool schemeOk =
        std::any_of(kPageSchemes.begin(), kPageSchemes.end(), [&](std::string_view s) {
            return address.size() > s.size() && address.compare(0, s.size(), s) == 0;
        });
    // No blanks, quotes or control characters: the address is opened as one token.
    const bool charsOk = std::all_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\';
    });
    return schemeOk && charsOk;
}

void OpenStorePage(const Component& from, const std::string& address) {
    const std::string& who = from.Type().name;
    if (!IsPageAddress(address)) {
        from.log().Error(who + ": not a store page address: \"" + address + "\"");
        return;
    }
    from.log().Info("Opening store page " + address);
    if (const auto& open = from.services().openPage) open(address);
}

}  // namespace vk

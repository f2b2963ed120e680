// "dropped_positions": the laid-down cash objects' positions, "x,y,z" joined by ";".

#include <charconv>
#include <cmath>
#include <string_view>

#include "cash/cash_generator.h"

namespace vk {

namespace {

// Far outside the bank: not a place the game laid cash.
constexpr float kFarthest = 10000.0f;
// Room for 48 characters per position: three floats in shortest form take at most 15 each, and two
// commas and a semicolon make up the rest.
constexpr std::size_t kLongestRecord = CashGenerator::kMaxSavedPositions * 48;

// to_chars writes the shortest text that reads back as the same float, and ignores the locale, so
// a decimal comma cannot collide with the separator.
std::string Number(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ReadNumber(std::string_view s, float& out) {
    s = Trim(s);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end test refuses trailing text such as "1.5x". from_chars also reads "inf" and "nan",
    // which isfinite turns away.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out) &&
           std::abs(out) <= kFarthest;
}

}  // namespace

std::string CashGenerator::FormatPositions(const std::vector<Vec3>& positions) {
    std::string out;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i) out += ';';
        out += Number(positions[i].x) + "," + Number(positions[i].y) + "," + Number(positions[i].z);
    }
    return out;
}

bool CashGenerator::ParsePositions(const std::string& record, std::vector<Vec3>& out,
                                   std::string& why) {
    out.clear();
    if (record.size() > kLongestRecord) {
        why = "the record is " + std::to_string(record.size()) + " characters long";
        return false;
    }
    std::string_view rest = record;
    std::size_t entries = 0;
    while (!rest.empty()) {
        const std::size_t cut = rest.find(';');
        const std::string_view entry = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        // Counts blank and skipped entries too, so the limit bounds the work done and not just the
        // result.
        if (++entries > kMaxSavedPositions) {
            out.clear();
            why = "more than " + std::to_string(kMaxSavedPositions) + " positions";
            return false;
        }
        // Lets a trailing or doubled ";" pass.
        if (Trim(entry).empty()) continue;
        std::vector<std::string_view> parts;
        std::string_view e = entry;
        // Splits at each comma and keeps empty parts: "1,2" gives two parts and is skipped below,
        // while "1,2," gives three, and its empty last one fails the whole record.
        while (true) {
            const std::size_t comma = e.find(',');
            parts.push_back(e.substr(0, comma));
            if (comma == std::string_view::npos) break;
            e = e.substr(comma + 1);
        }
        // An entry of another length is skipped, as the game always did.
        if (parts.size() != 3) continue;
        Vec3 p;
        if (!ReadNumber(parts[0], p.x) || !ReadNumber(parts[1], p.y) ||
            !ReadNumber(parts[2], p.z)) {
            out.clear();
            // Quotes at most 40 characters, which keeps the warning short for a damaged record.
            why = "entry " + std::to_string(entries) + " (\"" + std::string(entry.substr(0, 40)) +
                  "\") is not three numbers inside the bank";
            return false;
        }
        out.push_back(p);
    }
    return true;
}

}  // namespace vk

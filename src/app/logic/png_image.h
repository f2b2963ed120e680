#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// An 8-bit RGB picture, rows top to bottom: what the client reads back from the screen.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3

    bool Valid() const {
        return width > 0 && height > 0 &&
               rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    }
};

// Writes a PNG (truecolour, 8 bits) with stb_image_write. False with `error` on a bad image or a
// file that cannot be written.
bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string& error);

// Reads a PNG with stb_image, as RGB (alpha dropped, grey spread to RGB). Nothing, with `error`,
// for a file that is not a whole PNG.
std::optional<RgbImage> ReadPng(const std::filesystem::path& path, std::string& error);

// How much a picture varies: a black, cleared or single-colour screen is a failed frame.
struct ImageVariety {
    int distinctColours = 0;     // counted up to 4096
    float dominantShare = 0.0f;  // share of the pixels in the commonest colour
    float lumaSpread = 0.0f;     // standard deviation of the luma, 0..255
};
ImageVariety MeasureVariety(const RgbImage& image);
// A frame that shows something: more than a handful of colours, no colour filling nearly all.
bool LooksDrawn(const ImageVariety& v);

}  // namespace vk

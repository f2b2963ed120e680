/*
 * Saves and loads RGB pictures as PNG files and judges whether a picture has real content. Both
 * directions work through a whole file image in memory and put the reason for a failure in
 * `error`. The same side limit holds for writing and reading. MeasureVariety turns the pixels into
 * three figures, and LooksDrawn compares those with fixed thresholds.
 */
#include "app/logic/png_image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace vk {
namespace {

// A screenshot bigger than this is not one of ours; refuse before decoding it.
constexpr int kMaxSide = 16384;

// Pixels from stb_image go back through its own free function, on the early returns too.
struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// The encoder hands over its output through this callback; appending keeps the bytes in order
// however many pieces they come in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string& error) {
    if (!image.Valid() || image.width > kMaxSide || image.height > kMaxSide) {
        error = "cannot write " + path.string() + ": the picture has no pixels or a wrong size";
        return false;
    }
    // Encoded in memory, so a file that cannot be written is reported with its reason.
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 3, image.rgb.data(),
                                image.width * 3)) {
        error = "cannot encode " + path.string() + " as PNG";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path.string() + ": cannot create the file";
        return false;
    }
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the stream is tested after it: a full disk may show
    // up only here.
    out.close();
    if (!out) {
        error = "cannot write " + path.string() + ": the write failed";
        return false;
    }
    return true;
}

std::optional<RgbImage> ReadPng(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes the length as an int; the cap of 1 GiB keeps the cast from overflowing.
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 30));
    int w = 0;
    int h = 0;
    int channels = 0;
    // stb_image knows other formats as well, so the eight signature bytes must also match.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels) || bytes.size() < 8 ||
        bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        error = path.string() + " is not a PNG picture";
        return std::nullopt;
    }
    // These sizes come from the header alone, so an oversized picture is turned away before memory
    // for its pixels is allocated.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = path.string() + " is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, larger than a screenshot can be";
        return std::nullopt;
    }
    // The final 3 asks for RGB output whatever the file holds; `channels` receives the file's own
    // count and is not used for the size.
    std::unique_ptr<stbi_uc, StbFree> pixels(
        stbi_load_from_memory(data, size, &w, &h, &channels, 3));
    if (!pixels) {
        error = "cannot read " + path.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    RgbImage image;
    image.width = w;
    image.height = h;
    image.rgb.assign(pixels.get(),
                     pixels.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    return image;
}

ImageVariety MeasureVariety(const RgbImage& image) {
    ImageVariety v;
    if (!image.Valid()) return v;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    double sum = 0.0;
    double sumSq = 0.0;
    const std::size_t n = image.rgb.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.rgb[i * 3];
        const std::uint32_t key = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        // Once 4096 colours are known, new ones are ignored, which bounds the map, while known
        // ones go on counting. The share is still taken of all n pixels.
        if (counts.size() < 4096 || counts.count(key)) ++counts[key];
        const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += luma;
        sumSq += luma * luma;
    }
    std::size_t top = 0;
    for (const auto& [key, count] : counts) top = std::max(top, count);
    v.distinctColours = static_cast<int>(counts.size());
    v.dominantShare = static_cast<float>(static_cast<double>(top) / static_cast<double>(n));
    const double mean = sum / static_cast<double>(n);
    // Variance is the mean of the squares less the square of the mean. Half black and half white
    // gives 32512.5 - 16256.25, a spread of 127.5. Rounding can push a flat picture slightly below
    // zero, hence the max before the root.
    v.lumaSpread =
        static_cast<float>(std::sqrt(std::max(0.0, sumSq / static_cast<double>(n) - mean * mean)));
    return v;
}

bool LooksDrawn(const ImageVariety& v) {
    // All three tests must pass; the zeroed result for an invalid picture fails on its colour
    // count.
    return v.distinctColours >= 16 && v.dominantShare < 0.9f && v.lumaSpread >= 4.0f;
}

}  // namespace vk

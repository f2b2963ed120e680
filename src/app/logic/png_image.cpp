#include "app/logic/png_image.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace vk {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A screenshot bigger than this is not one of ours; refuse before allocating for it.
constexpr std::uint32_t kMaxSide = 16384;

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; false for an unknown filter type.
bool Unfilter(std::vector<std::uint8_t>& raw, std::size_t rowBytes, std::size_t rows, int bpp,
              std::vector<std::uint8_t>& out) {
    out.assign(rowBytes * rows, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t filter = raw[y * (rowBytes + 1)];
        const std::uint8_t* src = &raw[y * (rowBytes + 1) + 1];
        std::uint8_t* row = &out[y * rowBytes];
        const std::uint8_t* up = y > 0 ? &out[(y - 1) * rowBytes] : nullptr;
        for (std::size_t x = 0; x < rowBytes; ++x) {
            const int a = x >= static_cast<std::size_t>(bpp) ? row[x - bpp] : 0;
            const int b = up ? up[x] : 0;
            const int c = up && x >= static_cast<std::size_t>(bpp) ? up[x - bpp] : 0;
            int add = 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    add = a;
                    break;
                case 2:
                    add = b;
                    break;
                case 3:
                    add = (a + b) / 2;
                    break;
                case 4:
                    add = Paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            row[x] = static_cast<std::uint8_t>(src[x] + add);
        }
    }
    return true;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const RgbImage& image, std::string& error) {
    if (!image.Valid()) {
        error = "the picture has no pixels or the wrong number of them";
        return false;
    }
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> raw;
    raw.reserve((w * 3 + 1) * h);
    for (std::size_t y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        const auto* row = &image.rgb[y * w * 3];
        raw.insert(raw.end(), row, row + w * 3);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        error = "zlib could not compress the picture";
        return false;
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::optional<RgbImage> ReadPng(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    if (file.size() < kSignature.size() ||
        std::memcmp(file.data(), kSignature.data(), kSignature.size()) != 0) {
        error = path.string() + " is not a PNG file";
        return std::nullopt;
    }
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    int channels = 0;
    std::vector<std::uint8_t> packed;
    std::size_t pos = kSignature.size();
    bool ended = false;
    while (pos + 12 <= file.size() && !ended) {
        const std::uint32_t length = GetU32(&file[pos]);
        if (length > file.size() - pos - 12) break;
        const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        const std::uint8_t* data = &file[pos + 8];
        if (type == "IHDR" && length >= 13) {
            w = GetU32(data);
            h = GetU32(data + 4);
            const int depth = data[8];
            const int colour = data[9];
            const int interlace = data[12];
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) {
                error = path.string() + ": only 8-bit RGB or RGBA without interlace is read";
                return std::nullopt;
            }
            channels = colour == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + length;
    }
    if (!ended || channels == 0 || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = path.string() + " is cut short or has no picture";
        return std::nullopt;
    }
    const std::size_t rowBytes = std::size_t{w} * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> raw((rowBytes + 1) * h);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != raw.size()) {
        error = path.string() + ": the picture data is damaged";
        return std::nullopt;
    }
    std::vector<std::uint8_t> pixels;
    if (!Unfilter(raw, rowBytes, h, channels, pixels)) {
        error = path.string() + ": unknown row filter";
        return std::nullopt;
    }
    RgbImage image;
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.rgb.resize(std::size_t{w} * h * 3);
    for (std::size_t i = 0, n = std::size_t{w} * h; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            image.rgb[i * 3 + static_cast<std::size_t>(c)] =
                pixels[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
    }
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
    v.lumaSpread =
        static_cast<float>(std::sqrt(std::max(0.0, sumSq / static_cast<double>(n) - mean * mean)));
    return v;
}

bool LooksDrawn(const ImageVariety& v) {
    return v.distinctColours >= 16 && v.dominantShare < 0.9f && v.lumaSpread >= 4.0f;
}

}  // namespace vk

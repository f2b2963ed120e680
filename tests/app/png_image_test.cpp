/*
 * Writes PNGs into a temporary folder and reads them back, then asks whether whole frames look
 * drawn. Filled makes an image of one colour and Picture paints a varied pattern over it; the
 * round trip, the cut file and the drawn scene all use that pattern. Where one error string serves
 * several calls, its text is checked right after the call that set it.
 */
#include "app/logic/png_image.h"

#include <gtest/gtest.h>

#include <fstream>

#include <stb_image_write.h>

#include "support/temp_dir.h"

namespace vk {
namespace {

RgbImage Filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RgbImage image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
    return image;
}

// Red rises with x, green with y and blue is x xor y, so a swapped axis or a shifted row changes
// the bytes. At 37 wide the last column has red 36 * 255 / 37 = 248.
RgbImage Picture(int w, int h) {
    RgbImage image = Filled(w, h, 40, 60, 90);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = &image.rgb[static_cast<std::size_t>((y * w + x) * 3)];
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
        }
    }
    return image;
}

TEST(PngImage, WrittenPicturesReadBackPixelForPixel) {
    TempDir dir;
    const RgbImage image = Picture(37, 21);  // odd sizes catch row-length slips
    std::string error;
    ASSERT_TRUE(WritePng(dir / "a.png", image, error)) << error;
    auto back = ReadPng(dir / "a.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    EXPECT_EQ(back->rgb, image.rgb);
}

TEST(PngImage, RefusesWhatItCannotWriteOrRead) {
    TempDir dir;
    std::string error;
    RgbImage broken = Filled(4, 4, 1, 2, 3);
    // A 4 x 4 image needs 48 bytes; with 47 the data no longer fits the width and height, and the
    // writer must refuse it.
    broken.rgb.pop_back();
    EXPECT_FALSE(WritePng(dir / "b.png", broken, error));
    EXPECT_FALSE(WritePng(dir / "no" / "such" / "dir" / "c.png", Filled(2, 2, 0, 0, 0), error));

    WriteTextFile(dir / "text.png", "not a picture");
    EXPECT_FALSE(ReadPng(dir / "text.png", error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;

    ASSERT_TRUE(WritePng(dir / "cut.png", Picture(16, 16), error));
    const std::string whole = ReadTextFile(dir / "cut.png");
    // The first half still starts with the PNG signature, so the reader meets a picture that ends
    // early, not a file of another kind.
    WriteTextFile(dir / "cut.png", whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(ReadPng(dir / "cut.png", error));
    EXPECT_FALSE(ReadPng(dir / "missing.png", error));
}

TEST(PngImage, ReadsGreyAndRgbaPicturesAsRgb) {
    TempDir dir;
    struct Case {
        const char* name;
        int channels;
        std::vector<std::uint8_t> pixels;  // 2 x 1
        std::vector<std::uint8_t> rgb;
    };
    const Case cases[] = {
        {"grey", 1, {10, 200}, {10, 10, 10, 200, 200, 200}},
        {"grey and alpha", 2, {10, 0, 200, 255}, {10, 10, 10, 200, 200, 200}},
        {"rgba, alpha dropped", 4, {1, 2, 3, 0, 4, 5, 6, 128}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        const std::string file = (dir / (std::string(c.name) + ".png")).string();
        ASSERT_TRUE(
            stbi_write_png(file.c_str(), 2, 1, c.channels, c.pixels.data(), 2 * c.channels));
        std::string error;
        auto back = ReadPng(file, error);
        ASSERT_TRUE(back) << c.name << ": " << error;
        EXPECT_EQ(back->width, 2);
        EXPECT_EQ(back->height, 1);
        EXPECT_EQ(back->rgb, c.rgb) << c.name;
    }
}

TEST(PngImage, BlankAndUniformFramesDoNotLookDrawn) {
    struct Case {
        const char* name;
        RgbImage image;
        bool drawn;
    };
    // Only the red of the top row changes, in steps of 4 up to 252. That gives 64 colours, yet
    // 4033 of the 4096 pixels stay black, so many colours alone must not make a frame look drawn.
    RgbImage mostlyBlack = Filled(64, 64, 0, 0, 0);
    for (int i = 0; i < 64; ++i)
        mostlyBlack.rgb[static_cast<std::size_t>(i * 3)] = static_cast<std::uint8_t>(i * 4);
    const Case cases[] = {
        {"black", Filled(64, 64, 0, 0, 0), false},
        {"one colour", Filled(64, 64, 120, 170, 230), false},
        {"a black frame with one line", mostlyBlack, false},
        {"a scene", Picture(64, 64), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LooksDrawn(MeasureVariety(c.image)), c.drawn) << c.name;
    }
}

}  // namespace
}  // namespace vk

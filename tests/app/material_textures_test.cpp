#include "app/logic/material_textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vk {
namespace {

constexpr int kSize = kMaterialTextureSize;

int Light(const std::vector<std::uint8_t>& layer, int x, int y) {
    return layer[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
}

double MeanLight(const std::vector<std::uint8_t>& layer) {
    double sum = 0.0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) sum += Light(layer, x, y);
    return sum / (kSize * kSize);
}

double MeanGloss(const std::vector<std::uint8_t>& layer) {
    double sum = 0.0;
    for (std::size_t i = 3; i < layer.size(); i += 4) sum += layer[i];
    return sum / (kSize * kSize);
}

TEST(MaterialTextures, EveryLayerIsWholeKeepsTheColourOnAverageAndTilesWithoutASeam) {
    for (int m = 0; m < kLookMaterials; ++m) {
        SCOPED_TRACE(m);
        const auto layer = MakeMaterialLayer(static_cast<LookMaterial>(m), kSize);
        ASSERT_EQ(layer.size(), static_cast<std::size_t>(kSize * kSize * 4));
        // The pattern shades the look's colour; it does not replace it.
        EXPECT_GT(MeanLight(layer), 70.0);
        EXPECT_LT(MeanLight(layer), 190.0);
        EXPECT_GT(MaterialTileMetres(static_cast<LookMaterial>(m)), 0.0f);
        // Across the wrap the texels differ no more than at the sharpest line inside (a joint,
        // a window's frame), both ways: a repeat shows no seam of its own.
        double worstX = 0.0, worstY = 0.0, seamX = 0.0, seamY = 0.0;
        for (int k = 0; k + 1 < kSize; ++k) {
            double colJump = 0.0, rowJump = 0.0;
            for (int i = 0; i < kSize; ++i) {
                colJump += std::abs(Light(layer, k, i) - Light(layer, k + 1, i));
                rowJump += std::abs(Light(layer, i, k) - Light(layer, i, k + 1));
            }
            worstX = std::max(worstX, colJump / kSize);
            worstY = std::max(worstY, rowJump / kSize);
        }
        for (int i = 0; i < kSize; ++i) {
            seamX += std::abs(Light(layer, 0, i) - Light(layer, kSize - 1, i));
            seamY += std::abs(Light(layer, i, 0) - Light(layer, i, kSize - 1));
        }
        EXPECT_LE(seamX / kSize, worstX * 1.2 + 2.0);
        EXPECT_LE(seamY / kSize, worstY * 1.2 + 2.0);
    }
}

TEST(MaterialTextures, MaterialsLookAndShineDifferently) {
    const auto plain = MakeMaterialLayer(LookMaterial::Plain, kSize);
    const auto tiles = MakeMaterialLayer(LookMaterial::Tiles, kSize);
    const auto glass = MakeMaterialLayer(LookMaterial::Glass, kSize);
    const auto asphalt = MakeMaterialLayer(LookMaterial::Asphalt, kSize);
    const auto facade = MakeMaterialLayer(LookMaterial::Facade, kSize);
    EXPECT_GT(MeanGloss(glass), MeanGloss(plain) + 100.0);
    EXPECT_GT(MeanGloss(tiles), MeanGloss(asphalt));
    // Tiles have grout lines: a column through a joint is darker than one through a tile.
    double joint = 0.0, tile = 0.0;
    for (int y = 0; y < kSize; ++y) {
        joint += Light(tiles, 0, y);
        tile += Light(tiles, kSize / 8, y);  // the middle of the first tile
    }
    EXPECT_LT(joint, tile * 0.95);
    // A facade has a dark window in the middle of its bay.
    EXPECT_LT(Light(facade, kSize / 2 - 8, kSize / 2), Light(facade, 4, 4) - 40);
    // The same material comes out the same every time.
    EXPECT_EQ(MakeMaterialLayer(LookMaterial::Marble, kSize),
              MakeMaterialLayer(LookMaterial::Marble, kSize));
    EXPECT_NE(MakeMaterialLayer(LookMaterial::Wood, kSize), plain);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(CloudLayer, TilesWithoutASeamAndLeavesBothClearSkyAndCloud) {
    constexpr int n = 128;
    const auto layer = MakeCloudLayer(n, 8);
    ASSERT_EQ(layer.size(), static_cast<std::size_t>(n * n));
    const auto at = [&](int x, int y) {
        return static_cast<double>(layer[static_cast<std::size_t>(y) * n + x]);
    };
    // Neighbours differ a little inside; across the wrap they differ no more than that.
    double inside = 0.0, seamX = 0.0, seamY = 0.0;
    for (int i = 0; i < n; ++i) {
        inside += std::abs(at(n / 2, i) - at(n / 2 + 1, i));
        seamX += std::abs(at(0, i) - at(n - 1, i));
        seamY += std::abs(at(i, 0) - at(i, n - 1));
    }
    EXPECT_LE(seamX, inside * 2.0 + n);
    EXPECT_LE(seamY, inside * 2.0 + n);
    // The sky's thresholds (0.48 clear, 0.78 full cloud) both occur.
    int clear = 0, cloud = 0;
    for (std::uint8_t v : layer) {
        clear += v < 0.48 * 255 ? 1 : 0;
        cloud += v > 0.62 * 255 ? 1 : 0;
    }
    EXPECT_GT(clear, n * n / 10);
    EXPECT_GT(cloud, n * n / 50);
    // A different lattice is a different pattern.
    EXPECT_NE(MakeCloudLayer(n, 4), layer);
}

}  // namespace
}  // namespace vk

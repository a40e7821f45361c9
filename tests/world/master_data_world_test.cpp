// The master data of the built sample world against its pictures: every cell
// an animation frame or a tile rectangle names shows something where the game
// draws a figure, a weapon, a horse, a ship or a tile, and nothing where it
// expects nothing (a conversation figure's empty hands, the empty overlay).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kit.h"
#include "world/master_defs.h"

namespace master_data_world_test {

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

bool ReadTable(const std::string& name, void* table, size_t size) {
    std::ifstream in(kWorld + "/" + name, std::ios::binary);
    return static_cast<bool>(in.read(static_cast<char*>(table), static_cast<std::streamsize>(size)));
}

bool Built(const char* picture) {
    return std::filesystem::exists(kWorld + "/data/anip00.dat") && std::filesystem::exists(kWorld + "/" + picture);
}

// Whether a rectangle of a picture holds any pixel that is not the
// transparent pure black.
bool HasInk(int picture, int x, int y, int w, int h) {
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < x + w; ++px) {
            int r = 0, g = 0, b = 0, a = 0;
            if (GetPixelImageColor(picture, px, py, &r, &g, &b, &a) != 0) return false;
            if (r != 0 || g != 0 || b != 0) return true;
        }
    }
    return false;
}

class MasterDataWorld : public ::testing::Test {
protected:
    void SetUp() override { SetGameFolder(kWorld.c_str()); }
    int Load(const char* name) {
        int handle = LoadPixelImage(name);
        loaded_[count_++] = handle;
        return handle;
    }
    void TearDown() override {
        for (int i = 0; i < count_; ++i) DeletePixelImage(loaded_[i]);
    }

private:
    int loaded_[8] = {};
    int count_ = 0;
};

TEST_F(MasterDataWorld, EveryFramePicksCellsTheSheetsDraw) {
    ASSERT_TRUE(Built("gdata/g00/buki00.gdat")) << "no sample world with pictures at " << kWorld;
    ASSERT_TRUE(ReadTable("data/anip00.dat", animFrames, sizeof animFrames));
    const int body = Load("gdata\\g00\\ky00a.gdat");
    const int rider = Load("gdata\\g00\\ky00b.gdat");
    const int weapons = Load("gdata\\g00\\buki00.gdat");
    const int horses = Load("gdata\\g00\\uma00.gdat");
    const int ships = Load("gdata\\g00\\hune00.gdat");
    ASSERT_GT(body, 0);
    ASSERT_GT(rider, 0);
    ASSERT_GT(weapons, 0);
    ASSERT_GT(horses, 0);
    ASSERT_GT(ships, 0);
    for (int m = 0; m < kAnimMotions; ++m) {
        for (int f = 0; f < kAnimFramesPerMotion; ++f) {
            const AnimFrame& a = animFrames[m][f];
            SCOPED_TRACE("motion " + std::to_string(m) + " frame " + std::to_string(f));
            ASSERT_TRUE(a.bodyCell >= 0 && a.bodyCell < 12 && a.horseCell >= 0 && a.horseCell < 3 && a.weaponCell >= 0 &&
                        a.weaponCell < 6);
            EXPECT_TRUE(HasInk(body, 0, a.bodyCell * 36, 28, 36));
            EXPECT_TRUE(HasInk(rider, 0, a.bodyCell * 36, 28, 36));
            EXPECT_TRUE(HasInk(horses, 0, a.horseCell * 40, 52, 40));
            EXPECT_TRUE(HasInk(ships, 0, a.bodyCell * 60, 52, 60));
            // The weapon sheet is cut one cell under the other.
            const bool drawsWeapon = HasInk(weapons, 0, a.weaponCell * 32, 15, 32);
            // Conversation figures and the ships of a naval engagement read
            // motion 0: their hands stay empty. The fights' weapons (sword,
            // spear, bow, gun) are motions 1 to 4.
            if (m == 0) {
                EXPECT_FALSE(drawsWeapon);
            } else if (m <= 4) {
                EXPECT_TRUE(drawsWeapon);
            }
        }
    }
}

TEST_F(MasterDataWorld, TileRectanglesLieOnTheTileSheet) {
    ASSERT_TRUE(Built("gdata/map0.gdat")) << "no sample world with pictures at " << kWorld;
    ASSERT_TRUE(ReadTable("mdata/mgxy.dat", mapTileRects, sizeof mapTileRects));
    ASSERT_TRUE(ReadTable("mdata/mnem.dat", terrainNames, sizeof terrainNames));
    const int sheet = Load("gdata\\map0.gdat");
    ASSERT_GT(sheet, 0);
    int w = 0, h = 0;
    GetPixelImageSize(sheet, &w, &h);
    for (int n = 0; n < kMapTileSlots; ++n) {
        SCOPED_TRACE("tile " + std::to_string(n));
        EXPECT_TRUE(mapTileRects[n].srcX >= 0 && mapTileRects[n].srcX + 32 <= w);
        EXPECT_TRUE(mapTileRects[n].srcY >= 0 && mapTileRects[n].srcY + 32 <= h);
        // An overlay layer holding a tile that starts at (0, 0) is never drawn:
        // only the empty tile may sit there.
        EXPECT_EQ(mapTileRects[n].srcX == 0 && mapTileRects[n].srcY == 0, n == 0);
    }
    EXPECT_FALSE(HasInk(sheet, mapTileRects[0].srcX, mapTileRects[0].srcY, 32, 32));
    // The base flag the battle stamps on each side's base cell.
    EXPECT_TRUE(HasInk(sheet, mapTileRects[2].srcX, mapTileRects[2].srcY, 32, 32));
    // Every terrain a map cell may hold names itself on the cell panel.
    for (int code = 0; code < 18; ++code) EXPECT_NE(terrainNames[code][0], 0) << "terrain " << code;
}

}  // namespace master_data_world_test

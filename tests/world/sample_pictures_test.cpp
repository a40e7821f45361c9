// The pictures of the built sample world, read through the kit the way the
// game reads them: the figure sheets hold twelve distinct poses, the two
// strategy map pictures show the same coast to the land-and-water test, and
// the interface sheet puts the cursor's tip on its hot spot.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace sample_pictures_test {

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

bool Built() { return std::filesystem::exists(kWorld + "/gdata/tizu01.gdat"); }

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class SamplePictures : public ::testing::Test {
protected:
    void SetUp() override { SetGameFolder(kWorld.c_str()); }
    void TearDown() override {
        for (int h : handles_) DeletePixelImage(h);
    }
    int Load(const std::string& name) {
        int h = LoadPixelImage(name.c_str());
        if (h > 0) handles_.push_back(h);
        return h;
    }
    static Rgb At(int picture, int x, int y) {
        Rgb c;
        int a = 0;
        GetPixelImageColor(picture, x, y, &c.r, &c.g, &c.b, &a);
        return c;
    }
    static bool Clear(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }
    // The random scenario's test: a point is water when red < 60 and green < 70.
    static bool Water(Rgb c) { return c.r < 60 && c.g < 70; }

private:
    std::vector<int> handles_;
};

TEST_F(SamplePictures, EveryFigureSheetHoldsTwelveDistinctPoses) {
    ASSERT_TRUE(Built()) << "no sample world with pictures at " << kWorld;
    const char kSuffix[] = "abcd";
    for (int set = 0; set <= 32; ++set) {
        for (int s = 0; s < 4; ++s) {
            char name[40];
            std::snprintf(name, sizeof name, "gdata\\g00\\ky%02d%c.gdat", set, kSuffix[s]);
            SCOPED_TRACE(name);
            int sheet = Load(name);
            ASSERT_GT(sheet, 0);
            int w = 0, h = 0;
            GetPixelImageSize(sheet, &w, &h);
            ASSERT_EQ(w, 28);
            ASSERT_EQ(h, 432);
            for (int cell = 0; cell < 12; ++cell) {
                int ink = 0, differs = 0;
                for (int y = 0; y < 36; ++y) {
                    for (int x = 0; x < 28; ++x) {
                        Rgb p = At(sheet, x, cell * 36 + y);
                        if (!Clear(p)) ++ink;
                        if (cell > 0) {
                            Rgb q = At(sheet, x, (cell - 1) * 36 + y);
                            if (p.r != q.r || p.g != q.g || p.b != q.b) ++differs;
                        }
                    }
                }
                // A figure, not a speck, and not the previous pose again.
                EXPECT_GT(ink, 120) << "cell " << cell;
                if (cell > 0) {
                    EXPECT_GT(differs, 10) << "cell " << cell;
                }
            }
        }
    }
}

TEST_F(SamplePictures, BothStrategyMapsShowTheSameCoast) {
    ASSERT_TRUE(Built()) << "no sample world with pictures at " << kWorld;
    int full = Load("gdata\\tizu01.gdat"), quarter = Load("gdata\\tizu00.gdat");
    ASSERT_GT(full, 0);
    ASSERT_GT(quarter, 0);
    int w = 0, h = 0;
    GetPixelImageSize(full, &w, &h);
    ASSERT_EQ(w, 3200);
    ASSERT_EQ(h, 1280);
    GetPixelImageSize(quarter, &w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 320);
    // The corners the random scenario reads to place its castles.
    int land = 0, sea = 0, mismatches = 0;
    for (int j = 1; j < 32; ++j) {
        for (int i = 1; i < 80; ++i) {
            int x = i * 40, y = j * 40;
            bool water = Water(At(full, x, y));
            (water ? sea : land)++;
            // Where the whole 4 x 4 block around the corner agrees, the
            // quarter-size map must show the same.
            bool uniform = true;
            for (int k = 0; k < 16; ++k) uniform = uniform && Water(At(full, (x & ~3) + k % 4, (y & ~3) + k / 4)) == water;
            if (uniform && Water(At(quarter, x / 4, y / 4)) != water) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // A realm to fight over, and seas between its islands.
    EXPECT_GT(land, 79 * 31 / 5);
    EXPECT_GT(sea, 79 * 31 / 5);
}

TEST_F(SamplePictures, InterfaceSheetCellsSitWhereTheGameDrawsThem) {
    ASSERT_TRUE(Built()) << "no sample world with pictures at " << kWorld;
    int ui = Load("gdata\\etc00.gdat");
    ASSERT_GT(ui, 0);
    int w = 0, h = 0;
    GetPixelImageSize(ui, &w, &h);
    ASSERT_GE(w, 32);
    ASSERT_GE(h, 384);
    // The cursor cell (0, 320): the arrow's tip is the pointer's hot spot at
    // (8, 8); nothing above or left of it.
    Rgb tip = At(ui, 8, 328);
    EXPECT_GT(tip.r + tip.g + tip.b, 600);
    EXPECT_TRUE(Clear(At(ui, 6, 326)));
    EXPECT_TRUE(Clear(At(ui, 4, 330)));
    // The castle icon (0, 256, 20, 20) is tinted by relation: light in the
    // middle, where the owner's initial goes.
    Rgb middle = At(ui, 10, 266);
    EXPECT_GE(middle.r, 200);
    EXPECT_GE(middle.g, 200);
    EXPECT_GE(middle.b, 200);
    // The pulse ring (0, 160) is bright on its rim and empty in its middle.
    EXPECT_GT(At(ui, 16, 160 + 3).r, 150);
    EXPECT_TRUE(Clear(At(ui, 16, 176)));
    // The unit icon (0, 352) points up: its top row is narrower than its base.
    int top = 0, base = 0;
    for (int x = 0; x < 32; ++x) {
        if (!Clear(At(ui, x, 352 + 4))) ++top;
        if (!Clear(At(ui, x, 352 + 26))) ++base;
    }
    EXPECT_LT(top, base);
}

}  // namespace sample_pictures_test

/*
 * Exercises the kit's software drawing on the back screen and on pictures, reading pixels straight
 * from kit::BackScreenPixels to check blend modes, tint, the transparent colour and alpha masks,
 * mirroring, turning, stretching, clipping, handle lifetimes and file loading. Helpers build small
 * pictures pixel by pixel from one-pixel boxes, fill the screen, read rows and hash the whole
 * screen. PNG files are written with libpng into temporary folders and removed right after
 * loading. Every test runs between GraphicsStart and GraphicsShutDown with rasterising on,
 * starting from a black screen with no handles left from earlier tests. The larger scenes are
 * pinned by a 64-bit hash of every pixel.
 */
#include <png.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace graphics_test {

// Colours are written as 0xRRGGBB with red in the high byte, the layout Pixel reads back.
const uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Reads the back screen directly, row by row with kScreenWidth pixels per row, whatever the
// current draw target is.
uint32_t Pixel(int x, int y) { return kit::BackScreenPixels()[y * kit::kScreenWidth + x]; }

// Returns a copy of the whole back screen, so later draws do not change a snapshot a test compares
// against.
std::vector<uint32_t> Screen() {
    const uint32_t* p = kit::BackScreenPixels();
    return std::vector<uint32_t>(p, p + kit::kScreenWidth * kit::kScreenHeight);
}

int CountPixels(uint32_t colour) {
    int n = 0;
    for (uint32_t p : Screen()) n += p == colour;
    return n;
}

// Setting the target also clears any clip rectangle, as the clip test shows, so the fill reaches
// all 640 x 480 pixels.
void FillScreen(uint32_t colour) {
    SetDrawTarget(kDrawTargetBackScreen);
    DrawRectangle(0, 0, kit::kScreenWidth, kit::kScreenHeight, static_cast<int>(colour), 1);
}

// A picture whose pixels are given row after row, drawn with boxes so it
// needs no file.
int MakePicture(int width, int height, const std::vector<uint32_t>& colours) {
    // Returns -1 when the blank picture cannot be made or drawn into. colours must hold width *
    // height entries, given row by row.
    const int picture = CreateBlankImage(width, height);
    if (picture < 1 || SetDrawTarget(picture) != 0) return -1;
    // Pixel i goes to column i % width and row i / width. For example, in a 3-wide picture, i = 4
    // lands at (1, 1).
    for (int i = 0; i < width * height; ++i)
        DrawRectangle(i % width, i / width, i % width + 1, i / width + 1, static_cast<int>(colours[i]), 1);
    // The target goes back to the back screen, so callers draw on the screen next.
    SetDrawTarget(kDrawTargetBackScreen);
    return picture;
}

// Reads count pixels left to right from (x, y), for comparing with expected rows.
std::vector<uint32_t> Row(int x, int y, int count) {
    std::vector<uint32_t> row;
    for (int i = 0; i < count; ++i) row.push_back(Pixel(x + i, y));
    return row;
}

// This fixture gives each test a fresh graphics state, and the aliases below only group the tests
// by subject.
class KitGraphics : public testing::Test {
protected:
    void SetUp() override {
        // Every test here reads the pixels drawn: an earlier test may have
        // left the drawing switched off.
        HeadlessSetRasterizing(1);
        // Graphics start after rasterising is switched on and shut down after each test, so no
        // picture outlives its test.
        ASSERT_TRUE(kit::GraphicsStart());
    }
    void TearDown() override { kit::GraphicsShutDown(); }
};

using KitGraphicsBlend = KitGraphics;
using KitGraphicsPicture = KitGraphics;
using KitGraphicsHandles = KitGraphics;
using KitGraphicsShapes = KitGraphics;

// Destination (200, 100, 50), source (100, 200, 0), each division by 255
// rounded to nearest.
TEST_F(KitGraphicsBlend, ModesMixBoxesAndPicturesAlike) {
    struct Case {
        int mode, param;
        uint32_t expected;
    };
    // Alpha 128 gives d + (s - d) * 128 / 255 per channel: red 200 - 100 * 128 / 255 ≈ 150. Add
    // 128 gives red 200 + 100 * 128 / 255 ≈ 250. Mul 255 gives s * d / 255, so red 100 * 200 / 255
    // ≈ 78. Mul 128 moves halfway toward that product, so red 200 + (78 - 200) * 128 / 255 ≈ 139.
    const Case cases[] = {
        {kBlendNone, 17, 0x64C800},    // the parameter does not matter
        {kBlendAlpha, 128, 0x969619},  // 150, 150, 25
        {kBlendAlpha, 255, 0x64C800},
        {kBlendAlpha, 0, 0xC86432},
        {kBlendAlpha, 300, 0x64C800},  // clamped to 255
        {kBlendAlpha, -5, 0xC86432},   // clamped to 0
        {kBlendAdd, 128, 0xFAC832},    // 250, 200, 50
        {kBlendAdd, 255, 0xFFFF32},    // saturates
        {kBlendSub, 255, 0x640032},    // 100, 0 (floored), 50
        {kBlendSub, 128, 0x960032},    // 150, 0, 50
        {kBlendMul, 255, 0x4E4E00},    // 78, 78, 0
        {kBlendMul, 128, 0x8B5919},    // 139, 89, 25
    };
    // The same source colour as a 1 x 1 picture, so the box path and the picture path are held to
    // one expected value.
    const int source = MakePicture(1, 1, {0x64C800});
    ASSERT_GE(source, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " param " << c.param);
        SetBlendMode(kBlendNone, 255);
        // Each case starts with two destination pixels drawn without blending. It then blends a
        // box onto (0, 0) and the picture onto (1, 0).
        DrawRectangle(0, 0, 2, 1, 0xC86432, 1);
        ASSERT_EQ(SetBlendMode(c.mode, c.param), 0);
        DrawRectangle(0, 0, 1, 1, 0x64C800, 1);
        DrawImageRegion(1, 0, 0, 0, 1, 1, source, 0, 0);
        EXPECT_EQ(Pixel(0, 0), c.expected);
        EXPECT_EQ(Pixel(1, 0), c.expected);
    }
    // Mode 5 is refused with -1.
    EXPECT_EQ(SetBlendMode(5, 255), -1);
}

// A coverage byte weighs the source as alpha does. Under byte 128 with alpha 128 the weight is 128
// * 128 / 255 ≈ 64, so red becomes 200 - 100 * 64 / 255 ≈ 175 (0xAF).
TEST_F(KitGraphicsBlend, CoverageMaskActsAsSourceAlpha) {
    struct Case {
        int mode, param;
        uint32_t expected[3];  // under mask bytes 0, 128, 255
    };
    const Case cases[] = {
        {kBlendNone, 255, {0xC86432, 0x969619, 0x64C800}},
        {kBlendAlpha, 128, {0xC86432, 0xAF7D25, 0x969619}},  // k = 64 under the half byte
        {kBlendAdd, 255, {0xC86432, 0xFAC832, 0xFFFF32}},
    };
    // A three-wide, two-row mask. Its second row would paint row 1 if the clip let it through.
    const uint8_t mask[2][3] = {{0, 128, 255}, {255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        SetBlendMode(kBlendNone, 255);
        FillScreen(0xC86432);
        SetBlendMode(c.mode, c.param);
        // Only the first row of the mask is inside the clip.
        SetDrawClipRect(0, 0, 640, 1);
        kit::DrawCoverageMask(0, 0, &mask[0][0], 3, 2, 3, 0x64C800);
        // Changing the target clears the clip before the next case, as the clip test further down
        // shows.
        SetDrawTarget(kDrawTargetBackScreen);
        EXPECT_EQ(Row(0, 0, 3), std::vector<uint32_t>(c.expected, c.expected + 3));
        // Row 1 keeps the fill colour, so the clip held back the mask's second row.
        EXPECT_EQ(Pixel(0, 1), 0xC86432u);
    }
}

// The tint multiplies each channel by its factor over 255. With (255, 128, 0), white becomes
// 0xFF8000 for boxes, lines, pictures, stretches and masks alike.
TEST_F(KitGraphicsBlend, TintScalesEveryKindOfDrawing) {
    const int white = MakePicture(1, 1, {kWhite});
    SetDrawTint(255, 128, 0);
    DrawRectangle(0, 0, 1, 1, kWhite, 1);
    DrawLineSegment(1, 0, 2, 0, kWhite);
    DrawImageRegion(2, 0, 0, 0, 1, 1, white, 0, 0);
    DrawImageStretched(3, 0, 4, 1, white, 0);
    const uint8_t full = 255;
    kit::DrawCoverageMask(4, 0, &full, 1, 1, 1, kWhite);
    EXPECT_EQ(Row(0, 0, 5), std::vector<uint32_t>(5, 0xFF8000));
    SetDrawTint(128, 255, 0);
    DrawRectangle(0, 1, 1, 2, 0xC86432, 1);
    // 0xC86432 under (128, 255, 0) gives red 200 * 128 / 255 ≈ 100 (0x64), green 100 unchanged,
    // and blue 0.
    EXPECT_EQ(Pixel(0, 1), 0x646400u);
    // A tint of 255 in every channel leaves colours as drawn, which is the state the other tests
    // rely on.
    SetDrawTint(255, 255, 255);
    DrawRectangle(0, 2, 1, 3, 0xC86432, 1);
    EXPECT_EQ(Pixel(0, 2), 0xC86432u);
}

// The transparent colour is fixed when a picture is made: the first picture keys black, and the
// second, made after magenta was set, keys magenta. Pixels of the keyed colour are skipped only
// when the draw's transparent flag is 1.
TEST_F(KitGraphicsPicture, TransparentColourIsSkippedOnlyWhenAsked) {
    const int keyedBlack = MakePicture(3, 1, {kBlack, kRed, 0xFF00FF});
    SetTransparentColor(255, 0, 255);
    const int keyedMagenta = MakePicture(3, 1, {kBlack, kRed, 0xFF00FF});
    FillScreen(kWhite);
    DrawImageRegion(0, 0, 0, 0, 3, 1, keyedBlack, 1, 0);
    DrawImageRegion(0, 1, 0, 0, 3, 1, keyedBlack, 0, 0);
    DrawImageRegion(0, 2, 0, 0, 3, 1, keyedMagenta, 1, 0);
    DrawImageStretched(0, 3, 3, 4, keyedMagenta, 1);
    // An unturned turn at scale 1 centres the 3-wide picture on x 1, so it starts at column 1 - 3
    // / 2 = 0.
    DrawImageRotated(1, 4, 1.0, 0.0, keyedBlack, 1, 0);
    EXPECT_EQ(Row(0, 0, 3), (std::vector<uint32_t>{kWhite, kRed, 0xFF00FF}));
    EXPECT_EQ(Row(0, 1, 3), (std::vector<uint32_t>{kBlack, kRed, 0xFF00FF}));
    EXPECT_EQ(Row(0, 2, 3), (std::vector<uint32_t>{kBlack, kRed, kWhite}));
    EXPECT_EQ(Row(0, 3, 3), (std::vector<uint32_t>{kBlack, kRed, kWhite}));
    EXPECT_EQ(Row(0, 4, 3), (std::vector<uint32_t>{kWhite, kRed, 0xFF00FF}));
}

// The last flag mirrors across. A source rectangle partly off the picture draws only the columns
// inside it, at the places they would take, and leaves the rest.
TEST_F(KitGraphicsPicture, RegionMirrorsAndClipsItsSource) {
    const int rgb = MakePicture(3, 1, {kRed, kGreen, kBlue});
    DrawImageRegion(10, 0, 0, 0, 3, 1, rgb, 0, 1);
    DrawImageRegion(10, 1, 1, 0, 2, 1, rgb, 0, 1);
    // Source columns -1 and 3 lie outside the picture: their places stay.
    DrawImageRegion(10, 2, -1, 0, 5, 1, rgb, 0, 0);
    DrawImageRegion(10, 3, -1, 0, 5, 1, rgb, 0, 1);
    EXPECT_EQ(Row(10, 0, 3), (std::vector<uint32_t>{kBlue, kGreen, kRed}));
    EXPECT_EQ(Row(10, 1, 3), (std::vector<uint32_t>{kBlue, kGreen, kBlack}));
    EXPECT_EQ(Row(10, 2, 5), (std::vector<uint32_t>{kBlack, kRed, kGreen, kBlue, kBlack}));
    EXPECT_EQ(Row(10, 3, 5), (std::vector<uint32_t>{kBlack, kBlue, kGreen, kRed, kBlack}));
    // 3 + 2 + 3 + 3 = 11 pixels are drawn in all, so nothing landed outside these rows.
    EXPECT_EQ(CountPixels(kBlack), 640 * 480 - 11);
}

// Eight distinct pixels, four across and two down.
const std::vector<uint32_t> kEight = {0x010101, 0x020202, 0x030303, 0x040404,
                                      0x050505, 0x060606, 0x070707, 0x080808};

TEST_F(KitGraphicsPicture, QuarterAndHalfTurnsMoveEveryPixel) {
    const int picture = MakePicture(4, 2, kEight);
    struct Case {
        double angle;
        int mirror;
        int x0, xc, xr, y0, yc, yr;  // pixel (c, r) lands at (x0 + xc*c + xr*r, y0 + yc*c + yr*r)
    };
    // For the clockwise quarter turn about (10, 10), x = 10 - r and y = 8 + c. Pixel (0, 0) goes
    // to (10, 8), and pixel (3, 1) goes to (9, 11).
    const Case cases[] = {
        {M_PI / 2, 0, 10, 0, -1, 8, 1, 0},  // clockwise: the top row becomes the right column
        {M_PI, 0, 11, -1, 0, 10, 0, -1},
        {-M_PI / 2, 0, 9, 0, 1, 11, -1, 0},
        {M_PI / 2, 1, 10, 0, -1, 11, -1, 0},  // mirrored first, then turned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " mirror " << c.mirror);
        FillScreen(kBlack);
        ASSERT_EQ(DrawImageRotated(10, 10, 1.0, c.angle, picture, 0, c.mirror), 0);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(Pixel(c.x0 + c.xc * col + c.xr * r, c.y0 + c.yc * col + c.yr * r),
                          kEight[r * 4 + col])
                    << "pixel " << col << "," << r;
        // Exactly eight pixels changed, so the turn neither adds nor drops any.
        EXPECT_EQ(CountPixels(kBlack), 640 * 480 - 8);
    }
}

// At scale 1 and angle 0, a turn puts the picture's top-left at (cx - w / 2, cy - h / 2) with
// integer division, here (18, 29), mirrored or not.
TEST_F(KitGraphicsPicture, UnturnedRotationMatchesTheRegionItCentres) {
    std::vector<uint32_t> fifteen;
    for (uint32_t i = 1; i <= 15; ++i) fifteen.push_back(i * 0x0F0F0F);
    const int picture = MakePicture(5, 3, fifteen);
    for (int mirror = 0; mirror <= 1; ++mirror) {
        FillScreen(kBlack);
        DrawImageRegion(20 - 5 / 2, 30 - 3 / 2, 0, 0, 5, 3, picture, 0, mirror);
        const std::vector<uint32_t> region = Screen();
        FillScreen(kBlack);
        DrawImageRotated(20, 30, 1.0, 0.0, picture, 0, mirror);
        EXPECT_TRUE(Screen() == region) << "mirror " << mirror;
    }
}

// At scale 2, the 2 x 1 picture becomes 2 x 2 blocks covering x 8 to 11 on rows 10 and 11, eight
// pixels in all.
TEST_F(KitGraphicsPicture, RotationScalesAndIgnoresNonPositiveScale) {
    const int picture = MakePicture(2, 1, {kRed, kGreen});
    DrawImageRotated(10, 10, 2.0, 0.0, picture, 0, 0);
    EXPECT_EQ(Row(8, 10, 4), (std::vector<uint32_t>{kRed, kRed, kGreen, kGreen}));
    EXPECT_EQ(Row(8, 11, 4), (std::vector<uint32_t>{kRed, kRed, kGreen, kGreen}));
    EXPECT_EQ(CountPixels(kBlack), 640 * 480 - 8);
    // Scales of 0, below 0 and NaN draw nothing, so the count stays at eight.
    DrawImageRotated(100, 100, 0.0, 0.0, picture, 0, 0);
    DrawImageRotated(100, 100, -1.0, 0.0, picture, 0, 0);
    DrawImageRotated(100, 100, NAN, 0.0, picture, 0, 0);
    EXPECT_EQ(CountPixels(kBlack), 640 * 480 - 8);
}

// Each destination pixel takes the source pixel under its centre. Corners given in reverse order
// flip the picture on that axis.
TEST_F(KitGraphicsPicture, StretchSamplesPixelCentresAndFlips) {
    const uint32_t a = 0x0A0A0A, b = 0x0B0B0B, c = 0x0C0C0C, d = 0x0D0D0D;
    const int square = MakePicture(2, 2, {a, b, c, d});
    struct Case {
        int x1, y1, x2, y2;
        std::vector<uint32_t> topRow, bottomRow;  // rows 0 and 3 of the 4 x 4 result
    };
    const std::vector<Case> cases = {
        {10, 10, 14, 14, {a, a, b, b}, {c, c, d, d}},
        {14, 10, 10, 14, {b, b, a, a}, {d, d, c, c}},
        {10, 14, 14, 10, {c, c, d, d}, {a, a, b, b}},
        {14, 14, 10, 10, {d, d, c, c}, {b, b, a, a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1 << " - " << k.x2 << "," << k.y2);
        FillScreen(kBlack);
        DrawImageStretched(k.x1, k.y1, k.x2, k.y2, square, 0);
        EXPECT_EQ(Row(10, 10, 4), k.topRow);
        EXPECT_EQ(Row(10, 11, 4), k.topRow);
        EXPECT_EQ(Row(10, 13, 4), k.bottomRow);
        EXPECT_EQ(CountPixels(kBlack), 640 * 480 - 16);
    }
    // Shrinking samples the pixel under each destination pixel's centre.
    const int four = MakePicture(4, 1, {a, b, c, d});
    FillScreen(kBlack);
    // Shrinking 4 columns to 2 puts the destination centres 0.5 and 1.5 over source columns 1 and
    // 3, giving b and d.
    DrawImageStretched(0, 0, 2, 1, four, 0);
    // A zero-height or zero-width stretch draws nothing, leaving only two non-black pixels.
    DrawImageStretched(5, 5, 5, 9, four, 0);
    DrawImageStretched(5, 5, 9, 5, four, 0);
    EXPECT_EQ(Row(0, 0, 3), (std::vector<uint32_t>{b, d, kBlack}));
    EXPECT_EQ(CountPixels(kBlack), 640 * 480 - 2);
}

// Alpha bytes apply only with the transparent flag. Row 0 mixes half green with white to 0x7FFF7F
// and leaves the clear blue pixel white, and row 1 draws every colour solid. Row 2 also halves by
// blend alpha 128, so black over white gives 0x7F7F7F.
TEST_F(KitGraphicsPicture, AlphaMaskBlendsOnlyWithTheTransparentFlag) {
    char dir[] = "/tmp/kitgfx-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/mask.png";
    // Red opaque, green half, blue clear, black opaque.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 0, 0, 0, 255};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    // The picture is loaded before the file and folder are removed, and the asserts come
    // afterwards, so a failure leaves no files behind.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr) != 0;
    const int picture = written ? LoadImageFile(path.c_str()) : -1;
    std::remove(path.c_str());
    rmdir(dir);
    ASSERT_TRUE(written);
    ASSERT_GE(picture, 1) << "the PNG decoder cannot read the test picture";

    FillScreen(kWhite);
    DrawImageRegion(0, 0, 0, 0, 4, 1, picture, 1, 0);
    DrawImageRegion(0, 1, 0, 0, 4, 1, picture, 0, 0);
    SetBlendMode(kBlendAlpha, 128);
    DrawImageRegion(0, 2, 0, 0, 4, 1, picture, 1, 0);
    EXPECT_EQ(Row(0, 0, 4), (std::vector<uint32_t>{kRed, 0x7FFF7F, kWhite, kBlack}));
    EXPECT_EQ(Row(0, 1, 4), (std::vector<uint32_t>{kRed, kGreen, kBlue, kBlack}));
    EXPECT_EQ(Row(0, 2, 4), (std::vector<uint32_t>{0xFF7F7F, 0xBFFFBF, kWhite, 0x7F7F7F}));
}

// A 4 x 2 sheet cut into 2 x 1 cells is numbered across each row first. Cells 0 and 1 come from
// row 0, and cells 2 and 3 from row 1.
TEST_F(KitGraphicsPicture, DividedLoadCutsCellsAcrossThenDown) {
    char dir[] = "/tmp/kitgfx-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/cells.png";
    const uint32_t sheet[] = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888};
    ASSERT_TRUE(kit::WritePng(path.c_str(), sheet, 4, 2, 4));
    int cells[4];
    const int loaded = LoadImageDivided(path.c_str(), 4, 2, 2, 2, 1, cells);
    int tooMany[5];
    // Five cells three across need 3 * 2 = 6 columns of a 4-wide sheet, so the load fails. After
    // both failed loads, all five slots hold -1.
    const int overflowing = LoadImageDivided(path.c_str(), 5, 2, 3, 2, 1, tooMany);
    const int missing = LoadImageDivided((std::string(dir) + "/none.png").c_str(), 2, 2, 1, 2, 1, tooMany);
    std::remove(path.c_str());
    rmdir(dir);

    ASSERT_EQ(loaded, 0);
    for (int i = 0; i < 4; ++i) DrawImageRegion(0, i, 0, 0, 2, 1, cells[i], 0, 0);
    EXPECT_EQ(Row(0, 0, 3), (std::vector<uint32_t>{0x111111, 0x222222, kBlack}));
    EXPECT_EQ(Row(0, 1, 2), (std::vector<uint32_t>{0x333333, 0x444444}));
    EXPECT_EQ(Row(0, 2, 2), (std::vector<uint32_t>{0x555555, 0x666666}));
    EXPECT_EQ(Row(0, 3, 2), (std::vector<uint32_t>{0x777777, 0x888888}));
    EXPECT_EQ(overflowing, -1);
    EXPECT_EQ(missing, -1);
    for (int h : tooMany) EXPECT_EQ(h, -1);
}

// A sub-image shares its parent's pixels: drawing into the view at (0, 0) changes the parent at
// (2, 2). Both the view and a view of it still draw after the parent is deleted.
TEST_F(KitGraphicsHandles, SubImageIsAViewThatOutlivesItsParent) {
    const int parent = CreateBlankImage(4, 4);
    const int view = CreateSubImage(2, 2, 2, 2, parent);
    ASSERT_GE(view, 1);
    ASSERT_EQ(SetDrawTarget(parent), 0);
    DrawRectangle(2, 2, 4, 4, kRed, 1);
    ASSERT_EQ(SetDrawTarget(view), 0);
    DrawRectangle(0, 0, 1, 1, kGreen, 1);  // parent's (2, 2)
    SetDrawTarget(kDrawTargetBackScreen);
    DrawImageRegion(0, 0, 0, 0, 4, 4, parent, 0, 0);
    EXPECT_EQ(Row(0, 2, 4), (std::vector<uint32_t>{kBlack, kBlack, kGreen, kRed}));

    // Asked for 5 x 5 at (1, 1) of the 2 x 2 view, the nested view is cut to the 1 x 1 that fits,
    // which is the parent's red pixel (3, 3).
    const int nested = CreateSubImage(1, 1, 5, 5, view);
    ASSERT_EQ(DeleteImage(parent), 0);
    DrawImageRegion(10, 0, 0, 0, 2, 2, view, 0, 0);
    DrawImageRegion(20, 0, 0, 0, 1, 1, nested, 0, 0);
    EXPECT_EQ(Row(10, 0, 2), (std::vector<uint32_t>{kGreen, kRed}));
    EXPECT_EQ(Pixel(20, 0), kRed);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(nested, &w, &h), 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);

    struct Case {
        int x, y, width, height, expectedWidth, expectedHeight;  // expectedWidth 0: no view
    };
    // Rectangles are clipped to the view: (-1, 0) at 3 x 2 keeps 2 x 2, and (1, 1) at 9 x 9 keeps
    // 1 x 1. One starting at x 2 of the 2-wide view, or one of zero width, yields no view.
    const Case cases[] = {
        {1, 1, 1, 1, 1, 1}, {-1, 0, 3, 2, 2, 2}, {1, 1, 9, 9, 1, 1}, {2, 0, 1, 1, 0, 0}, {0, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        const int sub = CreateSubImage(c.x, c.y, c.width, c.height, view);
        if (c.expectedWidth == 0) {
            EXPECT_EQ(sub, -1);
            continue;
        }
        ASSERT_GE(sub, 1);
        GetImageSize(sub, &w, &h);
        EXPECT_EQ(w, c.expectedWidth);
        EXPECT_EQ(h, c.expectedHeight);
    }
}

// A deleted handle is not given out again by the next creation. Deleting the current draw target
// sends drawing back to the back screen.
TEST_F(KitGraphicsHandles, DeadHandlesAreRefusedEverywhere) {
    const int picture = MakePicture(2, 2, {kRed, kRed, kRed, kRed});
    ASSERT_GE(picture, 1);
    ASSERT_EQ(DeleteImage(picture), 0);
    const int reused = CreateBlankImage(2, 2);
    ASSERT_GE(reused, 1);
    EXPECT_NE(reused, picture);
    const int target = CreateBlankImage(1, 1);
    ASSERT_EQ(SetDrawTarget(target), 0);
    DeleteImage(target);  // drawing falls back to the back screen
    DrawRectangle(5, 5, 6, 6, kBlue, 1);
    EXPECT_EQ(Pixel(5, 5), kBlue);

    // Every call taking a picture refuses the deleted handles, 0 and -1 with -1, and draws
    // nothing. Only the blue pixel is on the screen after the loop.
    for (int dead : {picture, 0, -1, target}) {
        SCOPED_TRACE(testing::Message() << "handle " << dead);
        int w = 0, h = 0;
        EXPECT_EQ(DeleteImage(dead), -1);
        EXPECT_EQ(GetImageSize(dead, &w, &h), -1);
        EXPECT_EQ(CreateSubImage(0, 0, 1, 1, dead), -1);
        EXPECT_EQ(SetDrawTarget(dead), -1);
        EXPECT_EQ(DrawImageRegion(0, 0, 0, 0, 2, 2, dead, 0, 0), -1);
        EXPECT_EQ(DrawImageStretched(0, 0, 9, 9, dead, 0), -1);
        EXPECT_EQ(DrawImageRotated(5, 5, 1.0, 0.0, dead, 0, 0), -1);
        EXPECT_EQ(GetDrawScreenGraph(0, 0, 1, 1, dead), -1);
    }
    EXPECT_EQ(CountPixels(kBlack), 640 * 480 - 1);

    // Restarting graphics makes handles from before it invalid, even ones never deleted.
    kit::GraphicsShutDown();
    ASSERT_TRUE(kit::GraphicsStart());
    EXPECT_EQ(GetImageSize(reused, nullptr, nullptr), -1);
}

// The rectangle (x1, y1) to (x2, y2), with x2 and y2 exclusive, is copied from the current draw
// target into the picture's top-left. Here that is 3 x 2.
TEST_F(KitGraphicsHandles, ScreenRectangleCopiesIntoAPicture) {
    const int pattern = MakePicture(3, 2, {kRed, kGreen, kBlue, 0x111111, 0x222222, 0x333333});
    DrawImageRegion(30, 30, 0, 0, 3, 2, pattern, 0, 0);
    const int copy = CreateBlankImage(3, 2);
    ASSERT_EQ(GetDrawScreenGraph(30, 30, 33, 32, copy), 0);
    DrawImageRegion(50, 50, 0, 0, 3, 2, copy, 0, 0);
    EXPECT_EQ(Row(50, 50, 3), Row(30, 30, 3));
    EXPECT_EQ(Row(50, 51, 3), Row(30, 31, 3));

    // Off the right edge: only the two columns on the screen are copied.
    DrawRectangle(638, 0, 640, 1, kWhite, 1);
    const int edge = CreateBlankImage(4, 1);
    // Columns 640 and 641 lie off the screen, so the picture's last two pixels keep the black it
    // was made with.
    GetDrawScreenGraph(638, 0, 642, 1, edge);
    DrawImageRegion(100, 100, 0, 0, 4, 1, edge, 0, 0);
    EXPECT_EQ(Row(100, 100, 4), (std::vector<uint32_t>{kWhite, kWhite, kBlack, kBlack}));

    // From a picture target.
    SetDrawTarget(pattern);
    // With the pattern picture as target, (1, 1) to (3, 2) copies the last two pixels of its
    // bottom row over the first two of edge.
    GetDrawScreenGraph(1, 1, 3, 2, edge);
    SetDrawTarget(kDrawTargetBackScreen);
    DrawImageRegion(100, 101, 0, 0, 4, 1, edge, 0, 0);
    EXPECT_EQ(Row(100, 101, 4), (std::vector<uint32_t>{0x222222, 0x333333, kBlack, kBlack}));
}

// The clip (5, 5) to (10, 10), exclusive at the far edges, holds 5 * 5 = 25 pixels. It bounds
// boxes, stretches, lines and turns alike until SetDrawTarget resets it, so the line on row 12
// draws nothing inside it.
TEST_F(KitGraphicsShapes, ClipRectBoundsEveryDrawUntilTheTargetChanges) {
    const int picture = MakePicture(1, 1, {kGreen});
    SetDrawClipRect(5, 5, 10, 10);
    DrawRectangle(0, 0, 640, 480, kRed, 1);
    EXPECT_EQ(CountPixels(kRed), 25);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(9, 9), kRed);
    EXPECT_EQ(Pixel(10, 9), kBlack);
    DrawImageStretched(0, 0, 640, 480, picture, 0);
    DrawLineSegment(0, 12, 640, 12, kBlue);
    DrawImageRotated(320, 240, 1000.0, 0.3, picture, 0, 0);
    EXPECT_EQ(CountPixels(kGreen), 25);
    SetDrawTarget(kDrawTargetBackScreen);
    DrawLineSegment(0, 12, 640, 12, kBlue);
    EXPECT_EQ(CountPixels(kBlue), 640);
}

TEST_F(KitGraphicsShapes, RectanglesCoverTheirHalfOpenArea) {
    // Corners given in either order cover x 10 to 12 and y 10 to 11, which is 3 * 2 = 6 pixels.
    DrawRectangle(13, 12, 10, 10, kWhite, 1);  // swapped corners
    EXPECT_EQ(CountPixels(kWhite), 6);
    EXPECT_EQ(Pixel(12, 11), kWhite);
    EXPECT_EQ(Pixel(13, 11), kBlack);
    // A frame blends each of its pixels once, corners included.
    SetBlendMode(kBlendAlpha, 128);
    // A 4 x 3 frame has 4 + 4 + 1 + 1 = 10 edge pixels. White at 128 over black gives 0x808080
    // only if each pixel is blended once; a corner blended twice would come out lighter.
    DrawRectangle(20, 20, 24, 23, kWhite, 0);
    EXPECT_EQ(CountPixels(0x808080), 10);
    EXPECT_EQ(Pixel(21, 21), kBlack);
    EXPECT_EQ(Pixel(22, 21), kBlack);
    // A frame one pixel wide or one pixel high is a single column or row of 3 pixels, adding 3 + 3
    // to reach 16.
    DrawRectangle(30, 30, 31, 33, kWhite, 0);
    DrawRectangle(40, 40, 43, 41, kWhite, 0);
    EXPECT_EQ(CountPixels(0x808080), 16);
}

TEST_F(KitGraphicsShapes, LinesStopBeforeTheirEndPoint) {
    struct Case {
        int x1, y1, x2, y2, thickness;
        std::vector<std::pair<int, int>> drawn;
    };
    // Lines cover their start and stop one step short of their end, so a zero-length line draws
    // nothing. Thickness 3 widens the horizontal line to rows 4 to 6 around y 5.
    const std::vector<Case> cases = {
        {0, 0, 4, 0, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {3, 10, 3, 7, 1, {{3, 10}, {3, 9}, {3, 8}}},
        {0, 20, 3, 23, 1, {{0, 20}, {1, 21}, {2, 22}}},
        {10, 0, 14, 2, 1, {{10, 0}, {11, 1}, {12, 1}, {13, 2}}},
        {5, 5, 7, 5, 3, {{5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}, {6, 6}}},
        {5, 5, 5, 5, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        FillScreen(kBlack);
        ASSERT_EQ(DrawLineSegment(c.x1, c.y1, c.x2, c.y2, kWhite, c.thickness), 0);
        for (auto [x, y] : c.drawn) EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
        EXPECT_EQ(CountPixels(kWhite), static_cast<int>(c.drawn.size()));
    }
}

TEST_F(KitGraphicsShapes, FarOffScreenCoordinatesAreClippedCheaply) {
    const int picture = MakePicture(2, 2, {kWhite, kWhite, kWhite, kWhite});
    struct Case {
        const char* name;
        int (*draw)(int picture);
        int expectedWhite;
    };
    // A box over the whole int range fills the screen, and a frame from INT_MIN to INT_MAX shows
    // only its top and bottom rows (2 * 640). The diagonal crosses each of the 480 rows once, and
    // draws placed wholly off screen leave it black.
    const Case cases[] = {
        {"huge box", [](int) { return DrawRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite, 1); },
         640 * 480},
        {"huge frame", [](int) { return DrawRectangle(INT_MIN, 0, INT_MAX, 480, kWhite, 0); }, 2 * 640},
        {"long line", [](int) { return DrawLineSegment(INT_MIN, 7, INT_MAX, 7, kWhite, 1); }, 640},
        {"long diagonal",
         [](int) { return DrawLineSegment(-1000000000, -1000000000, 1000000000, 1000000000, kWhite, 1); },
         480},
        {"thick line", [](int) { return DrawLineSegment(0, -5, 0, INT_MAX, kWhite, INT_MAX); }, 640 * 480},
        {"line away", [](int) { return DrawLineSegment(INT_MIN, INT_MIN, INT_MIN + 5, INT_MAX, kWhite, 1); },
         0},
        {"huge stretch", [](int p) { return DrawImageStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, p, 0); },
         640 * 480},
        {"huge turn", [](int p) { return DrawImageRotated(320, 240, 1e9, 0.7, p, 0, 0); }, 640 * 480},
        {"region away",
         [](int p) { return DrawImageRegion(INT_MAX, INT_MIN, INT_MIN, 0, INT_MAX, 1, p, 0, 1); }, 0},
        {"turn away", [](int p) { return DrawImageRotated(INT_MIN, INT_MAX, 3.0, 1.0, p, 0, 0); }, 0},
        {"mask away",
         [](int) {
             const uint8_t m = 255;
             kit::DrawCoverageMask(INT_MAX, INT_MIN, &m, 1, 1, 1, kWhite);
             return 0;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillScreen(kBlack);
        // Each call still returns 0 when nothing lands on the screen.
        EXPECT_EQ(c.draw(picture), 0);
        EXPECT_EQ(CountPixels(kWhite), c.expectedWhite);
    }
}

// On the headless back end with rasterising off, each draw returns 0 but the screen stays black.
// State still changes meanwhile: add at 9 later draws white as 255 * 9 / 255 = 9 per channel.
TEST_F(KitGraphicsShapes, NothingIsRasterisedWhileRasterisingIsOff) {
    const int backend = GetKitBackend();
    SetKitBackend(kKitBackendHeadless);
    ASSERT_EQ(GetKitBackend(), kKitBackendHeadless);
    const int picture = MakePicture(1, 1, {kWhite});
    HeadlessSetRasterizing(0);
    const uint8_t m = 255;
    const int results[] = {
        DrawRectangle(0, 0, 640, 480, kWhite, 1),
        DrawLineSegment(0, 0, 9, 9, kWhite),
        DrawImageRegion(0, 0, 0, 0, 1, 1, picture, 0, 0),
        DrawImageStretched(0, 0, 640, 480, picture, 0),
        DrawImageRotated(9, 9, 4.0, 0.0, picture, 0, 0),
    };
    kit::DrawCoverageMask(0, 0, &m, 1, 1, 1, kWhite);
    EXPECT_EQ(SetBlendMode(kBlendAdd, 9), 0);
    HeadlessSetRasterizing(1);
    // The previous back end is restored before the checks, so later tests run on the back end they
    // started with.
    SetKitBackend(backend);
    for (int r : results) EXPECT_EQ(r, 0);
    EXPECT_EQ(CountPixels(kBlack), 640 * 480);
    DrawRectangle(0, 0, 1, 1, kWhite, 1);  // the blend mode set meanwhile holds
    EXPECT_EQ(Pixel(0, 0), 0x090909u);
}

// A 37 x 23 picture of scattered colours, a quarter of them black (the
// transparent colour), written as a PNG: with alphaSteps the alpha byte runs
// through clear, partial and opaque values.
int LoadScatteredPicture(bool alphaSteps) {
    const int w = 37, h = 23;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 12345;
    for (int i = 0; i < w * h; ++i) {
        // A fixed linear congruential step from seed 12345 makes every run write the same picture,
        // which keeps the hashes below valid.
        seed = seed * 1103515245u + 12345u;
        const uint32_t c = (seed >> 8) & 0xFFFFFF;
        // The top two bits are zero for about a quarter of the values, and those pixels become
        // black.
        const bool black = (seed >> 30) == 0;
        rgba[i * 4 + 0] = black ? 0 : static_cast<uint8_t>(c >> 16);
        rgba[i * 4 + 1] = black ? 0 : static_cast<uint8_t>(c >> 8);
        rgba[i * 4 + 2] = black ? 0 : static_cast<uint8_t>(c);
        const uint8_t steps[4] = {0, 255, 77, 200};
        // Bits 4 and 5 choose the alpha byte among clear, opaque and two partial values.
        rgba[i * 4 + 3] = alphaSteps ? steps[(seed >> 4) & 3] : 255;
    }
    char dir[] = "/tmp/kitgfx-XXXXXX";
    // Returns -1 when the folder cannot be made, just as when the file cannot be written or
    // loaded.
    if (mkdtemp(dir) == nullptr) return -1;
    const std::string path = std::string(dir) + "/scattered.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    const int picture = written ? LoadImageFile(path.c_str()) : -1;
    std::remove(path.c_str());
    rmdir(dir);
    return picture;
}

// An xor-then-multiply hash over every pixel in screen order, so a single changed pixel almost
// surely changes the result.
uint64_t ScreenHash() {
    uint64_t hash = 1469598103934665603u;
    for (uint32_t p : Screen()) hash = (hash ^ p) * 1099511628211u;
    return hash;
}

// Turned, scaled, mirrored and stretched pictures under every blend mode and
// every kind of source, with and without a tint, over a background of
// varied colours. The figures pin every pixel of these scenes.
TEST_F(KitGraphicsPicture, TurnedAndStretchedScenesKeepEveryPixel) {
    const int opaque = LoadScatteredPicture(false);
    const int masked = LoadScatteredPicture(true);
    ASSERT_GE(opaque, 1);
    ASSERT_GE(masked, 1);
    struct Source {
        int picture, transparent;
    };
    // Opaque without keying, opaque with black keyed, and the alpha picture keyed, in the order of
    // the three columns of expected.
    const Source sources[3] = {{opaque, 0}, {opaque, 1}, {masked, 1}};
    struct Mode {
        int mode, param;
    };
    const Mode modes[5] = {{kBlendNone, 255}, {kBlendAlpha, 128}, {kBlendAdd, 200}, {kBlendSub, 90}, {kBlendMul, 170}};
    // Expected hash per mode (rows) and source (opaque, keyed, masked).
    const uint64_t expected[5][3] = {
        {2018019171371602081u, 1633593107818835372u, 15114942171569715942u},
        {12071670188776998117u, 6517680099866216714u, 15710260785280578761u},
        {6991100918458313078u, 6991100918458313078u, 728508371800144315u},
        {15737423917012193559u, 15737423917012193559u, 8900745892962983090u},
        {7237018288300031086u, 241218575469521640u, 9047322476706291838u},
    };
    for (int m = 0; m < 5; ++m)
        for (int s = 0; s < 3; ++s) {
            // Before each mode and source, the background is refilled from a multiplicative
            // pattern masked to 24 bits, so every blend meets varied destination colours.
            uint32_t* screen = kit::MutableBackScreenPixels();
            for (int i = 0; i < kit::kScreenWidth * kit::kScreenHeight; ++i)
                screen[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
            for (int tinted = 0; tinted <= 1; ++tinted) {
                // The untinted pass draws in the top half and the tinted pass 240 rows lower, so
                // both are covered by one hash.
                SetDrawTint(255, tinted ? 140 : 255, tinted ? 60 : 255);
                SetBlendMode(modes[m].mode, modes[m].param);
                const int p = sources[s].picture, t = sources[s].transparent;
                const int dy = tinted * 240;
                DrawImageRotated(40, 40 + dy, 1.0, 0.0, p, t, 0);
                DrawImageRotated(100, 40 + dy, 1.0, 0.0, p, t, 1);
                DrawImageRotated(170, 60 + dy, 4.0, 0.3, p, t, 0);
                DrawImageRotated(300, 60 + dy, 1.5, 0.0, p, t, 1);
                DrawImageRotated(380, 60 + dy, 0.7, 2.5, p, t, 1);
                DrawImageRotated(450, 60 + dy, 2.0, M_PI / 2, p, t, 0);
                DrawImageRotated(630, 100 + dy, 3.3, -1.2, p, t, 0);
                DrawImageStretched(480, 140 + dy, 600, 200 + dy, p, t);
                DrawImageStretched(560, 10 + dy, 500, 80 + dy, p, t);
                DrawImageStretched(10, 230 + dy, 50, 120 + dy, p, t);
            }
            // The tint goes back to neutral before hashing and before the next case.
            SetDrawTint(255, 255, 255);
            EXPECT_EQ(ScreenHash(), expected[m][s]) << "mode " << modes[m].mode << " source " << s;
        }
}

// A rectangle of a picture drawn straight from it lands exactly as the same
// rectangle cut as a sub-image would, also where the rectangle runs over the
// picture's edge; one wholly outside draws nothing.
TEST_F(KitGraphicsPicture, PartsDrawLikeTheirSubImages) {
    const int masked = LoadScatteredPicture(true);
    ASSERT_GE(masked, 1);
    struct Part {
        int x, y, w, h;
    };
    // Parts wholly inside, running past the right and bottom edges, starting before the top-left
    // corner, and lying wholly outside (x 40 of a 37-wide picture).
    const Part parts[] = {{0, 0, 37, 23}, {5, 3, 16, 16}, {30, 15, 16, 16}, {-4, -2, 12, 9}, {40, 0, 8, 8}};
    for (const Part& part : parts) {
        // For the part at x 40 this yields -1, as the handle test shows for a rectangle past the
        // edge. Drawing with that handle leaves the scene unchanged, and the part draws must match
        // that.
        const int sub = CreateSubImage(part.x, part.y, part.w, part.h, masked);
        for (int transparent = 0; transparent <= 1; ++transparent) {
            // Refills the background, draws six turns and three stretches either from the
            // sub-image or as a part of the parent, and returns the screen hash. The blend is
            // reset to none afterwards for the next scene.
            auto scene = [&](bool whole) {
                uint32_t* screen = kit::MutableBackScreenPixels();
                for (int i = 0; i < kit::kScreenWidth * kit::kScreenHeight; ++i)
                    screen[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
                SetBlendMode(kBlendAlpha, 170);
                const double turns[3][2] = {{1.0, 0.0}, {0.5, 0.0}, {2.5, 0.7}};
                for (int k = 0; k < 3; ++k)
                    for (int mirror = 0; mirror <= 1; ++mirror) {
                        const int cx = 60 + k * 120, cy = 60 + mirror * 120;
                        if (whole)
                            DrawImageRotated(cx, cy, turns[k][0], turns[k][1], sub, transparent, mirror);
                        else
                            DrawImagePartRotated(cx, cy, turns[k][0], turns[k][1], part.x, part.y, part.w, part.h,
                                                 masked, transparent, mirror);
                    }
                const int corners[3][4] = {{400, 300, 416, 316}, {500, 300, 470, 380}, {600, 470, 630, 400}};
                for (const auto& c : corners) {
                    if (whole)
                        DrawImageStretched(c[0], c[1], c[2], c[3], sub, transparent);
                    else
                        DrawImagePartStretched(c[0], c[1], c[2], c[3], part.x, part.y, part.w, part.h, masked,
                                               transparent);
                }
                SetBlendMode(kBlendNone, 255);
                return ScreenHash();
            };
            const uint64_t viaSubImage = scene(true);
            EXPECT_EQ(scene(false), viaSubImage) << "part at " << part.x << "," << part.y << " transparent "
                                                 << transparent;
        }
        DeleteImage(sub);
    }
}

// A picture loaded again comes from the pixels kept of it while its file is
// unchanged, and from the file again once the file is rewritten.
TEST_F(KitGraphicsPicture, PictureLoadedAgainFollowsItsFile) {
    char dir[] = "/tmp/kitgfx-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/sheet.png";
    // Writes a 4 x 2 RGB file in which every pixel has the given red and zero green and blue.
    auto write = [&](uint8_t red) {
        std::vector<uint8_t> rgb(4 * 2 * 3, 0);
        for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = red;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 4;
        image.height = 2;
        image.format = PNG_FORMAT_RGB;
        return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    };
    // Loads the file, draws its top-left pixel on a black screen, deletes the picture and returns
    // that pixel.
    auto topLeft = [&] {
        const int picture = LoadImageFile(path.c_str());
        FillScreen(kBlack);
        DrawImageRegion(0, 0, 0, 0, 1, 1, picture, 0, 0);
        DeleteImage(picture);
        return Pixel(0, 0);
    };
    ASSERT_TRUE(write(0x40));
    for (int load = 0; load < 3; ++load) EXPECT_EQ(topLeft(), 0x400000u) << "load " << load;
    // Drawing into a loaded picture leaves the next load as the file is.
    const int drawnOn = LoadImageFile(path.c_str());
    SetDrawTarget(drawnOn);
    DrawRectangle(0, 0, 4, 2, static_cast<int>(kGreen), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    // The green drawn into the loaded picture does not reach a later load of the same file.
    EXPECT_EQ(topLeft(), 0x400000u);
    DeleteImage(drawnOn);
    // Rewriting the file with another red makes the next load read the new contents.
    ASSERT_TRUE(write(0x90));
    EXPECT_EQ(topLeft(), 0x900000u);
    EXPECT_EQ(topLeft(), 0x900000u);
    std::remove(path.c_str());
    // Once the file is removed the load fails with -1, even though the same path loaded before.
    EXPECT_EQ(LoadImageFile(path.c_str()), -1);
    rmdir(dir);
}

}  // namespace graphics_test

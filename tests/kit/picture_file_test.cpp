/*
 * Checks the kit's picture decoders and writer. Hand-built BMP and TGA bytes, and PNG and JPEG
 * data made with libpng and libjpeg, go through DecodePictureMemory and are compared as 0xAARRGGBB
 * words, top row first. A fixture gives each test a fresh temporary directory for the file-based
 * checks: the WritePng round trip, choosing the format from the content rather than the extension,
 * the companion "_a" mask whose red channel becomes alpha, and the numbered pixel-image handles.
 * Broken, cut-short and unsupported inputs must all be refused without printing anything to
 * stderr.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <png.h>
#include <jpeglib.h>
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian byte builder for the hand-made BMP and TGA files.
struct ByteWriter {
    Bytes bytes;
    // Each value is truncated to its low 8 bits, and *this is returned so calls can chain.
    ByteWriter& u8(std::initializer_list<int> values) {
        for (int v : values) bytes.push_back(uint8_t(v));
        return *this;
    }
    // Low byte first: 0x1234 is written as 34 12.
    ByteWriter& u16(int v) { return u8({v & 0xFF, (v >> 8) & 0xFF}); }
    // Written as two 16-bit halves, low half first. The 64-bit argument and arithmetic shift make
    // a negative value come out in two's complement, so a height of -2 is written as FE FF FF FF.
    ByteWriter& u32(int64_t v) { return u16(int(v & 0xFFFF)).u16(int((v >> 16) & 0xFFFF)); }
};

// A BMP file and info header for uncompressed rows starting after palette.
ByteWriter BmpHeader(int width, int height, int bits, int paletteCount, int compression = 0) {
    ByteWriter w;
    // The pixel offset is the 14-byte file header, plus the 40-byte info header, plus 4 bytes per
    // palette entry. For example, 3 entries give 66.
    int offset = 14 + 40 + paletteCount * 4;
    // The file size and reserved fields are left zero.
    w.u8({'B', 'M'}).u32(0).u32(0).u32(offset);
    // Info header fields in order: its size of 40, width, height (negative means top-down rows), 1
    // plane, bit count, compression (0 is uncompressed, 1 is RLE8), and an image size of 0.
    w.u32(40).u32(width).u32(height).u16(1).u16(bits).u32(compression).u32(0);
    // 2835 pixels per metre on both axes, palette entries used equal to paletteCount, and 0
    // important colours.
    w.u32(2835).u32(2835).u32(paletteCount).u32(0);
    return w;
}

// Builds the 18-byte TGA header. The colour map and origin are zeroed. Descriptor 0x20 marks a
// top-left origin, and the low bits give the alpha depth. idLength bytes of 'x' follow as the
// image ID, which the decoder has to skip.
ByteWriter TgaHeader(int type, int width, int height, int depth, int descriptor, int idLength = 0) {
    ByteWriter w;
    w.u8({idLength, 0, type, 0, 0, 0, 0, 0}).u16(0).u16(0).u16(width).u16(height);
    w.u8({depth, descriptor});
    for (int i = 0; i < idLength; ++i) w.u8({'x'});
    return w;
}

// Stored rows are BGR, bottom row first: blue and white, then red and green. Read top row first,
// this gives red, green, blue, white.
Bytes Bmp24BottomUp() {
    // Rows are 6 bytes padded to 8; the bottom row comes first.
    return BmpHeader(2, 2, 24, 0)
        .u8({0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0})
        .u8({0, 0, 0xFF, 0, 0xFF, 0, 0, 0})
        .bytes;
}

Bytes Tga32Uncompressed() {
    // 32-bit BGRA, bottom-up, 8 alpha bits, with a 3-byte ID. The first stored pixel, FF 00 00 40,
    // becomes 0x400000FF on the bottom row. The second stored row, 00 00 FF FF and 00 FF 00 00,
    // becomes the top row 0xFFFF0000, 0x0000FF00.
    return TgaHeader(2, 2, 2, 32, 0x08, 3)
        .u8({0xFF, 0, 0, 0x40, 0x10, 0x20, 0x30, 0xFF})
        .u8({0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0x00})
        .bytes;
}

// 0x83 has the run bit set, giving a count of 3+1 = 4 red pixels, which fills row 0 and the first
// pixel of row 1. 0x01 is a raw packet of 2 pixels: blue, then BGR 10 20 30, which becomes
// 0xFF302010.
Bytes TgaRle24() {
    // A run of four red crosses from the first row into the second.
    return TgaHeader(10, 3, 2, 24, 0x20)
        .u8({0x83, 0, 0, 0xFF})
        .u8({0x01, 0xFF, 0, 0, 0x10, 0x20, 0x30})
        .bytes;
}

// Converts each 0xAARRGGBB word to RGBA bytes. For example, 0x8000FF00 becomes 00 FF 00 80.
// Returns an empty vector if libpng fails.
Bytes PngRgba(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgba;
    for (uint32_t p : argb) {
        rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer, the simplified libpng API only stores the needed size. A row stride of 0
    // means it is computed from the width and format.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    // The second call may write fewer bytes than first estimated, so the vector is trimmed to the
    // real length.
    out.resize(size);
    return out;
}

// Left half red, right half blue.
Bytes JpegRedBlue(int width, int height) {
    // Encodes with libjpeg into a buffer that jpeg_mem_dest allocates and this function frees.
    // in_color_space must be set before jpeg_set_defaults, because the defaults depend on it.
    // Quality 95 keeps colours inside the JPEG test's tolerance.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves every scanline. With width 32, columns 0 to 15 are red and 16 to 31 are blue.
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        bool left = x < width / 2;
        row[x * 3 + 0] = left ? 255 : 0;
        row[x * 3 + 1] = 0;
        row[x * 3 + 2] = left ? 0 : 255;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The bytes are copied out before the buffer is released with free().
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

bool Decode(const Bytes& bytes, kit::DecodedPicture* out) {
    // A copy of exactly this size, so a read past the end is a sanitizer error.
    std::vector<uint8_t> exact(bytes);
    return kit::DecodePictureMemory(exact.data(), exact.size(), out);
}

// SetUp creates a unique directory with mkdtemp, which fills in the XXXXXX of the pattern in
// place. TearDown removes that directory and everything in it.
class KitPictureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/torvane_picture_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return dir_ + "/" + name; }
    void WriteFile(const char* name, const Bytes& bytes) const {
        FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }
    void WritePngFile(const char* name, int width, int height, const std::vector<uint32_t>& px) {
        // The row pitch equals the width, so px holds exactly width by height words.
        ASSERT_TRUE(kit::WritePng(Path(name).c_str(), px.data(), width, height, width));
    }

    std::string dir_;
};

// One decoding expectation: the input bytes, the size, the pixels as 0xAARRGGBB words, and whether
// alpha is reported.
struct DecodeCase {
    const char* name;
    Bytes bytes;
    int width, height;
    std::vector<uint32_t> pixels;  // top row first
    bool hasAlpha;
};

// Checks two palette cases. In the top-down 8-bit case, index rows 0 1 2 and 2 2 0 (padded to 4
// bytes) map through BGRx entries to the expected colours. The 4-bit case reads the high nibble
// first: 0x10 0x10 gives indices 1, 0, 1, which is green, black, green. A 32-bit file whose alpha
// bytes are all zero counts as opaque, but any other alpha values are kept.
TEST(KitPictureFileDecode, HandBuiltFilesGiveExactPixels) {
    const DecodeCase cases[] = {
        {"bmp 24-bit bottom-up", Bmp24BottomUp(), 2, 2,
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, false},
        {"bmp 8-bit palette top-down",
         BmpHeader(3, -2, 8, 3)
             .u8({0x10, 0x20, 0x30, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0})
             .u8({0, 1, 2, 0, 2, 2, 0, 0})
             .bytes,
         3, 2, {0xFF302010, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF302010}, false},
        {"bmp 4-bit palette",
         BmpHeader(3, 1, 4, 2).u8({0, 0, 0, 0, 0, 0xFF, 0, 0}).u8({0x10, 0x10, 0, 0}).bytes, 3, 1,
         {0xFF00FF00, 0xFF000000, 0xFF00FF00}, false},
        {"bmp 32-bit with zero alpha bytes is opaque",
         BmpHeader(1, 1, 32, 0).u8({1, 2, 3, 0}).bytes, 1, 1, {0xFF030201}, false},
        {"bmp 32-bit with alpha",
         BmpHeader(2, 1, 32, 0).u8({1, 2, 3, 0x80, 4, 5, 6, 0xFF}).bytes, 2, 1,
         {0x80030201, 0xFF060504}, true},
        {"tga 32-bit uncompressed bottom-up", Tga32Uncompressed(), 2, 2,
         {0xFFFF0000, 0x0000FF00, 0x400000FF, 0xFF302010}, true},
        {"tga 24-bit rle top-down", TgaRle24(), 3, 2,
         {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF302010}, false},
        {"tga 8-bit grey", TgaHeader(3, 2, 1, 8, 0x20).u8({0x00, 0x7F}).bytes, 2, 1,
         {0xFF000000, 0xFF7F7F7F}, false},
    };
    for (const DecodeCase& c : cases) {
        // Failures are labelled with the case name.
        SCOPED_TRACE(c.name);
        kit::DecodedPicture pic;
        ASSERT_TRUE(Decode(c.bytes, &pic));
        EXPECT_EQ(pic.width, c.width);
        EXPECT_EQ(pic.height, c.height);
        EXPECT_EQ(pic.pixels, c.pixels);
        EXPECT_EQ(pic.hasAlpha, c.hasAlpha);
    }
}

using KitPictureFilePng = KitPictureFileTest;

// Checks that a screen written with WritePng decodes back, 3 wide with a pitch of 4, and comes
// back opaque even though every alpha byte in the input is 0x00.
TEST_F(KitPictureFilePng, WrittenPngRoundTripsOpaque) {
    // Pitch 4 for a width of 3: the fourth word of each row must not leak in.
    const std::vector<uint32_t> screen = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00ABCDEF,
                                          0x00123456, 0x00000000, 0x00FFFFFF, 0x00ABCDEF};
    ASSERT_TRUE(kit::WritePng(Path("shot.png").c_str(), screen.data(), 3, 2, 4));
    kit::DecodedPicture pic;
    ASSERT_TRUE(kit::DecodePictureFile(Path("shot.png").c_str(), &pic));
    EXPECT_EQ(pic.width, 3);
    EXPECT_EQ(pic.height, 2);
    EXPECT_EQ(pic.pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456,
                                                 0xFF000000, 0xFFFFFFFF}));
    EXPECT_FALSE(pic.hasAlpha);

    // The "missing" subdirectory does not exist, so the write has to report failure.
    EXPECT_FALSE(kit::WritePng(Path("missing/shot.png").c_str(), screen.data(), 3, 2, 4));
}

// Every pixel comes back exactly, including the fully transparent one, and hasAlpha is set.
TEST_F(KitPictureFilePng, AlphaChannelIsKept) {
    const std::vector<uint32_t> px = {0x00FF0000, 0x8000FF00, 0xFF0000FF};
    kit::DecodedPicture pic;
    ASSERT_TRUE(Decode(PngRgba(3, 1, px), &pic));
    EXPECT_EQ(pic.pixels, px);
    EXPECT_TRUE(pic.hasAlpha);
}

// JPEG is lossy, so only rough colours are checked. Row 8 is sampled at column 4 (red) and column
// 27 (blue), away from the edge at column 16.
TEST(KitPictureFileJpeg, DecodesToRoughlyTheRightColours) {
    kit::DecodedPicture pic;
    ASSERT_TRUE(Decode(JpegRedBlue(32, 16), &pic));
    ASSERT_EQ(pic.width, 32);
    ASSERT_EQ(pic.height, 16);
    EXPECT_FALSE(pic.hasAlpha);
    // A pixel counts as near if it is fully opaque and each channel differs from the target by
    // less than 24.
    auto near = [](uint32_t p, int r, int g, int b) {
        return (p >> 24) == 255 && std::abs(int((p >> 16) & 0xFF) - r) < 24 &&
               std::abs(int((p >> 8) & 0xFF) - g) < 24 && std::abs(int(p & 0xFF) - b) < 24;
    };
    EXPECT_TRUE(near(pic.pixels[8 * 32 + 4], 255, 0, 0)) << std::hex << pic.pixels[8 * 32 + 4];
    EXPECT_TRUE(near(pic.pixels[8 * 32 + 27], 0, 0, 255)) << std::hex << pic.pixels[8 * 32 + 27];
}

using KitPictureFileContent = KitPictureFileTest;

// Each file's extension names a different format from its content, yet each must decode. pixels[5]
// of the TGA data is its last pixel, 0xFF302010.
TEST_F(KitPictureFileContent, FormatComesFromTheBytesNotTheName) {
    WritePngFile("png_inside.bmp", 1, 1, {0x00102030});
    WriteFile("bmp_inside.png", Bmp24BottomUp());
    WriteFile("tga_inside.jpg", TgaRle24());
    kit::DecodedPicture pic;
    ASSERT_TRUE(kit::DecodePictureFile(Path("png_inside.bmp").c_str(), &pic));
    EXPECT_EQ(pic.pixels, std::vector<uint32_t>{0xFF102030});
    ASSERT_TRUE(kit::DecodePictureFile(Path("bmp_inside.png").c_str(), &pic));
    EXPECT_EQ(pic.pixels[0], 0xFFFF0000u);
    ASSERT_TRUE(kit::DecodePictureFile(Path("tga_inside.jpg").c_str(), &pic));
    EXPECT_EQ(pic.pixels[5], 0xFF302010u);
}

using KitPictureFileCompanion = KitPictureFileTest;

// The colour comes from unit.png and the alpha from the red channel of unit_a.png. Mask red 0x00
// gives alpha 0, and mask red 0x80 gives 0x80445566.
TEST_F(KitPictureFileCompanion, RedChannelOfTheMaskBecomesAlpha) {
    WritePngFile("unit.png", 2, 1, {0x00112233, 0x00445566});
    WritePngFile("unit_a.png", 2, 1, {0x00000000, 0x0080FFFF});
    kit::DecodedPicture pic;
    ASSERT_TRUE(kit::DecodePictureFile(Path("unit.png").c_str(), &pic));
    EXPECT_EQ(pic.pixels, (std::vector<uint32_t>{0x00112233, 0x80445566}));
    EXPECT_TRUE(pic.hasAlpha);
}

// A mask that is absent, of another size (2x1 against 1x1), or undecodable (only 4 bytes of a PNG
// signature) is skipped. The picture then loads opaque, without alpha.
TEST_F(KitPictureFileCompanion, MissingBrokenOrMismatchedMaskIsIgnored) {
    WritePngFile("alone.png", 1, 1, {0x00010203});
    WritePngFile("wrong.png", 1, 1, {0x00010203});
    WritePngFile("wrong_a.png", 2, 1, {0, 0});
    WritePngFile("broken.png", 1, 1, {0x00010203});
    WriteFile("broken_a.png", Bytes{0x89, 'P', 'N', 'G'});
    for (const char* name : {"alone.png", "wrong.png", "broken.png"}) {
        SCOPED_TRACE(name);
        kit::DecodedPicture pic;
        ASSERT_TRUE(kit::DecodePictureFile(Path(name).c_str(), &pic));
        EXPECT_EQ(pic.pixels, std::vector<uint32_t>{0xFF010203});
        EXPECT_FALSE(pic.hasAlpha);
    }
}

// Keeps the first length bytes. The caller keeps length at or below the size.
Bytes Cut(const Bytes& bytes, size_t length) { return Bytes(bytes.begin(), bytes.begin() + length); }

TEST(KitPictureFileBadInput, BrokenDataIsRefusedQuietly) {
    struct Source {
        const char* name;
        Bytes bytes;
    };
    const Source sources[] = {
        {"png", PngRgba(4, 4, std::vector<uint32_t>(16, 0x80FF8040))},
        {"jpeg", JpegRedBlue(16, 16)},
        {"bmp", Bmp24BottomUp()},
        {"tga", Tga32Uncompressed()},
        {"tga rle", TgaRle24()},
    };
    struct Bad {
        std::string name;
        Bytes bytes;
    };
    // Malformed inputs: palette index 1 with only one entry, RLE8 compression, 16-bit pixels,
    // 100000 pixels of width backed by only 4 bytes, zero height, and a TGA run of 2 (0x81) in a
    // 1x1 picture. The 60000 by 60000 TGA is followed by only 3 bytes.
    std::vector<Bad> bad = {
        {"empty", {}},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', ' ',
                       'a', 't', ' ', 'a', 'l', 'l', '.', '\n'}},
        {"bmp palette index past the palette",
         BmpHeader(1, 1, 8, 1).u8({0, 0, 0, 0, 1, 0, 0, 0}).bytes},
        {"bmp rle8", BmpHeader(1, 1, 8, 1, 1).u8({0, 0, 0, 0, 0, 0, 0, 0}).bytes},
        {"bmp 16-bit", BmpHeader(1, 1, 16, 0).u8({0, 0, 0, 0}).bytes},
        {"bmp huge width", BmpHeader(100000, 1, 24, 0).u8({0, 0, 0, 0}).bytes},
        {"bmp zero height", BmpHeader(1, 0, 24, 0).u8({0, 0, 0, 0}).bytes},
        {"tga rle run past the end", TgaHeader(10, 1, 1, 24, 0).u8({0x81, 0, 0, 0}).bytes},
        {"tga huge claims", TgaHeader(2, 60000, 60000, 24, 0).u8({0, 0, 0}).bytes},
    };
    Bytes garbage;
    // Garbage bytes i*37+11 taken mod 256, so the same data is built on every run.
    for (int i = 0; i < 200; ++i) garbage.push_back(uint8_t(i * 37 + 11));
    bad.push_back({"garbage", garbage});
    Bytes damagedPng = sources[0].bytes;
    const uint8_t idat[] = {'I', 'D', 'A', 'T'};
    // chunk points at the 'I' of the first IDAT type, so chunk[6] is the third byte of its
    // compressed data. The assertion keeps that byte inside the file, and flipping bits there
    // damages the data.
    auto chunk = std::search(damagedPng.begin(), damagedPng.end(), idat, idat + 4);
    ASSERT_LT(chunk + 8, damagedPng.end());
    chunk[6] ^= 0x55;
    bad.push_back({"png with a damaged byte", damagedPng});
    for (const Source& s : sources) {
        ASSERT_GT(s.bytes.size(), 20u) << s.name;
        // Each source is cut at 1, 7 and 20 bytes, at half its length, and one byte short of its
        // full length. The assertion above keeps every cut shorter than the file.
        for (size_t length : {size_t(1), size_t(7), size_t(20), s.bytes.size() / 2,
                              s.bytes.size() - 1}) {
            bad.push_back({std::string(s.name) + " cut at " + std::to_string(length),
                           Cut(s.bytes, length)});
        }
    }

    // Every input must be refused, and the captured stderr must stay empty, so any message printed
    // along the way fails the test.
    testing::internal::CaptureStderr();
    for (const Bad& b : bad) {
        kit::DecodedPicture pic;
        EXPECT_FALSE(Decode(b.bytes, &pic)) << b.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

using KitPictureFilePixelImage = KitPictureFileTest;

TEST_F(KitPictureFilePixelImage, ReadsColoursAndRefusesOutsidePoints) {
    WritePngFile("mask.png", 2, 2, {0x00010203, 0x00FF0000, 0x0000FF00, 0x000000FF});
    // Valid handles start at 1. The colour calls take x then y: (0,1) reads the third word, which
    // is green.
    int handle = LoadPixelImage(Path("mask.png").c_str());
    ASSERT_GE(handle, 1);
    int w = 0, h = 0;
    EXPECT_EQ(GetPixelImageSize(handle, &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Starting at -7 shows whether a call left an output untouched.
    int r = -7, g = -7, b = -7, a = -7;
    EXPECT_EQ(GetPixelImageColor(handle, 0, 0, &r, &g, &b, &a), 0);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{1, 2, 3, 255}));
    EXPECT_EQ(GetPixelImageColor(handle, 0, 1, &r, &g, &b, &a), 0);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 255, 0}));
    // Each coordinate that falls outside the 2x2 picture returns -1.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}};
    for (auto [x, y] : outside) {
        EXPECT_EQ(GetPixelImageColor(handle, x, y, &r, &g, &b, &a), -1) << x << "," << y;
    }
}

TEST_F(KitPictureFilePixelImage, BadAndDeletedHandlesAreRefused) {
    // A missing file and an undecodable one both give -1.
    EXPECT_EQ(LoadPixelImage(Path("none.png").c_str()), -1);
    WriteFile("junk.png", Bytes{1, 2, 3});
    EXPECT_EQ(LoadPixelImage(Path("junk.png").c_str()), -1);

    WritePngFile("one.png", 1, 1, {0x00FFFFFF});
    int first = LoadPixelImage(Path("one.png").c_str());
    ASSERT_GE(first, 1);
    EXPECT_EQ(DeletePixelImage(first), 0);
    int second = LoadPixelImage(Path("one.png").c_str());
    ASSERT_GE(second, 1);
    // A deleted handle's number is not given out again on the very next load.
    EXPECT_NE(second, first);
    int r = 0, g = 0, b = 0, a = 0;
    // The handles 0 and -1 and the deleted first handle are refused by all three calls.
    for (int handle : {0, -1, first}) {
        EXPECT_EQ(GetPixelImageColor(handle, 0, 0, &r, &g, &b, &a), -1) << handle;
        EXPECT_EQ(GetPixelImageSize(handle, &r, &g), -1) << handle;
        EXPECT_EQ(DeletePixelImage(handle), -1) << handle;
    }
    EXPECT_EQ(GetPixelImageColor(second, 0, 0, &r, &g, &b, &a), 0);
    EXPECT_EQ(DeletePixelImage(second), 0);
}

// A pixel image loaded again is the file as it is now: its picture and its
// mask rewritten, or the file gone, are seen at the next load, while a
// handle taken before keeps the colours it was loaded with.
TEST_F(KitPictureFilePixelImage, LoadedAgainFollowsItsFiles) {
    // Reads pixel (0,0) as r, g, b, a and expects the call to succeed.
    auto colourAt = [](int handle) {
        int r = -1, g = -1, b = -1, a = -1;
        EXPECT_EQ(GetPixelImageColor(handle, 0, 0, &r, &g, &b, &a), 0);
        return std::vector<int>{r, g, b, a};
    };
    const std::string land = Path("land.png");
    WritePngFile("land.png", 1, 1, {0x00102030});
    const int first = LoadPixelImage(land.c_str());
    ASSERT_GE(first, 1);
    // A second load of the same path gives its own handle. Deleting that handle leaves first
    // working, which is checked again below.
    const int again = LoadPixelImage(land.c_str());
    ASSERT_GE(again, 1);
    EXPECT_EQ(colourAt(again), (std::vector<int>{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(DeletePixelImage(again), 0);

    WritePngFile("land.png", 1, 1, {0x00405060});
    const int rewritten = LoadPixelImage(land.c_str());
    ASSERT_GE(rewritten, 1);
    EXPECT_EQ(colourAt(rewritten), (std::vector<int>{0x40, 0x50, 0x60, 255}));
    // The earlier handle keeps the colour it was loaded with after the file was rewritten.
    EXPECT_EQ(colourAt(first), (std::vector<int>{0x10, 0x20, 0x30, 255}));

    WritePngFile("land_a.png", 1, 1, {0x00808080});
    const int masked = LoadPixelImage(land.c_str());
    ASSERT_GE(masked, 1);
    // The new land_a.png mask has red 0x80, which becomes the alpha at the next load.
    EXPECT_EQ(colourAt(masked), (std::vector<int>{0x40, 0x50, 0x60, 0x80}));

    std::filesystem::remove(land);
    // Once the file is gone, a load fails, but handles taken before it was removed can still be
    // deleted.
    EXPECT_EQ(LoadPixelImage(land.c_str()), -1);
    for (int handle : {first, rewritten, masked}) EXPECT_EQ(DeletePixelImage(handle), 0);
}

}  // namespace

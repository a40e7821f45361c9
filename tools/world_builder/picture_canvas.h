// The pictures' drawing surface: a 0x00RRGGBB canvas with a few flat-colour
// primitives (rectangles, ellipses, thick lines, polygons, glows), a clip
// rectangle so that one cell of a sheet never spills into the next, and the
// sheet writer shared by every picture file of the sample world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/world_builder/builder.h"

namespace builder {

constexpr uint32_t Rgb(int r, int g, int b) {
    return (uint32_t(r < 0 ? 0 : r > 255 ? 255 : r) << 16) | (uint32_t(g < 0 ? 0 : g > 255 ? 255 : g) << 8) |
           uint32_t(b < 0 ? 0 : b > 255 ? 255 : b);
}
inline int R(uint32_t c) { return int(c >> 16) & 0xFF; }
inline int G(uint32_t c) { return int(c >> 8) & 0xFF; }
inline int B(uint32_t c) { return int(c) & 0xFF; }
// c scaled by k / 256 (k above 256 brightens, saturating).
uint32_t Shade(uint32_t c, int k);
// a + (b - a) * t / 256.
uint32_t Mix(uint32_t a, uint32_t b, int t);

// Pure black is the game's transparent colour; sprites outline in this.
const uint32_t kClear = 0;
const uint32_t kInk = Rgb(8, 8, 8);

// Cheap deterministic noise: a hash of the integer point (0..255) and a
// smooth value noise over a grid of the given cell size (0..255).
inline uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h & 0xFF;
}
int ValueNoise(int x, int y, int cell, uint32_t seed);

struct Point {
    double x, y;
};

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = kClear);
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t* Data() { return pixels_.data(); }
    const uint32_t* Data() const { return pixels_.data(); }
    uint32_t Get(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    uint32_t* Row(int y) { return pixels_.data() + size_t(y) * size_t(width_); }

    // Drawing stays inside the clip rectangle (the whole canvas by default).
    void Clip(int x, int y, int w, int h);
    void NoClip() { Clip(0, 0, width_, height_); }
    // Later drawing is shifted by (dx, dy): a cell of a sheet is drawn in
    // its own coordinates.
    void Origin(int dx, int dy) {
        ox_ = dx;
        oy_ = dy;
    }

    void Plot(int x, int y, uint32_t c);
    void Add(int x, int y, int r, int g, int b);  // additive, saturating
    void FillRect(int x, int y, int w, int h, uint32_t c);
    void FrameRect(int x, int y, int w, int h, uint32_t c);
    void FillEllipse(double cx, double cy, double rx, double ry, uint32_t c);
    // A stroke with round ends, width w.
    void Line(double x0, double y0, double x1, double y1, double w, uint32_t c);
    // A polygon filled by the even-odd rule at pixel centres.
    void Polygon(const std::vector<Point>& points, uint32_t c);
    // An outlined shape: the same call once in ink grown by one pixel, then
    // in its colour.
    void InkEllipse(double cx, double cy, double rx, double ry, uint32_t c);
    void InkLine(double x0, double y0, double x1, double y1, double w, uint32_t c);
    // Additive round glow: colour * (1 - d / radius) ^ power at distance d.
    void Glow(double cx, double cy, double rx, double ry, uint32_t colour, double power);
    // Every pure-black pixel of the clip rectangle that touches a coloured
    // pixel (4 neighbours) becomes ink: a one-pixel outline round a sprite.
    void Outline();

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
    int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;  // clip, end exclusive
    int ox_ = 0, oy_ = 0;
};

// The picture files of one build: each is checked against the size the
// asset table gives, encoded as PNG and written only when its bytes changed.
class PictureWriter {
public:
    explicit PictureWriter(const Paths& paths);
    ~PictureWriter();
    // name as the game spells it ("gdata\\g00\\ky00a.gdat").
    void Write(const std::string& name, const Canvas& canvas);
    // Every shipped picture row of the asset table must have been written.
    void CheckAllWritten();
    // The size the asset table gives a picture (0 x 0 when it has no row).
    void SizeOf(const std::string& name, int* width, int* height) const;

private:
    const Paths& paths_;
    std::string scratch_;
    struct Row {
        std::string name;
        int width = 0, height = 0;
        bool written = false;
    };
    std::vector<Row> rows_;
};

// The kinds of art, one file each, called by BuildPictures.
void DrawInterfacePictures(PictureWriter& out);   // picture_interface.cpp: etc00, wind0-3, tai00, tai01
void DrawMapPictures(const Paths& paths, PictureWriter& out);  // picture_maps.cpp: tizu00, tizu01, map0
void DrawScenePictures(PictureWriter& out);       // picture_scenes.cpp: hai00, hai01, ehai00-09
void DrawFigurePictures(PictureWriter& out);      // picture_figures.cpp: g00\ky.., buki00, uma00, hune00
void DrawEffectPictures(PictureWriter& out);      // picture_effects.cpp: g01\efe000-054

}  // namespace builder

// The interface pictures: the sprite sheet of cursor, castle icon, rings and
// battle-map marks (etc00), the window papers (wind0-3) and the title
// lettering (tai00, tai01).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/world_builder/picture_canvas.h"

namespace builder {

namespace {

// Brush letters on a grid 4 wide and 6 tall: polylines, drawn with a
// stroke that swells in its middle like a brush.
struct Glyph {
    char letter;
    std::vector<std::vector<Point>> strokes;
};

const std::vector<Glyph>& Glyphs() {
    static const std::vector<Glyph> glyphs = {
        {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.8, 3.9}, {3.2, 3.9}}}},
        {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
        {'G', {{{4, 1}, {3, 0}, {1, 0}, {0, 1.2}, {0, 4.8}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5}, {2.3, 3.5}}}},
        {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', {{{2, 0}, {2, 6}}, {{1, 0}, {3, 0}}, {{1, 6}, {3, 6}}}},
        {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'O', {{{1, 0}, {3, 0}, {4, 1.2}, {4, 4.8}, {3, 6}, {1, 6}, {0, 4.8}, {0, 1.2}, {1, 0}}}},
        {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 0.8}, {4, 2.2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
        {'S', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
        {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
        {'W', {{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}}},
    };
    return glyphs;
}

// Writes text with letters `scale` pixels per grid unit; returns the width.
int BrushText(Canvas& c, const char* text, double x, double y, double scale, double width, double gap,
              uint32_t colour) {
    double start = x;
    for (const char* t = text; *t != '\0'; ++t) {
        if (*t == ' ') {
            x += 2.5 * scale + gap;
            continue;
        }
        for (const Glyph& g : Glyphs()) {
            if (g.letter != *t) continue;
            for (const std::vector<Point>& stroke : g.strokes) {
                for (size_t i = 0; i + 1 < stroke.size(); ++i) {
                    const Point& a = stroke[i];
                    const Point& b = stroke[i + 1];
                    // Short dabs along the segment, thicker mid-stroke.
                    double len = std::hypot(b.x - a.x, b.y - a.y) * scale;
                    int steps = int(len / 1.5) + 1;
                    for (int s = 0; s <= steps; ++s) {
                        double f = double(s) / steps;
                        double w = width * (0.85 + 0.3 * std::sin(3.14159 * f));
                        double px = x + (a.x + (b.x - a.x) * f) * scale, py = y + (a.y + (b.y - a.y) * f) * scale;
                        c.FillEllipse(px, py, w / 2, w / 2, colour);
                    }
                }
            }
        }
        x += 4 * scale + gap;
    }
    return int(x - gap - start);
}

void DrawUiSheet(PictureWriter& out) {
    Canvas c(32, 384);
    const uint32_t gold = Rgb(240, 200, 80);

    // (0, 0) hover ring and cell cursor. It is drawn with the transparent
    // colour on the strategy and battle maps but unkeyed in the castle
    // picker: a gold frame round a half-tone of dark blue and black reads as
    // a tinted veil over the cell in the first case and as a dark ground in
    // the second.
    c.FrameRect(0, 0, 32, 32, kInk);
    c.FrameRect(1, 1, 30, 30, gold);
    c.FrameRect(2, 2, 28, 28, Rgb(200, 150, 50));
    c.FrameRect(3, 3, 26, 26, kInk);
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x) {
            if ((x + y) % 2 == 0) c.Plot(x, y, Rgb(30, 34, 70));
        }
    }
    for (int k = 0; k < 4; ++k) {  // corner studs
        int x = (k % 2) ? 26 : 2, y = (k / 2) ? 26 : 2;
        c.FillRect(x, y, 4, 4, Rgb(255, 236, 150));
    }

    // (0, 32) battle-map range square: light and even, added at alpha 75;
    // its darker rim keeps neighbouring cells apart.
    c.FillRect(0, 32, 32, 32, Rgb(120, 130, 150));
    c.FillRect(1, 33, 30, 30, Rgb(215, 225, 240));

    // (0, 160) pulse ring: white on black, added and tinted by the game.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            double k = 1 - std::fabs(d - 12.5) / 3.0;
            if (k <= 0) continue;
            int v = int(255 * std::pow(k, 0.7));
            if (v >= 8) c.Plot(x, 160 + y, Rgb(v, v, v));
        }
    }

    // (0, 256) castle icon, 20 x 20: light and plain in the middle, where
    // the owner's initial is written in dark grey; tinted by relation.
    c.FillRect(0, 256, 20, 20, kInk);
    c.FillRect(1, 257, 18, 18, Rgb(236, 236, 236));
    c.FillRect(1, 257, 18, 1, Rgb(255, 255, 255));
    c.FillRect(1, 257, 1, 18, Rgb(255, 255, 255));
    c.FillRect(1, 274, 18, 1, Rgb(150, 150, 150));
    c.FillRect(18, 257, 1, 18, Rgb(150, 150, 150));
    for (int x = 3; x < 18; x += 4) c.FillRect(x, 256, 2, 1, Rgb(200, 200, 200));  // battlements

    // (0, 288) target sign, drawn twice its size over a battle-map cell.
    c.Clip(0, 288, 32, 32);
    c.Origin(0, 288);
    const uint32_t red = Rgb(250, 60, 40);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            if (d >= 9 && d <= 12) c.Plot(x, y, red);
        }
    }
    c.FillRect(15, 2, 2, 9, red);
    c.FillRect(15, 21, 2, 9, red);
    c.FillRect(2, 15, 9, 2, red);
    c.FillRect(21, 15, 9, 2, red);
    c.FillRect(15, 15, 2, 2, Rgb(255, 230, 120));
    c.Outline();

    // (0, 320) mouse cursor: the arrow's tip is the hot spot at (8, 8).
    c.Clip(0, 320, 32, 32);
    c.Origin(0, 320);
    c.Polygon({{8, 8}, {8, 27}, {12.5, 22.5}, {16, 30}, {19, 28.5}, {15.5, 21}, {22, 21}}, Rgb(250, 250, 250));
    c.Line(9.5, 12, 9.5, 22, 1, Rgb(200, 210, 225));
    c.Outline();
    c.Plot(8, 8, Rgb(250, 250, 250));

    // (0, 352) battle unit icon pointing up, white so the side's tint shows,
    // plain where the unit number is written.
    c.Clip(0, 352, 32, 32);
    c.Origin(0, 352);
    c.Polygon({{16, 1}, {31, 12}, {31, 31}, {1, 31}, {1, 12}}, kInk);
    c.Polygon({{16, 2.5}, {29.5, 12.5}, {29.5, 29.5}, {2.5, 29.5}, {2.5, 12.5}}, Rgb(232, 232, 232));
    c.Polygon({{16, 2.5}, {29.5, 12.5}, {26, 12.5}, {16, 5}, {6, 12.5}, {2.5, 12.5}}, Rgb(255, 255, 255));
    c.FillRect(3, 28, 27, 2, Rgb(170, 170, 170));
    c.NoClip();
    c.Origin(0, 0);
    out.Write("gdata\\etc00.gdat", c);
}

void DrawWindows(PictureWriter& out) {
    // wind0: washi paper behind every window, stretched: only soft, broad
    // variations, and light enough for dark grey text.
    Canvas paper(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            int n = ValueNoise(x + 64, y + 64, 16, 11) - 128;
            int fibre = (Hash(x / 3, y, 12) > 250) ? -6 : 0;
            paper.Plot(x, y, Rgb(236 + n / 24 + fibre, 228 + n / 24 + fibre, 204 + n / 20 + fibre));
        }
    }
    out.Write("gdata\\wind0.gdat", paper);

    // wind1: the frame, squeezed into 4-pixel strips both ways: one lacquer
    // colour so the squeezing cannot show.
    Canvas frame(16, 16, Rgb(104, 60, 36));
    out.Write("gdata\\wind1.gdat", frame);

    // wind2: the speech bubble, rounded; the black round it is see-through.
    Canvas bubble(128, 64);
    auto rounded = [&](Canvas& c, int inset, int radius, uint32_t colour) {
        for (int y = inset; y < 64 - inset; ++y) {
            for (int x = inset; x < 128 - inset; ++x) {
                double cx = std::clamp(double(x) + 0.5, double(inset + radius), double(128 - inset - radius));
                double cy = std::clamp(double(y) + 0.5, double(inset + radius), double(64 - inset - radius));
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) c.Plot(x, y, colour);
            }
        }
    };
    rounded(bubble, 0, 16, Rgb(110, 90, 70));
    rounded(bubble, 2, 14, Rgb(248, 244, 232));
    out.Write("gdata\\wind2.gdat", bubble);

    // wind3: the shout and narrator scroll: paper between two wooden rods.
    Canvas scroll(128, 64);
    scroll.FillRect(8, 4, 112, 56, Rgb(120, 96, 64));
    scroll.FillRect(9, 6, 110, 52, Rgb(242, 232, 204));
    for (int y = 6; y < 58; ++y) {
        for (int x = 9; x < 119; ++x) {
            if (Hash(x, y / 2, 31) > 248) scroll.Plot(x, y, Rgb(228, 216, 186));
        }
    }
    for (int side = 0; side < 2; ++side) {
        int x = side == 0 ? 1 : 119;
        scroll.FillRect(x, 0, 8, 64, Rgb(96, 56, 30));
        scroll.FillRect(x + 2, 1, 2, 62, Rgb(150, 100, 60));
        scroll.FillRect(x, 0, 8, 3, Rgb(210, 170, 80));
        scroll.FillRect(x, 61, 8, 3, Rgb(210, 170, 80));
    }
    out.Write("gdata\\wind3.gdat", scroll);
}

void DrawTitle(PictureWriter& out) {
    // Drawn subtractively over grey: white lettering shows dark, and the
    // seal drawn in cyan shows red.
    Canvas title(416, 120);
    int w = BrushText(title, "TORVANE", 0, 0, 10, 10, 10, kClear);  // measure only
    double x0 = (416 - 60 - w) / 2.0;
    BrushText(title, "TORVANE", x0, 22, 10, 10, 10, Rgb(255, 255, 255));
    for (int x = int(x0) - 6; x < int(x0) + w + 6; ++x) {  // brush line beneath
        double f = double(x - x0 + 6) / (w + 12);
        double thick = 2 + 3 * std::sin(3.14159 * f);
        title.FillRect(x, int(102 - thick / 2), 1, int(thick) + 1, Rgb(200, 200, 200));
    }
    int sx = int(x0) + w + 18;
    title.FillRect(sx, 34, 36, 36, Rgb(0, 230, 230));
    title.FillRect(sx + 4, 38, 28, 28, kClear);
    title.FillRect(sx + 6, 40, 24, 24, Rgb(0, 230, 230));
    title.FillRect(sx + 10, 46, 16, 3, kClear);
    title.FillRect(sx + 10, 52, 16, 3, kClear);
    title.FillRect(sx + 16, 44, 4, 17, kClear);
    out.Write("gdata\\tai00.gdat", title);

    Canvas line(380, 40);
    int lw = BrushText(line, "THE WARRING STATES", 0, 0, 3, 3, 5, kClear);
    BrushText(line, "THE WARRING STATES", (380 - lw) / 2.0, 10, 3, 3, 5, Rgb(240, 240, 240));
    out.Write("gdata\\tai01.gdat", line);
}

}  // namespace

void DrawInterfacePictures(PictureWriter& out) {
    DrawUiSheet(out);
    DrawWindows(out);
    DrawTitle(out);
}

}  // namespace builder

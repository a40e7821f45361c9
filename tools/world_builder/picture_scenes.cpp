// The stages of the fights and conversations: the engagement backgrounds
// (hai00 land, hai01 water; 960 x 720, a 640 x 480 window of them scrolls)
// and the ten small theatre backdrops ehai00-09 (200 x 100).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/world_builder/picture_canvas.h"

namespace builder {

namespace {

// Each row y gets a Mix weight of (y - y0) * 256 / (y1 - y0), which runs from 0 at y0 to just
// under 256 on the last row; for rows 0 to 210, row 105 gets 128. The max(1, ...) keeps an empty
// band from dividing by zero.
void Gradient(Canvas& c, int y0, int y1, uint32_t top, uint32_t bottom) {
    for (int y = y0; y < y1; ++y) c.FillRect(0, y, c.Width(), 1, Mix(top, bottom, (y - y0) * 256 / std::max(1, y1 - y0)));
}

// A hill or mountain line: every column filled from a noisy height down.
void Ridge(Canvas& c, int base, int amplitude, int wavelength, uint32_t seed, uint32_t colour, int bottom) {
    // For each column the line is lifted above base by a broad noise term scaled by amplitude /
    // 255, plus a finer term at a quarter of the wavelength and about a quarter of that scale. A
    // noise value of 255 with base 160 and amplitude 110 puts the main term at row 50. The column
    // is then filled down to bottom.
    for (int x = 0; x < c.Width(); ++x) {
        int top = base - (ValueNoise(x, 0, wavelength, seed) * amplitude / 255) -
                  (ValueNoise(x, 7, wavelength / 4 + 1, seed + 1) * amplitude / 1024);
        c.FillRect(x, top, 1, bottom - top, colour);
    }
}

// Adds noise-driven grain to an area that is already painted, in place, row by row. Call it only
// after the area has its base colour.
void Textured(Canvas& c, int x0, int y0, int x1, int y1, int cell, int amount, uint32_t seed) {
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = c.Row(y);
        for (int x = x0; x < x1; ++x) {
            // The broad term is centred on 128 and scaled so that amount is its reach; with amount
            // 16, a noise of 192 gives +8. The low three hash bits add a per-pixel jitter of -4 to
            // +3. Blue gets only half the offset.
            int n = (ValueNoise(x, y, cell, seed) - 128) * amount / 128 + int(Hash(x, y, seed) & 7) - 4;
            uint32_t p = row[x];
            row[x] = Rgb(R(p) + n, G(p) + n, B(p) + n / 2);
        }
    }
}

// Painted back to front: each later step overwrites the earlier ones, so the field gradient from
// row 190 covers the lower rows of both ridges.
void DrawLandEngagement(PictureWriter& out) {
    Canvas c(960, 720);
    Gradient(c, 0, 210, Rgb(120, 168, 222), Rgb(214, 226, 236));
    // Clouds, far blue mountains, nearer wooded hills.
    for (int k = 0; k < 7; ++k) {
        // Seven clouds spaced 140 apart, each nudged by up to 59 px across and placed 30 to 89 px
        // down. Using Hash instead of Random keeps them independent of the later random stream.
        double x = 60 + k * 140 + (Hash(k, 1, 3) % 60), y = 30 + (Hash(k, 2, 3) % 60);
        c.FillEllipse(x, y, 50, 12, Rgb(236, 240, 246));
        c.FillEllipse(x + 30, y - 8, 30, 12, Rgb(244, 246, 250));
    }
    // The front rows stand as high as scene y 180: the field reaches up there.
    Ridge(c, 160, 110, 260, 5, Rgb(132, 150, 184), 200);
    Ridge(c, 182, 50, 140, 6, Rgb(98, 128, 110), 200);
    Gradient(c, 190, 720, Rgb(150, 170, 100), Rgb(104, 146, 66));
    Textured(c, 0, 190, 960, 720, 48, 16, 8);
    // Trodden earth where the armies meet, a track across the field.
    for (int y = 230; y < 720; ++y) {
        // The track widens by a quarter pixel per row, from half-width 30 at row 230 to about 152
        // at row 719. Its centre swings 60 px either side of 480 along a sine of the row.
        double half = 30 + (y - 230) * 0.25;
        double cx = 480 + 60 * std::sin(y / 90.0);
        for (int x = int(cx - half); x < int(cx + half); ++x) {
            if (x < 0 || x >= 960) continue;
            // edge is 0 at the track centre and 256 at its side. Past 200, a pixel is skipped with
            // chance (edge - 200) / 56, so the border frays instead of ending in a hard line.
            int edge = int(std::fabs(x - cx) * 256 / half);
            if (edge > 200 && Hash(x, y, 12) % 56 < uint32_t(edge - 200)) continue;
            uint32_t p = c.Get(x, y);
            c.Plot(x, y, Mix(p, Rgb(172, 150, 104), 150));
        }
    }
    // Grass tufts and stones, bigger in the foreground.
    Random random(14);
    // Tufts and stones draw from the one Random(14) stream in this order, so changing the tuft
    // count moves every stone. The scale s grows with depth, from 1 at row 200 to about 5.7 at row
    // 719.
    for (int i = 0; i < 1800; ++i) {
        int x = random.Below(960), y = 200 + random.Below(520);
        double s = 1 + (y - 200) / 110.0;
        c.Line(x, y, x - s, y - 3 * s, 1 + s / 3, Rgb(84, 132, 54));
        c.Line(x, y, x + s, y - 3 * s, 1 + s / 3, Rgb(122, 164, 74));
    }
    for (int i = 0; i < 40; ++i) {
        int x = random.Below(960), y = 220 + random.Below(500);
        // Stone size runs from about 2.3 at row 220 to about 10.7 at the bottom. Each stone is a
        // darker base ellipse with a lighter one offset up and to the left.
        double s = 2 + (y - 200) / 60.0;
        c.FillEllipse(x, y + s * 0.3, s * 1.6, s * 0.9, Rgb(96, 96, 86));
        c.FillEllipse(x - s * 0.3, y, s * 1.2, s * 0.7, Rgb(150, 148, 136));
    }
    // The name uses a backslash, as the game does; PictureWriter::Write maps it to a folder path.
    out.Write("gdata\\hai00.gdat", c);
}

// Built like the land scene but with fewer layers: sky, clouds, one island ridge whose bottom at
// row 192 is covered by the sea gradient from row 190, then grain and wave crests.
void DrawWaterEngagement(PictureWriter& out) {
    Canvas c(960, 720);
    Gradient(c, 0, 190, Rgb(110, 160, 220), Rgb(210, 224, 236));
    for (int k = 0; k < 6; ++k) {
        double x = 90 + k * 160 + (Hash(k, 1, 23) % 60), y = 30 + (Hash(k, 2, 23) % 60);
        c.FillEllipse(x, y, 56, 12, Rgb(238, 242, 248));
    }
    // Islands on the horizon, then the sea darkening towards the viewer.
    // The ships' front rows ride as high as scene y 180.
    Ridge(c, 174, 44, 200, 25, Rgb(118, 140, 160), 192);
    Gradient(c, 190, 720, Rgb(96, 146, 186), Rgb(30, 72, 132));
    Textured(c, 0, 190, 960, 720, 64, 10, 26);
    Random random(27);
    for (int i = 0; i < 1400; ++i) {
        int x = random.Below(960), y = 192 + random.Below(528);
        double s = 2 + (y - 190) / 40.0;
        // The crest colour moves from the paler mix at the horizon towards the deeper one. Its
        // weight is 0 at row 190 and 254 at row 719.
        uint32_t crest = Mix(Rgb(190, 220, 240), Rgb(120, 170, 214), (y - 190) * 256 / 530);
        // The two strokes meet at (x, y) and fall 0.3 s to either side, making a small peak. s
        // grows from about 2 at row 192 to about 15 at the bottom, so nearer waves are wider.
        c.Line(x - s, y + s * 0.3, x, y, 1 + s / 8, crest);
        c.Line(x, y, x + s, y + s * 0.3, 1 + s / 8, crest);
    }
    out.Write("gdata\\hai01.gdat", c);
}

// --- the theatre backdrops: upper third wall or sky, lower two-thirds
// floor or ground, where the figures stand (y 14 to 54) ---------------------

void Tatami(Canvas& c, int y0, uint32_t straw, uint32_t border) {
    // The straw is filled first, then every second column gets a shaded dot wherever (y + x / 2) %
    // 3 == 0, which gives a diagonal weave. Borders go on last so they sit on top.
    c.FillRect(0, y0, 200, 100 - y0, straw);
    for (int y = y0; y < 100; ++y) {
        for (int x = 0; x < 200; x += 2) {
            if ((y + x / 2) % 3 == 0) c.Plot(x, y, Shade(straw, 235));
        }
    }
    for (int y = y0; y < 100; y += 22) c.FillRect(0, y, 200, 2, border);
    // Mat edges are staggered by 10 px on odd k: x = 20, 74, 108, 162, 196.
    for (int k = 0; k < 5; ++k) c.FillRect(20 + k * 44 + ((k % 2) ? 10 : 0), y0, 2, 100 - y0, border);
}

void Planks(Canvas& c, int y0, uint32_t wood, bool horizontal) {
    c.FillRect(0, y0, 200, 100 - y0, wood);
    // The grain seed is fixed at 41, so every plank area gets the same grain pattern at the same
    // canvas positions.
    Textured(c, 0, y0, 200, 100, 6, 10, 41);
    if (horizontal) {
        for (int y = y0; y < 100; y += 7) c.FillRect(0, y, 200, 1, Shade(wood, 190));
    } else {
        for (int x = 0; x < 200; x += 14) c.FillRect(x, y0, 1, 100 - y0, Shade(wood, 190));
    }
}

void Shoji(Canvas& c, int x0, int x1, int y0, int y1) {
    c.FillRect(x0, y0, x1 - x0, y1 - y0, Rgb(240, 236, 222));
    // Lattice bars every 8 px in both directions. The outer frame is drawn after them so it covers
    // the bars along the edges.
    for (int x = x0; x < x1; x += 8) c.FillRect(x, y0, 1, y1 - y0, Rgb(150, 112, 70));
    for (int y = y0; y < y1; y += 8) c.FillRect(x0, y, x1 - x0, 1, Rgb(150, 112, 70));
    c.FrameRect(x0, y0, x1 - x0, y1 - y0, Rgb(110, 76, 46));
}

void Moon(Canvas& c, double x, double y) {
    // The faint halo is drawn before the disc, so the disc stays solid over it.
    c.Glow(x, y, 16, 16, Rgb(60, 60, 50), 2);
    c.FillEllipse(x, y, 6, 6, Rgb(244, 238, 200));
}

void Stars(Canvas& c, int yMax, uint32_t seed) {
    for (int i = 0; i < 40; ++i) {
        // Star positions come from Hash of the index and seed, so a given seed always gives the
        // same 40 stars. They fall in columns 0 to 199 and rows below yMax; yMax must be positive.
        int x = int(Hash(i, 1, seed) % 200), y = int(Hash(i, 2, seed) % uint32_t(yMax));
        c.Plot(x, y, Rgb(200, 200, 220));
    }
}

void PineSilhouette(Canvas& c, double x, double base, double height, uint32_t colour) {
    // The trunk is 3 px wide, centred on x, and fills the lowest 30 % of the height.
    c.FillRect(int(x) - 1, int(base - height * 0.3), 3, int(height * 0.3), Shade(colour, 220));
    for (int k = 0; k < 3; ++k) {
        // The three tiers are each 0.35 height tall and start a quarter height apart, widening
        // from half-width 0.18 to 0.38 of the height. For height 28 the tops sit 28, 21 and 14
        // above base with half-widths of about 5, 8 and 11.
        double top = base - height + k * height * 0.25, half = height * (0.18 + 0.1 * k);
        c.Polygon({{x, top}, {x + half, top + height * 0.35}, {x - half, top + height * 0.35}}, colour);
    }
}

void DrawBackdrops(PictureWriter& out) {
    // Each pass starts a fresh 200 x 100 canvas, and every case paints back to front. Any n
    // without a case would be written as an unpainted canvas.
    for (int n = 0; n < 10; ++n) {
        Canvas c(200, 100);
        switch (n) {
            case 0:  // castle hall: gold screens with a painted pine, tatami
                c.FillRect(0, 0, 200, 36, Rgb(214, 176, 74));
                for (int x = 0; x < 200; x += 40) c.FillRect(x, 0, 2, 36, Rgb(150, 110, 50));
                c.Line(30, 30, 60, 12, 3, Rgb(90, 70, 46));
                c.Line(60, 12, 110, 8, 2, Rgb(90, 70, 46));
                for (int k = 0; k < 5; ++k) c.FillEllipse(40 + k * 17, 10 + (k % 2) * 6, 10, 4, Rgb(54, 110, 62));
                // The lintel and sill bars are drawn after the screens and pine so that they cover
                // the screen tops and bottoms.
                c.FillRect(0, 0, 200, 3, Rgb(120, 80, 40));
                c.FillRect(0, 34, 200, 3, Rgb(90, 56, 30));
                Tatami(c, 37, Rgb(200, 190, 120), Rgb(60, 84, 60));
                c.FillRect(150, 37, 50, 8, Rgb(150, 100, 50));  // the raised dais
                break;
            case 1:  // sitting room: shoji, an alcove with a scroll, tatami
                Shoji(c, 0, 130, 0, 36);
                c.FillRect(130, 0, 70, 36, Rgb(196, 180, 150));
                c.FillRect(156, 4, 18, 26, Rgb(236, 230, 210));
                c.Line(165, 8, 165, 26, 2, Rgb(60, 60, 70));
                c.FillRect(130, 0, 3, 36, Rgb(110, 76, 46));
                c.FillRect(0, 34, 200, 3, Rgb(110, 76, 46));
                Tatami(c, 37, Rgb(206, 196, 130), Rgb(70, 90, 66));
                break;
            case 2:  // town street by day: houses behind, a dirt road
                Gradient(c, 0, 30, Rgb(140, 186, 230), Rgb(200, 222, 240));
                for (int k = 0; k < 5; ++k) {
                    // The houses start at x = -4, 38, 80, 122 and 164, 42 apart. Each roof polygon
                    // overhangs its 40 px wall by 3 px on either side.
                    int x = k * 42 - 4;
                    c.FillRect(x, 14, 40, 22, Rgb(226, 214, 186));
                    c.FillRect(x + 4, 20, 10, 16, Rgb(120, 86, 54));
                    c.FillRect(x + 20, 20, 14, 8, Rgb(170, 140, 100));
                    c.Polygon({{double(x - 3), 16.0}, {double(x + 4), 6.0}, {double(x + 36), 6.0}, {double(x + 43), 16.0}}, Rgb(80, 84, 100));
                }
                c.FillRect(0, 36, 200, 64, Rgb(188, 164, 118));
                Textured(c, 0, 36, 200, 100, 10, 14, 52);
                break;
            case 3:  // castle wall and storehouse at night
                Gradient(c, 0, 36, Rgb(16, 20, 50), Rgb(40, 46, 86));
                Stars(c, 20, 53);
                Moon(c, 170, 10);
                c.FillRect(0, 12, 120, 26, Rgb(150, 150, 164));
                c.FillRect(0, 10, 120, 4, Rgb(44, 48, 66));
                c.FillRect(0, 30, 120, 8, Rgb(90, 92, 104));
                c.FillRect(130, 8, 56, 30, Rgb(170, 170, 182));
                // The roof trapezoid is 4 px wider than the storehouse wall on each side.
                c.Polygon({{126, 10}, {136, 2}, {180, 2}, {190, 10}}, Rgb(40, 44, 60));
                c.FillRect(150, 18, 14, 12, Rgb(50, 46, 50));
                c.FillRect(0, 38, 200, 62, Rgb(64, 62, 78));
                Textured(c, 0, 38, 200, 100, 8, 10, 54);
                break;
            case 4:  // camp: curtain with a crest, sandy ground
                Gradient(c, 0, 12, Rgb(150, 190, 230), Rgb(200, 220, 236));
                c.FillRect(0, 8, 200, 30, Rgb(236, 232, 220));
                for (int y = 8; y < 38; y += 10) c.FillRect(0, y + 4, 200, 3, Rgb(90, 70, 110));
                // Crests sit at x = 30, 90 and 150: three concentric discs in light, dark, light.
                for (int x = 20; x < 200; x += 60) {
                    c.FillEllipse(x + 10, 22, 8, 8, Rgb(236, 232, 220));
                    c.FillEllipse(x + 10, 22, 6, 6, Rgb(90, 70, 110));
                    c.FillEllipse(x + 10, 22, 3, 3, Rgb(236, 232, 220));
                }
                // The poles are drawn after the curtain stripes and crests, so they stand in front
                // of them.
                for (int x = 0; x < 200; x += 50) c.FillRect(x, 6, 2, 34, Rgb(110, 80, 50));
                c.FillRect(0, 38, 200, 62, Rgb(206, 190, 150));
                Textured(c, 0, 38, 200, 100, 12, 12, 55);
                break;
            case 5:  // dojo: wooden wall with a name board, polished floor
                Planks(c, 0, Rgb(170, 126, 80), false);
                c.FillRect(70, 6, 60, 16, Rgb(70, 46, 30));
                c.FillRect(72, 8, 56, 12, Rgb(230, 214, 180));
                for (int k = 0; k < 3; ++k) c.Line(82 + k * 18, 10, 90 + k * 18, 18, 2, Rgb(40, 36, 36));
                c.FillRect(0, 34, 200, 3, Rgb(90, 60, 36));
                Planks(c, 37, Rgb(196, 154, 98), true);
                break;
            case 6:  // tavern: dark timber, a noren curtain, sake casks
                Planks(c, 0, Rgb(110, 76, 50), false);
                c.FillRect(20, 0, 44, 20, Rgb(46, 60, 110));
                for (int x = 30; x < 64; x += 11) c.FillRect(x, 0, 1, 20, Rgb(30, 40, 80));
                c.FillEllipse(42, 10, 5, 5, Rgb(230, 230, 230));
                for (int k = 0; k < 3; ++k) {
                    // Casks at x = 130, 152 and 174, each crossed by two hoop bars drawn after the
                    // body.
                    c.FillEllipse(130 + k * 22, 26, 10, 11, Rgb(176, 132, 80));
                    c.FillRect(120 + k * 22, 22, 20, 2, Rgb(90, 60, 36));
                    c.FillRect(120 + k * 22, 30, 20, 2, Rgb(90, 60, 36));
                }
                c.FillRect(0, 36, 200, 64, Rgb(132, 112, 90));
                Textured(c, 0, 36, 200, 100, 9, 12, 66);
                break;
            case 7:  // lonely road at night: trees, a pale road
                Gradient(c, 0, 40, Rgb(14, 18, 46), Rgb(44, 50, 86));
                Stars(c, 30, 71);
                Moon(c, 36, 12);
                // Six pines from x = 70, spaced 26 apart plus up to 9 px of hashed jitter. Heights
                // are 28 to 37 on a base line of 40, drawn before the ground fill starting at 38.
                for (int k = 0; k < 6; ++k) PineSilhouette(c, 70 + k * 26 + (Hash(k, 1, 72) % 10), 40, 28 + (Hash(k, 2, 72) % 10), Rgb(24, 40, 34));
                c.FillRect(0, 38, 200, 62, Rgb(44, 56, 50));
                // The road's left end spans rows 56 to 96 and its right end rows 44 to 80, so it
                // runs up and narrows to the right. The grain is added after it, so the road is
                // textured too.
                c.Polygon({{0, 56}, {200, 44}, {200, 80}, {0, 96}}, Rgb(96, 96, 104));
                Textured(c, 0, 38, 200, 100, 8, 10, 73);
                break;
            case 8:  // inner room: bamboo blinds, lacquered floor
                c.FillRect(0, 0, 200, 36, Rgb(120, 40, 34));
                c.FillRect(10, 2, 180, 30, Rgb(200, 176, 110));
                for (int y = 2; y < 32; y += 2) c.FillRect(10, y, 180, 1, Rgb(176, 150, 92));
                for (int x = 40; x < 190; x += 50) c.FillRect(x, 2, 2, 30, Rgb(120, 40, 34));
                c.FillRect(0, 34, 200, 3, Rgb(60, 24, 20));
                Planks(c, 37, Rgb(126, 60, 44), true);
                break;
            case 9:  // mountain road: peaks, pines, a rocky path
                Gradient(c, 0, 40, Rgb(130, 176, 224), Rgb(206, 222, 236));
                Ridge(c, 30, 26, 60, 91, Rgb(128, 140, 160), 40);
                Ridge(c, 38, 14, 40, 92, Rgb(84, 112, 84), 44);
                for (int k = 0; k < 4; ++k) PineSilhouette(c, 16 + k * 52, 44, 26, Rgb(40, 84, 50));
                // The ground fill from row 42 covers the bottoms of both ridges (rows 40 and 44)
                // and the lowest part of the pines.
                c.FillRect(0, 42, 200, 58, Rgb(120, 126, 84));
                c.Polygon({{0, 60}, {200, 50}, {200, 86}, {0, 100}}, Rgb(164, 148, 110));
                Textured(c, 0, 42, 200, 100, 8, 14, 93);
                // The rocks are placed after the grain so they stay flat-coloured. Their rows
                // cycle through 58, 68 and 78 across the path.
                for (int k = 0; k < 6; ++k) c.FillEllipse(20 + k * 34, 58 + (k % 3) * 10, 4, 2.5, Rgb(130, 126, 116));
                break;
        }
        char name[32];
        // %02d gives ehai00 to ehai09; 32 bytes holds the longest of these names.
        std::snprintf(name, sizeof name, "gdata\\ehai%02d.gdat", n);
        out.Write(name, c);
    }
}

}  // namespace

void DrawScenePictures(PictureWriter& out) {
    DrawLandEngagement(out);
    DrawWaterEngagement(out);
    DrawBackdrops(out);
}

}  // namespace builder

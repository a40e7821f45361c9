// The strategy map pictures (tizu01 at one pixel per map unit, tizu00 at one
// pixel per 4 x 4 units) drawn from the land of geography.cpp, and the
// battle-map tile sheet map0 drawn from tiles.tsv.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/world_builder/picture_canvas.h"

namespace builder {

namespace {

// ---------------------------------------------------------------------------
// The strategy map.

// Chamfer distance (in map units, 3-4 metric / 3) from every point to the
// nearest point of the other kind (land to sea, sea to land), capped.
std::vector<uint16_t> CoastDistance(const std::vector<uint8_t>& land, int w, int h) {
    // Cap on the distance, in thirds of a map unit, for points no pass reaches. After the division
    // by 3 below it becomes 1000 units, as on a map that is all land or all sea, where no point is
    // seeded.
    const uint16_t kFar = 3000;
    std::vector<uint16_t> d(land.size(), kFar);
    // Row-major view of d in the same layout as the land mask, index y * w + x, so one index names
    // the same point in both.
    auto at = [&](int x, int y) -> uint16_t& { return d[size_t(y) * size_t(w) + size_t(x)]; };
    // True when a point and the given neighbour are of different kinds, one land and one sea.
    auto differs = [&](int x, int y, int nx, int ny) {
        return land[size_t(y) * w + x] != land[size_t(ny) * w + nx];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Seeds the boundary. Any point whose left, right, upper or lower neighbour is of the
            // other kind starts at 3, one straight step in the 3-4 metric, so the coast points on
            // both sides end at distance 1 after the division.
            if ((x > 0 && differs(x, y, x - 1, y)) || (x + 1 < w && differs(x, y, x + 1, y)) ||
                (y > 0 && differs(x, y, x, y - 1)) || (y + 1 < h && differs(x, y, x, y + 1)))
                at(x, y) = 3;
        }
    }
    // Forward sweep, top-left to bottom-right. Each point takes the smallest of its own value and
    // the already-updated left, upper, upper-left and upper-right neighbours, adding 3 for a
    // straight step and 4 for a diagonal one.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint16_t v = at(x, y);
            if (x > 0) v = std::min<uint16_t>(v, at(x - 1, y) + 3);
            if (y > 0) {
                v = std::min<uint16_t>(v, at(x, y - 1) + 3);
                if (x > 0) v = std::min<uint16_t>(v, at(x - 1, y - 1) + 4);
                if (x + 1 < w) v = std::min<uint16_t>(v, at(x + 1, y - 1) + 4);
            }
            // Clamping to kFar keeps values in unreached areas from growing past the cap.
            at(x, y) = std::min(v, kFar);
        }
    }
    // Backward sweep, the mirror of the forward one over the right, lower, lower-right and
    // lower-left neighbours. Distances can only spread down and across in the first sweep, so the
    // second is needed for the directions it cannot reach.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            uint16_t v = at(x, y);
            if (x + 1 < w) v = std::min<uint16_t>(v, at(x + 1, y) + 3);
            if (y + 1 < h) {
                v = std::min<uint16_t>(v, at(x, y + 1) + 3);
                if (x + 1 < w) v = std::min<uint16_t>(v, at(x + 1, y + 1) + 4);
                if (x > 0) v = std::min<uint16_t>(v, at(x - 1, y + 1) + 4);
            }
            at(x, y) = std::min(v, kFar);
        }
    }
    // Converts thirds to whole map units, rounded down. A point two straight steps from a seed
    // holds 3 + 3 + 3 = 9 and becomes 3; a point one diagonal step from a seed holds 7 and becomes
    // 2.
    for (uint16_t& v : d) v = uint16_t(v / 3);
    return d;
}

// Land colours from the coast inland: sand, plain, woods, hills, mountains,
// snow. Every one keeps red >= 60 and green >= 70 (and both >= 50), the
// game's test for land; sea keeps red and green below 50.
struct Band {
    // Lowest elevation at which this band's colour begins. The bands must stay in rising order,
    // because LandColour stops at the first band that starts above the elevation.
    int elevation;
    uint32_t colour;
};
const Band kLandBands[] = {
    {0, Rgb(204, 192, 138)},  {14, Rgb(128, 168, 88)}, {60, Rgb(112, 158, 78)}, {100, Rgb(82, 130, 70)},
    {150, Rgb(124, 128, 84)}, {190, Rgb(142, 124, 100)}, {225, Rgb(170, 160, 148)}, {245, Rgb(236, 236, 232)},
};

// Finds the band whose range holds the elevation and blends toward the next band only over the top
// part of that range. Elevation 40 lies in 14..60: t = 26 * 256 / 46 = 144, and (144 - 160) clamps
// to 0, so the plain colour is unchanged. Elevation 55 gives t = 228, and (228 - 160) * 256 / 96 =
// 181 of 256 toward the next band.
uint32_t LandColour(int elevation) {
    const int n = int(sizeof kLandBands / sizeof kLandBands[0]);
    // Any elevation at or below the first band's, negative ones included, is sand.
    if (elevation <= kLandBands[0].elevation) return kLandBands[0].colour;
    for (int i = 0; i + 1 < n; ++i) {
        if (elevation < kLandBands[i + 1].elevation) {
            int span = kLandBands[i + 1].elevation - kLandBands[i].elevation;
            int t = (elevation - kLandBands[i].elevation) * 256 / span;
            // Mostly flat with a short blend: reads as a coloured relief map.
            t = std::clamp((t - 160) * 256 / 96, 0, 256);
            return Mix(kLandBands[i].colour, kLandBands[i + 1].colour, t);
        }
    }
    // At or above the last band's elevation of 245 the colour is the last one, with no blend.
    return kLandBands[n - 1].colour;
}

struct Castle {
    int id, x, y;
};

// Reads castle positions. It returns an empty list, with no report, when the table cannot be
// loaded or lacks an id or coordinate column, and the castle checks then do nothing.
std::vector<Castle> ReadCastles(const Paths& paths) {
    std::vector<Castle> castles;
    Table t;
    if (!t.Load(paths.tables + "/castles.tsv")) return castles;
    // Accepted header names, tried in this order. The first one present in the table is used for
    // every row.
    const char* xs[] = {"mapX", "x", "map_x"};
    const char* ys[] = {"mapY", "y", "map_y"};
    std::string cx, cy;
    for (const char* c : xs) {
        if (cx.empty() && t.Has(c)) cx = c;
    }
    for (const char* c : ys) {
        if (cy.empty() && t.Has(c)) cy = c;
    }
    if (cx.empty() || cy.empty() || !t.Has("id")) return castles;
    // One entry per table row, in table order. The position is taken as the icon's top-left
    // corner, which the bounds check in DrawStrategyMap relies on.
    for (size_t i = 0; i < t.Rows(); ++i) castles.push_back({t.Int(i, "id"), t.Int(i, cx), t.Int(i, cy)});
    return castles;
}

// Builds the land mask, colours land by coast distance and noise and colours sea by depth. It then
// checks every pixel against the game's colour test, averages down to the quarter picture, checks
// castles against both pictures and writes them.
void DrawStrategyMap(const Paths& paths, PictureWriter& out) {
    const int w = kMapWidth, h = kMapHeight;
    // One byte per map unit, 1 for land and 0 for sea as IsLand reports. CoastDistance and the
    // colour check below both read it.
    std::vector<uint8_t> land(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &land[size_t(y) * w];
        for (int x = 0; x < w; ++x) row[x] = IsLand(x, y) ? 1 : 0;
    }
    std::vector<uint16_t> dist = CoastDistance(land, w, h);

    Canvas full(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = full.Row(y);
        const uint8_t* l = &land[size_t(y) * w];
        const uint16_t* d = &dist[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            if (l[x]) {
                // Two noise layers centred on zero. The broad one at scale 96 lifts or lowers
                // whole regions, and the fine one at scale 24 adds small relief; different seeds
                // keep them unrelated.
                int broad = ValueNoise(x, y, 96, 7) - 128;
                int fine = ValueNoise(x, y, 24, 8) - 128;
                // Maps coast distance to 0..255, reaching 255 at 320 units inland and staying
                // there beyond.
                int e = std::min<int>(d[x], 320) * 255 / 320;
                // Within 5 units of the coast the elevation is 0, the first band. Elsewhere it
                // starts at 14 and rises with distance and noise: d = 160 with zero noise gives 14
                // + 127 = 141, inside the 100..150 band.
                int elevation = d[x] < 5 ? 0 : std::clamp(14 + e + broad * 2 / 3 + fine / 4, 14, 255);
                uint32_t c = LandColour(elevation);
                // Grain is hashed per 2 x 2 block and spans -8..7, so it shows as texture rather
                // than single-pixel noise.
                int grain = int(Hash(x >> 1, y >> 1, 9) & 15) - 8;
                // Floors of 64 red and 72 green keep every land pixel passing the test below
                // whatever the band or grain. Red is at least 60, green at least 70, and both at
                // least 50.
                row[x] = Rgb(std::max(64, R(c) + grain), std::max(72, G(c) + grain), B(c) + grain);
            } else {
                // Depth weight runs from 0 at the coast to 256 at 90 units out, moving from the
                // first blue toward the second.
                int t = std::min<int>(d[x], 90) * 256 / 90;
                int wave = (ValueNoise(x, y, 40, 10) - 128) / 24;
                uint32_t c = Mix(Rgb(40, 46, 150), Rgb(14, 26, 92), t);
                // Caps of 44 red and 46 green keep waves from lifting any sea pixel to 50, where
                // it would stop reading as sea.
                row[x] = Rgb(std::min(44, R(c) + wave), std::min(46, G(c) + wave), B(c) + wave);
            }
        }
    }
    // The game's test of land and water must read this picture the way
    // geography.cpp drew it, at every point.
    long wrong = 0;
    // Repeats the game's test at each point. Land must not have both red < 60 and green < 70, and
    // both must be at least 50; sea needs red and green below 50. A pixel that reads as neither
    // fails for either kind.
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = full.Row(y);
        for (int x = 0; x < w; ++x) {
            int r = R(row[x]), g = G(row[x]);
            bool readsLand = !(r < 60 && g < 70) && r >= 50 && g >= 50;
            bool readsSea = r < 50 && g < 50;
            if (land[size_t(y) * w + x] ? !readsLand : !readsSea) ++wrong;
        }
    }
    if (wrong > 0) Violation("tizu01: " + std::to_string(wrong) + " points do not read as the land or sea they are");

    // tizu00: the same map, a pixel per 4 x 4 map units (their average).
    Canvas quarter(w / 4, h / 4);
    // Each output pixel averages the 4 x 4 block starting at (4x, 4y). Rows and columns past the
    // last full multiple of 4 are not sampled.
    for (int y = 0; y < h / 4; ++y) {
        uint32_t* row = quarter.Row(y);
        for (int x = 0; x < w / 4; ++x) {
            int r = 0, g = 0, b = 0;
            for (int yy = 0; yy < 4; ++yy) {
                const uint32_t* src = full.Row(y * 4 + yy) + x * 4;
                for (int xx = 0; xx < 4; ++xx) {
                    r += R(src[xx]);
                    g += G(src[xx]);
                    b += B(src[xx]);
                }
            }
            // Each sum of 16 values is divided by 16 and rounded down.
            row[x] = Rgb(r / 16, g / 16, b / 16);
        }
    }

    // Every castle's icon square lies on land in both pictures.
    for (const Castle& c : ReadCastles(paths)) {
        // The icon is 20 x 20, so its whole square must fit; a castle at x = w - 19 fails here.
        if (c.x < 0 || c.y < 0 || c.x + 20 > w || c.y + 20 > h) {
            Violation("castle " + std::to_string(c.id) + " lies outside the strategy map");
            continue;
        }
        // Only the icon's centre point is sampled, once in full coordinates and once in quarter
        // coordinates.
        int cx = c.x + 10, cy = c.y + 10;
        int r = R(full.Get(cx, cy)), g = G(full.Get(cx, cy));
        int qr = R(quarter.Get(cx / 4, cy / 4)), qg = G(quarter.Get(cx / 4, cy / 4));
        // Uses only the red < 60 and green < 70 half of the land test. The quarter picture can
        // fail where the full one passes, because averaging a block that straddles the coast pulls
        // red and green down.
        if ((r < 60 && g < 70) || (qr < 60 && qg < 70))
            Violation("castle " + std::to_string(c.id) + " stands at sea on the strategy map pictures");
    }

    // Both pictures are written once every check has run, whatever the checks reported.
    out.Write("gdata\\tizu01.gdat", full);
    out.Write("gdata\\tizu00.gdat", quarter);
}

// ---------------------------------------------------------------------------
// The battle-map tile sheet: tile n at ((n % 16) * 32, (n / 16) * 32).

// Noise that repeats every 32 pixels, so equal ground tiles join seamlessly.
int TileNoise(int x, int y, int cell, uint32_t seed) {
    // Lattice cells per 32 pixels. cell must divide 32 for the wrap to fall exactly on the tile
    // edge; cell 8 gives period 4.
    int period = 32 / cell;
    int gx = x / cell, gy = y / cell;
    // Position inside the lattice cell as a fraction in 256ths.
    int fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    // Smoothstep 3f² - 2f³ in 256ths: fx = 128 stays 128 and fx = 256 stays 256. The slope is zero
    // at both ends, which hides the lattice lines.
    fx = fx * fx * (768 - 2 * fx) / 65536;
    fy = fy * fy * (768 - 2 * fy) / 65536;
    // Lattice coordinates wrap modulo period, negatives included. Corner gx = 4 is corner gx = 0,
    // so a tile's right edge matches its own left edge when tiles sit side by side.
    auto h = [&](int a, int b) { return int(Hash(((a % period) + period) % period, ((b % period) + period) % period, seed)); };
    // Bilinear blend of the four corner hashes using the smoothed fractions.
    int top = h(gx, gy) + (h(gx + 1, gy) - h(gx, gy)) * fx / 256;
    int bottom = h(gx, gy + 1) + (h(gx + 1, gy + 1) - h(gx, gy + 1)) * fx / 256;
    return top + (bottom - top) * fy / 256;
}

// A textured fill of the whole tile: base colour varied by soft noise.
void Ground(Canvas& c, uint32_t base, int amount, uint32_t seed) {
    // n spans about -amount..amount from the smooth noise, plus -4..3 of per-pixel jitter. Blue
    // moves by only two thirds as much, so dark spots lean warm.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int n = (TileNoise(x, y, 8, seed) - 128) * amount / 128 + (int(Hash(x, y, seed + 1) & 7) - 4);
            c.Plot(x, y, Rgb(R(base) + n, G(base) + n, B(base) + n * 2 / 3));
        }
    }
}

// Places count squares of side size at hashed positions 0..31 each way. The same seed always gives
// the same pattern, and squares near the right or bottom edge reach past pixel 31.
void Specks(Canvas& c, uint32_t colour, int count, uint32_t seed, int size = 1) {
    for (int i = 0; i < count; ++i) {
        int x = int(Hash(i, 1, seed) % 32), y = int(Hash(i, 2, seed) % 32);
        c.FillRect(x, y, size, size, colour);
    }
}

// Lays weakly varied ground, then four rows of small crest chevrons at y = 3, 11, 19 and 27, two
// per row 16 pixels apart. shift moves them sideways: shift 160 puts row 0 at x = 0 and row 1 at
// (11 + 160) % 32 = 11.
void Water(Canvas& c, uint32_t base, uint32_t crest, int shift, uint32_t seed) {
    Ground(c, base, 10, seed);
    for (int row = 0; row < 4; ++row) {
        int y = row * 8 + 3;
        int x0 = (row * 11 + shift) % 32;
        for (int k = 0; k < 2; ++k) {
            // The modulo keeps each chevron's start inside the tile; one starting at x = 28 still
            // draws out to x = 34.
            int x = (x0 + k * 16) % 32;
            c.Line(x, y + 1, x + 3, y, 1, crest);
            c.Line(x + 3, y, x + 6, y + 1, 1, crest);
        }
    }
}

// Stone centres keep a 3-pixel margin, 3..28. A darker Shade ellipse half a pixel lower is drawn
// first and the stone over it, so a rim shows along the lower edge.
void Stones(Canvas& c, uint32_t colour, int count, uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        int x = 3 + int(Hash(i, 5, seed) % 26), y = 3 + int(Hash(i, 6, seed) % 26);
        c.FillEllipse(x, y + 0.5, 2, 1.5, Shade(colour, 150));
        c.FillEllipse(x, y, 2, 1.5, colour);
    }
}

void Grass(Canvas& c, int variant) {
    // The seed changes with the variant, so the grass tiles do not repeat one another.
    Ground(c, Rgb(98, 152, 66), 14, 40 + variant);
}

// (x, y) is the crown centre, and the trunk runs from 0.2 to 1.0 size below it. A pine stacks
// three triangles, each 0.45 size lower and wider than the last. Each is drawn one pixel larger in
// ink and then filled inside, which leaves an outline.
void Tree(Canvas& c, double x, double y, double size, bool pine) {
    c.InkLine(x, y + size * 0.2, x, y + size, size * 0.22, Rgb(110, 76, 44));
    if (pine) {
        for (int k = 0; k < 3; ++k) {
            double top = y - size * 0.9 + k * size * 0.45, half = size * (0.35 + 0.18 * k);
            c.Polygon({{x, top - 1}, {x + half + 1, top + size * 0.6 + 1}, {x - half - 1, top + size * 0.6 + 1}}, kInk);
            c.Polygon({{x, top}, {x + half, top + size * 0.6}, {x - half, top + size * 0.6}}, Rgb(40, 104, 56));
            c.Line(x - half * 0.5, top + size * 0.5, x, top + size * 0.1, 1, Rgb(70, 140, 80));
        }
    } else {
        c.InkEllipse(x, y - size * 0.2, size * 0.62, size * 0.55, Rgb(62, 136, 60));
        c.FillEllipse(x - size * 0.18, y - size * 0.38, size * 0.3, size * 0.24, Rgb(100, 172, 84));
    }
}

// The wall spans y + 2..y + 7 and the roof y - 8..y + 2, 26 pixels wide at the ink eave, so x, y
// near the tile centre keep it inside a 32-pixel cell.
void House(Canvas& c, double x, double y, uint32_t roof, uint32_t wall, bool thatch) {
    // A small house seen from above and the south: roof over a wall strip.
    c.FillRect(int(x) - 10, int(y) + 1, 20, 8, kInk);
    c.FillRect(int(x) - 9, int(y) + 2, 18, 6, wall);
    c.FillRect(int(x) - 2, int(y) + 4, 4, 4, Rgb(90, 60, 40));
    c.Polygon({{x - 13, y + 3}, {x - 8, y - 9}, {x + 8, y - 9}, {x + 13, y + 3}}, kInk);
    c.Polygon({{x - 11.5, y + 2}, {x - 7, y - 8}, {x + 7, y - 8}, {x + 11.5, y + 2}}, roof);
    // The ridge is lighter when thatch is set and darker otherwise. The rafter lines below follow
    // the same choice.
    c.Line(x - 7, y - 8, x + 7, y - 8, 1.5, thatch ? Shade(roof, 200) : Shade(roof, 140));
    for (int k = -8; k <= 8; k += 4) c.Line(x + k * 0.8, y - 7, x + k * 1.2, y + 1, 0.8, Shade(roof, thatch ? 230 : 120));
}

// Draws the band 14 pixels thick at offsets 9..22, centred across the tile, from from to to along
// it. eastWest runs it along x; otherwise it runs along y.
void WallBand(Canvas& c, bool eastWest, int from, int to) {
    // Stone base with a white plaster top and a dark tiled coping.
    for (int i = from; i < to; ++i) {
        for (int k = 0; k < 14; ++k) {
            // k 0..2 is the dark coping, 3..6 the plaster, 7..13 the stone.
            uint32_t col = k < 3 ? Rgb(70, 74, 84) : k < 7 ? Rgb(236, 232, 222) : Rgb(140, 136, 128);
            // Mortar in the stone: rows at k = 9 and 12, plus vertical joints every 6 pixels whose
            // offset changes with each course of 3 rows, so the courses stagger.
            if (k >= 7 && ((i + (k / 3) * 3) % 6 == 0 || k % 3 == 0)) col = Rgb(110, 106, 100);
            if (eastWest)
                c.Plot(i, 9 + k, col);
            else
                c.Plot(9 + k, i, col);
        }
    }
}

// Tiles come in groups of four variants of one look (16..19, 20..23 and so on). terrain matters
// only for tiles no case covers, which fall through to the terrain colour after the switch.
void DrawGroundTile(Canvas& c, int tile, int terrain) {
    switch (tile) {
        case 16: case 17: case 18: case 19:
            // Passing the tile number as the variant gives each of 16..19 its own seed.
            Grass(c, tile);
            if (tile == 17) Specks(c, Rgb(140, 190, 90), 30, 17, 2);
            if (tile == 18) {
                Specks(c, Rgb(240, 240, 220), 8, 18, 2);
                Specks(c, Rgb(240, 210, 80), 6, 19, 2);
                Specks(c, Rgb(230, 140, 170), 5, 20, 2);
            }
            if (tile == 19) c.FillEllipse(16, 17, 10, 6, Rgb(150, 140, 90));
            return;
        case 20: case 21: case 22: case 23: {
            Ground(c, tile == 23 ? Rgb(112, 104, 70) : Rgb(134, 126, 82), 16, uint32_t(tile));
            Stones(c, Rgb(160, 156, 146), tile == 20 ? 7 : 3, uint32_t(tile));
            if (tile == 21) {
                for (int i = 0; i < 12; ++i) {
                    int x = int(Hash(i, 3, 21) % 30) + 1, y = int(Hash(i, 4, 21) % 28) + 3;
                    c.Line(x, y, x + 1, y - 3, 1, Rgb(184, 170, 96));
                }
            }
            if (tile == 22) {
                c.Line(3, 8, 12, 14, 1, Rgb(90, 80, 56));
                c.Line(12, 14, 15, 26, 1, Rgb(90, 80, 56));
                c.Line(12, 14, 27, 17, 1, Rgb(90, 80, 56));
            }
            return;
    }
    case 24: case 25: case 26: case 27:
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Slope light per variant. 24 falls diagonally from 16 at the top-left to 0 at the
                // bottom-right; 25 runs from 4 at the top to -11 at the bottom; 26 does the same
                // along x; 27 is a ridge brightest at y = 16.
                int light = tile == 24 ? (64 - x - y) / 4 : tile == 25 ? -y / 2 + 4 : tile == 26 ? -x / 2 + 4 : 10 - std::abs(y - 16);
                int n = (TileNoise(x, y, 8, 24) - 128) / 10;
                c.Plot(x, y, Rgb(112 + light + n, 150 + light + n, 72 + light / 2));
            }
        }
        c.Line(4, 12, 14, 9, 1, Rgb(136, 170, 92));
        c.Line(16, 22, 28, 19, 1, Rgb(136, 170, 92));
        if (tile == 27) c.Line(0, 16, 32, 15, 1.5, Rgb(160, 186, 110));
        return;
    case 28: case 29: case 30: case 31:
        Ground(c, tile == 31 ? Rgb(74, 84, 52) : Rgb(92, 102, 62), 12, uint32_t(tile));
        if (tile == 29) {
            for (int y = 2; y < 32; y += 6) c.FillRect(0, y, 32, 2, Rgb(76, 104, 112));
        } else {
            c.FillEllipse(9, 10, 6, 3, Rgb(64, 94, 106));
            c.FillEllipse(22, 22, 7, 3.5, Rgb(64, 94, 106));
            c.FillEllipse(21, 6, 3, 1.5, Rgb(64, 94, 106));
        }
        if (tile == 30) {
            for (int i = 0; i < 10; ++i) {
                int x = int(Hash(i, 7, 30) % 30) + 1, y = int(Hash(i, 8, 30) % 26) + 5;
                c.Line(x, y, x, y - 5, 1, Rgb(140, 150, 70));
            }
        }
        return;
    case 32: case 33: case 34: case 35:
        // The crest shift of tile * 5 gives each variant its own wave phase.
        Water(c, tile == 35 ? Rgb(110, 170, 214) : Rgb(88, 150, 204), Rgb(170, 210, 236), tile * 5, uint32_t(tile));
        if (tile == 33) {
            for (int i = 0; i < 4; ++i) {
                c.FillEllipse(6 + i * 7, 14 + (i % 2) * 5, 3, 2.2, Rgb(120, 116, 104));
                c.FillEllipse(6 + i * 7, 13.5 + (i % 2) * 5, 2.5, 1.6, Rgb(168, 162, 150));
            }
        }
        if (tile == 34) {
            c.FillEllipse(10, 22, 8, 4, Rgb(190, 180, 130));
            c.FillEllipse(25, 7, 5, 3, Rgb(190, 180, 130));
        }
        return;
    case 36: case 37: case 38: case 39:
        // A different multiplier from the group above, so these crests do not line up with theirs.
        Water(c, tile == 39 ? Rgb(24, 48, 110) : Rgb(32, 62, 134), Rgb(70, 110, 180), tile * 9, uint32_t(tile));
        if (tile == 38) {
            c.Line(2, 10, 28, 10, 1, Rgb(54, 92, 160));
            c.Line(6, 24, 30, 24, 1, Rgb(54, 92, 160));
        }
        return;
    // 40 gets an earth strip across, 41 one down, 42 both; 43 is earth over the whole tile.
    case 40: case 41: case 42: case 43: {
        Grass(c, 40);
        uint32_t earth = Rgb(176, 148, 98);
        if (tile == 43) {
            Ground(c, earth, 12, 43);
        } else {
            if (tile != 41) c.FillRect(0, 10, 32, 12, earth);
            if (tile != 40) c.FillRect(10, 0, 12, 32, earth);
            Specks(c, Rgb(150, 124, 80), 12, 44);
        }
        return;
    }
    case 44: case 45: case 46: case 47: {
        // 46 is a pale lined floor; the other three are stone with joints every 8 pixels,
        // staggered by half a block on alternate rows.
        uint32_t stone = tile == 47 ? Rgb(122, 122, 118) : Rgb(156, 154, 146);
        if (tile == 46) {
            Ground(c, Rgb(206, 200, 184), 6, 46);
            for (int y = 3; y < 32; y += 5) c.Line(0, y, 32, y, 1, Rgb(182, 176, 160));
            return;
        }
        Ground(c, stone, 8, uint32_t(tile));
        for (int y = 0; y < 32; y += 8) {
            c.FillRect(0, y, 32, 1, Shade(stone, 200));
            for (int x = (y / 8 % 2) * 8; x < 32; x += 16) c.FillRect(x, y, 1, 8, Shade(stone, 200));
        }
        if (tile == 45) {
            c.FillRect(0, 0, 32, 8, Rgb(96, 94, 90));
            c.FillRect(0, 6, 32, 2, Rgb(70, 68, 66));
        }
        return;
    }
    case 48: case 49: case 50: case 51:
        Ground(c, tile == 51 ? Rgb(40, 74, 38) : Rgb(52, 92, 46), 18, uint32_t(tile));
        c.FillEllipse(10, 22, 7, 4, Rgb(36, 64, 34));
        c.FillEllipse(24, 8, 6, 3.5, Rgb(36, 64, 34));
        if (tile == 49) Specks(c, Rgb(120, 96, 56), 24, 49);
        if (tile == 50) {
            c.Line(4, 6, 14, 12, 1.3, Rgb(100, 78, 50));
            c.Line(18, 20, 28, 27, 1.3, Rgb(100, 78, 50));
        }
        return;
    case 52: case 53: case 54: case 55:
        Ground(c, Rgb(192, 172, 130), 10, uint32_t(tile));
        if (tile == 52) {
            c.FrameRect(2, 2, 12, 12, Rgb(150, 128, 92));
            c.FrameRect(18, 18, 12, 12, Rgb(150, 128, 92));
        }
        if (tile == 53) c.FillEllipse(16, 16, 6, 6, Rgb(176, 156, 116));
        if (tile == 54) {
            c.FillRect(0, 3, 32, 1, Rgb(130, 100, 64));
            c.FillRect(0, 28, 32, 1, Rgb(130, 100, 64));
            for (int x = 2; x < 32; x += 6) {
                c.FillRect(x, 2, 1, 3, Rgb(110, 80, 50));
                c.FillRect(x, 27, 1, 3, Rgb(110, 80, 50));
            }
        }
        if (tile == 55) {
            for (int i = 0; i < 3; ++i) {
                c.FillRect(3 + i * 10, 5, 7, 5, Rgb(170, 110, 70));
                c.FillRect(4 + i * 10, 20, 6, 5, Rgb(110, 130, 150));
            }
        }
        return;
    case 56:
        // 56..58 alternate two colours every 2 rows.
        for (int y = 0; y < 32; ++y) c.FillRect(0, y, 32, 1, (y % 4) < 2 ? Rgb(112, 172, 74) : Rgb(98, 140, 150));
        return;
    case 57:
        for (int y = 0; y < 32; ++y) c.FillRect(0, y, 32, 1, (y % 4) < 2 ? Rgb(150, 110, 72) : Rgb(122, 86, 58));
        return;
    case 58:
        for (int y = 0; y < 32; ++y) c.FillRect(0, y, 32, 1, (y % 4) < 2 ? Rgb(214, 184, 84) : Rgb(176, 148, 62));
        return;
    case 59:
        Ground(c, Rgb(140, 104, 70), 8, 59);
        for (int y = 2; y < 32; y += 8) {
            for (int x = 2; x < 32; x += 8) c.FillRect(x, y, 5, 5, Rgb(84, 150, 64));
        }
        return;
    case 60: case 61: case 62: case 63:
        Ground(c, tile == 63 ? Rgb(170, 186, 92) : Rgb(150, 170, 72), 14, uint32_t(tile));
        for (int i = 0; i < 16; ++i) {
            int x = int(Hash(i, 9, tile) % 30) + 1, y = int(Hash(i, 10, tile) % 26) + 5;
            int lean = tile == 62 ? 2 : 0;
            c.Line(x, y, x + lean, y - 4, 1, Rgb(186, 196, 96));
        }
        if (tile == 61) Specks(c, Rgb(160, 110, 170), 20, 61, 2);
        return;
    case 64: case 65: case 66: case 67:
        Ground(c, Rgb(216, 212, 198), 6, uint32_t(tile));
        Specks(c, Rgb(190, 186, 172), 40, 64);
        if (tile == 65) {
            for (int y = 0; y < 32; y += 8) {
                c.FillRect(9, y + 1, 14, 6, Rgb(150, 150, 146));
                c.FrameRect(9, y + 1, 14, 6, Rgb(120, 120, 116));
            }
        }
        if (tile == 66) {
            c.FillEllipse(8, 24, 7, 4, Rgb(110, 150, 80));
            c.FillEllipse(24, 8, 6, 3, Rgb(110, 150, 80));
        }
        if (tile == 67) c.FrameRect(3, 3, 26, 26, Rgb(180, 176, 164));
        return;
    case 68: case 69: case 70: case 71: {
        Water(c, Rgb(40, 74, 148), Rgb(80, 120, 186), tile * 3, uint32_t(tile));
        // 68 and 70 run east-west and 69 and 71 north-south; 68 and 69 use the wood colours and 70
        // and 71 the stone ones.
        bool ew = tile == 68 || tile == 70;
        bool wood = tile <= 69;
        uint32_t deck = wood ? Rgb(150, 104, 62) : Rgb(168, 166, 158);
        uint32_t seam = wood ? Rgb(110, 74, 44) : Rgb(128, 126, 120);
        if (ew) {
            c.FillRect(0, 7, 32, 18, seam);
            c.FillRect(0, 9, 32, 14, deck);
            for (int x = 0; x < 32; x += wood ? 4 : 8) c.FillRect(x, 9, 1, 14, seam);
        } else {
            c.FillRect(7, 0, 18, 32, seam);
            c.FillRect(9, 0, 14, 32, deck);
            for (int y = 0; y < 32; y += wood ? 4 : 8) c.FillRect(9, y, 14, 1, seam);
        }
        return;
    }
    case 72: case 73: case 74: case 75:
        Ground(c, Rgb(164, 138, 98), 10, uint32_t(tile));
        if (tile == 72) {
            for (int k = 0; k < 4; ++k) c.FillRect(k % 2 ? 27 : 3, k / 2 ? 27 : 3, 2, 2, Rgb(90, 60, 40));
        }
        if (tile == 73) {
            c.FillRect(4, 6, 11, 8, Rgb(206, 186, 116));
            c.FillRect(17, 18, 11, 8, Rgb(206, 186, 116));
        }
        if (tile == 74) {
            c.FillEllipse(16, 16, 7, 6, Rgb(110, 106, 100));
            c.FillEllipse(16, 16, 4.5, 3.5, Rgb(70, 56, 46));
            c.FillEllipse(16, 15, 2.5, 2, Rgb(240, 140, 40));
        }
        return;
    case 76: case 77: case 78: case 79: {
        Ground(c, tile == 79 ? Rgb(128, 178, 84) : Rgb(104, 154, 64), 10, uint32_t(tile));
        // 77 sets its stripes closer together. shift staggers each stripe's cross marks by a
        // hashed 0..7.
        int gap = tile == 77 ? 4 : 6;
        for (int x = 1; x < 32; x += gap) {
            int shift = int(Hash(x, 0, tile) % 8);
            c.FillRect(x, 0, 2, 32, tile == 78 ? Rgb(90, 130, 56) : Rgb(150, 200, 96));
            for (int y = shift; y < 32; y += 8) c.FillRect(x, y, 2, 1, Rgb(80, 120, 50));
        }
        return;
    }
    case 80: case 81: case 82: case 83:
        Ground(c, tile == 82 ? Rgb(220, 212, 170) : Rgb(204, 194, 150), 8, uint32_t(tile));
        if (tile == 80 || tile == 83) Stones(c, Rgb(170, 164, 150), tile == 83 ? 12 : 6, uint32_t(tile));
        if (tile == 81) c.InkLine(6, 20, 24, 14, 2.5, Rgb(140, 110, 80));
        if (tile == 82) c.FillRect(0, 26, 32, 6, Rgb(110, 170, 214));
        return;
    case 84: case 85: case 86: case 87: {
        uint32_t rock = tile == 87 ? Rgb(100, 92, 80) : Rgb(128, 116, 98);
        Ground(c, rock, 18, uint32_t(tile));
        if (tile == 85) {
            for (int x = 2; x < 32; x += 5) c.Line(x, 0, x + 1, 32, 1, Shade(rock, 170));
        } else {
            c.Line(2, 26, 14, 8, 1.5, Shade(rock, 170));
            c.Line(14, 8, 28, 22, 1.5, Shade(rock, 300));
            c.Line(16, 30, 26, 20, 1, Shade(rock, 170));
        }
        if (tile == 86) Stones(c, Rgb(150, 140, 124), 5, 86);
        return;
    }
    default:
        break;
    }
    // A tile of the table this sheet has no picture of: its terrain's look.
    static const uint32_t kByTerrain[18] = {
        Rgb(128, 116, 98), Rgb(98, 152, 66),  Rgb(134, 126, 82), Rgb(112, 150, 72),  Rgb(88, 150, 204),
        Rgb(92, 102, 62),  Rgb(32, 62, 134),  Rgb(176, 148, 98), Rgb(156, 154, 146), Rgb(52, 92, 46),
        Rgb(192, 172, 130), Rgb(112, 172, 74), Rgb(150, 170, 72), Rgb(216, 212, 198), Rgb(150, 104, 62),
        Rgb(164, 138, 98), Rgb(104, 154, 64), Rgb(204, 194, 150),
    };
    // A terrain outside 0..17 falls back to entry 1.
    Ground(c, terrain >= 0 && terrain < 18 ? kByTerrain[terrain] : kByTerrain[1], 12, uint32_t(tile));
}

// Overlays draw over an untouched cell, so anything they leave undrawn stays as it was;
// DrawTileSheet relies on this for its corner check.
void DrawOverlayTile(Canvas& c, int tile) {
    switch (tile) {
        case 0: case 1:
            return;  // empty: pure black, never drawn
        case 2:
            // The base flag: white banner on a pole, tinted by the side.
            c.InkLine(9, 3, 9, 30, 2, Rgb(210, 200, 180));
            c.FillRect(10, 4, 15, 19, kInk);
            c.FillRect(11, 5, 13, 17, Rgb(250, 250, 250));
            c.FillRect(11, 5, 13, 2, Rgb(200, 200, 200));
            c.FillEllipse(17.5, 14, 3.5, 3.5, Rgb(200, 200, 200));
            c.FillRect(8, 2, 17, 2, Rgb(220, 220, 220));
            return;
        case 96: Tree(c, 16, 16, 13, true); return;
        case 97: Tree(c, 16, 18, 13, false); return;
        case 98:
            Tree(c, 10, 14, 8, true);
            Tree(c, 22, 21, 8, false);
            return;
        case 99:
            for (int k = 0; k < 5; ++k) {
                double x = 7 + k * 4.5;
                c.InkLine(x, 29, x + (k % 2) - 0.5, 5 + (k % 3) * 3, 2, Rgb(120, 190, 90));
                c.Line(x, 10 + k * 3, x - 5, 8 + k * 3, 1.5, Rgb(80, 150, 60));
            }
            return;
        case 100:
            c.InkEllipse(16, 20, 10, 7, Rgb(70, 130, 56));
            c.FillEllipse(12, 17, 4, 3, Rgb(104, 164, 80));
            return;
        case 101:
            c.InkEllipse(16, 19, 9, 6.5, Rgb(140, 136, 128));
            c.FillEllipse(13, 16, 4, 2.5, Rgb(186, 182, 172));
            return;
        case 102:
            c.InkEllipse(10, 20, 7, 5, Rgb(140, 136, 128));
            c.InkEllipse(22, 22, 6, 4.5, Rgb(126, 122, 114));
            c.InkEllipse(17, 12, 5, 4, Rgb(150, 146, 138));
            c.FillEllipse(15.5, 10.5, 2, 1.5, Rgb(190, 186, 176));
            return;
        case 103:
            c.Polygon({{16, 2}, {31, 30}, {1, 30}}, kInk);
            c.Polygon({{16, 4}, {29, 29}, {3, 29}}, Rgb(120, 110, 96));
            c.Polygon({{16, 4}, {29, 29}, {18, 29}}, Rgb(96, 88, 78));
            c.Polygon({{16, 4}, {21, 13}, {18, 12}, {16, 15}, {13, 12}, {11, 13}}, Rgb(240, 240, 236));
            return;
        case 104: House(c, 16, 18, Rgb(176, 146, 82), Rgb(214, 196, 160), true); return;
        case 105: House(c, 16, 18, Rgb(84, 92, 112), Rgb(236, 230, 216), false); return;
        case 106:
            c.FillRect(5, 10, 22, 19, kInk);
            c.FillRect(6, 11, 20, 17, Rgb(244, 242, 236));
            c.FillRect(6, 24, 20, 4, Rgb(90, 94, 104));
            for (int x = 6; x < 26; x += 3) c.FillRect(x, 24, 1, 4, Rgb(236, 236, 236));
            c.FillRect(14, 15, 4, 4, Rgb(60, 60, 66));
            c.Polygon({{3, 12}, {8, 4}, {24, 4}, {29, 12}}, kInk);
            c.Polygon({{4.5, 11}, {8.5, 5}, {23.5, 5}, {27.5, 11}}, Rgb(72, 78, 92));
            return;
        case 107:
            c.Polygon({{1, 22}, {6, 8}, {26, 8}, {31, 22}}, kInk);
            c.Polygon({{2.5, 21}, {7, 9}, {25, 9}, {29.5, 21}}, Rgb(84, 86, 96));
            c.FillRect(7, 22, 18, 8, kInk);
            c.FillRect(8, 22, 16, 7, Rgb(170, 60, 40));
            c.FillRect(6, 7, 20, 2, Rgb(220, 180, 60));
            c.FillRect(15, 3, 2, 5, Rgb(220, 180, 60));
            return;
        case 108: {
            uint32_t red = Rgb(210, 50, 34);
            c.InkLine(9, 11, 9, 30, 3, red);
            c.InkLine(23, 11, 23, 30, 3, red);
            c.InkLine(2, 7, 30, 7, 3, Rgb(60, 56, 56));
            c.Line(2, 7, 30, 7, 2, red);
            c.InkLine(5, 13, 27, 13, 2, red);
            return;
    }
    case 109:
        for (int k = 0; k < 3; ++k) {
            double x = 8 + k * 8, y = 14 + (k % 2) * 8;
            c.Polygon({{x, y - 8}, {x + 5, y + 6}, {x - 5, y + 6}}, kInk);
            c.Polygon({{x, y - 6.5}, {x + 4, y + 5}, {x - 4, y + 5}}, Rgb(222, 190, 90));
            c.FillRect(int(x) - 3, int(y), 6, 1, Rgb(170, 130, 60));
        }
        return;
    case 110:
        for (int k = 0; k < 7; ++k) {
            double x = 4 + k * 4;
            c.Line(x, 30, x + (k % 3) - 1, 8 + (k % 2) * 5, 1, Rgb(130, 150, 70));
            c.FillEllipse(x + (k % 3) - 1, 8 + (k % 2) * 5, 1, 2.5, Rgb(150, 110, 70));
        }
        return;
    case 111:
        c.InkLine(0, 14, 32, 14, 1.5, Rgb(150, 110, 70));
        c.InkLine(0, 21, 32, 21, 1.5, Rgb(150, 110, 70));
        for (int x = 4; x < 32; x += 9) c.InkLine(x, 10, x, 26, 2, Rgb(130, 92, 56));
        return;
    case 112:
        // The keep: a stone base, white walls and three tiers of dark roofs.
        c.Polygon({{4, 31}, {7, 22}, {25, 22}, {28, 31}}, kInk);
        c.Polygon({{5, 30}, {8, 23}, {24, 23}, {27, 30}}, Rgb(130, 126, 118));
        for (int tier = 0; tier < 3; ++tier) {
            // Tier 0 sits at top 16 with half-width 9, tier 1 at 9 and 6.5, tier 2 at 2 and 4,
            // each narrower and higher than the one below.
            double top = 16 - tier * 7, half = 9 - tier * 2.5;
            c.FillRect(int(16 - half + 1), int(top), int(2 * half - 2), 6, kInk);
            c.FillRect(int(16 - half + 2), int(top) + 1, int(2 * half - 4), 5, Rgb(246, 244, 238));
            c.Polygon({{16 - half - 3, top + 1}, {16 - half + 1, top - 3}, {16 + half - 1, top - 3}, {16 + half + 3, top + 1}}, kInk);
            c.Polygon({{16 - half - 1.5, top}, {16 - half + 1.5, top - 2}, {16 + half - 1.5, top - 2}, {16 + half + 1.5, top}}, Rgb(64, 70, 86));
        }
        c.FillRect(15, 1, 2, 2, Rgb(230, 190, 60));
        return;
    case 113: WallBand(c, true, 0, 32); return;
    case 114: WallBand(c, false, 0, 32); return;
    case 115:
        // Corner tower: a full square block, so walls from any side meet it.
        c.FillRect(0, 0, 32, 32, Rgb(70, 74, 84));
        c.FillRect(2, 2, 28, 28, Rgb(140, 136, 128));
        c.FillRect(6, 6, 20, 20, Rgb(236, 232, 222));
        c.Polygon({{8, 8}, {24, 8}, {16, 16}}, Rgb(78, 84, 100));
        c.Polygon({{8, 24}, {24, 24}, {16, 16}}, Rgb(58, 62, 76));
        c.Polygon({{8, 8}, {8, 24}, {16, 16}}, Rgb(96, 102, 118));
        c.Polygon({{24, 8}, {24, 24}, {16, 16}}, Rgb(66, 70, 86));
        return;
    case 116:
        WallBand(c, true, 0, 32);
        c.FillRect(9, 8, 14, 16, kInk);
        c.FillRect(10, 10, 12, 13, Rgb(120, 82, 50));
        c.FillRect(15, 10, 2, 13, Rgb(80, 52, 32));
        c.FillRect(7, 6, 18, 4, Rgb(64, 70, 86));
        return;
    case 117:
        c.InkLine(8, 14, 8, 30, 2, Rgb(140, 100, 64));
        c.InkLine(24, 14, 24, 30, 2, Rgb(140, 100, 64));
        c.Line(8, 22, 24, 28, 1, Rgb(120, 84, 52));
        c.Line(24, 22, 8, 28, 1, Rgb(120, 84, 52));
        c.FillRect(6, 9, 20, 6, kInk);
        c.FillRect(7, 10, 18, 4, Rgb(170, 126, 80));
        c.Polygon({{3, 10}, {10, 3}, {22, 3}, {29, 10}}, kInk);
        c.Polygon({{5, 9}, {11, 4}, {21, 4}, {27, 9}}, Rgb(120, 100, 70));
        return;
    default:
        c.InkEllipse(16, 20, 8, 6, Rgb(90, 140, 70));  // an unknown overlay: a bush
        return;
    }
}

// Reads tiles.tsv into a 256-entry table and draws every cell of the 16 x 16 sheet as an overlay
// or as ground. It then checks each cell: ground must hold no see-through pixel, and overlays
// other than 115 must leave their corners clear.
void DrawTileSheet(const Paths& paths, PictureWriter& out) {
    const int kTiles = 256;
    struct TileRow {
        bool known = false, overlay = false;
        // Defaults for any tile the table does not list: ground, with terrain 1.
        int terrain = 1;
    };
    std::vector<TileRow> rows(kTiles);
    Table tiles;
    if (!tiles.Load(paths.tables + "/tiles.tsv")) {
        Violation("tiles.tsv: the battle-map tile table cannot be read");
    } else {
        for (size_t i = 0; i < tiles.Rows(); ++i) {
            int n = tiles.Int(i, "tile");
            // Tiles 242..255 can never be recorded, so they are always drawn as spares.
            if (n < 0 || n >= 242) {
                Violation("tiles.tsv: tile " + std::to_string(n) + " lies outside the 242 tiles of mgxy.dat");
                continue;
            }
            const std::string& layer = tiles.Text(i, "layer");
            // A tile with any other layer is reported but still recorded, and then counts as
            // ground.
            if (layer != "ground" && layer != "overlay") Violation("tiles.tsv: tile " + std::to_string(n) + " has layer \"" + layer + "\"");
            // A tile listed twice keeps the values of its last row.
            rows[n].known = true;
            rows[n].overlay = layer == "overlay";
            rows[n].terrain = tiles.IntOr(i, "terrain", 1);
        }
    }
    if (!rows[0].known || !rows[0].overlay) Violation("tiles.tsv: tile 0 must be the empty overlay");
    if (!rows[2].known || !rows[2].overlay) Violation("tiles.tsv: tile 2 must be the base flag overlay");

    Canvas sheet(512, 512);
    for (int n = 0; n < kTiles; ++n) {
        int x = (n % 16) * 32, y = (n / 16) * 32;
        // Clip and origin per cell let the drawing functions work in cell coordinates 0..31 and
        // keep their strokes inside the cell.
        sheet.Clip(x, y, 32, 32);
        sheet.Origin(x, y);
        if (rows[n].known && rows[n].overlay) {
            DrawOverlayTile(sheet, n);
        } else {
            // Ground, and the spares, which the table says look like grass.
            DrawGroundTile(sheet, rows[n].known ? n : 16, rows[n].known ? rows[n].terrain : 1);
        }
        bool anyBlack = false;
        for (int yy = 0; yy < 32; ++yy) {
            for (int xx = 0; xx < 32; ++xx) {
                if (sheet.Get(x + xx, y + yy) == kClear) anyBlack = true;
            }
        }
        // Only the top-left and bottom-right corners are tested.
        bool cornersClear = sheet.Get(x, y) == kClear && sheet.Get(x + 31, y + 31) == kClear;
        if (!(rows[n].known && rows[n].overlay) && anyBlack)
            Violation("map0: ground tile " + std::to_string(n) + " has see-through pixels");
        // Only the corner tower fills its whole cell; every other overlay
        // lets the ground show round it.
        if (rows[n].known && rows[n].overlay && n != 115 && !cornersClear)
            Violation("map0: overlay tile " + std::to_string(n) + " covers its whole cell");
    }
    // Resets clip and offset before the whole sheet is written.
    sheet.NoClip();
    sheet.Origin(0, 0);
    out.Write("gdata\\map0.gdat", sheet);
}

}  // namespace

// The strategy map pictures are drawn and written before the tile sheet.
void DrawMapPictures(const Paths& paths, PictureWriter& out) {
    DrawStrategyMap(paths, out);
    DrawTileSheet(paths, out);
}

}  // namespace builder

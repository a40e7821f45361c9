// The effect pictures gdata\g01\efe000-054: glows, flashes, slashes,
// flames, rays and sparks, mostly added to the screen (bright on pure
// black, which adds nothing), a few missiles drawn with black see-through,
// and the figures' shadow, which is subtracted (white darkens most). Each
// is drawn at the size the asset table gives it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/world_builder/picture_canvas.h"

namespace builder {

namespace {

// Used for every angle below: ray spreads, crescent ranges, star points and spiral turns.
const double kPi = 3.14159265358979;

// Drops the faint fringes of glows: a pixel that dark adds nothing, and in
// 16-bit colour it would turn into a keyed hole anyway.
void Clean(Canvas& c) {
    // kInk is Rgb(8, 8, 8), which fails the `< 8` test, so outlines drawn by Outline survive this
    // pass.
    uint32_t* p = c.Data();
    for (size_t i = 0, n = size_t(c.Width()) * size_t(c.Height()); i < n; ++i) {
        if (R(p[i]) < 8 && G(p[i]) < 8 && B(p[i]) < 8) p[i] = kClear;
    }
}

void AddScaled(Canvas& c, int x, int y, uint32_t colour, double k) {
    // Callers pass raw falloffs that go negative outside a band, for example ring widths. This
    // drops those values and caps the others at full colour.
    if (k <= 0) return;
    k = std::min(k, 1.0);
    c.Add(x, y, int(R(colour) * k), int(G(colour) * k), int(B(colour) * k));
}

// Straight rays from a centre, fading outwards.
void Rays(Canvas& c, double cx, double cy, int count, double inner, double outer, double width, uint32_t colour,
          uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        // Each ray is nudged by up to 99/250 of the angular step, taken from Hash, so the spacing
        // looks irregular but repeats exactly for a given seed.
        double a = 2 * kPi * (i + (Hash(i, 0, seed) % 100) / 250.0) / count;
        // Each ray's length is 0.6 to 0.996 of outer.
        double len = outer * (0.6 + (Hash(i, 1, seed) % 100) / 250.0);
        // Soft disks are stamped every 0.7 pixels along the ray. Their overlapping 0.12-strength
        // additions build up the brightness.
        for (double t = inner; t < len; t += 0.7) {
            double k = 1 - (t - inner) / (len - inner);
            // Width tapers from full at inner to 0.4 of full at the tip.
            double w = width * (0.4 + 0.6 * k);
            double x = cx + std::cos(a) * t, y = cy + std::sin(a) * t;
            for (int yy = int(y - w); yy <= int(y + w); ++yy) {
                for (int xx = int(x - w); xx <= int(x + w); ++xx) {
                    double d = std::hypot(xx + 0.5 - x, yy + 0.5 - y) / w;
                    if (d < 1) AddScaled(c, xx, yy, colour, 0.12 * k * (1 - d));
                }
            }
        }
    }
}

// An arc of light round (cx, cy), radius r, from angle a0 to a1 (radians),
// thickest in its middle.
void Crescent(Canvas& c, double cx, double cy, double rx, double ry, double thickness, double a0, double a1,
              uint32_t colour, uint32_t edge) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // The radii normalise the coordinates, so d = 1 is the outer rim of the arc.
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double a = std::atan2(dy, dx);
            // Shifting angles below a0 by a full turn lets a range run past −π.
            if (a < a0) a += 2 * kPi;
            if (a < a0 || a > a1) continue;
            double f = (a - a0) / (a1 - a0);
            // Thickness follows sin over the range, so it is 0 at both ends and full in the
            // middle. It is scaled into the same normalised units as d.
            double t = thickness * std::sin(kPi * f) / std::min(rx, ry);
            double d = std::sqrt(dx * dx + dy * dy);
            double off = (1 - d) / std::max(t, 1e-3);  // 0 at the outer rim, 1 at the inner edge
            if (off < 0 || off > 1) continue;
            // k peaks at 0.3 of the way inward and falls to 0 at the inner edge. At the outer rim
            // it is 1 − 0.3/0.7 ≈ 0.57.
            double k = 1 - std::fabs(off - 0.3) / 0.7;
            // Brighter parts lean toward colour and dimmer parts toward edge. Strength 1.6k
            // reaches full at k = 0.625.
            AddScaled(c, x, y, Mix(edge, colour, int(256 * std::clamp(k, 0.0, 1.0))), std::min(1.0, 1.6 * k));
        }
    }
}

// A flame rising from (cx, base): white-yellow core, orange body, red rim.
void Flame(Canvas& c, double cx, double base, double halfWidth, double height, uint32_t seed, double lean) {
    for (int y = 0; y < c.Height(); ++y) {
        // Rows down to 0.15 of the height below the base form a rounded bottom (the t < 0 branch
        // below).
        double t = (base - (y + 0.5)) / height;  // 0 at the base, 1 at the tip
        if (t < -0.15 || t > 1) continue;
        // For t of 0 and above, the width narrows as pow(1 − t, 0.8) and bulges by up to half
        // through the sin term, giving the flame's belly.
        double w = halfWidth * (t < 0 ? std::sqrt(1 - (t / 0.15) * (t / 0.15)) : std::pow(1 - t, 0.8) * (1 + 0.5 * std::sin(t * 3)));
        // Lean bends the flame quadratically with height. Hash adds a step of −2..2 per eighth of
        // the height, scaled by t, so the base stays fixed and the tip flickers.
        double mid = cx + lean * t * t * height + (int(Hash(int(t * 8), 0, seed) % 5) - 2) * t;
        for (int x = 0; x < c.Width(); ++x) {
            double d = std::fabs(x + 0.5 - mid) / std::max(w, 0.5);
            if (d >= 1) continue;
            double heat = (1 - d) * (1 - std::max(t, 0.0) * 0.7);
            uint32_t col = heat > 0.6 ? Rgb(255, 250, 200) : heat > 0.35 ? Rgb(255, 190, 70) : Rgb(230, 80, 30);
            // Strength 0.5 + heat saturates at 1 once heat reaches 0.5, so most of the core is
            // drawn at full colour.
            AddScaled(c, x, y, col, 0.5 + heat);
        }
    }
}

void Star(Canvas& c, double cx, double cy, int points, double outer, double inner, uint32_t colour) {
    std::vector<Point> poly;
    // Vertices alternate outer and inner, starting at the top (−π/2), so the shape has points·2
    // vertices.
    for (int i = 0; i < points * 2; ++i) {
        double a = kPi * i / points - kPi / 2, r = (i % 2) ? inner : outer;
        poly.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    c.Polygon(poly, colour);
}

void Draw(Canvas& c, int n) {
    // Most effects are placed relative to the centre and scale with the size the asset table
    // gives. Cases 22, 23 and 36 use fixed coordinates instead.
    const double w = c.Width(), h = c.Height(), cx = w / 2, cy = h / 2;
    const uint32_t white = Rgb(255, 255, 255), warm = Rgb(255, 220, 140), fire = Rgb(255, 150, 50);
    switch (n) {
        case 0:  // the figure's shadow: a soft white ellipse, subtracted
            // White is used because the shadow is subtracted, so white darkens most; the glow
            // fills the whole picture.
            c.Glow(cx, cy, cx, cy, white, 0.8);
            break;
        case 1:  // impact puff, first frame: a small tight burst
            c.Glow(cx, cy, 8, 8, white, 1);
            Star(c, cx, cy, 4, 9, 3, Rgb(255, 250, 230));
            break;
        case 2:  // impact puff: a round cloud
            for (int k = 0; k < 6; ++k) {
                double a = k * kPi / 3;
                // Six puffs sit at 60° steps around a circle of radius 6.
                c.Glow(cx + std::cos(a) * 6, cy + std::sin(a) * 6, 8, 8, Rgb(230, 230, 220), 1.2);
            }
            c.Glow(cx, cy, 10, 10, Rgb(200, 200, 190), 1);
            break;
        case 3:  // impact puff, last: breaking up
            for (int k = 0; k < 8; ++k) {
                double a = k * kPi / 4 + 0.3;
                c.Glow(cx + std::cos(a) * 11, cy + std::sin(a) * 11, 5, 5, Rgb(170, 170, 160), 1.3);
            }
            break;
        case 4:  // impact spray flying down and away
            for (int k = 0; k < 6; ++k) {
                // Angles run from 0.55π to 1.15π in steps of 0.12π, covering the lower-left arc,
                // since y grows downward.
                double a = kPi * (0.55 + k * 0.12);
                double len = 9 + (k % 3) * 4;
                c.Line(cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len, 2, Rgb(255, 240, 200));
                c.FillEllipse(cx + std::cos(a) * (len + 2), cy + std::sin(a) * (len + 2), 1.5, 1.5, white);
            }
            break;
        case 5:  // arrow in flight, pointing left
        case 41:  // a missile knocked away: a broken arrow
            if (n == 5) {
                c.Line(4, cy, w - 3, cy, 1.2, Rgb(200, 170, 120));
                c.Polygon({{0, cy}, {6, cy - 2.5}, {5, cy}, {6, cy + 2.5}}, Rgb(210, 214, 226));
                c.Polygon({{w - 8, cy}, {w - 1, cy - 3.5}, {w - 3, cy}}, Rgb(240, 240, 236));
                c.Polygon({{w - 8, cy}, {w - 1, cy + 3.5}, {w - 3, cy}}, Rgb(210, 60, 50));
            } else {
                c.Line(4, cy, w - 8, cy - 1, 1.2, Rgb(200, 170, 120));
                c.Polygon({{0, cy}, {6, cy - 2.5}, {5, cy}, {6, cy + 2.5}}, Rgb(210, 214, 226));
                c.Line(w - 6, cy + 2, w - 1, cy, 1.2, Rgb(200, 170, 120));
            }
            // The missiles are drawn with black as see-through, so Outline rings them in ink.
            c.Outline();
            break;
        case 6:  // gun-shot burst
            c.Glow(cx, cy, 14, 14, warm, 1);
            Rays(c, cx, cy, 12, 4, 30, 2.2, Rgb(255, 200, 90), 6);
            c.Glow(cx, cy, 6, 6, white, 1);
            break;
        case 7:  // rain streak
            for (int y = 0; y < h; ++y) {
                // Brightness rises from 0.3 at the top to nearly 1 at the bottom. The streak
                // always occupies columns 1 and 2.
                double k = 0.3 + 0.7 * y / h;
                AddScaled(c, 1, y, Rgb(190, 210, 240), k);
                AddScaled(c, 2, y, Rgb(220, 234, 255), k);
            }
            break;
        case 8:  // snowflake
            c.Glow(cx, cy, cx, cy, white, 1.5);
            for (int k = 0; k < 3; ++k) {
                double a = k * kPi / 3;
                c.Line(cx - std::cos(a) * 6, cy - std::sin(a) * 6, cx + std::cos(a) * 6, cy + std::sin(a) * 6, 1, Rgb(240, 246, 255));
            }
            break;
        case 9:  // smoke and dust puff
            c.Glow(cx - 4, cy + 1, 10, 8, Rgb(150, 146, 140), 0.9);
            c.Glow(cx + 5, cy, 9, 8, Rgb(150, 146, 140), 0.9);
            c.Glow(cx, cy - 3, 8, 7, Rgb(120, 118, 114), 0.9);
            break;
        case 10:  // arrow impact
            Star(c, cx, cy, 4, 13, 3, Rgb(255, 240, 200));
            c.Glow(cx, cy, 9, 9, white, 1.2);
            break;
        case 11:  // muzzle flash, its cone to the left
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // dx grows leftward from the centre, so the cone opens to the left and reaches
                    // 3 pixels past the centre on the right.
                    double dx = cx - (x + 0.5), dy = std::fabs(y + 0.5 - cy);
                    if (dx < -3 || dx > 15) continue;
                    // The half-height grows by 0.5 per pixel. The inner 40% of it is white, and
                    // brightness fades over 16 pixels.
                    double spread = 2 + std::max(dx, 0.0) * 0.5;
                    if (dy > spread) continue;
                    AddScaled(c, x, y, dy < spread * 0.4 ? white : fire, 1 - std::max(dx, 0.0) / 16);
                }
            }
            c.Glow(cx, cy, 6, 6, warm, 1);
            break;
        case 12:  // ship wake
        case 25:
            for (int k = 0; k < 2; ++k) {
                // Case 25 widens each arm by one pixel and adds a second foam patch toward the far
                // end.
                double y = cy + (k ? 3 : -3) + (n == 25 ? (k ? 1 : -1) : 0);
                c.Line(4, cy, w - 4, y, 2.4, Rgb(226, 236, 244));
                c.Line(10, cy, w - 8, y + (k ? 2 : -2), 1, Rgb(170, 200, 226));
            }
            c.FillEllipse(6, cy, 5, 3, Rgb(240, 246, 250));
            if (n == 25) c.FillEllipse(w - 10, cy, 4, 2, Rgb(200, 220, 236));
            break;
        case 13:  // slash flash
        case 44:
        case 45:
        case 48:
        case 49:
        case 50: {
            // 13/44/45: white-blue, full, thinner, faint; 48-50 the art's
            // red-gold version in the same three steps.
            int step = (n == 13 || n == 48) ? 0 : (n == 44 || n == 49) ? 1 : 2;
            bool art = n >= 48;
            uint32_t core = art ? Rgb(255, 230, 170) : Rgb(240, 248, 255);
            uint32_t edge = art ? Rgb(230, 80, 40) : Rgb(90, 150, 255);
            double thick = 12 - step * 4;
            // The centre lies well below the picture and the angle range spans the upper half, so
            // only the top of the arc shows.
            Crescent(c, cx, h * 1.6, w * 0.48, h * 1.45, thick, -kPi * 0.92, -kPi * 0.08, core, edge);
            if (step == 2) {
                uint32_t* p = c.Data();
                // Scales every pixel to 150/256, about 59%, for the faint step.
                for (int i = 0; i < c.Width() * c.Height(); ++i) p[i] = Shade(p[i], 150);
            }
            break;
    }
    case 14:  // round glow
        c.Glow(cx, cy, cx, cy, warm, 1.6);
        c.Glow(cx, cy, cx * 0.4, cy * 0.4, white, 1);
        break;
    case 15:  // large burst of map tactics
        c.Glow(cx, cy, cx, cy, Rgb(255, 120, 40), 1.4);
        Rays(c, cx, cy, 16, 8, cx, 3, Rgb(255, 200, 100), 15);
        c.Glow(cx, cy, 22, 22, Rgb(255, 250, 220), 1);
        break;
    case 16:  // large sparkle and halo
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // A ring of radius 55 and half-width 14. AddScaled drops pixels outside the band,
                // where k is negative.
                double k = 1 - std::fabs(d - 55) / 14;
                AddScaled(c, x, y, Rgb(200, 220, 255), k * 0.8);
            }
        }
        for (int i = 0; i < 14; ++i) {
            // Fourteen sparkles at even angles and radii of 40 to 69, taken from Hash with seed
            // 16.
            double a = i * 2 * kPi / 14, r = 40 + (Hash(i, 3, 16) % 30);
            double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            Star(c, x, y, 4, 6, 1.2, Rgb(255, 255, 240));
        }
        c.Glow(cx, cy, 30, 30, white, 1.5);
        break;
    case 17:  // confusion swirl
        for (double t = 0; t < 3 * kPi; t += 0.02) {
            // The radius grows 3.2 pixels per radian over one and a half turns, ending near 33.
            double r = 3 + t * 3.2;
            double x = cx + std::cos(t) * r, y = cy + std::sin(t) * r;
            // The colour index wraps every 256/25 ≈ 10 radians, so the hue cycles along the
            // spiral.
            c.Glow(x, y, 3, 3, Mix(Rgb(255, 160, 255), Rgb(160, 120, 255), int(t * 25) % 256), 1);
        }
        break;
    case 18:  // critical-hit flash
        c.Glow(cx, cy, cx, cy, Rgb(255, 240, 200), 2.5);
        Rays(c, cx, cy, 24, 6, cx, 2.5, Rgb(255, 255, 230), 18);
        Star(c, cx, cy, 4, 50, 8, white);
        break;
    case 19:  // ring shockwave
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // A ring of radius 40 and half-width 8: white inside the radius and blue outside.
                double k = 1 - std::fabs(d - 40) / 8;
                AddScaled(c, x, y, d > 40 ? Rgb(160, 200, 255) : white, k);
            }
        }
        break;
    case 20:  // slash arc, stretched by the game
        Crescent(c, cx, h * 1.3, w * 0.47, h * 1.2, 10, -kPi * 0.95, -kPi * 0.05, white, Rgb(150, 190, 255));
        break;
    case 21:  // twinkle star
        Star(c, cx, cy, 4, cx, 3, Rgb(255, 250, 220));
        c.Glow(cx, cy, 12, 12, white, 1);
        break;
    case 22:  // smoke of castle attacks
        for (int k = 0; k < 7; ++k) {
            // Seven puffs at positions and radii from Hash with seed 22, within x 14..49 and y
            // 16..47.
            double x = 14 + (Hash(k, 1, 22) % 36), y = 16 + (Hash(k, 2, 22) % 32), r = 10 + (Hash(k, 3, 22) % 8);
            c.Glow(x, y, r, r, Rgb(110, 106, 100), 0.8);
        }
        break;
    case 23:  // cannon barrel on its carriage, muzzle to the left
        c.Polygon({{2, 7}, {36, 5}, {36, 15}, {2, 13}}, Rgb(120, 96, 60));
        c.FillRect(1, 6, 3, 8, Rgb(150, 124, 80));
        c.FillEllipse(38, 10, 5, 5.5, Rgb(120, 96, 60));
        c.FillRect(8, 8, 26, 2, Rgb(170, 140, 90));
        c.Polygon({{14, 14}, {44, 14}, {46, 20}, {12, 20}}, Rgb(130, 90, 56));
        c.FillEllipse(20, 20, 3.5, 3.5, Rgb(96, 70, 46));
        c.FillEllipse(38, 20, 3.5, 3.5, Rgb(96, 70, 46));
        c.Outline();
        break;
    case 24:  // cannonball
        c.FillEllipse(cx, cy, 5, 5, Rgb(70, 72, 84));
        c.FillEllipse(cx - 1.5, cy - 1.5, 1.8, 1.8, Rgb(170, 176, 190));
        break;
    case 26:  // hit sparks
        Rays(c, cx, cy, 20, 6, cx, 1.6, Rgb(255, 220, 120), 26);
        c.Glow(cx, cy, 16, 16, warm, 1.2);
        break;
    case 27:  // light rays of tactics, three fading frames
    case 28:
    case 29: {
        // The three frames narrow the beam and lower its strength together.
        double width = n == 27 ? 1.0 : n == 28 ? 0.6 : 0.35, strength = n == 27 ? 1.0 : n == 28 ? 0.75 : 0.45;
        for (int y = 0; y < h; ++y) {
            // along is 0 at the top and bottom and 1 at mid-height; the 0.3 power keeps the beam
            // nearly full for most of its length.
            double along = std::sin(kPi * (y + 0.5) / h);
            for (int x = 0; x < w; ++x) {
                double d = std::fabs(x + 0.5 - cx) / (cx * width);
                if (d >= 1) continue;
                double k = std::pow(1 - d, 1.5) * std::pow(along, 0.3) * strength;
                AddScaled(c, x, y, d < 0.25 ? white : Rgb(255, 236, 170), k * 1.3);
            }
        }
        break;
    }
    case 30:  // commander's aura
        c.Glow(cx, cy, cx, cy, Rgb(255, 214, 120), 1.2);
        break;
    case 31:  // tall pillar of light
        for (int y = 0; y < h; ++y) {
            // The pillar fades in over 40 pixels from the top and the bottom.
            double fade = std::min(1.0, std::min(y, int(h) - y) / 40.0);
            for (int x = 0; x < w; ++x) {
                double d = std::fabs(x + 0.5 - cx) / cx;
                AddScaled(c, x, y, d < 0.3 ? white : Rgb(170, 210, 255), (1 - d) * fade * 1.2);
            }
        }
        break;
    case 32:  // glowing orb with a ring
        c.Glow(cx, cy, 20, 20, Rgb(220, 240, 255), 1.3);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // A ring of radius 28 with a 4-pixel half-width around the orb.
                AddScaled(c, x, y, Rgb(140, 190, 255), 1 - std::fabs(d - 28) / 4);
            }
        }
        break;
    case 33:  // impact star
    case 35:  // its last frame: larger, fainter
    {
        // Frame 33 uses nearly the half-width. Frame 35 uses the smaller half-dimension, so on a
        // canvas taller or wider than square the two can differ.
        double r = n == 33 ? cx * 0.95 : std::min(cx, cy) * 0.98;
        uint32_t col = n == 33 ? Rgb(255, 250, 220) : Rgb(170, 160, 120);
        Star(c, cx, cy, 8, r, r * 0.25, col);
        c.Glow(cx, cy, r * 0.6, r * 0.6, n == 33 ? white : Rgb(120, 120, 100), 1.2);
        break;
    }
    case 34:  // speed line
        for (int x = 0; x < w; ++x) {
            // Brightness follows sin across the width: 0 at both ends and full in the middle.
            double k = std::sin(kPi * (x + 0.5) / w);
            AddScaled(c, x, 1, white, k);
            AddScaled(c, x, 2, white, k);
            AddScaled(c, x, 0, Rgb(160, 190, 255), k * 0.5);
            AddScaled(c, x, 3, Rgb(160, 190, 255), k * 0.5);
        }
        break;
    case 36:  // aura flames round a figure, rising from the bottom
        for (int k = 0; k < 5; ++k) {
            // Five flames 14 pixels apart, with heights of 34 to 57 from Hash. Each leans outward
            // by its distance from the middle one.
            double x = 10 + k * 14, hh = 34 + (Hash(k, 1, 36) % 24);
            Flame(c, x, h - 2, 8, hh, 36 + k, (k - 2) * 0.04);
        }
        break;
    case 37:  // thrown star, steel, spinning
        Star(c, cx, cy, 4, 11, 3, Rgb(196, 202, 216));
        c.FillEllipse(cx, cy, 2, 2, Rgb(90, 94, 110));
        c.Outline();
        break;
    case 38:  // burst of fire, two alternating frames
    case 39:
        // The two frames swap flame heights and lean, so alternating them flickers.
        Flame(c, cx - 5, h - 4, 9, h * 0.75, n, -0.02);
        Flame(c, cx + 6, h - 3, 8, h * (n == 38 ? 0.6 : 0.8), n + 7, 0.03);
        Flame(c, cx, h - 2, 11, h * (n == 38 ? 0.9 : 0.7), n + 3, n == 38 ? 0.01 : -0.01);
        break;
    case 40:  // curtain of light, stretched tall by the game
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Stripes whose spacing wobbles through the nested sin. The outer sin fades them
                // at the left and right edges.
                double band = 0.5 + 0.5 * std::sin(x * 0.25 + std::sin(x * 0.05) * 3);
                double edge = std::sin(kPi * (x + 0.5) / w);
                AddScaled(c, x, y, Rgb(170, 255, 210), band * edge * 0.9);
            }
        }
        break;
    case 42:  // flame of the night raid
        Flame(c, cx, h - 3, 13, h * 0.85, 42, 0);
        break;
    case 43:  // dying flame and embers
        Flame(c, cx, h - 3, 8, h * 0.45, 43, 0.02);
        // Six embers at positions taken from Hash with seed 43, within x 6..33 and y 4..23.
        for (int k = 0; k < 6; ++k) c.Glow(6 + (Hash(k, 1, 43) % 28), 4 + (Hash(k, 2, 43) % 20), 2, 2, fire, 1);
        break;
    case 46:  // big flash
        c.Glow(cx, cy, cx, cy, white, 1.1);
        break;
    case 47:  // flame trailing a burning arrow (it flies left)
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // t is 0 at x = 16 (the head), 1 at w − 4 (the tail), and runs 0.12 ahead of the
                // head to round the tip.
                double t = (x + 0.5 - 16) / (w - 20);  // 0 at the head, 1 at the tail
                if (t < -0.12 || t > 1) continue;
                double half = (h * 0.42) * (t < 0 ? std::sqrt(1 - (t / 0.12) * (t / 0.12)) : std::pow(1 - t, 0.7));
                // The centre line waves by up to 3t pixels, so the tail flutters while the head
                // stays straight.
                double d = std::fabs(y + 0.5 - cy + std::sin(t * 9) * 3 * t) / std::max(half, 0.5);
                if (d >= 1) continue;
                double heat = (1 - d) * (1 - std::max(t, 0.0) * 0.6);
                AddScaled(c, x, y, heat > 0.55 ? Rgb(255, 250, 200) : heat > 0.3 ? Rgb(255, 180, 60) : Rgb(230, 70, 30),
                          0.5 + heat);
            }
        }
        break;
    case 51:  // the art's slash: drawn in, full, fading
    case 52:
    case 53: {
        // The three frames scale the slash's brightness by k through Shade, and the full frame
        // also gets the widest stroke.
        double k = n == 51 ? 0.45 : n == 52 ? 1.0 : 0.5;
        double thick = n == 51 ? 3 : n == 52 ? 7 : 4;
        // The wide violet stroke sits under the white one as a 3-pixel fringe on each side.
        c.Line(6, h - 6, w - 6, 6, thick + 6, Shade(Rgb(120, 60, 200), int(256 * k)));
        c.Line(6, h - 6, w - 6, 6, thick, Shade(white, int(256 * k)));
        if (n == 52) c.Glow(cx, cy, 20, 20, Rgb(200, 160, 255), 1.3);
        if (n == 53) c.Line(10, 10, w - 10, h - 10, 3, Rgb(140, 110, 190));
        break;
    }
    case 54:  // spinning blade
        c.FillEllipse(cx, cy, 12, 12, Rgb(170, 176, 190));
        for (int k = 0; k < 4; ++k) {
            double a = k * kPi / 2;
            // Four blade triangles at 90° steps, each swept forward from the hub.
            c.Polygon({{cx + std::cos(a) * 6, cy + std::sin(a) * 6},
                       {cx + std::cos(a + 0.5) * 15, cy + std::sin(a + 0.5) * 15},
                       {cx + std::cos(a + 1.2) * 11, cy + std::sin(a + 1.2) * 11}},
                      Rgb(220, 226, 240));
        }
        c.FillEllipse(cx, cy, 3, 3, Rgb(96, 100, 116));
        c.Outline();
        break;
    default:
        break;
    }
    // Runs after every case, including Outline's ink.
    Clean(c);
}

}  // namespace

void DrawEffectPictures(PictureWriter& out) {
    // Draws every index from 0 to 54. Indices with no case (such as the default) leave the canvas
    // empty, which is then reported below.
    for (int n = 0; n <= 54; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "gdata\\g01\\efe%03d.gdat", n);
        int w = 0, h = 0;
        out.SizeOf(name, &w, &h);
        // With no size in the asset table, nothing is drawn or written for that index; the problem
        // is reported through Violation.
        if (w <= 0 || h <= 0) {
            Violation(std::string("effect picture ") + name + " has no size in the asset table");
            continue;
        }
        Canvas c(w, h);
        Draw(c, n);
        bool lit = false;
        // Stops at the first non-clear pixel.
        for (size_t i = 0, count = size_t(w) * size_t(h); i < count && !lit; ++i) lit = c.Data()[i] != kClear;
        if (!lit) Violation(std::string("effect picture ") + name + " came out empty");
        // Empty pictures are still written after being reported.
        out.Write(name, c);
    }
}

}  // namespace builder

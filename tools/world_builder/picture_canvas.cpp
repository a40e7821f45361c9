/*
 * Rasterises flat-colour shapes into a packed 0x00RRGGBB pixel vector, with colour and noise
 * helpers built on the inline channel functions. Shapes reach pixels through Plot or Add, or
 * through FillRect's direct row fills, which apply the same origin shift and clip test, so any
 * Origin and Clip set beforehand affect every shape. Outline is the exception: it works in plain
 * canvas coordinates over the clip rectangle and ignores the origin. The constructor sets the clip
 * to the whole canvas; without that, the zeroed clip members would reject every pixel.
 */
#include "tools/world_builder/picture_canvas.h"

#include <algorithm>
#include <cmath>

namespace builder {

// Rgb clamps each channel, so k above 256 saturates at 255. For example, 200 * 384 / 256 = 300
// becomes 255, and k = 128 halves each channel.
uint32_t Shade(uint32_t c, int k) { return Rgb(R(c) * k / 256, G(c) * k / 256, B(c) * k / 256); }

// t = 0 gives a and t = 256 gives b. With a red channel of 100 and b of 200, t = 64 gives 100 +
// 100 * 64 / 256 = 125.
uint32_t Mix(uint32_t a, uint32_t b, int t) {
    return Rgb(R(a) + (R(b) - R(a)) * t / 256, G(a) + (G(b) - G(a)) * t / 256, B(a) + (B(b) - B(a)) * t / 256);
}

// Interpolates the four corner hashes (each 0..255) of the grid cell that contains (x, y), so the
// result also stays within 0..255.
int ValueNoise(int x, int y, int cell, uint32_t seed) {
    int gx = x / cell, gy = y / cell;
    // These are the fractional positions within the cell in 1/256 steps. For example, x = 5 with
    // cell = 8 gives 5 * 256 / 8 = 160.
    int fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    // Smoothstep weights so the grid does not show.
    fx = fx * fx * (768 - 2 * fx) / 65536;
    // 3f² − 2f³ in 1/256 fixed point maps 0 to 0, 128 to 128 and 256 to 256.
    fy = fy * fy * (768 - 2 * fy) / 65536;
    int a = int(Hash(gx, gy, seed)), b = int(Hash(gx + 1, gy, seed));
    int c = int(Hash(gx, gy + 1, seed)), d = int(Hash(gx + 1, gy + 1, seed));
    int top = a + (b - a) * fx / 256, bottom = c + (d - c) * fx / 256;
    return top + (bottom - top) * fy / 256;
}

Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {
    // Sets the clip to the full canvas; otherwise the zero-initialised clip would drop every
    // pixel.
    NoClip();
}

// Intersects the rectangle with the canvas. If w or h leaves the end at or below the start,
// nothing is drawn until the clip is reset.
void Canvas::Clip(int x, int y, int w, int h) {
    cx0_ = std::max(0, x);
    cy0_ = std::max(0, y);
    cx1_ = std::min(width_, x + w);
    cy1_ = std::min(height_, y + h);
}

void Canvas::Plot(int x, int y, uint32_t c) {
    x += ox_;
    y += oy_;
    // The clip is tested after the origin shift, so it is always in canvas coordinates, not cell
    // coordinates.
    if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Canvas::Add(int x, int y, int r, int g, int b) {
    x += ox_;
    y += oy_;
    if (x < cx0_ || y < cy0_ || x >= cx1_ || y >= cy1_) return;
    uint32_t& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    // Rgb saturates the sum, so repeated glows cap at 255 per channel rather than wrapping. For
    // example, 200 + 100 gives 255.
    p = Rgb(R(p) + r, G(p) + g, B(p) + b);
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t c) {
    // The shifted rectangle is cut to the clip and the end is exclusive.
    int x0 = std::max(cx0_, x + ox_), x1 = std::min(cx1_, x + ox_ + w);
    int y0 = std::max(cy0_, y + oy_), y1 = std::min(cy1_, y + oy_ + h);
    // Taking the larger of x0 and x1 keeps the fill range non-negative when the rectangle lies
    // wholly left or right of the clip.
    for (int yy = y0; yy < y1; ++yy) std::fill(Row(yy) + x0, Row(yy) + std::max(x0, x1), c);
}

void Canvas::FrameRect(int x, int y, int w, int h, uint32_t c) {
    // Four one-pixel strips are drawn, so corners are painted twice. With w or h of 1, the strips
    // coincide.
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, uint32_t c) {
    if (rx <= 0 || ry <= 0) return;
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        // Each row is tested at its pixel centre, normalised so that dy = ±1 is the ellipse's top
        // and bottom.
        double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1) continue;
        double half = rx * std::sqrt(1 - dy * dy);
        // Keeps only pixels whose centres lie within [cx − half, cx + half]. For example, cx = 10
        // and half = 3 give xa = ceil(6.5) = 7 and xb = floor(12.5) = 12.
        int xa = int(std::ceil(cx - half - 0.5)), xb = int(std::floor(cx + half - 0.5));
        for (int x = xa; x <= xb; ++x) Plot(x, y, c);
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double w, uint32_t c) {
    double r = w / 2;
    // The bounding box is padded by half the width so the round end caps are covered.
    int xa = int(std::floor(std::min(x0, x1) - r)), xb = int(std::ceil(std::max(x0, x1) + r));
    int ya = int(std::floor(std::min(y0, y1) - r)), yb = int(std::ceil(std::max(y0, y1) + r));
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // Projects the pixel centre onto the segment and clamps it to the ends; that clamp
            // gives the round caps. A zero-length segment falls back to t = 0 and draws a disk of
            // radius r.
            double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) Plot(x, y, c);
        }
    }
}

void Canvas::Polygon(const std::vector<Point>& points, uint32_t c) {
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> xs;
    // Scans every row whose centre may fall inside the vertices' vertical extent.
    for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
        double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Counts an edge only when exactly one end is at or above the row centre. A vertex
            // lying on sy is then counted once, and horizontal edges are skipped, which also keeps
            // the divisor below non-zero.
            if ((a.y <= sy) == (b.y <= sy)) continue;
            xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // After sorting, crossings pair up as inside spans; an odd last crossing has no partner
        // and is ignored.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Like FillEllipse, this plots only pixels whose centres lie within the span.
            for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) Plot(x, y, c);
        }
    }
}

void Canvas::InkEllipse(double cx, double cy, double rx, double ry, uint32_t c) {
    // The ink disk, grown by one in each radius, is left as a one-pixel ring once the coloured
    // ellipse covers its middle.
    FillEllipse(cx, cy, rx + 1, ry + 1, kInk);
    FillEllipse(cx, cy, rx, ry, c);
}

void Canvas::InkLine(double x0, double y0, double x1, double y1, double w, uint32_t c) {
    // Adding 2 to the width leaves one pixel of ink on each side of the coloured stroke.
    Line(x0, y0, x1, y1, w + 2, kInk);
    Line(x0, y0, x1, y1, w, c);
}

void Canvas::Glow(double cx, double cy, double rx, double ry, uint32_t colour, double power) {
    int xa = int(std::floor(cx - rx)), xb = int(std::ceil(cx + rx));
    int ya = int(std::floor(cy - ry)), yb = int(std::ceil(cy + ry));
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            // Distance is measured in units of the radii, so d = 1 is the ellipse rim.
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1) continue;
            // The weight k is 1 at the centre and 0 at the rim. A larger power concentrates the
            // light toward the centre; for example, at d = 0.5 the weight is 0.5 with power 1 and
            // 0.25 with power 2.
            double k = std::pow(1 - d, power);
            Add(x, y, int(R(colour) * k), int(G(colour) * k), int(B(colour) * k));
        }
    }
}

void Canvas::Outline() {
    int w = cx1_ - cx0_, h = cy1_ - cy0_;
    if (w <= 0 || h <= 0) return;
    // The clip area is copied first, so tests read the pixels as they were before any ink was
    // added in this pass.
    std::vector<uint32_t> snap(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) std::copy(Row(cy0_ + y) + cx0_, Row(cy0_ + y) + cx1_, snap.begin() + size_t(y) * w);
    // Pixels outside the clip count as empty, and existing ink does not count as solid, so
    // repeated calls do not thicken the outline.
    auto solid = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        uint32_t p = snap[size_t(y) * w + x];
        return p != kClear && p != kInk;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (snap[size_t(y) * w + x] != kClear) continue;
            if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)) Row(cy0_ + y)[cx0_ + x] = kInk;
        }
    }
}

}  // namespace builder

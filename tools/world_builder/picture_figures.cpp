// The figures of the fights and conversations: 33 sprite sets of four sheets
// each (a on foot, b mounted, c and d the showier dress of a person whose
// skill gives effect 130), the weapon cells (buki00), the horse cells
// (uma00) and the ships of naval engagements (hune00).
//
// Every figure sheet is 12 cells of 28 x 36 in one column; unmirrored
// figures face left. The cells (the bodyCell words of data\anip00.dat, in
// animations.tsv, pick them):
//    0 standing                      6 lunging strike
//    1 walking, left foot forward    7 kneeling
//    2 walking, right foot forward   8 drawing a bow
//    3 reeling from a blow           9 aiming a gun
//    4 arms raised to strike/throw  10 talking, a hand raised
//    5 swinging through             11 limp, head bowed (turned 90 degrees: fallen)
// On foot the feet stand on row 34 and the hands are empty: the weapon is
// its own cell. A mounted sheet (b, d) shows the rider astride with his
// seat at (14, 24) of every cell; the saddle of every horse cell is at
// (28, 14).
//
// Weapon cells (15 x 32, upright, the hand at the centre (7.5, 16)): 0 sword,
// 1 spear, 2 bow (string towards the figure), 3 gun, 4 glaive, 5 empty (a
// figure with nothing in its hands); both layouts at once, cell k at
// (0, 32k) and at (15k, 0). Horse cells (52 x 40, facing left): 0 standing,
// 1 and 2 galloping, also both ways. Ship cells (52 x 60, one column): the
// crew of a boat in the figure cell's pose; 3 rocked by a blow, 11 sinking.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/world_builder/picture_canvas.h"

namespace builder {

namespace {

enum Dress { kArmour, kHakama, kRobe, kShort, kNinja };
enum Head { kHelmet, kCrestHelmet, kHornedHelmet, kJingasa, kTopknot, kLongHair, kHood, kMask, kEboshi, kShaved,
            kHeadband, kWildHair, kZukin, kKasa };

struct Look {
    Dress dress;
    Head head;
    uint32_t body;   // armour, robe or top
    uint32_t trim;   // lacing, sash, sleeves
    uint32_t legs;   // trousers or hakama
    uint32_t gear;   // helmet, hat or hair
    uint32_t banner; // 0: no banner on the back
    bool female;
    bool broad;
    bool wings;      // the winged shoulders of formal dress
};

const uint32_t kSkin = Rgb(236, 196, 150);
const uint32_t kHair = Rgb(44, 36, 34);
const uint32_t kIron = Rgb(92, 96, 112);
const uint32_t kGold = Rgb(236, 192, 72);

// One look per sprite-set file 00-32 (see the asset table for who wears it).
const Look kLooks[33] = {
    {kArmour, kHelmet, Rgb(184, 64, 52), Rgb(236, 214, 160), Rgb(84, 84, 110), kIron, Rgb(240, 240, 236), false, false, false},   // 00 samurai
    {kArmour, kJingasa, Rgb(126, 96, 66), Rgb(200, 180, 130), Rgb(150, 130, 100), Rgb(84, 80, 86), Rgb(236, 228, 200), false, false, false},  // 01 foot soldier
    {kShort, kWildHair, Rgb(140, 112, 80), Rgb(96, 80, 60), kSkin, kHair, 0, false, false, false},   // 02 rough man, bandit
    {kHakama, kHeadband, Rgb(206, 96, 116), Rgb(240, 240, 236), Rgb(112, 62, 92), kHair, 0, true, false, false},  // 03 woman of arms
    {kHakama, kTopknot, Rgb(104, 116, 150), Rgb(220, 214, 200), Rgb(126, 120, 112), kHair, 0, false, false, false},  // 04 masterless man
    {kRobe, kLongHair, Rgb(222, 152, 164), Rgb(176, 60, 80), Rgb(222, 152, 164), kHair, 0, true, false, false},  // 05 woman
    {kNinja, kMask, Rgb(52, 58, 96), Rgb(84, 92, 136), Rgb(52, 58, 96), Rgb(52, 58, 96), 0, false, false, false},  // 06 ninja
    {kNinja, kMask, Rgb(96, 58, 108), Rgb(140, 96, 150), Rgb(96, 58, 108), Rgb(96, 58, 108), 0, true, false, false},  // 07 kunoichi
    {kRobe, kHood, Rgb(74, 74, 86), Rgb(226, 226, 222), Rgb(74, 74, 86), Rgb(236, 236, 232), 0, false, false, false},  // 08 warrior monk
    {kHakama, kLongHair, Rgb(244, 244, 240), Rgb(206, 60, 52), Rgb(206, 48, 44), kHair, 0, true, false, false},  // 09 shrine maiden
    {kHakama, kTopknot, Rgb(206, 196, 168), Rgb(86, 108, 156), Rgb(86, 108, 156), kHair, 0, false, false, true},  // 10 lord, formal dress
    {kRobe, kLongHair, Rgb(204, 64, 76), kGold, Rgb(204, 64, 76), kHair, 0, true, false, false},  // 11 lady
    {kHakama, kTopknot, Rgb(96, 140, 96), Rgb(214, 204, 170), Rgb(132, 100, 72), kHair, 0, false, false, false},  // 12 man in green
    {kArmour, kHeadband, Rgb(176, 74, 112), Rgb(240, 220, 170), Rgb(110, 70, 96), kHair, 0, true, false, false},  // 13 lady in armour
    {kRobe, kShaved, Rgb(72, 72, 84), Rgb(196, 156, 64), Rgb(72, 72, 84), kSkin, 0, false, false, false},  // 14 monk
    {kArmour, kHeadband, Rgb(100, 114, 160), Rgb(226, 214, 170), Rgb(90, 90, 110), kHair, Rgb(230, 200, 80), false, false, false},  // 15 retainer in armour
    {kRobe, kTopknot, Rgb(164, 124, 82), Rgb(96, 74, 56), Rgb(164, 124, 82), kHair, 0, false, false, false},  // 16 townsman
    {kArmour, kCrestHelmet, Rgb(160, 44, 44), kGold, Rgb(70, 70, 90), Rgb(70, 72, 86), 0, false, false, false},  // 17 lord in armour
    {kRobe, kEboshi, Rgb(136, 96, 170), Rgb(236, 230, 240), Rgb(136, 96, 170), Rgb(44, 44, 54), 0, false, false, false},  // 18 court noble
    {kArmour, kHornedHelmet, Rgb(100, 86, 72), Rgb(200, 60, 50), Rgb(72, 66, 62), Rgb(74, 70, 70), 0, false, true, false},  // 19 strongman
    {kHakama, kLongHair, Rgb(236, 236, 230), Rgb(120, 40, 40), Rgb(70, 72, 96), kHair, 0, false, false, false},  // 20 swordsman
    {kArmour, kHelmet, Rgb(70, 100, 170), Rgb(236, 220, 170), Rgb(60, 64, 90), kIron, Rgb(236, 236, 236), false, false, false},  // 21
    {kArmour, kHeadband, Rgb(80, 130, 84), Rgb(230, 214, 160), Rgb(84, 84, 84), kHair, 0, false, false, false},  // 22
    {kRobe, kZukin, Rgb(70, 96, 80), Rgb(176, 150, 110), Rgb(70, 96, 80), Rgb(120, 100, 80), 0, false, false, false},  // 23 man of letters
    {kHakama, kJingasa, Rgb(120, 84, 64), Rgb(210, 200, 180), Rgb(86, 86, 104), Rgb(60, 60, 66), 0, false, false, false},  // 24
    {kArmour, kHelmet, Rgb(126, 84, 150), Rgb(226, 210, 170), Rgb(70, 64, 84), kIron, Rgb(220, 80, 60), false, false, false},  // 25
    {kHakama, kTopknot, Rgb(140, 110, 84), Rgb(200, 190, 170), Rgb(110, 100, 90), Rgb(180, 180, 184), 0, false, false, false},  // 26 old man
    {kHakama, kTopknot, Rgb(196, 70, 60), Rgb(236, 230, 210), Rgb(74, 74, 96), kHair, 0, false, false, false},  // 27 young man
    {kArmour, kHelmet, Rgb(200, 160, 60), Rgb(120, 60, 40), Rgb(90, 80, 70), kIron, Rgb(60, 90, 160), false, false, false},  // 28
    {kRobe, kEboshi, Rgb(244, 244, 240), Rgb(120, 80, 150), Rgb(244, 244, 240), Rgb(44, 44, 54), 0, true, false, false},  // 29 diviner
    {kRobe, kLongHair, Rgb(126, 166, 206), Rgb(236, 230, 210), Rgb(126, 166, 206), kHair, 0, true, false, false},  // 30 woman in blue
    {kHakama, kTopknot, Rgb(150, 96, 64), Rgb(70, 60, 56), Rgb(120, 110, 96), kHair, 0, false, false, false},  // 31
    {kShort, kKasa, Rgb(120, 130, 110), Rgb(200, 190, 150), kSkin, Rgb(200, 176, 110), 0, false, false, false},  // 32 wanderer
};

// A pose: joints in cell coordinates (28 x 36, facing left).
struct Pose {
    Point hip, neck, head, kneeF, footF, kneeB, footB, elbowF, handF, elbowB, handB;
};

const Pose kPoses[12] = {
    // 0 standing
    {{15, 22}, {14, 12}, {13, 7}, {13, 28}, {12, 34}, {16, 28}, {17, 34}, {12, 17}, {11, 21}, {17, 17}, {17, 21}},
    // 1 walking, left foot forward
    {{15, 22}, {14, 12}, {13, 7}, {12, 28}, {9, 34}, {17, 28}, {19, 34}, {15, 17}, {17, 21}, {12, 17}, {10, 20}},
    // 2 walking, right foot forward
    {{15, 22}, {14, 12}, {13, 7}, {17, 28}, {19, 34}, {13, 28}, {10, 34}, {11, 17}, {9, 20}, {17, 17}, {18, 21}},
    // 3 reeling
    {{16, 23}, {18, 13}, {19, 8}, {13, 28}, {11, 34}, {18, 29}, {21, 34}, {14, 13}, {11, 10}, {21, 16}, {23, 13}},
    // 4 arms raised
    {{15, 22}, {15, 12}, {14, 7}, {12, 28}, {10, 34}, {17, 28}, {19, 34}, {15, 8}, {17, 4}, {18, 9}, {18, 5}},
    // 5 swinging through
    {{14, 22}, {12, 13}, {10, 8}, {10, 28}, {8, 34}, {17, 28}, {20, 34}, {8, 16}, {5, 20}, {10, 16}, {6, 21}},
    // 6 lunging strike
    {{15, 24}, {11, 15}, {9, 10}, {9, 28}, {6, 34}, {19, 29}, {23, 34}, {7, 15}, {3, 14}, {9, 16}, {4, 15}},
    // 7 kneeling
    {{16, 28}, {15, 18}, {14, 13}, {11, 28}, {11, 34}, {19, 33}, {23, 34}, {13, 23}, {11, 27}, {17, 23}, {14, 27}},
    // 8 drawing a bow
    {{15, 22}, {15, 12}, {14, 7}, {12, 28}, {10, 34}, {17, 28}, {19, 34}, {9, 13}, {4, 13}, {20, 13}, {17, 12}},
    // 9 aiming a gun
    {{16, 23}, {14, 13}, {12, 9}, {11, 28}, {9, 34}, {18, 29}, {21, 34}, {9, 15}, {5, 14}, {16, 17}, {11, 15}},
    // 10 talking
    {{15, 22}, {14, 12}, {13, 7}, {13, 28}, {12, 34}, {16, 28}, {17, 34}, {10, 16}, {7, 13}, {17, 17}, {17, 21}},
    // 11 limp
    {{14, 22}, {14, 12}, {12, 8}, {14, 28}, {14, 34}, {15, 28}, {15, 34}, {13, 17}, {13, 23}, {15, 17}, {15, 23}},
};

Point Add(Point a, double dx, double dy) { return {a.x + dx, a.y + dy}; }

void Limb(Canvas& c, Point a, Point b, Point d, double w, uint32_t colour) {
    c.Line(a.x, a.y, b.x, b.y, w, colour);
    c.Line(b.x, b.y, d.x, d.y, w, colour);
}

void DrawHead(Canvas& c, const Look& look, Point h, bool showy) {
    const uint32_t gear = look.gear;
    switch (look.head) {
        case kMask:
            c.FillEllipse(h.x, h.y, 3.8, 3.8, gear);
            c.FillRect(int(h.x) - 4, int(h.y) - 1, 4, 2, kSkin);
            c.Plot(int(h.x) - 3, int(h.y) - 1, kInk);
            if (look.female) c.Line(h.x + 3, h.y - 1, h.x + 6, h.y + 5, 1.6, gear);
            return;
        case kHood:
            c.FillEllipse(h.x + 0.5, h.y, 4.3, 4.3, gear);
            c.FillEllipse(h.x - 1.5, h.y + 0.5, 2.2, 2.6, kSkin);
            c.Plot(int(h.x) - 3, int(h.y), kInk);
            c.Line(h.x + 1, h.y + 3, h.x + 4, h.y + 7, 2.5, gear);
            return;
        default:
            break;
    }
    c.FillEllipse(h.x, h.y, 3.6, 3.8, kSkin);
    c.Plot(int(h.x) - 3, int(h.y), kInk);  // the eye, on the side it faces
    switch (look.head) {
        case kHelmet:
        case kCrestHelmet:
        case kHornedHelmet:
            c.FillEllipse(h.x + 0.5, h.y - 2, 4.6, 3.2, gear);
            c.Polygon({{h.x + 1, h.y - 1}, {h.x + 6, h.y + 1}, {h.x + 5.5, h.y + 4}, {h.x + 1, h.y + 2}}, gear);
            c.FillRect(int(h.x) - 4, int(h.y) - 1, 8, 1, Shade(gear, 150));
            if (look.head == kHornedHelmet) {
                c.Line(h.x - 2, h.y - 4, h.x - 5, h.y - 9, 1.5, Rgb(226, 220, 200));
                c.Line(h.x + 2, h.y - 4, h.x + 4, h.y - 9, 1.5, Rgb(226, 220, 200));
            } else if (look.head == kCrestHelmet || showy) {
                c.Line(h.x - 2, h.y - 4, h.x - 5, h.y - 10, 1.3, kGold);
                c.Line(h.x - 1, h.y - 4, h.x + 2, h.y - 10, 1.3, kGold);
            } else {
                c.Line(h.x - 2, h.y - 4, h.x - 4, h.y - 7, 1, kGold);
                c.Line(h.x - 1, h.y - 4, h.x + 1, h.y - 7, 1, kGold);
            }
            return;
        case kJingasa:
            c.Polygon({{h.x - 7, h.y - 0.5}, {h.x, h.y - 6}, {h.x + 7, h.y - 0.5}}, gear);
            c.Line(h.x - 6, h.y - 0.5, h.x + 6, h.y - 0.5, 1, Shade(gear, 160));
            return;
        case kKasa:
            c.Polygon({{h.x - 8, h.y}, {h.x, h.y - 5}, {h.x + 8, h.y}}, gear);
            c.Line(h.x - 4, h.y - 2, h.x + 4, h.y - 2, 1, Shade(gear, 200));
            return;
        case kTopknot:
            c.FillEllipse(h.x + 1.5, h.y - 1.5, 2.8, 2.6, gear);
            c.Line(h.x - 1, h.y - 4, h.x + 3, h.y - 4.5, 1.4, gear);
            return;
        case kLongHair:
            c.FillEllipse(h.x + 1.2, h.y - 1.2, 3.2, 3.0, gear);
            c.Line(h.x + 3, h.y, h.x + 5, h.y + 9, 2.2, gear);
            if (showy) c.Plot(int(h.x) + 1, int(h.y) - 4, kGold);
            return;
        case kEboshi:
            c.FillEllipse(h.x + 1.2, h.y - 1.5, 3, 2.6, kHair);
            c.Polygon({{h.x - 2, h.y - 3}, {h.x + 3, h.y - 3}, {h.x + 4, h.y - 10}, {h.x + 1, h.y - 11}}, gear);
            return;
        case kShaved:
            c.FillEllipse(h.x + 0.5, h.y - 2, 3.2, 2, Shade(kSkin, 236));
            return;
        case kHeadband:
            c.FillEllipse(h.x + 1.2, h.y - 1.5, 3, 2.6, gear);
            if (look.female) c.Line(h.x + 3, h.y - 1, h.x + 6, h.y + 6, 2, gear);
            c.Line(h.x - 3.5, h.y - 2, h.x + 3.5, h.y - 2.5, 1.3, Rgb(240, 240, 236));
            c.Line(h.x + 3.5, h.y - 2.5, h.x + 6, h.y - 1, 1, Rgb(240, 240, 236));
            return;
        case kWildHair:
            c.FillEllipse(h.x + 1.2, h.y - 1.5, 3.4, 3, gear);
            for (int k = 0; k < 4; ++k) c.Line(h.x - 1 + k * 1.6, h.y - 3.5, h.x - 2 + k * 2.2, h.y - 6, 1, gear);
            c.Line(h.x - 3.5, h.y + 2.5, h.x - 1, h.y + 3.5, 1, gear);  // beard
            return;
        case kZukin:
            c.FillEllipse(h.x + 0.8, h.y - 2, 4, 3, gear);
            return;
        default:
            return;
    }
}

// Draws one figure cell; the canvas origin is the cell's corner.
void DrawFigure(Canvas& c, const Look& look, const Pose& p0, bool mounted, bool showy) {
    Pose p = p0;
    const double broad = look.broad ? 1.4 : 0;
    if (mounted) {
        // The seat at (14, 24): the upper body keeps its pose, the legs sit
        // astride (only the near leg shows).
        double dx = 14 - p.hip.x, dy = 24 - p.hip.y;
        for (Point* q : {&p.hip, &p.neck, &p.head, &p.elbowF, &p.handF, &p.elbowB, &p.handB}) *q = Add(*q, dx, dy);
        p.kneeF = {9, 26};
        p.footF = {10.5, 32};
    }
    const uint32_t top = look.body, trim = showy ? kGold : look.trim;
    const uint32_t sleeve = look.dress == kArmour ? Shade(top, 220) : top;
    const uint32_t legs = look.legs;
    Point back = Add(p.neck, 3, 2);
    // Banner on the back, behind everything.
    if (look.banner != 0 || (showy && look.dress == kArmour)) {
        double ux = p.neck.x - p.hip.x, uy = p.neck.y - p.hip.y, len = std::hypot(ux, uy);
        ux /= len;
        uy /= len;
        Point tip = Add(back, ux * 13, uy * 13);
        c.Line(back.x, back.y, tip.x, tip.y, 1, Rgb(150, 110, 70));
        uint32_t flag = look.banner != 0 ? look.banner : Rgb(200, 40, 48);
        c.Polygon({{tip.x + 1, tip.y}, {tip.x + 7, tip.y}, {tip.x + 7 - ux, tip.y + 11}, {tip.x + 1 - ux, tip.y + 11}}, flag);
        c.FillEllipse(tip.x + 4, tip.y + 5, 1.6, 1.6, showy ? kGold : Shade(flag, 140));
    }
    // Showier dress: a crimson mantle over the back.
    if (showy && look.dress != kNinja) {
        c.Polygon({{p.neck.x + 1, p.neck.y}, {p.neck.x + 4.5, p.neck.y + 1}, {p.hip.x + 6, p.hip.y + 4}, {p.hip.x + 1, p.hip.y + 3}},
                  Rgb(186, 40, 52));
    }
    // Far limbs, darker.
    bool robe = look.dress == kRobe;
    if (!mounted && !robe) {
        double w = look.dress == kHakama ? 4.5 : 3.4 + broad;
        Limb(c, p.hip, p.kneeB, p.footB, w, Shade(legs, 190));
        c.FillRect(int(p.footB.x) - 2, int(p.footB.y) - 1, 4, 2, Rgb(70, 60, 50));
    }
    Limb(c, Add(p.neck, 1, 2), p.elbowB, p.handB, 2.6 + broad / 2, Shade(sleeve, 180));
    c.FillEllipse(p.handB.x, p.handB.y, 1.3, 1.3, Shade(kSkin, 200));
    // Near leg, or the robe's skirt down to the feet.
    if (robe && !mounted) {
        double left = std::min({p.footF.x, p.footB.x, p.kneeF.x}) - 2.5, right = std::max(p.footF.x, p.footB.x) + 2.5;
        double bottom = std::max(p.footF.y, p.footB.y);
        c.Polygon({{p.hip.x - 4, p.hip.y - 2}, {p.hip.x + 4, p.hip.y - 2}, {right, bottom}, {left, bottom}}, top);
        c.Line(left + 1, bottom - 1, right - 1, bottom - 1, 1.2, Shade(top, 170));
        c.FillRect(int(p.footF.x) - 2, int(bottom) - 1, 3, 1, Rgb(236, 230, 220));
    } else {
        double w = look.dress == kHakama ? 4.5 : 3.4 + broad;
        if (mounted && robe) w = 4;
        Limb(c, p.hip, p.kneeF, p.footF, w, legs);
        uint32_t foot = look.dress == kNinja ? legs : Rgb(226, 220, 200);
        c.FillRect(int(p.footF.x) - 2, int(p.footF.y) - 1, 4, 2, foot);
    }
    // Torso.
    double tw = (look.dress == kNinja ? 5.5 : look.female ? 6 : 7) + broad * 1.5;
    c.Line(p.hip.x, p.hip.y - 1, p.neck.x, p.neck.y + 1, tw, top);
    switch (look.dress) {
        case kArmour: {
            // Laced plates across the chest and the skirt of plates at the hips.
            for (int k = 1; k <= 3; ++k) {
                double f = k / 4.0;
                double x = p.hip.x + (p.neck.x - p.hip.x) * f, y = p.hip.y - 1 + (p.neck.y - p.hip.y + 2) * f;
                c.Line(x - tw / 2 + 1, y, x + tw / 2 - 1, y, 1, trim);
            }
            c.Polygon({{p.hip.x - 4 - broad, p.hip.y - 2}, {p.hip.x + 4 + broad, p.hip.y - 2}, {p.hip.x + 5 + broad, p.hip.y + 4},
                       {p.hip.x - 5 - broad, p.hip.y + 4}},
                      Shade(top, 210));
            c.Line(p.hip.x - 4, p.hip.y + 1, p.hip.x + 4, p.hip.y + 1, 1, trim);
            break;
    }
    case kHakama:
    case kRobe:
    case kShort:
        // A sash at the waist, a collar of the under-robe.
        c.Line(p.hip.x - 3, p.hip.y - 2.5, p.hip.x + 3, p.hip.y - 2.5, 1.6, trim);
        c.Line(p.neck.x - 1.5, p.neck.y + 1, p.neck.x + 0.5, p.neck.y + 4, 1, look.dress == kShort ? trim : Rgb(240, 236, 226));
        if (look.dress == kShort) {
            c.Polygon({{p.hip.x - 4, p.hip.y - 2}, {p.hip.x + 4, p.hip.y - 2}, {p.hip.x + 5, p.hip.y + 3}, {p.hip.x - 5, p.hip.y + 3}}, top);
        }
        break;
    case kNinja:
        c.Line(p.hip.x - 2.5, p.hip.y - 2.5, p.hip.x + 2.5, p.hip.y - 2.5, 1.2, trim);
        break;
    }
    if (look.wings || (showy && look.dress == kHakama)) {
        uint32_t wing = look.wings ? look.trim : Rgb(186, 40, 52);
        c.Polygon({{p.neck.x - 5, p.neck.y}, {p.neck.x + 5, p.neck.y}, {p.neck.x + 2, p.neck.y + 5}, {p.neck.x - 2, p.neck.y + 5}}, wing);
    }
    if (look.dress == kArmour) {
        // The shoulder guard of the near arm.
        c.Polygon({{p.neck.x - 3, p.neck.y + 1}, {p.neck.x + 1, p.neck.y + 1}, {p.neck.x + 0.5, p.neck.y + 6}, {p.neck.x - 3.5, p.neck.y + 6}},
                  Shade(top, 235));
        c.Line(p.neck.x - 3, p.neck.y + 3.5, p.neck.x + 0.5, p.neck.y + 3.5, 1, trim);
    }
    DrawHead(c, look, p.head, showy);
    // Near arm last.
    Limb(c, Add(p.neck, -1, 2), p.elbowF, p.handF, 2.6 + broad / 2, sleeve);
    c.FillEllipse(p.handF.x, p.handF.y, 1.4, 1.4, kSkin);
}

void DrawFigureSheets(PictureWriter& out) {
    const char kSuffix[4] = {'a', 'b', 'c', 'd'};
    for (int set = 0; set < 33; ++set) {
        for (int s = 0; s < 4; ++s) {
            Canvas c(28, 432);
            bool mounted = s == 1 || s == 3, showy = s >= 2;
            for (int cell = 0; cell < 12; ++cell) {
                c.Clip(0, cell * 36, 28, 36);
                c.Origin(0, cell * 36);
                DrawFigure(c, kLooks[set], kPoses[cell], mounted, showy);
                c.Origin(0, 0);
                c.Outline();
            }
            char name[40];
            std::snprintf(name, sizeof name, "gdata\\g00\\ky%02d%c.gdat", set, kSuffix[s]);
            out.Write(name, c);
        }
    }
}

// --- weapons, horses, ships ---------------------------------------------------

void DrawWeapon(Canvas& c, int kind) {
    // Upright in a 15 x 32 cell, the hand at the centre (7.5, 16).
    const uint32_t steel = Rgb(214, 220, 232), wood = Rgb(140, 96, 56), grip = Rgb(70, 56, 80);
    switch (kind) {
        case 0:  // sword: blade up, the grip in the hand
            c.Line(7.5, 3, 7.5, 14, 2, steel);
            c.Line(7.5, 2, 8.5, 4, 1, steel);
            c.FillRect(5, 14, 6, 2, kGold);
            c.Line(7.5, 16.5, 7.5, 21, 2, grip);
            break;
        case 1:  // spear, held at the middle of its shaft
            c.Line(7.5, 7, 7.5, 31, 1.6, wood);
            c.Polygon({{7.5, 0.5}, {9.3, 5}, {7.5, 8}, {5.7, 5}}, steel);
            c.FillRect(6, 8, 3, 1, kGold);
            break;
        case 2:  // bow, its belly away from the figure, the string towards it
            for (int y = 1; y < 31; ++y) {
                double t = (y - 16) / 15.0;
                double x = 4 + 5 * t * t;
                c.FillRect(int(x), y, 2, 1, wood);
            }
            c.Line(9.5, 1.5, 9.5, 30.5, 0.8, Rgb(236, 230, 210));
            c.FillRect(4, 15, 2, 3, grip);
            break;
        case 3:  // matchlock gun, muzzle up
            c.Line(7.5, 1, 7.5, 20, 2, Rgb(120, 120, 130));
            c.Line(7.5, 12, 7.5, 29, 3, wood);
            c.Polygon({{6, 22}, {10, 22}, {11, 31}, {5.5, 31}}, wood);
            c.FillRect(9, 17, 2, 2, kGold);
            break;
        case 4:  // glaive: a curved blade on a long shaft
            c.Line(7.5, 9, 7.5, 31, 1.6, wood);
            c.Polygon({{7, 1}, {9.5, 3}, {9, 9}, {6, 10}}, steel);
            c.FillRect(6, 10, 3, 1, kGold);
            break;
        default:  // 5: nothing in the hands, all see-through
            return;
    }
    c.Outline();
}

void DrawHorse(Canvas& c, int cell) {
    // Facing left; the saddle at (28, 14).
    const uint32_t coat = Rgb(150, 98, 58), dark = Rgb(110, 70, 42), mane = Rgb(60, 44, 36), hoof = Rgb(70, 60, 50);
    struct Leg {
        double hx, kx, ky, fx;
    };
    Leg legs[4];
    if (cell == 0) {
        legs[0] = {16, 15, 30, 15};
        legs[1] = {19, 19, 30, 19};
        legs[2] = {36, 37, 30, 38};
        legs[3] = {39, 40, 30, 41};
    } else if (cell == 1) {  // stretched out
        legs[0] = {16, 10, 28, 6};
        legs[1] = {19, 14, 29, 11};
        legs[2] = {36, 42, 29, 47};
        legs[3] = {39, 45, 28, 50};
    } else {  // gathered under the body
        legs[0] = {16, 20, 28, 23};
        legs[1] = {19, 22, 30, 20};
        legs[2] = {36, 31, 29, 29};
        legs[3] = {39, 34, 30, 33};
    }
    double lift = cell == 2 ? -1 : 0;
    // Far legs darker, behind.
    for (int k : {1, 3}) {
        c.Line(legs[k].hx, 22 + lift, legs[k].kx, legs[k].ky, 3, dark);
        c.Line(legs[k].kx, legs[k].ky, legs[k].fx, 37, 2.4, dark);
        c.FillRect(int(legs[k].fx) - 1, 37, 3, 2, hoof);
    }
    // Tail, body, neck, head.
    c.Line(41, 14 + lift, 47, 16 + lift, 3, mane);
    c.Line(47, 16 + lift, 48, 26 + lift, 2.5, mane);
    c.FillEllipse(28, 19 + lift, 14, 7, coat);
    c.Line(17, 17 + lift, 11, 8 + lift, 6, coat);
    c.Polygon({{7, 4 + lift}, {13, 5 + lift}, {8, 14 + lift}, {3, 12 + lift}}, coat);
    c.FillEllipse(4.5, 12 + lift, 2.5, 2, Shade(coat, 200));
    c.Line(12, 4 + lift, 20, 13 + lift, 2, mane);
    c.Line(11, 3 + lift, 11, 1 + lift, 1.5, coat);  // ear
    c.Plot(8, 7 + int(lift), kInk);
    // Saddle and cloth.
    c.FillRect(24, 12 + int(lift), 9, 3, Rgb(120, 40, 36));
    c.FillRect(25, 15 + int(lift), 7, 6, Rgb(190, 60, 50));
    c.Line(20, 15 + lift, 13, 12 + lift, 1, Rgb(190, 60, 50));
    for (int k : {0, 2}) {
        c.Line(legs[k].hx, 22 + lift, legs[k].kx, legs[k].ky, 3.2, coat);
        c.Line(legs[k].kx, legs[k].ky, legs[k].fx, 37, 2.6, coat);
        c.FillRect(int(legs[k].fx) - 1, 37, 3, 2, hoof);
    }
    c.Outline();
}

// A boat seen from the side, bow to the left, the water line near the
// bottom, its crew in the figure cell's pose: bobbing with the walking
// cells, rocked by a blow (3), low in the water (7), sinking (11).
void DrawShip(Canvas& c, int cell) {
    const double kTilt[12] = {0, 0.03, -0.03, -0.1, 0, 0, 0, 0, 0, 0, 0, 0.22};
    const double kSink[12] = {0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 14};
    double tilt = kTilt[cell], sink = kSink[cell], shake = cell == 3 ? 1.5 : 0;
    auto Y = [&](double x, double y) { return y + sink + (26 - x) * -tilt; };
    const uint32_t hull = Rgb(150, 104, 62), rail = Rgb(110, 74, 44);
    // Sail with the side's device behind the crew.
    if (cell != 11) {
        c.Line(34 + shake, Y(34, 42), 34 + shake, Y(34, 6), 1.5, Rgb(120, 84, 52));
        c.Polygon({{35 + shake, Y(35, 8)}, {46 + shake, Y(46, 8)}, {46 + shake, Y(46, 30)}, {35 + shake, Y(35, 30)}},
                  Rgb(236, 230, 212));
        for (int k = 1; k < 4; ++k) c.Line(35 + shake, Y(35, 8 + k * 5.5), 46 + shake, Y(46, 8 + k * 5.5), 1, Rgb(200, 190, 170));
        c.Polygon({{40.5 + shake, Y(40.5, 14)}, {44 + shake, Y(44, 19)}, {40.5 + shake, Y(40.5, 24)}, {37 + shake, Y(37, 19)}},
                  Rgb(60, 80, 150));
    }
    // The crew: two foot soldiers, drawn small, their legs behind the side.
    Canvas crew(28, 36);
    DrawFigure(crew, kLooks[1], kPoses[cell], false, false);
    for (int k = 0; k < 2; ++k) {
        double ox = 6 + k * 12 + shake, oy = 17;
        for (int y = 0; y < 36; ++y) {
            for (int x = 0; x < 28; ++x) {
                uint32_t p = crew.Get(x, y);
                if (p == kClear) continue;
                int dx = int(ox + x * 0.7), dy = int(Y(ox + x * 0.7, oy + y * 0.7));
                c.Plot(dx, dy, p);
            }
        }
    }
    // Hull: a long low body with a raised bow.
    std::vector<Point> body = {{2, Y(2, 34)}, {10, Y(10, 40)}, {48, Y(48, 40)}, {50, Y(50, 36)}, {44, Y(44, 52)}, {10, Y(10, 52)}};
    for (Point& q : body) q.x += shake;
    c.Polygon(body, hull);
    c.Line(8 + shake, Y(8, 40), 49 + shake, Y(49, 40), 2, rail);
    c.Line(10 + shake, Y(10, 46), 46 + shake, Y(46, 46), 1, rail);
    for (int x = 12; x < 46; x += 8) c.Line(x + shake, Y(x, 41), x + shake, Y(x, 50), 1, rail);
    // Oars, swinging with the rowing cells.
    for (int k = 0; k < 3; ++k) {
        double x = 16 + k * 10, swing = (cell == 1 || cell == 4) ? 3 : (cell == 2 || cell == 5) ? -3 : 0;
        if (sink < 10) c.Line(x + shake, Y(x, 47), x - 4 + swing + shake, Y(x, 57), 1.2, Rgb(190, 150, 100));
    }
    if (cell == 3) {  // spray where the blow landed
        for (int k = 0; k < 4; ++k) c.FillEllipse(8 + k * 3, Y(8, 36) - k % 2 * 3, 1.5, 1.5, Rgb(210, 230, 246));
    }
    if (cell == 11) {  // the water closing over the stern
        for (int x = 0; x < 52; x += 4) c.Line(x, 51, x + 3, 50, 1, Rgb(170, 200, 226));
    }
    c.Outline();
}

void DrawGear(PictureWriter& out) {
    // Weapons: both layouts at once, cell k at (0, 32k) and at (15k, 0).
    Canvas weapons(90, 192);
    for (int k = 0; k < 6; ++k) {
        for (int layout = 0; layout < 2; ++layout) {
            int x = layout == 0 ? 0 : 15 * k, y = layout == 0 ? 32 * k : 0;
            weapons.Clip(x, y, 15, 32);
            weapons.Origin(x, y);
            DrawWeapon(weapons, k);
        }
    }
    weapons.Origin(0, 0);
    weapons.NoClip();
    out.Write("gdata\\g00\\buki00.gdat", weapons);

    Canvas horses(156, 120);
    for (int k = 0; k < 3; ++k) {
        for (int layout = 0; layout < 2; ++layout) {
            int x = layout == 0 ? 0 : 52 * k, y = layout == 0 ? 40 * k : 0;
            horses.Clip(x, y, 52, 40);
            horses.Origin(x, y);
            DrawHorse(horses, k);
        }
    }
    horses.Origin(0, 0);
    horses.NoClip();
    out.Write("gdata\\g00\\uma00.gdat", horses);

    Canvas ships(52, 720);
    for (int k = 0; k < 12; ++k) {
        ships.Clip(0, 60 * k, 52, 60);
        ships.Origin(0, 60 * k);
        DrawShip(ships, k);
    }
    ships.Origin(0, 0);
    ships.NoClip();
    out.Write("gdata\\g00\\hune00.gdat", ships);
}

}  // namespace

void DrawFigurePictures(PictureWriter& out) {
    DrawFigureSheets(out);
    DrawGear(out);
}

}  // namespace builder

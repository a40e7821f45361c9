#include "combat/tactic_timelines.h"

#include <array>
#include <cstdint>

#include "combat/basic_effects.h"
#include "combat/effect_blocks.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/scene_camera.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "world/engagement_records.h"

namespace {

// What one step of a timeline does; the comments give the arguments a-e.
enum class Op : int8_t {
    veil,       // the background goes black for the pass
    sound,      // a: sound effect
    glow,       // a: tint; the camera on the officer, two glow particles at his figure
    burst,      // a: start frame, b: tint; the tactic's launch burst, run every pass
    ownPose,    // a: pose of the officer's own figure (not on a ship)
    cry,        // a: speech situation, b: window style, c: frames; the officer calls out
    targetCry,  // the same, the target's officer answering
    camActing,
    camTarget,
    camTargetSide,
    shift,   // after camTargetSide: the view a hundred pixels further into the target's side
    impact,  // the tactic's rule
    fallen,
    done,
    ally,
    giveTurnBack,  // the end of the rally prelude
    launch,        // a: kind, b: frames, c: repeats, d: own figure too, e: param2
    sideLaunch,    // the same for every able member
    hit,           // a: kind, b: repeats, c: frames; impacts on the target
    flinch,        // a: frames; the target's figures
    sparks,        // a: count; on the target
    star,          // on the target
    struckReact,   // a: flinch frames, b: star, c: sparks; on every struck combatant in turn
    reel,          // a: kind, b: frames, c: repeats
    sideReel,      // a: kind, b: frames, c: repeats, d: sparks
    streaks,       // a: tint, b: speed
    dash,
    chargeAcross,
    aura,          // a: tint; on the officer's figures
    sideAuras,     // a: untinted alpha, b: tint; over every able member
    ghosts,        // a: tint, b: pose
    step,          // a: x, b: y, c: speed; the troops step toward the enemy
    flank,         // a: flank point 1, 2 or 3, b: speed; the troops walk there, the record keeps the mover
    waitMover,     // the clock stays while that mover walks
    figuresPose,   // a: pose, b: 1 leaves the officer's own figure, c: 1 leaves ships
    figuresFade,   // a: alpha lost per pass
    figuresAlpha,  // a: alpha
    cannon,
    gatherLight,  // the great tactic's converging particles and glow
    raysRise,     // the great tactic's rays and flash
    greatBlast,   // the great tactic's flashes, outward particles and star on the target
    mirages,
    smokePuffs,
    confusion,
    mirageFlashes,
    stormGlow,
    stormBlast,
    blades,
    throwMissiles,
    blooms,
};

// When a step runs within its frames.
enum class When : int8_t { always, phase0, phase1, phase2, notBlocked };

struct Step {
    int16_t from, to;
    Op op;
    When when;
    int16_t a, b, c, d, e;
};

constexpr int16_t Word(int v) { return static_cast<int16_t>(v); }

constexpr Step At(int frame, Op op, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0) {
    return Step{Word(frame), Word(frame), op, When::always, Word(a), Word(b), Word(c), Word(d), Word(e)};
}
constexpr Step Span(int from, int to, Op op, int a = 0, int b = 0, int c = 0) {
    Step s = At(from, op, a, b, c);
    s.to = Word(to);
    return s;
}
constexpr Step If(When when, Step s) {
    s.when = when;
    return s;
}

// Sounds of the timelines.
enum : int {
    kNoSound = -1,
    soundSideLaunch = 3,
    soundStroke = 12,
    soundOpening = 11,
    soundSideImpact = 21,
    soundOfficerImpact = 22,
    soundGreatRise = 24,
    soundChargeAcross = 25,
    soundGreatBlast = 26,
    soundLeap = 29,
    soundChargeCry = 30,
};

// Launch or impact kind 0: the one the officer's troops play.
const int launchOwn = 0;

// The tables keep a frame's steps on one line.
// clang-format off
const Step kCharge[] = {
    At(0, Op::sound, soundOpening), At(0, Op::glow, 5), Span(0, 11, Op::veil),
    At(3, Op::cry, lineAllOutAttack, 1, 25),
    At(12, Op::sound, soundChargeCry), At(12, Op::aura, 5),
    At(22, Op::camActing), At(22, Op::launch, launchOwn, 8, 3, 1, 0),
    At(35, Op::sound, soundOfficerImpact), At(35, Op::impact), At(35, Op::camTarget), At(35, Op::flinch, 16),
    At(35, Op::hit, launchOwn, 20, 8), At(35, Op::sparks, 3),
    At(40, Op::fallen),
    At(55, Op::done), At(55, Op::ally),
};

// The volley's ten waves land from 47 to 83, the losses counted at 60.
const Step kRangedVolley[] = {
    At(0, Op::camActing),
    At(1, Op::cry, lineHoldFire, 0, 23),
    At(25, Op::cry, lineOpenFire, 1, 35), Span(25, 89, Op::veil), Span(25, 39, Op::burst, 25, 5),
    Span(30, 75, Op::streaks, 5, 40),
    At(45, Op::sideLaunch, effectGunShot, 6, 6, 1, 0),
    If(When::phase0, Span(47, 86, Op::reel, effectShotBurst, 10, 3)),
    At(60, Op::impact), At(60, Op::camTargetSide),
    At(75, Op::fallen),
    At(100, Op::done),
};

const Step kCannonShot[] = {
    At(0, Op::camActing), At(0, Op::cannon), At(0, Op::ownPose, 12), At(3, Op::ownPose, 8),
    At(15, Op::camTarget),
    At(26, Op::impact), At(26, Op::camTarget), At(26, Op::struckReact, 20, 0, 0),
    At(35, Op::fallen),
    At(55, Op::done),
};

// A strike the target's skill cut off shows no reeling on his troops.
const Step kArrowAttack[] = {
    At(0, Op::sound, soundOpening), At(0, Op::glow, 5), Span(0, 11, Op::veil), At(0, Op::ownPose, 12),
    At(3, Op::ownPose, 8),
    At(1, Op::cry, lineArchersLoose, 1, 35),
    At(15, Op::launch, effectArcherShot, 6, 3, 0, 1),
    At(35, Op::sound, soundOfficerImpact), At(35, Op::impact), At(35, Op::camTarget),
    If(When::notBlocked, At(35, Op::flinch, 16)), If(When::notBlocked, At(35, Op::hit, effectArrowImpact, 20, 8)),
    If(When::notBlocked, At(35, Op::sparks, 3)),
    At(40, Op::fallen),
    At(65, Op::done), At(65, Op::ally),
};

// A gun volley shows its hits whatever cut the strike.
const Step kGunAttack[] = {
    At(0, Op::sound, soundOpening), At(0, Op::glow, 5), Span(0, 11, Op::veil), At(0, Op::ownPose, 12),
    At(3, Op::ownPose, 8),
    At(1, Op::cry, lineGunnersFire, 1, 35),
    At(15, Op::launch, effectGunShot, 6, 3, 0, 1),
    At(35, Op::sound, soundOfficerImpact), At(35, Op::impact), At(35, Op::camTarget), At(35, Op::flinch, 16),
    At(35, Op::hit, effectShotBurst, 20, 8), At(35, Op::sparks, 3),
    At(40, Op::fallen),
    At(65, Op::done), At(65, Op::ally),
};

const Step kDashThrough[] = {
    At(0, Op::sound, soundOpening), At(0, Op::glow, 5), Span(0, 11, Op::veil), At(0, Op::ownPose, 12),
    At(3, Op::ownPose, 8),
    At(1, Op::cry, lineCavalryCharge, 1, 35),
    At(15, Op::dash),
    At(20, Op::sound, soundOfficerImpact), At(20, Op::impact), At(20, Op::camTarget), At(20, Op::flinch, 16),
    At(20, Op::star), At(20, Op::sparks, 3),
    At(21, Op::fallen),
    At(35, Op::done), At(35, Op::ally),
};

// The side volleys: the whole side shoots and the struck reel once per
// able member. The volleys of the troops' own kind open with the launch
// sound and turn the camera before the rule; the arrow and gun volleys
// apply the rule first. The light volleys strike at 40 without a sound.
struct SideVolleyLook {
    int cry, launchKind, reelKind, repeats, strike, reels, sparks, strikeSound;
    bool ownTroops;
};

constexpr std::array<Step, 12> SideVolley(SideVolleyLook v) {
    return {
        At(0, Op::camActing),
        At(1, Op::cry, v.cry, 1, 35), Span(1, 24, Op::veil), Span(1, 19, Op::burst, 5, 5),
        At(25, Op::sound, v.ownTroops ? soundSideLaunch : kNoSound),
        At(25, Op::sideLaunch, v.launchKind, 10, v.repeats, 1, 0),
        At(v.strike, Op::sound, v.strikeSound),
        At(v.strike, v.ownTroops ? Op::camTargetSide : Op::impact),
        At(v.strike, v.ownTroops ? Op::impact : Op::camTargetSide),
        At(v.strike, Op::sideReel, v.reelKind, 10, v.reels, v.sparks),
        At(v.strike + 5, Op::fallen),
        At(v.strike + 30, Op::done),
    };
}

constexpr auto kSideVolley =
    SideVolley({lineGeneralAssault, launchOwn, launchOwn, 3, 50, 4, 1, soundSideImpact, true});
constexpr auto kArrowSideVolley =
    SideVolley({lineArrowVolley, effectArcherShot, effectArrowImpact, 3, 50, 4, 1, soundSideImpact, false});
constexpr auto kGunSideVolley =
    SideVolley({lineCannonFire, effectGunShot, effectShotBurst, 3, 50, 4, 1, soundSideImpact, false});
constexpr auto kLightSideVolley =
    SideVolley({lineGeneralAssault, launchOwn, launchOwn, 2, 40, 2, 0, kNoSound, true});
constexpr auto kLightArrowVolley =
    SideVolley({lineArrowVolley, effectArcherShot, effectArrowImpact, 2, 40, 2, 0, kNoSound, false});
constexpr auto kLightGunVolley =
    SideVolley({lineCannonFire, effectGunShot, effectShotBurst, 2, 40, 2, 0, kNoSound, false});

// A volley lands at 15 with no rule; the dash that follows carries it.
const Step kShootAndCharge[] = {
    At(0, Op::ownPose, 12), At(3, Op::ownPose, 8), At(26, Op::ownPose, 12), At(29, Op::ownPose, 8),
    At(49, Op::ownPose, 12), At(52, Op::ownPose, 8),
    At(5, Op::launch, effectGunShot, 10, 1, 0, 0),
    At(15, Op::camTarget), At(15, Op::flinch, 16), At(15, Op::hit, effectShotBurst, 10, 8), At(15, Op::sparks, 3),
    At(30, Op::camActing),
    At(33, Op::cry, lineEnemyWavers, 1, 30), Span(33, 43, Op::veil),
    At(34, Op::sound, soundOpening), At(34, Op::glow, 5),
    At(44, Op::dash),
    At(50, Op::sound, soundOfficerImpact), At(50, Op::impact), At(50, Op::camTarget), At(50, Op::flinch, 16),
    At(50, Op::star), At(50, Op::sparks, 3),
    At(55, Op::fallen),
    At(60, Op::done), At(60, Op::ally),
};

// The troops walk round to the target's flank in two legs, the clock
// waiting for each.
const Step kFlankAttack[] = {
    At(12, Op::flank, 1, 10),
    At(13, Op::waitMover), At(13, Op::camActing),
    At(13, Op::ownPose, 12), At(16, Op::ownPose, 8),
    At(16, Op::sound, soundOpening), At(16, Op::cry, lineStrikeTheFlank, 1, 35), At(16, Op::glow, 5),
    Span(16, 27, Op::veil),
    At(28, Op::flank, 2, 10),
    At(29, Op::waitMover), At(29, Op::camActing),
    At(30, Op::sound, soundSideLaunch), At(30, Op::launch, launchOwn, 12, 1, 0, 0),
    At(43, Op::sound, soundOfficerImpact), At(43, Op::impact), At(43, Op::camTarget), At(43, Op::flinch, 16),
    At(43, Op::hit, launchOwn, 12, 8), At(43, Op::sparks, 5),
    At(47, Op::fallen),
    At(75, Op::done), At(75, Op::ally),
};

const Step kGreatTactic[] = {
    At(0, Op::camActing),
    At(1, Op::cry, lineWarGodCharge, 1, 35), Span(1, 164, Op::veil), Span(1, 19, Op::burst, 5, 5),
    At(25, Op::sound, soundGreatRise), At(25, Op::camActing), At(25, Op::gatherLight),
    At(90, Op::sound, soundSideImpact), At(90, Op::raysRise),
    At(105, Op::sideAuras, 200, 11),
    At(110, Op::sound, soundChargeAcross), At(110, Op::chargeAcross),
    At(113, Op::camTargetSide), At(113, Op::shift), At(113, Op::impact), At(113, Op::struckReact, 40, 0, 0),
    At(113, Op::greatBlast),
    At(115, Op::sound, soundGreatBlast),
    At(118, Op::fallen),
    At(170, Op::done),
};

// The blades spin from 31; the strokes fall on every fourth frame.
const Step kWhirlSlash[] = {
    At(0, Op::sound, soundOpening), At(0, Op::glow, 5),
    Span(0, 11, Op::veil), Span(31, 70, Op::veil),
    At(3, Op::cry, lineWheelingCharge, 1, 35),
    At(12, Op::step, 65, 0, 5),
    Span(25, 60, Op::camTarget), At(75, Op::camTarget),
    If(When::phase0, Span(25, 60, Op::figuresPose, 6)), If(When::phase2, Span(25, 60, Op::figuresPose, 7)),
    If(When::phase0, At(75, Op::figuresPose, 6)), If(When::phase2, At(75, Op::figuresPose, 7)),
    At(31, Op::blades),
    If(When::phase0, Span(31, 61, Op::sound, soundStroke)),
    At(32, Op::impact), At(32, Op::camTarget), At(32, Op::flinch, 35),
    If(When::phase1, Span(32, 55, Op::hit, effectImpactSpray, 8, 8)), If(When::phase1, Span(32, 55, Op::sparks, 4)),
    At(41, Op::fallen),
    At(85, Op::done), At(85, Op::ally),
};

const Step kGunBarrage[] = {
    At(0, Op::camActing), Span(0, 14, Op::burst, 1, 5),
    At(1, Op::cry, lineThreeRankVolley, 0, 23), Span(1, 69, Op::veil),
    Span(20, 64, Op::streaks, 5, 40),
    At(25, Op::sideLaunch, effectGunShot, 6, 6, 1, 0),
    At(26, Op::reel, effectShotBurst, 15, 5), At(32, Op::reel, effectShotBurst, 15, 5),
    At(38, Op::reel, effectShotBurst, 15, 5), At(44, Op::reel, effectShotBurst, 15, 5),
    At(50, Op::reel, effectShotBurst, 15, 5), At(56, Op::reel, effectShotBurst, 15, 5),
    At(50, Op::impact), At(50, Op::camTargetSide),
    At(54, Op::fallen),
    At(80, Op::done),
};

// The figures of troops lost to the rule itself fall only at a later removal.
const Step kMirageTactic[] = {
    At(0, Op::camActing), At(0, Op::mirages),
    At(1, Op::cry, lineChallengeAll, 1, 25), Span(1, 129, Op::veil), Span(1, 19, Op::burst, 5, 5),
    At(26, Op::camTarget), At(26, Op::targetCry, lineSeesManyFoes, 1, 20),
    At(46, Op::camActing), At(46, Op::cry, lineNinjasAttack, 1, 20),
    At(56, Op::sound, 19), At(56, Op::smokePuffs),
    At(66, Op::sound, soundSideLaunch), At(66, Op::camTarget), At(66, Op::targetCry, lineNinjaCriesTreason, 1, 20),
    At(86, Op::targetCry, lineSoldierFearsTreason, 1, 25), At(86, Op::confusion),
    At(96, Op::sound, soundSideImpact), At(96, Op::sideAuras, 200, 4),
    At(106, Op::sound, soundChargeAcross), At(106, Op::chargeAcross),
    At(110, Op::sound, soundGreatBlast), At(110, Op::camTargetSide), At(110, Op::shift),
    At(110, Op::struckReact, 16, 1, 3), At(110, Op::mirageFlashes), At(110, Op::fallen), At(110, Op::impact),
    At(130, Op::done),
};

const Step kStormTactic[] = {
    At(0, Op::camActing),
    At(1, Op::cry, lineStormTheCamp, 1, 35), Span(1, 99, Op::veil), Span(1, 19, Op::burst, 5, 5),
    At(25, Op::sound, soundGreatRise), At(25, Op::camActing), At(25, Op::stormGlow),
    At(52, Op::sideAuras, 220, 15),
    At(55, Op::sound, 1),
    At(58, Op::sound, 27),
    At(60, Op::chargeAcross),
    At(62, Op::camTargetSide), At(62, Op::shift), At(62, Op::impact), At(62, Op::struckReact, 40, 0, 0),
    At(62, Op::stormBlast),
    At(64, Op::sound, 28),
    At(65, Op::fallen),
    At(110, Op::done),
};

const Step kArrowRain[] = {
    At(0, Op::sound, soundOpening), At(0, Op::glow, 5), Span(0, 11, Op::veil), At(0, Op::ownPose, 12),
    At(3, Op::ownPose, 8),
    At(1, Op::cry, lineShootAtWill, 1, 35),
    At(15, Op::launch, effectArcherShot, 6, 6, 0, 2),
    At(45, Op::sound, soundOfficerImpact), At(45, Op::impact), At(45, Op::camTargetSide),
    At(45, Op::sideReel, effectArrowImpact, 10, 4, 1), At(55, Op::sideReel, effectArrowImpact, 10, 4, 1),
    At(50, Op::fallen),
    At(75, Op::done),
};

// The troops all but vanish, walk unseen to the flank and show themselves
// again; the veil stays on while the clock waits for the walk.
const Step kStealthFlank[] = {
    Span(0, 54, Op::veil),
    Span(0, 7, Op::figuresFade, 30),
    At(1, Op::camActing), At(1, Op::cry, lineCreepUp, 0, 25),
    At(15, Op::flank, 3, 5),
    At(42, Op::figuresAlpha, 50), At(43, Op::figuresAlpha, 150), At(44, Op::figuresAlpha, 255),
    At(45, Op::waitMover), At(45, Op::camActing), At(45, Op::glow, 5), At(45, Op::ownPose, 12),
    At(48, Op::ownPose, 8),
    At(46, Op::sound, soundOpening), At(46, Op::cry, lineAllOutAttack, 1, 25),
    At(55, Op::sound, soundSideLaunch), At(55, Op::camActing), At(55, Op::launch, launchOwn, 10, 2, 0, 0),
    At(75, Op::sound, soundOfficerImpact), At(75, Op::impact), At(75, Op::camTarget), At(75, Op::flinch, 16),
    At(75, Op::hit, launchOwn, 10, 8), At(75, Op::sparks, 3),
    At(80, Op::fallen),
    At(100, Op::done), At(100, Op::ally),
};

const Step kLightningRush[] = {
    At(0, Op::sound, soundOpening), At(0, Op::camActing), At(0, Op::glow, 15), Span(0, 21, Op::veil),
    At(0, Op::ownPose, 12), At(3, Op::ownPose, 8),
    At(1, Op::cry, lineStrikeFirst, 0, 35),
    Span(14, 30, Op::ghosts, 13, 0),
    At(15, Op::sound, soundLeap), At(15, Op::step, 100, 0, 20),
    At(22, Op::sound, soundSideLaunch), At(22, Op::camActing), At(22, Op::launch, launchOwn, 10, 2, 0, 0),
    At(32, Op::sound, soundOfficerImpact), At(32, Op::impact), At(32, Op::camTarget), At(32, Op::flinch, 16),
    At(32, Op::hit, launchOwn, 10, 8), At(32, Op::sparks, 3),
    At(37, Op::fallen),
    At(50, Op::done), At(50, Op::ally),
};

// No rule: the prelude only rouses the side.
const Step kRallyPrelude[] = {
    Span(0, 34, Op::veil), Span(0, 34, Op::burst, 0, 15),
    At(10, Op::sound, soundLeap), At(10, Op::cry, lineStrikeBeforeReady, 1, 35),
    Span(10, 29, Op::streaks, 15, 60),
    At(34, Op::giveTurnBack),
};

const Step kVolleyAndCharge[] = {
    At(0, Op::camActing),
    At(1, Op::cry, lineCannonFire, 1, 35), Span(1, 79, Op::streaks, 5, 40), Span(1, 94, Op::veil),
    Span(1, 19, Op::burst, 5, 5),
    At(25, Op::sideLaunch, effectGunShot, 10, 2, 1, 0),
    At(35, Op::sound, soundSideImpact), At(35, Op::camTarget), At(35, Op::sideReel, effectShotBurst, 10, 4, 1),
    At(50, Op::camActing), At(50, Op::cry, lineEnemyWavers, 1, 35), Span(50, 69, Op::burst, 50, 5),
    At(70, Op::chargeAcross),
    At(75, Op::sound, soundSideImpact), At(75, Op::camTargetSide), At(75, Op::shift),
    At(75, Op::struckReact, 16, 1, 3), At(75, Op::fallen), At(75, Op::impact),
    At(110, Op::done),
};

const Step kThrownVolley[] = {
    At(0, Op::sound, soundOpening), At(0, Op::camActing), At(0, Op::glow, 5), Span(0, 21, Op::veil),
    At(0, Op::ownPose, 12), At(3, Op::ownPose, 8),
    At(1, Op::cry, lineThrowFirebombs, 0, 35),
    At(5, Op::figuresPose, 19, 1, 1),
    At(8, Op::throwMissiles),
    At(20, Op::camTarget), At(20, Op::blooms),
    At(25, Op::impact), At(25, Op::camTarget), At(25, Op::flinch, 20),
    At(30, Op::fallen),
    At(55, Op::done), At(55, Op::ally),
};

// clang-format on

struct Timeline {
    int kind;
    int length;
    int phaseFrom;  // from this frame on the record's phase counts 0-3, 0 never
    const Step* steps;
    int count;
};

template <int N> constexpr Timeline Make(int kind, int length, const Step (&steps)[N], int phaseFrom = 0) {
    return Timeline{kind, length, phaseFrom, steps, N};
}
template <size_t N> constexpr Timeline Make(int kind, int length, const std::array<Step, N>& steps) {
    return Timeline{kind, length, 0, steps.data(), static_cast<int>(N)};
}

const Timeline kTimelines[] = {
    Make(15, 60, kCharge),         Make(23, 105, kRangedVolley, 40), Make(25, 60, kCannonShot),
    Make(32, 70, kArrowAttack),    Make(33, 70, kGunAttack),         Make(34, 40, kDashThrough),
    Make(36, 85, kSideVolley),     Make(38, 85, kArrowSideVolley),   Make(39, 85, kGunSideVolley),
    Make(40, 65, kShootAndCharge), Make(41, 85, kFlankAttack),       Make(42, 175, kGreatTactic),
    Make(44, 95, kWhirlSlash, 32), Make(45, 90, kGunBarrage),        Make(46, 135, kMirageTactic),
    Make(47, 115, kStormTactic),   Make(48, 85, kArrowRain),         Make(49, 110, kStealthFlank),
    Make(50, 60, kLightningRush),  Make(52, 35, kRallyPrelude),      Make(53, 115, kVolleyAndCharge),
    Make(54, 65, kThrownVolley),   Make(60, 75, kLightSideVolley),   Make(61, 75, kLightArrowVolley),
    Make(62, 75, kLightGunVolley),
};

const Timeline* TimelineOf(int kind) {
    for (const Timeline& t : kTimelines) {
        if (t.kind == kind) return &t;
    }
    return nullptr;
}

// --- the pieces the steps spawn ---------------------------------------------

const int kAdditive = 5;
const int kSoftAlpha = 4;
const int kRaySheet = 27;

const EngagementCombatant& Combatant(int k) { return combatants[IsValidCombatantId(k) ? k : 0]; }

bool IsMirrored(int k) { return Combatant(k).mirrored == 1; }

// The anchor point of combatant k's own figure; false when he has none.
bool OwnAnchor(int k, EffectPoint* p) {
    if (LeadFigureOf(k) == nullptr) return false;
    *p = SetFigureAnchorPoint(combatants[k].leadFigure);
    return true;
}

// The words a particle or ray reads by its own names.
void SetScaleMode(SceneObject& p, int mode) { p.pose = mode; }
void Pulse(SceneObject& p) { p.groundY = 1; }
void ShrinkAtEnd(SceneObject& p) { p.removed = 1; }

// A fresh record of the kind in the layer, nullptr when the pool is full.
SceneObject* Spawn(int kind, int layer, int x, int y, bool sameAction) {
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) return nullptr;
    SceneObject& o = sceneObjects[id];
    o.kind = kind;
    if (sameAction) CopyEffectPlacement(uiState.currentObject, id);
    o.layer = layer;
    o.x = x;
    o.y = y;
    uiState.lastObject = id;
    return &o;
}

// A glowing particle: pattern, start, frames, alphas, tint and scale.
SceneObject* Glow(int layer, EffectPoint at, int pattern, int frame, int duration, int alpha, int plainAlpha,
                  int tint, int scale) {
    SceneObject* p = Spawn(effectParticle, layer, at.x, at.y, false);
    if (p == nullptr) return nullptr;
    p->pattern = pattern;
    p->frame = frame;
    p->duration = duration;
    p->alpha = alpha;
    p->param2 = plainAlpha;
    p->tint = tint;
    p->scalePercent = scale;
    return p;
}

// A burst particle about the point, converging (inward 1) or flying off.
SceneObject* Burst(int inward, int radius, EffectPoint at, int frame, int duration, int scale) {
    const int id =
        SpawnBurstParticle(inward, radius, BurstParticleStart{at.x, at.y, frame, duration, scale, scale});
    return id == kNoSceneObject ? nullptr : &sceneObjects[id];
}

int AngleInTens() { return KitRand() % 36 * 10; }

bool IsStandingFigureOf(int index, int k) {
    const SceneObject* f = FigureAt(index);
    return f != nullptr && f->owner == k && f->removed == 0;
}

void SpawnCannon(int a) {
    const EngagementCombatant& c = Combatant(a);
    SceneObject* cannon =
        Spawn(effectCannon, layerGround, c.x + (c.mirrored == 1 ? 50 : -50), c.y + 15, true);
    if (cannon != nullptr) cannon->duration = 50;
}

// Two hundred sparks of light drawn in to the officer and a glow swelling on him.
void GatherLight(EffectPoint w) {
    for (int i = 0; i < 200; ++i) {
        const int frame = -(KitRand() % 41);
        const int duration = 20 + KitRand() % 11;
        const int scale = 400 + KitRand() % 151;
        SceneObject* p = Burst(1, 300, w, frame, duration, scale);
        if (p == nullptr) continue;
        p->alpha = 250;
        p->param2 = 100;
        p->tint = 11;
        p->pattern = 11;
        SetScaleMode(*p, 2);
    }
    if (SceneObject* g = Glow(layerFront, w, 3, -15, 70, 250, 200, 11, 150)) {
        g->blendMode = kAdditive;
        SetScaleMode(*g, 3);
        Pulse(*g);
    }
}

// A ray of the effect sheets rising from above the point.
SceneObject* Ray(int layer, EffectPoint w, int frame, int duration, int tint, int angle, int scale) {
    SceneObject* r = Spawn(effectRay, layer, w.x + 2, w.y - 180, false);
    if (r == nullptr) return nullptr;
    r->frame = frame;
    r->duration = duration;
    r->pattern = kRaySheet;
    r->blendMode = kAdditive;
    r->alpha = 250;
    r->param2 = 150;
    r->tint = tint;
    r->angle = angle;
    r->scalePercent = scale;
    SetScaleMode(*r, 2);
    Pulse(*r);
    return r;
}

void RaysRise(EffectPoint w) {
    for (int i = 0; i < 10; ++i) {
        const int duration = 12 + KitRand() % 4;
        const int angle = i * 36 + KitRand() % 31 - 15;
        const int scale = 200 + KitRand() % 6 * 10;
        Ray(layerFront, w, 0, duration, 11, angle, scale);
    }
    if (SceneObject* f = Glow(layerFront, w, 3, -3, 16, 250, 200, 11, 150)) f->scaleStep = 100;
}

void GreatBlast(EffectPoint w) {
    for (int i = 0; i < 8; ++i) {
        const int frame = -(KitRand() % 10);
        const int duration = 10 + KitRand() % 6;
        SceneObject* f = Glow(layerFront, w, 12, frame, duration, 0, 130, 0, 50);
        const int angle = AngleInTens();
        if (f == nullptr) continue;
        f->blendMode = kAdditive;
        f->angle = angle;
        f->scaleStep = 40;
        Pulse(*f);
    }
    for (int i = 0; i < 100; ++i) {
        const int frame = -(KitRand() % 11 + 1);
        const int duration = 19 + KitRand() % 11;
        const int scale = 50 + KitRand() % 21;
        SceneObject* p = Burst(0, 150, w, frame, duration, scale);
        if (p == nullptr) continue;
        p->alpha = 250;
        p->param2 = 250;
        p->tint = 11;
        p->pattern = 3;
        SetScaleMode(*p, 0);
        ShrinkAtEnd(*p);
        p->duration += 5;
    }
    if (const int id = SpawnImpactStar(w.x, w.y, 400, 1); id != kNoSceneObject) {
        SceneObject* star = &sceneObjects[id];
        star->frame = 0;
        star->duration = 10;
        Pulse(*star);
    }
}

// Four images of the officer stand out toward the enemy.
void SpawnMirages(int a) {
    const SceneObject* own = LeadFigureOf(a);
    if (own == nullptr) return;
    const SceneObject model = *own;
    const int d = IsMirrored(a) ? 30 : -30;
    const EffectPoint shifts[4] = {{d, -40}, {d, 40}, {2 * d, -20}, {2 * d, 20}};
    for (const EffectPoint& s : shifts) {
        const int id = AllocSceneObject(0);
        if (id == kNoSceneObject) continue;
        SceneObject& m = sceneObjects[id];
        m = model;
        m.kind = effectFigureGhost;
        m.blendMode = kSoftAlpha;
        m.alpha = 255;
        m.tint = 0;
        m.layer = layerGround;
        m.duration = 98;
        m.x += s.x;
        m.y += s.y;
        uiState.lastObject = id;
    }
}

void SmokePuffs(const SceneObject& record) {
    for (int c = 1; c <= kLastCombatant; ++c) {
        EffectPoint o;
        if (!IsHitByCurrentTactic(c) || !OwnAnchor(c, &o)) continue;
        for (int i = 0; i < 4; ++i) {
            const int dx = (KitRand() % 21 - 10) * 5;
            const int dy = (KitRand() % 21 - 10) * 5;
            SceneObject* p = Glow(layerFront, {o.x + dx - 15, o.y + dy - 15}, 4, 0, 12, 100, 100, 0, 0);
            const int angle = KitRand() % 360;
            const int scale = record.scalePercent + KitRand() % 21;
            if (p == nullptr) continue;
            p->blendMode = kAdditive;
            p->angle = angle;
            p->scalePercent = scale;
            p->scaleStep = 40;
        }
    }
}

// The confusion marks stand among the figures.
void ConfusionMarks() {
    for (int c = 1; c <= kLastCombatant; ++c) {
        if (!IsHitByCurrentTactic(c)) continue;
        if (SceneObject* mark = Spawn(effectConfusionMark, layerGround, 0, 0, true)) mark->target = c;
    }
}

// Pulsing flashes at the point, each three frames after the last.
void Flashes(EffectPoint at, int count, int durationBase, int alpha, int plainAlpha, int tint, int blend) {
    for (int i = 0; i < count; ++i) {
        const int duration = durationBase + KitRand() % 6;
        SceneObject* f = Glow(layerFront, at, 19, -3 * i, duration, alpha, plainAlpha, tint, 100);
        const int angle = AngleInTens();
        if (f == nullptr) continue;
        f->blendMode = blend;
        f->angle = angle;
        f->scaleStep = 50;
        Pulse(*f);
    }
}

// Twenty glows ride on the officer's figure as the storm gathers.
void StormGlow(int a) {
    for (int i = 0; i < 20; ++i) {
        SceneObject* p = Glow(layerFront, {0, 0}, 14, -i, 12, 100, 20, i < 10 ? 5 : 15, 800);
        const int angle = AngleInTens();
        if (p == nullptr) continue;
        p->primarySheet = 2;  // placed relative to its owner's own figure
        p->owner = a;
        p->blendMode = kAdditive;
        p->angle = angle;
        SetScaleMode(*p, 2);
        Pulse(*p);
    }
}

void StormBlast(EffectPoint w) {
    for (int i = 0; i < 10; ++i) {
        SceneObject* ring = Glow(i == 0 ? layerFront : layerBack, w, 3, -i, 25, 100, 50, 15, 25);
        if (ring == nullptr) continue;
        ring->blendMode = kAdditive;
        ring->scaleStep = 50;
        ShrinkAtEnd(*ring);
    }
    for (int i = 0; i < 15; ++i) {
        const int frame = -(KitRand() % 8);
        const int duration = 12 + KitRand() % 4;
        const int angle = i * 36 + KitRand() % 31 - 15;
        const int scale = 50 + KitRand() % 6 * 10;
        if (SceneObject* r = Ray(layerBack, w, frame, duration, 15, angle, scale)) r->scaleStep = 20;
    }
    Flashes(w, 4, 10, 0, 200, 0, 0);
}

// Six blades spin about the officer, turning against his facing.
void SpawnBlades(int a) {
    EffectPoint w;
    if (!OwnAnchor(a, &w)) return;
    const bool mirrored = IsMirrored(a);
    for (int i = 0; i < 6; ++i) {
        SceneObject* b = Glow(layerFront, w, 13, 0, 30, 250, 150, 5, 180 + 10 * i);
        if (b == nullptr) continue;
        b->blendMode = kAdditive;
        b->param = mirrored ? 18 : -18;
        b->mirrored = mirrored ? 1 : 0;
        Pulse(*b);
    }
}

void SetFiguresPose(int a, int pose, bool leaveOwn, bool leaveShips) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (!IsStandingFigureOf(i, a)) continue;
        SceneObject& f = sceneObjects[i];
        if (leaveOwn && f.primarySheet == 1) continue;
        if (leaveShips && f.mounted == 2) continue;
        f.pose = pose;
    }
}

void ThrowMissiles(int a) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (!IsStandingFigureOf(i, a) || sceneObjects[i].primarySheet == 1) continue;
        if (sceneObjects[i].mounted != 2) sceneObjects[i].pose = 20;
        const EffectPoint p = SetFigureAnchorPoint(i);
        SceneObject* m = Spawn(effectThrownMissile, layerGround, p.x, p.y, true);
        const int frame = -(KitRand() % 3);
        if (m == nullptr) continue;
        m->scalePercent = 100;
        m->frame = frame;
        m->duration = 8;
    }
}

void Blooms(int t) {
    EffectPoint o;
    if (!OwnAnchor(t, &o)) return;
    for (int i = 0; i < 12; ++i) {
        const int dx = KitRand() % 121 - 60;
        const int dy = KitRand() % 81 - 40;
        SceneObject* b = Spawn(effectImpactBloom, layerFront, o.x + dx, o.y + dy, true);
        const int scale = 50 + KitRand() % 11 * 10;
        const int frame = -(KitRand() % 8);
        const int duration = 16 + KitRand() % 6;
        if (b == nullptr) continue;
        b->scalePercent = scale;
        b->frame = frame;
        b->duration = duration;
        b->alpha = 250;
        b->param2 = 150;
        b->tint = 5;
    }
}

void SideAuras(int alphaPlain, int tint) {
    for (int m = 1; m <= kLastCombatant; ++m) {
        if (!IsAbleMember(m)) continue;
        SceneObject* aura = Spawn(effectCommanderAura, layerFront, 0, 0, true);
        if (aura == nullptr) continue;
        aura->param = m;
        aura->duration = 30;
        aura->alpha = 250;
        aura->param2 = alphaPlain;
        aura->tint = tint;
        aura->scalePercent = 250;
        aura->scaleYPercent = 250;
    }
}

// Every able member's troops run across the field past the enemy.
void ChargeAcross() {
    for (int m = 1; m <= kLastCombatant; ++m) {
        if (!IsAbleMember(m)) continue;
        const SceneObject* own = LeadFigureOf(m);
        if (own == nullptr) continue;
        MoveCombatantFigures(m, own->x + (IsMirrored(m) ? 600 : -600), own->y, 12, 2, 0);
    }
}

// The flank points round the target: the first and second legs of the flank
// attack, and the stealth flank's.
EffectPoint FlankPoint(int which, int t) {
    const EngagementCombatant& c = Combatant(t);
    const bool mirrored = c.mirrored == 1;
    const bool high = c.y < 360;
    switch (which) {
        case 1: return {c.x + (mirrored ? 150 : -80), c.y + (high ? 150 : -100)};
        case 2: return {c.x + (mirrored ? 130 : -60), c.y + (high ? 80 : -50)};
        default: return {c.x + (mirrored ? 150 : -80), c.y};
    }
}

bool MoverWalks(int index) {
    return IsValidSceneObjectId(index) && sceneObjects[index].kind == effectFigureMover &&
           IsLiveBattleEffect(index);
}

// The rally prelude gives its officer his turn back only when it was his
// side's special tactic; the side's tactic is then spent, so his own action
// later ends his turn like any other.
void GiveTurnBack(const SceneObject& record, int a) {
    EngagementCombatant& actor = combatants[a];
    const bool onSideA = actor.side == sideA;
    const int leader = onSideA ? 1 : kFirstCombatantB;
    const int tactic = onSideA ? engagementContext.sideTacticA : engagementContext.sideTacticB;
    int& state = onSideA ? engagementContext.sideTacticStateA : engagementContext.sideTacticStateB;
    if (a == leader && state == 1 && tactic > 0 && record.endPattern == tactic) {
        actor.actState = 0;
        state = 2;
    } else {
        actor.actState = 2;
    }
}

bool Applies(When when, const SceneObject& record) {
    switch (when) {
        case When::phase0: return record.phase == 0;
        case When::phase1: return record.phase == 1;
        case When::phase2: return record.phase == 2;
        case When::notBlocked: return record.strikeBlocked != 1;
        default: return true;
    }
}

// One step; false when the clock must stay on this frame.
bool Perform(const Step& s, SceneObject& record, int self, EffectPoint* w) {
    const int a = uiState.actingCombatant;
    const int t = uiState.targetCombatant;
    switch (s.op) {
        case Op::veil: engagementContext.sceneTint = 1; break;
        case Op::sound:
            if (s.a != kNoSound) PlaySoundEffectAsSet(s.a);
            break;
        case Op::glow: SpawnParticleAtFigure(s.a); break;
        case Op::burst: PlayTacticLaunchBurst(s.a, s.b); break;
        case Op::ownPose:
            if (SceneObject* own = LeadFigureOf(a); own != nullptr && own->mounted != 2) own->pose = s.a;
            break;
        case Op::cry: QueueBattleCry(a, t, s.a, s.b, s.c); break;
        case Op::targetCry: QueueBattleCry(t, a, s.a, s.b, s.c); break;
        case Op::camActing: FocusCameraOnCombatant(a); break;
        case Op::camTarget: FocusCameraOnCombatant(t); break;
        case Op::camTargetSide: FocusCameraOnCombatant(t + 100); break;
        case Op::shift: uiState.sceneScrollX += IsMirrored(t) ? -100 : 100; break;
        case Op::impact:
            ExecuteCombatAction(a, t, uiState.currentSkill);
            LoadEffectContext(self);
            break;
        case Op::fallen: RemoveFallenFigures(); break;
        case Op::done: combatants[a].actState = 2; break;
        case Op::ally:
            QueueAllyJoinAttack(a);
            LoadEffectContext(self);
            break;
        case Op::giveTurnBack: GiveTurnBack(record, a); break;
        case Op::launch: QueueFigureLaunches(a, s.a, s.b, s.c, s.d, s.e); break;
        case Op::sideLaunch: QueueSideLaunches(s.a, s.b, s.c, s.d, s.e); break;
        case Op::hit: QueueTargetImpacts(t, s.a, s.b, s.c); break;
        case Op::flinch: QueueFigureAdvance(0, 0, s.a, t); break;
        case Op::sparks: SpawnHitSparks(t, s.a); break;
        case Op::star:
            if (EffectPoint p; OwnAnchor(t, &p)) SpawnImpactStar(p.x, p.y, 100, 3);
            break;
        case Op::struckReact:
            for (int c = 1; c <= kLastCombatant; ++c) {
                if (!IsHitByCurrentTactic(c)) continue;
                if (s.a > 0) QueueFigureAdvance(0, 0, s.a, c);
                if (EffectPoint p; s.b != 0 && OwnAnchor(c, &p)) SpawnImpactStar(p.x, p.y, 100, 3);
                if (s.c > 0) SpawnHitSparks(c, s.c);
            }
            break;
        case Op::reel: QueueImpactsOnTargets(a, s.a, s.b, s.c, 1); break;
        case Op::sideReel: QueueSideImpacts(s.a, s.b, s.c, s.d); break;
        case Op::streaks: SpawnSpeedLines(s.a, record.mirrored, s.b); break;
        case Op::dash: {
            const EngagementCombatant& target = Combatant(t);
            MoveCombatantFigures(a, target.x + (target.mirrored == 1 ? -160 : 160), target.y, 12, 2, 0);
            break;
        }
        case Op::chargeAcross: ChargeAcross(); break;
        case Op::aura: SpawnFigureAura(a, s.a); break;
        case Op::sideAuras: SideAuras(s.a, s.b); break;
        case Op::ghosts: SpawnFigureGhosts(a, s.a, s.b); break;
        case Op::step: MoveCombatantFigures(a, s.a, s.b, s.c, 0, 0); break;
        case Op::flank: {
            const EffectPoint p = FlankPoint(s.a, t);
            record.param = MoveCombatantFigures(a, p.x, p.y, s.b, 1, 0);
            break;
        }
        case Op::waitMover:
            if (MoverWalks(record.param)) return false;
            record.param = 0;
            break;
        case Op::figuresPose: SetFiguresPose(a, s.a, s.b != 0, s.c != 0); break;
        case Op::figuresFade:
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                if (!IsStandingFigureOf(i, a)) continue;
                sceneObjects[i].alpha = sceneObjects[i].alpha > s.a ? sceneObjects[i].alpha - s.a : 0;
            }
            break;
        case Op::figuresAlpha:
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                if (IsStandingFigureOf(i, a)) sceneObjects[i].alpha = s.a;
            }
            break;
        case Op::cannon: SpawnCannon(a); break;
        case Op::gatherLight: GatherLight(*w); break;
        case Op::raysRise: RaysRise(*w); break;
        case Op::greatBlast:
            OwnAnchor(t, w);
            GreatBlast(*w);
            break;
        case Op::mirages: SpawnMirages(a); break;
        case Op::smokePuffs: SmokePuffs(record); break;
        case Op::confusion: ConfusionMarks(); break;
        case Op::mirageFlashes:
            if (EffectPoint p; OwnAnchor(t, &p)) Flashes(p, 3, 8, 250, 150, 4, kAdditive);
            break;
        case Op::stormGlow: StormGlow(a); break;
        case Op::stormBlast:
            if (EffectPoint p; OwnAnchor(t, &p)) StormBlast(p);
            break;
        case Op::blades: SpawnBlades(a); break;
        case Op::throwMissiles: ThrowMissiles(a); break;
        case Op::blooms: Blooms(t); break;
    }
    uiState.currentObject = self;
    return true;
}

}  // namespace

void RunTacticTimeline(SceneObject& record) {
    const Timeline* timeline = TimelineOf(record.kind);
    const int self = uiState.currentObject;
    const int a = uiState.actingCombatant;
    if (timeline == nullptr || !IsValidCombatantId(a) || a == 0 || !IsValidSceneObjectId(self)) {
        record.kind = effectNone;
        return;
    }
    const int frame = record.frame;
    // The great tactic's working point starts each pass on the officer.
    EffectPoint w = {0, 0};
    OwnAnchor(a, &w);
    for (int i = 0; i < timeline->count; ++i) {
        const Step& s = timeline->steps[i];
        if (frame < s.from || frame > s.to || !Applies(s.when, record)) continue;
        if (!Perform(s, record, self, &w)) return;
    }
    ++record.frame;
    if (timeline->phaseFrom > 0 && record.frame >= timeline->phaseFrom) record.phase = (record.phase + 1) & 3;
    if (record.frame >= timeline->length) record.kind = effectNone;
}

void RunEffectCharge(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectRangedVolley(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind25(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind32(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind33(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind34(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind36(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind38(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind39(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind40(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind41(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectGreatTactic(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind44(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind45(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind46(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind47(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind48(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind49(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind50(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind52(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind53(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind54(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind60(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind61(SceneObject& record) { RunTacticTimeline(record); }
void RunEffectKind62(SceneObject& record) { RunTacticTimeline(record); }

// The one pool of animated objects that every scene draws from: characters,
// labels and speech bubbles of the conversation scenes, figures, strikes and
// particles of engagements and personal combat, effects of map tactics and
// skill uses. Only one scene runs at a time, so they share the pool, and the
// running scene's dispatcher gives the kind numbers their meaning.
//
// Several words mean different things by family: F figures (soldiers,
// fighters, conversation characters), P particles and other effect objects,
// B speech bubbles and battle cries, A action objects playing one
// combatant's attack or art. A word has the name of its first meaning; the
// others are in its comment.
#pragma once

#include <cstdint>

// Entry 0 is used like any other, so no object is -1.
const int kSceneObjectSlots = 1000;
const int kNoSceneObject = -1;

struct SceneObject {
    int32_t kind;             // 0 = free entry; otherwise the running scene's kind number
    int32_t x;                // pixels, battlefield or screen as coordMode says
    int32_t y;                // pixels; in an ordered layer also the order key, smaller first
    int32_t frame;            // frames since start; a timed object frees itself at duration
    int32_t phase;            // F: walk phase 0..19, wrapping; P: pulse phase
    int32_t phase2;           // second counter of the conversation scene's effects
    int32_t mirrored;         // 1 = drawn facing the other way
    int32_t owner;            // acting combatant, acting battle unit, or the person shown or speaking
    int32_t target;           // target combatant, target unit, or the second person
    int32_t homeX;            // F: x the figure returns to after each round, pixels
    int32_t homeY;            // F: home y, pixels
    int32_t scalePercent;     // drawing scale, 100 = natural size
    int32_t scaleYPercent;    // P: height scale of scale mode 4, per cent
    int32_t angle;            // rotation, degrees
    int32_t layer;            // key of the drawing pass that runs the object
    int32_t pattern;          // P: effect sprite pattern; conversation character: row of its sheet
    int32_t blendMode;        // sprite drawing kind: below 3 opaque, 3 and 4 alpha, 5 additive, 6 subtractive
    int32_t anim;             // F: animFrames row of the pose cells
    int32_t alpha;            // opacity 0..255; F: shadow at alpha / 5
    int32_t scaleStep;        // P: scale change per frame in scale mode 0
    int32_t duration;         // lifetime in frames; B: 999 = until the scene removes it
    int32_t pose;             // F: pose, 0 = walk cycle; P: scaleMode 0 grow, 1 grow then shrink, 2 shrink, 3 grow to scalePercent, 4 fixed
    int32_t param;            // the kind's parameter: number shown, speech situation, status, figure replaced, message, destination x
    int32_t param2;           // B: window style; P: alpha of the untinted pass; walker: destination y
    int32_t groundY;          // F: ground line, shadow 31 pixels below (fights: bannerY); walker: movedObject; P: pulse 1 = x 1.1 in phases 1 and 3; B: messageContextA, first of four words
    int32_t removed;          // F: 1 falling or removed, 2 not drawn; P: fadeMode of the last frames; B: second context word
    int32_t primarySheet;     // F: 1 body cells from the combatant's own sheet row, 0 his second row; P: coordMode 0 battlefield, 1 screen, 2 owner-relative; B: third context word
    int32_t mounted;          // F: 1 on a horse, 2 second drawing mode; P: sound effect at frame 0, 0 none; map-tactic action: target cell; B: fourth context word
    int32_t handled;          // 1 = already run in this pass; cleared for all after the ordered pass
    int32_t frozen;           // 1 = drawn but its counters and start sound wait
    int32_t messageContextB;  // B: first of four further context words
    int32_t velocityX;        // P: x step per frame, pixels; B: second word of messageContextB
    int32_t velocityY;        // P: y step per frame, pixels; B: third word of messageContextB
    int32_t persistent;       // P, F: 1 = lasting, the end-of-action checks do not wait for it; B: fourth word of messageContextB
    int32_t tint;             // colour preset of a second, tinted drawing pass, 0 none
    int32_t endPattern;       // P: sprite pattern of the last three frames, 0 keep pattern; A: skill animated, 0 a plain attack
    int32_t ranged;           // A: 1 ranged strike, 0 melee
    int32_t strikeBlocked;    // A: 1 = the target's skill cut the strike off: no recoil, no sparks
    // Four more words that no family names: the scenario clearing, the
    // allocator and the pool reset clear words 0 to 39 of every record, so a
    // record holds them.
    int32_t reserved38[4];
};
static_assert(sizeof(SceneObject) == 42 * 4, "SceneObject is 42 words");

// The words a new object and a pool reset start from zero: every named word
// and the first two reserved ones.
const int kSceneObjectClearedWords = 40;

extern SceneObject sceneObjects[kSceneObjectSlots];

inline bool IsValidSceneObjectId(int id) { return id >= 0 && id < kSceneObjectSlots; }

// Runs one object of a pass; the pass has made it uiState.currentObject.
typedef void (*SceneObjectHandler)(int index);

// --- scene_object.cpp --------------------------------------------------------
// Takes a free entry, clears it and returns its index; the caller then sets
// kind and what its kind needs. fromBack 0 searches from entry 0 up, 1 from
// entry 999 down to entry 1 (speech bubbles and battle cries come from the
// back, so within a layer they follow the figures). A search that finds
// nothing shows "efeover" in the window title; from the back it still takes
// entry 0 when that one is free. A full pool returns kNoSceneObject: every
// caller tests for it and skips its effect rather than write into a live
// object.
int AllocSceneObject(int fromBack);
// The whole-pool reset: every entry free and cleared, as each scene leaves it.
void ClearSceneObjects();
// The plain pass: runs the live objects of the layer in index order. An
// object allocated during the pass above the running one runs in the same
// pass; one allocated below waits for the next. Each run object is marked
// handled.
void RunSceneObjectPlainPass(int layer, SceneObjectHandler run);
// The ordered pass, the painter's order: runs the live, unhandled objects of
// the layer one at a time, smallest y first and equal y by index, rescanning
// after each so that objects spawned meanwhile take their place in the order.
// Ends when a scan runs nothing, or after 1000 runs however many objects the
// handlers keep spawning. After the pass of layer 0 every handled flag is
// cleared for the next frame.
void RunSceneObjectOrderedPass(int layer, SceneObjectHandler run);
// 1 when no other live, unhandled object of the layer stands strictly higher
// (smaller y) than uiState.currentObject, so it is the one to run next in the
// painter's order; else 0, and 0 when the current object is outside the pool.
// The engagements, personal combat, the battle-map animations and the
// conversation scenes order their layers with it.
int IsNextOrderedEffect(int layer);

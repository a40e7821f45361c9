// The scenes of the historical events and the endings are data: a table of
// beats per scene (pages, music, sounds, sets of figures, their lines, walks
// and blows) played by one player over the conversation scene's theatre.
//
//   const SceneBeat kMeeting[] = {
//       Music(4), Set(0), Pair(3, 1), Frames(10),
//       Line(1, lineFriendsLongTime, kAbove, kAngry), Line(0, lineFriendsGreets, kBelow),
//       EndSet(), Page("両家の同盟はこうして成った。/@"),
//   };
//   PlayEventScene(kMeeting, {councilRetainer});
//
// A person in a beat is a scenario id, or Role(k): the k-th person the caller
// passes (a part that changes with the world, played by the nameless person
// 0 when the caller passes 0). A figure beat names a slot of the set; a line
// is spoken from the figure in its slot, by the person standing there.
// Nothing here changes a world table, except what a Call beat does.
#pragma once

#include <cstdint>
#include <initializer_list>

const int kSceneRoles = 8;
const int kSceneFigureSlots = 12;

// The k-th person (or number) the caller passes to the scene.
constexpr int32_t Role(int k) { return -1 - k; }

// Where a line's bubble stands: the rise from the speaker's figure.
const int32_t kAbove = -120;  // over the theatre
const int32_t kBelow = 100;   // under it

const int32_t kPlain = 0;  // the spoken bubble
const int32_t kAngry = 1;  // the second bubble picture: a shout, a blow

const int32_t kFacingLeft = 0;   // as a figure is added, so also one the story turns no way
const int32_t kFacingRight = 1;  // drawn mirrored

const int32_t kKeep = -1;  // a stance beat leaves that part of the figure as it is

enum class SceneBeatOp : int32_t {
    page,        // a mark-up page: text, or before + spliced + after
    message,     // a one-line message, built the same way
    music,       // track a on channel 0, started; nothing while music is off
    sound,       // sound effect a
    set,         // backdrop a: the previous set ends, the new one is loaded
    figure,      // slot: person at (a, b) facing c, pose d; sceneSet e, mounted f, forced sprite set g
    pair,        // PlaceDialoguePair (person, second): slots 0 (right) and 1 (left)
    pairClose,   // PlaceDialoguePairClose, the same slots
    single,      // PlaceSingleSpeaker (person): slot 0
    emblem,      // person's epithet beside the theatre
    frames,      // a idle frames
    line,        // slot's person says situation a, rise b, style c; d 1 keeps it up with the next;
                 // e 1 addresses second instead of the scene's listener; f 1 is said by person
    listener,    // the person the next line addresses
    walk,        // slot turns to direction a (+1 right, -1 left) and walks b frames of c pixels,
                 // striding in poses 3 and 4 and stopping in the last;
                 // d above 0: the figure of slot d - 1 walks beside him, in step
    ride,        // the same on horseback, pose 3 throughout
    stance,      // slot: pose a, shifted (b, c), facing d, angle e (kKeep leaves one)
    rain,        // the rain starts falling over the theatre
    blow,        // the blow effect at slot's figure, then a frames
    endSet,      // the bubbles and the set are cleared
    call,        // fn (roles): the world step a scene itself takes
    include,     // another table played here, with the same roles and slots
};

// What a page splices between its two texts.
enum class PageSplice : int32_t {
    none,
    fullName,  // person's full name
    year,      // the current year
    number,    // the value of person (a Role: a number the caller passes)
};

struct SceneBeat {
    SceneBeatOp op;
    int32_t slot;
    int32_t person;  // an id or Role(k)
    int32_t second;  // a second person (the pair's left figure, a line's listener)
    int32_t a, b, c, d, e, f, g;
    PageSplice splice;
    const char* text;  // the page, or the words before the splice
    const char* tail;  // the words after the splice
    const SceneBeat* beats;  // include
    int32_t count;
    void (*fn)(const int32_t* roles);
};

// --- event_scene_player_screen.cpp -------------------------------------------
// Plays the beats in order. roles[k] stands for Role(k); a role outside the
// person table is played by person 0. A set left open is ended, the bubbles
// cleared and the rain stopped when the table ends. Returns at once, leaving
// the theatre cleared, once the game is quitting.
void PlayEventScene(const SceneBeat* beats, int count, const int32_t* roles, int roleCount);

template <int N>
void PlayEventScene(const SceneBeat (&beats)[N], std::initializer_list<int32_t> roles = {}) {
    PlayEventScene(beats, N, roles.begin(), static_cast<int>(roles.size()));
}

// --- the beats ---------------------------------------------------------------
// A beat of op for the slot with its numbers a to g; every other field empty.
constexpr SceneBeat Beat(SceneBeatOp op, int32_t slot = 0, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
                         int32_t e = 0, int32_t f = 0, int32_t g = 0) {
    return SceneBeat{op, slot, 0, 0, a, b, c, d, e, f, g, PageSplice::none, nullptr, nullptr, nullptr, 0, nullptr};
}
// A beat that names one person and nothing else.
constexpr SceneBeat PersonBeat(SceneBeatOp op, int32_t person) {
    SceneBeat b = Beat(op);
    b.person = person;
    return b;
}
constexpr SceneBeat Page(const char* text) {
    SceneBeat b = Beat(SceneBeatOp::page);
    b.text = text;
    return b;
}
// A page with the splice between before and after; person names whom or
// what it splices.
constexpr SceneBeat SplicedPage(const char* before, PageSplice splice, int32_t person, const char* after) {
    SceneBeat b = Page(before);
    b.splice = splice;
    b.person = person;
    b.tail = after;
    return b;
}
constexpr SceneBeat PageWithName(const char* before, int32_t person, const char* after) {
    return SplicedPage(before, PageSplice::fullName, person, after);
}
constexpr SceneBeat PageWithYear(const char* before, const char* after) {
    return SplicedPage(before, PageSplice::year, 0, after);
}
constexpr SceneBeat PageWithNumber(const char* before, int32_t role, const char* after) {
    return SplicedPage(before, PageSplice::number, role, after);
}
// The one-line messages: a page's splices, shown in the plain message window.
constexpr SceneBeat AsMessage(SceneBeat page) {
    page.op = SceneBeatOp::message;
    return page;
}
constexpr SceneBeat Message(const char* text) { return AsMessage(Page(text)); }
constexpr SceneBeat Music(int32_t track) { return Beat(SceneBeatOp::music, 0, track); }
constexpr SceneBeat Sound(int32_t effect) { return Beat(SceneBeatOp::sound, 0, effect); }
constexpr SceneBeat Set(int32_t backdrop) { return Beat(SceneBeatOp::set, 0, backdrop); }
// How a figure placed on its own is drawn besides its place and pose.
struct FigureLook {
    int32_t sceneSet = 0;   // 1: the personal sprite set, 0 the field one
    int32_t mounted = 0;    // 1: armoured, on the riding sheet with a horse
    int32_t forcedSet = 0;  // above 0 replaces the person's own sprite set
};
// The poses the scenes ask of a figure (frames of its animation row).
const int32_t kPoseStanding = 0;   // as a figure is added, so also one the story gives no pose
const int32_t kPoseKneeling = 9;   // captives and messengers
const int32_t kPoseTalking = 17;   // the seated pose of conversations
const int32_t kPoseResting = 18;   // turned 90 degrees, a fallen body

constexpr FigureLook kPersonal{.sceneSet = 1};
constexpr FigureLook kMounted{.mounted = 1};
constexpr SceneBeat Figure(int32_t slot, int32_t person, int32_t x, int32_t y, int32_t facing,
                           int32_t pose, FigureLook look = {}) {
    SceneBeat b = Beat(SceneBeatOp::figure, slot, x, y, facing, pose, look.sceneSet, look.mounted, look.forcedSet);
    b.person = person;
    return b;
}
constexpr SceneBeat Pair(int32_t right, int32_t left) {
    SceneBeat b = PersonBeat(SceneBeatOp::pair, right);
    b.second = left;
    return b;
}
constexpr SceneBeat PairClose(int32_t right, int32_t left) {
    SceneBeat b = Pair(right, left);
    b.op = SceneBeatOp::pairClose;
    return b;
}
constexpr SceneBeat Single(int32_t person) { return PersonBeat(SceneBeatOp::single, person); }
constexpr SceneBeat Emblem(int32_t person) { return PersonBeat(SceneBeatOp::emblem, person); }
constexpr SceneBeat Frames(int32_t n) { return Beat(SceneBeatOp::frames, 0, n); }
// The line is cleared with the bubbles before the next beat, unless joined.
constexpr SceneBeat Line(int32_t slot, int32_t situation, int32_t rise, int32_t style = kPlain) {
    return Beat(SceneBeatOp::line, slot, situation, rise, style);
}
// Lines said over the speaker's figure or under it, plain or angry.
constexpr SceneBeat Up(int32_t slot, int32_t situation, int32_t style = kPlain) {
    return Line(slot, situation, kAbove, style);
}
constexpr SceneBeat Down(int32_t slot, int32_t situation, int32_t style = kPlain) {
    return Line(slot, situation, kBelow, style);
}
constexpr SceneBeat UpAngry(int32_t slot, int32_t situation) { return Up(slot, situation, kAngry); }
constexpr SceneBeat DownAngry(int32_t slot, int32_t situation) { return Down(slot, situation, kAngry); }
// A line that stays up while the next one is said ("+").
constexpr SceneBeat Joined(SceneBeat line) {
    line.d = 1;
    return line;
}
// A line addressed to this person whatever the scene's listener is.
constexpr SceneBeat To(int32_t listener, SceneBeat line) {
    line.second = listener;
    line.e = 1;
    return line;
}
// A line said by a person who has no figure of his own in the set, from the
// place of the slot's figure: a voice from the watching house.
constexpr SceneBeat By(int32_t speaker, SceneBeat line) {
    line.person = speaker;
    line.f = 1;
    return line;
}
constexpr SceneBeat Listener(int32_t person) { return PersonBeat(SceneBeatOp::listener, person); }
constexpr SceneBeat Walk(int32_t slot, int32_t direction, int32_t frames, int32_t step = 10) {
    return Beat(SceneBeatOp::walk, slot, direction, frames, step);
}
// Two figures walking the same way side by side, frame for frame.
constexpr SceneBeat WalkTogether(int32_t slot, int32_t other, int32_t direction, int32_t frames) {
    SceneBeat b = Walk(slot, direction, frames);
    b.d = other + 1;
    return b;
}
constexpr SceneBeat Ride(int32_t slot, int32_t direction, int32_t frames) {
    SceneBeat b = Walk(slot, direction, frames);
    b.op = SceneBeatOp::ride;
    return b;
}
constexpr SceneBeat Stance(int32_t slot, int32_t pose, int32_t dx = 0, int32_t dy = 0,
                           int32_t facing = kKeep, int32_t angle = kKeep) {
    return Beat(SceneBeatOp::stance, slot, pose, dx, dy, facing, angle);
}
constexpr SceneBeat Pose(int32_t slot, int32_t pose) { return Stance(slot, pose); }
constexpr SceneBeat Face(int32_t slot, int32_t facing) { return Stance(slot, kKeep, 0, 0, facing); }
constexpr SceneBeat Shift(int32_t slot, int32_t dx, int32_t dy = 0) { return Stance(slot, kKeep, dx, dy); }
constexpr SceneBeat Rain() { return Beat(SceneBeatOp::rain); }
constexpr SceneBeat Blow(int32_t slot, int32_t frames) { return Beat(SceneBeatOp::blow, slot, frames); }
constexpr SceneBeat EndSet() { return Beat(SceneBeatOp::endSet); }
constexpr SceneBeat Call(void (*fn)(const int32_t* roles)) {
    SceneBeat b = Beat(SceneBeatOp::call);
    b.fn = fn;
    return b;
}
template <int N>
constexpr SceneBeat Include(const SceneBeat (&beats)[N]) {
    SceneBeat b = Beat(SceneBeatOp::include);
    b.beats = beats;
    b.count = N;
    return b;
}

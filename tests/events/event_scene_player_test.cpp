// The scene player: a table of beats played over the theatre, the parts
// passed by the caller, the figures moved where the beats say, and the
// theatre left clear.
#include "events/event_scene_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "combat/personal_combat.h"
#include "events/arrival_events.h"
#include "events/endings.h"
#include "events/historical_event_checks.h"
#include "events/late_historical_events.h"
#include "events/random_events.h"
#include "events/uprisings.h"
#include "frontend/wiring.h"
#include "kit/headless.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/events/tournament_ready.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"
#include "world/weather.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;
using testing_support::U;

// The texts of each frame drawn while the scene runs, joined, in UTF-8: a
// page is drawn a character at a time.
std::vector<std::string> seen;

void NoteTexts(void*) {
    std::string frame;
    for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
    seen.push_back(U(frame.c_str()));
}

bool Saw(const std::string& part) {
    for (const std::string& text : seen) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

// A character of the running scene owned by the person, or nullptr.
const SceneObject* CharacterOf(int person) {
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == SceneObjectKind::character && o.owner == person) return &o;
    }
    return nullptr;
}

struct Snapshot {
    bool present = false;
    int x = 0, y = 0, mirrored = 0, pose = 0;
    int speechBubbles = 0;
    int rain = 0;
};
Snapshot lordAfterWalk, lordAfterStance, namelessNow;
int markedRoles[2];

Snapshot Take(int person) {
    Snapshot s;
    const SceneObject* c = CharacterOf(person);
    if (c != nullptr) s = {true, c->x, c->y, c->mirrored, c->pose};
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == SceneObjectKind::speechBubble) ++s.speechBubbles;
    }
    for (const WeatherParticle& p : weatherParticles) s.rain += p.kind != 0 ? 1 : 0;
    return s;
}

int lord = 0, guest = 0;
void AfterWalk(const int32_t*) { lordAfterWalk = Take(lord); }
void AfterStance(const int32_t*) { lordAfterStance = Take(lord); }
void NamelessNow(const int32_t*) { namelessNow = Take(0); }
void MarkRoles(const int32_t* roles) {
    markedRoles[0] = roles[0];
    markedRoles[1] = roles[1];
}

const SceneBeat kInner[] = {Call(NamelessNow)};

const SceneBeat kScene[] = {
    Music(1),
    PageWithName("使者として", Role(0), "が参った。/@"),
    AsMessage(PageWithYear("時に", "年…。")),
    PageWithNumber("齢", Role(1), "にして家督を継いだ。/@"),
    Set(0),
    Figure(0, Role(0), 226, 224, kFacingRight, 17, {.sceneSet = 1}),
    Figure(1, 0, 356, 224, kFacingLeft, 17, {.forcedSet = 19}),
    Emblem(Role(0)),
    Frames(2),
    Joined(Line(0, 433, kAbove, kAngry)),
    Line(1, 434, -100),
    Rain(),
    Walk(0, 1, 3),
    Call(AfterWalk),
    Stance(0, 9, 5, -2, kFacingLeft, 90),
    Call(AfterStance),
    Blow(1, 2),
    Include(kInner),
    EndSet(),
    Call(MarkRoles),
    Set(8),
    Pair(Role(0), 0),
};

class EventScenePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int house = world_.AddHouse("鷲尾");
        const int castle = world_.AddCastle(house);
        lord = world_.AddPerson(house, castle, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
        guest = world_.AddPerson(house, castle, statusRetainer, {.familyName = "柚木", .givenName = "源八"});
        seen.clear();
    }
    TestWorld world_;
};

TEST_F(EventScenePlayerTest, PlaysTheBeatsInOrderWithTheCallersPartsAndLeavesTheTheatreClear) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    gameHeader.year = 1562;  // the game session starts from a cleared header
    HeadlessSetFrameHook(NoteTexts, nullptr);
    HeadlessSetKey(kReturnScan, 1);  // every page and line answered at once
    PlayEventScene(kScene, {lord, 17});
    HeadlessSetFrameHook(nullptr, nullptr);
    HeadlessSetKey(kReturnScan, 0);

    EXPECT_TRUE(Saw(U("使者として鷲尾宗光が参った。")));
    EXPECT_TRUE(Saw(U("時に1562年…。")));
    EXPECT_TRUE(Saw(U("齢17にして家督を継いだ。")));
    EXPECT_EQ(markedRoles[0], lord);
    EXPECT_EQ(markedRoles[1], 17);

    // Three strides of ten to the right, facing that way, stopped in the
    // last stride (poses 3, 4, 3).
    ASSERT_TRUE(lordAfterWalk.present);
    EXPECT_EQ(lordAfterWalk.x, 256);
    EXPECT_EQ(lordAfterWalk.mirrored, 1);
    EXPECT_EQ(lordAfterWalk.pose, 3);
    EXPECT_EQ(lordAfterWalk.speechBubbles, 0) << "the joined pair of lines is cleared after the second";
    EXPECT_EQ(lordAfterWalk.rain, kWeatherParticles);
    EXPECT_EQ(lordAfterStance.x, 261);
    EXPECT_EQ(lordAfterStance.y, 222);
    EXPECT_EQ(lordAfterStance.mirrored, 0);
    EXPECT_EQ(lordAfterStance.pose, 9);
    ASSERT_TRUE(namelessNow.present) << "an included table sees the set as it stands";
    EXPECT_EQ(namelessNow.x, 356);
    EXPECT_EQ(namelessNow.mirrored, 0);

    // The scene ends its last set and stops the rain.
    EXPECT_EQ(sceneSetup.background, 0);
    for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0);
    for (const WeatherParticle& p : weatherParticles) EXPECT_EQ(p.kind, 0);
}

Snapshot duringFirst, afterSecond;
void DuringFirst(const int32_t*) { duringFirst = Take(0); }
void AfterSecond(const int32_t*) { afterSecond = Take(0); }

TEST_F(EventScenePlayerTest, AJoinedLineStaysUpUntilTheNextOneIsSaid) {
    const SceneBeat scene[] = {Set(0), Pair(Role(0), Role(1)), Joined(Line(0, 433, kAbove)), Call(DuringFirst),
                               Line(1, 434, kBelow), Call(AfterSecond)};
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    HeadlessSetKey(kReturnScan, 1);
    PlayEventScene(scene, {lord, guest});
    HeadlessSetKey(kReturnScan, 0);
    EXPECT_EQ(duringFirst.speechBubbles, 1);
    EXPECT_EQ(afterSecond.speechBubbles, 0);
}

TEST_F(EventScenePlayerTest, AQuittingGameEndsTheSceneAtOnceAndClearsTheTheatre) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    uiState.quitFlag = 1;
    markedRoles[0] = -5;
    PlayEventScene(kScene, {lord, 17});
    uiState.quitFlag = 0;
    EXPECT_EQ(markedRoles[0], -5);
    for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0);
}

// The blow's flash as the scene has it two frames after the blow.
SceneObject blowFlash;
int blowFlashes = 0;
void SeeBlowFlash(const int32_t*) {
    blowFlashes = 0;
    for (const SceneObject& o : sceneObjects) {
        if (o.kind != SceneObjectKind::slashFlash) continue;
        blowFlash = o;
        ++blowFlashes;
    }
}

// The blow blacks out the stage from over the whole screen: a flash at the
// struck figure in the bubbles' layer, for no one in particular.
TEST_F(EventScenePlayerTest, ABlowFlashesOverTheWholeStageAtTheFigure) {
    const SceneBeat scene[] = {Set(0), Figure(0, Role(0), 300, 230, kFacingRight, 17), Blow(0, 2),
                               Call(SeeBlowFlash)};
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    PlayEventScene(scene, {lord});
    ASSERT_EQ(blowFlashes, 1);
    EXPECT_EQ(blowFlash.x, 300);
    EXPECT_EQ(blowFlash.y, 230);
    EXPECT_EQ(blowFlash.layer, 2);
    EXPECT_EQ(blowFlash.frame, 2);
    EXPECT_EQ(blowFlash.owner, 0);
    EXPECT_EQ(blowFlash.target, 0);
}

}  // namespace

// --- every event scene held to its beats ----------------------------------------
//
// Each scene is recorded as it plays (tests/driver/scene_log.h) and compared
// with the beats of its story, written out figure by figure and line by line:
// which set is loaded, who enters where facing which way in which pose, where
// a walk or a ride ends and in which pose, who says which line in which
// bubble over or under which figure, to whom, and the music. A detail the
// story leaves open is written "*" (any word, or any part of one); "..." stands
// for the steps of a fight the story tells only in summary (any number of
// stops and poses).
namespace event_scene_player_test {

using testing_support::HeadlessGame;
using testing_support::SceneLog;
using testing_support::SceneLogEntry;
using testing_support::TestWorld;

const int kAny = -999;  // a detail the story does not fix
const int kOver = 1;    // the bubble over the theatre
const int kUnder = 0;   // the bubble under it

// A figure as the story stands it.
struct Fig {
    int person = 0, x = 0, y = 0, right = 0, pose = 0, mounted = 0;
};

std::string Word(int value) { return value == kAny ? "*" : std::to_string(value); }

std::string Place(int x, int y) { return "(" + Word(x) + "," + Word(y) + ")"; }

std::string Stand(const Fig& f) {
    const char* facing = f.right == kAny ? " *" : f.right == 1 ? " right" : " left";
    std::string s = std::to_string(f.person) + " at " + Place(f.x, f.y) + facing +
                    " pose " + Word(f.pose);
    if (f.mounted != 0) s += " mounted " + std::to_string(f.mounted);
    return s;
}

// The beats a scene should show, built in the order of its story.
struct Beats {
    std::vector<std::string> lines;
    std::vector<std::string> listeners;

    void Set(int backdrop) { lines.push_back("set " + std::to_string(backdrop)); }
    void Music(int track) { lines.push_back("music " + std::to_string(track)); }
    Fig Enter(int person, int x, int y, int right, int pose, int mounted = 0) {
        const Fig f{person, x, y, right, pose, mounted};
        lines.push_back("enter " + Stand(f));
        return f;
    }
    // The speaker's bubble over or under his figure (or at a rise of its
    // own), shifted away from the way he faces; x unasserted with kAny.
    void Say(const Fig& at, int situation, int rise, int style = 0, int listener = 0, int speaker = -1,
             int x = 0) {
        const int who = speaker >= 0 ? speaker : at.person;
        const int bx = x == kAny || at.x == kAny || at.right == kAny ? kAny : at.x - 15 + (at.right == 1 ? -60 : 60);
        const int by = rise == kOver ? at.y - 120 : rise == kUnder ? at.y + 100 : at.y + rise;
        lines.push_back("say " + std::to_string(who) + ": " + std::to_string(situation) + " style " +
                        std::to_string(style) + " at " + Place(bx, by));
        listeners.push_back(std::to_string(who) + " to " + Word(listener) + ": " + std::to_string(situation));
    }
    // A line of somebody not bound to one figure of the set.
    void SayAnywhere(int speaker, int situation, int style = 0, int listener = 0) {
        lines.push_back("say " + std::to_string(speaker) + ": " + std::to_string(situation) + " style " +
                        Word(style) + " at *");
        listeners.push_back(std::to_string(speaker) + " to " + Word(listener) + ": " + std::to_string(situation));
    }
    void Pose(Fig& f, int pose) {
        f.pose = pose;
        lines.push_back("pose " + Stand(f));
    }
    void Face(Fig& f, int right) {
        f.right = right;
        lines.push_back("pose " + Stand(f));
    }
    // Where a walk, a ride or a step ends, and the pose it ends in.
    void Stop(Fig& f, int x, int y, int pose, int right = -1) {
        f.x = x;
        f.y = y;
        f.pose = pose;
        if (right >= 0) f.right = right;
        lines.push_back("stop " + Stand(f));
    }
    void Anything() { lines.push_back("..."); }
};

// Whether the word matches the expected one, where "*" stands for any run of
// characters.
bool Matches(const std::string& expected, const std::string& actual) {
    size_t star = expected.find('*');
    if (star == std::string::npos) return expected == actual;
    const std::string head = expected.substr(0, star);
    if (actual.compare(0, head.size(), head) != 0) return false;
    const std::string rest = expected.substr(star + 1);
    for (size_t from = head.size(); from <= actual.size(); ++from) {
        if (Matches(rest, actual.substr(from))) return true;
    }
    return false;
}

bool IsStep(const std::string& line) { return line.rfind("stop ", 0) == 0 || line.rfind("pose ", 0) == 0; }

// The first place where the recorded lines leave the expected ones, told
// with the lines around it; empty when they agree.
std::string Compare(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    size_t e = 0, a = 0;
    while (e < expected.size()) {
        if (expected[e] == "...") {
            const bool nextIsStep = e + 1 < expected.size() && IsStep(expected[e + 1]);
            while (a < actual.size() && IsStep(actual[a]) &&
                   !(nextIsStep && Matches(expected[e + 1], actual[a]) &&
                     (a + 1 >= actual.size() || !IsStep(actual[a + 1])))) {
                ++a;
            }
            ++e;
            continue;
        }
        if (a >= actual.size() || !Matches(expected[e], actual[a])) break;
        ++e;
        ++a;
    }
    if (e == expected.size() && a == actual.size()) return "";
    std::string out = "expected beat " + std::to_string(e) + ": " + (e < expected.size() ? expected[e] : "(end)") +
                      "\nrecorded beat " + std::to_string(a) + ": " + (a < actual.size() ? actual[a] : "(end)") +
                      "\nrecorded around it:";
    for (size_t i = a >= 6 ? a - 6 : 0; i < actual.size() && i < a + 6; ++i) out += "\n  " + actual[i];
    return out;
}

const int kBeatsWithoutLeaving = SceneLog::kFiguresAndLines & ~(1 << SceneLogEntry::kLeave);

class EventScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        // The backdrops tell one set from the next.
        game_.LinkSampleWorld({"gdata"});
        gameHeader.year = 1560;
    }
    // The player, a retainer of the given skill and stamina, stands at the
    // tournament's castle in its month; his bouts are fought by the computer's choices.
    int EnterTournament(int martialArts, int stamina) {
        const int house = world_.AddHouse("鷲尾");
        const int castle = world_.AddCastle(house);
        const int player =
            world_.AddPerson(house, castle, statusRetainer, {.martialArts = martialArts, .stamina = stamina});
        world_.SetPlayer(player);
        testing_support::ReadyForTheTournament(player);
        SetPersonalCombatCommands(nullptr);
        return player;
    }
    // Plays the scene and holds it to its beats; the record for a closer look.
    SceneLog ExpectScene(const std::function<void()>& scene, const Beats& beats) {
        const SceneLog log = testing_support::RecordSceneSets(scene);
        EXPECT_EQ(Compare(beats.lines, log.Lines(kBeatsWithoutLeaving)), "");
        EXPECT_EQ(Compare(beats.listeners, log.Listeners()), "");
        for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0) << "the scene leaves the theatre clear";
        return log;
    }
    TestWorld world_;
    HeadlessGame game_;
};

// --- what each figure showed, frame by frame

// A figure as a presented frame drew it: the set it stood in (counted from
// 1), its place in the pool, and how it stood.
struct DrawnFigure {
    int set = 0, index = 0, person = 0, x = 0, y = 0, pose = 0;
};

// Every figure the theatre drew, frame after frame. Drawing a figure steps
// its phase; a frame of another window (a page over the map while a set is
// up) draws none, whatever pose the pool holds meanwhile.
std::vector<DrawnFigure> FiguresAsDrawn(const std::function<void()>& scene) {
    std::vector<DrawnFigure> drawn;
    int set = 0, backdrop = 0;
    std::vector<int> phase(kSceneObjectSlots, 0);
    testing_support::RecordScene(scene, [&] {
        if (sceneBackgroundImage > 0 && sceneBackgroundImage != backdrop) {
            backdrop = sceneBackgroundImage;
            ++set;
            std::fill(phase.begin(), phase.end(), 0);
        }
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            const SceneObject& o = sceneObjects[i];
            if (o.kind != SceneObjectKind::character || o.phase == phase[i]) continue;
            phase[i] = o.phase;
            drawn.push_back({set, i, o.owner, o.x, o.y, o.pose});
        }
    });
    return drawn;
}

// The poses one figure showed in turn (a pose held over frames counted
// once): the figure first drawn where the story places it.
std::vector<int> PosesShownBy(const std::vector<DrawnFigure>& drawn, int person, int x, int y) {
    std::vector<int> poses;
    const DrawnFigure* figure = nullptr;
    for (const DrawnFigure& d : drawn) {
        if (figure == nullptr && d.person == person && d.x == x && d.y == y) figure = &d;
        if (figure == nullptr || d.set != figure->set || d.index != figure->index) continue;
        if (poses.empty() || poses.back() != d.pose) poses.push_back(d.pose);
    }
    return poses;
}

// Who is drawn resting (pose 18), each figure where it first lies so:
// "person at (x,y)".
std::vector<std::string> ShownResting(const std::vector<DrawnFigure>& drawn) {
    std::vector<std::string> resting;
    std::vector<std::pair<int, int>> seen;  // set and pool place of each
    for (const DrawnFigure& d : drawn) {
        if (d.pose != kPoseResting) continue;
        const std::pair<int, int> figure{d.set, d.index};
        if (std::find(seen.begin(), seen.end(), figure) != seen.end()) continue;
        seen.push_back(figure);
        resting.push_back(std::to_string(d.person) + " at " + Place(d.x, d.y));
    }
    return resting;
}

// --- the invader ambushed in the rain, and its aftermath

TEST_F(EventScenesTest, TheAmbushInTheRainPlaysItsSetsAsTheStoryStagesThem) {
    const int retainer = 7, wife = 19, invader = 198, lord = 1;
    Beats b;
    b.Music(1);
    // The war council.
    b.Set(0);
    const Fig l = b.Enter(lord, 226, 224, 1, 17);
    const Fig r = b.Enter(retainer, 290, 224, 1, 17);
    b.Enter(0, 320, 205, 1, 17);
    b.Enter(0, 320, 243, 1, 17);
    b.Enter(0, 360, 205, 0, 17);
    b.Enter(0, 360, 243, 0, 17);
    b.Enter(0, 390, 224, 0, 17);
    for (int line = 380; line <= 385; ++line) {
        const bool angry = (line - 380) % 2 == 1;
        b.SayAnywhere(0, line, angry ? 1 : 0);
    }
    b.Say(r, 386, kUnder);
    b.Say(l, 387, kOver);
    b.Say(l, 388, kOver);
    b.Say(r, 389, kUnder);
    b.Say(l, 390, kOver);
    b.Say(r, 391, kUnder);
    // The lord's room at night.
    b.Set(8);
    const Fig lying = b.Enter(lord, 300, 236, 1, 18);
    const Fig w = b.Enter(wife, 288, 224, 1, 17);
    for (int line = 392; line <= 396; ++line) b.Say(lying, line, kOver);
    b.Music(0);
    for (int line = 397; line <= 399; ++line) b.Say(lying, line, kOver);
    b.Say(lying, 400, kOver, 1);
    b.Say(lying, 401, kOver, 1);
    b.Say(w, 402, kUnder);
    b.Say(lying, 403, kOver, 1);
    // Armoured, he takes leave of his wife.
    b.Set(8);
    const Fig armed = b.Enter(lord, 320, 224, 0, 0);
    const Fig w2 = b.Enter(wife, 288, 224, 1, 0);
    b.Say(armed, 404, kOver, 1);
    b.Say(w2, 405, kUnder);
    // The road in the rain.
    b.Set(9);
    const Fig rider = b.Enter(lord, 300, 224, 1, 0, 1);
    b.Enter(retainer, 250, 234, 1, 0, 1);
    const Fig scout = b.Enter(0, 350, 224, 0, 9);
    b.Say(scout, 406, kUnder, 1);
    b.Say(rider, 407, kOver);
    b.Say(rider, 408, kOver, 1);
    b.Say(rider, 409, kOver, 1);
    b.Say(rider, 410, kOver, 1);
    // The invader's camp: a short fight told in summary.
    b.Set(4);
    const Fig inv = b.Enter(invader, 350, 224, 0, 0);
    const Fig guard = b.Enter(0, 300, 234, 1, 9);
    const Fig first = b.Enter(0, 170, 224, 1, 0);
    const Fig second = b.Enter(0, 170, 224, 1, 0);
    b.Say(inv, 411, kOver);
    b.Say(guard, 412, kUnder);
    const int over = 224 - 120, under = 224 + 100;
    struct FightLine {
        int speaker, line, y, style;
    };
    const FightLine fight[] = {
        {0, 413, over, 1},       {0, 414, over, 1},       {invader, 415, under, 1}, {0, 416, over, 1},
        {invader, 417, under, 0}, {0, 418, over, 0},       {invader, 419, under, 0}, {0, 420, 224 - 100, 1},
        {invader, 421, under, 1}, {invader, 422, over, 1}, {0, 423, under, 1},       {invader, 424, over, 0},
        {invader, 425, over, 0}, {invader, 426, over, 0}, {invader, 427, over, 0},  {invader, 428, over, 1},
        {0, 429, under, 1},      {invader, 430, over, 0}, {invader, 431, over, 0},
    };
    for (const FightLine& f : fight) {
        b.Anything();
        const Fig& at = f.speaker == invader ? inv : first;
        b.Say(at, f.line, f.y == over ? kOver : f.y == under ? kUnder : -100, f.style, 0, f.speaker, kAny);
    }
    // The invader falls into his rest as the last line is said over him
    // (drawn resting: OnlyTheFiguresTheStoryLaysDownAreDrawnResting).
    b.Anything();
    b.Say(second, 432, kOver, 1, 0, 0, kAny);
    ExpectScene([&] { PlayInvaderAmbushScene(retainer); }, b);
}

// The guard kneeling at the invader's side reels under the first blow and
// falls to his knees; each pose shows on the stage.
TEST_F(EventScenesTest, TheCampsGuardReelsUnderTheBlowAndFallsToHisKnees) {
    const std::vector<DrawnFigure> drawn = FiguresAsDrawn([] { PlayInvaderAmbushScene(7); });
    EXPECT_EQ(PosesShownBy(drawn, 0, 300, 234), (std::vector<int>{kPoseKneeling, 5, kPoseKneeling}));
}

// The fight in the camp is told blow by blow: each blow's pose stands while
// its line is read, so the stage waits with no line up and nobody walking
// only for the guard's reel, which gives way to his kneeling before anyone
// speaks.
TEST_F(EventScenesTest, TheCampsFightWaitsOnlyForTheGuardsReel) {
    const int kInvader = 198;
    int idle = 0;
    std::vector<int> wasAt(kSceneObjectSlots, -1);
    testing_support::RecordScene([] { PlayInvaderAmbushScene(7); }, [&] {
        bool camp = false, speaking = false, walking = false;
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            const SceneObject& o = sceneObjects[i];
            if (o.kind == SceneObjectKind::speechBubble) speaking = true;
            if (o.kind != SceneObjectKind::character) continue;
            if (o.owner == kInvader) camp = true;
            if (wasAt[i] >= 0 && wasAt[i] != o.x) walking = true;
            wasAt[i] = o.x;
        }
        if (camp && !speaking && !walking) ++idle;
    });
    EXPECT_EQ(idle, 1);
}

TEST_F(EventScenesTest, TheAmbushsAftermathSeatsTheHostageBeforeHisRetainer) {
    const int retainer = 109, hostage = 3;
    Beats b;
    b.Set(0);
    const Fig q = b.Enter(retainer, 356, 224, 0, 17);
    const Fig h = b.Enter(hostage, 226, 224, 1, 17);
    b.Say(q, 433, kOver);
    b.Say(h, 434, kOver);
    b.Say(h, 435, kOver);
    ExpectScene([&] { PlayInvaderAmbushAftermath(retainer); }, b);
}

}  // namespace event_scene_player_test

namespace event_scene_player_test {

// --- the alliance with the former hostage

TEST_F(EventScenesTest, TheFormerHostageMeetsTheLordFacingHimAcrossTheHall) {
    Beats b;
    b.Music(10);
    b.Music(4);
    b.Set(0);
    const Fig h = b.Enter(3, 356, 224, 0, 17);
    const Fig l = b.Enter(1, 226, 224, 1, 17);
    b.Say(l, 436, kOver, 1);
    b.Say(h, 437, kUnder);
    b.Say(h, 438, kUnder);
    b.Say(l, 439, kOver, 1);
    for (int line = 440; line <= 442; ++line) b.Say(l, line, kOver);
    b.Say(h, 443, kUnder);
    b.Say(l, 444, kOver);
    b.Say(h, 445, kUnder);
    b.Say(l, 446, kOver, 1);
    ExpectScene([] { PlayFormerVassalAllianceScene(); }, b);
}

// --- the temple meeting

TEST_F(EventScenesTest, TheTempleMeetingPlaysItsSevenSetsAsTheStoryStagesThem) {
    const int messenger = 237, retainer = 99, lord = 1, wife = 19, old = 20;
    Beats b;
    b.Set(0);
    Fig r = b.Enter(retainer, 356, 224, 0, 17);
    Fig l = b.Enter(lord, 226, 224, 1, 17);
    b.Say(l, 447, kOver);
    b.Say(r, 448, kUnder);
    b.Say(l, 449, kOver, 1);
    b.Say(r, 450, kUnder);
    b.Say(l, 451, kOver);
    // At night with his wife.
    b.Set(8);
    const Fig lying = b.Enter(lord, 331, 224, 0, 18);
    const Fig w = b.Enter(wife, 280, 224, 1, 17);
    b.Say(lying, 452, kUnder, 1);
    for (int line = 453; line <= 460; ++line) b.Say(line % 2 == 1 ? w : lying, line, line % 2 == 1 ? kOver : kUnder);
    // The old daimyo hears his retainer.
    b.Set(0);
    r = b.Enter(retainer, 356, 224, 0, 17);
    const Fig o = b.Enter(old, 226, 224, 1, 17);
    b.Say(o, 461, kOver, 0, retainer);
    b.Say(r, 462, kUnder);
    b.Say(o, 463, kOver);
    b.Say(o, 464, kOver);
    b.Say(r, 465, kUnder);
    b.Say(o, 466, kOver);
    b.Say(r, 467, kUnder);
    b.Say(o, 468, kOver);
    b.Say(r, 469, kUnder);
    b.Say(o, 470, kOver);
    // The procession watched from the roadside house.
    b.Set(2);
    b.Enter(0, 301, 224, 0, 0, 1);
    b.SayAnywhere(messenger, 471, 1);
    b.SayAnywhere(retainer, 472);
    b.SayAnywhere(old, 473);
    // The temple.
    b.Music(4);
    b.Set(1);
    l = b.Enter(lord, 331, 224, 0, 17);
    const Fig o2 = b.Enter(old, 280, 224, 1, 17);
    const Fig n = b.Enter(0, 351, 234, 0, 17);
    const Fig r2 = b.Enter(retainer, 260, 234, 1, 17);
    b.Say(o2, 474, kUnder);
    b.Say(n, 475, kOver);
    b.Say(o2, 476, kUnder);
    b.Say(r2, 477, kOver);
    b.Say(l, 478, kOver);
    b.Say(o2, 392, kUnder);
    // Homeward. Only the rider is given a way to face; the two on foot
    // stand as the scene adds them, unmirrored.
    b.Set(2);
    const Fig rider = b.Enter(old, 301, 224, 0, 0, 1);
    const Fig m = b.Enter(messenger, 321, 214, 0, 18);
    const Fig r3 = b.Enter(retainer, 291, 234, 0, 18);
    b.Say(rider, 479, kOver, 0, messenger);
    b.Say(m, 480, kUnder);
    b.Say(rider, 481, kOver, 0, retainer);
    b.Say(r3, 482, kUnder);
    b.Say(rider, 483, kOver);
    b.Say(r3, 484, kUnder);
    b.Say(rider, 485, kOver);
    ExpectScene([&] { PlayTempleMeetingScene(messenger, retainer); }, b);
}

// --- the father and son at war

TEST_F(EventScenesTest, TheFatherSonWarPlaysItsSetsAsTheStoryStagesThem) {
    const int messenger = 237, retainer = 99, lord = 1, wife = 19, old = 20, son = 21, vassal = 6;
    Beats b;
    b.Music(11);
    b.Set(0);
    Fig n = b.Enter(0, 356, 224, 0, 17);
    Fig o = b.Enter(old, 226, 224, 1, 17);
    b.Say(o, 486, kOver);
    b.Say(n, 487, kUnder);
    b.Say(o, 488, kOver);
    b.Say(o, 489, kOver);
    b.Say(o, 490, kOver);
    b.Say(n, 491, kUnder);
    b.Set(0);
    b.Enter(0, 356, 224, 0, 17);
    const Fig s = b.Enter(son, 226, 224, 1, 17);
    b.Say(s, 492, kOver);
    b.Music(12);
    b.Set(0);
    Fig m = b.Enter(messenger, 356, 224, 0, 17);
    o = b.Enter(old, 226, 224, 1, 17);
    for (int line = 493; line <= 497; ++line) b.Say(o, line, kOver);
    b.Say(o, 498, kOver, 0, messenger);
    b.Say(m, 499, kUnder, 1);
    b.Say(o, 500, kOver);
    b.Say(o, 501, kOver);
    b.Say(o, 502, kOver);
    b.Say(m, 503, kUnder);
    b.Say(o, 504, kOver);
    b.Say(m, 505, kUnder);
    for (int line = 506; line <= 509; ++line) b.Say(o, line, kOver);
    b.Say(m, 510, kUnder);
    b.Set(0);
    const Fig v = b.Enter(vassal, 356, 224, 0, 17);
    o = b.Enter(old, 226, 224, 1, 17);
    b.Say(o, 511, kOver);
    b.Say(v, 512, kUnder, 1);
    b.Say(o, 513, kOver);
    b.Say(o, 514, kOver);
    b.Say(o, 515, kOver);
    b.Say(v, 516, kUnder);
    // The messenger before the young daimyo and his wife.
    b.Set(0);
    Fig l = b.Enter(lord, 250, 224, 1, 0);
    m = b.Enter(messenger, 356, 224, 0, 17);
    Fig w = b.Enter(wife, 230, 240, 1, 17);
    b.Say(l, 517, kOver, 1);
    b.Say(m, 518, kUnder);
    b.Say(l, 519, kOver);
    b.Say(m, 520, kUnder);
    b.Say(l, 521, kOver);
    b.Say(l, 522, kOver);
    b.Say(l, 523, kOver, 1);
    // She steps forward; the step shows in the frame after her line.
    w.x += 5;
    b.Say(w, 524, kUnder, 1);
    b.Stop(w, 235, 240, 17);
    for (int line = 525; line <= 527; ++line) b.Say(w, line, kUnder);
    b.Music(0);
    b.Face(l, 0);
    b.Say(l, 528, kOver, 1);
    b.Say(l, 529, kOver, 1);
    // The old daimyo's last night in the field.
    b.Set(9);
    o = b.Enter(old, 310, 224, 1, 0, 1);
    Fig r = b.Enter(retainer, 270, 239, 1, 0, 1);
    b.Say(o, 530, kOver);
    b.Say(r, 531, kUnder);
    for (int line = 532; line <= 536; ++line) b.Say(o, line, kOver);
    r.x += 5;
    b.Say(r, 537, kUnder);
    b.Stop(r, 275, 239, 0);
    b.Say(r, 538, kUnder, 1);
    o.x += 5;
    b.Say(o, 539, kOver, 1);
    b.Stop(o, 315, 224, 0);
    b.Say(o, 540, kOver, 1);
    for (int line = 541; line <= 546; ++line) b.Say(o, line, kOver);
    b.Say(r, 547, kUnder, 1);
    b.Say(o, 548, kOver, 1);
    b.Face(o, 0);
    b.Say(o, 549, kOver, 1, retainer);
    b.Say(r, 550, kUnder, 1);
    b.Say(o, 551, kOver, 1);
    b.Say(o, 552, kOver, 1);
    b.Say(o, 553, kOver, 1, retainer);
    b.Say(r, 554, kUnder, 1);
    // The young daimyo hears of it on the road.
    b.Set(7);
    l = b.Enter(lord, 320, 224, 0, 0, 1);
    r = b.Enter(retainer, 160, 239, 1, 0);
    b.Say(l, 555, kOver);
    b.Stop(r, 240, 239, 9, 1);
    b.Say(r, 556, kUnder, 1);
    b.Say(l, 557, kOver, 0, retainer);
    b.Music(12);
    b.Say(r, 558, kUnder, 1);
    b.Say(r, 559, kUnder);
    b.Say(l, 560, kOver, 0, retainer);
    b.Say(l, 561, kOver, 0, retainer);
    b.Face(l, 1);
    b.Say(l, 562, kOver, 1, retainer);
    b.Say(l, 563, kOver, 0, retainer);
    // He rides off to the right, in the riding pose throughout.
    b.Stop(l, 470, 224, 3);
    for (int line = 564; line <= 567; ++line) {
        if (line == 564) b.Pose(r, 0);
        b.Say(r, line, kUnder);
    }
    ExpectScene([&] { PlayFatherSonWarScene(messenger, retainer); }, b);
}

// --- the brother-in-law's betrayal

TEST_F(EventScenesTest, TheBetrayalPlaysItsSetsAsTheStoryStagesThem) {
    const int v1 = 193, v2 = 195, lord = 1, lake = 22, father = 23, lakeWife = 24;
    Beats b;
    b.Music(6);
    // The lake lord's council.
    b.Set(0);
    const Fig k = b.Enter(lake, 226, 224, 1, 17);
    const Fig f = b.Enter(father, 290, 224, 0, 17);
    const Fig c1 = b.Enter(v1, 320, 205, 0, 17);
    const Fig c2 = b.Enter(v2, 320, 243, 0, 17);
    b.Enter(0, 360, 205, 0, 17);
    b.Enter(0, 360, 243, 0, 17);
    b.Enter(0, 390, 224, 0, 17);
    b.Say(c2, 570, kOver, 1);
    b.SayAnywhere(0, 571);
    b.Say(c1, 572, kUnder);
    b.Say(k, 573, kOver);
    b.Say(f, 574, kUnder, 1);
    b.Say(k, 575, kOver);
    b.Say(k, 576, kOver);
    b.Say(f, 577, kUnder, 1);
    b.Say(f, 578, kUnder);
    b.Say(f, 579, kUnder);
    b.Say(k, 580, kOver);
    b.Say(k, 581, kOver);
    b.Say(f, 582, kUnder, 1);
    b.Say(k, 583, kOver, 1);
    b.Say(f, 584, kUnder);
    b.Say(k, 585, kOver);
    // With his wife.
    b.Music(12);
    b.Set(8);
    const Fig k2 = b.Enter(lake, 320, 224, 0, 18);
    const Fig lw = b.Enter(lakeWife, 290, 224, 1, 18);
    b.Say(k2, 586, kOver);
    b.Say(lw, 587, kUnder);
    for (int line = 588; line <= 592; ++line) b.Say(k2, line, kOver);
    b.Say(lw, 593, kUnder, 1);
    b.Say(k2, 594, kOver);
    b.Say(lw, 595, kUnder);
    b.Say(lw, 596, kUnder);
    b.Say(k2, 597, kOver);
    // The young daimyo hears of the betrayal.
    b.Music(1);
    b.Set(7);
    Fig l = b.Enter(lord, 320, 224, 0, 0, 1);
    Fig t = b.Enter(2, 290, 239, 1, 9);
    b.Say(l, 598, kOver, 1);
    b.Say(t, 599, kUnder);
    b.Say(l, 600, kOver, 1);
    b.Say(l, 601, kOver);
    b.Say(t, 602, kUnder);
    b.Say(l, 603, kOver);
    b.Say(l, 604, kOver);
    b.Say(l, 605, kOver, 1);
    b.Say(t, 606, kUnder, 1);
    // He walks off to the left, twelve strides, the last in pose 4.
    b.Stop(t, 170, 239, 4, 0);
    b.Say(l, 607, kOver);
    // The council of war.
    b.Set(4);
    l = b.Enter(lord, 380, 224, 0, 17);
    const Fig g7 = b.Enter(7, 320, 205, 1, 17);
    const Fig g3 = b.Enter(3, 320, 243, 1, 17);
    const Fig g6 = b.Enter(6, 280, 205, 1, 17);
    t = b.Enter(2, 280, 243, 1, 17);
    b.Enter(0, 240, 205, 1, 17);
    b.Enter(0, 240, 243, 1, 17);
    b.Say(l, 608, kOver);
    b.Say(t, 609, kUnder, 1);
    b.Say(l, 610, kOver);
    b.Say(t, 611, kUnder, 1);
    b.Say(l, 612, kOver);
    b.Say(g7, 613, kUnder);
    b.Say(g6, 614, kOver);
    b.SayAnywhere(0, 615);
    b.SayAnywhere(0, 616);
    b.Say(g3, 617, kUnder);
    b.Say(l, 618, kOver);
    b.Say(t, 619, kUnder, 1);
    b.Set(7);
    l = b.Enter(lord, 320, 224, 1, 0, 1);
    t = b.Enter(2, 290, 239, 1, 9);
    b.Say(t, 620, kUnder);
    b.Say(l, 621, kOver);
    // The rearguard in its castle.
    b.Music(0);
    b.Set(1);
    t = b.Enter(2, 340, 224, 0, 0);
    const Fig bandLeader = b.Enter(47, 290, 239, 1, 0);
    const Fig strategist = b.Enter(88, 290, 209, 1, 0);
    b.Say(t, 622, kOver);
    b.Say(strategist, 623, kUnder);
    b.Say(bandLeader, 624, kUnder);
    b.Say(strategist, 625, kOver);
    b.Say(t, 626, kOver);
    b.Say(strategist, 627, kUnder);
    b.Say(t, 628, kOver);
    // The enemy's vanguard before the empty castle.
    b.Set(9);
    b.Enter(0, 340, 224, 1, 0, 1);
    b.Enter(0, 290, 239, 1, 0, 1);
    const int styles[] = {0, 0, 1, 1, 0, 0, 1, 1, 1, 1};
    for (int line = 629; line <= 638; ++line) b.SayAnywhere(0, line, styles[line - 629]);
    // The rearguard falls back.
    b.Set(9);
    t = b.Enter(2, 300, 224, 0, 0, 1);
    const Fig s2 = b.Enter(88, 330, 239, 0, 0, 1);
    Fig band = b.Enter(47, 170, 224, 1, 0, 1);
    b.Say(t, 639, kOver);
    b.Say(s2, 640, kUnder);
    // He rides seven frames to the right, in the riding pose throughout.
    b.Stop(band, 240, 224, 3);
    b.Say(band, 641, kOver);
    b.Say(s2, 642, kUnder);
    b.Say(band, 643, kOver);
    b.Say(t, 644, kOver);
    b.Say(s2, 645, kUnder);
    // Home again.
    b.Set(0);
    t = b.Enter(2, 356, 224, 0, 17);
    l = b.Enter(lord, 226, 224, 1, 17);
    b.Say(l, 646, kOver, 1);
    b.Say(t, 647, kUnder);
    ExpectScene([&] { PlayBrotherInLawBetrayalScene(v1, v2); }, b);
}

}  // namespace event_scene_player_test

namespace event_scene_player_test {

// --- the vassal's revolt at the temple

// The six foot soldiers on the road, three facing three, who talk among
// themselves: each line at one of them, the speaker changing line by line.
void Soldiers(Beats& b, std::initializer_list<int> lines, std::initializer_list<int> angry = {}) {
    b.Set(9);
    b.Enter(0, 260, 214, 1, 0);
    b.Enter(0, 270, 244, 1, 0);
    b.Enter(0, 300, 209, 1, 0);
    b.Enter(0, 310, 239, 0, 0);
    b.Enter(0, 340, 210, 0, 0);
    b.Enter(0, 350, 241, 0, 0);
    for (int line : lines) {
        const bool shout = std::find(angry.begin(), angry.end(), line) != angry.end();
        b.SayAnywhere(0, line, shout ? 1 : 0);
    }
}

TEST_F(EventScenesTest, TheRevoltPlaysItsSetsAsTheStoryStagesThem) {
    const int lord = 1, rebel = 6, wife = 19, page = 55, attacker = 1161;
    Beats b;
    b.Music(1);
    Soldiers(b, {648, 649, 650, 651, 652, 653, 654, 655, 656});
    // The feast where the lord has the rebel struck.
    b.Set(0);
    const Fig l = b.Enter(lord, 226, 224, 1, 17);
    Fig p = b.Enter(page, 232, 244, 1, 17);
    b.Enter(7, 320, 205, 0, 17);
    Fig r = b.Enter(rebel, 320, 243, 0, 17);
    b.Enter(2, 360, 205, 0, 17);
    b.Enter(3, 360, 243, 0, 17);
    b.Say(l, 657, kOver);
    b.Say(l, 658, kOver);
    b.Say(r, 659, kUnder);
    for (int line = 660; line <= 666; line += 2) {
        b.Say(l, line, kOver, 1);
        b.Say(line < 664 ? r : p, line + 1, kUnder);
    }
    // The page walks six strides to the rebel and strikes him.
    b.Stop(p, 292, 244, 4);
    b.Say(p, 668, kOver);
    b.Pose(p, 8);
    b.Stop(r, 320, 243, 17);
    b.Say(r, 669, kUnder);
    b.Say(r, 670, kUnder);
    Soldiers(b, {671, 672, 673, 674});
    // The allied lord's visit to prepare.
    b.Set(0);
    Fig rr = b.Enter(rebel, 356, 224, 0, 17);
    Fig ll = b.Enter(lord, 226, 224, 1, 17);
    b.Say(ll, 675, kOver);
    b.Say(ll, 676, kOver);
    b.Say(rr, 677, kUnder);
    // The lord berates him over the food.
    b.Set(0);
    rr = b.Enter(rebel, 356, 224, 0, 17);
    ll = b.Enter(lord, 226, 224, 1, 17);
    for (int line : {678, 680, 682}) {
        b.Say(ll, line, kOver, 1);
        b.Say(rr, line + 1, kUnder);
    }
    b.Say(ll, 684, kOver, 1);
    b.Say(ll, 685, kOver, 1);
    b.Say(ll, 686, kOver, 1);
    b.Say(rr, 687, kUnder);
    b.Say(ll, 688, kOver);
    b.Say(ll, 689, kOver, 1);
    b.Say(rr, 690, kUnder);
    Soldiers(b, {691, 692, 693, 694, 695, 696, 697});
    // The retainer he will not give up, and the lord's blow.
    b.Set(0);
    rr = b.Enter(rebel, 356, 224, 0, 17);
    ll = b.Enter(lord, 226, 224, 1, 17);
    for (int line = 698; line <= 706; line += 2) {
        b.Say(ll, line, kOver, line == 706 ? 1 : 0);
        b.Say(rr, line + 1, kUnder);
    }
    // A step in pose 18, then ten strides to the right.
    b.Stop(ll, 331, 224, 4);
    b.Say(ll, 708, kOver, 1);
    b.Say(rr, 709, kUnder);
    b.Say(ll, 710, kOver, 1);
    // He lunges in pose 4; the rebel reels and ends kneeling.
    b.Stop(ll, 336, 224, 4);
    b.Stop(rr, 360, 224, 9);
    b.Say(rr, 711, kUnder, 1);
    Soldiers(b, {712, 713, 714, 715, 716, 717, 718}, {717});
    // His lands taken for a province not yet won.
    b.Set(0);
    rr = b.Enter(rebel, 356, 224, 0, 17);
    const Fig envoy = b.Enter(0, 226, 224, 1, 17);
    b.Say(rr, 719, kOver, 1);
    b.Say(envoy, 720, kUnder);
    b.Say(rr, 721, kOver, 1);
    b.Say(envoy, 722, kUnder);
    b.Say(rr, 723, kOver);
    b.Say(rr, 724, kOver);
    Soldiers(b, {725, 726, 727});
    // He tells his two closest men.
    b.Set(9);
    const Fig rider = b.Enter(rebel, 340, 224, 1, 0, 1);
    const Fig m87 = b.Enter(87, 300, 239, 1, 0, 1);
    const Fig m25 = b.Enter(25, 290, 209, 1, 0, 1);
    b.Say(rider, 728, kOver);
    b.Say(m87, 729, kUnder);
    b.Say(rider, 730, kOver);
    b.Say(m87, 731, kUnder);
    b.Say(m25, 732, kOver);
    b.Say(rider, 733, kOver);
    // The enemy is at the temple.
    b.Set(9);
    Fig leader = b.Enter(rebel, 370, 224, 0, 0, 1);
    b.Enter(87, 320, 239, 1, 0, 1);
    b.Enter(25, 320, 209, 1, 0, 1);
    b.Enter(attacker, 250, 239, 1, 0, 1);
    b.Enter(0, 250, 209, 1, 0, 1);
    b.Say(leader, 734, kOver, 1);
    b.Say(leader, 735, kOver, 1);
    b.Pose(leader, 6);
    b.Say(leader, 736, kOver, 1);
    b.Music(0);
    b.Pose(leader, 8);
    b.Say(leader, 737, kOver, 1);
    // The alarm at the temple.
    b.Set(1);
    Fig tl = b.Enter(lord, 290, 224, 1, 0);
    Fig tw = b.Enter(wife, 270, 234, 1, 0);
    Fig tp = b.Enter(page, 320, 234, 1, 0);
    b.Say(tl, 738, kOver);
    b.Say(tl, 739, kOver);
    // The page turns to the lord and kneels.
    tp.right = 0;
    b.Pose(tp, 9);
    b.Say(tp, 740, kUnder);
    b.Stop(tp, 420, 234, 4, 1);
    b.Say(tl, 741, kOver);
    b.Say(tp, 742, kUnder, 1);
    b.Stop(tp, 320, 234, 9, 0);
    b.Say(tp, 743, kUnder, 1);
    b.Say(tp, 744, kUnder, 1);
    b.Say(tw, 745, kUnder);
    b.Say(tl, 746, kOver);
    b.Say(tl, 747, kOver, 1);
    b.Say(tp, 748, kUnder, 1);
    b.Say(tl, 749, kOver);
    b.Say(tl, 750, kOver);
    // The last stand.
    b.Set(1);
    tl = b.Enter(lord, 270, 224, 1, 0);
    tw = b.Enter(wife, 280, 234, 1, 0);
    tp = b.Enter(page, 470, 224, 1, 0);
    Fig tt = b.Enter(attacker, 470, 224, 1, 0);
    Fig ts = b.Enter(0, 470, 234, 1, 0);
    b.Say(tl, 752, kOver, 1);
    b.Say(tw, 753, kUnder);
    b.Say(tw, 754, kUnder);
    b.Say(tl, 755, kOver);
    b.Say(tw, 756, kUnder);
    b.Say(tw, 757, kUnder);
    b.Say(tw, 758, kUnder);
    b.Stop(ts, 370, 234, 4, 0);
    b.Say(ts, 759, kOver, 1);
    // She walks five strides and swings at him; the story leaves open
    // which way her last step goes.
    b.Stop(tw, kAny, 234, 5, 1);
    b.Say(ts, 760, kOver, 1);
    b.Stop(ts, 390, 246, 18);
    b.Say(tl, 761, kOver, 1);
    b.Face(tw, 0);
    b.Say(tw, 762, kUnder);
    b.Stop(tw, kAny, 234, 3);
    b.Say(tw, 763, kUnder);
    b.Face(tw, 1);
    b.Stop(tt, 370, 224, 4, 0);
    b.Say(tt, 764, kUnder, 1);
    b.Stop(tp, 330, 224, 4, 1);
    b.Say(tp, 765, kOver, 1);
    b.Say(tt, 766, kUnder, 1);
    b.Say(tp, 767, kOver, 1);
    b.Say(tl, 768, kOver);
    b.Stop(tl, 130, 224, 4, 0);
    b.Stop(tw, kAny, 234, 4, 0);
    b.Say(tt, 769, kUnder, 1);
    b.Say(tp, 770, kOver, 1);
    b.Say(tt, 771, kUnder, 1);
    // The avenger hears the news.
    b.Set(4);
    Fig av = b.Enter(2, 280, 224, 1, 0);
    Fig ad = b.Enter(42, 250, 234, 1, 0);
    b.Enter(0, 330, 224, 0, 9);
    b.Say(av, 772, kOver);
    b.Say(av, 773, kOver);
    b.Pose(av, 5);
    b.Say(av, 774, kOver, 1);
    b.Stop(ad, 270, 234, 4);
    b.Say(ad, 775, kUnder);
    b.Say(ad, 776, kUnder);
    b.Say(ad, 777, kUnder);
    b.Pose(av, 0);
    b.Say(av, 778, kOver);
    b.Say(av, 779, kOver);
    ExpectScene([&] { PlayVassalRevoltScene(attacker); }, b);
}

// --- the captured castle renamed

TEST_F(EventScenesTest, TheRenamingSeatsTheDaimyoBeforeTheMonk) {
    Beats b;
    b.Music(10);
    b.Set(0);
    const Fig l = b.Enter(1, 226, 224, 1, 17);
    const Fig monk = b.Enter(0, 356, 224, 0, 17);
    b.Say(l, 780, kOver);
    b.Say(monk, 781, kUnder);
    for (int line : {782, 784, 786}) {
        b.Say(monk, line, kUnder);
        b.Say(l, line + 1, kOver, line == 786 ? 1 : 0);
    }
    for (int line = 788; line <= 790; ++line) b.Say(monk, line, kUnder);
    b.Say(l, 791, kOver, 1);
    ExpectScene([] { PlayCastleRenamingScene(); }, b);
}

// --- the rising retainer's new family name

TEST_F(EventScenesTest, TheRetainerAndHisWifeTalkOverTheNameAndNameTheGivers) {
    const int first = 7, second = 8;
    Beats b;
    b.Music(10);
    b.Set(8);
    const Fig t = b.Enter(2, 280, 224, 1, 17);
    const Fig w = b.Enter(58, 331, 224, 0, 17);
    for (int line = 792; line <= 798; line += 2) {
        b.Say(t, line, kOver);
        b.Say(w, line + 1, kUnder);
    }
    for (int line : {800, 802}) {
        b.Say(w, line, kUnder);
        b.Say(t, line + 1, kOver);
    }
    b.Say(t, 804, kOver);
    b.Say(w, 805, kUnder, 0, first);
    b.Say(t, 806, kOver, 0, second);
    ExpectScene([&] { PlaySurnameChangeScene(first, second); }, b);
}

// --- the headship handed to the young son

TEST_F(EventScenesTest, TheSonFacesHisFatherAsTheHeadshipPasses) {
    persons[106].birthYear = 1568;
    gameHeader.year = 1585;
    Beats b;
    b.Music(10);
    b.Set(0);
    const Fig son = b.Enter(106, 356, 224, 0, 17);
    const Fig father = b.Enter(270, 226, 224, 1, 17);
    for (int line : {807, 809}) {
        b.Say(son, line, kUnder);
        b.Say(father, line + 1, kOver);
    }
    b.Say(father, 811, kOver);
    b.Say(father, 812, kOver);
    b.Say(son, 813, kUnder);
    b.Say(son, 814, kUnder);
    b.Say(father, 815, kOver);
    b.Say(son, 816, kUnder);
    ExpectScene([] { PlayHeadshipHandoverScene(); }, b);
}

// --- who lies resting, in every historical event's scene

// The resting pose is the story's own: the lord lying silent by his wife, the
// invader at his end, the lord by his wife again, the homeward riders' two
// retainers, the lake lord and his wife, the lord's step before he strides
// at the rebel and the soldier cut down at the temple; nobody else lies so.
TEST_F(EventScenesTest, OnlyTheFiguresTheStoryLaysDownAreDrawnResting) {
    persons[106].birthYear = 1568;
    gameHeader.year = 1585;
    const struct {
        const char* scene;
        std::function<void()> play;
        std::vector<std::string> resting;
    } kScenes[] = {
        {"the ambush in the rain", [] { PlayInvaderAmbushScene(7); }, {"1 at (300,236)", "198 at (358,224)"}},
        {"its aftermath", [] { PlayInvaderAmbushAftermath(109); }, {}},
        {"the alliance", [] { PlayFormerVassalAllianceScene(); }, {}},
        {"the temple meeting", [] { PlayTempleMeetingScene(237, 99); },
         {"1 at (331,224)", "237 at (321,214)", "99 at (291,234)"}},
        {"the father and son at war", [] { PlayFatherSonWarScene(237, 99); }, {}},
        {"the betrayal", [] { PlayBrotherInLawBetrayalScene(193, 195); }, {"22 at (320,224)", "24 at (290,224)"}},
        {"the revolt", [] { PlayVassalRevoltScene(1161); }, {"1 at (231,224)", "0 at (390,246)"}},
        {"the renaming", [] { PlayCastleRenamingScene(); }, {}},
        {"the new family name", [] { PlaySurnameChangeScene(7, 8); }, {}},
        {"the headship", [] { PlayHeadshipHandoverScene(); }, {}},
    };
    for (const auto& s : kScenes) EXPECT_EQ(ShownResting(FiguresAsDrawn(s.play)), s.resting) << s.scene;
}

}  // namespace event_scene_player_test

namespace event_scene_player_test {

// --- the epilogues of the unification

TEST_F(EventScenesTest, EachEpilogueSeatsItsPairAndSaysItsLinesToWhomTheStoryNames) {
    const int ruling = world_.AddHouse("鷲尾");
    const int other = world_.AddHouse("葛城");
    const int seat = world_.AddCastle(ruling, scaleLarge, 0, 0, "鷲尾城");
    const int far = world_.AddCastle(other, scaleLarge, 100, 0, "葛城城");
    const int unifier = world_.AddPerson(ruling, seat, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
    const int outside = world_.AddPerson(other, far, statusDaimyo, {.familyName = "葛城", .givenName = "直継"});
    houseRelations[ruling][other].treaty = treatyVassal;
    houseRelations[other][ruling].treaty = treatyLiege;
    const int aide = world_.AddPerson(ruling, seat, statusRetainer, {.superior = unifier});
    const int vassal = world_.AddPerson(ruling, seat, statusCastleLord, {.superior = unifier});
    const int vassalsAide = world_.AddPerson(ruling, seat, statusRetainer, {.superior = vassal});
    const int retainer = world_.AddPerson(other, far, statusRetainer, {.superior = outside});
    const int ronin = world_.AddPerson(0, 0, statusMasterless);

    struct Case {
        const char* epilogue;
        int player;
        void (*show)();
        std::function<void(Beats&)> beats;
    };
    const Case cases[] = {
        {"unifier", unifier, ShowUnifierEpilogue,
         [&](Beats& b) {
             b.Set(0);
             const Fig t = b.Enter(aide, 356, 224, 0, 17);
             const Fig p = b.Enter(unifier, 226, 224, 1, 17);
             for (int line = 278; line <= 282; line += 2) {
                 b.Say(t, line, kOver, 0, unifier);
                 b.Say(p, line + 1, kUnder, 0, aide);
             }
         }},
        {"daimyo of another house", outside, ShowOutsideDaimyoEpilogue,
         [&](Beats& b) {
             b.Set(0);
             const Fig p = b.Enter(outside, 356, 224, 0, 17);
             const Fig u = b.Enter(unifier, 226, 224, 1, 17);
             b.Say(p, 278, kOver, 0, unifier);
             for (int line = 284; line <= 288; line += 2) {
                 b.Say(u, line, kUnder, 0, outside);
                 b.Say(p, line + 1, kOver, 0, unifier);
             }
         }},
        // The vassal's last two lines are said to nobody in particular.
        {"vassal of the unifier", vassal, ShowHereditaryVassalEpilogue,
         [&](Beats& b) {
             b.Set(0);
             const Fig t = b.Enter(vassalsAide, 356, 224, 0, 17);
             const Fig p = b.Enter(vassal, 226, 224, 1, 17);
             b.Say(p, 290, kUnder, 0, vassalsAide);
             b.Say(t, 291, kOver, 0, vassal);
             b.Say(p, 292, kUnder, 0, vassalsAide);
             b.Say(t, 293, kOver);
             b.Say(p, 294, kUnder);
         }},
        // One alone speaks his thoughts to nobody.
        {"retainer of another lord", retainer, ShowRetainerEpilogue,
         [&](Beats& b) {
             b.Set(1);
             const Fig p = b.Enter(retainer, 331, 224, 0, 0);
             for (int line = 295; line <= 298; ++line) b.Say(p, line, kOver);
         }},
        {"masterless", ronin, ShowMasterlessEpilogue,
         [&](Beats& b) {
             b.Set(2);
             const Fig p = b.Enter(ronin, 331, 224, 0, 0);
             for (int line = 299; line <= 302; ++line) b.Say(p, line, kOver);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epilogue);
        world_.SetPlayer(c.player);
        Beats b;
        c.beats(b);
        ExpectScene(c.show, b);
    }
}

}  // namespace event_scene_player_test

namespace event_scene_player_test {

// --- the sword tournament and the delivery ambush

// Where the figure of the person entered the set whose line is the first,
// and which way he faced: {x, facing right}; x -1 when he is not in it.
std::pair<int, bool> EnteredAt(const std::vector<std::string>& lines, size_t set, int person) {
    const std::string head = "enter " + std::to_string(person) + " at (";
    for (size_t i = set + 1; i < lines.size() && lines[i].rfind("set ", 0) != 0; ++i) {
        if (lines[i].rfind(head, 0) != 0) continue;
        return {std::stoi(lines[i].substr(head.size())), lines[i].find(") right") != std::string::npos};
    }
    return {-1, false};
}

// Alone, the player reads the invitation; then the announcer stands before
// the two rows of kneeling entrants, the player among them.
void ExpectTournamentOpening(Beats& b, int player) {
    b.Set(2);
    b.Enter(player, kAny, kAny, kAny, 0);
    b.SayAnywhere(player, 854, kAny, kAny);
    b.Music(3);
    b.Set(4);
    b.Enter(0, 380, 224, 0, 0);
    b.Enter(0, 320, 205, 1, 9);
    b.Enter(0, 280, 205, 1, 9);
    b.Enter(0, 280, 243, 1, 9);
    b.Enter(0, 240, 205, 1, 9);
    b.Enter(0, 240, 243, 1, 9);
    b.Enter(player, 320, 243, 1, 9);
    b.SayAnywhere(0, 855, kAny, kAny);
}

// Before a bout: two onlookers, the announcer among them, and the pair, all
// standing as the story gives them no pose.
void ExpectRingBeforeBout(Beats& b, int player, int opponent, int bout) {
    b.Set(4);
    b.Enter(0, kAny, kAny, kAny, 0);
    b.Enter(0, kAny, kAny, kAny, 0);
    b.Enter(player, kAny, kAny, kAny, 0);
    b.Enter(opponent, kAny, kAny, kAny, 0);
    b.SayAnywhere(0, 856 + bout, kAny, kAny);
    b.SayAnywhere(opponent, 867, kAny, player);
}

TEST_F(EventScenesTest, TheTournamentsScenesStandTheEntrantsAndEachPairBeforeTheAnnouncer) {
    // The player's bouts are fought by the computer's choices; he wins every one.
    const int player = EnterTournament(200, 900);
    const int opponent = kFirstTemporaryPerson;

    Beats b;
    ExpectTournamentOpening(b, player);
    for (int bout = 0; bout < kTournamentBouts; ++bout) {
        ExpectRingBeforeBout(b, player, opponent, bout);
        // The loser kneels; the winner is named to his face.
        b.Set(4);
        b.Enter(0, kAny, kAny, kAny, 0);
        b.Enter(0, kAny, kAny, kAny, 0);
        b.Enter(player, kAny, kAny, kAny, 0);
        b.Enter(opponent, kAny, kAny, kAny, 9);
        b.SayAnywhere(0, 861, kAny, player);
    }
    // The champion's ceremony before the onlookers, the champion and the
    // runner-up among them; the story gives none of them a pose.
    b.Set(4);
    for (int k = 0; k < 6; ++k) b.Enter(0, kAny, kAny, kAny, 0);
    b.Enter(player, kAny, kAny, kAny, 0);
    b.Enter(opponent, kAny, kAny, kAny, 0);
    b.SayAnywhere(0, 862, kAny, player);
    b.SayAnywhere(0, 863, kAny, kAny);
    b.SayAnywhere(0, 864, kAny, kAny);
    b.SayAnywhere(0, 865, kAny, kAny);
    const SceneLog log = ExpectScene([] { RunSwordTournament(); }, b);
    InstallGameWiring();

    // In every ring (a set of four figures) the player and his opponent both
    // face the announcer, the nameless figure who enters first; the other
    // onlooker is turned no way and stands as the scene adds him.
    const std::vector<std::string> lines = log.Lines(kBeatsWithoutLeaving);
    int rings = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t figures = 0;
        while (i + 1 + figures < lines.size() && lines[i + 1 + figures].rfind("enter ", 0) == 0) ++figures;
        if (lines[i] != "set 4" || figures != 4) continue;
        ++rings;
        const auto announcer = EnteredAt(lines, i, 0);
        const auto p = EnteredAt(lines, i, player), o = EnteredAt(lines, i, opponent);
        ASSERT_NE(announcer.first, -1);
        EXPECT_NE(p.first, announcer.first);
        EXPECT_NE(o.first, announcer.first);
        EXPECT_EQ(p.second, p.first < announcer.first) << "the player faces the announcer";
        EXPECT_EQ(o.second, o.first < announcer.first) << "the opponent faces the announcer";
        EXPECT_FALSE(announcer.second) << "the announcer stands as the scene adds him";
        EXPECT_NE(lines[i + 2].find(") left pose"), std::string::npos) << "so does the other onlooker";
    }
    EXPECT_EQ(rings, 2 * kTournamentBouts);
}

// A player who loses his first bout kneels after it, his opponent standing;
// the story gives the ring's other figures no pose.
TEST_F(EventScenesTest, ThePlayerWhoLosesABoutKneelsBeforeTheWinner) {
    const int player = EnterTournament(1, 1);
    const int opponent = kFirstTemporaryPerson;

    Beats b;
    ExpectTournamentOpening(b, player);
    ExpectRingBeforeBout(b, player, opponent, 0);
    b.Set(4);
    b.Enter(0, kAny, kAny, kAny, 0);
    b.Enter(0, kAny, kAny, kAny, 0);
    b.Enter(player, kAny, kAny, kAny, 9);
    b.Enter(opponent, kAny, kAny, kAny, 0);
    b.SayAnywhere(0, 861, kAny, opponent);
    b.Music(0);  // the track he came with
    const SceneLog log = ExpectScene([] { RunSwordTournament(); }, b);
    InstallGameWiring();

    // The ring closes on the winner's name: its figures are gone from the
    // very next frame.
    int named = 0, gone = 0;
    for (const SceneLogEntry& e : log.entries) {
        if (e.kind == SceneLogEntry::kSay && e.situation == 861) named = e.frame;
        if (e.kind == SceneLogEntry::kLeave && named > 0 && gone == 0) gone = e.frame;
    }
    ASSERT_GT(named, 0);
    EXPECT_EQ(gone, named + 1);
}

TEST_F(EventScenesTest, TheAssassinAndTheBearerTradeTheirLinesInTurn) {
    const int house = world_.AddHouse("鷲尾");
    const int castle = world_.AddCastle(house);
    const int player = world_.AddPerson(house, castle, statusRetainer, {.martialArts = 200, .stamina = 900});
    world_.SetPlayer(player);
    uiState.actingPerson = player;
    uiState.selectedCastle = castle;
    SetPersonalCombatCommands(nullptr);
    const int assassin = kFirstTemporaryPerson;
    Beats b;
    b.Set(7);
    // Neither is turned: both stand as the scene adds them, each line over
    // its speaker on the side he faces.
    const Fig bearer = b.Enter(player, 300, 224, 0, 0);
    const Fig foe = b.Enter(assassin, 370, 224, 0, 0);
    for (int line = 942; line <= 946; ++line) b.Say(line % 2 == 0 ? foe : bearer, line, kOver, 0, kAny);
    b.Music(8);  // the fight's
    ExpectScene([] { RunDeliveryAmbushFight(); }, b);
    InstallGameWiring();
}

}  // namespace event_scene_player_test

namespace event_scene_player_test {

// --- the uprising's persuasion, the merchant and the imperial envoy

TEST_F(EventScenesTest, TheEnvoyTakesHisOrderThenFacesTheUprisingsSpokesmanClose) {
    const int house = world_.AddHouse("鷲尾");
    const int castle = world_.AddCastle(house);
    const int lord = world_.AddPerson(house, castle, statusCastleLord);
    const int envoy = world_.AddPerson(house, castle, statusRetainer, {.superior = lord});
    world_.SetPlayer(lord);
    PersuasionOrder order{};
    order.envoy = envoy;
    for (const int success : {1, 0}) {
        SCOPED_TRACE(success == 1 ? "persuaded" : "refused");
        Beats b;
        // The lord sends the envoy, the two facing each other.
        b.Set(0);
        b.Enter(envoy, kAny, kAny, kAny, 17);
        b.Enter(lord, kAny, kAny, kAny, 17);
        b.SayAnywhere(lord, 196, kAny, envoy);
        b.SayAnywhere(envoy, 15, kAny, lord);
        // At the village the spokesman wears the placeholder's figure and
        // speaks as nobody in particular.
        b.Set(1);
        b.Enter(envoy, 331, 224, 0, 17);
        b.Enter(1999, 280, 224, 1, 17);
        b.SayAnywhere(envoy, 73, kAny, kAny);
        b.SayAnywhere(0, success == 1 ? 74 : 75, kAny, kAny);
        const SceneLog log = ExpectScene([&] { PlayUprisingPersuasionScene(order, castle, success); }, b);
        const std::vector<std::string> lines = log.Lines(kBeatsWithoutLeaving);
        const auto e = EnteredAt(lines, 0, envoy), l = EnteredAt(lines, 0, lord);
        EXPECT_EQ(e.second, e.first < l.first) << "the envoy faces his lord";
        EXPECT_EQ(l.second, l.first < e.first) << "the lord faces his envoy";
    }
}

TEST_F(EventScenesTest, TheMerchantOffersHisWaresToThePlayerAndTheEnvoyPraisesHisHouse) {
    const int house = world_.AddHouse("鷲尾");
    const int castle = world_.AddCastle(house);
    const int head = world_.AddPerson(house, castle, statusDaimyo);
    world_.SetPlayer(head);
    Beats merchant;
    merchant.Set(1);
    merchant.Enter(0, kAny, kAny, kAny, 0);
    merchant.Enter(head, kAny, kAny, kAny, 0);
    merchant.SayAnywhere(0, 827, kAny, head);
    merchant.SayAnywhere(0, 828, kAny, head);
    merchant.SayAnywhere(0, 829, kAny, kAny);  // the purchase made (RETURN answers yes)
    ExpectScene([&] {
        OfferMerchantWares(head);
        EndMerchantVisit();
    }, merchant);
    // Neither figure is turned: the host's thanks stand under him on the
    // side he faces.
    Beats envoy;
    envoy.Set(0);
    const Fig visitor = envoy.Enter(0, 356, 224, 0, 0);
    const Fig host = envoy.Enter(head, 226, 224, 0, 0);
    envoy.Say(visitor, 927, kOver, 0, kAny);
    envoy.Say(host, 928, kUnder, 0, kAny);
    ExpectScene([&] { AnnounceImperialEnvoy(house, 1); }, envoy);
}

// --- figures the story turns no way

// Each set's figures as they entered, "person facing" in the order added,
// one text a set.
std::vector<std::string> FacingsBySet(const SceneLog& log) {
    std::vector<std::string> sets;
    for (const std::string& line : log.Lines(kBeatsWithoutLeaving)) {
        if (line.rfind("set ", 0) == 0) sets.emplace_back();
        if (line.rfind("enter ", 0) != 0 || sets.empty()) continue;
        const size_t at = line.find(" at ("), placed = line.find(") ", at);
        std::string& set = sets.back();
        if (!set.empty()) set += ", ";
        set += line.substr(6, at - 6) + line.substr(placed + 1, line.find(" pose", placed) - placed - 1);
    }
    return sets;
}

// A figure the story places without saying which way he faces stands as
// the scene adds him, unmirrored, facing left. Each row is a set whose
// figures are all such (the homeward ride's rider alone is turned, and
// turned left).
TEST_F(EventScenesTest, AFigureTheStoryTurnsNoWayStandsAsTheSceneAddsHim) {
    const int player = EnterTournament(200, 900);
    const int finalist = kFirstTemporaryPerson;
    const SceneLog tournament = testing_support::RecordSceneSets([] { RunSwordTournament(); });
    InstallGameWiring();
    SetPersonalCombatCommands(nullptr);
    persons[player].currentStamina = persons[player].stamina;
    const int assassin = kFirstTemporaryPerson;
    const SceneLog ambush = testing_support::RecordSceneSets([] { RunDeliveryAmbushFight(); });
    InstallGameWiring();
    const int house = world_.AddHouse("柚木");
    const int head = world_.AddPerson(house, world_.AddCastle(house), statusDaimyo);
    const SceneLog merchant = testing_support::RecordSceneSets([&] {
        OfferMerchantWares(head);
        EndMerchantVisit();
    });
    const SceneLog envoy = testing_support::RecordSceneSets([&] { AnnounceImperialEnvoy(house, 1); });
    const SceneLog temple = testing_support::RecordSceneSets([] { PlayTempleMeetingScene(237, 99); });

    const std::string p = std::to_string(player), h = std::to_string(head);
    struct Row {
        const char* set;
        const SceneLog& log;
        int index;  // counted from 0; -1 the last
        std::string facings;
    };
    const Row rows[] = {
        {"the tournament's invitation", tournament, 0, p + " left"},
        {"the champion's ceremony", tournament, -1,
         "0 left, 0 left, 0 left, 0 left, 0 left, 0 left, " + p + " left, " + std::to_string(finalist) + " left"},
        {"the bearer and the assassin", ambush, 0, p + " left, " + std::to_string(assassin) + " left"},
        {"the merchant's visit", merchant, 0, "0 left, " + h + " left"},
        {"the imperial envoy", envoy, 0, "0 left, " + h + " left"},
        {"the temple meeting's homeward ride", temple, -1, "20 left, 237 left, 99 left"},
    };
    for (const Row& row : rows) {
        const std::vector<std::string> sets = FacingsBySet(row.log);
        const int index = row.index >= 0 ? row.index : static_cast<int>(sets.size()) - 1;
        ASSERT_LT(index, static_cast<int>(sets.size())) << row.set;
        ASSERT_GE(index, 0) << row.set;
        EXPECT_EQ(sets[index], row.facings) << row.set;
    }
}

}  // namespace event_scene_player_test

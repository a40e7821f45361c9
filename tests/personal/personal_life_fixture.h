// What the tests of the personal-life commands share: a headless game over
// the sample world's pictures, sounds and texts, a fresh small world with the
// master tables cleared, one house "鷲尾" with its castle, and persons given
// effects through items.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "combat/engagement.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"

namespace testing_support {

// The player's party fights on by the computer's choices from now on.
inline void HandThePartyToTheComputer() {
    for (int k = 1; k <= 4; ++k) combatants[k].playerCommanded = 0;
}

// Who stands on the right of a two-person talk (the pair placements' first
// actor) while a line is up, and where the words of two persons hang;
// installed with HeadlessSetFrameHook(WatchPair, &watch).
struct PairWatch {
    int visitor = 0, visited = 0;  // the two persons whose bubbles are followed
    int rightPerson = -1, rightX = -1;
    int visitorBubbleY = -1, visitedBubbleY = -1;
};

inline void WatchPair(void* user) {
    PairWatch& w = *static_cast<PairWatch*>(user);
    bool bubbles = false;
    for (const SceneObject& o : sceneObjects) {
        if (o.kind != SceneObjectKind::speechBubble) continue;
        bubbles = true;
        if (o.owner == w.visitor) w.visitorBubbleY = o.y;
        if (o.owner == w.visited) w.visitedBubbleY = o.y;
    }
    const int right = sceneSetup.actors[0];
    if (bubbles && IsValidSceneObjectId(right)) {
        w.rightPerson = sceneObjects[right].owner;
        w.rightX = sceneObjects[right].x;
    }
}

// --- scenes beat by beat -----------------------------------------------------
// The beats of a scene as its table lists them, in the recorder's words
// (tests/driver/scene_log.h).
inline std::string Beat(const std::string& what, int person, int x, int y) {
    return what + " " + std::to_string(person) + " at (" + std::to_string(x) + "," + std::to_string(y) + ")";
}
// A figure standing in the theatre, facing right when mirrored.
inline std::string EnterBeat(int person, int x, int y, bool mirrored, int pose) {
    return Beat("enter", person, x, y) + (mirrored ? " right" : " left") + " pose " + std::to_string(pose);
}
inline std::string SayBeat(int speaker, int line, int x, int y, int style = 0) {
    return "say " + std::to_string(speaker) + ": " + std::to_string(line) + " style " + std::to_string(style) +
           " at (" + std::to_string(x) + "," + std::to_string(y) + ")";
}
inline std::string BackdropBeat(int backdrop) { return "backdrop " + std::to_string(backdrop); }
inline std::string SoundBeat(int effect) { return "sound " + std::to_string(effect); }
inline std::string LeaveBeat(int person) { return "leave " + std::to_string(person); }

// Two persons close together on the backdrop: the right one as drawn, the
// left one mirrored facing him with his epithet, both talking (pose 17).
inline std::vector<std::string> ClosePairBeats(int backdrop, int right, int left) {
    return {BackdropBeat(backdrop), EnterBeat(right, 331, 224, false, 17), EnterBeat(left, 280, 224, true, 17),
            Beat("epithet", left, 312, 198)};
}
// Their lines: the right one's over the theatre, the left one's under it.
inline std::string RightSays(int speaker, int line) { return SayBeat(speaker, line, 376, 104); }
inline std::string LeftSays(int speaker, int line) { return SayBeat(speaker, line, 205, 324); }

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Who is placed first among figures entering, posing or leaving on one frame is no
// beat: such a run is put in order; and the figures leaving after the last
// beat depend only on whether the game draws another frame.
inline std::vector<std::string> ComparableBeats(std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().rfind("leave ", 0) == 0) lines.pop_back();
    for (size_t i = 0; i < lines.size();) {
        size_t end = i;
        for (const char* kind : {"enter ", "pose ", "leave "}) {
            while (end < lines.size() && lines[end].rfind(kind, 0) == 0) ++end;
            if (end > i) break;
        }
        std::sort(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.begin() + static_cast<std::ptrdiff_t>(end));
        i = end == i ? i + 1 : end;
    }
    return lines;
}

inline std::string BeatsText(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

// Frames each theatre stood before its first line (-1 for one where nobody
// spoke).
inline std::vector<int> OpeningFrames(const SceneLog& log) {
    std::vector<int> frames;
    int raised = -1;
    for (const SceneLogEntry& e : log.entries) {
        if (e.kind == SceneLogEntry::kBackdrop) {
            if (raised >= 0) frames.push_back(-1);
            raised = e.frame;
        } else if (e.kind == SceneLogEntry::kSay && raised >= 0) {
            frames.push_back(e.frame - raised);
            raised = -1;
        }
    }
    if (raised >= 0) frames.push_back(-1);
    return frames;
}

// A line where the scene's rules do not say where it hangs: its speaker,
// line and style.
inline std::string SaysBeat(int speaker, int line, int style = 0) {
    return "say " + std::to_string(speaker) + ": " + std::to_string(line) + " style " + std::to_string(style);
}
// The beats with the lines' places left out, for such scenes.
inline std::vector<std::string> WithoutLinePlaces(std::vector<std::string> lines) {
    for (std::string& l : lines) {
        if (l.rfind("say ", 0) == 0) l = l.substr(0, l.find(" at ("));
    }
    return lines;
}

// Every beat; every beat but the sounds and the map's music, which a fight
// in the middle of a scene has of its own.
const int kAllBeats = SceneLog::kEverything;
const int kBeatsBesideTheFight = SceneLog::kEverything & ~(1 << SceneLogEntry::kSound) & ~(1 << SceneLogEntry::kMusic);

// Holds the scene's beats (the kinds of the mask) to the expected ones.
inline void ExpectBeats(const SceneLog& log, int kinds, const std::vector<std::string>& expected,
                        bool linePlaces = true) {
    std::vector<std::string> lines = log.Lines(kinds);
    if (!linePlaces) lines = WithoutLinePlaces(lines);
    const std::vector<std::string> seen = ComparableBeats(lines);
    const std::vector<std::string> wanted = ComparableBeats(expected);
    EXPECT_EQ(seen, wanted) << "seen:" << BeatsText(seen) << "\nwanted:" << BeatsText(wanted);
}

// The sound effects loaded and heard, none of them sounding still.
inline void HearSoundEffects() {
    settings.soundEffectsOff = 0;
    if (seHandles[101] <= 0) LoadSoundEffects();
    for (int effect = 0; effect < kSoundEffectSlots; ++effect) StopSoundHandle(seHandles[effect]);
}

// Once the label is drawn, clicks it with the button (0 left, 1 right), the
// button let go a frame later; for RecordScene's eachFrame.
struct ClickWhenShown {
    std::string label;
    int button = 0;
    int state = 0;  // 0 waiting, 1 pressed, 2 done
    void operator()() {
        if (state == 1) {
            HeadlessSetButtons(0);
            state = 2;
            return;
        }
        if (state != 0) return;
        for (int i = 0; i < HeadlessTextCount(); ++i) {
            const DrawnText* t = HeadlessText(i);
            if (label != t->text) continue;
            HeadlessMovePointer(t->x + t->width / 2, t->y + t->height / 2);
            HeadlessSetButtons(button == 0 ? kMouseLeft : kMouseRight);
            state = 1;
            return;
        }
    }
};

class PersonalLifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        HeadlessSetRasterizing(0);
        world_ = TestWorld();
        std::memset(itemDefs, 0, sizeof itemDefs);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        ClearProgressFlags();
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_, scaleMedium, 200, 200, "鷲尾城");
        uiState.selectedCastle = castle_;
        uiState.mainState = GameState::strategyTurn;
        settings.noMouseWarp = 0;
    }
    void TearDown() override { HeadlessSetFrameHook(nullptr, nullptr); }

    // A retainer of the house in its castle with 200 action points and 1000 gold.
    int AddRetainer(const PersonTraits& traits = {}, int status = statusRetainer) {
        const int p = world_.AddPerson(house_, castle_, status, traits);
        persons[p].actionPoints = 200;
        persons[p].gold = 1000;
        return p;
    }
    void GiveItem(int person, int item) {
        for (int32_t& w : personItems[person].held)
            if (w == 0) {
                w = item;
                return;
            }
        FAIL() << "no room for the item";
    }
    // Through an item of the kept ones beyond the five carried, which leaves
    // the carried slots to the test, else a carried one.
    void GiveEffect(int person, int effect) {
        const int item = kFirstEffectItem + nextItem_++;
        itemDefs[item].kind = itemOther;
        itemDefs[item].grade = 1;
        itemDefs[item].effect = effect;
        for (int32_t& w : personItems[person].extraHeld)
            if (w == 0) {
                w = item;
                return;
            }
        GiveItem(person, item);
    }

    static const int kFirstEffectItem = 150;  // items giving one effect each
    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, nextItem_ = 0;
};

}  // namespace testing_support

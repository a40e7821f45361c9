// The expected beats of a scene, written as the scene log tells them
// (tests/driver/scene_log.h), for tests that hold a whole scene to a table:
//
//   ExpectBeats(RecordScene(play), {Enter(lord, 356, 224, kFacingLeft, 17),
//                                   Say(lord, 386, 0, 401, 104),
//                                   SayAnywhere(aide, 15, 0)}, "the order");
//
// SayAnywhere is for a line whose bubble the scene may put where it likes:
// the speaker, the situation and the style still count.
//
// A talk said in message windows rather than in the theatre is held to the
// texts it shows, one message after the other:
//
//   EXPECT_EQ(ShownMessages(talk), (std::vector<std::string>{
//       SpokenText(giver, lord, 568), SpokenText(lord, giver, 569)}));
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/shown_texts.h"

namespace testing_support {

const bool kFacingLeft = false;  // drawn as the sheet stands
const bool kFacingRight = true;  // mirrored

inline std::string BeatPlace(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

inline std::string BeatFigure(int person, int x, int y, bool right, int pose) {
    return std::to_string(person) + " at " + BeatPlace(x, y) + (right ? " right" : " left") + " pose " +
           std::to_string(pose);
}

inline std::string Enter(int person, int x, int y, bool right, int pose) {
    return "enter " + BeatFigure(person, x, y, right, pose);
}

inline std::string Pose(int person, int x, int y, bool right, int pose) {
    return "pose " + BeatFigure(person, x, y, right, pose);
}

inline std::string Stop(int person, int x, int y, bool right, int pose) {
    return "stop " + BeatFigure(person, x, y, right, pose);
}

inline std::string Say(int speaker, int situation, int style, int x, int y) {
    return "say " + std::to_string(speaker) + ": " + std::to_string(situation) + " style " + std::to_string(style) +
           " at " + BeatPlace(x, y);
}

const char kAnyPlace[] = " at ?";

inline std::string SayAnywhere(int speaker, int situation, int style) {
    return "say " + std::to_string(speaker) + ": " + std::to_string(situation) + " style " + std::to_string(style) +
           kAnyPlace;
}

// The figures' and bubbles' beats of the log (walks' stops too; leaves,
// which a scene's end shows only when a frame follows it, and music apart)
// against the expected ones, in order.
inline void ExpectBeats(const SceneLog& log, const std::vector<std::string>& expected, const std::string& scene) {
    const int figuresAndLines = (1 << SceneLogEntry::kEnter) | (1 << SceneLogEntry::kPose) |
                                (1 << SceneLogEntry::kStop) | (1 << SceneLogEntry::kSay);
    std::vector<std::string> seen = log.Lines(figuresAndLines);
    // A line that may stand anywhere is compared without its place.
    for (size_t i = 0; i < seen.size() && i < expected.size(); ++i) {
        const std::string& e = expected[i];
        const size_t anywhere = e.size() >= sizeof kAnyPlace - 1 ? e.size() - (sizeof kAnyPlace - 1) : 0;
        if (e.compare(anywhere, std::string::npos, kAnyPlace) != 0) continue;
        const size_t at = seen[i].rfind(" at ");
        if (at != std::string::npos && seen[i].compare(0, at, e, 0, anywhere) == 0) seen[i] = e;
    }
    EXPECT_EQ(seen, expected) << scene;
}

// The messages a call shows: for each frame that draws text in the ink of
// the spoken windows (50, 50, 50) or of the plain messages (55, 55, 55), its
// texts joined in the order drawn, in UTF-8; a message held over several
// frames counts once. The strategy map is left undrawn meanwhile, so that
// its names are not taken for a message.
inline std::vector<std::string> ShownMessages(const std::function<void()>& body) {
    std::vector<std::string> shown;
    std::string last;
    const int spoken = MakeScreenColor(50, 50, 50), told = MakeScreenColor(55, 55, 55);
    void (*const map)() = sceneDrawers.strategyMap;
    sceneDrawers.strategyMap = DrawNoScene;
    RunReturningThrough(body, [&] {
        std::string frame;
        for (int i = 0; i < HeadlessTextCount(); ++i) {
            const DrawnText* t = HeadlessText(i);
            if (t->colour == spoken || t->colour == told) frame += t->text;
        }
        if (!frame.empty() && frame != last) shown.push_back(U(frame.c_str()));
        last = frame;
    });
    sceneDrawers.strategyMap = map;
    return shown;
}

// The speaker's line to the listener as a message window shows it (the
// caller sets the other words of the message context first): the text up
// to its end mark, without its line breaks, in UTF-8.
inline std::string SpokenText(int speaker, int listener, int situation) {
    uiState.messageContext[contextListener] = listener;
    char line[1024] = {};
    BuildSpeechLine(line, speaker, situation);
    std::string units;
    for (size_t i = 0; line[i] != '\0'; i += 2) {
        if (line[i] == '/' && line[i + 1] == '@') break;
        if (line[i] == '@' && line[i + 1] == 'n') continue;
        units += line[i];
        if (line[i + 1] == '\0') break;
        units += line[i + 1];
    }
    return U(units.c_str());
}

}  // namespace testing_support

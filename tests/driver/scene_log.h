// What a conversation scene showed, beat by beat, for tests that hold a scene
// to its expected beats: who enters where, facing which way and in which
// pose; where a walk or a ride stops and the pose it ends in; every spoken
// line with its speaker, style and place; who leaves; the music.
//
//   const SceneLog log = RecordScene([] { PlayTheScene(); });
//   EXPECT_EQ(log.Lines(), (std::vector<std::string>{
//       "enter 12 at (356,224) left pose 17",
//       "say 12: 386 style 0 at (296,150)", ...}));
//
// The scene runs with RETURN held, so every line passes after one frame.
// Facing: "left" is a figure drawn as its sheet stands, "right" a mirrored one.
// Recorded with sets, a scene of several sets also logs "set N" where each
// set's backdrop N is loaded (its figures then enter anew, also those who
// stand in the same place of the pool as a figure of the set before).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct SceneLogEntry {
    enum Kind { kEnter, kPose, kStop, kSay, kLeave, kMusic, kSet };
    Kind kind;
    int frame;       // presented frames since the scene began
    int person;      // figure's person or the line's speaker; the track for kMusic, the backdrop for kSet
    int x, y;        // figure's place, or the bubble's
    int mirrored;    // figure drawn mirrored (facing right)
    int pose;
    int mounted;
    int situation;   // kSay: the speech situation
    int style;       // kSay: the bubble's window style
    int listener = 0;  // kSay: the person the line is said to (0 nobody)
};

struct SceneLog {
    std::vector<SceneLogEntry> entries;
    int frames = 0;
    // The entries as text, one a line, frame numbers left out (see the
    // header's example); kinds filtered by the mask's bits (1 << Kind).
    std::vector<std::string> Lines(int kinds = ~0) const;
    // The spoken lines only: "speaker: situation".
    std::vector<std::string> Speakers() const;
    // The spoken lines with whom they are said to: "speaker to listener: situation".
    std::vector<std::string> Listeners() const;
};

// Plays the scene with RETURN held and records it from the scene-object pool
// after every presented frame; with sets, also where each set is loaded.
SceneLog RecordScene(const std::function<void()>& scene, bool sets = false);

}  // namespace testing_support

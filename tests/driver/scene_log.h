// What a conversation scene showed, beat by beat, for tests that hold a scene
// to its expected beats: who enters where, facing which way and in which
// pose; where a walk or a ride stops and the pose it ends in; every spoken
// line with its speaker, style and place; who leaves; the music; the sound
// effects started and the scene's own music starting and stopping.
//
//   const SceneLog log = RecordScene([] { PlayTheScene(); });
//   EXPECT_EQ(log.Lines(), (std::vector<std::string>{
//       "enter 12 at (356,224) left pose 17",
//       "say 12: 386 style 0 at (296,150)", ...}));
//
// The scene runs with RETURN held, so every line passes after one frame.
// Facing: "left" is a figure drawn as its sheet stands, "right" a mirrored one.
// Sounds are heard only when the effects are loaded (LoadSoundEffects); one
// started again while it still sounds is not heard a second time.
// RecordSceneSets also logs "set N" where each set's backdrop N is loaded (its
// figures then enter anew, also those who stand in the same place of the pool
// as a figure of the set before).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct SceneLogEntry {
    enum Kind { kEnter, kPose, kStop, kSay, kLeave, kMusic, kSound, kSceneMusic, kBackdrop, kEpithet, kSet };
    Kind kind;
    int frame;       // presented frames since the scene began
    int person;      // figure's person, the epithet's or the line's speaker; the track
                     // for kMusic, the effect for kSound, 1 (starts) or 0 (stops) for
                     // kSceneMusic, the backdrop's number for kBackdrop and kSet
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
    // The figures, lines, leavings, map music and sets; every kind recorded.
    static const int kFiguresAndLines = ((1 << SceneLogEntry::kSound) - 1) | (1 << SceneLogEntry::kSet);
    static const int kEverything = ~0;
    // The entries as text, one a line, frame numbers left out (see the
    // header's example); kinds filtered by the mask's bits (1 << Kind):
    // "sound N", "scene music starts|stops", "backdrop N" (the theatre shown
    // on backdrop N) and "epithet P at (x,y)" besides those of the example.
    std::vector<std::string> Lines(int kinds = kFiguresAndLines) const;
    // The spoken lines only: "speaker: situation".
    std::vector<std::string> Speakers() const;
    // The spoken lines with whom they are said to: "speaker to listener: situation".
    std::vector<std::string> Listeners() const;
};

// Plays the scene with RETURN held and records it from the scene-object pool
// after every presented frame; eachFrame, when given, runs after the record
// of each frame (to answer a menu the scene opens, say).
SceneLog RecordScene(const std::function<void()>& scene, const std::function<void()>& eachFrame = nullptr);
// The same, also logging where each set of a scene of several sets is loaded.
SceneLog RecordSceneSets(const std::function<void()>& scene);

}  // namespace testing_support

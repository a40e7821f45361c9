#include "tests/driver/scene_log.h"

#include <cstddef>
#include <map>

#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "talk/scene_layer.h"
#include "tests/driver/shown_texts.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"

namespace testing_support {

namespace {

struct FigureSeen {
    int person, x, y, mirrored, pose, mounted;
    bool moving;
    int phase;
};

// Every frame that draws the theatre steps a figure's phase (0 to 19); a
// frame of another screen, or a figure not drawn, keeps it. A figure in the
// same pool entry whose phase neither stayed nor went on by one is a new one:
// the scene ended and another put him there afresh. (One drawn once, phase 1,
// where the last scene's figure stood at phase 0 or 1 goes unnoticed.)
bool PlacedAfresh(const FigureSeen& was, const SceneObject& o) {
    const int kWalkPhases = 20;
    return o.phase != was.phase && o.phase != (was.phase + 1) % kWalkPhases;
}

SceneLogEntry FigureEntry(SceneLogEntry::Kind kind, int frame, const FigureSeen& f) {
    return {kind, frame, f.person, f.x, f.y, f.mirrored, f.pose, f.mounted, 0, 0};
}

bool Sounding(SoundHandle handle) { return handle > 0 && IsSoundHandlePlaying(handle) == 1; }

std::string Place(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

std::string Figure(const SceneLogEntry& e) {
    std::string s = std::to_string(e.person) + " at " + Place(e.x, e.y) + (e.mirrored == 1 ? " right" : " left") +
                    " pose " + std::to_string(e.pose);
    if (e.mounted != 0) s += " mounted " + std::to_string(e.mounted);
    return s;
}

}  // namespace

std::vector<std::string> SceneLog::Lines(int kinds) const {
    std::vector<std::string> out;
    for (const SceneLogEntry& e : entries) {
        if ((kinds & (1 << e.kind)) == 0) continue;
        switch (e.kind) {
            case SceneLogEntry::kEnter: out.push_back("enter " + Figure(e)); break;
            case SceneLogEntry::kPose: out.push_back("pose " + Figure(e)); break;
            case SceneLogEntry::kStop: out.push_back("stop " + Figure(e)); break;
            case SceneLogEntry::kLeave: out.push_back("leave " + std::to_string(e.person)); break;
            case SceneLogEntry::kMusic: out.push_back("music " + std::to_string(e.person)); break;
            case SceneLogEntry::kSound: out.push_back("sound " + std::to_string(e.person)); break;
            case SceneLogEntry::kSceneMusic: out.push_back(e.person == 1 ? "scene music starts" : "scene music stops"); break;
            case SceneLogEntry::kSet: out.push_back("set " + std::to_string(e.person)); break;
            case SceneLogEntry::kBackdrop: out.push_back("backdrop " + std::to_string(e.person)); break;
            case SceneLogEntry::kEpithet:
                out.push_back("epithet " + std::to_string(e.person) + " at " + Place(e.x, e.y));
                break;
            case SceneLogEntry::kSay:
                out.push_back("say " + std::to_string(e.person) + ": " + std::to_string(e.situation) + " style " +
                              std::to_string(e.style) + " at " + Place(e.x, e.y));
                break;
        }
    }
    return out;
}

std::vector<std::string> SceneLog::Speakers() const {
    std::vector<std::string> out;
    for (const SceneLogEntry& e : entries) {
        if (e.kind == SceneLogEntry::kSay) out.push_back(std::to_string(e.person) + ": " + std::to_string(e.situation));
    }
    return out;
}

std::vector<std::string> SceneLog::Listeners() const {
    std::vector<std::string> out;
    for (const SceneLogEntry& e : entries) {
        if (e.kind == SceneLogEntry::kSay) {
            out.push_back(std::to_string(e.person) + " to " + std::to_string(e.listener) + ": " +
                          std::to_string(e.situation));
        }
    }
    return out;
}

namespace {

SceneLog Record(const std::function<void()>& scene, const std::function<void()>& eachFrame, bool sets) {
    SceneLog log;
    std::map<int, FigureSeen> figures;  // by pool entry
    // Pool entries holding a bubble already logged, with what it says: a
    // line taken down and another put up in the same entry between two
    // frames is a new line.
    std::map<int, std::vector<int>> bubbles;
    int music = settings.musicTrack;
    bool sounding[kSoundEffectSlots];
    for (int n = 0; n < kSoundEffectSlots; ++n) sounding[n] = Sounding(seHandles[n]);
    bool sceneMusic = Sounding(musicHandles[1]);
    int backdrop = -1;                  // the theatre's backdrop shown, -1 none
    std::map<int, std::vector<int>> epithets;
    int set = sceneBackgroundImage;  // each loaded set's backdrop is a picture of its own
    RunReturningThrough(scene, [&] {
        const int frame = ++log.frames;
        if (settings.musicTrack != music) {
            music = settings.musicTrack;
            log.entries.push_back({SceneLogEntry::kMusic, frame, music, 0, 0, 0, 0, 0, 0, 0});
        }
        if (Sounding(musicHandles[1]) != sceneMusic) {
            sceneMusic = !sceneMusic;
            log.entries.push_back({SceneLogEntry::kSceneMusic, frame, sceneMusic ? 1 : 0, 0, 0, 0, 0, 0, 0, 0});
        }
        for (int n = 0; n < kSoundEffectSlots; ++n) {
            const bool now = Sounding(seHandles[n]);
            if (now && !sounding[n]) log.entries.push_back({SceneLogEntry::kSound, frame, n, 0, 0, 0, 0, 0, 0, 0});
            sounding[n] = now;
        }
        if (sets && sceneBackgroundImage > 0 && sceneBackgroundImage != set) {
            set = sceneBackgroundImage;
            log.entries.push_back({SceneLogEntry::kSet, frame, sceneSetup.background, 0, 0, 0, 0, 0, 0, 0});
            figures.clear();
        }
        const size_t frameFigures = log.entries.size();
        std::map<int, bool> live;
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            const SceneObject& o = sceneObjects[i];
            if (IsSceneLayerObject(i) == 0) continue;
            if (o.kind == SceneObjectKind::character) {
                live[i] = true;
                FigureSeen now{o.owner, o.x, o.y, o.mirrored, o.pose, o.mounted, false, o.phase};
                auto seen = figures.find(i);
                if (seen == figures.end() || seen->second.person != o.owner || PlacedAfresh(seen->second, o)) {
                    // One scene ended and the next put another person in
                    // the same entry between two frames.
                    if (seen != figures.end() && seen->second.person != o.owner)
                        log.entries.push_back({SceneLogEntry::kLeave, frame, seen->second.person, 0, 0, 0, 0, 0, 0, 0});
                    figures[i] = now;
                    log.entries.push_back(FigureEntry(SceneLogEntry::kEnter, frame, now));
                    continue;
                }
                FigureSeen& was = seen->second;
                const bool moved = now.x != was.x || now.y != was.y;
                if (!moved && was.moving) {
                    // A walk or a ride has stopped: where, and in which pose.
                    was = now;
                    log.entries.push_back(FigureEntry(SceneLogEntry::kStop, frame, now));
                    continue;
                }
                if (!moved && (now.mirrored != was.mirrored || now.pose != was.pose || now.mounted != was.mounted)) {
                    log.entries.push_back(FigureEntry(SceneLogEntry::kPose, frame, now));
                }
                // Poses change with every stride of a walk: a walk is logged
                // where it stops.
                now.moving = moved;
                was = now;
            } else if (o.kind == SceneObjectKind::personEpithet) {
                const std::vector<int> where{o.owner, o.x, o.y};
                auto logged = epithets.find(i);
                if (logged != epithets.end() && logged->second == where) continue;
                epithets[i] = where;
                log.entries.push_back({SceneLogEntry::kEpithet, frame, o.owner, o.x, o.y, 0, 0, 0, 0, 0});
            } else if (o.kind == SceneObjectKind::speechBubble) {
                const std::vector<int> says{o.owner, o.param, o.param2, o.x, o.y, o.groundY};
                auto logged = bubbles.find(i);
                if (logged != bubbles.end() && logged->second == says) continue;
                bubbles[i] = says;
                // The bubble keeps its own copy of the message context; the
                // listener is its first word.
                log.entries.push_back(
                    {SceneLogEntry::kSay, frame, o.owner, o.x, o.y, 0, 0, 0, o.param, o.param2, o.groundY});
            }
        }
        // The theatre is up while a figure stands in it.
        const int shown = live.empty() ? -1 : sceneSetup.background;
        if (shown != backdrop) {
            backdrop = shown;
            if (shown >= 0) {
                log.entries.insert(log.entries.begin() + static_cast<std::ptrdiff_t>(frameFigures),
                                   {SceneLogEntry::kBackdrop, frame, shown, 0, 0, 0, 0, 0, 0, 0});
            }
        }
        for (auto it = epithets.begin(); it != epithets.end();) {
            const bool still = IsSceneLayerObject(it->first) != 0 &&
                               sceneObjects[it->first].kind == SceneObjectKind::personEpithet;
            it = still ? std::next(it) : epithets.erase(it);
        }
        for (auto it = bubbles.begin(); it != bubbles.end();) {
            const SceneObject& o = sceneObjects[it->first];
            const bool still = IsSceneLayerObject(it->first) != 0 && o.kind == SceneObjectKind::speechBubble;
            it = still ? std::next(it) : bubbles.erase(it);
        }
        for (auto it = figures.begin(); it != figures.end();) {
            if (live.count(it->first)) {
                ++it;
                continue;
            }
            log.entries.push_back({SceneLogEntry::kLeave, frame, it->second.person, 0, 0, 0, 0, 0, 0, 0});
            it = figures.erase(it);
        }
        if (eachFrame) eachFrame();
    });
    // A walk still under way when the scene ended stops where it stood.
    for (const auto& [index, f] : figures) {
        if (f.moving) log.entries.push_back(FigureEntry(SceneLogEntry::kStop, log.frames, f));
    }
    return log;
}

}  // namespace

SceneLog RecordScene(const std::function<void()>& scene, const std::function<void()>& eachFrame) {
    return Record(scene, eachFrame, false);
}

SceneLog RecordSceneSets(const std::function<void()>& scene) { return Record(scene, nullptr, true); }

}  // namespace testing_support

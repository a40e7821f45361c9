/*
 * Plays a scripted scene as a list of beats over a Stage that lives for one call of
 * PlayEventScene. PlayBeats walks the beats in order and hands each op to a helper. A call beat
 * can change the role table, and an include beat plays a nested list on the same Stage. Person
 * references in beats are either literal ids or negative role indexes resolved against the
 * caller's roles. Figure slots record which scene object and person stand in each place; a set or
 * endSet beat frees the graphics and empties every slot, and PlayEventScene's final EndSet and
 * rain reset run even after a quit.
 */
#include "events/event_scene_player.h"

#include <cstring>

#include "battle/weather.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace {

const int kBubbleAnchorLeft = 15;
const int kLastingBubble = 999;
const int kRidingPose = 3;
// Walk frames alternate between these two poses: even frames take the first, odd frames the
// second.
const int kStridePoses[2] = {3, 4};
const int kBlowLayer = 2;

// Per-scene state: roles is the caller's role table, zero past roleCount. object and person hold
// each slot's figure. listener is set by a listener beat and lasts one line. setOpen tells whether
// scene graphics are loaded, and raining whether rain particles must be cleared at the end.
struct Stage {
    int32_t roles[kSceneRoles];
    int object[kSceneFigureSlots];  // sceneObjects index, kNoSceneObject for an empty slot
    int person[kSceneFigureSlots];
    int listener;
    bool setOpen;
    bool raining;
};

// A nonnegative ref is used as the value itself; a negative one names a role, so -1 reads roles[0]
// and -3 reads roles[2], and a role index at or past kSceneRoles yields 0.
int RoleValue(const Stage& stage, int32_t ref) {
    if (ref >= 0) return ref;
    const int k = -1 - ref;
    return k < kSceneRoles ? stage.roles[k] : 0;
}

// Resolves like RoleValue but falls back to person 0 whenever the result is not a valid person id,
// so the result can index person tables such as fullNames.
int PersonOf(const Stage& stage, int32_t ref) {
    const int person = RoleValue(stage, ref);
    return IsValidPersonId(person) ? person : 0;
}

void ClearSlots(Stage& stage) {
    for (int slot = 0; slot < kSceneFigureSlots; ++slot) {
        stage.object[slot] = kNoSceneObject;
        stage.person[slot] = 0;
    }
}

// The figure in the slot, or nullptr when the slot is empty or the scene
// could not place him.
SceneObject* FigureIn(const Stage& stage, int slot) {
    if (slot < 0 || slot >= kSceneFigureSlots) return nullptr;
    const int object = stage.object[slot];
    // Besides a valid id, the object must still be a scene layer object, so a slot whose object
    // the scene no longer holds reads as empty.
    if (!IsValidSceneObjectId(object) || IsSceneLayerObject(object) == 0) return nullptr;
    return &sceneObjects[object];
}

// Out-of-range slots are ignored; an object of kNoSceneObject is still seated, so the slot reads
// empty but keeps the person.
void Seat(Stage& stage, int slot, int object, int person) {
    if (slot < 0 || slot >= kSceneFigureSlots) return;
    stage.object[slot] = object;
    stage.person[slot] = person;
}

// Does nothing unless a set is open; slots are cleared after the graphics are freed because their
// object indexes no longer name figures.
void EndSet(Stage& stage) {
    if (!stage.setOpen) return;
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    stage.setOpen = false;
    ClearSlots(stage);
}

// Without a splice the beat text is shown as is. With one, the text, then the spliced name, year
// or number, then the optional tail are built in the shared textLine buffer. Message beats go to
// ShowMessage, page beats to the markup form.
void ShowPage(const Stage& stage, const SceneBeat& beat) {
    const char* text = beat.text != nullptr ? beat.text : "";
    if (beat.splice != PageSplice::none) {
        CopyText(textLine, text);
        switch (beat.splice) {
            case PageSplice::fullName:
                ConcatTextLong(textLine, textLine, fullNames[PersonOf(stage, beat.person)]);
                break;
            case PageSplice::year: ConcatTextNumberLong(textLine, textLine, gameHeader.year); break;
            case PageSplice::number:
                ConcatTextNumberLong(textLine, textLine, RoleValue(stage, beat.person));
                break;
            case PageSplice::none: break;
        }
        if (beat.tail != nullptr) ConcatTextLong(textLine, textLine, beat.tail);
        text = textLine;
    }
    if (beat.op == SceneBeatOp::message) {
        ShowMessage(text);
    } else {
        ShowMarkupMessage(text);
    }
}

// Beat fields are positional here: e, f and g go to AddSceneCharacter; a sets x; b sets both y and
// groundY; c the facing; d the pose. The slot is seated even when the add fails.
void PlaceFigure(Stage& stage, const SceneBeat& beat) {
    const int person = PersonOf(stage, beat.person);
    const int object = AddSceneCharacter(person, beat.e, beat.f, beat.g);
    Seat(stage, beat.slot, object, person);
    if (object == kNoSceneObject) return;
    SceneObject& c = sceneObjects[object];
    c.x = beat.a;
    c.y = beat.b;
    c.groundY = beat.b;
    c.mirrored = beat.c == kFacingRight ? 1 : 0;
    c.pose = beat.d;
}

// Slots 0 and 1 take the actors the placement helper leaves in sceneSetup; a single placement
// seats only slot 0, so slot 1 keeps whatever it held.
void PlacePlacement(Stage& stage, const SceneBeat& beat) {
    const int first = PersonOf(stage, beat.person);
    const int second = PersonOf(stage, beat.second);
    switch (beat.op) {
        case SceneBeatOp::pair: PlaceDialoguePair(first, second); break;
        case SceneBeatOp::pairClose: PlaceDialoguePairClose(first, second); break;
        default: PlaceSingleSpeaker(first); break;
    }
    Seat(stage, 0, sceneSetup.actors[0], first);
    if (beat.op != SceneBeatOp::single) Seat(stage, 1, sceneSetup.actors[1], second);
}

void SayLine(Stage& stage, const SceneBeat& beat) {
    const SceneObject* figure = FigureIn(stage, beat.slot);
    if (figure != nullptr) {
        const int speaker = beat.f == 1 ? PersonOf(stage, beat.person) : stage.person[beat.slot];
        const int listener = beat.e == 1 ? PersonOf(stage, beat.second) : stage.listener;
        const int actor = stage.object[beat.slot];
        if (beat.b == kAbove || beat.b == kBelow) {
            SayLineInScene(speaker, listener, beat.a, actor, beat.b == kAbove ? 1 : 0, beat.c);
        } else {
            // A bubble at a rise of its own, as a shout from a figure half hidden.
            uiState.messageContext[contextListener] = listener;
            uiState.currentObject = actor;
            ShowSpeechBubble(speaker, beat.a, figure->x - kBubbleAnchorLeft, figure->y + beat.b, beat.c,
                             kLastingBubble);
        }
    }
    // Whom a line is said to holds for that line only: the speech builder
    // forgets the listener once the line is built.
    stage.listener = 0;
    if (beat.d == 0) RemoveSpeechBubbles();
}

// The figure (and the one walking beside him) faces its way and steps a
// frame at a time. He stops in the stride he last took (a rider in his
// riding pose) until a beat gives him another pose.
void Stride(const Stage& stage, const SceneBeat& beat) {
    if (FigureIn(stage, beat.slot) == nullptr) return;
    // The companion slot is d minus one, so d of 0 gives -1, which FigureIn rejects, and d of 2
    // gives slot 1.
    const int slots[2] = {beat.slot, beat.d > 0 ? beat.d - 1 : -1};
    // Only the sign of a sets the direction, and c is the step per frame: for a = -1, b = 4, c = 8
    // each figure moves 32 left over four frames, posed 3, 4, 3, 4 when walking.
    const int direction = beat.a < 0 ? -1 : 1;
    for (int slot : slots) {
        SceneObject* figure = FigureIn(stage, slot);
        // A figure moving right is mirrored; one moving left is not.
        if (figure != nullptr) figure->mirrored = direction > 0 ? 1 : 0;
    }
    for (int frame = 0; frame < beat.b && !Quitting(); ++frame) {
        for (int slot : slots) {
            // A frame may have ended the scene under a quitting game.
            SceneObject* figure = FigureIn(stage, slot);
            if (figure == nullptr) continue;
            figure->pose = beat.op == SceneBeatOp::ride ? kRidingPose : kStridePoses[frame % 2];
            figure->x += direction * beat.c;
        }
        RunSceneFrames(1);
    }
}

// Fields equal to kKeep leave pose, facing or angle alone. b and c always shift the figure, and c
// moves groundY with y so the gap between them stays the same.
void TakeStance(const Stage& stage, const SceneBeat& beat) {
    SceneObject* figure = FigureIn(stage, beat.slot);
    if (figure == nullptr) return;
    if (beat.a != kKeep) figure->pose = beat.a;
    figure->x += beat.b;
    figure->y += beat.c;
    figure->groundY += beat.c;
    if (beat.d != kKeep) figure->mirrored = beat.d == kFacingRight ? 1 : 0;
    if (beat.e != kKeep) figure->angle = beat.e;
}

// The flash sits at the figure's position on kBlowLayer. With no figure or no free object nothing
// is drawn, yet the a frames still run.
void StrikeBlow(const Stage& stage, const SceneBeat& beat) {
    const SceneObject* figure = FigureIn(stage, beat.slot);
    if (figure != nullptr) {
        const int object = AllocSceneObject(0);
        if (object != kNoSceneObject) {
            SceneObject& o = sceneObjects[object];
            o.kind = SceneObjectKind::slashFlash;
            o.x = figure->x;
            o.y = figure->y;
            o.layer = kBlowLayer;
        }
    }
    RunSceneFrames(beat.a);
}

// Every particle is initialised; raining makes PlayEventScene zero the particle table when the
// scene ends.
void StartRain(Stage& stage) {
    for (int i = 0; i < kWeatherParticles; ++i) InitRainParticle(i);
    stage.raining = true;
}

// A null list plays nothing; once Quitting reports true, the remaining beats are skipped.
void PlayBeats(Stage& stage, const SceneBeat* beats, int count) {
    if (beats == nullptr) return;
    for (int i = 0; i < count && !Quitting(); ++i) {
        const SceneBeat& beat = beats[i];
        switch (beat.op) {
            case SceneBeatOp::page:
            case SceneBeatOp::message: ShowPage(stage, beat); break;
            case SceneBeatOp::music:
                // Music starts only while music is on; sound effects always go through, with the
                // off setting passed along.
                if (settings.musicOff == 0) {
                    PlayMusic(beat.a, 0);
                    StartMusic(0);
                }
                break;
            case SceneBeatOp::sound: PlaySoundEffect(beat.a, settings.soundEffectsOff); break;
            // A new set first closes any open one, so the last set's graphics are freed and its
            // slots dropped before loading.
            case SceneBeatOp::set:
                EndSet(stage);
                sceneSetup.background = beat.a;
                LoadSceneGraphics();
                stage.setOpen = true;
                break;
            case SceneBeatOp::figure: PlaceFigure(stage, beat); break;
            case SceneBeatOp::pair:
            case SceneBeatOp::pairClose:
            case SceneBeatOp::single: PlacePlacement(stage, beat); break;
            case SceneBeatOp::emblem: PlaceSpeakerEpithet(PersonOf(stage, beat.person)); break;
            case SceneBeatOp::frames: RunSceneFrames(beat.a); break;
            case SceneBeatOp::line: SayLine(stage, beat); break;
            // The listener also goes straight into the message context; SayLine resets
            // stage.listener after the next line.
            case SceneBeatOp::listener:
                stage.listener = PersonOf(stage, beat.person);
                uiState.messageContext[contextListener] = stage.listener;
                break;
            case SceneBeatOp::walk:
            case SceneBeatOp::ride: Stride(stage, beat); break;
            case SceneBeatOp::stance: TakeStance(stage, beat); break;
            case SceneBeatOp::rain: StartRain(stage); break;
            case SceneBeatOp::blow: StrikeBlow(stage, beat); break;
            case SceneBeatOp::endSet: EndSet(stage); break;
            case SceneBeatOp::call:
                // The hook gets the live role table and may change roles that later beats resolve.
                if (beat.fn != nullptr) beat.fn(stage.roles);
                break;
            // Included beats share this Stage, slots and roles alike, and stop on a quit like the
            // outer list.
            case SceneBeatOp::include: PlayBeats(stage, beat.beats, beat.count); break;
        }
    }
}

}  // namespace

// Roles past roleCount, or every role when roles is null, start as 0.
void PlayEventScene(const SceneBeat* beats, int count, const int32_t* roles, int roleCount) {
    Stage stage{};
    for (int k = 0; k < kSceneRoles; ++k) stage.roles[k] = roles != nullptr && k < roleCount ? roles[k] : 0;
    ClearSlots(stage);
    PlayBeats(stage, beats, count);
    // Runs even after a quit, so the set's graphics and bubbles do not outlive the scene.
    EndSet(stage);
    if (stage.raining) std::memset(weatherParticles, 0, sizeof weatherParticles);
}

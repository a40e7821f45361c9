/*
 * Stages the tavern room for the scenes that play in it. OpenTavernRoom sets the backdrop, loads
 * the graphics, and places the acting person and one nameless figure at the same height. The
 * caller then adds the keeper or a patron, runs the opening frames, has the lines said, and must
 * end with CloseTavernRoom. PickRandomMasterlessPerson finds a masterless warrior for the rumours.
 */
#include "personal/tavern.h"

#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/scene_layer.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/world_queries.h"

namespace {

const int kTavernBackground = 6;
const int kActorX = 383, kActorY = 210;
const int kKeeperX = 340, kKeeperY = 243;

}  // namespace

int OpenTavernRoom(int otherX, int otherMirrored, int otherSet, int pose, int* other) {
    sceneSetup.background = kTavernBackground;
    LoadSceneGraphics();
    // The acting person stands unmirrored at a fixed spot in set 0.
    const int actor = PlaceSceneFigure(ActingPersonInTable(), kActorX, kActorY, 0, pose, 0);
    *other = PlaceSceneFigure(0, otherX, kActorY, otherMirrored, pose, otherSet);
    return actor;
}

void PlaceTavernPatron(int pose) { PlaceSceneFigure(0, kTavernPatronX, kActorY, 0, pose, kTownsfolkSet); }

void CloseTavernRoom() {
    // Bubbles are removed before the graphics they stand over are freed.
    RemoveSpeechBubbles();
    FreeSceneGraphics();
}

void PlayTavernScene(int actorLine, int keeperLine) {
    const int a = ActingPersonInTable();
    int patron = kNoSceneObject;
    // Here the patron is the figure opened with the room, unmirrored at the patron's table.
    const int actor = OpenTavernRoom(kTavernPatronX, 0, kTownsfolkSet, kTavernTalkingPose, &patron);
    // The keeper is mirrored, standing, and lower in the room than the tables.
    const int keeper = PlaceSceneFigure(0, kKeeperX, kKeeperY, 1, kTavernStandingPose, kTownsfolkSet);
    RunSceneFrames(kTavernOpeningFrames);
    // A line of 0 or below is skipped, so a caller may have only one side speak.
    if (actorLine > 0) SayLineInScene(a, 0, actorLine, actor, 1);
    if (keeperLine > 0) SayLineInScene(0, a, keeperLine, keeper, 1);
    CloseTavernRoom();
}

void PlayTavernPairScene(int companionLine, int actorLine) {
    const int a = ActingPersonInTable();
    int companion = kNoSceneObject;
    // The companion sits mirrored at the acting person's own table, in the talking pose.
    const int actor = OpenTavernRoom(kTavernCompanionX, 1, kTownsfolkSet, kTavernTalkingPose, &companion);
    PlaceSceneFigure(0, kKeeperX, kKeeperY, 1, kTavernStandingPose, kTownsfolkSet);
    RunSceneFrames(kTavernOpeningFrames);
    if (companionLine > 0) SayLineInScene(0, a, companionLine, companion, 1);
    if (actorLine > 0) SayLineInScene(a, 0, actorLine, actor, 1);
    CloseTavernRoom();
}

int PickRandomMasterlessPerson() {
    int count = 0;
    int pool[kPersonSlots];
    // Ids run from 1 below personLimit into a pool sized kPersonSlots. Only active persons with no
    // house, no superior and ambition above 0 count.
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state == personActive && p.house == 0 && p.ambition > 0 && p.superior == 0) pool[count++] = id;
    }
    if (count == 0) return 0;
    // KitRand is drawn only when the pool holds someone.
    return pool[KitRand() % count];
}

/*
 * Runs the player's covert-operation screen and draws the scenes shown when an operation plays
 * out. RunCovertOperationScreen builds a CovertOrder for the selected castle and loops:
 * DrawCovertScreen draws it and reports the entry under the pointer, and a click opens the agent
 * list, the target choice, a person sheet or ExecuteCovertOperation. After a new complete choice
 * the staff officer gives his forecast. Each scene opens a stage with OpenScene, places its
 * actors, speaks its lines and ends with CloseScene. Scenes read their outcome from
 * ComputeCovertOperationScore and pass names to the lines through uiState.messageContext.
 */
#include "diplomacy/covert.h"
#include "diplomacy/diplomacy.h"

#include "domestic/command_window.h"
#include "kit/kit.h"
#include "personal/castle_knowledge.h"
#include "domestic/recruit_person.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "widgets/castle_list.h"
#include "widgets/castle_windows.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"
#include "world/task_persons.h"
#include "world/world_queries.h"

namespace {

// The effect each kind's agents are counted for in the agent list.
const int kAgentEffects[kCovertKinds] = {kEffectRumour,  kEffectIncitement, kEffectArson,   kEffectSabotage,
                                         kEffectRobbery, kEffectAssassin,   kEffectRumour, kEffectScouting};

// Each scene switches to this music with SwitchSceneMusic(0, kSceneMusic) as it opens and hands it
// back with SwitchSceneMusic(1, 0) as it ends.
const int kSceneMusic = 9;
// Frames run once the actors are placed, before the first line is spoken.
const int kOpeningFrames = 5;
// The failure sound also plays when a guard catches the agent.
const int kSoundSuccess = 101;
const int kSoundFailure = 105;
const int kSpokenStyle = 2;
// Used for the guard's call, the caught agent, the strike lines and a crowd that rises.
const int kAngryStyle = 1;
const int kGuardSpriteSet = 2;
// The layer drawn after the theatre, over the whole screen.
const int kOverStageLayer = 2;

// The ability columns the agent and target lists tint: intellect for a plot;
// valour, intellect and martial arts for an assassin; valour and martial
// arts for the man he is sent against.
const int kTintIntellect = 4;
// The agent list uses kTintAssassin for an assassination, and the target list uses kTintSwordsman.
const int kTintAssassin = 16;
const int kTintSwordsman = 17;

// ---------------------------------------------------------------- scenes

SceneObject* ActorObject(int slot) {
    // Returns null when the slot holds no valid scene object, so callers skip the change rather
    // than touch a missing actor.
    const int a = SceneActor(slot);
    return IsValidSceneObjectId(a) ? &sceneObjects[a] : nullptr;
}

// Does nothing when the slot has no actor.
void SetPose(int slot, int pose) {
    if (SceneObject* o = ActorObject(slot)) o->pose = pose;
}

// Backgrounds used below: 0 for talks, 1 for the assassination strike, 2 for the incitement, arson
// and the assassin's approach, and 3 for sabotage and robbery.
void OpenScene(int background) {
    sceneSetup.background = background;
    LoadSceneGraphics();
}

// The stage goes with nothing after it: whatever follows, the next scene or
// a message, comes at once.
void CloseScene() {
    RemoveSpeechBubbles();
    FreeSceneGraphics();
}

// The agent alone at night, raised a little and crouching.
void PlaceLoneAgent(int agent) {
    // The agent stands in slot 0; he is lifted 20 pixels and set to pose 9 before the opening
    // frames run.
    PlaceSingleSpeaker(agent);
    if (SceneObject* o = ActorObject(0)) {
        o->y -= 20;
        o->pose = 9;
    }
    RunSceneFrames(kOpeningFrames);
}

// The guard who catches the agent, standing as the scene adds him. He is
// given no ground line: his shadow falls off the stage and is not seen.
void GuardCatches(int agent) {
    // The guard stands at the fixed point (220, 224). He speaks as the unnamed person 0, and then
    // the agent answers from slot 0.
    int guard = AddSceneCharacter(0, kSpriteSetPersonal, 0, kGuardSpriteSet);
    if (IsValidSceneObjectId(guard)) {
        sceneObjects[guard].x = 220;
        sceneObjects[guard].y = 224;
    }
    RunSceneFrames(2);
    SayLineInScene(0, agent, lineGuardCalls, guard, 0, kAngryStyle);
    PlaySoundEffect(kSoundFailure, settings.soundEffectsOff);
    SayLineInScene(agent, 0, lineCaught, SceneActor(0), 1, kAngryStyle);
}

// One effect object of the scene, starting delay frames late; none when the pool is full.
void AddSceneEffect(int kind, int x, int y, int scale, int delay, int duration) {
    // A negative frame holds the effect back: with delay 5 it starts at frame -5 and shows 5
    // frames later.
    const int e = AllocSceneObject(0);
    if (e == kNoSceneObject) return;
    SceneObject& o = sceneObjects[e];
    o.kind = kind;
    o.x = x;
    o.y = y;
    o.scalePercent = scale;
    o.frame = -delay;
    o.duration = duration;
    // One pass at 250; the plain pass under it stays at 0.
    o.alpha = 250;
}

// A scene marks how the operation went before the outcome is said.
void SoundOutcome(bool success) {
    PlaySoundEffect(success ? kSoundSuccess : kSoundFailure, settings.soundEffectsOff);
}

// These give 0 when the order's id is not a valid person, so a scene can still run with an unnamed
// speaker.
int AgentOf(const CovertOrder& order) { return IsValidPersonId(order.agent) ? order.agent : 0; }
int TargetOf(const CovertOrder& order) {
    return IsValidPersonId(order.targetPerson) ? order.targetPerson : 0;
}

}  // namespace

// Slot 1 holds the acting person, who gives the order line, and slot 0 holds the agent, who
// accepts it. The target person and castle are put into the message context first so the line can
// name them.
void ShowCovertOrderScene(const CovertOrder& order, int line) {
    const int agent = AgentOf(order);
    const int acting = IsValidPersonId(uiState.actingPerson) ? uiState.actingPerson : 0;
    OpenScene(0);
    PlaceDialoguePair(agent, acting);
    RunSceneFrames(kOpeningFrames);
    uiState.messageContext[contextOtherPerson] = TargetOf(order);
    uiState.messageContext[contextCastle] = GetCovertTargetCastle(order);
    SayLineInScene(acting, agent, line, SceneActor(1), 0);
    SayLineInScene(agent, acting, lineAcceptTask, SceneActor(0), 1);
    CloseScene();
}

// Only success == 1 counts as success. The agent's aside is shown as a spoken message before the
// stage opens. On stage, the unnamed person 0 whispers to the target, and the target then speaks
// to his lord.
void ShowRumourScene(const CovertOrder& order, int success) {
    const int agent = AgentOf(order);
    const int target = TargetOf(order);
    const int lord = GetPersonLord(target);
    SwitchSceneMusic(0, kSceneMusic);
    // The lord and the target go into the context before BuildSpeechLine, so both the aside and
    // the later lines can name them.
    uiState.messageContext[contextOtherPerson] = lord;
    uiState.messageContext[contextListener] = target;
    BuildSpeechLine(textLine, agent, lineRumourAside);
    ShowStyledMessage(textLine, -1, -1, kSpokenStyle);
    OpenScene(0);
    PlaceDialoguePairClose(0, target);
    RunSceneFrames(kOpeningFrames);
    SayLineInScene(0, target, lineRumourWhisper, SceneActor(0), 1);
    SayLineInScene(target, lord, lineRumourBait, SceneActor(1), 0);
    SoundOutcome(success == 1);
    SayLineInScene(target, lord, success == 1 ? lineRumourBelieved : lineRumourDoubted, SceneActor(1), 0);
    CloseScene();
    SwitchSceneMusic(1, 0);
}

// There are three endings: success with rising == 1 makes the crowd rise in the angry style,
// success otherwise makes it agree, and anything else makes it refuse. The house of the target
// castle is put into the context for the agent's call.
void ShowIncitementScene(const CovertOrder& order, int success, int rising) {
    const int agent = AgentOf(order);
    const int castle = GetCovertTargetCastle(order);
    SwitchSceneMusic(0, kSceneMusic);
    OpenScene(2);
    PlaceSpeakerWithCrowd(agent);
    RunSceneFrames(kOpeningFrames);
    uiState.messageContext[contextHouse] = castles[castle].house;
    SayLineInScene(agent, 0, lineIncitementCall, SceneActor(0), 1);
    SoundOutcome(success == 1);
    if (success == 1) {
        SayLineInScene(0, agent, rising == 1 ? lineCrowdRises : lineCrowdAgrees, SceneActor(1), 0,
                       rising == 1 ? kAngryStyle : 0);
    } else {
        SayLineInScene(0, agent, lineCrowdRefuses, SceneActor(1), 0);
    }
    CloseScene();
    SwitchSceneMusic(1, 0);
}

// For a computer target, the given score decides the reply and is returned unchanged; a score of
// -30, for example, gives a refusal and returns -30. When the player is the target, his yes or no
// replaces the score with 100 or 0, so the caller acts on his answer.
int ShowDefectionScene(const CovertOrder& order, int score) {
    const int agent = AgentOf(order);
    const int target = TargetOf(order);
    const int lord = GetPersonLord(target);
    const int castle = GetCovertTargetCastle(order);
    SwitchSceneMusic(0, kSceneMusic);
    OpenScene(0);
    PlaceDialoguePairClose(agent, target);
    RunSceneFrames(kOpeningFrames);
    PlayGreetingExchange();
    SayLineInScene(0, target, lineDefectionOffer, SceneActor(0), 1);
    if (IsPlayerPerson(target) == 1) {
        // The question is built in textLine in two steps, with the name of the target castle's
        // house between them.
        ConcatTextLong(textLine, "誘いに乗り", HouseName(castles[castle].house));
        ConcatTextLong(textLine, textLine, "から独立しますか？");
        score = AskYesNo(textLine) == 1 ? 100 : 0;
    }
    SoundOutcome(score > 0);
    SayLineInScene(target, lord, score > 0 ? lineDefectionAccepts : lineDefectionRefuses, SceneActor(1), 0);
    CloseScene();
    SwitchSceneMusic(1, 0);
    return score;
}

void ShowNightRaidScene(const CovertOrder& order, int kind) {
    // Only arson, wall sabotage and robbery have a night raid; any other kind returns before
    // anything is shown.
    if (kind < covertArson || kind > covertRobbery) return;
    const int s = ComputeCovertOperationScore(order, kind);
    const int agent = AgentOf(order);
    const int acting = IsValidPersonId(uiState.actingPerson) ? uiState.actingPerson : 0;
    const int castle = GetCovertTargetCastle(order);
    // The order scene plays first only when someone other than the acting person is sent and the
    // player is one of the two.
    if (agent != acting && (IsPlayerPerson(acting) == 1 || IsPlayerPerson(agent) == 1)) {
        const int orderLines[3] = {lineOrderArson, lineOrderSabotage, lineOrderRobbery};
        // Subtracting covertArson maps kinds 2, 3 and 4 to the indices 0, 1 and 2 of both line
        // tables.
        ShowCovertOrderScene(order, orderLines[kind - covertArson]);
    }
    SwitchSceneMusic(0, kSceneMusic);
    OpenScene(kind == covertArson ? 2 : 3);
    PlaceLoneAgent(agent);
    const int raidLines[3] = {lineRaidArson, lineRaidSabotage, lineRaidRobbery};
    uiState.messageContext[contextCastle] = castle;
    SayLineInScene(agent, 0, raidLines[kind - covertArson], SceneActor(0), 1);
    // His next words stand where these did: they go before anyone speaks again.
    RemoveSpeechBubbles();
    // A score below 1 means the agent is caught. A robbery that succeeds ends with no effects and
    // no closing line.
    if (s < 1) {
        GuardCatches(agent);
    } else if (kind != covertRobbery) {
        const SceneObject* a = ActorObject(0);
        // The fallback point (331, 204) places the effects when the agent's object is missing.
        const int ax = a != nullptr ? a->x : 331, ay = a != nullptr ? a->y : 204;
        if (kind == covertArson) {
            for (int i = 0; i < 12; ++i) {
                // Each offset KitRand() % 41 - 20 falls in -20..20. With ax 331 the bursts land at
                // x 261..301, with scale 50..80, a delay of 0..7 frames and a duration of 999.
                const int x = ax - 50 + KitRand() % 41 - 20;
                const int y = ay + 10 + KitRand() % 41 - 20;
                const int scale = 50 + KitRand() % 31;
                AddSceneEffect(SceneObjectKind::burst, x, y, scale, KitRand() % 8, 999);
            }
        } else {
            for (int i = 0; i < 10; ++i) {
                // The sabotage flames centre 80 pixels left of the agent, with scale 30..60 and a
                // lifetime of 12..17 frames.
                const int x = ax - 80 + KitRand() % 41 - 20;
                const int y = ay + KitRand() % 41 - 20;
                const int scale = 30 + KitRand() % 31;
                // Drawn one by one: the delay comes before the lifetime.
                const int delay = KitRand() % 8;
                const int lifetime = 12 + KitRand() % 6;
                AddSceneEffect(SceneObjectKind::flame, x, y, scale, delay, lifetime);
            }
        }
        // The fire or the falling wall plays on behind his words.
        PlaySoundEffect(kSoundSuccess, settings.soundEffectsOff);
        uiState.messageContext[contextCastle] = castle;
        SayLineInScene(agent, 0, kind == covertArson ? lineArsonDone : lineSabotageDone, SceneActor(0), 1);
    }
    CloseScene();
    // The night's work ends on the bare map for a frame before its music goes.
    WaitFrames(0);
    SwitchSceneMusic(1, 0);
}

void ShowAssassinationScene(const CovertOrder& order, int kind) {
    // The infiltration score decides only whether the assassin gets in. The strike itself is
    // scored again with the order's kind inside ShowAssassinationOutcome.
    const int i = ComputeCovertOperationScore(order, covertInfiltration);
    const int agent = AgentOf(order);
    const int acting = IsValidPersonId(uiState.actingPerson) ? uiState.actingPerson : 0;
    if (agent != acting && (IsPlayerPerson(acting) == 1 || IsPlayerPerson(agent) == 1)) {
        ShowCovertOrderScene(order, lineOrderAssassination);
    }
    SwitchSceneMusic(0, kSceneMusic);
    OpenScene(2);
    PlaceLoneAgent(agent);
    uiState.messageContext[contextCastle] = GetCovertTargetCastle(order);
    SayLineInScene(agent, 0, lineAssassinArrives, SceneActor(0), 1);
    RemoveSpeechBubbles();
    if (i < 1) GuardCatches(agent);
    CloseScene();
    // The strike plays on its own stage after the approach stage is closed. The music is handed
    // back only after the strike is over.
    if (i > 0) ShowAssassinationOutcome(order, kind);
    SwitchSceneMusic(1, 0);
}

void ShowAssassinationOutcome(const CovertOrder& order, int kind) {
    // Outcomes by score s. Failure (below 1): at -100 or less he is repelled and a message says
    // so; from -99 to -50 he is wounded and a message says so; from -49 to 0 there is no message.
    // Success: 1..99 wounds the man and 100 or more kills him.
    const int s = ComputeCovertOperationScore(order, kind);
    const int agent = AgentOf(order);
    const int target = TargetOf(order);
    OpenScene(1);
    PlaceDialoguePairClose(agent, target);
    // The assassin drops in from above out of the dark.
    if (SceneObject* a = ActorObject(0)) {
        // The assassin starts 100 pixels up and fully transparent. Each of the ten frames lowers
        // him 10 pixels and raises his alpha by 50, capped at 255, so he is opaque from the sixth
        // frame and back at his place on the tenth.
        a->y -= 100;
        a->alpha = 0;
        a->pose = 6;
        a->anim = 1;
    }
    PlaySoundEffect(40, settings.soundEffectsOff);
    for (int f = 0; f < 10; ++f) {
        if (SceneObject* a = ActorObject(0)) {
            a->y += 10;
            a->alpha = a->alpha + 50 > 255 ? 255 : a->alpha + 50;
        }
        RunSceneFrames(1);
    }
    SetPose(0, 9);
    PlaySoundEffect(41, settings.soundEffectsOff);
    RunSceneFrames(5);
    SetPose(0, 0);
    RunSceneFrames(5);
    SetPose(0, 8);
    PlaySoundEffect(8, settings.soundEffectsOff);
    SayLineInScene(agent, target, lineAssassinStrikes, SceneActor(0), 1, kAngryStyle);
    if (SceneObject* x = ActorObject(1)) {
        // The target turns to face the other way before he answers the strike.
        x->mirrored = 1 - x->mirrored;
        x->pose = 9;
    }
    PlaySoundEffect(8, settings.soundEffectsOff);
    SayLineInScene(target, agent, lineVictimTurns, SceneActor(1), 0, kAngryStyle);
    // The clash: the blow carries each past the other under the flash, the
    // assassin from the right 60 pixels to the left, his man 60 to the right.
    const SceneObject* a = ActorObject(0);
    const SceneObject* x = ActorObject(1);
    // The fallback point (331, 224) is used when the assassin's object is missing. The flash sits
    // 30 pixels left of him, halfway along his 60-pixel path, and starts 2 frames late within the
    // 13 frames the clash runs.
    const int ax = a != nullptr ? a->x : 331, ay = a != nullptr ? a->y : 224;
    if (a != nullptr) AddSceneWalker(SceneActor(0), ax - 60, ay);
    if (x != nullptr) AddSceneWalker(SceneActor(1), x->x + 60, x->y);
    const int flash = AllocSceneObject(0);
    if (flash != kNoSceneObject) {
        sceneObjects[flash].kind = SceneObjectKind::slashFlash;
        sceneObjects[flash].x = ax - 30;
        sceneObjects[flash].y = ay;
        sceneObjects[flash].frame = -2;
        // The flash blacks out the whole stage: it is drawn over everything
        // in the theatre, with the bubbles.
        sceneObjects[flash].layer = kOverStageLayer;
    }
    RunSceneFrames(13);
    RemoveSpeechBubbles();
    // The clash has carried each past the other: his man now speaks from the
    // right, over the theatre, and the assassin from the left, under it.
    const int manAbove = SpeakerBubbleAbove(SceneActor(1), SceneActor(0));
    const int agentAbove = SpeakerBubbleAbove(SceneActor(0), SceneActor(1));
    if (s < 1) {
        // At s from -49 to 0 the assassin keeps pose 0; below that he takes pose 5, the pose given
        // to the fallen target on success.
        SetPose(0, s < -49 ? 5 : 0);
        SetPose(1, 7);
        SayLineInScene(target, agent, lineVictimDefends, SceneActor(1), manAbove);
        SayLineInScene(agent, target, s <= -100 ? lineAssassinRepelled : lineAssassinWounds,
                       SceneActor(0), agentAbove);
        if (s <= -50) {
            ConcatTextLong(textLine, agent > 0 ? PersonName(agent) : "何某",
                           s <= -100 ? "は返り討ちに遭いました。" : "は負傷しました。");
            ShowMessage(textLine);
        }
    } else {
        SetPose(0, 7);
        SetPose(1, 5);
        SayLineInScene(target, agent, s >= 100 ? lineVictimFalls : lineVictimWounded, SceneActor(1), manAbove);
        SayLineInScene(agent, target, s >= 100 ? lineAssassinKills : lineAssassinWounds, SceneActor(0),
                       agentAbove);
        ConcatTextLong(textLine, PersonName(target), s >= 100 ? "の暗殺に成功しました。" : "は負傷しました。");
        ShowMessage(textLine);
    }
    CloseScene();
}

// ---------------------------------------------------------------- screen

namespace {

// The paying purse: the castle's for a lord, his own below.
int PayingMoney(int acting) {
    // A person at castle-lord status or above pays from the selected castle's gold, and that gold
    // counts as 0 when the castle is not on the map. Anyone below pays from his own gold.
    if (persons[acting].status >= statusCastleLord) {
        return IsCastleOnMap(uiState.selectedCastle) ? castles[uiState.selectedCastle].gold : 0;
    }
    return persons[acting].gold;
}

// Only a rumour and an assassination name a man. A defection fills its target person from the
// castle's lord but does not need one.
bool NeedsTargetPerson(int kind) { return kind == covertRumour || kind == covertAssassination; }

bool IsOrderComplete(const CovertOrder& order, int kind) {
    if (order.targetCastle <= 0) return false;
    return !NeedsTargetPerson(kind) || order.targetPerson > 0;
}

bool CanDecide(const CovertOrder& order, int kind) {
    const int acting = ActingPersonInTable();
    if (!IsOrderComplete(order, kind)) return false;
    // With no agent chosen, the acting person goes himself, so he must hold his share of
    // kCovertAgentPoints for the selected castle.
    if (order.agent == 0 && persons[acting].actionPoints < GetActingPersonShare(0, uiState.selectedCastle, kCovertAgentPoints)) {
        return false;
    }
    return PayingMoney(acting) >= order.cost;
}

bool MustClose() {
    const int acting = ActingPersonInTable();
    if (uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding) return true;
    // The screen also closes once the acting person's action points fall below 10 at the selected
    // castle, or below 20 anywhere else.
    return persons[acting].actionPoints < (AtSelectedCastle(acting) ? 10 : 20);
}

// DrawCovertScreen returns one of these values for the entry under the pointer, and hoverNone when
// the pointer is on none.
enum Hover { hoverNone, hoverAgent, hoverTarget, hoverAgentSheet, hoverTargetSheet, hoverDecide, hoverCancel };

const int kColumnX = 260, kColumnY = 320;
// The pointer rests on the first entry, 担当, when the screen opens and after each choice.
const int kFirstEntryX = kColumnX + 10, kFirstEntryY = kColumnY + 10;

// The two 情報 entries are disabled while there is no agent or target person, and 決定 is disabled
// until CanDecide holds. The agent panel shows martial arts, valour, intellect and action points
// for an assassin, intellect and action points for any other kind, and 何某 when no agent is chosen.
int DrawCovertScreen(const CovertOrder& order, int kind) {
    const int acting = ActingPersonInTable();
    if (order.targetPerson > 0) DrawPersonBasicPage(order.targetPerson, 335, 140);
    if (order.targetCastle > 0) DrawCastlePanel(order.targetCastle, 100, 25, 0);

    DrawWindowFrame(100, 320, 155, 75, 255);
    DrawCommandText(110, 330, PersonName(acting));
    DrawCommandValue(110, 350, 50, "行動", persons[acting].actionPoints);
    DrawCommandValue(110, 370, 50, "金", PayingMoney(acting));

    DrawWindowFrame(kColumnX, kColumnY, 110, 105, 255);
    const int x = kColumnX + 10, y = kColumnY + 10;
    int hover = hoverNone;
    // The hover value is passed through each entry in turn, and the result after the last call is
    // what the click handler sees.
    hover = HoverCommandItem(hover, x, y, "担当", 0, hoverAgent);
    hover = HoverCommandItem(hover, x, y + 20, "対象", 0, hoverTarget);
    DrawMenuItem(x, y + 40, "費用", -1);
    DrawCommandNumber(x + 40, y + 40, order.cost);
    hover = HoverCommandItem(hover, x + 50, y, "情報", order.agent > 0 ? 0 : 1, hoverAgentSheet);
    hover = HoverCommandItem(hover, x + 50, y + 20, "情報", order.targetPerson > 0 ? 0 : 1, hoverTargetSheet);
    hover = HoverCommandItem(hover, x, y + 70, "決定", CanDecide(order, kind) ? 0 : 1, hoverDecide);
    hover = HoverCommandItem(hover, x + 50, y + 70, "中止", 0, hoverCancel);

    DrawWindowFrame(375, 320, 155, 70, 255);
    if (order.agent > 0) {
        const Person& a = persons[order.agent];
        DrawCommandText(385, 330, PersonName(order.agent));
        if (kind == covertAssassination) {
            DrawCommandValue(385, 348, 35, "武芸", a.martialArts);
            DrawCommandValue(455, 348, 35, "武勇", a.valor);
            DrawCommandValue(385, 366, 35, "謀才", a.intellect);
            DrawCommandValue(455, 366, 35, "行動", a.actionPoints);
        } else {
            DrawCommandValue(385, 348, 50, "謀才", a.intellect);
            DrawCommandValue(385, 366, 50, "行動", a.actionPoints);
        }
    } else {
        DrawCommandText(385, 330, "何某");
    }
    return hover;
}

// A choice backed out of leaves 0 in the order where nothing was picked, so
// the order waits for a new pick; only backing out of the castle of a rumour
// or an assassination keeps the castle and the man chosen before.
void ChooseTarget(CovertOrder& order, int kind) {
    // The castle is always chosen first. For a rumour or an assassination, backing out of the
    // person list leaves the castle set with targetPerson 0, so the order stays incomplete.
    const int castle = ChooseCovertTargetCastle(kind);
    if (NeedsTargetPerson(kind)) {
        if (castle <= 0) return;
        order.targetPerson = ChooseCovertTargetPerson(castle, kind);
        order.targetCastle = castle;
    } else if (kind == covertDefection) {
        order.targetCastle = castle;
        order.targetPerson = castle > 0 ? castles[castle].lord : 0;
    } else {
        order.targetCastle = castle;
        order.targetPerson = 0;
    }
}

}  // namespace

int ListCovertAgents(int kind) {
    const int castle = uiState.selectedCastle;
    const int acting = ActingPersonInTable();
    // Returns 0 without showing a list when the castle is off the map, there is no acting person,
    // or the kind is outside 0..7.
    if (!IsCastleOnMap(castle) || acting == 0 || kind < 0 || kind >= kCovertKinds) return 0;
    ListRow rows[kPersonListRows];
    for (ListRow& r : rows) r = ListRow{};
    int count = 0;
    // At most kPersonListRows candidates are listed, taken from the ids in rising order.
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        if (!IsEnvoyCandidate(id, castle, uiState.actingHouse, acting)) continue;
        const Person& p = persons[id];
        ListRow& row = rows[count++];
        row.id = id;
        // A state of 1 marks a person with too few action points to be sent, and flagged marks one
        // who is already on duty.
        row.state = p.actionPoints < kCovertAgentPoints ? 1 : 0;
        row.flagged = p.duty > 0 ? 1 : 0;
        // The skill count is 0..2: one for the kind's own effect (a defection uses the rumour
        // effect), and one more for the general agent effect, which scouting does not count.
        if (FindEffectSource(id, kAgentEffects[kind]) > 0) ++row.skillCount;
        if (kind != covertScouting && FindEffectSource(id, kEffectCovertAgent) > 0) ++row.skillCount;
        SetPersonRowRelations(row, acting);
    }
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, kind == covertAssassination ? kTintAssassin : kTintIntellect};
    const int picked = PickPersonFromList(rows, &page, &view);
    return picked > 0 && picked < personLimit ? picked : 0;
}

int ChooseCovertTargetCastle(int kind) {
    ListRow rows[kCastleListRows];
    // Only castles that pass IsCovertTargetCastle from the selected castle are offered, and the
    // pick is checked again, so anything else returns 0.
    const int count = FillCastleChoice(rows, [kind](int c) { return IsCovertTargetCastle(uiState.selectedCastle, c, kind) == 1; });
    const int picked = ChooseCastleOnMapFirst(rows, count);
    return picked > 0 && picked <= kLastCastle && IsCovertTargetCastle(uiState.selectedCastle, picked, kind) == 1 ? picked : 0;
}

int ChooseCovertTargetPerson(int castle, int kind) {
    if (!IsCastleOnMap(castle)) return 0;
    ListRow rows[kPersonListRows];
    // The visible persons are filtered by IsCovertTargetPerson, so only men of the castle's owner
    // who stand there and may be aimed at for this kind are listed.
    const int count = FillVisiblePersonRows(
        rows, ActingPersonInTable(), 0,
        [castle, kind](int id, const Person&) { return IsCovertTargetPerson(castle, id, kind) == 1; });
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, kind == covertAssassination ? kTintSwordsman : kTintIntellect};
    const int picked = PickPersonFromList(rows, &page, &view);
    return picked > 0 && picked < personLimit ? picked : 0;
}

void ShowStaffCovertForecast(const CovertOrder& order, int kind) {
    // Without a valid staff officer there is no forecast.
    const int staff = gameHeader.staffOfficer;
    if (staff <= 0 || !IsValidPersonId(staff)) return;
    const int s = ComputeCovertOperationScore(order, kind);
    // An assassination must pass the infiltration score as well. Every other kind uses 100 here,
    // so only its own score matters.
    const int t = kind == covertAssassination ? ComputeCovertOperationScore(order, covertInfiltration) : 100;
    const bool succeeds = s > 0 && t > 0;
    const bool right = IsStaffPredictionCorrect(1) == 1;
    uiState.messageContext[contextListener] = ActingPersonInTable();
    uiState.messageContext[contextOtherPerson] = order.agent;
    // The staff officer gives the true outcome when his prediction is right and the opposite when
    // it is not. For example, s = 20 with infiltration at -5 does not succeed, so a right
    // prediction says the plot fails and a wrong one says it succeeds.
    BuildSpeechLine(textLine, staff, succeeds == right ? lineForecastPlotSucceeds : lineForecastPlotFails);
    ShowStyledMessage(textLine, -1, -1, kSpokenStyle);
}

void RunCovertOperationScreen(int kind) {
    const int acting = ActingPersonInTable();
    const int castle = uiState.selectedCastle;
    if (acting == 0 || !IsCastleOnMap(castle) || kind < 0 || kind >= kCovertKinds) return;
    // The order starts with no agent and no target. The selected castle's house becomes both the
    // sender and uiState.actingHouse, which the agent list reads.
    CovertOrder order{};
    order.ownHouse = castles[castle].house;
    uiState.actingHouse = order.ownHouse;
    // Kinds 0..4 cost kCovertCostStrike (300), and kinds 5..7 cost kCovertCostPlot (100).
    order.cost = kind <= covertRobbery ? kCovertCostStrike : kCovertCostPlot;
    WarpPointer(kFirstEntryX, kFirstEntryY);
    while (BeginCommandFrame()) {
        const int hover = DrawCovertScreen(order, kind);
        EndCommandFrame();
        // A press of the right button leaves the screen, just as 中止 does.
        if (IsMouseButtonPressed(1, kPressEdge)) break;
        if (IsMouseButtonPressed(0, kPressEdge) && hover != hoverNone) {
            if (hover == hoverCancel) break;
            // This copy of the order is taken before the click is handled, so the choices can be
            // compared afterwards.
            const CovertOrder was = order;
            bool chosen = false;
            switch (hover) {
                case hoverAgent:
                    order.agent = ListCovertAgents(kind);
                    chosen = true;
                    break;
                case hoverTarget:
                    ChooseTarget(order, kind);
                    chosen = true;
                    break;
                case hoverAgentSheet: ShowPersonSheet(order.agent); break;
                case hoverTargetSheet: ShowPersonSheet(order.targetPerson); break;
                // A decided order is never followed by a forecast, because chosen stays false.
                case hoverDecide: ExecuteCovertOperation(order, kind); break;
                default: break;
            }
            // The forecast was told for these choices: only a changed agent or
            // target asks for another, so it cannot be drawn again and again.
            const bool changed = order.agent != was.agent || order.targetCastle != was.targetCastle ||
                                 order.targetPerson != was.targetPerson;
            if (chosen && changed && uiState.quitFlag == 0 && IsOrderComplete(order, kind))
                ShowStaffCovertForecast(order, kind);
            WarpPointer(kFirstEntryX, kFirstEntryY);
        }
        // MustClose is checked every frame, so the screen closes once an executed order has used
        // up the acting person's action points or the game is ending.
        if (MustClose()) break;
    }
}

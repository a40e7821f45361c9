/*
 * Carries out the jobs posted on a castle's request board, castleRequests[castle][slot], for the
 * acting person. AcceptJob plays the told line for the slot's kind and then starts the job.
 * Extermination is a gang fight at night. An escort is a hop-by-hop journey with chances of
 * ambush. Search and goods jobs are handovers on the spot. A delivery is held in gameHeader until
 * CompleteDeliveryRequest meets the addressee. Each success ends in CompleteRequest, which pays
 * the reward and empties the slot. Scene lines read their names from uiState.messageContext, and
 * temporary persons made for a scene or fight are cleared once it is over.
 */
#include "personal/requests.h"

#include <algorithm>

#include "combat/personal_combat.h"
#include "kit/kit.h"
#include "personal/tavern.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {

const int kSoundSuccess = 101;
const int kSoundFailure = 105;
// A gang fight has at most four foes; an ambush has at most three bandits.
const int kMostFoes = 4;
const int kMostAmbushers = 3;
const int kOpeningFrames = 5;
const int kHopFrames = 10;

const int kNightBackground = 2;
const int kClientBackground = 2;
const int kAmbushBackground = 7;
const int kNarratorStyle = 1;
const int kAngryStyle = 1;
// Combatant slots 1 to 3 hold the party, slot 4 the protected client, and slots from 6 on the
// foes.
const int kClientSlot = 4;
const int kFirstFoeSlot = 6;

// Where the acting person and the gang stand, the gang facing him.
const int kActorX = 351, kActorY = 224;
// One place for each gang member, in list order; the first stands nearest the acting person, who
// is at x 351.
const int kFoePlaces[kMostFoes][2] = {{300, 224}, {280, 244}, {270, 209}, {250, 224}};


bool IsBoardSlot(int castle, int slot) { return IsValidCastleId(castle) && castle > 0 && IsValidCastleRequestSlot(slot); }

// Gives 0 for an empty or out-of-range attendant, so his combatant slot stays empty.
int Attendant(int person) { return person > 0 && IsValidPersonId(person) ? person : 0; }

// The acting person and his two attendants; an absent attendant's place stays empty.
void SetUpParty(int a) {
    combatants[1].person = a;
    combatants[2].person = Attendant(gameHeader.attendant1);
    combatants[3].person = Attendant(gameHeader.attendant2);
}

void OpenScene(int background) {
    sceneSetup.background = background;
    LoadSceneGraphics();
}

void CloseScene() {
    RemoveSpeechBubbles();
    FreeSceneGraphics();
}

// After a fight the strategy map is the scene again.
void EndFight() {
    ClearTemporaryPersons();
    uiState.sceneKind = kSceneStrategyMap;
}

// Maps a goods request's target to the field it is paid from; any kind other than 0, 1 or 2 gives
// nullptr, which AskHandOverRequestGoods refuses.
int32_t* GoodsField(Person& p, int kind) {
    switch (kind) {
    case 0: return &p.provisions;
    case 1: return &p.horses;
    case 2: return &p.guns;
    default: return nullptr;
    }
}

// The gang in its places facing the acting person; the first one's figure,
// who speaks for them.
int PlaceGang(const int* foes, int count, int mirrored) {
    // When no foe is placed, the result stays kNoSceneObject.
    int first = kNoSceneObject;
    for (int i = 0; i < count && i < kMostFoes; ++i) {
        const int f = PlaceSceneFigure(foes[i], kFoePlaces[i][0], kFoePlaces[i][1], mirrored, 0, 0);
        if (i == 0) first = f;
    }
    return first;
}

}  // namespace

void CompleteRequest(int castle, int slot) {
    const int a = uiState.actingPerson;
    if (!IsBoardSlot(castle, slot) || !IsValidPersonId(a)) return;
    CastleRequest& r = castleRequests[castle][slot];
    PlaySoundEffect(kSoundSuccess, settings.soundEffectsOff);
    ShowMessage("依頼を達成しました。");
    Person& p = persons[a];
    // A purse holds only so much: the rest of the reward is not paid.
    const int room = kPersonPurseCap - p.gold;
    // With room for 40 and a reward of 100, 40 is paid; a purse at or over the cap gets nothing.
    if (r.rewardGold > 0 && room > 0) p.gold += std::min(r.rewardGold, room);
    // The job's action cost is charged here, at completion. Fame is given in full, and half of it
    // becomes martial merit, rounded down (a fame reward of 15 gives 7).
    p.actionPoints -= r.actionCost;
    p.fame += r.rewardFame;
    p.martialMerit += r.rewardFame / 2;
    // Emptying the slot takes the job off the board.
    r.kind = requestEmpty;
    // A held delivery that names this slot is dropped, so GetHeldDeliveryAddressee finds nothing
    // afterwards.
    if (gameHeader.deliveryCastle == castle && gameHeader.deliverySlot == slot) {
        gameHeader.deliveryCastle = 0;
        gameHeader.deliverySlot = 0;
    }
    // All the changes above are clamped together at the end.
    ClampPersonValues(a);
}

int RunGangFight(int castle, const int* foeKinds, int count, int background, int foesMirrored) {
    const int a = ActingPersonInTable();
    int foes[kMostFoes] = {};
    int made = 0;
    // Zero kinds are skipped and failed creations dropped, so foes holds made entries packed from
    // index 0.
    for (int i = 0; i < count && i < kMostFoes; ++i) {
        if (foeKinds[i] <= 0) continue;
        const int foe = CreateTemporaryPerson(foeKinds[i], 0, castle);
        if (foe > 0) foes[made++] = foe;
    }
    OpenScene(background);
    const int actor = PlaceSceneFigure(a, kActorX, kActorY, 0, 0, 0);
    const int first = PlaceGang(foes, made, foesMirrored);
    RunSceneFrames(kOpeningFrames);
    // foes[0] speaks for the whole gang.
    SayLineInScene(a, foes[0], lineFacingGang, actor, 1);
    SayLineInScene(foes[0], a, lineGangAnswers, first, 0, kAngryStyle);
    CloseScene();

    engagementContext.background = background;
    engagementContext.noConsequences = 0;
    SetUpParty(a);
    for (int i = 0; i < made; ++i) combatants[kFirstFoeSlot + i].person = foes[i];
    const int r = RunPersonalCombat();
    // On quit this returns at once, leaving the temporaries and the scene kind as combat left
    // them.
    if (uiState.quitFlag != 0) return 0;
    // Otherwise the temporaries are cleared and the map restored before the combat result is
    // returned.
    EndFight();
    return r;
}

int AcceptJob(int slot) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || slot < 0 || slot >= kPostedRequests) return 0;
    const CastleRequest& r = castleRequests[castle][slot];
    switch (r.kind) {
    case requestExtermination: {
        // A temporary person of the gang's first kind is made only to be named in the told line,
        // then removed.
        uiState.messageContext[contextOtherPerson] = CreateTemporaryPerson(r.target, 0, castle);
        PlayTavernScene(0, lineGangTold);
        ClearTemporaryPersons();
        break;
    }
    case requestSearch:
        uiState.messageContext[contextItem] = r.target;
        PlayTavernScene(0, lineItemTold);
        // A search job asks no yes/no question here; the handover asks its own question, and its
        // result is returned.
        return HandOverSearchedItem(slot);
    case requestEscort:
        uiState.messageContext[contextCastle] = r.target;
        PlayTavernScene(0, lineEscortTold);
        break;
    case requestGoods:
        uiState.messageContext[contextItem] = r.target;
        PlayTavernScene(0, lineGoodsTold);
        return AskHandOverRequestGoods(slot);
    case requestDelivery:
        uiState.messageContext[contextOtherPerson] = r.target;
        PlayTavernScene(0, lineDeliveryTold);
        break;
    default: return 0;
    }
    // Only extermination, escort and delivery jobs reach this question.
    if (AskYesNo("この仕事を引き受けますか？") != 1) return 0;
    if (r.kind == requestExtermination) {
        RunExterminationJob(slot);
    } else if (r.kind == requestEscort) {
        // Client 0 makes each escort scene use a temporary merchant as the client.
        ResolveJob(castle, slot, 0);
    } else {
        // A delivery is only held here; it completes when CompleteDeliveryRequest meets the
        // addressee.
        gameHeader.deliveryCastle = castle;
        gameHeader.deliverySlot = slot;
        uiState.messageContext[contextOtherPerson] = r.target;
        PlayTavernScene(0, lineDeliveryTaken);
    }
    // 1 means the job was accepted, whatever its outcome.
    return 1;
}

void RunExterminationJob(int slot) {
    const int castle = uiState.selectedCastle;
    const int a = ActingPersonInTable();
    if (!IsCastleOnMap(castle) || !IsBoardSlot(castle, slot)) return;
    // A copy, so the level and foes used after the fight and scenes are those the job was accepted
    // with.
    const CastleRequest r = castleRequests[castle][slot];
    if (r.kind != requestExtermination) return;
    PlayTavernPairScene(lineNightCompanion, lineNightActor);
    // The current music is stopped before night falls.
    if (IsSoundHandlePlaying(musicHandles[0]) == 1) StopSoundHandle(musicHandles[0]);
    ShowMessage("そして夜が更けた…");
    uiState.messageContext[contextListener] = 0;
    BuildSpeechLine(textLine, 0, lineNightFalls);
    ShowStyledMessage(textLine, -1, -1, kNarratorStyle);

    // All four target fields are passed; RunGangFight skips the empty ones.
    const int foes[kMostFoes] = {r.target, r.target2, r.target3, r.target4};
    const int result = RunGangFight(castle, foes, kMostFoes, kNightBackground, 1);
    if (uiState.quitFlag != 0) return;
    // Any result other than a win ends the game with the player's death.
    if (result != personalCombatWon) {
        uiState.mainState = GameState::playerDeathEnding;
        return;
    }
    Castle& c = castles[castle];
    // At level 3, public order rises by 11, and popular support by 6, but support rises only when
    // the castle belongs to the acting person's house.
    c.publicOrder += 2 * r.level + 5;
    if (c.house > 0 && c.house == persons[a].house) c.popularSupport += r.level + 3;
    PlayTavernPairScene(lineGangBeaten, 0);
    CompleteRequest(castle, slot);
    // The castle is clamped after CompleteRequest, which changes only the person and the board.
    ClampCastleValues(castle);
}

int HandOverSearchedItem(int slot) {
    const int castle = uiState.selectedCastle;
    const int a = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsBoardSlot(castle, slot) || !IsValidPersonId(a)) return 0;
    const CastleRequest& r = castleRequests[castle][slot];
    const int item = r.target;
    if (r.kind != requestSearch || item <= 0 || !IsValidItemId(item)) return 0;
    // The storehouse gives first, so a carried piece stays with its bearer.
    int carried = -1;
    if (storehouse[item] <= 0) {
        // Only the acting person's five held slots are searched; carried keeps the index of the
        // first match.
        for (int k = 0; k < 5 && carried < 0; ++k) {
            if (personItems[a].held[k] == item) carried = k;
        }
        if (carried < 0) return 0;
    }
    ConcatTextLong(textLine, itemNames[item], "を渡しますか？");
    if (AskYesNo(textLine) != 1) return 0;
    uiState.messageContext[contextItem] = item;
    PlayTavernScene(0, lineItemThanks);
    CompleteRequest(castle, slot);
    // The piece is removed only after completion: from the storehouse when it had one, otherwise
    // from the carried slot.
    if (carried < 0) {
        storehouse[item] -= 1;
    } else {
        personItems[a].held[carried] = 0;
    }
    return 1;
}

int AskHandOverRequestGoods(int slot) {
    const int castle = uiState.selectedCastle;
    const int a = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsBoardSlot(castle, slot) || !IsValidPersonId(a)) return 0;
    const CastleRequest& r = castleRequests[castle][slot];
    int32_t* held = GoodsField(persons[a], r.target);
    const int amount = r.target2;
    // target names the goods and target2 the amount; a person holding less than the amount can
    // hand nothing over, and nothing is paid in part.
    if (r.kind != requestGoods || held == nullptr || amount < 0 || *held < amount) return 0;
    // The question reads as the goods label, the amount, then "を渡しますか？".
    ConcatTextLong(textLine, kRequestGoodsLabels[r.target], "");
    ConcatTextNumberLong(textLine, textLine, amount);
    ConcatTextLong(textLine, textLine, "を渡しますか？");
    if (AskYesNo(textLine) != 1) return 0;
    *held -= amount;
    PlayTavernScene(0, lineGoodsThanks);
    CompleteRequest(castle, slot);
    return 1;
}

int NextEscortHop(int here, int destination, int hop) {
    // The last hop allowed always lands on the destination, so a journey never takes more than
    // kEscortMostHops hops.
    if (hop >= kEscortMostHops - 1) return destination;
    const int next = NextHopTowards(here, destination);
    // When no next hop is known, the escort goes straight to the destination.
    return next > 0 ? next : destination;
}

void PlayEscortClientScene(int line, int client, int castle, int background) {
    const int a = ActingPersonInTable();
    int speaker = client;
    // With no client, a temporary merchant speaks and is removed after the scene.
    if (client == 0) speaker = CreateTemporaryPerson(specialMerchant, 0, uiState.selectedCastle);
    OpenScene(background);
    PlaceSceneFigure(a, kActorX, kActorY, 0, 0, 0);
    const int figure = PlaceSceneFigure(speaker, 300, 224, 1, 0, 0);
    RunSceneFrames(kOpeningFrames);
    uiState.messageContext[contextCastle] = castle;
    SayLineInScene(speaker, a, line, figure, 0);
    CloseScene();
    if (client == 0) ClearTemporaryPersons();
}

int ResolveJob(int castle, int slot, int client) {
    const int a = uiState.actingPerson;
    if (!IsBoardSlot(castle, slot) || !IsValidPersonId(a)) return 0;
    const int destination = castleRequests[castle][slot].target;
    if (!IsCastleOnMap(destination)) return 0;
    PlayEscortClientScene(lineEscortSetsOut, client, destination, kClientBackground);
    // NextEscortHop lands on the destination by the last pass, so the break below ends the loop at
    // the latest then.
    for (int hop = 0; hop < kEscortMostHops; ++hop) {
        const int next = NextEscortHop(uiState.selectedCastle, destination, hop);
        // Each hop moves the acting person and the selected castle and centres the full map on
        // them, so an ambush happens at the hop's castle.
        persons[a].location = next;
        uiState.selectedCastle = next;
        uiState.strategyZoom = mapZoomFull;
        CentreViewOnCastle(next);
        WaitFrames(kHopFrames);
        // The ambush chance is counted per thousand, once for each hop.
        if (KitRand() % 1000 < kEscortAmbushChance) {
            const int r = RunEscortAmbush(castle, slot, client);
            // 2 means the client fell: the request is left on the board and not completed.
            if (r == 2) return 2;
            // A fallen escort goes no further.
            if (r == 0 || uiState.mainState == GameState::playerDeathEnding) return 0;
        }
        if (uiState.quitFlag != 0) return 0;
        if (next == destination) break;
    }
    PlayEscortClientScene(lineEscortArrives, client, destination, kClientBackground);
    // 1 is returned only after arrival and completion; 2 means the client was lost, 0 any other
    // end.
    CompleteRequest(castle, slot);
    return 1;
}

int RunEscortAmbush(int castle, int slot, int client) {
    (void)castle;
    (void)slot;
    const int a = ActingPersonInTable();
    const int here = uiState.selectedCastle;
    int count = 1;
    if (KitRand() % 1000 < 700) ++count;
    // Count is 1 with 24%, 2 with 62% and 3 with 14%: 0.7×0.8 + 0.3×0.2 gives the 62.
    if (KitRand() % 1000 < 200) ++count;
    int bandits[kMostAmbushers] = {};
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const int b = CreateTemporaryPerson(specialBandit, 0, here);
        if (b > 0) bandits[made++] = b;
    }
    // With no client, a temporary merchant is the one guarded and the one who speaks.
    const int guarded = client > 0 ? client : CreateTemporaryPerson(specialMerchant, 0, here);

    OpenScene(kAmbushBackground);
    const int actor = PlaceSceneFigure(a, kActorX, kActorY, 0, 0, 0);
    const int clientFigure = PlaceSceneFigure(guarded, 371, 244, 0, 0, 0);
    const int first = PlaceGang(bandits, made, 1);
    RunSceneFrames(kOpeningFrames);
    SayLineInScene(bandits[0], a, lineAmbushers, first, 0);
    SayLineInScene(guarded, a, lineClientFears, clientFigure, 1);
    // The client stands just behind the acting person and both speak over the
    // theatre: his cry comes down before the answer would cover it.
    RemoveSpeechBubbles();
    SayLineInScene(a, bandits[0], lineActorGuards, actor, 1);
    CloseScene();

    engagementContext.background = kAmbushBackground;
    engagementContext.noConsequences = 0;
    // The client's slot is marked as protected, so the fight can end with
    // personalCombatProtectedFell.
    engagementContext.protectedPerson = kClientSlot;
    SetUpParty(a);
    combatants[kClientSlot].person = guarded;
    for (int i = 0; i < made; ++i) combatants[kFirstFoeSlot + i].person = bandits[i];
    const int r = RunPersonalCombat();
    if (uiState.quitFlag != 0) return 0;
    // The temporaries outlive the fight so the guarded merchant can give thanks; they are cleared
    // on every outcome except a quit.
    uiState.sceneKind = kSceneStrategyMap;
    if (r == personalCombatWon) {
        OpenScene(kAmbushBackground);
        PlaceSceneFigure(a, kActorX, kActorY, 0, 0, 0);
        const int thanking = PlaceSceneFigure(guarded, 301, 224, 1, 0, 0);
        RunSceneFrames(kOpeningFrames);
        SayLineInScene(guarded, a, lineClientThanks, thanking, 0);
        CloseScene();
        persons[a].fame += 20;
        ClampPersonValues(a);
        ClearTemporaryPersons();
        return 1;
    }
    ClearTemporaryPersons();
    // Losing the client fails the job and costs 30 fame, but the request stays posted.
    if (r == personalCombatProtectedFell) {
        PlaySoundEffect(kSoundFailure, settings.soundEffectsOff);
        ShowMessage("依頼を失敗しました");
        persons[a].fame -= 30;
        ClampPersonValues(a);
        return 2;
    }
    // Any other end of the fight is the player's death.
    uiState.mainState = GameState::playerDeathEnding;
    return 0;
}

int GetHeldDeliveryAddressee() {
    const int castle = gameHeader.deliveryCastle;
    const int slot = gameHeader.deliverySlot;
    // Saved words that name no board slot hold nothing.
    if (castle <= 0 || !IsBoardSlot(castle, slot)) return 0;
    const CastleRequest& r = castleRequests[castle][slot];
    // Only a delivery slot whose target is a valid person yields an addressee.
    if (r.kind != requestDelivery || r.target <= 0 || !IsValidPersonId(r.target)) return 0;
    return r.target;
}

namespace {

// The figure the running scene placed for the person, kNoSceneObject when it
// placed none.
int SceneFigureOf(int person) {
    // Gives the first character figure owned by the person among the scene's layer objects.
    for (const int actor : sceneSetup.actors) {
        if (IsSceneLayerObject(actor) == 1 && sceneObjects[actor].kind == SceneObjectKind::character &&
            sceneObjects[actor].owner == person) {
            return actor;
        }
    }
    return kNoSceneObject;
}

}  // namespace

void CompleteDeliveryRequest() {
    const int addressee = GetHeldDeliveryAddressee();
    const int a = uiState.actingPerson;
    if (addressee == 0 || !IsValidPersonId(a)) return;
    // Handed over in the arrival's theatre, where the visitor greeted from
    // above and his host answered below.
    SayLineInScene(a, addressee, lineDeliveryHanded, SceneFigureOf(a), 1);
    SayLineInScene(addressee, a, lineDeliveryThanks, SceneFigureOf(addressee), 0);
    // The delivery fields name this slot, so CompleteRequest clears them as well.
    CompleteRequest(gameHeader.deliveryCastle, gameHeader.deliverySlot);
}

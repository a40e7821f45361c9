#include "personal/visits.h"

#include <algorithm>

#include "combat/personal_combat.h"
#include "domestic/recruit_person.h"
#include "personal/castle_knowledge.h"
#include "personal/leaving_service.h"
#include "personal/requests.h"
#include "personal/tavern.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/castle_requests.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/item_ids.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/scene_tables.h"
#include "world/storehouse.h"
#include "world/world_queries.h"
#include "kit/kit.h"

namespace {

EscortQuestion escortQuestion = nullptr;

}  // namespace

void SetEscortQuestion(EscortQuestion question) { escortQuestion = question; }

namespace {

const int kPurseCap = 50000;
const int kSceneOpeningFrames = 5;
const int kVisitBackground = 1;
const int kIdleBackdrop = 0;  // the one every scene that names none stands before
const int kSparringBackground = 5;
// The lady who turns down every suitor.
const int kUnwinnableBride = 5;
const int kLetterFee = 100;
const int kWeddingGold = 500;
const int kWeddingFallbackItem = kItemWesternCuirass;
const int kWeddingPose = 17;  // the talking pose
const int kStoreLimit = 99;
const int kFameOpensEveryDoor = 5000;


const int kAcceptedSound = 101;
const int kRefusedSound = 105;
const int kLeftMasterSound = 106;

int PresentLord(int x) { return persons[x].dispatchingMaster > 0 ? persons[x].dispatchingMaster : persons[x].superior; }
bool PlayerTakesPart(int a, int v) { return IsPlayerPerson(a) || IsPlayerPerson(v); }
int PurseRoom(int person) { return std::max(0, kPurseCap - persons[person].gold); }

void AddAffinity(int a, int v, int g) {
    affinity[a][v] += g;
    SyncPersonRelation(a, v);
}

// The person placed first in the running pair scene: he speaks from the
// first actor with his bubble above.
int sceneFirst = 0;

// The two standing close, first on the right; lines said one after the
// other. A talk on a visit stands like every close talk between two: the
// visited person on the right, the visitor facing him from the left with
// his words below; a request of service and the arrival stand the visitor
// first, on the right, his words over the theatre.
void OpenPairScene(int first, int second) {
    sceneFirst = first;
    sceneSetup.background = kVisitBackground;
    LoadSceneGraphics();
    PlaceDialoguePairClose(first, second);
    RunSceneFrames(kSceneOpeningFrames);
}
void Say(int speaker, int listener, int line) {
    const bool first = speaker == sceneFirst;
    SayLineInScene(speaker, listener, line, sceneSetup.actors[first ? 0 : 1], first ? 1 : 0);
}
void ClosePairScene() {
    RemoveSpeechBubbles();
    FreeSceneGraphics();
}

// A request of service and its answer, the sound telling acceptance from refusal.
void PlayServiceScene(int a, int v, int askLine, bool accepted, int answerLine) {
    if (!PlayerTakesPart(a, v)) return;
    OpenPairScene(a, v);
    Say(a, v, askLine);
    PlaySoundEffect(accepted ? kAcceptedSound : kRefusedSound, settings.soundEffectsOff);
    Say(v, a, answerLine);
    ClosePairScene();
}

// The higher rank's discount on friendship won by the player on the harder levels.
int ScaleByGradeGap(int a, int v, int g) {
    if (!IsPlayerPerson(a) || gameHeader.difficulty <= 0 || persons[a].grade >= persons[v].grade) return g;
    const int gap = persons[v].grade - persons[a].grade;
    const int f = persons[a].house != persons[v].house ? 100 - 10 * gap : 100 - 5 * gap;
    return g * f / 100;
}


int StatusRankBonus(int v) { return persons[v].status >= 2 ? persons[v].status - 1 : 0; }

// Takes one of the item from A's carried words in their fixed order; 0 when he has none.
int32_t* FindCarriedItem(int a, int item) {
    PersonItems& it = personItems[a];
    int32_t* words[10] = {&it.held[0], &it.held[1], &it.held[2], &it.held[3], &it.held[4],
                          &it.extraHeld[0], &it.extraHeld[1], &it.extraHeld[2], &it.reserved8, &it.dropItem};
    for (int32_t* w : words)
        if (*w == item) return w;
    return nullptr;
}

int SumOfFive(const Person& p) { return p.leadership + p.valor + p.intellect + p.politics + p.martialArts; }

}  // namespace

int PlayerHoldsDeliveryFor(int v) {
    // The header comes from a save: it names a board slot only when both words are in range.
    const int c = gameHeader.deliveryCastle, s = gameHeader.deliverySlot;
    if (c <= 0 || !IsValidCastleId(c) || !IsValidCastleRequestSlot(s)) return 0;
    return castleRequests[c][s].kind == requestDelivery && castleRequests[c][s].target == v ? 1 : 0;
}

const char* VisitActionLabel(int action) {
    switch (action) {
        case visitChat: return "雑談";
        case visitGift: return "贈物";
        case visitInviteToHouse: return "勧誘";
        case visitInviteAsDirectRetainer: return "直臣誘い";
        case visitRecommendSubordinate: return "配下推挙";
        case visitAskToServe: return "配下願い";
        case visitAskDirectService: return "直臣願い";
        case visitLetterOfIntroduction: return "紹介状";
        case visitProposeMarriage: return "求婚";
        case visitSpar: return "手合わせ";
        case visitStudyUnder: return "師事";
        case visitTeach: return "教育";
        case visitPersonInfo: return "人物情報";
        default: return "";
    }
}

int VisitActionCost(int action) {
    switch (action) {
        case visitGift: return 10;
        case visitRecommendSubordinate:
        case visitProposeMarriage:
        case visitPersonInfo: return 0;
        case visitSpar:
        case visitStudyUnder:
        case visitTeach: return 30;
        default: return 20;
    }
}

int DecideVisitAcceptance(int v, int* line, int* deliveryLine) {
    const int a = uiState.actingPerson;
    *line = 0;
    if (deliveryLine != nullptr) *deliveryLine = 0;
    const Person& pa = persons[a];
    const Person& pv = persons[v];
    const int gap = pv.grade + StatusRankBonus(v) - (pa.grade + 1);
    int accepted = acquaintance[a][v] != 0 || pa.house == pv.house || gap <= 0;
    if (pv.grudgeTarget == a || affinity[a][v] == 0) accepted = 0;
    if (pa.fame >= kFameOpensEveryDoor && pv.status < statusDaimyo) accepted = 1;
    const bool letter = !accepted && pa.introductionTo == v;
    if (!accepted && !letter) *line = pv.grudgeTarget != a && affinity[a][v] > 0 ? lineDoorRefused : lineDoorGrudge;
    if (letter) {
        accepted = 1;
        *line = lineDoorLetter;
    }
    // The doorkeeper has turned the carrier away before he hears of the letter he brings.
    if (PlayerHoldsDeliveryFor(v)) {
        if (!accepted && deliveryLine != nullptr) *deliveryLine = lineDoorDelivery;
        accepted = 1;
    }
    return accepted;
}

int IsVisitAccepted(int v) {
    int line = 0, deliveryLine = 0;
    const int accepted = DecideVisitAcceptance(v, &line, &deliveryLine);
    if (IsPlayerPerson(uiState.actingPerson)) {
        if (line > 0) ShowSpokenLine(0, v, line);
        if (deliveryLine > 0) ShowSpokenLine(0, v, deliveryLine);
    }
    return accepted;
}

void PlayVisitArrival(int v) {
    const int a = uiState.actingPerson;
    if (!PlayerTakesPart(a, v)) return;
    OpenPairScene(a, v);
    PlayGreetingExchange();
    if (PlayerHoldsDeliveryFor(v)) CompleteDeliveryRequest();
    ClosePairScene();
}

namespace {

// Who comes into service when a masterless man asks for it: a band of
// masterless men joins under its leader.
int JoinerFor(int a) { return persons[a].superior > 0 ? persons[a].superior : a; }

}  // namespace

int BuildVisitMenu(VisitMenuEntry* entries, int v) {
    const int a = uiState.actingPerson;
    const Person& pa = persons[a];
    const Person& pv = persons[v];
    const int la = PresentLord(a), lv = PresentLord(v);
    const int ga = GetVassalTier(a), gv = GetVassalTier(v);
    const bool sameHouse = pa.house == pv.house;
    int n = 0;
    for (int i = 0; i < kVisitMenuEntries; ++i) entries[i] = VisitMenuEntry{};
    auto add = [&](int action) {
        if (n < kVisitMenuEntries) entries[n++].action = action;
    };
    add(visitChat);
    add(visitGift);
    // Nobody is taken into the service of a man who serves him, however far
    // down the chain: the two would serve each other. Nor of one he will
    // serve once the posts are settled: a lender who died or serves no house
    // any more no longer stands between them, and nobody goes home to him.
    const bool aServesV = ChainOfLordsReaches(a, v) || SettledChainOfLordsReaches(a, v);
    if (pv.status <= 1 && !(sameHouse && pv.house > 0) && lv != a && !aServesV) add(visitInviteToHouse);
    // Nor of one he serves through the man he was lent to: he stays lent, as
    // only the men lent to V go home, and the two serve each other the day
    // his lending ends with his lender or his house.
    if (pv.status <= 1 && pv.house > 0 && sameHouse && ga <= gv && lv != a && !aServesV &&
        !ChainOfSuperiorsReaches(a, v, true) && !(lv > 0 && pv.spouse == lv))
        add(visitInviteAsDirectRetainer);
    if (sameHouse && (pa.superior == v || pa.dispatchingMaster == v || pv.status >= 2)) add(visitRecommendSubordinate);
    if (pa.status == statusMasterless && gv != 3 && !Serves(v, a) && !Serves(a, v) &&
        !ChainOfLordsReaches(v, JoinerFor(a)))
        add(visitAskToServe);
    // Nor does he ask to serve one who serves him through the man V was lent
    // to: only the men lent to A go home, and V's rank, counted through his
    // lender, does not show that V stands below him.
    if (pa.status <= 1 && sameHouse && (ga > gv || pv.status >= statusDaimyo) && !(lv > 0 && pa.spouse == lv) &&
        lv != a && la != v && affinity[a][v] >= 100 && !ChainOfSuperiorsReaches(v, a, true))
        add(visitAskDirectService);
    if (affinity[a][v] >= 80 && pa.gold >= kLetterFee) add(visitLetterOfIntroduction);
    // A bride he serves only as a lent man would serve him too: the wedding
    // sends nobody home, and the two serve each other once his lender goes.
    if (affinity[a][v] >= 150 && pa.sex != pv.sex && pa.spouse == 0 && pv.spouse == 0 && pa.grade >= pv.grade &&
        pa.status >= pv.status && kinship[a][v] <= 0 && (pv.status <= 1 || pv.superior == a) &&
        (pv.status <= 1 || pv.dispatchingMaster == a || pv.dispatchingMaster == 0) &&
        (pv.house == 0 || sameHouse) && !aServesV && !ChainOfSuperiorsReaches(a, v))
        add(visitProposeMarriage);
    if (HasEffect(v, kEffectMastery) || HasEffect(v, kEffectGrandMastery) || HasEffect(v, kEffectSwordsmanship) ||
        pv.martialArts >= 80)
        add(visitSpar);
    if (affinity[a][v] >= 100 && pa.gold >= 50) add(visitStudyUnder);
    if (Serves(v, a)) add(visitTeach);
    if (Serves(a, v)) add(visitTeach);
    add(visitPersonInfo);
    for (int i = 0; i < n; ++i) entries[i].disabled = VisitActionCost(entries[i].action) > pa.actionPoints ? 1 : 0;
    return std::min(n, kVisitMenuShownEntries) * kVisitMenuRowHeight;
}

int ComputeChatGain(int v) {
    const int a = uiState.actingPerson;
    int g = 5;
    for (int e : {kEffectRecruiting, kEffectOratory, kEffectWinningWays, kEffectEtiquette})
        if (HasEffect(a, e)) g += 2;
    if (HasEffect(a, kEffectConversation)) g += 3;
    if (HasItemOfKind(a, itemTeaUtensil)) g += 2;
    g = ScaleByGradeGap(a, v, g);
    if (affinity[a][v] >= 150) g /= 4;
    else if (affinity[a][v] >= 100) g /= 2;
    return std::max(g, 1);
}

void ChatWithPerson(int v) {
    const int a = uiState.actingPerson;
    if (OfferEscortJob(v) == 1) return;
    if (PlayerTakesPart(a, v)) {
        const int topic = IsPlayerPerson(a) ? (KitRand() % 1000) / 100 : 99;
        OpenPairScene(v, a);
        Say(a, v, lineChatOpen);
        Say(v, a, lineChatAnswer);
        if (topic <= 4) Say(v, a, lineTopicAside);
        int line = -1;
        switch (topic) {
            case 0: line = lineTopicSwordMasters; break;
            case 1: line = lineTopicBanditHunting; break;
            case 2: {
                const int m = PickRandomMasterlessPerson();
                uiState.messageContext[contextOtherPerson] = m;
                line = m > 0 && m != v ? lineTopicMasterless : lineTopicBanditHunting;
                break;
            }
            case 3: line = lineTopicTroopSkill; break;
            case 4: line = lineTopicTea; break;
            default: break;
        }
        if (line > 0) {
            Say(v, a, line);
            Say(a, v, lineChatAgree);
        }
        ClosePairScene();
        ShowMessage("両者は語り合い親交を深めました");
    }
    const int g = ComputeChatGain(v);
    AddAffinity(a, v, g);
    if (Serves(a, v) || persons[v].status == statusDaimyo) persons[a].influence += g;
    persons[a].actionPoints -= 20;
    ClampPersonValues(a);
}

int OfferEscortJob(int v) {
    const int a = uiState.actingPerson;
    const Person& pa = persons[a];
    const Person& pv = persons[v];
    if (pa.actionPoints < 50 || affinity[a][v] < 75 || pv.martialArts >= 90 || pa.martialArts < 80 || Serves(v, a))
        return 0;
    if (KitRand() % 2000 < 1800 || !IsPlayerPerson(a)) return 0;
    if (HasEffect(v, kEffectSwordsmanship) || HasEffect(v, kEffectMastery) || HasEffect(v, kEffectGrandMastery)) return 0;
    const int origin = pa.location;
    if (!IsValidCastleId(origin) || origin <= 0) return 0;
    const int target = PickRequestTargetCastle(origin);
    if (target <= 0) return 0;
    uiState.messageContext[contextCastle] = target;
    OpenPairScene(v, a);
    Say(v, a, lineEscortOffer);
    const int yes = escortQuestion != nullptr ? escortQuestion() : 0;
    if (yes != 1) {
        Say(v, a, lineEscortDeclined);
        ClosePairScene();
        return 0;
    }
    ClosePairScene();
    CastleRequest& r = castleRequests[origin][kPrivateEscortSlot];
    r.kind = requestEscort;
    r.rewardGold = 500;
    r.actionCost = 50;
    r.originCastle = origin;
    r.target = target;
    r.rewardFame = 0;
    r.level = 1;
    const int result = ResolveJob(origin, kPrivateEscortSlot, v);
    if (uiState.mainState != GameState::strategyTurn) return 0;  // the player fell on the road
    if (result == 1) AddAffinity(a, v, affinity[a][v] < 100 ? 20 : 5);
    else if (result == 2) AddAffinity(a, v, -20);
    // The offer is over; the record's two spare words are not the offer's.
    CastleRequest cleared{};
    cleared.reserved10 = r.reserved10;
    cleared.reserved11 = r.reserved11;
    r = cleared;
    return 1;
}

int ComputeGiftGain(int v, int item) {
    const int a = uiState.actingPerson;
    const ItemDef& d = itemDefs[item];
    int g = d.price / 60;
    if (affinity[a][v] >= 150) g /= 2;
    else if (affinity[a][v] >= 100) g = g * 80 / 100;
    if (d.famous == 1) g = g * 150 / 100;
    if (persons[v].rewardBias == 1) g = g * 150 / 100;
    return std::clamp(g, 4, 100);
}

void GiveGift(int v, int item) {
    const int a = uiState.actingPerson;
    if (item <= 0 || !IsValidItemId(item)) return;
    const bool fromStore = IsPlayerPerson(a);
    int32_t* carried = fromStore ? nullptr : FindCarriedItem(a, item);
    if (fromStore ? storehouse[item] <= 0 : carried == nullptr) return;
    // Where the gift will land, decided before anything moves so that a gift nobody can take stays with the giver.
    int slot = -1;
    bool toStore = false, asGold = false;
    if (IsPlayerPerson(v) && storehouse[item] < kStoreLimit) toStore = true;
    else if ((slot = FindFreeItemSlot(v)) >= 0) {
    } else if (!IsPlayerPerson(v)) asGold = true;
    else return;
    if (fromStore) storehouse[item] -= 1;
    else *carried = 0;
    if (PlayerTakesPart(a, v)) {
        uiState.messageContext[contextItem] = item;
        OpenPairScene(v, a);
        Say(a, v, lineOfferPresent);
        Say(v, a, lineThanksForPresent);
        ClosePairScene();
    }
    const int g = ComputeGiftGain(v, item);
    AddAffinity(a, v, g);
    if (Serves(a, v) || persons[v].status == statusDaimyo) {
        static const int kDivisor[5] = {10, 10, 9, 8, 7};
        persons[a].influence += itemDefs[item].price / kDivisor[std::clamp(persons[v].status, 0, 4)];
    }
    persons[a].actionPoints -= 10;
    if (toStore) storehouse[item] += 1;
    else if (!asGold) personItems[v].held[slot] = item;
    else persons[v].gold += std::min(itemDefs[item].price / 2, PurseRoom(v));
    ClampPersonValues(a);
}

void ObtainIntroductionLetter(int v, int addressee) {
    const int a = uiState.actingPerson;
    if (addressee < 1 || addressee > 1999 || !IsValidPersonId(addressee)) return;
    if (persons[a].gold < kLetterFee) return;
    if (PlayerTakesPart(a, v)) {
        uiState.messageContext[contextOtherPerson] = addressee;
        OpenPairScene(v, a);
        Say(v, a, lineWriteLetter);
        ClosePairScene();
        ShowMessage("紹介状を書いてもらいました。");
    }
    persons[a].introductionTo = addressee;
    // The writer's purse holds only so much; the fee is paid in full all the same.
    persons[a].gold -= kLetterFee;
    persons[v].gold += std::min(kLetterFee, PurseRoom(v));
    persons[a].actionPoints -= 20;
}

int ProposeMarriage(int v) {
    const int a = uiState.actingPerson;
    if (IsPlayerPerson(a)) {
        ConcatTextLong(textLine, fullNames[v], "に結婚を申し込みますか？");
        if (AskYesNo(textLine) != 1) return 0;
    }
    const bool player = PlayerTakesPart(a, v);
    if (player) {
        SwitchSceneMusic(0, 10);
        OpenPairScene(v, a);
        Say(a, v, lineMarriageProposal);
        Say(v, a, v == kUnwinnableBride ? lineRefuseProposal : lineAcceptProposal);
        ClosePairScene();
    }
    if (v == kUnwinnableBride) {
        if (player) SwitchSceneMusic(1, 0);
        return 0;
    }
    WedIntoHousehold(a, v);
    if (player) {
        ConcatTextLong(textLine, fullNames[v], "と結婚しました。");
        ShowMessage(textLine);
    }
    EndWedding(a, player);
    return 1;
}

int FightFriendlyBout(int a, int v) {
    engagementContext.background = kSparringBackground;
    engagementContext.noConsequences = 1;
    engagementContext.noHelper = 1;
    combatants[1].person = a;
    combatants[6].person = v;
    const int r = RunPersonalCombat();
    if (uiState.quitFlag) return -1;
    uiState.sceneKind = kSceneStrategyMap;
    return r;
}

void SparWithPerson(int v) {
    const int a = uiState.actingPerson;
    const bool player = PlayerTakesPart(a, v);
    if (player) {
        OpenPairScene(v, a);
        Say(a, v, lineSparAsk);
        Say(v, a, lineSparAgree);
        ClosePairScene();
    }
    const int r = FightFriendlyBout(a, v);
    if (r < 0) return;
    const int won = r == personalCombatWon;
    if (player) {
        OpenPairScene(v, a);
        Say(v, a, won ? lineSparWon : lineSparLost);
        ClosePairScene();
    }
    ApplySparringOutcome(v, won);
}

void ApplySparringOutcome(int v, int won) {
    const int a = uiState.actingPerson;
    const bool close = affinity[a][v] >= 100;
    int g = won ? (close ? 4 : 10) : (close ? 2 : 5);
    if (won) {
        // Merit is measured against a partner of 75: beating a weaker one
        // costs some, which a master's gift may make up.
        int merit = persons[v].martialArts - 75;
        if (HasEffect(v, kEffectMastery)) merit += 15;
        if (HasEffect(v, kEffectGrandMastery)) merit += 30;
        if (HasEffect(v, kEffectSwordsmanship)) merit += 50;
        persons[a].martialMerit += merit;
    }
    g = std::max(ScaleByGradeGap(a, v, g), 2);
    AddAffinity(a, v, g);
    persons[a].actionPoints -= 30;
    ClampPersonValues(a);
}

void TakeIntoHousehold(int a, int v) {
    Person& pv = persons[v];
    pv.superior = a;
    pv.dispatchingMaster = 0;
    // A magistrate duty belongs to the house: coming from another, he leaves his.
    if (pv.house != persons[a].house) pv.duty = dutyNone;
    pv.house = persons[a].house;
    MoveResidence(v, persons[a].homeCastle);
    if (pv.house > 0) pv.status = statusRetainer;
}

int FindWeddingFriend(int p) {
    if (p <= 0 || !IsValidPersonId(p)) return 0;
    const int s = persons[p].spouse;
    int friendId = 0;
    for (int x = 1; x <= 1999 && x < kPersonSlots; ++x) {
        const Person& px = persons[x];
        if (px.state != personActive || px.injury == injuryDead || x == p || x == s) continue;
        if (affinity[p][x] < 100 || kinship[p][x] > 0 || (s > 0 && kinship[s][x] > 0)) continue;
        if (friendId == 0 || affinity[p][x] >= affinity[p][friendId]) friendId = x;
    }
    return friendId;
}

void WedIntoHousehold(int a, int v) {
    AddAffinity(a, v, 20);
    persons[v].spouse = a;
    TakeIntoHousehold(a, v);
    persons[a].spouse = v;
}

void EndWedding(int a, bool player) {
    if (IsPlayerPerson(a)) GiveWeddingGift();
    RebuildKinship();
    RecomputePosts();
    if (player) SwitchSceneMusic(1, 0);
}

void GiveWeddingGift() {
    const int p = gameHeader.playerPerson;
    const int friendId = FindWeddingFriend(p);
    if (friendId == 0) return;
    // The friend faces the couple: the bride stands just behind the player,
    // both turned towards him, before the backdrop an idle theatre holds.
    sceneSetup.background = kIdleBackdrop;
    LoadSceneGraphics();
    const int friendFigure = PlaceSceneFigure(friendId, 331, 224, 0, kWeddingPose, 0);
    const int playerFigure = PlaceSceneFigure(p, 280, 224, 1, kWeddingPose, 0);
    const int s = persons[p].spouse;
    if (s > 0 && IsValidPersonId(s)) PlaceSceneFigure(s, 270, 239, 1, kWeddingPose, 0);
    RunSceneFrames(kSceneOpeningFrames);
    SayLineInScene(friendId, p, lineWeddingFriend, friendFigure, 1);
    SayLineInScene(p, friendId, lineWeddingThanks, playerFigure, 0);
    int item = 0;
    for (int i = 0; i < 100 && item == 0; ++i) {
        const int draw = KitRand() % 200 + 1;
        if (draw >= 200) continue;  // not an item id: a failed draw
        const ItemDef& d = itemDefs[draw];
        if (d.kind <= 0 || d.grade < 3 || d.grade > 5) continue;
        if (KitRand() % 100 <= d.grade) continue;
        if (d.unique == 1 && IsItemInCirculation(draw) && storehouse[draw] < kStoreLimit) continue;
        item = draw;
    }
    if (item == 0) item = kWeddingFallbackItem;
    const int gold = std::min(kWeddingGold, PurseRoom(p));
    persons[p].gold += gold;
    bool given = true;
    if (storehouse[item] < kStoreLimit) storehouse[item] += 1;
    else if (const int slot = FindFreeItemSlot(p); slot >= 0) personItems[p].held[slot] = item;
    else given = false;
    if (given) {
        ConcatTextLong(textLine, "金500と", itemNames[item]);
        ConcatTextLong(textLine, textLine, "を貰いました。");
    } else {
        CopyText(textLine, "金500を貰いました。");
    }
    ShowMessage(textLine);
    ClosePairScene();
    // The couple's day ends with the map held a moment.
    WaitFrames(0);
}

// --- service asked or offered on a visit ---

int InviteToServe(int v) {
    const int a = uiState.actingPerson;
    ServiceOffer offer{a, v, persons[a].status == statusMasterless ? 0 : 100, 0, persons[a].homeCastle,
                       persons[a].house, a};
    const int score = ComputeRecruitAcceptance(offer);
    int line = lineAcceptYou;
    if (score <= 0)
        line = persons[v].house > 0 ? lineRefuseServing
                                    : (persons[v].ambition > 0 ? lineRefuseNoAmbition : lineRefuseMasterless);
    PlayServiceScene(a, v, lineOfferToServeMe, score > 0, line);
    if (score > 0) {
        JoinHouse(a, v, offer);
        RecountCastlePersonnel();
        RecomputeHouseTotals();
        CountPersonsPerHouse();
    }
    persons[a].actionPoints -= 20;
    return score;
}

namespace {
// Those lent to the person as auxiliaries go back to whoever lent them; one
// whose lender died or serves no house any more stays the person's man.
void ReturnAuxiliaries(int person) {
    for (int x = 1; x < kPersonSlots; ++x) {
        Person& p = persons[x];
        if (p.superior == person && p.dispatchingMaster > 0) {
            if (!IsMasterGone(PersonOrNobody(p.dispatchingMaster))) p.superior = p.dispatchingMaster;
            p.dispatchingMaster = 0;
        }
    }
}

// The person now serves master directly and lives at his castle.
void PlaceUnder(int person, int master) {
    Person& p = persons[person];
    p.superior = master;
    p.dispatchingMaster = 0;
    MoveResidence(person, persons[master].homeCastle);
}

// The person left his old lord for master: the old lord likes him less and
// the auxiliaries lent to him go home.
void ChangeOfMaster(int person, int master, int oldLord) {
    PlaceUnder(person, master);
    if (oldLord > 0) AddAffinity(person, oldLord, -25);
    ReturnAuxiliaries(person);
    RecomputePosts();
}

// The player hears that one of his men went over to another master.
void AnnounceDeparture(int first, int second, const char* tail) {
    PlaySoundEffect(kLeftMasterSound, settings.soundEffectsOff);
    ConcatTextLong(textLine, fullNames[first], "が");
    ConcatTextLong(textLine, textLine, fullNames[second]);
    ConcatTextLong(textLine, textLine, tail);
    ShowMarkupMessage(textLine);
}
}  // namespace

int InviteAsDirectRetainer(int v) {
    const int a = uiState.actingPerson;
    const int l = PresentLord(v);
    const Person& pv = persons[v];
    bool accepted = true;
    if (pv.wish > 0 && RateLordForWish(v, l, 1) > RateLordForWish(v, a, 1)) accepted = false;
    if (affinity[a][v] < affinity[l][v]) accepted = false;
    if (IsRightfulHeir(l, v, 0) == 1 || IsRightfulHeirThroughParent(l, v) == 1) accepted = false;
    if ((l > 0 && pv.spouse == l) || pv.grudgeTarget == a) accepted = false;
    PlayServiceScene(a, v, lineInviteDirectService, accepted,
                     accepted ? lineAcceptYou : lineDeclineDirectService);
    if (accepted) {
        if (IsPlayerPerson(pv.superior) || IsPlayerPerson(pv.dispatchingMaster))
            AnnounceDeparture(v, a, "の@n直臣の誘いに応じ主を変えたようです。/@");
        ChangeOfMaster(v, a, l);
    }
    persons[a].actionPoints -= 20;
    return accepted ? 1 : 0;
}

int ComputeDirectRetainerInfluence(int m, int p) {
    int v = SumOfFive(persons[p]) + 10;
    for (int x = 1; x < kPersonSlots; ++x)
        if (x != p && Serves(x, p) && persons[x].state > 0) v += SumOfFive(persons[x]) / 4 + 10;
    switch (persons[m].status) {
        case statusDaimyo: break;
        case statusCorpsCommander: v = v * 75 / 100; break;
        case statusCastleLord: v = v * 65 / 100; break;
        default: v = v * 50 / 100; break;
    }
    return v;
}

void MakeDirectRetainer(int m, int p) {
    const int a = uiState.actingPerson;
    if (p <= 0 || !IsValidPersonId(p) || !IsValidPersonId(m)) return;
    if (IsPlayerPerson(a) || IsPlayerPerson(m)) {
        uiState.messageContext[contextOtherPerson] = p;
        OpenPairScene(m, a);
        Say(a, m, lineRecommend);
        ClosePairScene();
        ConcatTextLong(textLine, fullNames[p], "は");
        ConcatTextLong(textLine, textLine, fullNames[m]);
        ConcatTextLong(textLine, textLine, "の直臣になりました。");
        ShowMessage(textLine);
    }
    if (IsPlayerPerson(p)) {
        ConcatTextLong(textLine, "主君が", fullNames[m]);
        ConcatTextLong(textLine, textLine, "になりました。");
        ShowMessage(textLine);
    }
    const int influence = ComputeDirectRetainerInfluence(m, p);
    PlaceUnder(p, m);
    persons[a].influence += influence;
    if (affinity[m][p] < affinity[a][p]) AddAffinity(m, p, (affinity[a][p] - affinity[m][p]) / 2);
    RecomputePosts();
    ClampPersonValues(a);
}

int ComputeServeRequestAcceptance(int v) {
    const int a = uiState.actingPerson;
    const Person& pa = persons[a];
    int s = 2 * affinity[a][v] - 100 + pa.fame / 10 - pa.notoriety / 10;
    if (kinship[a][v] > 0) s += 50;
    for (int e : {kEffectOratory, kEffectWinningWays, kEffectEtiquette})
        if (HasEffect(a, e)) s += 20;
    if (HasEffect(a, kEffectMusterMaster)) s += 10;
    const int five[5] = {pa.leadership, pa.valor, pa.intellect, pa.politics, pa.martialArts};
    bool outstanding = false;
    for (int x : five) {
        s += (x - 50) / 3;
        outstanding = outstanding || x >= 80;
    }
    if (outstanding) s += 30;
    if (gameHeader.difficulty > 0) {
        s -= 20 * persons[v].grade;
        const int h = persons[v].house;
        if (h > 0 && IsValidHouseId(h) && persons[v].status >= statusCorpsCommander) {
            s -= houses[h].fame / 100;
            s -= houses[h].castleCount < 100 ? 2 * houses[h].castleCount : 200;
        }
    }
    if (persons[v].grudgeTarget == a) s = 0;
    return s;
}

int AskToServeVisitedPerson(int v) {
    const int a = uiState.actingPerson;
    const int score = ComputeServeRequestAcceptance(v);
    ServiceOffer offer{v, a, 0, 0, persons[v].homeCastle, persons[v].house, v};
    PlayServiceScene(a, v, lineAskService, score > 0, score > 0 ? lineGrantService : lineRefuseService);
    if (score > 0) {
        JoinHouse(v, JoinerFor(a), offer);
        RecountCastlePersonnel();
        RecomputeHouseTotals();
        CountPersonsPerHouse();
    }
    persons[a].actionPoints -= 20;
    return score;
}

int ChangeMaster(int v) {
    const int a = uiState.actingPerson;
    const int l = PresentLord(a);
    const bool accepted = affinity[a][v] >= 125 && persons[v].grudgeTarget != a;
    PlayServiceScene(a, v, lineAskService, accepted, accepted ? lineGrantService : lineRefuseService);
    if (accepted) {
        if (IsPlayerPerson(l)) AnnounceDeparture(a, v, "に主を変えたようです。/@");
        ChangeOfMaster(a, v, l);
    }
    persons[a].actionPoints -= 20;
    return accepted ? 1 : 0;
}

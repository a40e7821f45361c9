/*
 * Shows the random events to the player: a sound and a message for each regional disaster with the
 * hit castles flashed on the map, the coming-of-age notice, and the merchant and envoy visit
 * scenes. Both visits share one setup. OpenVisit loads the scene graphics and places host and
 * visitor, lines are spoken and cleared one at a time, and CloseVisit frees the graphics. Messages
 * are assembled in the shared textLine buffer, and each call overwrites what the last one left
 * there.
 */
#include "events/random_events.h"

#include "personal/castle_knowledge.h"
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
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"
#include "world/world_queries.h"

namespace {

struct DisasterNotice {
    int sound;
    const char* text;
};
// By RegionalDisaster.
const DisasterNotice kDisasterNotices[] = {
    {105, "一部地域で凶作が発生しています"},
    {101, "一部地域で今年は豊作だったようです"},
    {103, "一部地域が台風の被害を受けたようです"},
    {102, "一部地域が地震の被害を受けたようです"},
};

const int kMerchantMusic = 10;
const int kEnvoyMusic = 4;
const int kMerchantBackdrop = 1;
const int kEnvoyBackdrop = 0;
const int kMerchantLook = 17;
const int kEnvoyLook = 19;
const int kOpeningFrames = 5;

// By PowerKind from the local samurai on; 0 for the kinds that pay none.
const int kTributeLines[] = {0, 0, lineLocalSamuraiTribute, 0, 0, lineMerchantTribute, lineMonkTribute};
// These are indexed by TributeGoods: rice, horses, guns, in that order.
const char* const kTributeWords[] = {"兵糧を", "軍馬を", "鉄砲を"};

// The theatre of a visit: the host on the left, with his epithet, and the
// nameless visitor in his fixed look on the right. The visit gives neither
// a pose nor a way to face, so both stand as they are added.
struct Visit {
    int host = kNoSceneObject;
    int visitor = kNoSceneObject;
};

const int kVisitGround = 224;

// The visitor is placed before the host, and the epithet after the host, all before the opening
// frames run.
Visit OpenVisit(int backdrop, int host, int look) {
    sceneSetup.background = backdrop;
    LoadSceneGraphics();
    Visit v;
    v.visitor = PlaceSceneFigure(kNamelessPerson, 356, kVisitGround, 0, 0, look);
    v.host = PlaceSceneFigure(host, 226, kVisitGround, 0, 0, 0);
    PlaceSpeakerEpithet(host);
    RunSceneFrames(kOpeningFrames);
    return v;
}

// The visitor's bubble stands over him, the host's under him; each line is
// cleared before the next.
void VisitorSays(const Visit& v, int host, int line) {
    SayLineInScene(kNamelessPerson, host, line, v.visitor, 1);
    RemoveSpeechBubbles();
}

void HostSays(const Visit& v, int host, int line) {
    SayLineInScene(host, kNamelessPerson, line, v.host, 0);
    RemoveSpeechBubbles();
}

void CloseVisit() {
    // Any bubble left over is cleared before the graphics are freed.
    RemoveSpeechBubbles();
    FreeSceneGraphics();
}

void ShowGivenNameMessage(int person, const char* words) {
    // The result is the given name of the person, or of nobody for an invalid id, followed by the
    // words, written into textLine.
    ConcatTextLong(textLine, givenNames[PersonOrNobody(person)], words);
    ShowMessage(textLine);
}

}  // namespace

void AnnounceRegionalDisaster(int type, const int32_t* hitFlags) {
    // The type indexes the four notices, so it is range-checked first.
    if (type < disasterPoorHarvest || type > disasterEarthquake) return;
    const DisasterNotice& n = kDisasterNotices[type];
    PlaySoundEffect(n.sound, settings.soundEffectsOff);
    ShowMessage(n.text);
    FlashCastlesOnMap(hitFlags, 0);
}

void AnnounceComingOfAge(int child, int parent) {
    ShowGivenNameMessage(child, "様が成人しました。");
    ShowSpokenLine(PersonOrNobody(child), PersonOrNobody(parent), lineComingOfAge);
}

int OfferMerchantWares(int person) {
    person = PersonOrNobody(person);
    // The merchant music is still on when this returns, and EndMerchantVisit switches back.
    SwitchSceneMusic(0, kMerchantMusic);
    ShowGivenNameMessage(person, "様、商人が参っております。");
    const Visit v = OpenVisit(kMerchantBackdrop, person, kMerchantLook);
    VisitorSays(v, person, lineMerchantGreets);
    VisitorSays(v, person, lineMerchantOffers);
    // Any answer other than 1 counts as no.
    const int buys = AskYesNo("購入しますか？") == 1 ? 1 : 0;
    if (buys == 1) VisitorSays(v, person, lineMerchantThanks);
    CloseVisit();
    return buys;
}

void ShowMerchantFind(int item) {
    if (!IsValidItemId(item)) return;
    ConcatTextLong(textLine, "掘り出し物は", itemNames[item]);
    // textLine is both source and target here, and the ending is appended to what the line before
    // built.
    ConcatTextLong(textLine, textLine, "でした。");
    ShowMessage(textLine);
}

void EndMerchantVisit() {
    SwitchSceneMusic(1, 0);
    WaitFrames(1);
}

void AnnounceImperialEnvoy(int house, int playersHouse) {
    house = HouseOrNone(house);
    // Visits to other houses get only a one-line notice and no change of music.
    if (playersHouse != 1) {
        ConcatTextLong(textLine, HouseName(house), "へ勅使が遣わされたようです。");
        ShowMessage(textLine);
        return;
    }
    const int head = PersonOrNobody(houses[house].head);
    SwitchSceneMusic(0, kEnvoyMusic);
    ShowGivenNameMessage(head, "様、朝廷より勅使が参りました。");
    const Visit v = OpenVisit(kEnvoyBackdrop, head, kEnvoyLook);
    // The envoy praises the house by its name.
    uiState.messageContext[contextHouse] = house;
    VisitorSays(v, head, lineImperialEnvoyPraises);
    HostSays(v, head, lineThanksImperialEnvoy);
    CloseVisit();
    ShowMarkupMessage("当家に勅使が来訪した事が評判になっています。@n家臣達も喜んでいるようです。/@");
    // This returns to the map music and waits one frame, as EndMerchantVisit does.
    SwitchSceneMusic(1, 0);
    WaitFrames(1);
}

void AnnounceTribute(int power, int goods, int amount) {
    // goods indexes kTributeWords, so it is checked to 0..2 first.
    if (!IsValidPowerId(power) || goods < tributeRice || goods > tributeGuns) return;
    const int kind = localPowers[power].kind;
    // The spoken line is skipped for kinds outside local samurai to monks or kinds with no line,
    // but the message is still shown.
    if (kind >= powerLocalSamurai && kind <= powerMonks && kTributeLines[kind] > 0) {
        ShowSpokenLine(kNamelessPerson, PersonOrNobody(gameHeader.playerPerson), kTributeLines[kind]);
    }
    ConcatTextLong(textLine, powerNames[power], "は");
    ConcatTextLong(textLine, textLine, kTributeWords[goods]);
    ConcatTextNumberLong(textLine, textLine, amount);
    ConcatTextLong(textLine, textLine, "献上しました。");
    ShowMessage(textLine);
}

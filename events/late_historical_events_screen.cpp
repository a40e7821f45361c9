/*
 * Holds the four later events' scenes as fixed arrays of scene beats and plays them through
 * PlayEventScene. A beat array runs in order: music and narration pages, then sets that place
 * figures in numbered slots, exchanges of lines by slot, and EndSet to close each set. Figures
 * name persons either by bare id, which must agree with the ids that the event checks in
 * late_historical_events.cpp require to be active, or by Role(n), filled from the n-th value the
 * Play function passes. Only the surname scene does work of its own, composing the new name
 * between its two parts.
 */
#include "events/late_historical_events.h"

#include "events/event_scene_player.h"
#include "events/historical_events.h"
#include "talk/line_ids.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

// Short aliases for the two facings, so the figure rows stay compact and aligned.
const int32_t kRight = kFacingRight;
const int32_t kLeft = kFacingLeft;

// Only the forced set is given; every other look field keeps its default. It is used for the road
// troops, the soldier at the temple and the kneeling messenger in the west, all of them placed
// with person 0.
constexpr FigureLook kFootSoldier{.forcedSet = 2};

// --- the vassal's revolt at the temple ---------------------------------------------

// The rebel and the lord and the officer who storms the temple (role 0).
const int32_t kLord = EventPerson::kYoungDaimyo;
// Ids 6, 19 and 55 agree with kRebel, kLordsWife and kPage in the revolt check. That check
// requires all three to be active and kills the wife and the page only after this scene has
// played, so they are still there to be drawn.
const int32_t kRebel = EventPerson::kLearnedRetainer;
const int32_t kWife = EventPerson::kWife;
const int32_t kPage = 55;
// Resolves to the first value handed to PlayEventScene: person 1161 when the check finds him
// serving the rebel, else 0 for a nameless officer. It fills the attacker's figure at the night
// muster and at the last stand.
const int32_t kAttacker = Role(0);

// Six foot soldiers on the road, three facing three, in slots 0 to 5.
const SceneBeat kRevoltSceneTroops[] = {
    Set(9),
    Figure(0, 0, 260, 214, kRight, kPoseStanding, kFootSoldier),
    Figure(1, 0, 270, 244, kRight, kPoseStanding, kFootSoldier),
    Figure(2, 0, 300, 209, kRight, kPoseStanding, kFootSoldier),
    Figure(3, 0, 310, 239, kLeft, kPoseStanding, kFootSoldier),
    Figure(4, 0, 340, 210, kLeft, kPoseStanding, kFootSoldier),
    Figure(5, 0, 350, 241, kLeft, kPoseStanding, kFootSoldier),
};

// The road and the six soldiers, as a beat of a scene.
constexpr SceneBeat PlaceRevoltSceneTroops() { return Include(kRevoltSceneTroops); }

// The road troops' chatter, inserted by PlaceRevoltSceneTroops and closed each time by its own
// EndSet, follows each of the lord's wrongs. After the wrongs come the night turn to the capital,
// the alarm and last stand at the temple, and the news reaching the west. The bare ids in the
// figures and pages (2, 3, 7, 16, 25, 42, 87) are all persons the check requires to be active.
// Person 2 is also the rising retainer, who is shown grieving last; the check makes him the lord's
// player afterwards.
const SceneBeat kRevoltScene[] = {
    Music(1),
    AsMessage(PageWithYear("時に", "年…。")),
    Page("都へ続く街道を、一軍が粛々と進んでいた。@n天下を揺るがす出来事が、いま起ころうとしていた。/@"),
    // The soldiers wonder why they march on the capital.
    PlaceRevoltSceneTroops(),
    Joined(Up(0, lineRevoltWhyTheCapital)), Down(3, lineRevoltShowOfForce),
    Joined(Up(1, lineRevoltLordsTroubles)), Down(4, lineRevoltTheBanquet),
    Joined(Up(2, lineRevoltWhatHappened)), Down(5, lineRevoltStruckBeforeAll),
    Joined(Up(0, lineRevoltTerrible)), Down(3, lineRevoltForcedToDrink),
    Up(1, lineRevoltSoItWent),
    EndSet(),
    // The feast where the lord has the rebel struck.
    Set(0),
    Figure(0, kLord, 226, 224, kRight, kPoseTalking, kPersonal),
    Figure(1, kPage, 232, 244, kRight, kPoseTalking, kPersonal),
    Figure(2, 7, 320, 205, kLeft, kPoseTalking, kPersonal),
    Figure(3, kRebel, 320, 243, kLeft, kPoseTalking, kPersonal),
    Figure(4, 2, 360, 205, kLeft, kPoseTalking, {.sceneSet = 1, .forcedSet = 19}),
    Figure(5, 3, 360, 243, kLeft, kPoseTalking, kPersonal),
    Emblem(kLord),
    Up(0, lineRevoltDrinkUp),
    Joined(Up(0, lineRevoltWhyNotDrinking)), Down(3, lineRevoltCannotDrink),
    Joined(UpAngry(0, lineRevoltRefuseMySake)), Down(3, lineRevoltNotAtAll),
    Joined(UpAngry(0, lineRevoltThenDrink)), Down(3, lineRevoltSpareMe),
    Joined(UpAngry(0, lineRevoltMoodSpoiled)), Down(1, lineRevoltWhatIsWrong),
    Joined(UpAngry(0, lineRevoltStrikeHim)), Down(1, lineRevoltAsOrdered),
    Walk(1, 1, 6),
    Joined(Up(1, lineRevoltPardonMe)),
    Sound(49), Pose(1, 8), Shift(3, 1), Frames(1), Shift(3, -1), Frames(1),
    Down(3, lineRevoltStruck),
    Down(3, lineRevoltSuchShame),
    EndSet(),
    PlaceRevoltSceneTroops(),
    Joined(Up(0, lineRevoltAwful)), Down(3, lineRevoltThereIsMore),
    Joined(Up(1, lineRevoltHostRemoved)), Down(4, lineRevoltPoorLord),
    EndSet(),
    // The lord gives the rebel the welcome of an allied lord to prepare.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Up(1, lineRevoltAllyVisits),
    Joined(Up(1, lineRevoltYouAreHost)), Down(0, lineRevoltHonoured),
    EndSet(),
    PageWithName("命を受けた", kRebel, "は、名高い料理人を@n方々から呼び集めて支度を整えた。/@"),
    Page("膳には山海の珍味が並び、@n器も調度も選び抜かれた品ばかりであった。/@"),
    Page("招かれた盟友はその心尽くしに@n大いに喜んだという。/@"),
    Page("主君もまた、客の喜ぶさまを見て@n満足げにうなずいていた。/@"),
    Page("誰もが、この宴はつつがなく@n終わるものと思っていた。/@"),
    Page("だが…。/@"),
    // The lord berates him over the food and relieves him of the duty.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Joined(UpAngry(1, lineRevoltThatSmell)), Down(0, lineRevoltPardon),
    Joined(UpAngry(1, lineRevoltRottenFish)), Down(0, lineRevoltCannotBe),
    Joined(UpAngry(1, lineRevoltRotToMyGuest)), Down(0, lineRevoltNeverSo),
    UpAngry(1, lineRevoltNoExcuses),
    UpAngry(1, lineRevoltShamedMe),
    Joined(UpAngry(1, lineRevoltHostDismissed)), Down(0, lineRevoltWait),
    Up(1, lineRevoltMarchWest),
    Joined(UpAngry(1, lineRevoltBeGone)), Down(0, lineRevoltBowsOut),
    EndSet(),
    PlaceRevoltSceneTroops(),
    Joined(Up(0, lineRevoltTooMuch)), Down(3, lineRevoltTrayInMoat),
    Up(1, lineRevoltNotAll),
    Up(1, lineRevoltAskedForRetainer),
    Joined(Up(2, lineRevoltARetainer)), Down(5, lineRevoltRefusedAgain),
    Up(4, lineRevoltLikeThis),
    EndSet(),
    // The retainer he will not give up, and the lord's blow.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Joined(Up(1, lineRevoltSkilledRetainer)), Down(0, lineRevoltYesLord),
    Joined(Up(1, lineRevoltSendHimBack)), Down(0, lineRevoltThatIs),
    Joined(Up(1, lineRevoltOldMasterWants)), Down(0, lineRevoltHeCameToMe),
    Joined(Up(1, lineRevoltDefyMe)), Down(0, lineRevoltHonourForbids),
    Joined(UpAngry(1, lineRevoltGiveHimBack)), Down(0, lineRevoltNotThat),
    // The step at rest is seen before he strides at the rebel.
    Stance(1, kPoseResting, 5), Frames(1), Walk(1, 1, 10),
    Joined(UpAngry(1, lineRevoltStubbornFool)), Down(0, lineRevoltMyLord),
    Joined(UpAngry(1, lineRevoltYouDefyMe)),
    Sound(50), Stance(1, 4, 5),
    Stance(0, 5, 3, -3), Frames(1), Shift(0, 3, 1), Frames(1), Shift(0, -1, 1), Frames(1), Shift(0, -1, 1), Frames(1),
    Pose(0, kPoseKneeling),
    DownAngry(0, lineRevoltKicked),
    EndSet(),
    PlaceRevoltSceneTroops(),
    Joined(Up(0, lineRevoltKickedHim)), Down(3, lineRevoltStillMore),
    Up(1, lineRevoltLandTaken),
    Up(1, lineRevoltConquerInstead),
    Joined(Up(2, lineRevoltWhatIsThat)), DownAngry(5, lineRevoltNoHomeToReturn),
    Up(4, lineRevoltThatIsSo),
    EndSet(),
    // His lands are taken for a province not yet won.
    Set(0), Pair(kRebel, 0), Frames(10),
    Joined(UpAngry(0, lineRevoltEnvoyWhy)), Down(1, lineRevoltLandsExchanged),
    Joined(UpAngry(0, lineRevoltWestIsEnemy)), Down(1, lineRevoltWhatYouConquer),
    Frames(10),
    Up(0, lineRevoltThisMyReward),
    Up(0, lineRevoltMeNext),
    EndSet(),
    PlaceRevoltSceneTroops(),
    Joined(Up(0, lineRevoltPityTheLord)), Down(3, lineRevoltUsTomorrow),
    Up(1, lineRevoltHush),
    EndSet(),
    Page("主君の仕打ちは、末端の足軽にまで@n知れ渡っていた。/@"),
    Page("兵たちは己が殿を慕うほどに、@n主君を憎むようになっていた。/@"),
    Page("近ごろの主君は、長年仕えた古参の家臣をも@nささいな落ち度で次々と追放していた。/@"),
    Page("狡兎死して走狗烹らる。@n獲物が尽きれば、猟犬は煮て食われる。/@"),
    Page("諸将はみな、次は我が身かと恐れながら、@nその思いを口にする者はいなかった。/@"),
    Page("そして、ついにその日が来た。/@"),
    // The rebel tells his two closest men.
    Set(9),
    Figure(0, kRebel, 340, 224, kRight, kPoseStanding, kMounted),
    Figure(1, 87, 300, 239, kRight, kPoseStanding, kMounted),
    Figure(2, 25, 290, 209, kRight, kPoseStanding, kMounted),
    Joined(Up(0, lineRevoltHearMe)), Down(1, lineRevoltWhatIsIt),
    Frames(20),
    Joined(Up(0, lineRevoltCannotBear)), Down(1, lineRevoltSurelyNot),
    Up(2, lineRevoltWeFollow),
    Frames(20),
    Up(0, lineRevoltThankYou),
    EndSet(),
    Page("夜半、諸将は何事かといぶかりながら@n本陣へと集まってきた。/@"),
    // The enemy is at the temple.
    Set(9),
    Figure(0, kRebel, 370, 224, kLeft, kPoseStanding, kMounted),
    Figure(1, 87, 320, 239, kRight, kPoseStanding, kMounted),
    Figure(2, 25, 320, 209, kRight, kPoseStanding, kMounted),
    Figure(3, kAttacker, 250, 239, kRight, kPoseStanding, kMounted),
    Figure(4, 0, 250, 209, kRight, kPoseStanding, kMounted),
    Frames(10),
    UpAngry(0, lineRevoltListenAll),
    UpAngry(0, lineRevoltNotWest),
    Pose(0, 6), Sound(8),
    UpAngry(0, lineRevoltToTheCapital),
    Music(0), Sound(7), Pose(0, 8),
    UpAngry(0, lineRevoltEnemyAtTemple),
    EndSet(),
    Sound(1),
    Page("諸将に動揺はなかった。@n皆、どこかでこの日を予感していたのである。/@"),
    Page("殿の無念を晴らさん。@n将たちの胸にあったのはその一念のみであった。/@"),
    Sound(10),
    Page("一万三千の軍勢は向きを変え、@n夜の街道を都へとひた走った。/@"),
    Page("兵たちの足取りは、西国へ向かう時とは@n比べものにならぬほど軽かったという。/@"),
    // The alarm at the temple.
    Set(1),
    Figure(0, kLord, 290, 224, kRight, kPoseStanding, kPersonal),
    Figure(1, kWife, 270, 234, kRight, kPoseStanding, kPersonal),
    Figure(2, kPage, 320, 234, kRight, kPoseStanding, kPersonal),
    Emblem(kLord),
    Sound(3), Frames(20),
    Up(0, lineRevoltWhatNoise),
    Joined(Up(0, lineRevoltBrawl)),
    Stance(2, kPoseKneeling, 0, 0, kLeft),
    Down(2, lineRevoltGoSee),
    Walk(2, 1, 10),
    Up(0, lineRevoltWarCry),
    DownAngry(2, lineRevoltLordAlarm),
    Walk(2, -1, 10), Pose(2, kPoseKneeling),
    DownAngry(2, lineRevoltTreason),
    DownAngry(2, lineRevoltTheirBanners),
    Frames(10),
    Down(1, lineRevoltWifeCries),
    Up(0, lineRevoltNoHelpForIt),
    Joined(UpAngry(0, lineRevoltBringBow)), DownAngry(2, lineRevoltYesSir),
    Up(0, lineRevoltIsThisTheEnd),
    Up(0, lineRevoltFightToEnd),
    EndSet(),
    Sound(3),
    Page("主君は自ら弓を取り、押し寄せる兵を@n次々と射倒していった。/@"),
    // The last stand: the wife's blade, the page between his lord and the attacker.
    Set(1),
    Figure(0, kLord, 270, 224, kRight, kPoseStanding, kPersonal),
    Figure(1, kWife, 280, 234, kRight, kPoseStanding, kPersonal),
    Figure(2, kPage, 470, 224, kRight, kPoseStanding, kPersonal),
    Figure(3, kAttacker, 470, 224, kRight, kPoseStanding),
    Figure(4, 0, 470, 234, kRight, kPoseStanding, kFootSoldier),
    Emblem(kLord),
    Joined(UpAngry(0, lineRevoltOutOfArrows)), Down(1, lineRevoltTakeThis),
    Down(1, lineRevoltIWillFight),
    Joined(Up(0, lineRevoltYouFlee)), Down(1, lineRevoltNo),
    Down(1, lineRevoltViperDaughter),
    Down(1, lineRevoltByYourSide),
    Walk(4, -1, 10),
    UpAngry(4, lineRevoltThereHeIs),
    Walk(1, 1, 5),
    Stance(1, 6, -5), Frames(1), Sound(5), Stance(1, 7, 10), Frames(1), Stance(1, 5, -5), Frames(1),
    Sound(46),
    UpAngry(4, lineRevoltSoldierFalls),
    Stance(4, kPoseResting, 20, 12, kKeep, 90),
    Frames(10),
    Joined(UpAngry(0, lineRevoltSplendid)),
    Face(1, kLeft),
    Down(1, lineRevoltGoInside),
    Walk(1, -1, 5),
    Down(1, lineRevoltIWillHold),
    Walk(3, -1, 10),
    Face(0, kRight), Face(1, kRight),
    DownAngry(3, lineRevoltWontEscape),
    Walk(2, -1, 14), Face(2, kRight),
    Joined(UpAngry(2, lineRevoltNotAFinger)), DownAngry(3, lineRevoltInsolentBoy),
    UpAngry(2, lineRevoltHurryInside),
    Up(0, lineRevoltIRelyOnYou),
    WalkTogether(0, 1, -1, 14),
    Joined(DownAngry(3, lineRevoltStandAside)), UpAngry(2, lineRevoltYouShallNotPass),
    DownAngry(3, lineRevoltHaveAtYou),
    Blow(2, 11),
    EndSet(),
    Sound(32),
    Page("寺の奥に退いた主君は自ら火を放ち、@n燃えさかる炎の中で腹を切った。/@"),
    Page("寺は夜明けを待たずに焼け落ち、@n主君の亡骸はついに見つからなかった。/@"),
    Page("その身は髪の一筋すら残さず、@n炎の中に消えたのである。/@"),
    PageWithName("都の別の城にあった嫡男", 16, "も@n囲まれて奮戦したが、力尽きて果てた。/@"),
    Page("主君が天下に誇った瑞穂城もまた、@n留守の兵が逃げ散る中で炎に包まれた。/@"),
    Page("この報せは瞬く間に諸国を駆け巡り、@n天下は大きく揺れ動いた。/@"),
    // The avenger hears the news far to the west.
    Set(4),
    Figure(0, 2, 280, 224, kRight, kPoseStanding),
    Figure(1, 42, 250, 234, kRight, kPoseStanding),
    Figure(2, 0, 330, 224, kLeft, kPoseKneeling, kFootSoldier),
    Up(0, lineRevoltLordIsDead),
    Up(0, lineRevoltSayItIsFalse),
    Pose(0, 5),
    UpAngry(0, lineRevoltGrief),
    Walk(1, 1, 2),
    Down(1, lineRevoltGriefIsJust),
    Down(1, lineRevoltHeavenSent),
    Joined(Down(1, lineRevoltAvengerRules)),
    Pose(0, kPoseStanding),
    Up(0, lineRevoltDreadfulWords),
    Pose(0, kPoseStanding),
    Up(0, lineRevoltMakePeaceAndReturn),
    EndSet(),
    Page("悲報に打ちひしがれていた諸将も、@nやがて我に返り、主君の仇討ちに動き始めた。/@"),
    Page("謀反人を討った者こそが、@n主君の築いたものを受け継ぐであろう。/@"),
    Page("それは、一介の家臣が天下の主へと@n駆け上がる道でもあった。/@"),
    PageWithName("一方、主君を討った", kRebel, "は、@n味方を求めて諸将に使者を送った。/@"),
    Page("だが、その呼びかけに応じる者は@nほとんどいなかった。/@"),
    Page("謀反人の汚名は重く、@n誰もが彼から距離を置いたのである。/@"),
    Page("いまや彼は、天下を狙う@nすべての大名の標的となっていた。/@"),
};

// --- the captured castle renamed ------------------------------------------------------

const SceneBeat kCastleRenamingScene[] = {
    Music(10),
    PageWithName("稲葉山の城を手に入れた", kLord, "は、@nこの地を天下取りの拠点にしようと考えた。/@"),
    Page("ある日、彼は城下の寺の和尚を招き、@nこの地にふさわしい名を尋ねた。/@"),
    Set(0),
    Figure(0, kLord, 226, 224, kRight, kPoseTalking, kPersonal),
    Figure(1, 0, 356, 224, kLeft, kPoseTalking, {.sceneSet = 1, .forcedSet = 15}),
    Emblem(kLord),
    Joined(Up(0, lineRenameNewName)), Down(1, lineRenameAbbotAsks),
    Joined(Down(1, lineRenameThreeNames)), Up(0, lineRenameLetMeHear),
    Joined(Down(1, lineRenameFirstName)), Up(0, lineRenameHmm),
    Joined(Down(1, lineRenameSecondName)), UpAngry(0, lineRenameAnyOther),
    Down(1, lineRenameThirdName),
    Down(1, lineRenameAsZhou),
    Down(1, lineRenameRuleFromHere),
    UpAngry(0, lineRenameChosen),
    EndSet(),
    Page("こうして稲葉山の城は岐阜城と改められ、@n天下取りの拠点となった。/@"),
    Page("城下には市が立って商人が集まり、@n岐阜の町は主とともに大いに栄えたという。/@"),
};

// --- the rising retainer's new family name ---------------------------------------------

const int32_t kRisingRetainer = EventPerson::kRisingRetainer;
// Person 58 agrees with the surname check's kRetainerWife, which must be active and married to
// person 2, so she is always present to answer him.
const int32_t kRetainerWife = 58;

// Roles 0 and 1 are the first and second givers, in the order PlaySurnameChangeScene passes them.
// The listener is set to role 0 for the wife's line about the first character, and to role 1 for
// his line about the second. The set closes without saying the result: the new name does not exist
// until the composition that follows this array.
const SceneBeat kSurnameChangeScene[] = {
    Music(10),
    PageWithName("ある日、", kRisingRetainer, "はとある事で頭を悩ませていた。/@"),
    Set(8),
    Figure(0, kRisingRetainer, 280, 224, kRight, kPoseTalking, kPersonal),
    Figure(1, kRetainerWife, 331, 224, kLeft, kPoseTalking, kPersonal),
    Emblem(kRisingRetainer),
    Joined(Up(0, lineSurnamePondering)), Down(1, lineSurnameWhatIsIt),
    Joined(Up(0, lineSurnameOrdered)), Down(1, lineSurnameGoodNews),
    Joined(Up(0, lineSurnameNoIdea)), Down(1, lineSurnameNotAlone),
    Joined(Up(0, lineSurnameMeaning)), Down(1, lineSurnameAModel),
    Joined(Down(1, lineSurnameTwoElders)), Up(0, lineSurnameCannotCopy),
    Joined(Down(1, lineSurnameOneCharacterEach)), Up(0, lineSurnameNeitherSlighted),
    Up(0, lineSurnameISee),
    Listener(Role(0)),
    Joined(Down(1, lineSurnameFirstCharacter)),
    Listener(Role(1)),
    Up(0, lineSurnameSecondCharacter),
    EndSet(),
};

// Kept apart from the talk so that it plays only after ComposeChangedSurname, and names person 2
// by the name just composed.
const SceneBeat kSurnameChangedPage[] = {
    PageWithName("このような経緯があり以後、彼は", kRisingRetainer, "と名を改めたのであった。/@"),
};

// --- the headship handed to the young son -------------------------------------------

const int32_t kSon = 106;
// Ids 106 and 270 agree with kHandoverSon and kHandoverFather in the handover check, which
// requires both to be active and the son to serve the father.
const int32_t kFather = 270;

// The son (slot 0, under the theatre) speaks first and last; the father
// (slot 1, over it) answers.
const SceneBeat kHeadshipHandoverScene[] = {
    Music(10),
    Message("ある日、当主は嫡男を居城へと呼び寄せた。"),
    Set(0), Pair(kSon, kFather),
    Joined(Down(0, lineHandoverYouCalled)), Up(1, lineHandoverComeClose),
    Joined(Down(0, lineHandoverWhatIsIt)), Up(1, lineHandoverIRetire),
    Up(1, lineHandoverRuleHome),
    Joined(Up(1, lineHandoverWillYou)), Down(0, lineHandoverTooYoung),
    Joined(Down(0, lineHandoverMust)), Up(1, lineHandoverMySon),
    Down(0, lineHandoverAccepts),
    PageWithNumber("こうして若き嫡男は、わずか", Role(0), "歳で@n家督を継ぐこととなった。/@"),
    Message("それは、若者の波乱に満ちた生涯の始まりであった。"),
    EndSet(),
};

}  // namespace

// The attacker id becomes role 0, the kAttacker figure of the muster and the temple.
void PlayVassalRevoltScene(int attacker) { PlayEventScene(kRevoltScene, {attacker}); }

// Passes no roles: every figure of this scene is fixed in its table.
void PlayCastleRenamingScene() { PlayEventScene(kCastleRenamingScene); }

// The new name is composed between the talk and the page that tells it,
// even when the game is quitting, so the event's later steps find it.
void PlaySurnameChangeScene(int first, int second) {
    // The two givers go in as roles 0 and 1, in the order the check chose them.
    PlayEventScene(kSurnameChangeScene, {first, second});
    // With either id invalid, ComposeChangedSurname changes nothing, and the page then names him
    // as he was.
    ComposeChangedSurname(first, second);
    PlayEventScene(kSurnameChangedPage);
}

void PlayHeadshipHandoverScene() {
    // The son's age becomes role 0, which the page prints through PageWithNumber: with the year
    // 1586 and a birth year of 1573, it says 13. The check plays this only in the years 1584 to
    // 1589 and before ArrangeSuccession, so the father is still head while they talk.
    PlayEventScene(kHeadshipHandoverScene, {gameHeader.year - persons[kSon].birthYear});
}

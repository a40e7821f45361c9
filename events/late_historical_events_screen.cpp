#include "events/late_historical_events.h"

#include "events/event_scene_player.h"
#include "events/historical_events.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

const int32_t kRight = kFacingRight;
const int32_t kLeft = kFacingLeft;
const int32_t kStanding = 0;
const int32_t kSeated = 17;
const int32_t kLying = 18;
const int32_t kKneeling = 9;

constexpr FigureLook kPersonal{.sceneSet = 1};
constexpr FigureLook kMounted{.mounted = 1};
constexpr FigureLook kFootSoldier{.forcedSet = 2};

constexpr SceneBeat Above(int32_t slot, int32_t line, int32_t style = kPlain) { return Line(slot, line, kAbove, style); }
constexpr SceneBeat Below(int32_t slot, int32_t line, int32_t style = kPlain) { return Line(slot, line, kBelow, style); }

// --- the vassal's revolt at the temple ---------------------------------------------

// The rebel and the lord and the officer who storms the temple (role 0).
const int32_t kLord = EventPerson::kYoungDaimyo;
const int32_t kRebel = EventPerson::kLearnedRetainer;
const int32_t kWife = EventPerson::kWife;
const int32_t kPage = 55;
const int32_t kAttacker = Role(0);

// Six foot soldiers on the road, three facing three, in slots 0 to 5.
const SceneBeat kRevoltSceneTroops[] = {
    Set(9),
    Figure(0, 0, 260, 214, kRight, kStanding, kFootSoldier),
    Figure(1, 0, 270, 244, kRight, kStanding, kFootSoldier),
    Figure(2, 0, 300, 209, kRight, kStanding, kFootSoldier),
    Figure(3, 0, 310, 239, kLeft, kStanding, kFootSoldier),
    Figure(4, 0, 340, 210, kLeft, kStanding, kFootSoldier),
    Figure(5, 0, 350, 241, kLeft, kStanding, kFootSoldier),
};

const SceneBeat kRevoltScene[] = {
    Music(1),
    AsMessage(PageWithYear("時に", "年…。/@")),
    Page("都へ続く街道を、一軍が粛々と進んでいた。@n天下を揺るがす出来事が、いま起ころうとしていた。/@"),
    // The soldiers wonder why they march on the capital.
    Include(kRevoltSceneTroops),
    Joined(Above(0, 648)), Below(3, 649),
    Joined(Above(1, 650)), Below(4, 651),
    Joined(Above(2, 652)), Below(5, 653),
    Joined(Above(0, 654)), Below(3, 655),
    Above(1, 656),
    EndSet(),
    // The feast where the lord has the rebel struck.
    Set(0),
    Figure(0, kLord, 226, 224, kRight, kSeated, kPersonal),
    Figure(1, kPage, 232, 244, kRight, kSeated, kPersonal),
    Figure(2, 7, 320, 205, kLeft, kSeated, kPersonal),
    Figure(3, kRebel, 320, 243, kLeft, kSeated, kPersonal),
    Figure(4, 2, 360, 205, kLeft, kSeated, {.sceneSet = 1, .forcedSet = 19}),
    Figure(5, 3, 360, 243, kLeft, kSeated, kPersonal),
    Emblem(kLord),
    Above(0, 657),
    Joined(Above(0, 658)), Below(3, 659),
    Joined(Above(0, 660, kAngry)), Below(3, 661),
    Joined(Above(0, 662, kAngry)), Below(3, 663),
    Joined(Above(0, 664, kAngry)), Below(1, 665),
    Joined(Above(0, 666, kAngry)), Below(1, 667),
    Walk(1, 1, 6),
    Joined(Above(1, 668)),
    Sound(49), Pose(1, 8), Shift(3, 1), Frames(1), Shift(3, -1), Frames(1),
    Below(3, 669),
    Below(3, 670),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Above(0, 671)), Below(3, 672),
    Joined(Above(1, 673)), Below(4, 674),
    EndSet(),
    // The lord gives the rebel the welcome of an allied lord to prepare.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Above(1, 675),
    Joined(Above(1, 676)), Below(0, 677),
    EndSet(),
    PageWithName("命を受けた", kRebel, "は、名高い料理人を@n方々から呼び集めて支度を整えた。/@"),
    Page("膳には山海の珍味が並び、@n器も調度も選び抜かれた品ばかりであった。/@"),
    Page("招かれた盟友はその心尽くしに@n大いに喜んだという。/@"),
    Page("主君もまた、客の喜ぶさまを見て@n満足げにうなずいていた。/@"),
    Page("誰もが、この宴はつつがなく@n終わるものと思っていた。/@"),
    Page("だが…。/@"),
    // The lord berates him over the food and relieves him of the duty.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Joined(Above(1, 678, kAngry)), Below(0, 679),
    Joined(Above(1, 680, kAngry)), Below(0, 681),
    Joined(Above(1, 682, kAngry)), Below(0, 683),
    Above(1, 684, kAngry),
    Above(1, 685, kAngry),
    Joined(Above(1, 686, kAngry)), Below(0, 687),
    Above(1, 688),
    Joined(Above(1, 689, kAngry)), Below(0, 690),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Above(0, 691)), Below(3, 692),
    Above(1, 693),
    Above(1, 694),
    Joined(Above(2, 695)), Below(5, 696),
    Above(4, 697),
    EndSet(),
    // The retainer he will not give up, and the lord's blow.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Joined(Above(1, 698)), Below(0, 699),
    Joined(Above(1, 700)), Below(0, 701),
    Joined(Above(1, 702)), Below(0, 703),
    Joined(Above(1, 704)), Below(0, 705),
    Joined(Above(1, 706, kAngry)), Below(0, 707),
    Stance(1, kLying, 5), Walk(1, 1, 10),
    Joined(Above(1, 708, kAngry)), Below(0, 709),
    Joined(Above(1, 710, kAngry)),
    Sound(50), Stance(1, 4, 5),
    Stance(0, 5, 3, -3), Frames(1), Shift(0, 3, 1), Frames(1), Shift(0, -1, 1), Frames(1), Shift(0, -1, 1), Frames(1),
    Pose(0, kKneeling),
    Below(0, 711, kAngry),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Above(0, 712)), Below(3, 713),
    Above(1, 714),
    Above(1, 715),
    Joined(Above(2, 716)), Below(5, 717, kAngry),
    Above(4, 718),
    EndSet(),
    // His lands are taken for a province not yet won.
    Set(0), Pair(kRebel, 0), Frames(10),
    Joined(Above(0, 719, kAngry)), Below(1, 720),
    Joined(Above(0, 721, kAngry)), Below(1, 722),
    Frames(10),
    Above(0, 723),
    Above(0, 724),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Above(0, 725)), Below(3, 726),
    Above(1, 727),
    EndSet(),
    Page("主君の仕打ちは、末端の足軽にまで@n知れ渡っていた。/@"),
    Page("兵たちは己が殿を慕うほどに、@n主君を憎むようになっていた。/@"),
    Page("近ごろの主君は、長年仕えた古参の家臣をも@nささいな落ち度で次々と追放していた。/@"),
    Page("狡兎死して走狗烹らる。@n獲物が尽きれば、猟犬は煮て食われる。/@"),
    Page("諸将はみな、次は我が身かと恐れながら、@nその思いを口にする者はいなかった。/@"),
    Page("そして、ついにその日が来た。/@"),
    // The rebel tells his two closest men.
    Set(9),
    Figure(0, kRebel, 340, 224, kRight, kStanding, kMounted),
    Figure(1, 87, 300, 239, kRight, kStanding, kMounted),
    Figure(2, 25, 290, 209, kRight, kStanding, kMounted),
    Joined(Above(0, 728)), Below(1, 729),
    Frames(20),
    Joined(Above(0, 730)), Below(1, 731),
    Above(2, 732),
    Frames(20),
    Above(0, 733),
    EndSet(),
    Page("夜半、諸将は何事かといぶかりながら@n本陣へと集まってきた。/@"),
    // The enemy is at the temple.
    Set(9),
    Figure(0, kRebel, 370, 224, kLeft, kStanding, kMounted),
    Figure(1, 87, 320, 239, kRight, kStanding, kMounted),
    Figure(2, 25, 320, 209, kRight, kStanding, kMounted),
    Figure(3, kAttacker, 250, 239, kRight, kStanding, kMounted),
    Figure(4, 0, 250, 209, kRight, kStanding, kMounted),
    Frames(10),
    Above(0, 734, kAngry),
    Above(0, 735, kAngry),
    Pose(0, 6), Sound(8),
    Above(0, 736, kAngry),
    Music(0), Sound(7), Pose(0, 8),
    Above(0, 737, kAngry),
    EndSet(),
    Sound(1),
    Page("諸将に動揺はなかった。@n皆、どこかでこの日を予感していたのである。/@"),
    Page("殿の無念を晴らさん。@n将たちの胸にあったのはその一念のみであった。/@"),
    Sound(10),
    Page("一万三千の軍勢は向きを変え、@n夜の街道を都へとひた走った。/@"),
    Page("兵たちの足取りは、西国へ向かう時とは@n比べものにならぬほど軽かったという。/@"),
    // The alarm at the temple.
    Set(1),
    Figure(0, kLord, 290, 224, kRight, kStanding, kPersonal),
    Figure(1, kWife, 270, 234, kRight, kStanding, kPersonal),
    Figure(2, kPage, 320, 234, kRight, kStanding, kPersonal),
    Emblem(kLord),
    Sound(3), Frames(20),
    Above(0, 738),
    Joined(Above(0, 739)),
    Stance(2, kKneeling, 0, 0, kLeft),
    Below(2, 740),
    Walk(2, 1, 10),
    Above(0, 741),
    Below(2, 742, kAngry),
    Walk(2, -1, 10), Pose(2, kKneeling),
    Below(2, 743, kAngry),
    Below(2, 744, kAngry),
    Frames(10),
    Below(1, 745),
    Above(0, 746),
    Joined(Above(0, 747, kAngry)), Below(2, 748, kAngry),
    Above(0, 749),
    Above(0, 750),
    EndSet(),
    Sound(3),
    Page("主君は自ら弓を取り、押し寄せる兵を@n次々と射倒していった。/@"),
    // The last stand: the wife's blade, the page between his lord and the attacker.
    Set(1),
    Figure(0, kLord, 270, 224, kRight, kStanding, kPersonal),
    Figure(1, kWife, 280, 234, kRight, kStanding, kPersonal),
    Figure(2, kPage, 470, 224, kRight, kStanding, kPersonal),
    Figure(3, kAttacker, 470, 224, kRight, kStanding),
    Figure(4, 0, 470, 234, kRight, kStanding, kFootSoldier),
    Emblem(kLord),
    Joined(Above(0, 752, kAngry)), Below(1, 753),
    Below(1, 754),
    Joined(Above(0, 755)), Below(1, 756),
    Below(1, 757),
    Below(1, 758),
    Walk(4, -1, 10),
    Above(4, 759, kAngry),
    Walk(1, 1, 5),
    Stance(1, 6, -5), Frames(1), Sound(5), Stance(1, 7, 10), Frames(1), Stance(1, 5, -5), Frames(1),
    Sound(46),
    Above(4, 760, kAngry),
    Stance(4, kLying, 20, 12, kKeep, 90),
    Frames(10),
    Joined(Above(0, 761, kAngry)),
    Face(1, kLeft),
    Below(1, 762),
    Walk(1, -1, 5),
    Below(1, 763),
    Walk(3, -1, 10),
    Face(0, kRight), Face(1, kRight),
    Below(3, 764, kAngry),
    Walk(2, -1, 14), Face(2, kRight),
    Joined(Above(2, 765, kAngry)), Below(3, 766, kAngry),
    Above(2, 767, kAngry),
    Above(0, 768),
    Walk(0, -1, 14), Walk(1, -1, 14),
    Joined(Below(3, 769, kAngry)), Above(2, 770, kAngry),
    Below(3, 771, kAngry),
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
    Figure(0, 2, 280, 224, kRight, kStanding),
    Figure(1, 42, 250, 234, kRight, kStanding),
    Figure(2, 0, 330, 224, kLeft, kKneeling, kFootSoldier),
    Above(0, 772),
    Above(0, 773),
    Pose(0, 5),
    Above(0, 774, kAngry),
    Walk(1, 1, 2),
    Below(1, 775),
    Below(1, 776),
    Pose(0, kStanding),
    Joined(Below(1, 777)), Above(0, 778),
    Pose(0, kStanding),
    Above(0, 779),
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
    Figure(0, kLord, 226, 224, kRight, kSeated, kPersonal),
    Figure(1, 0, 356, 224, kLeft, kSeated, {.sceneSet = 1, .forcedSet = 15}),
    Emblem(kLord),
    Joined(Above(0, 780)), Below(1, 781),
    Joined(Below(1, 782)), Above(0, 783),
    Joined(Below(1, 784)), Above(0, 785),
    Joined(Below(1, 786)), Above(0, 787, kAngry),
    Below(1, 788),
    Below(1, 789),
    Below(1, 790),
    Above(0, 791, kAngry),
    EndSet(),
    Page("こうして稲葉山の城は岐阜城と改められ、@n天下取りの拠点となった。/@"),
    Page("城下には市が立って商人が集まり、@n岐阜の町は主とともに大いに栄えたという。/@"),
};

// --- the rising retainer's new family name ---------------------------------------------

const int32_t kRisingRetainer = EventPerson::kRisingRetainer;
const int32_t kRetainerWife = 58;

// The texts of lines 800 to 803 give the husband the first and the wife the
// second of each pair: she proposes borrowing from both colleagues.
const SceneBeat kSurnameChangeScene[] = {
    Music(10),
    PageWithName("ある日、", kRisingRetainer, "はとある事で頭を悩ませていた。/@"),
    Set(8),
    Figure(0, kRisingRetainer, 280, 224, kRight, kSeated, kPersonal),
    Figure(1, kRetainerWife, 331, 224, kLeft, kSeated, kPersonal),
    Emblem(kRisingRetainer),
    Joined(Above(0, 792)), Below(1, 793),
    Joined(Above(0, 794)), Below(1, 795),
    Joined(Above(0, 796)), Below(1, 797),
    Joined(Above(0, 798)), Below(1, 799),
    Joined(Above(0, 800)), Below(1, 801),
    Joined(Above(0, 802)), Below(1, 803),
    Above(0, 804),
    Listener(Role(0)),
    Joined(Below(1, 805)),
    Listener(Role(1)),
    Above(0, 806),
    EndSet(),
};

const SceneBeat kSurnameChangedPage[] = {
    PageWithName("このような経緯があり以後、彼は", kRisingRetainer, "と名を改めたのであった。/@"),
};

// --- the headship handed to the young son -------------------------------------------

const int32_t kSon = 106;
const int32_t kFather = 270;

// The father (slot 1, over the theatre) speaks first and last; the son
// (slot 0, under it) answers, as the texts of lines 807 to 816 run.
const SceneBeat kHeadshipHandoverScene[] = {
    Music(10),
    Message("ある日、当主は嫡男を居城へと呼び寄せた。"),
    Set(0), Pair(kSon, kFather),
    Listener(kSon),
    Joined(Above(1, 807)), Below(0, 808),
    Joined(Above(1, 809)), Below(0, 810),
    Above(1, 811),
    Joined(Above(1, 812)), Below(0, 813),
    Joined(Above(1, 814)), Below(0, 815),
    Above(1, 816),
    PageWithNumber("こうして若き嫡男は、わずか", Role(0), "歳で@n家督を継ぐこととなった。/@"),
    Message("それは、若者の波乱に満ちた生涯の始まりであった。"),
    EndSet(),
};

}  // namespace

void PlayVassalRevoltScene(int attacker) { PlayEventScene(kRevoltScene, {attacker}); }

void PlayCastleRenamingScene() { PlayEventScene(kCastleRenamingScene); }

// The new name is composed between the talk and the page that tells it,
// even when the game is quitting, so the event's later steps find it.
void PlaySurnameChangeScene(int first, int second) {
    PlayEventScene(kSurnameChangeScene, {first, second});
    ComposeChangedSurname(first, second);
    PlayEventScene(kSurnameChangedPage);
}

void PlayHeadshipHandoverScene() {
    PlayEventScene(kHeadshipHandoverScene, {gameHeader.year - persons[kSon].birthYear});
}

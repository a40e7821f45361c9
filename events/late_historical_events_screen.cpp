#include "events/late_historical_events.h"

#include "events/event_scene_player.h"
#include "events/historical_events.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

const int32_t kRight = kFacingRight;
const int32_t kLeft = kFacingLeft;

constexpr FigureLook kFootSoldier{.forcedSet = 2};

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
    Figure(0, 0, 260, 214, kRight, kPoseStanding, kFootSoldier),
    Figure(1, 0, 270, 244, kRight, kPoseStanding, kFootSoldier),
    Figure(2, 0, 300, 209, kRight, kPoseStanding, kFootSoldier),
    Figure(3, 0, 310, 239, kLeft, kPoseStanding, kFootSoldier),
    Figure(4, 0, 340, 210, kLeft, kPoseStanding, kFootSoldier),
    Figure(5, 0, 350, 241, kLeft, kPoseStanding, kFootSoldier),
};

const SceneBeat kRevoltScene[] = {
    Music(1),
    AsMessage(PageWithYear("時に", "年…。")),
    Page("都へ続く街道を、一軍が粛々と進んでいた。@n天下を揺るがす出来事が、いま起ころうとしていた。/@"),
    // The soldiers wonder why they march on the capital.
    Include(kRevoltSceneTroops),
    Joined(Up(0, 648)), Down(3, 649),
    Joined(Up(1, 650)), Down(4, 651),
    Joined(Up(2, 652)), Down(5, 653),
    Joined(Up(0, 654)), Down(3, 655),
    Up(1, 656),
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
    Up(0, 657),
    Joined(Up(0, 658)), Down(3, 659),
    Joined(UpAngry(0, 660)), Down(3, 661),
    Joined(UpAngry(0, 662)), Down(3, 663),
    Joined(UpAngry(0, 664)), Down(1, 665),
    Joined(UpAngry(0, 666)), Down(1, 667),
    Walk(1, 1, 6),
    Joined(Up(1, 668)),
    Sound(49), Pose(1, 8), Shift(3, 1), Frames(1), Shift(3, -1), Frames(1),
    Down(3, 669),
    Down(3, 670),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Up(0, 671)), Down(3, 672),
    Joined(Up(1, 673)), Down(4, 674),
    EndSet(),
    // The lord gives the rebel the welcome of an allied lord to prepare.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Up(1, 675),
    Joined(Up(1, 676)), Down(0, 677),
    EndSet(),
    PageWithName("命を受けた", kRebel, "は、名高い料理人を@n方々から呼び集めて支度を整えた。/@"),
    Page("膳には山海の珍味が並び、@n器も調度も選び抜かれた品ばかりであった。/@"),
    Page("招かれた盟友はその心尽くしに@n大いに喜んだという。/@"),
    Page("主君もまた、客の喜ぶさまを見て@n満足げにうなずいていた。/@"),
    Page("誰もが、この宴はつつがなく@n終わるものと思っていた。/@"),
    Page("だが…。/@"),
    // The lord berates him over the food and relieves him of the duty.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Joined(UpAngry(1, 678)), Down(0, 679),
    Joined(UpAngry(1, 680)), Down(0, 681),
    Joined(UpAngry(1, 682)), Down(0, 683),
    UpAngry(1, 684),
    UpAngry(1, 685),
    Joined(UpAngry(1, 686)), Down(0, 687),
    Up(1, 688),
    Joined(UpAngry(1, 689)), Down(0, 690),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Up(0, 691)), Down(3, 692),
    Up(1, 693),
    Up(1, 694),
    Joined(Up(2, 695)), Down(5, 696),
    Up(4, 697),
    EndSet(),
    // The retainer he will not give up, and the lord's blow.
    Set(0), Pair(kRebel, kLord), Frames(10),
    Joined(Up(1, 698)), Down(0, 699),
    Joined(Up(1, 700)), Down(0, 701),
    Joined(Up(1, 702)), Down(0, 703),
    Joined(Up(1, 704)), Down(0, 705),
    Joined(UpAngry(1, 706)), Down(0, 707),
    Stance(1, kPoseResting, 5), Walk(1, 1, 10),
    Joined(UpAngry(1, 708)), Down(0, 709),
    Joined(UpAngry(1, 710)),
    Sound(50), Stance(1, 4, 5),
    Stance(0, 5, 3, -3), Frames(1), Shift(0, 3, 1), Frames(1), Shift(0, -1, 1), Frames(1), Shift(0, -1, 1), Frames(1),
    Pose(0, kPoseKneeling),
    DownAngry(0, 711),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Up(0, 712)), Down(3, 713),
    Up(1, 714),
    Up(1, 715),
    Joined(Up(2, 716)), DownAngry(5, 717),
    Up(4, 718),
    EndSet(),
    // His lands are taken for a province not yet won.
    Set(0), Pair(kRebel, 0), Frames(10),
    Joined(UpAngry(0, 719)), Down(1, 720),
    Joined(UpAngry(0, 721)), Down(1, 722),
    Frames(10),
    Up(0, 723),
    Up(0, 724),
    EndSet(),
    Include(kRevoltSceneTroops),
    Joined(Up(0, 725)), Down(3, 726),
    Up(1, 727),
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
    Joined(Up(0, 728)), Down(1, 729),
    Frames(20),
    Joined(Up(0, 730)), Down(1, 731),
    Up(2, 732),
    Frames(20),
    Up(0, 733),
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
    UpAngry(0, 734),
    UpAngry(0, 735),
    Pose(0, 6), Sound(8),
    UpAngry(0, 736),
    Music(0), Sound(7), Pose(0, 8),
    UpAngry(0, 737),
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
    Up(0, 738),
    Joined(Up(0, 739)),
    Stance(2, kPoseKneeling, 0, 0, kLeft),
    Down(2, 740),
    Walk(2, 1, 10),
    Up(0, 741),
    DownAngry(2, 742),
    Walk(2, -1, 10), Pose(2, kPoseKneeling),
    DownAngry(2, 743),
    DownAngry(2, 744),
    Frames(10),
    Down(1, 745),
    Up(0, 746),
    Joined(UpAngry(0, 747)), DownAngry(2, 748),
    Up(0, 749),
    Up(0, 750),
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
    Joined(UpAngry(0, 752)), Down(1, 753),
    Down(1, 754),
    Joined(Up(0, 755)), Down(1, 756),
    Down(1, 757),
    Down(1, 758),
    Walk(4, -1, 10),
    UpAngry(4, 759),
    Walk(1, 1, 5),
    Stance(1, 6, -5), Frames(1), Sound(5), Stance(1, 7, 10), Frames(1), Stance(1, 5, -5), Frames(1),
    Sound(46),
    UpAngry(4, 760),
    Stance(4, kPoseResting, 20, 12, kKeep, 90),
    Frames(10),
    Joined(UpAngry(0, 761)),
    Face(1, kLeft),
    Down(1, 762),
    Walk(1, -1, 5),
    Down(1, 763),
    Walk(3, -1, 10),
    Face(0, kRight), Face(1, kRight),
    DownAngry(3, 764),
    Walk(2, -1, 14), Face(2, kRight),
    Joined(UpAngry(2, 765)), DownAngry(3, 766),
    UpAngry(2, 767),
    Up(0, 768),
    WalkTogether(0, 1, -1, 14),
    Joined(DownAngry(3, 769)), UpAngry(2, 770),
    DownAngry(3, 771),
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
    Up(0, 772),
    Up(0, 773),
    Pose(0, 5),
    UpAngry(0, 774),
    Walk(1, 1, 2),
    Down(1, 775),
    Down(1, 776),
    Joined(Down(1, 777)),
    Pose(0, kPoseStanding),
    Up(0, 778),
    Pose(0, kPoseStanding),
    Up(0, 779),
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
    Joined(Up(0, 780)), Down(1, 781),
    Joined(Down(1, 782)), Up(0, 783),
    Joined(Down(1, 784)), Up(0, 785),
    Joined(Down(1, 786)), UpAngry(0, 787),
    Down(1, 788),
    Down(1, 789),
    Down(1, 790),
    UpAngry(0, 791),
    EndSet(),
    Page("こうして稲葉山の城は岐阜城と改められ、@n天下取りの拠点となった。/@"),
    Page("城下には市が立って商人が集まり、@n岐阜の町は主とともに大いに栄えたという。/@"),
};

// --- the rising retainer's new family name ---------------------------------------------

const int32_t kRisingRetainer = EventPerson::kRisingRetainer;
const int32_t kRetainerWife = 58;

const SceneBeat kSurnameChangeScene[] = {
    Music(10),
    PageWithName("ある日、", kRisingRetainer, "はとある事で頭を悩ませていた。/@"),
    Set(8),
    Figure(0, kRisingRetainer, 280, 224, kRight, kPoseTalking, kPersonal),
    Figure(1, kRetainerWife, 331, 224, kLeft, kPoseTalking, kPersonal),
    Emblem(kRisingRetainer),
    Joined(Up(0, 792)), Down(1, 793),
    Joined(Up(0, 794)), Down(1, 795),
    Joined(Up(0, 796)), Down(1, 797),
    Joined(Up(0, 798)), Down(1, 799),
    Joined(Down(1, 800)), Up(0, 801),
    Joined(Down(1, 802)), Up(0, 803),
    Up(0, 804),
    Listener(Role(0)),
    Joined(Down(1, 805)),
    Listener(Role(1)),
    Up(0, 806),
    EndSet(),
};

const SceneBeat kSurnameChangedPage[] = {
    PageWithName("このような経緯があり以後、彼は", kRisingRetainer, "と名を改めたのであった。/@"),
};

// --- the headship handed to the young son -------------------------------------------

const int32_t kSon = 106;
const int32_t kFather = 270;

// The son (slot 0, under the theatre) speaks first and last; the father
// (slot 1, over it) answers.
const SceneBeat kHeadshipHandoverScene[] = {
    Music(10),
    Message("ある日、当主は嫡男を居城へと呼び寄せた。"),
    Set(0), Pair(kSon, kFather),
    Joined(Down(0, 807)), Up(1, 808),
    Joined(Down(0, 809)), Up(1, 810),
    Up(1, 811),
    Joined(Up(1, 812)), Down(0, 813),
    Joined(Down(0, 814)), Up(1, 815),
    Down(0, 816),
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

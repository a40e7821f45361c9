/*
 * Plays the two endings. ShowDeathEnding shows one message. ShowUnificationEnding finds the
 * unifying house, starts the ending music and shows the year and the new shogunate. It then
 * dispatches, through ChooseEpilogue, to one of five epilogues. Each epilogue plays its scene
 * table through PlayEventScene with the persons passed as roles, then shows pages joined in the
 * shared textLine buffer. Both endings finish by setting the main state to the title fade.
 */
#include "events/endings.h"

#include <initializer_list>

#include "events/event_scene_player.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/scene_tables.h"
#include "world/world_queries.h"

namespace {

const int kEndingTrack = 5;
// Idle frames after the figures are placed, before the first line.
const int kOpeningFrames = 5;
// The war of the Onin years opened the age of warring houses.
const int kOninYear = 1467;

// Each epilogue line is taken down before the next is said: the lines of
// one speaker stand in one place. The figure in slot 0 (the right one of a
// pair, or the one standing alone) speaks over the theatre, the left one
// under it; a line said aside is addressed to nobody.
constexpr SceneBeat Aside(int slot, int line) { return Line(slot, line, slot == 0 ? kAbove : kBelow); }
// A line said to the other of the pair.
constexpr SceneBeat Said(int slot, int line) { return To(Role(1 - slot), Aside(slot, line)); }

// The unifier and the vassal stand with their top retainer in slot 0; the
// outside daimyo stands in slot 0 before the unifier in slot 1.
const SceneBeat kUnifierScene[] = {Set(0), Pair(Role(0), Role(1)), Frames(kOpeningFrames),
                                   Said(0, lineEndCongratulations), Said(1, lineEndUnifierThanks),
                                   Said(0, lineEndCenturyOfWar), Said(1, lineEndNeverAgain),
                                   Said(0, lineEndFallenRejoice), Said(1, lineEndOpenShogunate)};
// Lines alternate, with the player in slot 0 opening and closing; with no valid unifier, the left
// figure is person 0.
const SceneBeat kOutsideDaimyoScene[] = {Set(0), Pair(Role(0), Role(1)), Frames(kOpeningFrames),
                                         Said(0, lineEndCongratulations), Said(1, lineEndThanksForHelp),
                                         Said(0, lineEndGovernMyLands), Said(1, lineEndRiseIfIErr),
                                         Said(0, lineEndRaiseArms), Said(1, lineEndRealmForAll),
                                         Said(0, lineEndWordsTakenToHeart)};
// The player in slot 1 opens; the last two lines are said aside, addressed to nobody.
const SceneBeat kVassalScene[] = {Set(0), Pair(Role(0), Role(1)), Frames(kOpeningFrames),
                                  Said(1, lineEndTheDayHasCome), Said(0, lineEndNoMoreWar),
                                  Said(1, lineEndRealmNewborn), Aside(0, lineEndOurNewDuty),
                                  Aside(1, lineEndPeaceTakesTime)};
// One alone speaks his thoughts to nobody.
const SceneBeat kRetainerScene[] = {Set(1), Single(Role(0)), Emblem(Role(0)), Frames(kOpeningFrames),
                                    Aside(0, lineEndWarsOver), Aside(0, lineEndTroublesRemain),
                                    Aside(0, lineEndNotInOneReign), Aside(0, lineEndRejoiceForNow)};
// A different backdrop and no emblem, unlike the retainer's scene; the 0 passed as the second role
// is used by no beat.
const SceneBeat kMasterlessScene[] = {Set(2), Single(Role(0)), Frames(kOpeningFrames),
                                      Aside(0, lineEndSpearDaysOver), Aside(0, lineEndPeaceForAll),
                                      Aside(0, lineEndWhatNext), Aside(0, lineEndDreamGoesOn)};

// The two persons facing each other (first on the right), or one alone,
// say the scene's lines in order.
template <int N>
void PlayEpilogueScene(const SceneBeat (&scene)[N], int first, int second) {
    // Role 0 is first and role 1 is second, matching Pair(Role(0), Role(1)): first stands on the
    // right.
    PlayEventScene(scene, {first, second});
    WaitFrames(0);
}

// The pieces joined into the shared message buffer.
void Compose(std::initializer_list<const char*> parts) {
    // Emptied first because ConcatTextLong appends onto textLine itself; otherwise the previous
    // message would lead.
    textLine[0] = '\0';
    for (const char* part : parts) ConcatTextLong(textLine, textLine, part);
}

// Page is for mark-up texts; the plain messages of the endings use Compose with ShowMessage
// instead.
void Page(std::initializer_list<const char*> parts) {
    Compose(parts);
    ShowMarkupMessage(textLine);
}

// An invalid player id gives 0, so the name and person tables are read at entry 0.
int Player() {
    const int p = gameHeader.playerPerson;
    return IsValidPersonId(p) ? p : 0;
}

void ShowMasterlessCareer(int p) {
    const char* given = givenNames[p];
    const char* family = familyNames[p];
    // Both scholar careers share the same four pages; careerFarmer and any unnamed value take the
    // default.
    switch (ChooseMasterlessCareer(p)) {
        case careerSwordsman:
            Page({"その後", given, "は剣の達人として諸国を巡り、@n名だたる剣客と数々の試合を重ねた。/@"});
            Page({"やがて自らの流派「", family, "流」を興すと、@nその道場には門弟が絶えることがなかった。/@"});
            Page({"晩年はさる大名に召し抱えられ、@nその子孫は明治の世まで剣術を伝えたという。/@"});
            break;
        case careerScholarOfIntellect:
        case careerScholarOfPolitics:
            Page({"その後", given, "は仕官せず在野の学者として、@n公家や文人たちと交わって暮らした。/@"});
            Page({"諸藩から再三招かれたが", given, "はこれを辞し、@nひそかに海を渡って異国の学問を修めた。/@"});
            Page({"老いて帰国すると多くの書を著し、@nそれは学ぶ者なら誰もが読む書となった。/@"});
            Page({"やがて幕府は", given, "を儒官として迎え、@nその子孫も代々学者として栄えたという。/@"});
            break;
        case careerTactician:
            Page({"その後", given, "は軍学者として@n諸藩の武士たちの間を渡り歩いた。/@"});
            Page({"その兵法は「", family, "流軍学」と呼ばれ、@n全国から門人が集まった。/@"});
            Page({"晩年はさる藩に軍学師範として招かれ、@nその子孫は明治の世までその職を務めたという。/@"});
            break;
        case careerMasterlessWarrior:
            Page({"その後", given, "は牢人の身ながら、@n一揆の鎮圧に加わって目覚ましい働きを見せた。/@"});
            Page({"その働きがさる藩の家老の目に留まり、@n召し抱えられて仕官を果たした。/@"});
            Page({"政務にも優れた手腕を示し、@nその家は明治の世まで続いたという。/@"});
            break;
        default:
            Page({"その後", given, "は土地に根を下ろして百姓となり、@n穏やかな生涯を送った。/@"});
            Page({"晩年、", given, "は自らの生涯を「", given,
                  "覚え書」に記した。@n子孫が守り伝えたその書は、この時代を知る貴重な史料となっている。/@"});
            break;
    }
}

}  // namespace

void ShowDeathEnding() {
    char opening[32];
    // The year is built in a local buffer because Compose empties textLine before joining.
    ConcatTextNumber(opening, "時に", gameHeader.year);
    Compose({opening, "年…", fullNames[Player()], "は戦国の終焉を見ぬままその生涯を終えた…。"});
    ShowMessage(textLine);
    uiState.mainState = GameState::titleFadeOut;
}

void ShowUnificationEnding() {
    // With no unifying house, house and u are both 0, and the pages use entry 0 of the tables.
    const int house = FindUnifyingHouse();
    const int unifier = house > 0 ? houses[house].head : 0;
    const int u = IsValidPersonId(unifier) ? unifier : 0;
    PlayMusic(kEndingTrack, 0);
    StartMusic(0);
    WaitFrames(0);
    char opening[32];
    ConcatTextNumber(opening, "時に", gameHeader.year);
    Compose({opening, "年…", HouseName(house), "は敵対する全ての大名を滅ぼし天下統一を果たした。"});
    ShowMessage(textLine);
    // For example, in the year 1590 the count is 1590-1467 = 123 years.
    ConcatTextNumberLong(textLine, "応仁の乱より", gameHeader.year - kOninYear);
    ConcatTextLong(textLine, textLine, "年続いた戦国の世はここに終息を向かえる。");
    ShowMessage(textLine);
    Page({"朝廷は天下統一の功をもって", fullNames[u], "を征夷大将軍に任じた。@nここに", familyNames[u],
          "幕府が開かれ、天下は長き泰平の世を迎える。/@"});
    // ChooseEpilogue gets the validated u, so a player whose superior is u gets the vassal
    // epilogue; any unnamed result plays the masterless one.
    switch (ChooseEpilogue(Player(), u)) {
        case epilogueUnifier: ShowUnifierEpilogue(); break;
        case epilogueOutsideDaimyo: ShowOutsideDaimyoEpilogue(); break;
        case epilogueHereditaryVassal: ShowHereditaryVassalEpilogue(); break;
        case epilogueRetainer: ShowRetainerEpilogue(); break;
        default: ShowMasterlessEpilogue(); break;
    }
    uiState.mainState = GameState::titleFadeOut;
}

void ShowUnifierEpilogue() {
    const int p = Player();
    // The top retainer stands on the right as role 0 and the player on the left; with no retainer,
    // role 0 is person 0.
    PlayEpilogueScene(kUnifierScene, FindTopRetainer(p), p);
    Page({"その後", familyNames[p], "幕府はおよそ三百年にわたって続き、@n明治の世を迎えるまで天下を治めた。/@"});
    Page({fullNames[p], "の名は、@n長き泰平の礎を築いた人物として後世に語り継がれている。/@"});
}

void ShowOutsideDaimyoEpilogue() {
    const int p = Player();
    const int house = FindUnifyingHouse();
    // The unifier is found again from the house table, and is 0 when no house rules or its head is
    // not a valid person.
    const int u = house > 0 && IsValidPersonId(houses[house].head) ? houses[house].head : 0;
    PlayEpilogueScene(kOutsideDaimyoScene, p, u);
    Page({"その後", givenNames[p], "は幕府のもとで領国の経営に力を注ぎ、@n外様の大名として天下の政にも重きをなした。/@"});
    Page({familyNames[p], "家は譜代にも劣らぬ扱いを受け、@n明治の世まで大いに栄えた。/@"});
    Page({fullNames[p], "は名君として、@n今なおその地の人々に慕われている。/@"});
}

void ShowHereditaryVassalEpilogue() {
    const int p = Player();
    PlayEpilogueScene(kVassalScene, FindTopRetainer(p), p);
    Page({"その後", givenNames[p], "は譜代の臣として幕府をよく支え、@n数多くの功績を残した。/@"});
    Page({givenNames[p], "の家は明治の世に至るまで、@n幕府の重臣の列に名を連ねた。/@"});
}

void ShowRetainerEpilogue() {
    const int p = Player();
    // Lord is 0 when the player's superior is not a valid person.
    const int lord = IsValidPersonId(persons[p].superior) ? persons[p].superior : 0;
    PlayEpilogueScene(kRetainerScene, p, 0);
    Page({"その後", givenNames[p], "は", fullNames[lord], "の家臣として@n領国の発展に尽くした。/@"});
    Page({givenNames[p], "の治水をはじめとする善政は、@n領民から深く慕われた。/@"});
    Page({"その家は明治の世に至るまで、@n代々家老の職を務めたという。/@"});
}

void ShowMasterlessEpilogue() {
    const int p = Player();
    PlayEpilogueScene(kMasterlessScene, p, 0);
    ShowMasterlessCareer(p);
}

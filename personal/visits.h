// Visits to other persons: who receives whom, the visit menu, the social
// actions, service asked or offered on a visit, and study with a person.
// Every executor acts for uiState.actingPerson (A) towards the visited
// person (V) and plays its scene only when the player's person is one of
// the two; the computer players call the same executors.
#pragma once

#include <cstdint>

// What a visit menu entry does; also its order in the menu.
enum VisitAction : int32_t {
    visitChat = 1,                    // "雑談"
    visitGift = 2,                    // "贈物"
    visitInviteToHouse = 3,           // "勧誘"
    visitInviteAsDirectRetainer = 4,  // "直臣誘い"
    visitRecommendSubordinate = 5,    // "配下推挙"
    visitAskToServe = 6,              // "配下願い"
    visitAskDirectService = 7,        // "直臣願い"
    visitLetterOfIntroduction = 8,    // "紹介状"
    visitProposeMarriage = 9,         // "求婚"
    visitSpar = 10,                   // "手合わせ"
    visitStudyUnder = 20,             // "師事"
    visitTeach = 21,                  // "教育"
    visitPersonInfo = 50,             // "人物情報"
};

const int kVisitMenuEntries = 20;     // room in the entry list
const int kVisitMenuShownEntries = 11;  // the menu draws no more than these
const int kVisitMenuRowHeight = 20;

struct VisitMenuEntry {
    int32_t action;    // VisitAction, 0 past the last entry
    int32_t disabled;  // 1: drawn grey, not clickable (too few action points)
};

// Study: learning from V or teaching him.
enum StudyMode : int32_t { studyLearning = 0, studyTeaching = 1 };
// A subject of study, the study screen's choice minus 1: 0..10 are the base
// values in AbilityKind's stamina-first order (stamina, leadership, valor,
// intellect, politics, martial arts, the five troop aptitudes); 11..16 the
// teacher's special skills, 17..21 his tactics, 22..24 his secret arts.
typedef int32_t StudySubject;
const int kStudySubjects = 25;
const int kStudyFirstSkillSubject = 11;

// The player's word when the visited person asks him to escort him: 1 when
// he takes the job. The question is installed at start-up; with none
// installed he declines.
typedef int (*EscortQuestion)();
void SetEscortQuestion(EscortQuestion question);

// visits.cpp
// 1 when the player carries a delivery request addressed to V.
int PlayerHoldsDeliveryFor(int v);
// The label of a visit action ("" for an unknown code).
const char* VisitActionLabel(int action);
// Action points below which the action is disabled.
int VisitActionCost(int action);
// 1 when V receives A; the doorkeeper's line of the refusal or the letter
// goes to *line, his line on the player's delivery that opens a shut door to
// *deliveryLine (0 each: no word at the door). A carrier turned away hears
// the refusal first, then the delivery's line.
int DecideVisitAcceptance(int v, int* line, int* deliveryLine = nullptr);
// DecideVisitAcceptance, the doorkeeper's lines shown when A is the player.
int IsVisitAccepted(int v);
// A is received at V's: when the player's person is one of the two, they
// greet each other (and may become acquainted) and the player's delivery to
// V is handed over and paid.
void PlayVisitArrival(int v);
// Fills entries (kVisitMenuEntries) for A visiting V; returns the list's
// height in pixels (20 per entry, the person sheet's entry included).
int BuildVisitMenu(VisitMenuEntry* entries, int v);
// The chat's affinity gain before it is applied.
int ComputeChatGain(int v);
void ChatWithPerson(int v);
// 1 when V offered the player an escort and the matter is settled.
int OfferEscortJob(int v);
// The affinity a gift of the item brings.
int ComputeGiftGain(int v, int item);
// A gives V the item: from the player's storehouse, else from A's carried
// items. Nothing happens when the giver does not have it.
void GiveGift(int v, int item);
// V writes A a letter to the addressee for 100 gold; an addressee outside
// 1..1999 or a purse under 100 gets no letter.
void ObtainIntroductionLetter(int v, int addressee);
// 1 when A married V.
int ProposeMarriage(int v);
// A bout without injuries or spoils between A (slot 1) and V (slot 6):
// the PersonalCombatResult, -1 when the game is being closed.
int FightFriendlyBout(int a, int v);
// The bout and its outcome; ApplySparringOutcome alone applies a fought bout.
void SparWithPerson(int v);
void ApplySparringOutcome(int v, int won);
// V joins A's household as his spouse or child: serving A in his house,
// living where he lives; he keeps his magistrate duty unless he comes from
// another house.
void TakeIntoHousehold(int a, int v);
// A and V marry, A liking V 20 better; V joins A's household.
void WedIntoHousehold(int a, int v);
// After the wedding: the player's gift, the family and posts brought up to
// date, and the map music again after a wedding the player saw.
void EndWedding(int a, bool player);
// Who brings the wedding gift: among the living outside both spouses' kin,
// the one the person likes best (100 at least), ties to the higher id; 0 none.
int FindWeddingFriend(int person);
// The closest friend's present to the player and his spouse after a wedding.
void GiveWeddingGift();

// Service asked or offered on a visit.
int InviteToServe(int v);
int InviteAsDirectRetainer(int v);
// P becomes M's direct retainer, A (who recommended him) gaining influence.
void MakeDirectRetainer(int m, int p);
int ComputeDirectRetainerInfluence(int m, int p);
int AskToServeVisitedPerson(int v);
int ComputeServeRequestAcceptance(int v);
int ChangeMaster(int v);

// study.cpp
// 1 when the subject can be taught between teacher and learner.
int IsStudySubjectOpen(int teacher, int learner, StudySubject subject);
// Experience or progress a lesson gives; bout 1 won, 2 lost, 0 none.
int ComputeStudyAmount(int teacher, int learner, StudySubject subject, int bout);
void StudyWithPerson(int v, StudySubject subject, int mode);

// visits_screen.cpp
// "護衛を引き受けますか？": 1 when the player says yes.
int AskToEscort();
// Personal command "訪問" at the selected castle.
void RunVisitCommand();
// Fills rows with the persons A may visit; returns the last list page.
struct ListRow;
int BuildVisitList(ListRow* rows);
void RunVisitMenu(int v);
int ChooseVisitListTarget(int v);
int ChooseRecommendedPerson();

// study_screen.cpp
// 1 when a subject was studied, 0 when the screen was left.
int RunStudyScreen(int v, int mode);

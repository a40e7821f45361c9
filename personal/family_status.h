// Family and status commands: the menu "人事" of the player's person, where
// he hands direct retainers over to one of them, retires in favour of an
// heir or goes ronin, and opens the family dialogs; and the castle command
// by which a lord leaves his house to found his own. None of these commands
// costs action points.
#pragma once

#include <cstdint>

struct YorikiOrder;

// What an entry of the menu "人事" does.
enum FamilyCommand : int32_t {
    familyMakeKin = 1,              // "縁組"
    familyAdopt = 2,                // "養子"
    familyMarry = 3,                // "婚姻"
    familyAskForMarriage = 4,       // "婚姻願い"
    familyAskForAdoption = 5,       // "養子願い"
    familyRetire = 6,               // "隠居"
    familyGoRonin = 7,              // "下野"
    familyGrantDirectRetainer = 8,  // "直臣下し"
};
const int kFamilyMenuEntries = 8;
// The menu's commands, top to bottom.
inline constexpr int32_t kFamilyMenuOrder[kFamilyMenuEntries] = {
    familyGrantDirectRetainer, familyMakeKin, familyAdopt, familyMarry,
    familyAskForMarriage, familyAskForAdoption, familyRetire, familyGoRonin};

// What a recipient of direct retainers keeps of his fief for himself.
const int kHandOverReserve = 1200;

// family_status.cpp
// greyed[row] := 1 for each row of the menu (kFamilyMenuOrder) the person
// may not use: marriage once married, the requests to one's lord for a
// daimyo, retiring below castle lord, going ronin for all but a retainer.
void GetFamilyStatusMenuAvailability(int person, int32_t* greyed);
// The recipient's expenses with the fiefs of those in the order added; 0
// while no recipient is chosen.
int ComputeHandOverTotal(const YorikiOrder& order);
// 1 when a recipient and a first person are chosen and the recipient's fief
// carries the total with the reserve to spare.
int CanConfirmHandOver(const YorikiOrder& order);
// The acting person's direct retainers in the order become the recipient's,
// losing their magistrate posts and the player's posts about him, and move
// with all under them to the recipient's castle. Nothing when the hand-over
// cannot be confirmed. Clears the order; 1 when it was carried out.
int GrantDirectRetainer(YorikiOrder& order);

// family_status_screen.cpp
// The menu "人事" over the strategy map, until a right click.
void RunFamilyStatusMenu();
// Castle command "独立": asks whether the acting person leaves his house to
// become a daimyo.
void RunIndependenceCommand();
// "隠居": the player chooses his heir and serves under him.
void RetirePlayer();
// "下野": the player leaves his post and house, those under him following.
void GoRonin();
// "直臣下し": the recipient, the persons handed over and "決定".
void RunGrantRetainerDialog();

// Rewards a lord gives his retainers (論功行賞). The giver is always the
// acting person (uiState.actingPerson).
#pragma once

#include <cstdint>

#include "world/person_names.h"

// "知行" .. "与字"; a kind's availability flag is at index kind - 1.
enum RewardKind : int32_t {
    rewardNone = 0,
    rewardFief = 1,           // "知行": amount the fief added
    rewardPromotion = 2,      // "昇進": amount the new grade
    rewardItem = 3,           // "物品": amount the item id
    rewardGold = 4,           // "金": amount the gold
    rewardCommendation = 5,   // "感状"
    rewardSurname = 6,        // "与姓": the giver's family name
    rewardNameCharacter = 7,  // "与字" (shown as "与名"): the giver's first character
};
const int kRewardKinds = 7;

// Merit a retainer must have earned before most rewards can be given.
const int kRewardMerit = 300;
// No fief grant takes a fief past this (the person clamp keeps 100000 of it).
const int kRewardFiefLimit = 500000;
// A gold reward pays at least this and at most the second.
const int kLeastGoldReward = 100;
const int kLargestGoldReward = 10000;

struct RewardOrder {
    int32_t person;  // the retainer rewarded, 0 none chosen
    int32_t kind;    // RewardKind
    int32_t amount;
};

// rewards.cpp
// flags[kind - 1] := 1 where the kind cannot be given to the person now.
void GetRewardAvailability(int person, int32_t* flags);
// Whether the item can go to the person: the player keeps it in his
// storehouse (at most 99 of an item), anyone else carries it or, with no
// hand free, takes half its price; a full storehouse sends it to the
// player's own free slot.
bool CanReceiveRewardItem(int person, int item);
// Whether the giver holds the item he would give: the player's storehouse,
// else one of his carried slots.
bool CanGiveRewardItem(int item);
// Who pays a gold reward: the giver's purse, a daimyo's home castle.
int GetRewardPayerGold();
// Cuts a fief grant so the fief does not pass 500000 and a gold reward to
// the payer's gold; an amount below 0 becomes 0.
void LimitRewardAmount(RewardOrder* order);
// What the reward is worth to the person: the merit it spends (0 with no
// person or no kind).
int ComputeRewardValue(const RewardOrder* order);
// The loyalty a reward of this value wins from the person: value / 100 (at
// most 50), weighed down as he is already fond of the giver; at least 1, and
// 0 for a value of 0.
int ScaleLoyaltyGain(int person, int value);
// The name the surname or name character would give the person, composed
// into the placeholder person's name slots for the scene's lines; the
// placeholder's names go back to dashes with ClearRewardNamePreview.
void PreviewRewardName(const RewardOrder* order);
void ClearRewardNamePreview();
// Gives the reward (cut by LimitRewardAmount), plays its scene when the
// player takes part, and clears the order's kind and amount. It does not
// test availability; the caller does. An order it cannot carry out (no such
// person or item, an amount of 0 or less, an item the giver lacks) changes nothing.
void ApplyReward(RewardOrder* order);

// rewards_screen.cpp
// The reward screen of the system menu ("論功行賞").
void RunRewardScreen();
// The giver's retainers and those lent to him, highest merit first; the pick or 0.
int BuildRewardTargetList();
// The menu of the seven kinds beside the retainer's page; sets the order's
// kind and amount, or leaves it unchanged on a right click.
void ChooseRewardKind(RewardOrder* order);
// The storehouse's items the person can be given; the pick or 0.
int ChooseRewardItem(int person);

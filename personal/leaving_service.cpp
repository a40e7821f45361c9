#include "personal/leaving_service.h"

#include <initializer_list>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kBanishedAffinityLoss = 50;
const int kLoyalAffinity = 100;      // at or above it a retainer never deserts
const int kDesertionDiscontent = 70; // below it a retainer does not think of leaving
const int kDesertionRollRange = 3001;
const int kDesertionSound = 106;


// A person out of his lord's service holds no castle, no corps and no
// magistrate duty of the house he leaves.
void GiveUpPosts(int person) {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (castles[c].lord == person) castles[c].lord = 0;
        if (castles[c].corpsCommander == person) castles[c].corpsCommander = 0;
    }
    persons[person].duty = dutyNone;
}

// The walk of one leave: who has been walked, and which masters were gone
// (IsMasterGone) before the leave began. Whether a lent man's master is gone
// is asked of the world as it stood then: a master who leaves with the band
// is no gone master, he takes his man along.
struct LeaveWalk {
    int mode;
    int32_t visited[kPersonSlots];
    int32_t goneBefore[kPersonSlots];
};

void Follow(int leader, int follower, LeaveWalk& walk) {
    const int mode = walk.mode;
    walk.visited[follower] = 1;
    Person& f = persons[follower];
    const int leaderPlace = persons[leader].location;
    const int l = IsValidCastleId(f.location) ? f.location : 0;
    // One lent by a master who had died or served no house before the leave
    // has nobody to go back to: out of the house he goes with the leaver, as
    // the leaver's own men do.
    if (mode > 0 && IsValidPersonId(f.dispatchingMaster) && walk.goneBefore[f.dispatchingMaster])
        f.dispatchingMaster = 0;
    if (f.dispatchingMaster > 0 && IsValidPersonId(f.dispatchingMaster)) {
        if (mode > 0) {
            // He was only lent: he goes back to his master, and those under him stay with him.
            const int master = f.dispatchingMaster;
            f.superior = master;
            f.dispatchingMaster = 0;
            if (walk.visited[master]) {
                // His master has left with the band already: so does he, as his man.
                Follow(master, follower, walk);
                return;
            }
            MoveResidence(follower, persons[master].location);
            // Should his master be met later in the walk, he leaves with him then.
            walk.visited[follower] = 0;
            // His own men stay with him in the house; a man lent to him goes
            // back to his own lender as he does, and leaves with him should
            // that lender be of the band.
            for (int g = 1; g < personLimit; ++g) {
                const Person& lent = persons[g];
                if (g == follower || walk.visited[g] || lent.superior != follower) continue;
                if (IsValidPersonId(lent.dispatchingMaster) && lent.dispatchingMaster > 0 &&
                    !walk.goneBefore[lent.dispatchingMaster])
                    Follow(follower, g, walk);
            }
            return;
        }
        MoveResidence(follower, leaderPlace);
        if (f.status == statusCastleLord) {
            f.status = statusRetainer;
            if (castles[l].lord == follower) castles[l].lord = 0;
        }
    } else {
        if (mode > 0) {
            f.house = 0;
            f.status = statusMasterless;
            GiveUpPosts(follower);
        }
        MoveResidence(follower, leaderPlace);
    }
    for (int g = 1; g < personLimit; ++g) {
        if (g == follower || walk.visited[g] || persons[g].superior != follower) continue;
        Follow(follower, g, walk);
    }
}

// Starts the walk of a leave; called before anything of it is changed.
void BeginWalk(LeaveWalk& walk, int mode) {
    walk.mode = mode;
    for (int i = 0; i < kPersonSlots; ++i) {
        walk.visited[i] = 0;
        walk.goneBefore[i] = IsMasterGone(i);
    }
}

}  // namespace

void LeaveService(int person, int mode) {
    if (person <= 0 || person >= personLimit) return;
    Person& p = persons[person];
    const int s = IsValidPersonId(p.superior) ? p.superior : 0;
    LeaveWalk walk;
    BeginWalk(walk, mode);
    if (mode != leaveStepDown) {
        p.fief = 0;
        p.merit = 0;
        p.achievement = 0;
    }
    if (mode == leaveStepDown) {
        if (p.status == statusCastleLord) {
            p.status = statusRetainer;
            for (int c = 1; c <= kLastCastle; ++c) {
                if (castles[c].lord == person) castles[c].lord = 0;
            }
            if (s > 0) MoveResidence(person, persons[s].location);
        } else if (p.status == statusCorpsCommander) {
            // Every castle of his corps, his own among them, returns to
            // direct rule without a lord; holding none, he keeps the rank of
            // castle lord only until the posts are next recomputed.
            p.status = statusCastleLord;
            for (int c = 1; c <= kLastCastle; ++c) {
                if (castles[c].corpsCommander != person) continue;
                castles[c].corpsCommander = 0;
                castles[c].lord = 0;
            }
        }
    } else {
        GiveUpPosts(person);
        if (mode == leaveBanished || mode == leaveDeserted) {
            p.grudgeTarget = s;
            p.grade = gradeNone;
            if (s > 0) {
                affinity[s][person] -= kBanishedAffinityLoss;
                SyncPersonRelation(s, person);
            }
        }
        p.house = 0;
        p.status = statusMasterless;
        p.superior = 0;
        p.dispatchingMaster = 0;
    }
    walk.visited[person] = 1;
    for (int f = 1; f < personLimit; ++f) {
        if (walk.visited[f] || persons[f].superior != person) continue;
        Follow(person, f, walk);
    }
}

void FollowLeavingSuperior(int leader, int follower, int mode) {
    if (leader <= 0 || leader >= personLimit || follower <= 0 || follower >= personLimit) return;
    LeaveWalk walk;
    BeginWalk(walk, mode);
    // The leader is the one leaving: his going is this leave, whatever it has changed already.
    walk.goneBefore[leader] = 0;
    walk.visited[leader] = 1;
    Follow(leader, follower, walk);
}

void LeadFollowersOutOfHouse(int leader, int mode) {
    if (leader <= 0 || leader >= personLimit) return;
    LeaveWalk walk;
    BeginWalk(walk, mode);
    // The leader has left already: his going is this leave, not a gone master.
    walk.goneBefore[leader] = 0;
    walk.visited[leader] = 1;
    for (int f = 1; f < personLimit; ++f) {
        if (walk.visited[f] || persons[f].superior != leader || persons[f].injury == injuryDead) continue;
        Follow(leader, f, walk);
    }
}

void CheckDesertion(int person) {
    if (person <= 0 || person >= personLimit || person == gameHeader.playerPerson) return;
    Person& p = persons[person];
    if (p.state != personActive || p.status > statusRetainer) return;
    const int lord = GetPersonLord(person);
    if (lord <= 0) return;
    const int loyalty = affinity[person][lord];
    if (loyalty >= kLoyalAffinity || p.discontent < kDesertionDiscontent || p.spouse == lord) return;
    int chance = p.discontent + kDesertionDiscontent - loyalty;
    if (chance > 100) chance = 100;
    if (KitRand() % kDesertionRollRange >= chance * 10) return;

    const int player = gameHeader.playerPerson;
    const int playerHouse = player > 0 && IsValidPersonId(player) ? persons[player].house : 0;
    if (player > 0 && (p.superior == player || p.dispatchingMaster == player)) {
        PlaySoundEffect(kDesertionSound, settings.soundEffectsOff);
        ConcatTextLong(textLine, fullNames[person], "が出奔しました！");
        ShowMessage(textLine);
    } else if (playerHouse > 0 && p.house == playerHouse) {
        ConcatTextLong(textLine, "当家の", fullNames[person]);
        ConcatTextLong(textLine, textLine, "が出奔したようです。");
        ShowMessage(textLine);
    } else if (p.house > 0 && player > 0 && IsValidCastleId(p.location) &&
               castleKnowledge[IsValidHouseId(playerHouse) ? playerHouse : 0][p.location] > 0) {
        // Only what the player's house has scouted: hearing the news teaches it nothing.
        ConcatTextLong(textLine, HouseName(p.house), "の");
        ConcatTextLong(textLine, textLine, fullNames[person]);
        ConcatTextLong(textLine, textLine, "が出奔したようです。");
        ShowMessage(textLine);
    }
    LeaveService(person, leaveDeserted);
}

namespace {

const int kScenarioHeadWithPassedOverSon = 3;
const int kPassedOverSon = 140;

bool IsChildOf(int child, int head) {
    const Person& c = persons[child];
    return c.father == head || c.mother == head || c.adoptiveParent == head;
}
bool IsBloodChildOf(int child, int head) {
    const Person& c = persons[child];
    return c.father == head || c.mother == head;
}
bool IsKinOf(int a, int b) { return kinship[a][b] > 0; }

}  // namespace

int IsRightfulHeir(int head, int candidate, int countAll) {
    if (head <= 0 || candidate <= 0 || !IsValidPersonId(head) || !IsValidPersonId(candidate)) return 0;
    if (!IsKinOf(head, candidate) || !IsChildOf(candidate, head)) return 0;
    const Person& c = persons[candidate];
    const bool candidateBlood = IsBloodChildOf(candidate, head);
    for (int i = 1; i < personLimit; ++i) {
        if (i == candidate || !IsKinOf(head, i) || !IsChildOf(i, head)) continue;
        const Person& rival = persons[i];
        if (countAll == 0 && (rival.state != personActive || rival.injury == injuryDead)) continue;
        if (head == kScenarioHeadWithPassedOverSon && i == kPassedOverSon) continue;
        if (c.sex == sexFemale && rival.sex == sexMale) return 0;
        if (c.sex == sexMale && rival.sex == sexFemale) continue;
        const bool rivalBlood = IsBloodChildOf(i, head);
        if (candidateBlood && !rivalBlood) continue;
        if (rivalBlood && !candidateBlood) return 0;
        if (c.birthYear > rival.birthYear) return 0;
    }
    return 1;
}

int IsRightfulHeirThroughParent(int head, int candidate) {
    if (head <= 0 || candidate <= 0 || !IsValidPersonId(head) || !IsValidPersonId(candidate)) return 0;
    if (!IsKinOf(head, candidate)) return 0;
    const Person& c = persons[candidate];
    int parent = 0;
    for (int p : {c.father, c.mother, c.adoptiveParent}) {
        if (IsValidPersonId(p) && IsRightfulHeir(head, p, 1) == 1) {
            parent = p;
            break;
        }
    }
    if (parent == 0) return 0;
    return IsRightfulHeir(parent, candidate, 0);
}

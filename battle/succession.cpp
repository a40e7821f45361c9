#include "battle/succession.h"

#include <algorithm>

#include "domestic/recruit_soldiers.h"
#include "events/house_changes.h"
#include "personal/castle_knowledge.h"
#include "personal/leaving_service.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"
#include "world/world_tables.h"

namespace {

const int kYoungestHeirAge = 12;        // below it only close kin inherit
const int kLeadingWomanLeadership = 70; // a woman inherits only with this much leadership
const int kRetiredFiefCap = 1200;
const int kRetiredDaimyoInfluence = 3000;
const int kRetiredCommanderInfluence = 2500;
const int kRetiredLordInfluence = 2000;

bool IsGone(int person) {
    const Person& p = persons[person];
    return p.state == personDead || p.injury == injuryDead;
}

// The heirs a child may be: the deceased's own line and those married or adopted into it.
bool IsCloseKinForChild(int code) {
    return code == kinSon || code == kinDaughter || code == kinSonInLaw || code == kinDaughterInLaw ||
           code == kinGrandson || code == kinGranddaughter;
}

// The candidate born first; equal years go to the greater total merit, then the lower id.
int OldestOf(const ListRow* rows, int count, int person, int code) {
    int best = 0;
    for (int r = 0; r < count; ++r) {
        const int i = rows[r].id;
        if (code != kinNone && kinship[person][i] != code) continue;
        if (best == 0) {
            best = i;
            continue;
        }
        const Person& a = persons[i];
        const Person& b = persons[best];
        if (a.birthYear < b.birthYear || (a.birthYear == b.birthYear && a.achievement > b.achievement)) best = i;
    }
    return best;
}

void AnnounceDeath(int p) {
    const Person& dead = persons[p];
    const int h = dead.house;
    const int player = gameHeader.playerPerson;
    const int playerHouse = IsValidPersonId(player) && player > 0 ? persons[player].house : 0;
    if (playerHouse > 0 && h == playerHouse && dead.status <= statusRetainer) {
        if (dead.status == statusMasterless) {
            ConcatTextLong(textLine, fullNames[p], "が死亡しました。");
        } else {
            ConcatTextLong(textLine, HouseName(h), "の");
            ConcatTextLong(textLine, textLine, fullNames[p]);
            ConcatTextLong(textLine, textLine, "が死亡しました。");
        }
        ShowMessage(textLine);
    }
    const char* post = dead.status == statusCastleLord       ? "の城主"
                       : dead.status == statusCorpsCommander ? "の軍団長"
                       : dead.status == statusDaimyo         ? "の当主"
                                                             : nullptr;
    if (post == nullptr || h <= 0) return;
    ConcatTextLong(textLine, HouseName(h), post);
    ConcatTextLong(textLine, textLine, fullNames[p]);
    ConcatTextLong(textLine, textLine, "が死亡しました。");
    ShowMessage(textLine);
}

// An heir who already holds a higher post in the house keeps it and his
// place, and the holder's post lapses.
bool KeepsOwnPost(int holder, int heir) {
    const Person& o = persons[holder];
    const Person& n = persons[heir];
    const int h = IsValidHouseId(o.house) ? o.house : 0;
    return h > 0 && n.house == h && n.state == personActive && n.injury != injuryDead && n.status > o.status;
}

// A castle or a corps left without a holder, told when it is the player's concern.
void AnnounceLapse(int person) {
    const Person& p = persons[person];
    const int c = IsValidCastleId(p.location) ? p.location : 0;
    if (p.status != statusCastleLord && p.status != statusCorpsCommander) return;
    if (IsCastleUnderPlayer(c) != 1) return;
    ConcatTextLong(textLine, fullNames[person], "には後継者がいないため");
    if (p.status == statusCastleLord) {
        ConcatTextLong(textLine, textLine, CastleName(c));
        ConcatTextLong(textLine, textLine, "は城主不在になります");
    } else {
        ConcatTextLong(textLine, textLine, "軍団は解体され管轄城は直轄城になります");
    }
    ShowMessage(textLine);
}

void AnnounceHeir(int p, int heir, int retiring) {
    const int player = gameHeader.playerPerson;
    const int playerHouse = IsValidPersonId(player) && player > 0 ? persons[player].house : 0;
    const bool nearPlayer = p == player || (player > 0 && persons[player].superior == p) ||
                            (playerHouse > 0 && houses[playerHouse].head == p);
    if (retiring == 0 && nearPlayer) {
        uiState.messageContext[contextListener] = p;
        BuildSpeechLine(textLine, heir, lineHeirVow);
        ShowStyledMessage(textLine, -1, -1, 2);
    }
    // An heir who keeps a higher post of his own does not take the holder's:
    // the house hears that the post stands empty.
    if (KeepsOwnPost(p, heir)) {
        AnnounceLapse(p);
        return;
    }
    const int status = persons[p].status;
    const char* post = status == statusCastleLord       ? "が新たな城主になりました。"
                       : status == statusCorpsCommander ? "が新たな軍団長になりました。"
                       : status == statusDaimyo         ? "が新たな当主になりました。"
                                                        : nullptr;
    if (post == nullptr) return;
    ConcatTextLong(textLine, fullNames[heir], post);
    ShowMessage(textLine);
}

void RaiseAffinity(int from, int to, int amount) {
    affinity[from][to] += amount;
    SyncPersonRelation(from, to);
}

HeirChooser heirChooser = nullptr;

}  // namespace

void SetHeirChooser(HeirChooser chooser) { heirChooser = chooser; }

bool IsLivingHeir(int person) { return person > 0 && person < personLimit && !IsGone(person); }

void KillPerson(int person, int heir) {
    if (person <= 0 || person >= personLimit) return;
    Person& p = persons[person];
    if (p.state == personDead) return;
    p.state = personDead;
    p.injury = injuryDead;
    p.duty = 0;
    ArrangeSuccession(person, 0, heir);
    p.superior = 0;
    p.dispatchingMaster = 0;
    RecomputePosts();
}

void ArrangeSuccession(int person, int retiring, int heir) {
    if (person <= 0 || person >= personLimit) return;
    const Person& p = persons[person];
    const int h = IsValidHouseId(p.house) ? p.house : 0;
    const int c = IsValidCastleId(p.location) ? p.location : 0;
    const int subordinates = CountSubordinates(person, 0, 1);
    // The armies of uprisings and local powers end with their leader.
    if (h >= kUprisingHouse) heir = kNoHeir;
    if (retiring == 0) AnnounceDeath(person);

    // A named heir who is no living person leaves the choice to the usual rules.
    if (heir != kNoHeir && !IsLivingHeir(heir)) heir = kChooseHeir;
    int successor = 0;
    if (heir == kChooseHeir) {
        successor = person == gameHeader.playerPerson ? (heirChooser != nullptr ? heirChooser(person) : 0)
                                                      : ChooseHeirAutomatically(person);
    } else if (heir != kNoHeir) {
        successor = heir;
    }

    if (successor > 0) {
        AnnounceHeir(person, successor, retiring);
        TransferPosition(person, successor, retiring);
    } else {
        const bool isPlayer = person == gameHeader.playerPerson;
        if (p.status <= statusRetainer || ((p.status == statusCastleLord || p.status == statusCorpsCommander) && isPlayer)) {
            if (isPlayer) uiState.mainState = GameState::playerDeathEnding;
            return;
        }
        // A post with enough under it, or a house with land left, finds a distant relative.
        int relative = 0;
        const bool postWorthKeeping = p.status == statusDaimyo ? houses[h].castleCount > 0 : subordinates >= 2;
        if (heir != kNoHeir && postWorthKeeping) relative = CreateGenericPerson(h, c, person, kGenericSlotKind, sexMale);
        if (relative > 0) {
            ConcatTextLong(textLine, "遠縁の", fullNames[relative]);
            ConcatTextLong(textLine, textLine, "が後継者になりました。");
            ShowMessage(textLine);
            persons[relative].adoptiveParent = person;
            TransferPosition(person, relative, retiring);
        } else {
            HandleNoHeir(person);
        }
    }
    ValidateCastleLords();
    RecomputePosts();
}

int BuildHeirCandidates(int person, ListRow* rows) {
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    if (person <= 0 || person >= personLimit) return 0;
    const Person& p = persons[person];
    int count = 0;
    for (int i = 1; i < personLimit && count < kPersonListRows; ++i) {
        const Person& q = persons[i];
        const int age = gameHeader.year - q.birthYear;
        if (q.birthYear == 0 || age < 0 || i == person || q.injury == injuryDead) continue;
        const int code = kinship[person][i];
        if (code == kinNone || i == p.superior || i == p.dispatchingMaster) continue;
        if (q.status == statusDaimyo) continue;
        if (age < kYoungestHeirAge ? !IsCloseKinForChild(code) : q.house != p.house) continue;
        if (q.state == personAbsent || q.state == personDead) continue;
        if (q.house != 0 && q.house != p.house) continue;
        if (q.sex == sexFemale && q.leadership < kLeadingWomanLeadership) continue;
        ListRow& row = rows[count++];
        row.id = i;
        row.values[0] = affinity[person][i];
        row.values[1] = acquaintance[person][i];
        row.values[2] = code;
    }
    return count;
}

int ChooseHeirAutomatically(int person) {
    ListRow rows[kPersonListRows] = {};
    const int count = BuildHeirCandidates(person, rows);
    for (int r = 0; r < count; ++r) {
        if (IsRightfulHeir(person, rows[r].id, 1) == 1) return rows[r].id;
    }
    for (int r = 0; r < count; ++r) {
        if (IsRightfulHeirThroughParent(person, rows[r].id) == 1) return rows[r].id;
    }
    static const int kStages[] = {kinSon,           kinSonInLaw, kinGrandson,    kinElderBrother,
                                  kinSameYearSibling, kinYoungerBrother, kinFather, kinGrandfather,
                                  kinUncle,         kinNephew};
    for (int code : kStages) {
        const int found = OldestOf(rows, count, person, code);
        if (found > 0) return found;
    }
    return OldestOf(rows, count, person, kinNone);
}

void TransferPosition(int holder, int heir, int retiring) {
    if (holder <= 0 || holder >= personLimit || heir <= 0 || heir >= personLimit || holder == heir) return;
    Person& o = persons[holder];
    Person& n = persons[heir];
    const int h = IsValidHouseId(o.house) ? o.house : 0;
    const int k = IsValidCastleId(o.homeCastle) ? o.homeCastle : 0;
    const int lord = GetPersonLord(holder);
    const int holderSuperior = o.superior;
    // An heir of the same post or lower takes the holder's place, with his soldiers.
    const bool keepsOwnPost = KeepsOwnPost(holder, heir);
    // Only an heir who joins the house by inheriting changes whom he serves;
    // one who already served it (a son lent out) or a masterless man's heir
    // goes on serving whom he served.
    const bool joinsHouse = h > 0 && n.house != h;

    if (!keepsOwnPost) {
        // A child comes into play where the holder's place puts him, not
        // under whom he served as a child.
        if (n.state == personChild) ClearChildhoodService(heir);
        MoveResidence(heir, k);
        n.state = personActive;
        // An heir from outside brings no magistrate duty into the house.
        if (joinsHouse) n.duty = dutyNone;
        n.house = h;
        n.status = o.status;
        n.grade = o.grade;
        n.troops = o.troops;
        n.training = o.training;
        n.fief = o.fief;
    }
    if (keepsOwnPost && o.troops > 0) {
        // The holder's soldiers follow the heir as far as his rank lets him
        // lead them; the rest stay in the castle they stood in.
        const int led = std::min(o.troops, std::max(ClassLimit(n.grade) - n.troops, 0));
        if (led > 0) {
            n.training = MergeTrainingLevels(n.troops, led, n.training, o.training);
            n.troops += led;
        }
        const int rest = o.troops - led;
        if (rest > 0 && k > 0) {
            Castle& castle = castles[k];
            castle.training = MergeTrainingLevels(castle.troops, rest, castle.training, o.training);
            castle.troops += rest;
            ClampCastleValues(k);
        }
    }
    // The soldiers pass to the heir; a retired lord does not keep a second host.
    o.troops = 0;
    if (retiring == 0) {
        n.horses += o.horses;
        n.guns += o.guns;
        n.gold += o.gold;
        n.provisions += o.provisions;
        o.horses = o.guns = o.gold = o.provisions = 0;
        for (int32_t& item : personItems[holder].held) {
            if (item <= 0) continue;
            const int slot = FindFreeItemSlot(heir);
            if (slot < 0) continue;
            personItems[heir].held[slot] = item;
            item = 0;
        }
        if (holder == gameHeader.playerPerson) gameHeader.playerPerson = heir;
        if (holder == uiState.actingPerson) uiState.actingPerson = heir;
    }
    if (lord > 0 && lord != heir && affinity[holder][lord] > 50 && affinity[holder][lord] > affinity[heir][lord]) {
        RaiseAffinity(heir, lord, (affinity[holder][lord] - 50) / 2);
    }

    for (int i = 1; i < personLimit; ++i) {
        Person& q = persons[i];
        if (i == heir || (q.superior != holder && q.dispatchingMaster != holder)) continue;
        if (affinity[i][heir] < affinity[i][holder]) RaiseAffinity(i, heir, affinity[i][holder] / 4);
        if (RateLordForWish(i, heir, 0) > 0) RaiseAffinity(i, heir, 25);
        // A retiring lord's wife stays with him.
        if (retiring == 1 && i == o.spouse) continue;
        if (q.superior == holder) q.superior = heir;
        if (q.dispatchingMaster == holder) q.dispatchingMaster = heir;
    }

    if (keepsOwnPost) {
        for (int c = 1; c <= kLastCastle; ++c) {
            if (castles[c].lord == holder) castles[c].lord = 0;
            if (castles[c].corpsCommander == holder) castles[c].corpsCommander = 0;
        }
    }
    switch (keepsOwnPost ? statusRetainer : o.status) {
        case statusCastleLord:
            n.status = statusCastleLord;
            castles[k].lord = heir;
            n.superior = castles[k].corpsCommander > 0 ? castles[k].corpsCommander : houses[h].head;
            break;
        case statusCorpsCommander:
            for (int c = 1; c <= kLastCastle; ++c) {
                if (castles[c].corpsCommander == holder) castles[c].corpsCommander = heir;
            }
            n.status = statusCorpsCommander;
            castles[k].lord = heir;
            n.superior = houses[h].head;
            break;
        case statusDaimyo:
            n.status = statusDaimyo;
            castles[k].lord = heir;
            houses[h].head = heir;
            ConcatText(houseNames[h], familyNames[heir], "家");
            n.grade = gradeHouseHead;
            // A head serves nobody: a son lent out keeps no lender, who
            // would otherwise stand over the house and, going to another
            // house, take its head with him.
            n.superior = 0;
            n.dispatchingMaster = 0;
            for (int c = 1; c <= kLastCastle; ++c) {
                if (castles[c].corpsCommander == heir) castles[c].corpsCommander = 0;
            }
            break;
        default:
            // Without a post an heir from outside the house serves where the
            // holder served, not whoever he followed before (a child follows
            // his father): his old master would take him out of the house.
            if (!joinsHouse) break;
            if (o.superior != heir) n.superior = o.superior;
            if (o.dispatchingMaster != heir) n.dispatchingMaster = o.dispatchingMaster;
            break;
    }

    if (retiring == 1) {
        if (o.status == statusDaimyo) {
            o.achievement = o.fame;
            o.grade = gradeSeniorElder;
            o.influence = kRetiredDaimyoInfluence;
        } else if (o.status == statusCorpsCommander) {
            o.influence = kRetiredCommanderInfluence;
        } else if (o.status == statusCastleLord) {
            o.influence = kRetiredLordInfluence;
        }
        o.status = statusRetainer;
        o.superior = heir;
        if (o.fief > kRetiredFiefCap) o.fief = kRetiredFiefCap;
    }
    // One who served, or was lent out by, one of the men now his own, directly
    // or up a chain, would serve himself, and so would one lent out by a
    // holder who retired to serve him: he takes the holder's place in the
    // chain, as one from outside the house does above. A post names his lord;
    // without one he serves the holder's. The heir a retiring holder lent out
    // takes his place whether or not the holder is lent himself: kept lent by
    // the man who now serves him, the two would serve each other once the
    // holder's own lender died or left the house. A holder who died lends
    // nobody: the heir he lent out answers to the man he was lent to.
    const bool lentByRetiring = retiring == 1 && n.dispatchingMaster == holder;
    const int heirsLord = retiring == 0 && n.dispatchingMaster == holder ? n.superior : GetPersonLord(heir);
    if (lentByRetiring || heirsLord == heir || ChainOfLordsReaches(heirsLord, heir)) {
        if (n.status <= statusRetainer && holderSuperior != heir) n.superior = holderSuperior;
        if (o.dispatchingMaster != heir) n.dispatchingMaster = o.dispatchingMaster;
    }
    ClampPersonValues(heir);
    ClampPersonValues(holder);
}

void HandleNoHeir(int person) {
    if (person <= 0 || person >= personLimit) return;
    if (person == gameHeader.playerPerson) {
        uiState.mainState = GameState::playerDeathEnding;
        return;
    }
    const Person& p = persons[person];
    const int h = IsValidHouseId(p.house) ? p.house : 0;
    for (int i = 1; i < personLimit; ++i) {
        if (persons[i].superior == person) persons[i].superior = 0;
    }
    for (int k = 1; k <= kLastCastle; ++k) {
        if (castles[k].lord == person) castles[k].lord = 0;
        if (castles[k].corpsCommander == person) castles[k].corpsCommander = 0;
    }
    AnnounceLapse(person);
    if (p.status == statusDaimyo && h > 0) {
        houses[h].head = 0;
        DestroyHouse(h, 0, 0);
    }
}

void DestroyHouse(int house, int destroyer, int silent) {
    if (house <= 0 || house > kLastHouse) return;
    // A grudge is held against a person of the age: the leader of an uprising
    // or a local power's army stands in a temporary slot emptied after the war.
    const int head = destroyer > 0 && destroyer <= kLastHouse ? houses[destroyer].head : 0;
    const int victor = head < kFirstTemporaryPerson ? head : 0;
    if (silent == 0) {
        ConcatTextLong(textLine, HouseName(house), "は滅亡しました");
        ShowMessage(textLine);
    }
    for (int i = 1; i < personLimit; ++i) {
        Person& p = persons[i];
        if (p.house != house) continue;
        if (p.state == personActive && p.injury != injuryDead) {
            MakePersonMasterless(i);
            if (victor > 0 && IsValidPersonId(victor) && affinity[i][victor] < 100) p.grudgeTarget = victor;
        } else {
            // Children, the dead and those out of play leave the house too, so
            // that a house founded later in this slot does not inherit them.
            p.house = 0;
            p.status = statusMasterless;
        }
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        Castle& k = castles[c];
        if (k.house != house) continue;
        k.house = 0;
        k.lord = 0;
        k.population += k.troops;
        k.troops = 0;
        k.gold = k.provisions = k.horses = k.guns = 0;
        k.cannons = k.warships = k.ironShips = 0;
        k.incomeRate = 40;
        k.corpsCommander = k.popularSupport = k.unrestPending = k.reclamation = k.reservedGold = 0;
        k.hasMine = k.hasTradePort = k.guard = k.intelligence = 0;
        ClampCastleValues(c);
    }
    ClearHouseRecord(house);
    // A fallen house is named with the long dashes, as an unused house slot is,
    // and its relations both ways are cleared to the last word.
    SetDashName(houseNames[house], "－－－－－－－－");
    for (int i = 0; i <= kLastHouse; ++i) houseRelations[house][i] = houseRelations[i][house] = HouseRelation{};
    // Nobody aims at a house that is gone: one founded later in the slot is another house.
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].targetHouse == house) houses[h].targetHouse = 0;
    }
    // Its dealings with the local powers end with it, but a house founded
    // here later stands with each power where a house in a slot never used
    // stands: at the neutral friendship every slot starts at, and the only
    // one there is while dealings with the powers are forbidden.
    for (int power = 0; power < kPowerSlots; ++power) powerRelations[house][power] = PowerRelation{};
    for (int power = 1; power <= kLastPower; ++power) powerRelations[house][power].friendship = kNeutralFriendship;
    // Founding a house leaves its slot's knowledge as it finds it: one founded
    // here later must not know what the fallen house had scouted, yet must
    // know what the month's reveal of every castle shows every slot.
    for (int c = 0; c < kCastleSlots; ++c) castleKnowledge[house][c] = 0;
    if (gameHeader.revealAllCastles == 1) RevealEveryCastleTo(house);
}

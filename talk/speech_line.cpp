#include "talk/speech_line.h"

#include <cstring>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/spoken_lines.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

const char* const namelessRoleWords[kNamelessRoleCount] = {
    "民", "地頭", "見張り", "敵兵", "兵士", "兵", "忍び", "間者", "取次ぎ",
};

namespace {

const char kNamelessName[] = "何某";
const char kHeadEnd[] = "@n「";
const char kTail[] = "」/@";
const size_t kTailBytes = sizeof kTail - 1;
// Everything before the tail stays within this many bytes and its zero.
const size_t kLineRoomBeforeTail = kTextLineSize - kTailBytes;

// How the kinship code of the listener decides the politeness, before any
// other rule: elders and the husband are spoken to with deference, the
// younger family from above, the wife plainly. -1 leaves it to the rules of
// service and age (no kinship, the general sibling and relative codes,
// cousins, the great-grandparents and great-grandchildren).
const int kGoOn = -1;
const int kKinshipPoliteness[kKinshipCodeCount] = {
    kGoOn,          // none
    deferential,    // father
    deferential,    // mother
    deferential,    // elder brother
    deferential,    // elder sister
    condescending,  // younger brother
    condescending,  // younger sister
    deferential,    // grandfather
    deferential,    // grandmother
    condescending,  // grandson
    condescending,  // granddaughter
    deferential,    // father-in-law
    deferential,    // mother-in-law
    deferential,    // elder brother-in-law
    deferential,    // elder sister-in-law
    condescending,  // younger brother-in-law
    condescending,  // younger sister-in-law
    deferential,    // grandfather-in-law
    deferential,    // grandmother-in-law
    deferential,    // uncle
    deferential,    // aunt
    kGoOn,          // sibling born the same year
    kGoOn,          // relative
    condescending,  // son
    condescending,  // daughter
    condescending,  // son-in-law
    condescending,  // daughter-in-law
    deferential,    // husband
    plain,          // wife
    condescending,  // nephew
    condescending,  // niece
    kGoOn,          // sibling-in-law born the same year
    kGoOn,          // cousin
    kGoOn,          // great-grandfather
    kGoOn,          // great-grandmother
    kGoOn,          // great-grandson
    kGoOn,          // great-granddaughter
};

// The word by which one calls an elder relative or the husband; nullptr where
// the relative is called like anyone else. A wife is called by her given name.
const char* KinshipAddressWord(int code) {
    switch (code) {
    case kinFather: return "父上";
    case kinMother: return "母上";
    case kinElderBrother: return "兄上";
    case kinElderSister: return "姉上";
    case kinGrandfather: return "御爺様";
    case kinGrandmother: return "御婆様";
    case kinFatherInLaw: return "義父上";
    case kinMotherInLaw: return "義母上";
    case kinElderBrotherInLaw: return "義兄上";
    case kinElderSisterInLaw: return "義姉上";
    case kinGrandfatherInLaw: return "御義爺様";
    case kinGrandmotherInLaw: return "御義婆様";
    case kinUncle: return "叔父上";
    case kinAunt: return "叔母上";
    case kinHusband: return "あなた";
    default: return nullptr;
    }
}

// The young daimyo of the first scenarios calls some of his men and his wife
// by names of his own, and his rising retainer shortens the spear captain's.
struct Nickname {
    int speaker;
    int listener;
    const char* word;
};
const Nickname kNicknames[] = {
    {1, 2, "藤の字"},
    {1, 6, "堅物"},
    {1, 19, "萩"},
    {1, 27, "槍の孫"},
    {2, 27, "孫四"},
};

int KinshipPolitenessOf(int code) {
    if (code < 0 || code >= kKinshipCodeCount) return kGoOn;
    return kKinshipPoliteness[code];
}

bool IsInHouse(const Person& p) { return p.house > 0 && IsValidHouseId(p.house); }

// One of the speaker's lords: his superior or the master who lent him out.
bool IsLordOf(int lord, const Person& p) {
    return lord > 0 && (p.superior == lord || p.dispatchingMaster == lord);
}

// Age decides between persons of equal standing: the younger defers once the
// gap reaches minGap years. Birth years come from the data files, so the
// difference is taken wide.
int PolitenessByAge(const Person& s, const Person& l, int64_t minGap) {
    const int64_t d = static_cast<int64_t>(s.birthYear) - static_cast<int64_t>(l.birthYear);
    if (d >= minGap) return deferential;
    if (d <= -minGap) return condescending;
    return plain;
}

// The wife of one's lord is "奥方様"; the husband of a female head is spoken
// to with deference like her.
int PolitenessTowardsLordsSpouse(const Person& s, const Person& l) {
    if (l.spouse <= 0) return kGoOn;
    const int lords[] = {houses[s.house].head, s.superior, s.dispatchingMaster};
    for (int lord : lords) {
        if (lord > 0 && l.spouse == lord) return l.sex == sexFemale ? lordsWife : deferential;
    }
    return kGoOn;
}

int PolitenessWithinHouse(int speaker, int listener) {
    const Person& s = persons[speaker];
    const Person& l = persons[listener];
    if (s.status == statusDaimyo) return condescending;
    const int toSpouse = PolitenessTowardsLordsSpouse(s, l);
    if (toSpouse != kGoOn) return toSpouse;
    if (s.status < l.status) return deferential;
    if (s.status > l.status) return condescending;
    if (IsLordOf(listener, s)) return deferential;
    if (IsLordOf(speaker, l)) return condescending;
    if (s.grade < l.grade) return deferential;
    if (s.grade > l.grade) return condescending;
    return PolitenessByAge(s, l, 5);
}

int PolitenessOfMasterless(int speaker, int listener, int kinshipCode) {
    const Person& s = persons[speaker];
    const Person& l = persons[listener];
    if (l.status == statusDaimyo) return deferential;
    if (l.grade >= gradeSamuraiGeneral) return deferential;
    if (kinshipCode == kinNone) {
        if (IsLordOf(listener, s)) return deferential;
        if (IsLordOf(speaker, l)) return condescending;
    }
    return PolitenessByAge(s, l, 4);
}

// dst (32 bytes) := name followed by suffix. A long name is cut at a
// character boundary so that the honorific always fits.
void JoinNameAndSuffix(char* dst, const char* name, const char* suffix) {
    const size_t suffixBytes = std::strlen(suffix);
    NameText cut;
    CopyTextInto(cut, kNameSize - suffixBytes, name);
    ConcatTextInto(dst, kNameSize, kNameSize, cut, suffix);
}

int ContextId(MessageContextWord word) {
    if (word < 0 || word >= kMessageContextWords) return -1;
    return uiState.messageContext[word];
}

}  // namespace

int GetPolitenessLevel(int speaker, int listener) {
    if (speaker == kNamelessPerson) return deferential;
    // Nobody, or an id no table holds, is spoken to plainly.
    if (listener <= 0 || !IsValidPersonId(listener)) return plain;
    if (!IsValidPersonId(speaker)) return plain;

    const Person& s = persons[speaker];
    const Person& l = persons[listener];
    const int k = kinship[speaker][listener];
    const int byKinship = KinshipPolitenessOf(k);
    if (byKinship != kGoOn) return byKinship;

    // The family of one's lord is owed deference whatever their rank.
    const int lords[] = {s.superior, s.dispatchingMaster};
    for (int lord : lords) {
        if (lord > 0 && IsValidPersonId(lord) && kinship[lord][listener] > 0) return deferential;
    }

    if (s.status == statusDaimyo && l.status == statusDaimyo) {
        int treaty = treatyNone;
        if (IsValidHouseId(s.house) && IsValidHouseId(l.house)) {
            treaty = houseRelations[s.house][l.house].treaty;
        }
        if (treaty == treatyLiege) return deferential;
        if (treaty == treatyVassal) return condescending;
        return plain;
    }

    if (IsInHouse(s)) return PolitenessWithinHouse(speaker, listener);
    return PolitenessOfMasterless(speaker, listener, k);
}

int GetFormOfAddress(char* out, int speaker, int listener) {
    if (listener <= 0) {
        CopyTextInto(out, kNameSize, kNamelessName);
        return plain;
    }
    if (!IsValidPersonId(listener)) {
        out[0] = '\0';
        return plain;
    }
    const int level = GetPolitenessLevel(speaker, listener);

    if (IsValidPersonId(speaker)) {
        const int k = kinship[speaker][listener];
        if (k == kinWife) {
            CopyTextInto(out, kNameSize, givenNames[listener]);
            return level;
        }
        const char* word = KinshipAddressWord(k);
        if (word != nullptr) {
            CopyTextInto(out, kNameSize, word);
            return level;
        }
    }
    for (const Nickname& n : kNicknames) {
        if (n.speaker == speaker && n.listener == listener) {
            CopyTextInto(out, kNameSize, n.word);
            return level;
        }
    }
    if (level == lordsWife) {
        CopyTextInto(out, kNameSize, "奥方様");
        return level;
    }
    const char* suffix = level == plain ? "殿" : level == deferential ? "様" : "";
    JoinNameAndSuffix(out, givenNames[listener], suffix);
    return level;
}

void AppendSpokenText(SpokenLine& line, const char* text) {
    ConcatTextInto(line.out, kLineRoomBeforeTail, kTextLineSize, line.out, text);
}

void AppendSpokenName(SpokenLine& line, const char* name) {
    NameText bounded;
    CopyText(bounded, name);
    AppendSpokenText(line, bounded);
}

void StartFigureLine(SpokenLine& line, const char* roleWord) {
    NameText bounded;
    CopyText(bounded, roleWord);
    CopyTextInto(line.out, kLineRoomBeforeTail, bounded);
    AppendSpokenText(line, kHeadEnd);
}

void CloseSpokenLine(SpokenLine& line) {
    ConcatTextInto(line.out, kTextLineSize, kTextLineSize, line.out, kTail);
}

const char* ContextFullName(MessageContextWord word) { return PersonName(ContextId(word)); }

const char* ContextGivenName(MessageContextWord word) {
    const int id = ContextId(word);
    return IsValidPersonId(id) ? givenNames[id] : "";
}

const char* ContextFamilyName(MessageContextWord word) {
    const int id = ContextId(word);
    return IsValidPersonId(id) ? familyNames[id] : "";
}

const char* ContextHouseName(MessageContextWord word) { return HouseName(ContextId(word)); }

const char* ContextPowerName(MessageContextWord word) {
    const int id = ContextId(word);
    return IsValidPowerId(id) ? powerNames[id] : "";
}

const char* ContextCastleName(MessageContextWord word) { return CastleName(ContextId(word)); }

const char* ContextItemName(MessageContextWord word) {
    const int id = ContextId(word);
    return IsValidItemId(id) ? itemNames[id] : "";
}

const char* ContextCourtTitleName(MessageContextWord word) {
    const int id = ContextId(word);
    return id >= 0 && id < kCourtTitleSlots ? courtTitleNames[id] : "";
}

const char* ContextSkillName(MessageContextWord word) {
    const int id = ContextId(word);
    return IsValidSkillId(id) ? skillNames[id] : "";
}

void BuildSpeechLine(char* out, int speaker, int situation) {
    const bool knownSpeaker = IsValidPersonId(speaker);
    const int listener = uiState.messageContext[contextListener];

    NameText address;
    address[0] = '\0';
    const int addressLevel = GetFormOfAddress(address, speaker, listener);

    SpokenLine line{out, speaker, knownSpeaker ? persons[speaker].speechType : -1, addressLevel, address};

    // A speaker outside the person table gets no name, only the opening.
    out[0] = '\0';
    if (speaker == kNamelessPerson) {
        AppendSpokenText(line, kNamelessName);
    } else if (knownSpeaker) {
        AppendSpokenName(line, fullNames[speaker]);
    }
    AppendSpokenText(line, kHeadEnd);

    // Below 100 the lines speak in the level of the form of address; from
    // 100 on they ask for the politeness itself, so the nameless officer
    // speaks politely even to nobody.
    if (situation >= kFirstServiceLine && situation <= kLastSpeechSituation) {
        line.level = GetPolitenessLevel(speaker, listener);
    }
    if (situation < kFirstBattleAndEnvoyLine || situation > kLastSpeechSituation) {
        // No words: head and tail only.
    } else if (situation < kFirstServiceLine) {
        AppendBattleAndEnvoyWords(line, situation);
    } else if (situation < kFirstPersonalLine) {
        AppendServiceWords(line, situation);
    } else if (situation < kFirstHistoricalEventLine) {
        AppendPersonalWords(line, situation);
    } else if (situation < kFirstFamilyLine) {
        AppendHistoricalEventWords(line, situation);
    } else {
        AppendFamilyAndPowerWords(line, situation);
    }

    CloseSpokenLine(line);
    uiState.messageContext[contextListener] = 0;
    uiState.messageContext[contextOtherPerson] = 0;
}

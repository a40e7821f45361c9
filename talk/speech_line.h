// Spoken lines: every line a person says, in a speech bubble, a battle cry or
// a message window, is built here from the speaker and a numbered occasion.
// The names a line mentions come from the shared message context
// (uiState.messageContext), which the caller fills just before the call.
// Also the politeness one person owes another, the words by which he calls
// him, and the table of full names every line takes the speaker's name from.
#pragma once

#include <cstdint>

#include "world/person_names.h"

// The occasion of a line. The numbers are grouped by the kind of scene that
// says them; a number outside 0..999 has no words: head and tail only.
typedef int32_t SpeechSituation;
const SpeechSituation kFirstBattleAndEnvoyLine = 0;     // battle shouts, tasks, envoys, covert operations
const SpeechSituation kFirstServiceLine = 100;          // service, rewards, missions, visits, captives, epilogues
const SpeechSituation kFirstPersonalLine = 300;         // requests, kin, tea, dojo, tavern
const SpeechSituation kFirstHistoricalEventLine = 400;  // the scripted historical events
const SpeechSituation kFirstFamilyLine = 800;           // family scenes, local powers, merchants
const SpeechSituation kLastSpeechSituation = 999;

// How the speaker speaks to the listener. The lines know two forms: plain
// for plain and condescending, polite for deferential and lordsWife.
namespace Politeness {
enum : int32_t {
    plain = 0,          // called by the given name + "殿"
    deferential = 2,    // the given name + "様"
    condescending = 3,  // the bare given name
    lordsWife = 4,      // "奥方様"
};
}  // namespace Politeness

// What each word of uiState.messageContext holds, the same for every line
// that reads it. Words 5 and 7 are read by no line.
enum MessageContextWord : int32_t {
    contextListener = 0,     // person id, 0 nobody: politeness, form of address
    contextOtherPerson = 1,  // person id the line speaks about
    contextHouse = 2,        // house id (a local-power id in the local powers' answers)
    contextSecondHouse = 3,  // house id
    contextCastle = 4,       // castle id
    contextItem = 6,         // item id (a court title in a few family lines)
    contextSkill = 8,        // skill id
};
const int kMessageContextWords = 9;

// The speech context: the same words under the names the command and event
// scenes give them (uiState.messageContext[SpeechContext::listener], ...).
namespace SpeechContext {
const MessageContextWord listener = contextListener;
const MessageContextWord person = contextOtherPerson;
const MessageContextWord house = contextHouse;
const MessageContextWord secondHouse = contextSecondHouse;
const MessageContextWord value = contextCastle;   // a castle, or another number the line names
const MessageContextWord amount = contextItem;    // an amount, an item, or a goods kind
const MessageContextWord skill = contextSkill;
}  // namespace SpeechContext

// The nameless figures of a scene, who speak under a role word instead of a
// name.
enum NamelessRole : int32_t {
    roleVillager = 0,      // "民"
    roleHeadman = 1,       // "地頭"
    roleGuard = 2,         // "見張り"
    roleEnemySoldier = 3,  // "敵兵"
    roleSoldier = 4,       // "兵士"
    roleTrooper = 5,       // "兵"
    roleNinja = 6,         // "忍び"
    roleSpy = 7,           // "間者"
    roleGatekeeper = 8,    // "取次ぎ"
};
const int kNamelessRoleCount = 9;
extern const char* const namelessRoleWords[kNamelessRoleCount];

// speech_line.cpp
// out (256 bytes, normally textLine) := the speaker's name, "@n「", the words
// of the situation for his speech type and politeness, "」/@". Reads the
// message context, then sets its words 0 and 1 to 0, so a caller sets the
// listener again before every line. Draws no random number.
void BuildSpeechLine(char* out, int speaker, int situation);
// Politeness speaker owes listener, from kinship, the lord's family, treaties,
// status, service, grade and age. Changes nothing.
int GetPolitenessLevel(int speaker, int listener);
// out (32 bytes) := the words by which speaker calls listener ("何某" for
// nobody); returns the listener's politeness level.
int GetFormOfAddress(char* out, int speaker, int listener);

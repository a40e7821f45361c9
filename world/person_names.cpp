#include "world/person_names.h"

#include <cstddef>
#include <cstring>

#include "kit/shift_jis.h"
#include "shell/draw.h"
#include "world/person.h"
#include "world/world_types.h"

namespace {

const char kFullNameDashes[] = "－－－－－－－－";

// A granted given name keeps at most eight double-byte characters.
const size_t kGrantedNameBytes = 16;

// Bytes of the character at text[at]; a lead byte with nothing after it
// stands alone.
size_t CharacterSize(const char* text, size_t at, size_t length) {
    return IsShiftJisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length ? 2 : 1;
}

}  // namespace

void ComposePersonFullName(int person) {
    if (!IsValidPersonId(person)) return;
    if (person == kNamelessPerson) {
        CopyText(fullNames[person], kFullNameDashes);
        return;
    }
    // Family and given name may each fill their field; the joined name is
    // cut at a character boundary rather than run past its own.
    ConcatText(fullNames[person], familyNames[person], givenNames[person]);
}

void GrantNameCharacter(int person, int giver) {
    if (!IsValidPersonId(person) || !IsValidPersonId(giver)) return;
    const char* giverName = givenNames[giver];
    const size_t giverLength = strnlen(giverName, kNameSize);
    // A giver without a given name has no character to give.
    if (giverLength == 0) return;

    // Whole characters only, so a name of mixed single- and double-byte
    // characters is never left with half a character.
    char result[kNameSize] = {};
    size_t used = CharacterSize(giverName, 0, giverLength);
    std::memcpy(result, giverName, used);

    const char* own = givenNames[person];
    const size_t ownLength = strnlen(own, kNameSize);
    size_t at = ownLength > 0 ? CharacterSize(own, 0, ownLength) : 0;
    while (at < ownLength) {
        const size_t size = CharacterSize(own, at, ownLength);
        if (used + size > kGrantedNameBytes) break;
        std::memcpy(result + used, own + at, size);
        used += size;
        at += size;
    }
    // The whole slot is rewritten so no byte of the old name lingers after the zero.
    std::memcpy(givenNames[person], result, kNameSize);
}

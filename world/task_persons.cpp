/*
 * Chooses the computer's best-scored candidate, rolls the staff officer's forecasts, and sets or
 * clears the player's three posts in the game header.
 */
#include "world/task_persons.h"

#include <initializer_list>

#include "kit/kit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/person.h"

int PickBestCandidate(int, const ListRow* rows, const int32_t* scores) {
    int best = -1;
    for (int i = 0; i < personLimit && rows[i].id != 0; ++i) {
        if (rows[i].state != 0) continue;
        if (best < 0 || scores[i] > scores[best]) best = i;
    }
    return best < 0 ? 0 : rows[best].id;
}

int IsStaffPredictionCorrect(int kind) {
    const int staff = gameHeader.staffOfficer;
    if (staff <= 0 || !IsValidPersonId(staff)) return 0;
    const Person& s = persons[staff];
    int v = kind == 0 ? s.leadership : kind == 1 ? s.intellect : s.politics;
    // Example: an ability of 95 caps at 85. With foresight, 85 + 30 + 40 = 155, so 1550 exceeds
    // every value of KitRand() % 1410 and the forecast is always right. Without foresight, 125
    // needs a roll under 1250.
    if (v > 85) v = 85;
    if (FindEffectSource(staff, kEffectForesight) > 0) v += 30;
    v += 40;
    return KitRand() % 1410 < v * 10 ? 1 : 0;
}

void AppointStaffOfficer(int person) { gameHeader.staffOfficer = person; }

void AppointAttendants(int first, int second) {
    gameHeader.attendant1 = first;
    gameHeader.attendant2 = second;
}

void DropPlayersPosts(int person) {
    // All three posts are checked, so a person holding several loses each.
    for (int32_t* post : {&gameHeader.staffOfficer, &gameHeader.attendant1, &gameHeader.attendant2})
        if (*post == person) *post = 0;
}

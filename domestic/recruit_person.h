// Recruiting persons into service.
#pragma once

#include <cstdint>

// An offer of service, kept by its maker while the offer is weighed.
struct ServiceOffer {
    int32_t recruiter;  // person making the offer in person, 0 the nameless officer
    int32_t target;     // person offered service
    int32_t fief;       // fief he receives on joining
    int32_t grade;      // PersonGrade he receives on joining
    int32_t castle;     // castle where a retainer or masterless target will live
    int32_t house;      // the offering house
    int32_t lord;       // his new superior
};

// recruit_person.cpp
// The person goes over to the offer's house under the lord.
void JoinHouse(int lord, int person, ServiceOffer& offer);

// recruit_person_screen.cpp
void RunRecruitPersonScreen();

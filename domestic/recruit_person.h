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

// The player's word when the house invites him into its service: 1 when he
// accepts. The question is installed at start-up; with none installed he
// refuses.
typedef int (*ServiceOfferQuestion)(int house);
void SetServiceOfferQuestion(ServiceOfferQuestion question);

// recruit_person.cpp
// How many of the skills and items that make a persuasive recruiter the
// person has (the "S" count of the recruiter list).
int CountRecruitingEffects(int person);
// How willing the target is to take the offer: accepted above 0. Reads the
// records only.
int ComputeRecruitAcceptance(const ServiceOffer& offer);
// The person goes over to the offer's house with his castles and followers;
// lord is the name the announcement gives. Clears the offer's target, fief
// and grade.
void JoinHouse(int lord, int person, ServiceOffer& offer);
// One castle of a recruit of rank passes to his new superior's house and
// chain of command; the recruit's status is still the one he came with.
void TransferRecruitCastle(int newSuperior, int castle, int recruit);

// Plays one offer (a scene whenever the player's person takes part) and
// carries it out: the target joins on a yes, the recruiter learns either
// way and pays his action points at the selected castle. Computer players
// call it for their own offers.
void ExecuteRecruitPerson(ServiceOffer& offer);
// The greeting that opens every two-person service scene, between the
// first placed speaker (the one who came) and the second.
void PlayGreetingExchange();

// 1 when a target standing at castle to can be reached from castle from: by
// the "全城" range, a road, or a map distance of at most 180.
int IsCastleInRecruitRange(int from, int to);

// recruit_person_screen.cpp
// "<house>の仕官の誘いを受けますか？": 1 when the player says yes.
int AskToServeHouse(int house);
void RunRecruitPersonScreen();

// Leaving service, desertion and heirs.
#pragma once

// How a person leaves his post or his lord's service.
enum LeaveServiceMode {
    leaveStepDown = 0,  // one post less, still in the house (dismissal)
    leaveBanished = 1,  // out of the house with a grudge; the lord likes him less
    leaveDeserted = 2,  // as banished
    leaveWentRonin = 3, // out of the house by choice: no grudge, grade kept
};

// leaving_service.cpp
// The person steps down or leaves the house; everyone under him follows him
// down the chain of command. Whoever leaves the house, he or a man who goes
// with him, leaves his magistrate duty; one who steps down or stays in the
// house (a lent man going back to his master) keeps his. A man lent by one
// who had died or served no house before the leave leaves with the rest; one
// lent by a man who leaves with them goes back to him and leaves with him.
void LeaveService(int person, int mode);
// One follower of a leaving person, and all under the follower in turn.
void FollowLeavingSuperior(int leader, int follower, int mode);
// Everyone under a person who has just left his house follows him out of it,
// in one walk, as in LeaveService; the dead stay where they are.
void LeadFollowersOutOfHouse(int leader, int mode);
// A discontented computer retainer's monthly chance to desert his lord.
void CheckDesertion(int person);

// 1 when the candidate is first in line to inherit from the head among the
// head's children: sons before daughters, blood before adopted, the elder
// first (twins both). countAll 1 counts dead and absent children as rivals,
// 0 only the living, active ones.
int IsRightfulHeir(int head, int candidate, int countAll);
// 1 when the candidate is first among the living children of the head's
// rightful heir (counting the dead): the heir by representation.
int IsRightfulHeirThroughParent(int head, int candidate);

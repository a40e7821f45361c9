// Slots of the world tables handed out and given back: the searches for a free
// battle unit, house, person or carried-item slot, and the routines that copy
// and clear person, house and castle records when a slot is reused.
#pragma once

// record_slots.cpp
// The first battle unit 1..149 not in use (slot 0's status 0); 0 when none.
int FindFreeBattleUnit();
// The first house 1..349 without a head; 0 when every one has a head. The
// temporary houses from 350 on are never handed out.
int FindFreeHouseSlot();
// A person slot in [first, end) to reuse: the first never used, else the first
// whose person is dead or out of play and has no active kin; 0 when none.
// A living person's slot, a child's included, is never handed out.
int FindFreePersonSlot(int first, int end);
// The first of the person's five carried-item slots that is empty, -1 when all are used.
int FindFreeItemSlot(int person);
// Puts the source person's names, record, skills, items, learning progress
// and relations into the destination slot; the others' affinity and
// acquaintance towards the destination follow his new row.
void CopyPersonRecord(int destination, int source);
// Empties a person slot: dashed names, record, skills, items and progress 0,
// and his relations with everyone 0 in both directions.
void ClearPersonRecord(int person);
// ClearPersonRecord for every slot from first to last.
void ClearPersonRecords(int first, int last);
// Empties a house slot: dashed name, record 0, its treaties, marriages,
// friendship and debts with every house 0 in both directions.
void ClearHouseRecord(int house);
// Empties a castle that stays on the map for a new owner: the land, its town
// and its market stay, everything else goes and the income rate is 40.
void ClearCastleRecord(int castle);

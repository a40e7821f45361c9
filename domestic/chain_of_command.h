// Walks down the chain of command: from one person to those whose superior
// he is, and on down. A saved game may hold a circle of superiors, so every
// walk visits each person at most once and always ends.
#pragma once

#include <cstdint>

#include "world/person.h"

// The marks and the queue of one walk, cleared for it. A walk must not start
// another walk while it runs.
struct ChainWalkBuffers {
    int32_t* visited;  // kPersonSlots words
    int32_t* queue;    // kPersonSlots words
};

// chain_of_command.cpp
ChainWalkBuffers StartChainWalk();

// apply(first, leader) runs first; then, for each person p already applied,
// every person q of 1..1999 whose superior is p, not yet visited, for whom
// takes(q, p) holds (asked once p has been applied) gets apply(q, p).
// leader is marked visited and is never applied.
template <class Takes, class Apply>
void WalkDownChainOfCommand(int leader, int first, Takes takes, Apply apply) {
    if (first <= 0 || first >= personLimit) return;
    const ChainWalkBuffers walk = StartChainWalk();
    if (leader > 0 && leader < personLimit) walk.visited[leader] = 1;
    int head = 0, tail = 0;
    walk.visited[first] = 1;
    apply(first, leader);
    walk.queue[tail++] = first;
    while (head < tail) {
        const int p = walk.queue[head++];
        for (int q = 1; q < personLimit; ++q) {
            if (walk.visited[q] != 0 || persons[q].superior != p || !takes(q, p)) continue;
            walk.visited[q] = 1;
            apply(q, p);
            walk.queue[tail++] = q;
        }
    }
}

// Pure integer helpers that every layer above the kit may use: no tables, no
// state, nothing but the arithmetic.
#pragma once

// v held to [lo, hi]. The low bound is tested first, so a range whose bounds
// cross (lo > hi) gives lo for every v below lo and hi for every other v.
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

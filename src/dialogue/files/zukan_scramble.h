// The stored encyclopedia entries are scrambled byte by byte with the scenario texts' key (data/scenario/
// scramble_key.h): every byte that is neither 0 nor the key is stored exclusive-or the key, so the same rule scrambles
// and unscrambles.
#pragma once
#include <cstdint>
#include <span>

// Unscrambles a loaded entry in place when its scrambled bytes 0-3 and 16-19 read "ZKAN" and "DSIZ": bytes 0 to
// DSIZ + 23 (DSIZ the unscrambled 32-bit little-endian length at bytes 20-23), returning DSIZ + 24. Anything else
// (too short, other tags, or a DSIZ that reaches past the loaded bytes) is left as it is and gives 0.
uint32_t DescrambleZkanEntry(std::span<uint8_t> entry);
// The same rule applied to a plain entry: how the content kit stores one.
void ScrambleZkanBytes(std::span<uint8_t> bytes);

// The event layer's records that the system and stage images carry byte for byte: the map state record (the
// main-sequence and map-sequence states, camera and cursor values, the interrupted event and the event layer's work
// records of the stage) and the playthrough table (224 values of 64 bits).
#pragma once
#include "save/save_sections.h"

#include <cstdint>
#include <span>

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord();
std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable();
// The map layer writes its current state (main-sequence state, map-sequence state, camera and cursor values) into
// the map state record before a map save is built.
void StoreMapStateForSave();

// Small adapters of the message layer that the persons, the bust pool and the widgets share: the portrait channel
// of a place, the frame id of a position, and the bracket around drawing that changes the 2D library's state.
#pragma once
#include <cstdint>

#include "dialogue/source/ev_src_data_manager.h"

// Message position codes 0 to 14 fall into five columns (code mod 5): columns 0, 1 and 2 are the left, middle and
// right portrait groups {0, 5, 10}, {1, 6, 11}, {2, 7, 12}; columns 3 and 4 belong to no portrait group. -1 for a
// code outside 0 to 14.
constexpr int32_t MessagePositionColumn(int32_t code) { return code >= 0 && code <= 14 ? code % 5 : -1; }
// The portrait group (0, 1, 2) of a position code, or -1 when it belongs to none.
constexpr int32_t MessagePositionGroup(int32_t code) {
    const int32_t column = MessagePositionColumn(code);
    return column >= 0 && column <= 2 ? column : -1;
}

// Face-loader channel of a person place: 0 -> 2, 1 -> 3, 2 -> 4, 3 -> 6, 4 -> 0; other places: out := 0, false.
bool GetPortraitChannel(int32_t place, int32_t& out);
// Frame id of a position for a person kind (2 the base person, 3 story demo, 4 map event, 1 the bust pool, 5 the
// encyclopedia's pilot picture); kind flag 0x04 (monitor style) turns frame ids 1 to 4 into 5 to 8. No row for the
// kind and position: out := 0, false.
bool GetFrameId(int32_t position, int32_t& out, int32_t personKind, int32_t kindFlags);

// Keys 1, 2, 3, 4 select the status images 6, 7, 8, 5 (the monitor rectangles 1 to 4): x and y of the image and a
// size of 512 x 512, and true; any other key: every output 0 and false.
bool GetStatusImageRect(int32_t key, float& x, float& y, float& width, float& height);
// FindFirstDlgEvMessage lives with the scenario executor's published table (data/scenario/scenario_executor.h).
// The active engine's next record (outside a replay) when it is a message line or a choice (types 0 to 14); none
// at the end record, for any other type or without an active engine.
const EvSrcRecord* GetCurrentMessageRecord();

// Save and restore the 2D library's render state (RenderStateScope: the virtual screen, the colour operation and the
// shader state) around a draw that changes it (persons' monitor draws, widgets). One saved state: the brackets do not
// nest.
void SaveMessageRenderState();
void RestoreMessageRenderState();

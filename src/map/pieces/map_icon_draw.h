// Map icons drawn as flat 2D sprites (windows, plates, battle displays): by icon row, and by robot through the icon
// row of its master record (map/map_icons.h declares DrawUnitMapIcon).
#pragma once
#include <cstdint>

// Alignments of (x, y): the icon's bottom centre, its centre, its top-left corner.
inline constexpr int32_t kIconAlignBottomCentre = 0;
inline constexpr int32_t kIconAlignCentre = 1;
inline constexpr int32_t kIconAlignTopLeft = 2;

// Draws icon row `row` (0..511; any other draws nothing) from its plain sheet, or its marked sheet with
// `markedStyle`, as a 4-vertex strip at `depth`. The icon is `scale` / 128 times its texel size, times its size
// class's scale unless `noClassScale`, which also leaves out the record's position offset. `color` bytes R, G, B, A.
void DrawMapIconRow(int32_t row, float x, float y, float depth, int32_t frame, int32_t alignment, float scale,
                    int32_t noClassScale, int32_t markedStyle, uint32_t color);
// DrawUnitMapIcon for the id at `index` of the event layer's table of 925 ids (data/master/event_id_tables.h: the
// pilot index table); nothing beyond it or for an empty entry.
void DrawTableUnitMapIcon(int32_t index, float x, float y, float depth, int32_t frame, int32_t alignment, float scale,
                          int32_t noClassScale, int32_t markedStyle, uint32_t color);
// The icon row of a robot: its master record's map icon value; -1 without a record.
int32_t GetRobotIconRow(int32_t robotId);

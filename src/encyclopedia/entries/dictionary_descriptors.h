// The dictionaries of the encyclopedia, one constant descriptor each: the index grid, the functions that list,
// count and name the entries in work order and in reading order, and the grid's cells for the pointer. Kinds: 0
// characters, 1 robots, 2 keywords, 6 the characters named in the message on screen, 7 works.
#pragma once
#include <cstdint>

#include "encyclopedia/pages/index_pages.h"

using EntryNameFunction = const char* (*)(int32_t id);
using EntrySeenFunction = bool (*)(int32_t id);
using EntryCountFunction = int32_t (*)();

struct DictionaryDescriptor {
    uint8_t columns;
    uint8_t rows;
    uint8_t thirdGridValue;  // kept with the grid; the encyclopedia does not read it
    int32_t widthValue;      // likewise
    int32_t listLayoutId;    // 0 robots, 1 characters, 2 keywords, 3 works
    IdAccessor entryInWorkOrder;
    IdAccessor entryInReadingOrder;
    IdAccessor entryInWorkOrderAll;  // the two "all" accessors and counts are never called
    IdAccessor entryInReadingOrderAll;
    EntryNameFunction name;
    EntrySeenFunction seen;  // the flag of each listed entry
    EntryNameFunction workName;
    EntryCountFunction countInWorkOrder;
    EntryCountFunction countInReadingOrder;
    EntryCountFunction countInWorkOrderAll;
    EntryCountFunction countInReadingOrderAll;
    // The grid in units of x / 960 - 1 and y / 540 - 1: cell (c, r) lies strictly between left + c x width and
    // left + (c + 1) x width, and likewise for the rows.
    float gridLeft;
    float gridTop;
    float columnWidth;
    float rowHeight;
};

// The descriptor of a kind; null for a kind other than 0, 1, 2, 6 and 7. Kind 6 is one copy of kind 0, made on the
// first request, whose entry and count functions are set to the runtime list's on every request.
const DictionaryDescriptor* GetDictionaryDescriptor(int32_t kind);

// The layout of an index list; each page's entry list keeps its own copy.
struct IndexListLayout {
    const char* caption;
    int16_t x;
    int16_t y;
    int32_t count;
    uint8_t marks[2];
    int16_t sizes[4][2];  // (w, h)
};
// The layout of a dictionary's list by its list layout id (0 robots, 1 characters, 2 keywords, 3 works); null for
// another id.
const IndexListLayout* GetIndexListLayout(int32_t listLayoutId);

// The names the character and robot grids show: the pilot name record's display name (null for -1) and the robot
// master record's name (null for none).
const char* GetPilotDisplayName(int32_t pilotId);
const char* GetRobotDisplayName(int32_t robotId);

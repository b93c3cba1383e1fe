// Small services of the encyclopedia that other layers call: the stored protagonists' records and the current
// one's names, the sixteen protagonist character ids and their two categories, the runtime-name keys, the text
// state around a page, the message layer's keyword text drawing, the background, the loose-file fallback of the
// data model's loader and three hooks that do nothing.
#pragma once
#include <cstdint>
#include <span>

#include "dialogue/files/message_files.h"

struct ProtagonistNameRecord;

// The categories of the protagonists' character ids (the upper 16 bits).
inline constexpr uint32_t kProtagonistCategoryA = 0xC8E0;  // stored record 0
inline constexpr uint32_t kProtagonistCategoryB = 0xC8D0;  // stored record 1

// Category A gives record 0, category B record 1; others fail.
bool GetProtagonistRecordIndex(uint32_t category, int32_t& index);
// Stored record i for i 0 or 1, else null.
ProtagonistNameRecord* GetStoredProtagonistNameRecord(int i);
// The current protagonist's call name ("$n"), last name ("$l"), first name ("$f") and name order.
const char* GetCurrentProtagonistName();
const char* GetCurrentProtagonistNameL();
const char* GetCurrentProtagonistNameF();
uint8_t GetCurrentProtagonistMode();

// The sixteen protagonist character ids: category B's eight, then category A's. False when an output is missing or
// both are the same place.
bool GetProtagonistCharacterIds(const int32_t** begin, const int32_t** end);
bool IsProtagonistCategoryA(int32_t id);
bool IsProtagonistCategoryB(int32_t id);

// A text that stands for a protagonist's name in encyclopedia texts, the pilot id it names and the stored record
// that holds the name.
struct RuntimeNameKey {
    const char* key = nullptr;
    int32_t pilotId = 0;
    ProtagonistNameRecord* record = nullptr;
};
// The map's 80 keys: ten key texts, each for the eight ids of one protagonist.
std::span<const RuntimeNameKey> RuntimeNameKeys();
// The first key that begins the text; false for no text, an empty text or no match.
bool FindRuntimeNameKey(const char* text, RuntimeNameKey* key);

// Around each encyclopedia page frame and the message layer's keyword window: the text style to its defaults.
void BeginEncyclopediaTextState();
void EndEncyclopediaTextState();

// The keyword text drawing of the message layer: a placement stored for the styled draw (its value is the
// alignment of every draw, as it stood at the first draw of the process), a styled draw at the placement with the
// style's palette index and base colour, and a draw at a position. Nothing for a null text.
void SetKeywordTextPlacement(int32_t x, int32_t y, int32_t value);
struct KeywordTextStyle {
    int16_t colourIndex = 0;
    uint32_t colour = 0;
};
void DrawKeywordTextStyled(const char* text, const KeywordTextStyle* style);
void DrawKeywordTextAt(const char* text, float x, float y);

// The entry files of the message layer's packed file: a character's or robot's entry by id, a work's by index.
bool RequestCharacterZukanEntry(int32_t id);
bool RequestRobotZukanEntry(int32_t id);
bool RequestWorkZukanEntry(int32_t index);
bool IsZukanEntryLoaded();
// The loaded entry's bytes and length (none while nothing is loaded).
LoadedBuffer GetLoadedZukanEntry();
void ReleaseZukanEntry();

// The intermission background, drawn under the encyclopedia's pages.
void DrawEncyclopediaBackground();
// The data model's loader asks this for a path that names no archive: nothing is loaded, so the load fails (0).
int32_t LoadLooseFile(const char* path, void* out);

void EndListFace();
void EmptyDataModelHook();
void EncyclopediaEmptyHandler();

// A stage's operation: its objectives as the player sees them (up to three main objectives, up to three sub
// objectives and a final line). The stage script lists every operation of the stage in the Lua global "OPERATE_TBL":
//   {version, str_tbl = {text, ...}, id_tbl = {operation number, show flag, main 1, main 2, main 3, sub 1, sub 2,
//    sub 3, final, beginner final, operation number, ...}}
// (id_tbl is a flat sequence of ten values per operation; text index 255 or a value that is not a number means none).
// Switching operations rebuilds the display record, marking objectives that the previous operation did not have.
// The stage keeps its operation number and the bases of the remaining-turn and remaining-shoot-down texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct lua_State;

inline constexpr int kOperationTextCount = 16;
inline constexpr std::size_t kOperationTextSize = 453;  // 452 bytes of text and the terminator
inline constexpr int kOperationEntryCount = 16;
inline constexpr uint8_t kNoObjective = 255;
inline constexpr int kObjectiveSlots = 3;
inline constexpr int kFinalLineSlots = 4;
inline constexpr std::size_t kObjectiveLineSize = 151;
inline constexpr std::size_t kDnPointNoticeSize = 256;
inline constexpr int32_t kNoOperation = -1;

// Stage flags read here.
inline constexpr uint32_t kStageFlagNoDnPoint = 0x20000;
inline constexpr uint32_t kStageFlagKeepPreviousOperation = 0x100000;
inline constexpr uint32_t kStageFlagNoDnPointB = 0x400000;
inline constexpr uint32_t kStageFlagGameOverReplay = 0x8000000;
// Bit of the DN point state word: the stage's point is obtained.
inline constexpr int32_t kDnPointObtained = 0x2;

#pragma pack(push, 1)
struct OperationEntry {
    uint8_t show;
    uint8_t main[kObjectiveSlots];
    uint8_t sub[kObjectiveSlots];
    uint8_t finalLine;
    uint8_t beginnerFinalLine;
};
#pragma pack(pop)
static_assert(sizeof(OperationEntry) == 9);

inline constexpr OperationEntry kEmptyOperationEntry = {0,           {255, 255, 255}, {255, 255, 255},
                                                        kNoObjective, kNoObjective};

struct OperationTable {
    char texts[kOperationTextCount][kOperationTextSize];
    int32_t textCount;
    OperationEntry entries[kOperationEntryCount];
    int32_t operationLimit;  // the highest operation number read plus one
};

struct ObjectiveLine {
    uint8_t present;
    uint8_t isNew;  // 1 when the previous operation did not have this objective in the same group
    char text[kObjectiveLineSize];
};

struct OperationDisplay {
    uint8_t show;
    ObjectiveLine main[kObjectiveSlots];
    ObjectiveLine sub[kObjectiveSlots];
    ObjectiveLine finalLines[kFinalLineSlots];
};

// Every text empty, every entry {0, 255 x 8}, no operation.
void ResetOperationTable(OperationTable& table);
// Fills the table from the global "OPERATE_TBL" (texts through the event text macros); false, with the table as it
// was reset, when the global is not a table, its version is below 100 or it lacks "str_tbl" or "id_tbl". Texts after
// the 16th and entries numbered outside 0 to 15 are not read. Leaves the stack as it found it.
bool ReadOperationTable(lua_State* state, OperationTable& table);
// Builds the display of `operation`, comparing with `previous` (kNoOperation: every objective is new); false for an
// operation outside 0 to the table's highest number.
bool BuildOperationDisplay(const OperationTable& table, OperationDisplay& display, int32_t previous,
                           int32_t operation);
// Splits `text` at line feeds into the lines (as many as fit), each marked present and new as given. With number 1
// to 3 the first line starts with the column text of that number and every later line with two ideographic spaces.
// Each line keeps at most 150 bytes, cut after a whole character. Returns the lines used.
int FormatObjectiveLines(const char* text, std::span<ObjectiveLine> lines, int number, bool isNew);
// The text that stands for the final line when the DN point cannot be earned the usual way (already obtained, or a
// replay after a game over); false, with an empty text, when there is none.
bool GetDnPointNotice(char* buffer, std::size_t size);

// The display the operation notice shows.
OperationDisplay& GetOperationDisplay();

// The body of SC_OPERATION_BUILD: reads the table from the state and builds the display of `operation`, which becomes
// the stage's operation number; false (nothing changed) when the table is missing or malformed or the number is
// negative or beyond the table.
bool BuildStageOperation(lua_State* state, int32_t operation);
// Rebuilds the display from the stage's operation number (0 when there is none yet) through the stage script's
// SC_OPERATION_BUILD, as after loading a map save.
void RebuildOperation();
int32_t GetOperationNumber();
// A new stage: no operation, both count-down bases zero, the display empty.
void ResetStageOperation();

// Stores the count with the current turn number (or stage shoot-down count), from which the remaining values count
// down.
void SetRemainingTurnBase(int32_t count);
void SetRemainingShootDownBase(int32_t count);
// count + value when set - current value; never below 0.
int32_t GetRemainingTurns();
int32_t GetRemainingShootDowns();
// The stage's shoot-down count: the data model's two kill counters.
int32_t GetStageShootDownCount();

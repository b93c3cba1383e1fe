// The sequential reader of flat Lua tables that the readers of stage data tables use: the table sits at an absolute
// stack position (normally 1, after the caller emptied the stack and pushed the global) and its entries are taken
// in array order, index 1 up to the first missing one, as one sequence of values; keyed entries are not read.
#pragma once
#include <cstdint>

struct lua_State;

// Every stage data table starts with a version entry; its readers accept only versions of at least this.
inline constexpr int32_t kMinStageTableVersion = 100;

// NextTableString's results.
inline constexpr int kTableStringRead = 0;
inline constexpr int kTableStringEnd = 1;
inline constexpr int kTableStringNotText = 2;

// The stack height before the traversal (pass it to EndTableRead), or -1 when the value at `index` is not a table.
int BeginTableRead(lua_State* state, int index);
// Pushes the next value and steps the traversal; at the end (the first missing index) pushes nothing, ends the
// traversal and gives false. A read after the end changes nothing and gives false.
bool PushNextTableValue(lua_State* state, int index);
// The next value truncated to an integer; -1 at the end or when it is not a number.
int NextTableInt(lua_State* state, int index);
// False at the end; otherwise the next value as a number (0 when it cannot be one), truncated.
bool NextTableNumber(lua_State* state, int32_t* out, int index);
// kTableStringRead with the next value's characters when it is a string, kTableStringEnd at the end,
// kTableStringNotText otherwise (the value is skipped).
int NextTableString(lua_State* state, const char** out, int index);
// The characters of the next value (an empty text when it is not a string); null at the end.
const char* NextTableText(lua_State* state, int index);
// Restores the stack height BeginTableRead returned.
void EndTableRead(lua_State* state, int savedHeight, int index);
// Begins a traversal and reads the first entry as a decimal text: its value, 0 when it is not a string, -1 when the
// table is empty or absent. Without keepOpen the traversal is ended (and the stack restored).
int ReadTableVersion(lua_State* state, bool keepOpen, int index);

// A keyword table of the stage data tables: {text, value} rows looked up by exact comparison, ended by a row with a
// null text whose value a text not in the table (or no text) gives.
struct TableKeyword {
    const char* text;
    int32_t value;
};
int32_t LookUpTableKeyword(const TableKeyword* rows, const char* text);

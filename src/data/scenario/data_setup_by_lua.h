// The Lua set-up of scenario event data. The command lists that the story-demo and dialogue-event engines play are
// built by a Lua chunk of each stage package ("sdemo" or "dlgev"): this object owns a Lua state of its own, loads
// the chunk into it, calls the chunk's functions in a fixed order and turns the commands they hand back into an
// array of 64-byte records. Each Run makes one script set; old sets are trimmed by their message-command count.
//
// The chunks are outside input: a set keeps the Lua values its records point into referenced until it is
// destroyed, keyword spans name only ids that were added, and every command array ends with an end command.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

struct lua_State;

namespace vela::mt {

class LuaMisc;

// A run of keyword ids in a script set's id list.
struct KeywordSpan {
    int32_t first = 0;  // position in the set's keyword-id list
    int32_t count = 0;
};

// An 8-byte command value: a number, or a text owned by the Lua state when the Lua value was a string that does
// not read whole as a number.
union ScriptCommandValue {
    int64_t number;
    const char* text;
};

// One command as the script engines read it.
struct ScriptCommandRecord {
    int64_t kind = 0;  // 126 ends the list; 0..14 message commands
    ScriptCommandValue value2{0};
    ScriptCommandValue value3{0};
    ScriptCommandValue value4{0};
    const char* text = nullptr;
    int32_t value6 = 0;
    uint32_t textValues = 0;  // bit n - 2 set: value n (2..4) holds a text, not a number
    const KeywordSpan* keywords = nullptr;  // null when the value was no table
    const void* table = nullptr;            // identity of a table or function value, else null
};
static_assert(sizeof(ScriptCommandRecord) == 64);

// The text of value n (2..4) of a record; null when that value is a number (a number is never read as an address).
const char* CommandValueText(const ScriptCommandRecord& record, int n);
// The low 32 bits of value n (2..4) as the commands read their integer arguments; 0 when the value is a text (an
// address is never read as a number) or n is outside 2..4.
int32_t CommandValueInt(const ScriptCommandRecord& record, int n);

inline constexpr int64_t kScriptCommandEnd = 126;

// Message commands of the array up to its first end command (not counted); 0 for null.
int32_t CountMessageCommands(const ScriptCommandRecord* commands);

class DataSetupByLuaCsFile {
public:
    // Created on first use, with a LuaMisc and a state of its own.
    static DataSetupByLuaCsFile* Instance();
    // Deletes it with every script set; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~DataSetupByLuaCsFile();
    DataSetupByLuaCsFile(const DataSetupByLuaCsFile&) = delete;
    DataSetupByLuaCsFile& operator=(const DataSetupByLuaCsFile&) = delete;

    // Has the stage package `packageId` load its chunk `chunkName` into this state and run it; false for a null
    // argument, else whether the package's loads are finished.
    bool LoadChunk(const char* packageId, const char* chunkName);
    // Calls the loaded chunk's functions for `setNumber` and makes a new script set of their commands; false when a
    // call fails (its name and error are printed) or hands back nothing. Mode 1 (story demos) never trims; other
    // modes trim to 20 message commands when enough older ones remain. The Lua stack is left as it was found.
    bool Run(const char* packageId, int32_t setNumber, int32_t mode);
    // The newest set's command array; null when there is none.
    const ScriptCommandRecord* GetCommands() const;
    int32_t CountMessageCommands() const;
    // n < 0: false. n = 0: every set destroyed. Otherwise, when the sets hold more than n message commands, the
    // newest sets that reach n are kept and the older ones destroyed; false (nothing changes) when they hold n or
    // fewer.
    bool Trim(int32_t n);

    // The keyword ids a span of one of the sets names (empty for a span of no set).
    std::span<const int32_t> GetKeywordIds(const KeywordSpan* span) const;
    int32_t GetSetCount() const;
    lua_State* GetLuaState() const;

    struct Impl;

private:
    DataSetupByLuaCsFile();
    std::unique_ptr<Impl> impl_;
};

// The keyword span of the table on top of the Lua stack, made by the chunk's "get_kwid_info" and "get_each_kwid"
// for the newest set; its count is cut to the ids added. Null when there is no set. The stack is left as it was.
const KeywordSpan* ReadKeywordSpan(lua_State* state);

// Loads and runs a Lua file in the state: the preloaded Lua sources first, else the file under the data folder.
// Answers the load's status (0 loaded); an error while running is not reported.
int32_t LoadLuaFileInto(lua_State* state, const char* path);

// The command array of set `setNumber` of the stage package that the scenario executor runs, built by Run in
// `mode`; `defaultCommands` when no package is current or Run fails.
const ScriptCommandRecord* LoadScenarioEventData(int32_t setNumber, const ScriptCommandRecord* defaultCommands,
                                                 int32_t mode);
// The same for dialogue events (mode 2) and story demos (mode 1).
const ScriptCommandRecord* LoadDialogueEventSource(int32_t setNumber, const ScriptCommandRecord* defaultCommands);
const ScriptCommandRecord* LoadDemoEventSource(int32_t setNumber, const ScriptCommandRecord* defaultCommands);

}  // namespace vela::mt

// Think records of computer-controlled units from Lua data: either the tables that the stage's AI script names for
// a platoon (units that share a think id), or the five fixed use-mode tables of the AI runtime data set. Every load
// answers false when Lua gives nothing usable; the AI then thinks with its own defaults.
#pragma once
#include "data/ai/ai_think_data.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct lua_State;

namespace rask::mt {

// The Lua files the loader runs, rooted at the data folder.
inline constexpr const char* kAiRuntimeDataSetPath = "/CommonData/MtData/lua_pool/rask1_AI_RuntimeDataSet.lua";
// The key of the behaviour-file check while the fixed-key switch is on.
inline constexpr const char* kAiFixedKey = "000abcdef";

inline constexpr int kAiThinkRecordCount = 5;

class AI_ByLua {
public:
    // Created on first use; deleted at AI shut-down.
    static AI_ByLua* Instance();
    static void DestroyInstance();

    AI_ByLua();
    virtual ~AI_ByLua() = default;
    AI_ByLua(const AI_ByLua&) = delete;
    AI_ByLua& operator=(const AI_ByLua&) = delete;

    // Fills the records for the platoon of `thinkId` (the think id of the unit's group record) when the runtime data
    // set turns Lua think data on: from the stage script's platoon tables when it asks for them, else from the
    // use-mode tables. With Lua think data off the loaded list is left as it was.
    bool Load(int32_t thinkId);
    // Load with the fixed key for the behaviour-file check.
    bool LoadWithFixedKey(int32_t thinkId);
    // The loaded records in load order followed by a null; null when none is loaded.
    AiThinkData* const* GetThinkRecordList();

    // Reads the platoon tables: the stage script's "GetAiDataFromLuaFile" gives a data table, the runtime data set's
    // "found_matched_platoon_data" (data, think id) the names of up to five think tables. A negative think id or a
    // null state fails before any Lua runs; a failed call prints what failed and the Lua error.
    bool GetAiDataFromLuaFile(int32_t thinkId, lua_State* state);
    // Reads the use-mode tables whose switches are on, in position order.
    bool ReadUseModeTables();
    // "<folder>\<name>" from the Lua configuration files, for the key of the current scenario (or the fixed key).
    bool MakeAiBehaviourFileName(char* buffer, std::size_t size);

    AiThinkData& Record(int i) { return records_[i]; }
    std::size_t LoadedCount() const { return loaded_.size(); }
    bool IsFixedKey() const { return fixedKey_ != 0; }

private:
    void ClearLists();

    uint8_t fixedKey_ = 0;
    AiThinkData records_[kAiThinkRecordCount];
    AiThinkData* handOver_[kAiThinkRecordCount + 1] = {};
    std::vector<AiThinkData*> loaded_;
};

}  // namespace rask::mt

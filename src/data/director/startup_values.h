// The data model's start-up values: the dialogue's keyword markers, the AI flag word's cleared bits, the
// encyclopedia's primitives, the script paths, the cleared group-record pool, the protagonists' default
// names and the 80-row protagonist name table, and the intermission screens' global unit list. Set by an explicit
// call before the game starts (nothing runs in static constructors beyond constants); the reset gives the same
// values again.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"

inline constexpr const char* kLuaUtilityScriptPath = "/CommonData/MtData/lua_pool/Rask1_Utility.lua";
inline constexpr const char* kAiConfigurationScriptPath = "/CommonData/MtData/lua_pool/ai_configuration.lua";
inline constexpr const char* kDataModelConfigurationScriptPath = "/CommonData/MtData/lua_pool/mt_configuration.lua";
inline constexpr int32_t kEncyclopediaConstant = 100000;
// The bits of the AI's flag word that the start-up keeps (the high 11).
inline constexpr uint32_t kAiFlagWordKeptBits = 0xFFE00000u;

inline constexpr int kProtagonistLanguageCount = 5;
inline constexpr int kProtagonistNameRowCount = 80;
// The two families of protagonist pilot ids, eight ids each, counted up in steps of 0x100.
inline constexpr uint32_t kProtagonistIdBases[2] = {0xc8d0001au, 0xc8e0001au};

// A protagonist's default names in one language.
struct ProtagonistDefaultName {
    uint8_t flag;            // 0 for language 1, 1 otherwise
    const char* familyName;
    const char* reading;
    const char* fullName;
};

struct ProtagonistNameRow {
    const char* fullName;
    int32_t pilotId;
};

// Sets every start-up value (and again after ResetDataModelStartUpValues).
void InitDataModelStartUpValues();
void ResetDataModelStartUpValues();

// The keyword-begin and keyword-end markers of the dialogue text ("$kwb", "$kwe"); null before the start-up.
const char* GetKeywordBeginMarker();
const char* GetKeywordEndMarker();

// language 0..4, protagonist 0..1; null outside.
const ProtagonistDefaultName* GetProtagonistDefaultName(int language, int protagonist);
std::span<const ProtagonistNameRow> GetProtagonistNameTable();
// The intermission screens' global unit list.
CoordinatorListMng& GetIntermissionUnitList();

// The battle archives under "DATA\BTLC": which archive, entry and texture bank each load of the battle scene uses,
// the two-step loader chains that bring them in and register what they hold, and the small formats battle animation
// reads itself: the background table of a BG00 entry, the quote records of DNAC5 and the window text tables of
// CMN00's entry 1.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "battleanim/resources/battle_loaders.h"

struct BattleArchivePair {
    const char* data;
    const char* textures;
};

inline constexpr BattleArchivePair kRobotArchives{"DATA\\BTLC\\RB00.cpk", "DATA\\BTLC\\RB00_PC.cpk"};
inline constexpr BattleArchivePair kWeaponArchives{"DATA\\BTLC\\WP00.cpk", "DATA\\BTLC\\WP00_PC.cpk"};
inline constexpr BattleArchivePair kWeaponCutInArchives{"DATA\\BTLC\\WCI00.cpk", "DATA\\BTLC\\WCI00_PC.cpk"};
inline constexpr BattleArchivePair kPilotCutInArchives{"DATA\\BTLC\\PCI00.cpk", "DATA\\BTLC\\PCI00_PC.cpk"};
inline constexpr BattleArchivePair kBackgroundArchives{"DATA\\BTLC\\BG00.cpk", "DATA\\BTLC\\BG00_PC.cpk"};
inline constexpr BattleArchivePair kBarrierArchives{"DATA\\BTLC\\BAR00.cpk", "DATA\\BTLC\\BAR00_PC.cpk"};
inline constexpr BattleArchivePair kExplosionArchives{"DATA\\BTLC\\XP00.cpk", "DATA\\BTLC\\XP00_PC.cpk"};
inline constexpr const char* kQuoteArchive = "DATA\\BTLC\\DNAC5.CPK";
// The archives of a language folder: the common window animations and texts, and the demo battles.
inline constexpr const char* kCommonArchiveName = "CMN00";
inline constexpr const char* kDemoArchiveName = "OP";

// Language folders by the game's language index.
inline constexpr std::array<const char*, 5> kBattleLanguageFolders{"JP0", "EN0", "KR0", "CN0", "CN1"};

// "DATA\BTLC\<folder>\<name>.cpk", or with "_PC" before ".cpk" for the texture archive; false when the language
// index has no folder or `out` is too small.
bool FormatLanguageArchivePath(std::span<char> out, int language, const char* name, bool textures);

// Texture banks (13, made per battle).
constexpr uint8_t RobotBank(int team, int slot) { return static_cast<uint8_t>(team * 3 + slot); }
inline constexpr uint8_t kWeaponBank = 6;
constexpr uint8_t BarrierBank(int loader) { return static_cast<uint8_t>(7 + loader); }
inline constexpr uint8_t kCutInBank = 8;
constexpr uint8_t BackgroundBank(int team) { return static_cast<uint8_t>(9 + team); }
inline constexpr uint8_t kCommonBank = 11;
inline constexpr uint8_t kDemoBank = 12;

// Runs the loader's step function when it has one; true while a step is still installed.
bool RunLoaderStep(BattleArchiveLoader& loader);

// Loader chains. Each start function sets the loader's step to its poll, which stays installed while the package or
// its textures are loading, then registers what the package holds and clears the step.
// WP00 entry `entry` into bank 6: set 0 as resource kind 2, sets 1 to 4 (those present) as kinds 3 to 6, each at
// index `slot`.
void StartWeaponLoad(BattleArchiveLoader& loader, int32_t entry, int slot);
// WCI00 (weapon cut-in) or PCI00 (pilot cut-in) entry `entry` into bank 8: resource kind 7 at all three indexes.
void StartCutInLoad(BattleArchiveLoader& loader, bool pilot, int32_t entry);
// A loaded cut-in is shown unmirrored when its header byte 3 is 3 or more and byte 4 is not 0.
bool IsCutInUnmirrored(const BattleArchiveLoader& loader);
// XP00: the target's robot model into bank defender side x 3 + slot, resource kind 8 at index `slot`.
void StartExplosionLoad(BattleArchiveLoader& loader, int defenderSide, int slot, int32_t modelNumber);
// BAR00 loader `index` (0 or 1) into bank 7 + index with its set-up (below): resource kind 9 for the second defence
// form, 10 for a barrier, at the target's robot slot.
void StartBarrierLoad(BattleArchiveLoader& loader, int index);

// BAR00 set-up of a target whose result has a barrier (its row of the barrier table) or else the second defence
// form; `bar00Offset` is the weapon data's BAR00 offset, added when the row's offset flag is set.
// A barrier id without a row loads nothing.
void SetUpBarrierLoader(BattleArchiveLoader& loader, int32_t barrierId, int robotSlot, int32_t bar00Offset);
void SetUpSecondFormLoader(BattleArchiveLoader& loader, int robotSlot);

// The background table of a BG00 entry: per part its 36-byte header and its cells (8 bytes each, width x height).
inline constexpr int kBackgroundParts = 64;  // as many as the stage view has scroll offsets
struct BackgroundTable {
    const uint8_t* data = nullptr;  // null: no table
    uint8_t partCount = 0;
    std::array<const uint8_t*, kBackgroundParts> headers{};
    std::array<const uint8_t*, kBackgroundParts> cells{};
};
// False (the table empty) when the block has more than 64 parts, a part or its cells run past the block, or a part
// has a cell width or height, a column count or a row count of 0 (the zone divides by the cell sizes and walks
// the cells).
bool ParseBackgroundTable(std::span<const uint8_t> block, BackgroundTable& table);
// BG00 entry `entry` into bank 9 + team; its background table goes to that team of the playback's world. The
// table is the package's sub-entry after its animation sets and texture sub-entries (none there: no table).
void StartBackgroundLoad(BattleArchiveLoader& loader, int team, int32_t entry);
// Both teams of the playback's world hold a background table.
bool BothBackgroundsReady();

// A quote record of DNAC5 bound for the quote requests: the record and its tables (null when absent).
struct QuoteSet {
    const uint8_t* data = nullptr;
    const uint8_t* groups = nullptr;
    const uint8_t* candidates = nullptr;
    const uint8_t* conditions = nullptr;
    const uint8_t* overrides = nullptr;
    const uint8_t* lines = nullptr;
    uint8_t groupCount = 0;
    uint8_t conditionCount = 0;
    uint8_t overrideCount = 0;
    uint16_t candidateCount = 0;
    uint32_t lineBytes = 0;
};
// Binds a loaded record. A record of another version than 4, or whose tables do not fit in it, is bound empty: its
// counts and line-table flag are cleared in the loaded data.
void BindQuoteRecord(std::span<uint8_t> record, QuoteSet& quotes);
// The quote record of a team: loads quote set `set` of DNAC5 unless the team holds it already; before a new load the
// team's quotes are empty and its loaded set -1.
struct TeamQuotes {
    BattleArchiveLoader loader;
    int32_t loadedSet = -1;
    int32_t requestedSet = -1;
    QuoteSet quotes;
};
void StartTeamQuoteLoad(TeamQuotes& team, int32_t set);
// True while the team's quote record is loading.
bool PollTeamQuoteLoad(TeamQuotes& team);
void ResetTeamQuotes(TeamQuotes& team);

// A window text table of CMN00 entry 1: count, the string offsets and the string data.
struct WindowTextTable {
    uint32_t count = 0;
    const uint8_t* offsets = nullptr;
    std::span<const uint8_t> strings;
};
inline constexpr int kWindowTextTables = 6;  // skill, barrier, shield, guard, effect names, quote texts
// Takes the table of sub-entry `bytes`; an empty table when its offsets do not fit.
WindowTextTable ReadWindowTextTable(std::span<const uint8_t> bytes);
// String i, or "" when i is past the count or the string does not end inside the table.
std::string_view WindowText(const WindowTextTable& table, uint32_t i);

// The common archive of the language folder: entry 0's package into bank 11 (resource kind 11 at all indexes),
// then entry 1's six window text tables. Entry 0 stays loaded for its registered set.
struct CommonArchiveLoad {
    BattleArchiveLoader package;
    BattleArchiveLoader texts;
    std::array<WindowTextTable, kWindowTextTables> tables{};
    int32_t language = 0;
    uint8_t stage = 0;  // 0 idle or done, 1 the package, 2 the texts
};
// Nothing is loaded for a language index without a folder.
void StartCommonLoad(CommonArchiveLoad& load, int language);
// True while loading.
bool PollCommonLoad(CommonArchiveLoad& load);
void ResetCommonLoad(CommonArchiveLoad& load);

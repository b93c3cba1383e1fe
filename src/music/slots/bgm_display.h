// What the BGM windows show for one assignment target (a global slot, a unit's robot theme, a weapon or the
// replacement of a built-in BGM) and the few stored-value operations they share beyond the slot operations
// (music/slots/bgm_slots.h).
//
// The source of a query (BgmSource): 0 the theme of a unit's robot, 1 global slot 1, 2 global slot 0, 3 a weapon,
// 4 the replacement of a built-in BGM id. A stored value (BgmValue) is a BGM id 0..130, 131 a random pick among the
// selectable BGMs, 132 + g a random pick within group g, or -2, shown with the main-theme label; a user music file in
// the same slot takes precedence in every text.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "music/slots/bgm_settings.h"

struct DrawParam;
struct RobotObject;
struct WeaponRecord;

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kBgmSourceRobotTheme = 0;
inline constexpr int32_t kBgmSourceGlobal1 = 1;
inline constexpr int32_t kBgmSourceGlobal0 = 2;
inline constexpr int32_t kBgmSourceWeapon = 3;
inline constexpr int32_t kBgmSourceReplacement = 4;

inline constexpr int32_t kBgmValueRandomAll = 131;
inline constexpr int32_t kBgmValueFirstGroup = 132;  // 132 + g: random within group g
inline constexpr int32_t kBgmValueMainTheme = -2;

// The palette colour of a built-in title whose music has been replaced.
inline constexpr uint8_t kReplacedTitleColour = 5;

// The slot kind (music/slots/bgm_slots.h) of a source: 0 the robot theme (2), 1 global slot 1, 2 global slot 0, 3, 4 and
// 5 unchanged; -1 outside 0..5.
int32_t SourceToSlotKind(int32_t source);

// ---- stored values ----
// Stores into the robot's theme slot; nothing without robot object, runtime record or theme slot.
void SetRobotThemeValue(const RobotObject* robot, int32_t value);
// The robot definition's default theme BGM through MapBgmToVariant; -1 without unit, robot or definition.
int32_t GetUnitDefaultThemeValue(const vela::mt::Coordinator* unit);
// Value -1 stores the unit's default theme, any other value as given; nothing without the unit's robot object,
// definition or runtime record.
void SetUnitThemeValue(const vela::mt::Coordinator* unit, int32_t value);

namespace WeaponBgm {
// Empties the weapon slot's user file, then stores the value.
void SetValue(const WeaponRecord* weapon, int32_t value);
// The weapon's default BGM through MapBgmToVariant; -1 for no weapon.
int32_t GetDefaultValue(const WeaponRecord* weapon);
}  // namespace WeaponBgm

// ---- display ----
// The title a list row shows for a target: the weapon's when one is given, else the unit's robot theme's, else for a
// preset id below 0 global slot 0 (slot flag set) or 1, else the preset's replacement. A user file gives its tag
// text (custom flag 1, layout 0); otherwise the stored value's text: the random and main-theme labels, or the BGM
// table row's title with its title layout and alternate flag. The out-pointers may be null. Never null.
const char* GetBgmDisplayText(const vela::mt::Coordinator* unit, uint8_t* custom, uint8_t slotFlag, int32_t* layout,
                              const WeaponRecord* weapon, int32_t presetId, uint8_t* alternate);
// The group caption of a target: the custom-music caption for a user file, the random-all caption for 131, else
// the name of the value's group (null while the group table is empty).
const char* GetBgmGroupCaption(int32_t source, const vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                               int32_t presetId);
// Whether a user file is assigned to the target (source 3 without a weapon reads the unit's theme slot).
bool HasCustomBgmFile(int32_t source, const vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                      int32_t presetId);

// 0 the built-in BGM plays as itself (also for values outside 0..130), 1 another BGM replaces it, 2 a user file.
int32_t GetPresetReplacementState(int32_t value);
// For a built-in title (not custom) whose music is replaced: palette colour 5 on the draw parameters, true.
bool ApplyReplacedMarkColour(bool custom, int32_t value, DrawParam* param);
// The alternate version of the id while the content variant is 1 and the id has one; else the id.
int32_t MapBgmToVariant(int32_t id);
// The name (first text) of row g of the group table; row 0 for g outside the table; null while it is empty.
const char* GetBgmGroupName(int32_t group);
// Whether g is a row of the group table (false while it is empty).
bool IsBgmGroupInTable(int32_t group);
// Both absent: true; one absent: false; else whether the record's file name is the file.
bool IsSameUserMusicFile(const BgmSettingsRecord* record, const char* file);
// Copies at most capacity - 1 bytes of whole characters of the source and a terminating zero (nothing for a
// capacity of 0; an empty text for a null source).
void CopyTextBounded(char* destination, const char* source, std::size_t capacity);
// Whether the text layer's language is Korean (built-in titles then draw without outline).
bool IsKoreanFontActive();

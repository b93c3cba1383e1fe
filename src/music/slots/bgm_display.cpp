/*
 * Turns a BGM assignment target into the title, caption and flags that the BGM windows show, and
 * stores theme and weapon values. A query first looks for a user file through SourceFile and only
 * without one resolves the stored value, which is then sorted into random picks, the main theme or
 * a row of the BGM table. Group names come from a runtime table that may still be empty. Default
 * themes pass through MapBgmToVariant, so they follow the content variant.
 */
#include "music/slots/bgm_display.h"

#include "rules/providers/bgm_alternates.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "data/providers/unit_bgm_title.h"

#include "app/progress/language_index.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/runtime_tables.h"
#include "data/windows/bgm_numbers.h"
#include "draw2d/language_files.h"
#include "draw2d/skin/draw_param.h"
#include "data/providers/sys_text.h"

#include <array>
#include <cstring>

namespace {

// Indexed by source. Sources 0 and 2 trade places, so the robot theme is slot kind 2 and global
// slot 0 is kind 0; the rest map to themselves.
constexpr std::array<int32_t, 6> kSourceToSlotKind = {2, 1, 0, 3, 4, 5};
constexpr int32_t kKoreanLanguage = 2;

constexpr const char* kRandomGroupKey = "BTKW_BSTL_RANDOM_GROUP";
constexpr const char* kRandomAllKey = "BTKW_BSTL_RANDOM_ALL";
constexpr const char* kMainThemeKey = "BTKW_RBS_ITEM_MAINTHEME";
constexpr const char* kUnknownTitleKey = "BTKW_BSTL_UNKNOWN_TITLE";
constexpr const char* kCustomCaptionKey = "BTKW_CUSTOMBGM_GROUPNAME";
constexpr const char* kRandomAllCaptionKey = "BTKW_BSTL_RANDOM_ALL_GROUPNAME";

// Line 0 of a system text; "" when the dictionary lacks it.
const char* KeyText(const char* key) {
    const char* text = GetSysText(key, 0);
    return text != nullptr ? text : "";
}

// The definition a robot-kind slot operation takes; null without unit, robot or definition.
const RobotDefinition* ThemeDefinition(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->definition : nullptr;
}

const BgmRow* RowOfValue(int32_t value) { return FindBgmEntryByKey(value); }

// The user file of a source's slot, not made current.
const char* SourceFile(int32_t source, const vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                       int32_t presetId) {
    // A weapon source without a weapon record falls through to the general slot lookup at the end.
    if (source == kBgmSourceWeapon && weapon != nullptr) return GetWeaponSlotFile(weapon, false);
    if (source == kBgmSourceReplacement) return GetReplacementFile(presetId);
    const RobotDefinition* definition = ThemeDefinition(unit);
    // The slot functions take the address of the definition pointer; here it is a local that lives
    // only for the call, and it holds null when there is no unit.
    return GetSlotFile(SourceToSlotKind(source), &definition, false, -1);
}

}  // namespace

int32_t SourceToSlotKind(int32_t source) {
    return source >= 0 && source < static_cast<int32_t>(kSourceToSlotKind.size())
               ? kSourceToSlotKind[static_cast<std::size_t>(source)]
               : -1;
}

void SetRobotThemeValue(const RobotObject* robot, int32_t value) {
    if (robot == nullptr || robot->data == nullptr) return;
    SetRobotThemeBgmId(robot->definition, value);
}

int32_t GetUnitDefaultThemeValue(const vela::mt::Coordinator* unit) {
    const RobotDefinition* definition = ThemeDefinition(unit);
    return definition != nullptr ? MapBgmToVariant(definition->defaultBgm) : -1;
}

void SetUnitThemeValue(const vela::mt::Coordinator* unit, int32_t value) {
    // A non-null definition already proves that the unit and its robot exist, so the runtime
    // record can be read without further checks.
    if (ThemeDefinition(unit) == nullptr || unit->robot->data == nullptr) return;
    // -1 is a request for the default, not a value of its own: it is replaced by the unit's
    // default theme before storing.
    SetRobotThemeValue(unit->robot, value == -1 ? GetUnitDefaultThemeValue(unit) : value);
}

void WeaponBgm::SetValue(const WeaponRecord* weapon, int32_t value) {
    // The file has to go first: a user file in the slot outranks the value, so the new BGM would
    // stay hidden behind it.
    ClearWeaponSlotFile(weapon);
    SetWeaponBgmId(weapon, value);
}

int32_t WeaponBgm::GetDefaultValue(const WeaponRecord* weapon) {
    return MapBgmToVariant(GetWeaponDefaultBgmId(weapon));
}

const char* GetBgmDisplayText(const vela::mt::Coordinator* unit, uint8_t* custom, uint8_t slotFlag, int32_t* layout,
                              const WeaponRecord* weapon, int32_t presetId, uint8_t* alternate) {
    if (alternate != nullptr) *alternate = 0;
    // The most specific target wins: weapon, then unit, then preset. With neither weapon nor unit,
    // preset id 7 keeps the replacement source, while -1 selects a global slot by the flag.
    int32_t source = kBgmSourceReplacement;
    if (weapon != nullptr) {
        source = kBgmSourceWeapon;
    } else if (unit != nullptr) {
        source = kBgmSourceRobotTheme;
    } else if (presetId < 0) {
        source = slotFlag != 0 ? kBgmSourceGlobal0 : kBgmSourceGlobal1;
    }
    const char* file = SourceFile(source, unit, weapon, presetId);
    if (custom != nullptr) *custom = file != nullptr ? 1 : 0;
    if (file != nullptr) {
        if (layout != nullptr) *layout = 0;
        const RobotDefinition* definition = ThemeDefinition(unit);
        const char* text = source == kBgmSourceWeapon        ? GetWeaponSlotTagText(weapon)
                           : source == kBgmSourceReplacement ? GetReplacementTagText(presetId)
                                                             : GetSlotTagText(SourceToSlotKind(source), &definition);
        return text != nullptr ? text : "";
    }
    // Reached only without a user file. The layout is written for random picks and table rows but
    // not for the main-theme and unknown-title labels, so callers should initialise it.
    const int32_t value = ResolveBgmId(source, unit, false, weapon, presetId);
    // Tested before the table lookup because these values are not BGM ids: 131 gets the random-all
    // label, and 134, a pick within group 2, the random-group label.
    if (value >= kBgmValueRandomAll) {
        if (layout != nullptr) *layout = 0;
        return KeyText(value > kBgmValueRandomAll ? kRandomGroupKey : kRandomAllKey);
    }
    if (value == kBgmValueMainTheme) return KeyText(kMainThemeKey);
    const BgmRow* row = RowOfValue(value);
    if (row == nullptr) return KeyText(kUnknownTitleKey);
    if (layout != nullptr) *layout = row->mark;
    if (alternate != nullptr) *alternate = IsAlternateBgmRow(*row) ? 1 : 0;
    return GetBgmRowName(*row);
}

const char* GetUnitBgmTitle(const vela::mt::Coordinator* unit) {
    return GetBgmDisplayText(unit, nullptr, 0, nullptr, nullptr, -1, nullptr);
}

const char* GetBgmGroupCaption(int32_t source, const vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                               int32_t presetId) {
    // Same precedence as in the title: a user file hides the stored value, so caption and title
    // agree.
    if (HasCustomBgmFile(source, unit, weapon, presetId)) return KeyText(kCustomCaptionKey);
    const int32_t value = ResolveBgmId(source, unit, false, weapon, presetId);
    // Answered before the table check, since this caption is a system text and is available even
    // while the group table is empty.
    if (value == kBgmValueRandomAll) return KeyText(kRandomAllCaptionKey);
    if (GetRuntimeTableCount32() <= 0) return nullptr;
    // Group picks carry their group in the value: 134 - 132 names group 2. A plain BGM id takes
    // the group of its table row instead, and an id without a row gives null.
    if (value >= kBgmValueFirstGroup) return GetBgmGroupName(value - kBgmValueFirstGroup);
    const BgmRow* row = RowOfValue(value);
    return row != nullptr ? GetBgmGroupName(row->group) : nullptr;
}

bool HasCustomBgmFile(int32_t source, const vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                      int32_t presetId) {
    return SourceFile(source, unit, weapon, presetId) != nullptr;
}

int32_t GetPresetReplacementState(int32_t value) {
    // Random picks and the main-theme value fall outside the row range and count as not replaced.
    if (value < 0 || value >= kBgmRowCount) return 0;
    if (GetReplacementFile(value) != nullptr) return 2;
    // An id whose replacement is itself is unchanged: 12 mapped to 12 gives 0, 12 mapped to 40
    // gives 1.
    return value != GetReplacementBgmId(value) ? 1 : 0;
}

bool ApplyReplacedMarkColour(bool custom, int32_t value, DrawParam* param) {
    if (custom || param == nullptr || GetPresetReplacementState(value) == 0) return false;
    // The override stays in the parameters after this call. DrawBgmTitle restores the flags it was
    // given, this one included, so the caller has to clear it before drawing a title in the normal
    // colour.
    param->flags |= drawflag::kPaletteOverride;
    param->paletteIndex = kReplacedTitleColour;
    return true;
}

int32_t MapBgmToVariant(int32_t id) {
    // Negative ids such as -1 for "no BGM" pass through unchanged and never reach the alternate
    // lookup.
    if (GetContentVariantFlag(GetPlatformInfo()) != 1 || id < 0) return id;
    const int32_t alternate = GetBgmAlternateId(id);
    return alternate != -1 ? alternate : id;
}

const char* GetBgmGroupName(int32_t group) {
    const int32_t count = GetRuntimeTableCount32();
    const ProductNameRow* first = GetRuntimeTableFirst32();
    if (count <= 0 || first == nullptr) return nullptr;
    // An index outside the table falls back to row 0, so a caller that must tell a real group from
    // the fallback asks IsBgmGroupInTable first.
    const ProductNameRow& row = first[group >= 0 && group < count ? group : 0];
    return MasterText(row.texts[0]);
}

bool IsBgmGroupInTable(int32_t group) {
    return group >= 0 && group < GetRuntimeTableCount32() && GetRuntimeTableFirst32() != nullptr;
}

bool IsSameUserMusicFile(const BgmSettingsRecord* record, const char* file) {
    if (record == nullptr || file == nullptr) return record == nullptr && file == nullptr;
    // The comparison is bounded by the record's path array, so it never reads past it even when
    // the path fills it without a terminating zero.
    return std::strncmp(record->path, file, sizeof record->path) == 0;
}

void CopyTextBounded(char* destination, const char* source, std::size_t capacity) {
    if (destination == nullptr || capacity == 0) return;
    const std::size_t size = source != nullptr ? std::strlen(source) : 0;
    // One byte is reserved for the terminator and a character that would be cut is dropped whole.
    // With capacity 8, six ASCII letters followed by a three-byte character copy 6 bytes, and the
    // zero goes to index 6.
    const std::size_t length = source != nullptr ? utf8::WholeCharacterPrefix(source, size, capacity - 1) : 0;
    if (length > 0) std::memcpy(destination, source, length);
    destination[length] = '\0';
}

bool IsKoreanFontActive() { return GetLanguage() == kKoreanLanguage; }

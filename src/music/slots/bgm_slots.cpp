/*
 * Keeps the table that says which BGM or user music file plays in which case, and remembers the
 * file last picked from it. Callers name an entry by kind, robot, weapon or built-in id; a lookup
 * turns that into a slot number, -1 for none, and shared helpers then read or write the slot. File
 * writes meet in PutFile, which also makes the slot current. A full reset has to empty the table
 * before it writes the defaults from the master data.
 */
#include "music/slots/bgm_slots.h"

#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "music/library/user_music_library.h"

#include "app/progress/language_index.h"
#include "base/memory.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "rules/script_rules/roster_summary.h"

#include <cstring>
#include <span>

namespace {

// Theme 1060 gives slot 1061, the last one of the array.
constexpr int32_t kMaxRobotTheme = kBgmAssignmentSlotCount - 2;  // slot t + 1 must lie below 1062

// file points into the slot table and is no copy, so a later write to that slot shows through it,
// and emptying the slot alone leaves the pointer set to an empty text.
struct CurrentBgmFile {
    const char* file = nullptr;
    int32_t slot = -1;
};

CurrentBgmFile g_currentBgmFile;
// Static storage: the arrays are 800 KB.
BgmAssignmentSlots g_bgmAssignmentSlots{};

bool IsSlotNumber(int32_t slot) { return slot >= 0 && slot < kBgmAssignmentSlotCount; }

// n = 169 gives 892 + 169 = 1061, the last slot, so the range check on n also keeps the array
// index in range.
int32_t ReplacementSlot(int32_t n) { return n >= 0 && n < kReplacementCount ? kFirstReplacementSlot + n : -1; }

char* FileOf(int32_t slot) { return GetBgmAssignmentSlots().files[slot]; }
char* TagOf(int32_t slot) { return GetBgmAssignmentSlots().tags[slot]; }
// The ids are stored as the 16-bit values the save data holds; they read as signed numbers.
int32_t IdOf(int32_t slot) { return static_cast<int16_t>(GetBgmAssignmentSlots().ids[slot]); }
// The id is cut to 16 bits: -1 is stored as 65535 and IdOf reads it back as -1, while 40000 would
// come back as -25536.
void StoreId(int32_t slot, int32_t id) {
    GetBgmAssignmentSlots().ids[slot] = static_cast<uint16_t>(static_cast<int16_t>(id));
}

void EmptyFile(int32_t slot) { std::memset(FileOf(slot), 0, kSlotFileSize); }
void EmptyFileAndTag(int32_t slot) {
    EmptyFile(slot);
    std::memset(TagOf(slot), 0, kSlotTagSize);
}

const char* SlotFileOrNull(int32_t slot) { return slot >= 0 && FileOf(slot)[0] != '\0' ? FileOf(slot) : nullptr; }

void MakeCurrent(int32_t slot) {
    g_currentBgmFile.file = FileOf(slot);
    g_currentBgmFile.slot = slot;
}

const char* FindSlotFile(int32_t slot, bool select) {
    // Clearing comes first, so a selecting call that finds no file leaves no current file from an
    // earlier call behind.
    if (select) ClearCurrentBgmFile();
    const char* file = SlotFileOrNull(slot);
    if (file != nullptr && select) MakeCurrent(slot);
    return file;
}

// The slot whose file entry begins at `file`; -1 for a text that lies elsewhere.
int32_t SlotOfFile(const char* file) {
    // The addresses are compared as integers because ordering pointers to unrelated objects has no
    // guaranteed result in C++. Offset 520 is the start of slot 2; offset 521 lies inside its text
    // and gives -1.
    const auto first = reinterpret_cast<std::uintptr_t>(GetBgmAssignmentSlots().files[0]);
    const auto at = reinterpret_cast<std::uintptr_t>(file);
    if (at < first || at >= first + sizeof(BgmAssignmentSlots::files)) return -1;
    const std::uintptr_t offset = at - first;
    return offset % kSlotFileSize == 0 ? static_cast<int32_t>(offset / kSlotFileSize) : -1;
}

// The length of a file name that fits a slot; 0 for an empty, missing or too long name.
std::size_t FittingNameLength(const char* name) {
    if (name == nullptr) return 0;
    // A length of 260 means no terminator was found within the entry, so the longest accepted name
    // has 259 bytes and leaves room for the zero.
    const std::size_t length = strnlen(name, kSlotFileSize);
    return length < static_cast<std::size_t>(kSlotFileSize) ? length : 0;
}

// Every write of a file first empties the whole entry.
bool PutFile(int32_t slot, const char* file, const char* tag) {
    const std::size_t length = FittingNameLength(file);
    if (slot < 0 || length == 0) return false;
    char* target = FileOf(slot);
    if (file != target) {
        // The source may overlap the target, for instance as a pointer into the middle of the same
        // entry, so the name is saved before the entry is emptied.
        char name[kSlotFileSize];
        std::memcpy(name, file, length);
        std::memset(target, 0, kSlotFileSize);
        std::memcpy(target, name, length);
    }
    char* targetTag = TagOf(slot);
    // A null tag empties the text; the slot's own tag is left alone. The zeroed buffer and the
    // limit of 511 bytes keep the stored text terminated even when the source fills all 512.
    if (tag != targetTag) {
        char title[kSlotTagSize] = {};
        if (tag != nullptr) std::memcpy(title, tag, strnlen(tag, kSlotTagSize - 1));
        std::memcpy(targetTag, title, kSlotTagSize);
    }
    MakeCurrent(slot);
    return true;
}

bool PutRecord(int32_t slot, const BgmSettingsRecord* record) {
    return record != nullptr && PutFile(slot, record->path, record->tag);
}

// When sourceFile is the target slot's own non-empty file, PutFile gets the slot's own file and
// tag pointers, changes neither text and only makes the slot current.
bool PutCopy(int32_t slot, const char* sourceFile) {
    if (slot < 0) return false;
    const int32_t source = SlotOfFile(sourceFile);
    return PutFile(slot, sourceFile, source >= 0 ? TagOf(source) : nullptr);
}

// Theme 0 has to be refused here, since 0 + 1 would name global slot 1.
int32_t ThemeSlot(int32_t theme) { return theme >= 1 && theme <= kMaxRobotTheme ? theme + 1 : -1; }

int32_t ReadId(int32_t slot) { return slot >= 0 ? IdOf(slot) : -1; }
void WriteId(int32_t slot, int32_t id) {
    if (slot >= 0) StoreId(slot, id);
}

// Every slot empty with id 0, then the global slots' and the replacements' defaults.
void EmptySlotsToDefaults() {
    // Zeroing comes first because it would wipe the ids that the two resets store. It also clears
    // the tag texts, which those resets leave alone.
    ZeroSparingPages(&g_bgmAssignmentSlots, sizeof g_bgmAssignmentSlots);  // pages of empty slots stay unwritten
    ResetGlobalSlots();
    ResetBgmReplacements();
}

// From the start the slots are in the state of a reset without master data.
[[maybe_unused]] const bool kSlotsStartAtDefaults = (EmptySlotsToDefaults(), true);

std::span<WeaponRow> WeaponRowsOf(int32_t robotId) {
    WeaponSet* set = FindWeaponOneRecord(robotId);
    // A negative count must not reach the cast, where -1 would become a huge size.
    if (set == nullptr || set->entries == nullptr || set->count <= 0) return {};
    return {set->entries, static_cast<std::size_t>(set->count)};
}

}  // namespace

BgmAssignmentSlots& GetBgmAssignmentSlots() { return g_bgmAssignmentSlots; }

int32_t GetBgmAssignmentSlot(int32_t slot) { return IsSlotNumber(slot) ? IdOf(slot) : -1; }

int32_t GetRobotThemeSlot(const RobotDefinition* robot) { return robot != nullptr ? ThemeSlot(robot->bgmNumber) : -1; }
int32_t GetRobotThemeSlot(const RobotDefinition* const* robot) {
    return robot != nullptr ? GetRobotThemeSlot(*robot) : -1;
}

int32_t GetWeaponBgmSlot(const WeaponRecord* weapon) {
    if (weapon == nullptr || weapon->bgmNumber <= 0) return -1;
    // Number 730 gives slot 891, right below the replacements; 901 would give 1062 and is refused.
    const int32_t slot = weapon->bgmNumber + kFirstWeaponBgmSlot;
    return IsSlotNumber(slot) ? slot : -1;
}

int32_t GetSlotOfKind(int32_t kind, const RobotDefinition* const* robot, int32_t slot) {
    switch (kind) {
        case kSlotKindGlobal0: return 0;
        case kSlotKindGlobal1: return 1;
        case kSlotKindNumber: return IsSlotNumber(slot) ? slot : -1;
        default: return kind >= kSlotKindRobot && kind < kSlotKindNumber ? GetRobotThemeSlot(robot) : -1;
    }
}

const char* GetSlotFile(int32_t kind, const RobotDefinition* const* robot, bool select, int32_t slot) {
    return FindSlotFile(GetSlotOfKind(kind, robot, slot), select);
}

bool ClearSlotFile(int32_t kind, const RobotDefinition* const* robot) {
    // No slot number is passed on, so kind 5 finds no slot here and the call returns false.
    const int32_t slot = GetSlotOfKind(kind, robot, -1);
    if (slot < 0) return false;
    EmptyFileAndTag(slot);
    return true;
}

bool CopySlotFile(int32_t kind, const char* sourceFile, const RobotDefinition* const* robot, int32_t slot) {
    return PutCopy(GetSlotOfKind(kind, robot, slot), sourceFile);
}

bool SetSlotFromRecord(int32_t kind, const BgmSettingsRecord* record, const RobotDefinition* const* robot,
                       int32_t slot) {
    return PutRecord(GetSlotOfKind(kind, robot, slot), record);
}

const char* GetSlotTagText(int32_t kind, const RobotDefinition* const* robot) {
    const int32_t slot = GetSlotOfKind(kind, robot, -1);
    return slot >= 0 ? TagOf(slot) : nullptr;
}

int32_t GetGlobalSlot0BgmId() { return IdOf(0); }
int32_t GetGlobalSlot1BgmId() { return IdOf(1); }
void SetGlobalSlot0BgmId(int32_t id) { StoreId(0, id); }
void SetGlobalSlot1BgmId(int32_t id) { StoreId(1, id); }

void ResetGlobalSlots() {
    EmptyFile(0);
    EmptyFile(1);
    StoreId(0, kGlobalSlot0DefaultBgm);
    StoreId(1, kGlobalSlot1DefaultBgm);
}

int32_t GetRobotThemeBgmId(const RobotDefinition* robot) { return ReadId(GetRobotThemeSlot(robot)); }
int32_t GetRobotAssignedBgm(const RobotObject* robot) {
    return robot != nullptr ? GetRobotThemeBgmId(robot->definition) : -1;
}
int32_t GetRobotThemeBgmId(const RobotDefinition* const* robot) { return ReadId(GetRobotThemeSlot(robot)); }
void SetRobotThemeBgmId(const RobotDefinition* robot, int32_t id) { WriteId(GetRobotThemeSlot(robot), id); }
void SetRobotThemeBgmId(const RobotDefinition* const* robot, int32_t id) { WriteId(GetRobotThemeSlot(robot), id); }

const char* GetWeaponSlotFile(const WeaponRecord* weapon, bool select) {
    return FindSlotFile(GetWeaponBgmSlot(weapon), select);
}

const char* GetWeaponSlotTagText(const WeaponRecord* weapon) {
    const int32_t slot = GetWeaponBgmSlot(weapon);
    return slot >= 0 ? TagOf(slot) : nullptr;
}

int32_t GetWeaponBgmId(const WeaponRecord* weapon) { return ReadId(GetWeaponBgmSlot(weapon)); }
int32_t GetSettingsObjectBgm(const WeaponRecord* weapon) { return GetWeaponBgmId(weapon); }
void SetWeaponBgmId(const WeaponRecord* weapon, int32_t id) { WriteId(GetWeaponBgmSlot(weapon), id); }

bool ClearWeaponSlotFile(const WeaponRecord* weapon) {
    const int32_t slot = GetWeaponBgmSlot(weapon);
    if (slot < 0) return false;
    EmptyFileAndTag(slot);
    return true;
}

bool SetWeaponSlotFromRecord(const WeaponRecord* weapon, const BgmSettingsRecord* record) {
    return PutRecord(GetWeaponBgmSlot(weapon), record);
}

bool CopyWeaponSlotFile(const WeaponRecord* weapon, const char* sourceFile) {
    return PutCopy(GetWeaponBgmSlot(weapon), sourceFile);
}

int32_t GetWeaponDefaultBgmId(const WeaponRecord* weapon) { return weapon != nullptr ? weapon->defaultBgm : -1; }

void ResolveBgmAssignment(int32_t n, const char** file, int32_t* id) {
    const int32_t slot = ReplacementSlot(n);
    if (file != nullptr) *file = SlotFileOrNull(slot);
    // An n without a slot passes through as its own id, so 200 stays 200.
    if (id != nullptr) *id = slot >= 0 ? IdOf(slot) : n;
}

int32_t GetReplacementBgmId(int32_t n) { return ReadId(ReplacementSlot(n)); }
const char* GetReplacementFile(int32_t n) { return SlotFileOrNull(ReplacementSlot(n)); }

const char* GetReplacementTagText(int32_t n) {
    // The bound is the row count of the BGM table, not the replacement count, so an n that has a
    // slot but no table row gives null.
    return n >= 0 && n < kBgmRowCount ? TagOf(kFirstReplacementSlot + n) : nullptr;
}

void ClearReplacementFile(int32_t n) {
    const int32_t slot = ReplacementSlot(n);
    if (slot >= 0) EmptyFile(slot);
}

void ClearBgmReplacement(int32_t n, int32_t id) {
    const int32_t slot = ReplacementSlot(n);
    if (slot >= 0) {
        EmptyFile(slot);
        StoreId(slot, id);
    }
    ClearCurrentBgmFile();
}

bool SetReplacementFromRecord(int32_t n, const BgmSettingsRecord* record) {
    return PutRecord(ReplacementSlot(n), record);
}

void ResetBgmReplacements() {
    for (int32_t n = 0; n < kReplacementCount; ++n) {
        EmptyFile(kFirstReplacementSlot + n);
        // Storing n as its own id is the unreplaced state: the chooser marks a row as replaced
        // when the two differ.
        StoreId(kFirstReplacementSlot + n, n);
    }
}

// A number outside the table becomes -1 first, because FindSlotFile does not check the upper end;
// the current file is cleared in that case too.
const char* SelectSlotFile(int32_t slot) { return FindSlotFile(IsSlotNumber(slot) ? slot : -1, true); }
const char* GetCurrentBgmFile() { return g_currentBgmFile.file; }
int32_t GetCurrentBgmSlot() { return g_currentBgmFile.slot; }
bool HasCurrentBgmFile() { return g_currentBgmFile.file != nullptr; }
void ClearCurrentBgmFile() { g_currentBgmFile = {}; }

void ApplyDefaultRobotBgm() {
    RobotDefinition* begin = nullptr;
    RobotDefinition* end = nullptr;
    if (rask::mt::DataOfRuntimeBuild::Instance()->GetRobotTable(begin, end)) {
        for (const RobotDefinition* robot = begin; robot != end; ++robot) {
            const int32_t theme = GetRobotThemeSlot(robot);
            if (theme < 0) continue;
            // The file has to go, because a file takes precedence over the id set next.
            EmptyFile(theme);
            StoreId(theme, robot->defaultBgm);
            for (const WeaponRow& row : WeaponRowsOf(robot->robotId)) {
                const int32_t slot = GetWeaponBgmSlot(&row.record);
                if (slot < 0) continue;
                EmptyFile(slot);
                StoreId(slot, row.record.defaultBgm);
            }
        }
    }
    // Comes after the loop, which overwrites the ids of the slots it visits.
    if (GetContentVariantFlag(GetPlatformInfo()) == 1) RemapPilotAndRobotBgm();
}

void ResetBgmSettings() {
    ClearUserMusicLibrary();
    ClearCurrentBgmFile();
    // Zeroes the whole table, so the master data defaults have to follow it. The current file is
    // cleared before, since it points into this table.
    EmptySlotsToDefaults();
    ApplyDefaultRobotBgm();
}

bool SameText(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return std::strcmp(a, b) == 0;
}

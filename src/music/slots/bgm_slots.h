// The BGM assignment slots: which music plays for the two global occasions, for each robot theme, for each weapon
// and in place of each built-in BGM id. A slot holds a BGM id (a table id, 131 any selectable BGM, 132 + g one of
// group g) and, optionally, a user music file with the title it had in the library; a file takes precedence.
//
// Slots (BgmAssignmentSlots, music/slots/bgm_settings.h):
//   0, 1         the global slots (123 and 103 after a reset)
//   t + 1        the theme of robots whose theme number (RobotDefinition::bgmNumber) is t, 1..1060
//   w + 161      the music of weapons whose BGM number (WeaponRecord::bgmNumber) is w, 1..730 in the master data
//                (numbers up to 900 still fall inside the array, on replacement slots)
//   892 + n      the replacement of built-in BGM id n, 0..169 (n after a reset)
// Theme 0 and weapon number 0 mean none: such a robot or weapon has no slot, nor does a number whose slot would lie
// at 1062 or beyond. Where no slot exists reads give -1 or null and writes do nothing.
//
// The operations that take a slot kind select the slot by it: 0 and 1 the global slots, 2, 3 and 4 the theme slot of
// the robot given by reference (the address of a pointer to its master record), 5 the slot number given explicitly.
// A robot reference is read only for kinds 2 to 4 and the slot number only for kind 5.
//
// The current file remembers the file that the last selecting call found (its text inside the slots and the slot
// number), for the battle music to hand its slot to the event layer's BGM request.
//
// Main thread only.
#pragma once
#include "music/slots/bgm_settings.h"

#include <cstdint>

struct RobotDefinition;
struct WeaponRecord;

inline constexpr int32_t kSlotKindGlobal0 = 0;
inline constexpr int32_t kSlotKindGlobal1 = 1;
inline constexpr int32_t kSlotKindRobot = 2;  // 3 and 4 too
inline constexpr int32_t kSlotKindNumber = 5;

inline constexpr int32_t kFirstWeaponBgmSlot = 161;  // slot of weapon number w: w + 161
inline constexpr int32_t kFirstReplacementSlot = 892;
inline constexpr int32_t kReplacementCount = 170;
inline constexpr int32_t kSlotFileSize = 260;
inline constexpr int32_t kSlotTagSize = 512;
inline constexpr int16_t kGlobalSlot0DefaultBgm = 123;
inline constexpr int16_t kGlobalSlot1DefaultBgm = 103;

// Slot numbers; -1 for none.
int32_t GetRobotThemeSlot(const RobotDefinition* robot);
int32_t GetRobotThemeSlot(const RobotDefinition* const* robot);
int32_t GetWeaponBgmSlot(const WeaponRecord* weapon);
// The slot a kind selects; -1 for none (a robot kind without robot or theme slot, a slot number outside 0..1061).
int32_t GetSlotOfKind(int32_t kind, const RobotDefinition* const* robot, int32_t slot);

// ---- slots chosen by kind ----
// The slot's file; null when it is empty or the kind gives no slot. With `select` the current file is cleared first
// and a found file becomes current.
const char* GetSlotFile(int32_t kind, const RobotDefinition* const* robot, bool select, int32_t slot);
// Empties the slot's file and tag text; false when the kind gives no slot.
bool ClearSlotFile(int32_t kind, const RobotDefinition* const* robot);
// Puts `sourceFile`, a file that lies in another slot (a pointer a slot getter returned), into the chosen slot
// together with that slot's tag text, and makes the chosen slot current. A file that lies in no slot comes without
// a tag text. False when the kind gives no slot or the file is empty or 260 bytes or longer. The slot's id stays.
bool CopySlotFile(int32_t kind, const char* sourceFile, const RobotDefinition* const* robot, int32_t slot);
// Puts a library record's file name and title into the chosen slot and makes it current; false when the kind gives
// no slot, the record is null or its name is empty or unterminated. The slot's id stays.
bool SetSlotFromRecord(int32_t kind, const BgmSettingsRecord* record, const RobotDefinition* const* robot,
                       int32_t slot);
// The slot's 512-byte tag text; null when the kind gives no slot.
const char* GetSlotTagText(int32_t kind, const RobotDefinition* const* robot);

// ---- global slots ----
int32_t GetGlobalSlot0BgmId();
int32_t GetGlobalSlot1BgmId();
void SetGlobalSlot0BgmId(int32_t id);
void SetGlobalSlot1BgmId(int32_t id);
// Empties both files; ids 123 and 103.
void ResetGlobalSlots();

// ---- robot themes (a record or a reference to one) ----
int32_t GetRobotThemeBgmId(const RobotDefinition* robot);
int32_t GetRobotThemeBgmId(const RobotDefinition* const* robot);
void SetRobotThemeBgmId(const RobotDefinition* robot, int32_t id);
void SetRobotThemeBgmId(const RobotDefinition* const* robot, int32_t id);

// ---- weapons (slot w + 161), by the rules of their kind-based counterparts ----
const char* GetWeaponSlotFile(const WeaponRecord* weapon, bool select);
const char* GetWeaponSlotTagText(const WeaponRecord* weapon);
int32_t GetWeaponBgmId(const WeaponRecord* weapon);
void SetWeaponBgmId(const WeaponRecord* weapon, int32_t id);
bool ClearWeaponSlotFile(const WeaponRecord* weapon);
bool SetWeaponSlotFromRecord(const WeaponRecord* weapon, const BgmSettingsRecord* record);
bool CopyWeaponSlotFile(const WeaponRecord* weapon, const char* sourceFile);
// The weapon's default BGM id from its own record; -1 for a null weapon.
int32_t GetWeaponDefaultBgmId(const WeaponRecord* weapon);

// ---- replacements of built-in BGM id n (slot 892 + n); n outside 0..169 has none ----
// The id stored for n and its file (null when empty). Without a slot: n itself and null.
void ResolveBgmAssignment(int32_t n, const char** file, int32_t* id);
// -1 without a slot.
int32_t GetReplacementBgmId(int32_t n);
const char* GetReplacementFile(int32_t n);
// Null unless n is 0..130.
const char* GetReplacementTagText(int32_t n);
void ClearReplacementFile(int32_t n);
// Empties the file, stores `id` and clears the current file (the player picked a built-in BGM as the replacement).
void ClearBgmReplacement(int32_t n, int32_t id);
// Puts the record's file name and title into the slot and makes it current; the id stays. False as SetSlotFromRecord.
bool SetReplacementFromRecord(int32_t n, const BgmSettingsRecord* record);
// Empties every replacement file; the id of n back to n.
void ResetBgmReplacements();

// ---- the current file ----
// Clears the current file, then makes the slot's file current when the slot has one; that file or null (also for
// a slot number outside 0..1061).
const char* SelectSlotFile(int32_t slot);
const char* GetCurrentBgmFile();
int32_t GetCurrentBgmSlot();  // -1 when none
bool HasCurrentBgmFile();
void ClearCurrentBgmFile();

// ---- the whole model ----
// The robot and weapon slots from the master data: for each robot with a theme slot, in table order, the slot's
// file is emptied and its id becomes the robot's default BGM id; likewise each weapon with a slot of that robot's
// weapon list, in list order (robots without a theme slot are skipped with their weapons). Tag texts stay. Several
// robots or weapons may share a number: the last one sets the id. With content variant 1 the unit rules' BGM remap
// follows.
void ApplyDefaultRobotBgm();
// Byte-wise equality of two zero-terminated texts; null equals only null.
bool SameText(const char* a, const char* b);

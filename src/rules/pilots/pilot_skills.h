// A pilot's skills: up to 30 slots. Slots 0..7 may come from the pilot's definition (learned as its level passes
// the thresholds of a master "skill" row); further skills and extra levels are bought in the skill program. Of the
// three arrays of the pilot record only the program entries are primary: the definition and effective entries are
// rebuilt from them and the definition, and the effective entries are what the effect engine and every query read.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/windows/slot_views.h"
#include "data/unit_rules.h"

struct EffectSubject;

inline constexpr int32_t kPilotSkillSlotCount = 30;
inline constexpr int32_t kDefinitionSkillSlotCount = 8;
inline constexpr int32_t kSkillTextSize = 512;

// Slots 0..7 whose definition "skill" row exists and has a non-zero first skill id.
bool IsDefinitionSkillSlot(const PilotObject* pilot, int32_t slot);
// A definition slot, or one whose effective id is non-zero.
bool IsSkillSlotUsed(const PilotObject* pilot, int32_t slot);

// The skill id definition slot `slot` grants at the pilot level (0: none yet, or no definition skill there).
int32_t GetDefinitionLearnedSkillId(const PilotDefinition* definition, int32_t slot, int32_t level);

// Rebuilds the definition and effective entries from the definition and the program entries; a program entry whose
// group contradicts its definition slot's skill is erased.
void RebuildSkillSlots(PilotData* data, const PilotDefinition* definition);
// The same for the subject's pilot, with the skill-level override of its abilities (effect type 26) applied to the
// first definition skill of the override's group; the subject's cached context is dropped afterwards.
void RebuildSkillSlotsOfSubject(EffectSubject& subject);
// The subject form for the unit of the pilot among the director's units (nothing when none holds it).
void RebuildPilotSkillSlots(PilotObject* pilot);
// The override as the full rebuild applies it: to the first definition slot of the override's group.
void ApplySkillLevelOverride(EffectSubject& subject, PilotData* data, const PilotDefinition* definition);

// The unit of the pilot (or, for a null pilot, the first unit with the pilot id) among the director's units gets its
// skill slots rebuilt and its kill rank recomputed; a pilot given by id whose definition has flag 0x40000 is left
// alone.
void RefreshPilotSkillsAndKillRank(PilotObject* pilot, int32_t pilotId);

// Skills, spirit slots, the override, spirit costs, then the pilot's values from the definition.
void RebuildPilotFromDefinition(EffectSubject& subject);
// The six spirit slots' kinds and costs from the definition; a slot with a kind is learned at its learning level.
void ResetSpiritSlotsFromDefinition(PilotData* data, const PilotDefinition* definition);
// Each cost becomes max(1, (p + 100) x cost / 100) for the subject's SP-cost percent p when p is non-zero.
void ApplySpiritCostPercent(EffectSubject& subject, PilotData* data);
// Both of the above for every unit of the director's lists that the unit filter takes.
void RefreshAllSpiritSlots();

// The level of the pilot's skill of the group (walking the used slots); 0 when none.
int32_t GetPilotSkillLevelByGroup(const PilotObject* pilot, int32_t group);
int32_t GetUnitPilotSkillLevelByGroup(const vela::mt::Coordinator* unit, int32_t group);
// The radius of the unit's skill area (the area its pilot's commanding skill, skill 87's group, reaches): the skill's
// level plus 1; 0 without the skill or a unit.
int32_t GetUnitSkillAreaRange(const vela::mt::Coordinator* unit);
// The slot whose effective skill is of the group; -1 when none before the first unused slot.
int32_t FindSkillSlotOfGroup(const PilotObject* pilot, int32_t group);
// The effective level in that slot; 0 when none.
int32_t GetPilotSkillLevelOfGroup(const PilotObject* pilot, int32_t group);
int32_t GetUnitSkillLevelOfGroup(const vela::mt::Coordinator* unit, int32_t group);
// Whether an effective entry (walking the filled ones from slot 0) holds a skill of the group.
bool PilotHasSkillGroup(const PilotObject* pilot, int32_t group);
// The group of the slot's effective skill is none of the skill program's 39 (false without pilot runtime record or
// for a slot outside 0..29).
bool IsSkillSlotOutsideProgram(const PilotObject* pilot, int32_t slot);
// The first slot that is neither a definition slot nor filled; -1 when none.
int32_t FindFreeSkillSlot(const PilotObject* pilot);
int32_t CountFilledSkillSlots(const PilotObject* pilot);

struct DefinitionSkillLevel {
    int32_t base;   // the level of the definition's skill id of the group
    int32_t steps;  // thresholds reached at the pilot level, less 1
};
// The level the definition grants for the group at pilot level `level` (base + steps); 0 when no definition slot
// holds the group.
int32_t GetDefinitionSkillLevel(const PilotObject* pilot, int32_t group, int32_t level, DefinitionSkillLevel& out);
// Levels of the group still purchasable in the skill program.
int32_t GetSkillProgramRoom(const PilotObject* pilot, int32_t group);

// Whether some used slot's skill has a clause whose conditions all hold now.
bool HasActiveSkill(EffectSubject& subject);
// The same in the effect context of the squad and the unit.
bool IsSkillActiveInSquadOf(rask::mt::TagDun* tag, vela::mt::Coordinator* unit);
// Appends the units of the source whose pilot holds the group; the number added, -1 for a group of 50 or more.
int32_t CollectUnitsWithSkillGroup(CoordinatorListMng& out, int32_t group, const CoordinatorListMng& source);

// Which of the skill groups 0..49 the pilots of a unit list hold, with each group's name (group 0's name for the
// groups nobody holds).
inline constexpr int32_t kSkillPresenceGroups = 50;
struct SkillGroupPresenceRecord {
    const char* titles[kSkillPresenceGroups];
    bool found[kSkillPresenceGroups];
};
// Over the units of `list` (the director's units when null); with `remap`, entry i asks about group remap[i] and a
// remapped group above 49 ends that unit's pass.
void SkillGroupPresence(SkillGroupPresenceRecord& record, const int32_t* remap, const CoordinatorListMng* list);

// Texts through the scene text table (a key the table lacks is written as the key).
// The slot's title: the learned skill's name or the bought group's name with "Com_Plus" and "Num_<k>" for k bought
// levels; "Com_Q7" for a definition slot not yet learned, "Com_Blank" for an empty one; false (with "Com_Bar11")
// without a pilot, runtime data or a slot above 29.
bool GetSkillSlotDisplayText(std::span<char, kSkillTextSize> out, const PilotObject* pilot, int32_t slot);
// The thirty skill-slot records of the unit's pilot: the effective level, state 1 while the skill's conditions hold,
// the empty flag for an empty slot, and the slot's title. False (records cleared) without pilot runtime record.
bool BuildSkillSlotViews(vela::mt::Coordinator* unit, std::span<SlotTextRecord, kPilotSkillSlotCount> out);
// The description of the slot's effective skill (row 0's, "Com_Bar7", for an empty slot or an id without a row).
void GetSkillSlotDescriptionText(const vela::mt::Coordinator* unit, int32_t slot, std::span<char, kSkillTextSize> out);
// Group key texts for groups below 60; null (nothing written) otherwise. Shared buffers where nothing is passed.
const char* GetSkillIdNameText(int32_t id);
const char* GetSkillNameText(int32_t group);
const char* GetSkillProgramText(int32_t group, int32_t line, std::span<char, kSkillTextSize> out);
const char* GetSkillProgramTextKey(int32_t group);
const char* GetSkillKeyText2(int32_t group, int32_t line, std::span<char, kSkillTextSize> out);

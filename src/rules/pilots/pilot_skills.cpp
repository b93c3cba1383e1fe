/*
 * Derives a pilot's skill slots and answers questions about them. A rebuild combines, slot by
 * slot, the skill the definition grants at the current level, an optional type-26 override and the
 * levels bought in the skill program, and stores the result in the pilot's data. Lookups such as
 * PilotHasSkill and HasActiveSkill read the stored slots, so after a change of level or bought
 * levels they need a rebuild to see it. Spirit slots follow a similar path: reset from the
 * definition, then priced by the cost percentage.
 */
#include "rules/pilots/pilot_skills.h"

#include <algorithm>
#include <cstring>

#include "data/master/runtime_build.h"
#include "rules/providers/text_table.h"
#include "rules/providers/unit_filter.h"
#include "rules/effects/effect_params.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/pilots/pilot_values.h"
#include "rules/tables/skill_tables.h"

namespace {

using vela::mt::Coordinator;

// Bit 1 of an entry's flags, cleared by each rebuild while the other flag bits are kept.
constexpr uint8_t kSkillRebuildFlag = 0x02;
constexpr int32_t kSkillThresholdCount = 9;
constexpr int32_t kMaxPilotLevel = 99;
constexpr int32_t kSkillGroupLimit = 50;
// Bits 0, 1, 2, 11 and 63, which select the units whose spirit slots RefreshAllSpiritSlots renews.
constexpr uint64_t kSpiritRefreshMask = 0x8000000000000807ull;
constexpr int32_t kSpiritSlotCount = 6;

// The definition's "skill" row of a definition slot; null for a row number outside the table.
const SkillRow* DefinitionSkillRow(const PilotDefinition* definition, int32_t slot) {
    if (definition == nullptr || slot < 0 || slot >= kDefinitionSkillSlotCount) return nullptr;
    SkillRow* begin = nullptr;
    SkillRow* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetSkillTable(begin, end) || begin == nullptr) return nullptr;
    const uint16_t row = definition->skillRows[slot];
    return row < end - begin ? &begin[row] : nullptr;
}

// Leading thresholds the level reaches.
int32_t ThresholdsReached(const SkillRow& row, int32_t level) {
    // Counting stops at the first threshold above the level, so the row must be in ascending
    // order. Thresholds 1, 10, 20 and level 15 give 2.
    int32_t n = 0;
    while (n < kSkillThresholdCount && row.thresholds[n] <= level) ++n;
    return n;
}

int32_t LevelOfId(int32_t id) { return FindSkillLevelRow(id).level; }

bool HasData(const PilotObject* pilot) { return pilot != nullptr && pilot->data != nullptr; }

// skillProgram is left out on purpose: bought levels are input to the rebuild and could not be
// derived again.
void ClearDerivedEntries(PilotData& data) {
    for (SkillEntry& entry : data.definitionSkills) {
        entry.id = 0;
        entry.level = 0;
        entry.flags = static_cast<uint8_t>(entry.flags & ~kSkillRebuildFlag);
    }
    for (SkillEntry& entry : data.effectiveSkills) {
        entry.id = 0;
        entry.level = 0;
        entry.flags = static_cast<uint8_t>(entry.flags & ~kSkillRebuildFlag);
    }
}

// The rebuild with an optional type-26 override (used once, on the first definition skill of its group).
void Rebuild(PilotData& data, const PilotDefinition* definition, const EffectAccumulator* override) {
    ClearDerivedEntries(data);
    // Starting as used when there is no override keeps the null pointer from being read below.
    bool overrideUsed = override == nullptr;
    for (int32_t slot = 0; slot < kPilotSkillSlotCount; ++slot) {
        // Slots beyond the definition's own have no learned skill and can be filled only by bought
        // levels.
        int32_t learned = slot < kDefinitionSkillSlotCount ? GetDefinitionLearnedSkillId(definition, slot, data.level) : 0;
        if (learned != 0 && !overrideUsed && GroupOfSkillId(learned) == override->key) {
            overrideUsed = true;
            // The override's skill line replaces the learned one at the learned level plus extra.
            // Level 3 with extra 1 gives v = 4, three steps past override->value. A result of 0 or
            // less keeps the learned skill, but the override still counts as used.
            const int32_t v = override->extra + LevelOfId(learned);
            if (v > 0) learned = AdvanceSkillId(override->value, v - 1);
        }
        SkillProgramEntry& program = data.skillProgram[slot];
        const int32_t bought = program.boughtLevels;
        int32_t effective = 0;
        if (bought < 1) {
            effective = learned;
        } else if (learned != 0) {
            // Bought levels of another group cannot extend the skill now learned in this slot.
            // They are erased from the pilot's data, not just ignored, so later rebuilds do not
            // bring them back.
            if (program.group != GroupOfSkillId(learned)) {
                program.group = 0;
                program.boughtLevels = 0;
                effective = learned;
            } else {
                effective = AdvanceSkillId(learned, bought);
            }
        } else {
            // With nothing learned, the bought levels count from the first row of the group: first
            // row 40 and 3 bought levels lead to row 42. The group check keeps a large count from
            // running into the next group's rows, and the slot then stays empty.
            const int32_t first = FindFirstSkillRowOfGroup(program.group);
            const int32_t row = first + bought - 1;
            if (first != 0 && row < kSkillLevelRowCount && SkillLevelTable[static_cast<size_t>(row)].group == program.group) {
                effective = SkillLevelTable[static_cast<size_t>(row)].id;
            }
        }
        if (slot < kDefinitionSkillSlotCount) {
            data.definitionSkills[slot].id = static_cast<uint8_t>(learned);
            data.definitionSkills[slot].level = static_cast<uint8_t>(learned != 0 ? LevelOfId(learned) : 0);
        }
        data.effectiveSkills[slot].id = static_cast<uint8_t>(effective);
        data.effectiveSkills[slot].level = static_cast<uint8_t>(effective != 0 ? LevelOfId(effective) : 0);
    }
}

// The subject's type-26 record; false when its context has none.
bool SkillLevelRecordOf(EffectSubject& subject, EffectAccumulator& out) {
    UnitEffectParams* context = subject.GetEffectParams();
    return context != nullptr && context->GetSkillLevelRecord(out);
}

// The unit of the director's lists that holds the pilot; null when none.
Coordinator* FindDirectorUnitOfPilot(const PilotObject* pilot) {
    CoordinatorListMng units;
    CollectDirectorUnits(units);
    EffectSubject subject;
    return FindUnitOfPilotInList(pilot, units, subject);
}

// The text of line `line` of a key, or the key itself when the table lacks it, appended at `at`.
size_t AppendLine(std::span<char, kSkillTextSize> out, size_t at, const char* key, int32_t line = 0) {
    const char* found = TextTable::GetLine(key, line, {});
    const char* source = found != nullptr ? found : key;
    // The copy is cut so that the terminator still fits: in a buffer of 64 with 60 used, 3
    // characters remain. The returned end position lets calls be chained.
    const size_t length = std::min(std::strlen(source), out.size() - 1 - std::min(at, out.size() - 1));
    std::memcpy(out.data() + at, source, length);
    out[at + length] = '\0';
    return at + length;
}

const char* GroupKey(int32_t group, int32_t key) {
    // Key 0 is the group's name, 1 the second text and 2 the skill program text. A group without
    // keys gives null.
    const TextKeyBlock* keys = GetSkillGroupKeys(group);
    return keys != nullptr ? keys->keys[key] : nullptr;
}

}  // namespace

bool IsDefinitionSkillSlot(const PilotObject* pilot, int32_t slot) {
    if (pilot == nullptr) return false;
    // The pilot's level plays no part, so the slot counts as a definition slot even before its
    // skill is learned.
    const SkillRow* row = DefinitionSkillRow(pilot->definition, slot);
    return row != nullptr && row->firstSkillId != 0;
}

bool IsSkillSlotUsed(const PilotObject* pilot, int32_t slot) {
    if (!HasData(pilot) || slot < 0 || slot >= kPilotSkillSlotCount) return false;
    // A definition slot counts as used while its skill is still unlearned and its id is 0. Loops
    // that stop at the first unused slot rely on this to reach the slots after it.
    return pilot->data->effectiveSkills[slot].id != 0 || IsDefinitionSkillSlot(pilot, slot);
}

int32_t GetDefinitionLearnedSkillId(const PilotDefinition* definition, int32_t slot, int32_t level) {
    const SkillRow* row = DefinitionSkillRow(definition, slot);
    if (row == nullptr || row->firstSkillId == 0 || level == 0) return 0;
    const int32_t n = ThresholdsReached(*row, level);
    // The first threshold grants the first id itself, hence n - 1: with thresholds 1, 10, 20,
    // level 15 reaches two and gives the id one step further.
    return n == 0 ? 0 : AdvanceSkillId(row->firstSkillId, n - 1);
}

void RebuildSkillSlots(PilotData* data, const PilotDefinition* definition) {
    // Applies no override; a caller that needs one follows up with ApplySkillLevelOverride or uses
    // RebuildSkillSlotsOfSubject.
    if (data != nullptr) Rebuild(*data, definition, nullptr);
}

void RebuildSkillSlotsOfSubject(EffectSubject& subject) {
    Coordinator* unit = subject.unit;
    if (unit == nullptr || !HasData(unit->pilot)) return;
    EffectAccumulator record{};
    // The record is read before the slots are rewritten. The effect parameters are dropped
    // afterwards, so that values gathered with the old skills are not used again.
    const bool hasOverride = SkillLevelRecordOf(subject, record);
    Rebuild(*unit->pilot->data, unit->pilot->definition, hasOverride ? &record : nullptr);
    DropEffectParams(subject);
}

void RebuildPilotSkillSlots(PilotObject* pilot) {
    Coordinator* unit = FindDirectorUnitOfPilot(pilot);
    // A pilot in none of the director's units keeps the slots as they are.
    if (unit == nullptr) return;
    EffectSubject subject{nullptr, unit};
    subject.Resolve();
    RebuildSkillSlotsOfSubject(subject);
}

// Puts the override on slots that are already built, so RebuildSkillSlots must run first. Only the
// first definition skill of the record's group is changed.
void ApplySkillLevelOverride(EffectSubject& subject, PilotData* data, const PilotDefinition* definition) {
    if (data == nullptr) return;
    EffectAccumulator record{};
    if (!SkillLevelRecordOf(subject, record)) return;
    for (int32_t slot = 0; slot < kDefinitionSkillSlotCount; ++slot) {
        const int32_t d = data->definitionSkills[slot].id;
        if (d == 0 || GroupOfSkillId(d) != record.key) continue;
        int32_t base = d;
        int32_t steps = 0;
        // A record value of 0 keeps the learned skill as the base, and only extra moves it.
        // Otherwise the level is carried over to the new line: level 3 with extra 1 gives 2 + 1 =
        // 3 steps from record.value.
        if (record.value != 0) {
            base = record.value;
            steps = data->definitionSkills[slot].level - 1;
        }
        steps += record.extra;
        if (steps > 0) base = AdvanceSkillId(base, steps);
        data->definitionSkills[slot].id = static_cast<uint8_t>(base);
        data->definitionSkills[slot].level = static_cast<uint8_t>(LevelOfId(base));
        // The bought levels go on top of the overridden skill. The rebuild has already erased
        // those of a different group, so what is left belongs to this skill.
        const int32_t effective = AdvanceSkillId(base, data->skillProgram[slot].boughtLevels);
        data->effectiveSkills[slot].id = static_cast<uint8_t>(effective);
        data->effectiveSkills[slot].level = static_cast<uint8_t>(LevelOfId(effective));
        DropEffectParams(subject);
        (void)definition;
        return;
    }
}

void ResetSpiritSlotsFromDefinition(PilotData* data, const PilotDefinition* definition) {
    if (data == nullptr || definition == nullptr) return;
    for (int32_t i = 0; i < kSpiritSlotCount; ++i) {
        const SpiritSlot& source = definition->spirits[i];
        data->spirits[i].kind = source.kind;
        data->spirits[i].cost = source.cost;
        if (source.kind != 0 && data->level >= source.learningLevel) {
            // Bits are only added here, so a spirit once learned stays learned even if the level
            // is lower at a later reset.
            data->learnedSpiritMask = static_cast<uint8_t>(data->learnedSpiritMask | (1u << i));
        }
    }
}

void ApplySpiritCostPercent(EffectSubject& subject, PilotData* data) {
    if (data == nullptr) return;
    // Gathers a fresh context instead of asking the subject for its own. The costs must have been
    // reset from the definition first, or the percentage would compound: at -20 a cost of 20
    // becomes 16, and a second pass would make it 12.
    UnitEffectParams context;
    context.Reset(subject, EffectSubject{});
    GatherUnitEffects(context);
    const int32_t percent = context.GetSpCostPercent();
    if (percent == 0) return;
    for (SpiritSlot& slot : data->spirits) {
        const int32_t cost = (percent + 100) * slot.cost / 100;
        // The division rounds down, so 45 at -30 percent gives 31. The lower limit keeps a cost
        // from reaching 0 and the upper one keeps it within the byte.
        slot.cost = static_cast<uint8_t>(std::clamp(cost, 1, 255));
    }
}

void RebuildPilotFromDefinition(EffectSubject& subject) {
    Coordinator* unit = subject.unit;
    if (unit == nullptr || !HasData(unit->pilot)) return;
    PilotData* data = unit->pilot->data;
    const PilotDefinition* definition = unit->pilot->definition;
    // The order matters: the override needs built slots, the cost percentage needs costs fresh
    // from the definition and effects that reflect the final skills, and the refresh of all values
    // (7) comes last.
    RebuildSkillSlots(data, definition);
    ResetSpiritSlotsFromDefinition(data, definition);
    ApplySkillLevelOverride(subject, data, definition);
    ApplySpiritCostPercent(subject, data);
    RefreshPilotFromDefinition(unit->pilot, 7);
}

void RefreshAllSpiritSlots() {
    CoordinatorListMng all;
    CollectDirectorUnits(all);
    CoordinatorListMng units;
    FillCoordinatorListByMask(units, all, kSpiritRefreshMask);
    units.Begin(nullptr);
    for (Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        if (!HasData(unit->pilot)) continue;
        ResetSpiritSlotsFromDefinition(unit->pilot->data, unit->pilot->definition);
        EffectSubject subject{nullptr, unit};
        subject.Resolve();
        ApplySpiritCostPercent(subject, unit->pilot->data);
    }
}

int32_t GetPilotSkillLevelByGroup(const PilotObject* pilot, int32_t group) {
    if (!HasData(pilot)) return 0;
    // Unlearned definition slots are passed over, and the search ends at the first slot that is
    // truly unused.
    for (int32_t slot = 0; slot < kPilotSkillSlotCount && IsSkillSlotUsed(pilot, slot); ++slot) {
        const SkillEntry& entry = pilot->data->effectiveSkills[slot];
        if (GroupOfSkillId(entry.id) == group) return entry.level;
    }
    return 0;
}

int32_t GetUnitPilotSkillLevelByGroup(const Coordinator* unit, int32_t group) {
    return unit != nullptr ? GetPilotSkillLevelByGroup(unit->pilot, group) : 0;
}

int32_t PilotHasSkill(const PilotObject* pilot, int32_t skillId) {
    // The result is the level held in the skill's group, not a yes or no, and the level of skillId
    // itself does not matter.
    return GetPilotSkillLevelByGroup(pilot, GroupOfSkillId(skillId));
}

int32_t GetUnitSkillAreaRange(const Coordinator* unit) {
    constexpr int32_t kCommandSkill = 87;
    const int32_t level = unit != nullptr ? PilotHasSkill(unit->pilot, kCommandSkill) : 0;
    // Level 1 gives range 2 and level 4 gives range 5; without the skill there is no range at all.
    return level > 0 ? level + 1 : 0;
}

int32_t FindSkillSlotOfGroup(const PilotObject* pilot, int32_t group) {
    if (!HasData(pilot)) return -1;
    for (int32_t slot = 0; slot < kPilotSkillSlotCount; ++slot) {
        // The group is compared before the slot is tested for use, so a search for the group of id
        // 0 can return an empty slot.
        if (GroupOfSkillId(pilot->data->effectiveSkills[slot].id) == group) return slot;
        if (!IsSkillSlotUsed(pilot, slot)) return -1;
    }
    return -1;
}

int32_t GetPilotSkillLevelOfGroup(const PilotObject* pilot, int32_t group) {
    const int32_t slot = FindSkillSlotOfGroup(pilot, group);
    return slot >= 0 ? pilot->data->effectiveSkills[slot].level : 0;
}

int32_t GetUnitSkillLevelOfGroup(const Coordinator* unit, int32_t group) {
    return unit != nullptr ? GetPilotSkillLevelOfGroup(unit->pilot, group) : 0;
}

bool PilotHasSkillGroup(const PilotObject* pilot, int32_t group) {
    if (!HasData(pilot)) return false;
    for (const SkillEntry& entry : pilot->data->effectiveSkills) {
        // Ends at the first entry with id 0, even if that is a definition slot waiting to be
        // learned. Skills stored behind such a slot are not found here, unlike in
        // GetPilotSkillLevelByGroup.
        if (entry.id == 0) return false;
        if (GroupOfSkillId(entry.id) == group) return true;
    }
    return false;
}

int32_t FindFreeSkillSlot(const PilotObject* pilot) {
    if (!HasData(pilot)) return -1;
    for (int32_t slot = 0; slot < kPilotSkillSlotCount; ++slot) {
        // Slots the definition will fill at a later level are not offered as free, although their
        // id is still 0.
        if (!IsDefinitionSkillSlot(pilot, slot) && pilot->data->effectiveSkills[slot].id == 0) return slot;
    }
    return -1;
}

int32_t CountFilledSkillSlots(const PilotObject* pilot) {
    if (!HasData(pilot)) return 0;
    return static_cast<int32_t>(std::count_if(std::begin(pilot->data->effectiveSkills),
                                              std::end(pilot->data->effectiveSkills),
                                              [](const SkillEntry& entry) { return entry.id != 0; }));
}

int32_t GetDefinitionSkillLevel(const PilotObject* pilot, int32_t group, int32_t level, DefinitionSkillLevel& out) {
    if (pilot == nullptr) return 0;
    for (int32_t slot = 0; slot < kDefinitionSkillSlotCount; ++slot) {
        const SkillRow* row = DefinitionSkillRow(pilot->definition, slot);
        if (row == nullptr || row->firstSkillId == 0) return 0;
        if (GroupOfSkillId(row->firstSkillId) != group) continue;
        out.base = LevelOfId(row->firstSkillId);
        // Below the first threshold steps is -1, so a skill starting at level 1 yields 0. out is
        // written only when the group is found.
        out.steps = ThresholdsReached(*row, level) - 1;
        return out.base + out.steps;
    }
    return 0;
}

int32_t GetSkillProgramRoom(const PilotObject* pilot, int32_t group) {
    const int32_t levels = CountSkillLevels(group);
    const int32_t slot = FindSkillSlotOfGroup(pilot, group);
    if (slot < 0) return levels;
    DefinitionSkillLevel granted{};
    // Counts what the definition will have granted by level 99, not just today's level, so that
    // bought levels leave room for it. Of 9 levels, 4 granted and 2 bought leave 3.
    const int32_t fromDefinition = GetDefinitionSkillLevel(pilot, group, kMaxPilotLevel, granted);
    return std::max(0, levels - (fromDefinition + pilot->data->skillProgram[slot].boughtLevels));
}

bool HasActiveSkill(EffectSubject& subject) {
    Coordinator* unit = subject.unit;
    if (unit == nullptr || !HasData(unit->pilot)) return false;
    UnitEffectParams* context = subject.GetEffectParams();
    if (context == nullptr) return false;
    for (int32_t slot = 0; slot < kPilotSkillSlotCount && IsSkillSlotUsed(unit->pilot, slot); ++slot) {
        const int32_t id = unit->pilot->data->effectiveSkills[slot].id;
        // A used slot may still have id 0 when its skill is unlearned, so the id is tested before
        // the conditions.
        if (id != 0 && UnitEffectParams::TestSkillConditions(*context, id)) return true;
    }
    return false;
}

bool IsSkillActiveInSquadOf(rask::mt::TagDun* tag, Coordinator* unit) {
    EffectSubject subject{tag, unit};
    return HasActiveSkill(subject);
}

int32_t CollectUnitsWithSkillGroup(CoordinatorListMng& out, int32_t group, const CoordinatorListMng& source) {
    // A group number of 50 or more gives -1, which callers can tell from 0 for no unit found.
    if (group >= kSkillGroupLimit) return -1;
    CoordinatorListMng units;
    source.CopyTo(units);
    // Walking a copy leaves the position of the const source list alone. A unit that Append
    // refuses is not counted.
    units.Begin(nullptr);
    int32_t added = 0;
    for (Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        if (PilotHasSkillGroup(unit->pilot, group) && out.Append(unit)) ++added;
    }
    return added;
}

bool GetSkillSlotDisplayText(std::span<char, kSkillTextSize> out, const PilotObject* pilot, int32_t slot) {
    out[0] = '\0';
    if (!HasData(pilot) || slot < 0 || slot >= kPilotSkillSlotCount) {
        AppendLine(out, 0, "Com_Bar11");
        return false;
    }
    const PilotData& data = *pilot->data;
    size_t at = 0;
    const int32_t learned = slot < kDefinitionSkillSlotCount ? data.definitionSkills[slot].id : 0;
    // The order decides the text: a learned definition skill, then the placeholder for one not yet
    // learned, then a skill that was only bought, and last the blank text. Only the first and
    // third go on to the bought levels.
    if (learned != 0) {
        at = AppendLine(out, 0, FindSkillLevelRow(learned).textKeys.keys[0]);
    } else if (IsDefinitionSkillSlot(pilot, slot)) {
        AppendLine(out, 0, "Com_Q7");
        return true;
    } else if (data.effectiveSkills[slot].id != 0) {
        at = AppendLine(out, 0, FindSkillLevelRow(data.effectiveSkills[slot].id).textKeys.keys[1]);
    } else {
        AppendLine(out, 0, "Com_Blank");
        return true;
    }
    const int32_t bought = data.skillProgram[slot].boughtLevels;
    if (bought > 0 && CountSkillLevels(data.skillProgram[slot].group) > 1) {
        char digit[] = "Num_0";
        // Index 4 is the digit in the key, so 3 bought levels select "Num_3". Only the last
        // decimal digit is used.
        digit[4] = static_cast<char>('0' + bought % 10);
        at = AppendLine(out, at, "Com_Plus");
        AppendLine(out, at, digit);
    }
    return true;
}

void GetSkillSlotDescriptionText(const Coordinator* unit, int32_t slot, std::span<char, kSkillTextSize> out) {
    int32_t id = 0;
    if (unit != nullptr && HasData(unit->pilot) && slot >= 0 && slot < kPilotSkillSlotCount) {
        id = unit->pilot->data->effectiveSkills[slot].id;
    }
    // Ids above 126 show the description of id 0, as do empty slots and units without pilot data.
    if (id > 126) id = 0;
    AppendLine(out, 0, FindSkillLevelRow(id).textKeys.keys[4]);
}

const char* GetSkillIdNameText(int32_t id) {
    // The buffer is shared by all calls, so the text holds only until the next one; copy it to
    // keep it.
    static char buffer[kSkillTextSize];
    AppendLine(buffer, 0, FindSkillLevelRow(id).textKeys.keys[0]);
    return buffer;
}

const char* GetSkillNameText(int32_t group) {
    static char buffer[kSkillTextSize];
    const char* key = GroupKey(group, 0);
    if (key == nullptr) return nullptr;
    AppendLine(buffer, 0, key);
    return buffer;
}

const char* GetSkillProgramText(int32_t group, int32_t line, std::span<char, kSkillTextSize> out) {
    const char* key = GroupKey(group, 2);
    if (key == nullptr) return nullptr;
    AppendLine(out, 0, key, line);
    return out.data();
}

const char* GetSkillProgramTextKey(int32_t group) {
    // Returns the key, not the text, and falls back to group 0 for a group without keys.
    const char* key = GroupKey(group, 2);
    return key != nullptr ? key : GroupKey(0, 2);
}

const char* GetSkillKeyText2(int32_t group, int32_t line, std::span<char, kSkillTextSize> out) {
    const char* key = GroupKey(group, 1);
    if (key == nullptr) return nullptr;
    AppendLine(out, 0, key, line);
    return out.data();
}

void SkillGroupPresence(SkillGroupPresenceRecord& record, const int32_t* remap, const CoordinatorListMng* list) {
    // The record's titles point into this static storage. They outlive the call, but the next call
    // overwrites them.
    static char titles[kSkillPresenceGroups][kSkillTextSize];
    record = SkillGroupPresenceRecord{};
    CoordinatorListMng units;
    if (list != nullptr) {
        list->CopyTo(units);
    } else {
        CollectDirectorUnits(units);
    }
    units.Begin(nullptr);
    for (Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        for (int32_t i = 0; i < kSkillPresenceGroups; ++i) {
            if (record.found[i]) continue;
            const int32_t group = remap != nullptr ? remap[i] : i;
            // A remapped group past the limit ends the scan for this unit, so the entries after it
            // in remap are not looked at. Place such a value only at the end of the list.
            if (group > kSkillPresenceGroups - 1) break;
            if (!PilotHasSkillGroup(unit->pilot, group)) continue;
            record.found[i] = true;
            AppendLine(titles[i], 0, GroupKey(group, 0));
            record.titles[i] = titles[i];
        }
    }
    for (int32_t i = 0; i < kSkillPresenceGroups; ++i) {
        // Groups that no unit has still get a title, the name of group 0, so each entry of the
        // record has text to show.
        if (record.found[i]) continue;
        AppendLine(titles[i], 0, GroupKey(0, 0));
        record.titles[i] = titles[i];
    }
}

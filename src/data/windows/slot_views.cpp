/*
 * Fills fixed arrays of display records for a pilot's spirit slots and a robot's part slots. Both
 * builders clear a record, decide whether its slot is empty, unavailable or filled, and set flags
 * and texts to match. The texts come from scene and system text keys or from the master row that
 * the slot's kind selects. When no row is found, the texts stay empty while the flags set before
 * the lookup remain.
 */
#include "data/windows/slot_views.h"

#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/spirit_info_helper.h"
#include "data/providers/spirit_target_type.h"
#include "data/unit_rules.h"
#include "data/providers/sys_text.h"

#include <array>

namespace {

constexpr size_t kTargetTypeTextSize = 64;

constexpr std::array<const char*, 9> kSpiritTimingKeys = {
    "BTKW_SPIRITCOMMAND_CTYPE_TURN_START", "BTKW_SPIRITCOMMAND_CTYPE_SOKUJI", "BTKW_SPIRITCOMMAND_CTYPE_BOUGYO",
    "BTKW_SPIRITCOMMAND_CTYPE_DAMAGE",     "BTKW_SPIRITCOMMAND_CTYPE_BATTLE", "BTKW_SPIRITCOMMAND_CTYPE_ATTACK",
    "BTKW_SPIRITCOMMAND_CTYPE_MOVE",       "BTKW_SPIRITCOMMAND_CTYPE_ACTION", "BTKW_SPIRITCOMMAND_CTYPE_SHOOTDOWN"};

std::string SlotSceneText(const char* key) {
    std::array<char, kAbilityTextSize> text{};
    GetSceneText(key, text);
    // Forces an end inside the buffer, so building the string below cannot run past it even when
    // the text filled all of it.
    text.back() = '\0';
    return text.data();
}

// A null text reads as nothing.
std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Title and its three copies.
void ShowOnly(SlotTextRecord& record, const char* key) {
    record.title = SlotSceneText(key);
    record.description = record.third = record.fourth = record.title;
}

// The kind is the row index itself, valid from 0 to the table length minus 1; a failed table
// request and a kind out of range both give null.
const BoostPartRow* PartRow(int32_t kind) {
    BoostPartRow* begin = nullptr;
    BoostPartRow* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetBoostPartTable(begin, end) || begin == nullptr) return nullptr;
    return kind >= 0 && kind < end - begin ? begin + kind : nullptr;
}

// Text n (1..8) of a part row.
std::string PartText(const BoostPartRow& row, int32_t n) { return TextOrEmpty(MasterText(row.texts[n - 1])); }

void ShowSpirit(SlotTextRecord& record, const SpiritSlot& slot, const PilotData& data) {
    record.value = slot.cost;
    // SP equal to the cost is enough: 30 SP against a cost of 30 gives 0, against 35 gives 1.
    record.condition = data.sp < slot.cost ? 1 : 0;
    const SpiritRow* row = GetSpiritRow(slot.kind);
    if (row == nullptr) return;
    record.title = TextOrEmpty(MasterText(row->name));
    record.description = TextOrEmpty(MasterText(row->description));
    std::array<char, kTargetTypeTextSize> label{};
    GetSpiritTargetTypeText(label, row->targetSide, row->targetScope);
    record.third = label.data();
    // The timing type indexes the nine keys; with 9 or more the fourth text stays empty, as Clear
    // left it.
    if (row->timingType < kSpiritTimingKeys.size()) record.fourth = TextOrEmpty(GetSysText(kSpiritTimingKeys[row->timingType], 0));
}

}  // namespace

void SlotTextRecord::Clear() {
    state = unused1 = empty = unavailable = condition = unused5 = 0;
    value = 0;
    title.clear();
    description.clear();
    third.clear();
    fourth.clear();
}

int32_t BuildSpiritSlotViews(const PilotObject* pilot, std::span<SlotTextRecord, kSpiritSlotViewCount> out,
                             bool showAll) {
    if (pilot == nullptr || pilot->data == nullptr) return 0;
    const PilotData& data = *pilot->data;
    KZT_SpiritInfoHelper::Instance();
    for (int32_t i = 0; i < kSpiritSlotViewCount; ++i) {
        SlotTextRecord& record = out[static_cast<size_t>(i)];
        record.Clear();
        const SpiritSlot& slot = data.spirits[i];
        // The learning level is the definition's: the runtime slot keeps only the kind and the cost.
        const int32_t learningLevel = pilot->definition != nullptr ? pilot->definition->spirits[i].learningLevel
                                                                   : slot.learningLevel;
        if (slot.kind == 0) {
            record.empty = 1;
            ShowOnly(record, "Com_Blank");
        } else if (data.level < learningLevel && !showAll) {
            // With learning level 15 a pilot at level 14 gets this placeholder, and one at level
            // 15 sees the spirit.
            record.unavailable = 1;
            ShowOnly(record, "Com_Q4");
        } else {
            ShowSpirit(record, slot, data);
        }
    }
    return kSpiritSlotViewCount;
}

int32_t BuildPartSlotViews(const vela::mt::Coordinator* unit, std::span<SlotTextRecord, kPartSlotViewCount> out) {
    for (SlotTextRecord& record : out) record.Clear();
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return 0;
    const RobotData& data = *unit->robot->data;
    const int32_t count = GetUnitPartSlotCount(unit);
    // Walks all four records, not just the slots in use, so those past the count get their empty
    // flag; a count above 4 cannot run past the array.
    for (int32_t i = 0; i < kPartSlotViewCount; ++i) {
        SlotTextRecord& record = out[static_cast<size_t>(i)];
        if (i >= count) {
            record.empty = 1;
            // Sets the title alone and leaves the other three texts empty, unlike ShowOnly.
            record.title = SlotSceneText("Com_Blank");
            continue;
        }
        const PartSlot& slot = data.parts[i];
        if (slot.kind == 0) {
            record.unavailable = 1;
            ShowOnly(record, "Com_Bar7");
            continue;
        }
        record.condition = slot.used;
        const BoostPartRow* row = PartRow(slot.kind);
        if (row == nullptr) continue;
        record.title = PartText(*row, 1);
        record.value = row->displayValue + 1;
        const bool pool = slot.pool != 0;
        // A set pool flag picks texts 8, 7 and 6 for description, third and fourth; otherwise they
        // are 5, 4 and 3. PartText counts from 1, so text 8 is texts[7].
        record.description = PartText(*row, pool ? 8 : 5);
        record.third = PartText(*row, pool ? 7 : 4);
        record.fourth = PartText(*row, pool ? 6 : 3);
    }
    return 1;
}

/*
 * Supplies the item lists of the unit search and decides which units have an item. Spirits use a
 * constant list, while skills and abilities use file-wide working copies in which an id can be
 * replaced by a variant that a candidate unit has. SearchUnitHasItem is the single test behind the
 * replacements, the search itself and the item flags, so the three agree. Flags are stored by list
 * position, so the lists must be refilled before the flags are built.
 */
#include "unitdev/search/search_items.h"

#include <algorithm>

#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/windows/unit_states.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_ability_texts.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/spirits/spirit_kinds.h"
#include "data/records/master_rows.h"
#include "ui/providers/unit_search.h"

namespace {

constexpr int32_t kSearchSkillGroupLimit = 50;
constexpr int32_t kSearchSpiritSlots = 6;
constexpr int32_t kRobotAbilityNameCount = 44;

// The skill pair table holds no rows.
constexpr std::span<const SearchReplacementPair> kSearchSkillPairs{};

std::array<int32_t, kSearchSkillIds.size()> g_searchSkillIds = kSearchSkillIds;
std::array<int32_t, kSearchAbilityIds.size()> g_searchAbilityIds = kSearchAbilityIds;

// `found` is overwritten for each unit, so the result is right only because returning true ends
// the walk at the first match.
bool AnySearchUnitHas(const CoordinatorListMng* units, int32_t category, int32_t id) {
    if (units == nullptr) return false;
    bool found = false;
    units->ForEachInPlace([&](vela::mt::Coordinator* unit) {
        found = SearchUnitHasItem(unit, category, id);
        return found;
    });
    return found;
}

// A hit overwrites the shown id in place, so the grid position stays. With the pairs 18 to 19, 20
// and 21, a unit with 19 turns 18 into 19; the later pairs then no longer find 18 and do nothing.
// If only 21 is present, the first two pairs fail their unit test and the third applies.
template <std::size_t N>
void ApplySearchPairs(std::array<int32_t, N>& ids, std::span<const SearchReplacementPair> pairs,
                const CoordinatorListMng* units, int32_t category) {
    for (const SearchReplacementPair& pair : pairs) {
        const auto at = std::find(ids.begin(), ids.end(), pair.shown);
        if (at != ids.end() && AnySearchUnitHas(units, category, pair.replacement)) *at = pair.replacement;
    }
}

}  // namespace

const SearchCategoryRow* FindSearchCategoryRow(int32_t kind) {
    for (const SearchCategoryRow& row : kSearchCategoryRows) {
        if (row.kind == -1) break;
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// The spans for skills and abilities look straight into the working copies, so a span that is kept
// shows the new ids after a refill.
std::span<const int32_t> GetSearchItemIds(int32_t category) {
    switch (category) {
    case kSearchSpirits:
        return kSearchSpiritIds;
    case kSearchSkills:
        return g_searchSkillIds;
    case kSearchAbilities:
        return g_searchAbilityIds;
    default:
        return {};
    }
}

void CopySearchKeyLists() {
    g_searchSkillIds = kSearchSkillIds;
    g_searchAbilityIds = kSearchAbilityIds;
}

void RefillSearchItemIds(const CoordinatorListMng* skillUnits, const CoordinatorListMng* abilityUnits) {
    // Starting again from the constants removes earlier replacements; otherwise an id replaced for
    // one set of units would stay in the grid for the next.
    CopySearchKeyLists();
    ApplySearchPairs(g_searchSkillIds, kSearchSkillPairs, skillUnits, kSearchSkills);
    ApplySearchPairs(g_searchAbilityIds, kSearchAbilityPairs, abilityUnits, kSearchAbilities);
}

const char* GetSearchItemName(int32_t category, int32_t id) {
    switch (category) {
    case kSearchSpirits:
        // Spirit ids start at 1, while skill and ability ids are accepted from 0.
        return id >= 1 && id <= kSpiritKindCount ? GetSpiritName(id) : nullptr;
    case kSearchSkills:
        return id >= 0 && id < kSearchSkillGroupLimit ? GetSkillNameText(id) : nullptr;
    case kSearchAbilities:
        return id >= 0 && id < kRobotAbilityNameCount ? GetRobotAbilityNameText(id) : nullptr;
    default:
        return nullptr;
    }
}

int32_t FindSearchItemIndex(int32_t category, int32_t id) {
    const std::span<const int32_t> ids = GetSearchItemIds(category);
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at != ids.end() ? static_cast<int32_t>(at - ids.begin()) : -1;
}

bool SearchUnitHasItem(vela::mt::Coordinator* unit, int32_t category, int32_t id) {
    if (unit == nullptr) return false;
    switch (category) {
    case kSearchSpirits: {
        if (unit->pilot == nullptr || unit->pilot->data == nullptr) return false;
        const PilotData& pilot = *unit->pilot->data;
        // The spirit itself, or the one it stands for in the spirit pair table.
        const int32_t paired = MapIdThroughPairTableB(id);
        for (int32_t slot = 0; slot < kSearchSpiritSlots; ++slot) {
            const int32_t kind = pilot.spirits[slot].kind;
            // Bit n of the mask belongs to slot n, so a mask of 5 enables slots 0 and 2. A spirit
            // in a slot whose bit is clear does not count.
            if ((pilot.learnedSpiritMask >> slot & 1u) != 0 && (kind == id || kind == paired)) return true;
        }
        return false;
    }
    case kSearchSkills:
        return id >= 0 && id < kSearchSkillGroupLimit && unit->pilot != nullptr && PilotHasSkillGroup(unit->pilot, id);
    case kSearchAbilities:
        return unit->robot != nullptr && HasAbility(unit->robot, id);
    default:
        return false;
    }
}

bool SearchUnits(CoordinatorListMng& out, const CoordinatorListMng& units, int32_t category, int32_t id) {
    // `out` must not be the same list as `units`, because it is emptied before the source is read.
    out.Clear();
    units.ForEachInPlace([&](vela::mt::Coordinator* unit) {
        if (SearchUnitHasItem(unit, category, id)) out.Append(unit);
        return false;
    });
    return out.Count() > 0;
}

// Builds each item's bits from scratch. A spirit nobody has starts as 0x10 | 6 << 10 = 0x1810; a
// target side of 1 adds 0x40 and a target scope of 2 adds 0x200, giving 0x1A50. Skills and
// abilities only get 0 or 0x10. Slots past the end of the id list stay 0.
void BuildSearchItemFlags(int32_t category, const CoordinatorListMng& units, const CoordinatorListMng& abilityUnits,
                          SearchItemFlags& flags) {
    flags.fill(0);
    const std::span<const int32_t> ids = GetSearchItemIds(category);
    const CoordinatorListMng& searched = category == kSearchAbilities ? abilityUnits : units;
    for (std::size_t i = 0; i < ids.size() && i < flags.size(); ++i) {
        const int32_t id = ids[i];
        const bool found = AnySearchUnitHas(&searched, category, id);
        uint16_t bits = found ? 0 : kSearchItemUnavailable;
        if (category == kSearchSpirits) {
            const uint16_t code = found ? 0 : kSearchCodeUnavailable;
            bits = static_cast<uint16_t>(bits | code << 10);
            if (const SpiritRow* row = GetSpiritKindRow(id)) {
                // Masking to two bits keeps each value inside its field, so it cannot spill into
                // the availability code above.
                bits = static_cast<uint16_t>(bits | (row->targetSide & 3u) << 6 | (row->targetScope & 3u) << 8);
            }
        }
        flags[i] = bits;
    }
}

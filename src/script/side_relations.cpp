// The side relation table and the squad test the unit rules ask.
#include "rules/providers/side_relations.h"

#include "data/squads/tag_dun.h"
#include "rules/script_rules/event_services.h"
#include "script/event_view_record.h"

namespace {

// The table is part of the event view record, which a map save carries.
std::array<uint16_t, kSideCount>& Relations() { return GetEventViewRecord().sideRelations; }

// Guards both the table index and the shift counts, so an outside side number reads as no relation
// and edits nothing.
bool IsSide(int32_t side) { return side >= 0 && side < kSideCount; }

}  // namespace

// Modes 0 and 1 set and clear bits in the side's own row only, while mode 2 also sets the opposite
// direction. Other modes change nothing.
void EditSideRelation(int32_t side, int32_t mode, int32_t mask) {
    if (!IsSide(side)) return;
    const auto bits = static_cast<uint16_t>(mask & 0xFFFF);
    uint16_t& entry = Relations()[static_cast<size_t>(side)];
    switch (mode) {
        case 0: entry |= bits; break;
        case 1: entry &= static_cast<uint16_t>(~bits); break;
        case 2:
            // With side 1 and mask 0x0C, row 1 gains bits 2 and 3, and rows 2 and 3 each gain bit
            // 1.
            entry |= bits;
            for (int32_t t = 0; t < kSideCount; ++t) {
                if ((bits >> t & 1) != 0) Relations()[static_cast<size_t>(t)] |= static_cast<uint16_t>(1u << side);
            }
            break;
        default: break;
    }
}

bool TestSideRelationBit(int32_t side, int32_t bit) {
    return IsSide(bit) && (SideRelationBits(side) >> bit & 1) != 0;
}

uint16_t SideRelationBits(int32_t side) { return IsSide(side) ? Relations()[static_cast<size_t>(side)] : 0; }

// Reads the row of a for the bit of b, so swapping the squads can change the answer when a
// relation was set one way.
bool TestSideRelation(const rask::mt::TagDun* a, const rask::mt::TagDun* b) {
    if (a == nullptr || b == nullptr) return false;
    return TestSideRelationBit(a->State().side, b->State().side);
}

void ResetSideRelations() { Relations() = kDefaultSideRelations; }
const std::array<uint16_t, kSideCount>& GetSideRelations() { return Relations(); }

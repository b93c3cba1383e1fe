// Stand-in: no event layer. Each side targets the sides outside its own side group, no motion is ready, and
// spirit-command lists are only recorded.
#include "script/event_services.h"
#include "script/event_services_standin.h"

#include <array>

#include "data/squads/tag_dun.h"

namespace {

constexpr uint16_t kStandInGroupMasks[] = {0x000F, 0xF000, 0x00F0, 0x0F00};

std::array<uint16_t, 16> DefaultRelationMasks() {
    std::array<uint16_t, 16> masks{};
    for (int side = 0; side < 16; ++side) {
        for (uint16_t group : kStandInGroupMasks) {
            if ((group >> side & 1) != 0) masks[static_cast<size_t>(side)] = static_cast<uint16_t>(~group);
        }
    }
    return masks;
}

std::array<uint16_t, 16> g_relationMasks = DefaultRelationMasks();
int32_t g_readyMotionLevel = 0;
std::vector<standin::SpiritListCall> g_spiritListCalls;

}  // namespace

bool TestSideRelation(const rask::mt::TagDun* a, const rask::mt::TagDun* b) {
    if (a == nullptr || b == nullptr) return false;
    const int32_t sideA = a->State().side;
    const int32_t sideB = b->State().side;
    if (sideA >= 16 || sideB >= 16) return false;
    return (g_relationMasks[static_cast<size_t>(sideA)] >> sideB & 1) != 0;
}

int32_t GetFirstReadyMotionLevel() { return g_readyMotionLevel; }

void RunSpiritCommandList(vela::mt::Coordinator* unit, const uint8_t* list) {
    standin::SpiritListCall call{unit, {}};
    for (const uint8_t* p = list; p != nullptr && *p != 0; ++p) call.commands.push_back(*p);
    g_spiritListCalls.push_back(std::move(call));
}

namespace standin {
void SetSideRelationMask(int32_t side, uint16_t mask) {
    if (side >= 0 && side < 16) g_relationMasks[static_cast<size_t>(side)] = mask;
}
void SetFirstReadyMotionLevel(int32_t level) { g_readyMotionLevel = level; }
const std::vector<SpiritListCall>& SpiritListCalls() { return g_spiritListCalls; }
void ResetEventServices() {
    g_relationMasks = DefaultRelationMasks();
    g_readyMotionLevel = 0;
    g_spiritListCalls.clear();
}
}  // namespace standin

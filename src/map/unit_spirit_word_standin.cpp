// Stand-in: no map records exist yet; every unit answers the word a test sets (0 by default).
#include "map/unit_spirit_word.h"
#include "map/unit_spirit_word_standin.h"

namespace {

uint32_t g_unitPilotSpiritWord = 0;

}  // namespace

void standin::SetUnitPilotSpiritWord(uint32_t word) { g_unitPilotSpiritWord = word; }

uint32_t GetUnitPilotSpiritWord(const vela::mt::Coordinator* unit) {
    return unit != nullptr ? g_unitPilotSpiritWord : 0;
}

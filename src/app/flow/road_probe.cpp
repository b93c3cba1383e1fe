#include "app/flow/road_probe.h"

#include "app/boot/debug_trace.h"
#include "base/main_sequence_state.h"
#include "intermission/nameentry/protagonist_entry.h"

#include <string>

namespace {

void AppendEntry(std::string& line) {
    NameEntry::ProtagonistEntry* entry = NameEntry::GetProtagonistEntry();
    if (GetMainSequence() != kSeqProtagonistEntry || entry == nullptr) return;
    NameEntry::ProtagonistName& name = entry->name;
    line += " ENTRY " + std::to_string(NameEntry::GetEntryStage()) + " SELECT " +
            std::to_string(entry->select.cursor.x) + " ITEM " + std::to_string(name.cursor.y) + " INPUT " +
            std::to_string(name.input.state) + " TEXT [" + name.input.text.data() + "]";
    if (NameEntry::GetEntryStage() == 1) {
        const NameEntry::ProtagonistSlot& slot = name.Selected();
        line += " NAMES [" + slot.familyName + "|" + slot.givenName + "|" + slot.nickname + "]";
    }
}

}  // namespace

void TraceRoadProbe(uint32_t frame) {
    const int main = static_cast<int>(GetMainSequence());
    std::string line = "PROBE " + std::to_string(frame) + " MAIN " + std::to_string(main);
    AppendEntry(line);
    DebugTrace(line.c_str());
}

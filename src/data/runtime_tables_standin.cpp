// Stand-in: no runtime tables; tests enter rows.
#include "data/runtime_tables.h"
#include "data/runtime_tables_standin.h"

#include <array>

namespace {

// The flag tells an entered row from an unused slot, whatever icon index or name the row holds.
struct Entry {
    bool present = false;
    RuntimeTableRow row;
};

// A function-local static, built at the first call and shared by the setter, the clearing and the
// lookup.
std::array<Entry, 512>& Rows() {
    static std::array<Entry, 512> rows{};
    return rows;
}

}  // namespace

void standin::SetRuntimeTableRow(int32_t index, int32_t iconIndex, const char* name) {
    if (index < 0 || index >= 512) return;
    Rows()[static_cast<std::size_t>(index)] = {true, {iconIndex, name}};
}

void standin::ClearRuntimeTableRows() { Rows().fill(Entry{}); }

const RuntimeTableRow* GetRuntimeTableRow(int32_t index) {
    if (index < 0 || index >= 512 || !Rows()[static_cast<std::size_t>(index)].present) return nullptr;
    // Points into the static array, so the address stays good, but a later set or clear changes
    // the row behind it.
    return &Rows()[static_cast<std::size_t>(index)].row;
}

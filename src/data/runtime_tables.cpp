/*
 * Gives windows bounds-checked access to two tables of DataOfRuntimeBuild. Each table arrives as a
 * begin and end pointer, and one that is not loaded reads as empty.
 */
#include "data/runtime_tables.h"

#include "data/master/runtime_build.h"

namespace {

// [begin, end) of the 32-byte-row table; false when not loaded.
bool Table32(ProductNameRow*& begin, ProductNameRow*& end) {
    // Both pointers are reset first, so the caller never sees stale values after a failed lookup.
    begin = end = nullptr;
    return rask::mt::DataOfRuntimeBuild::Instance()->GetProductNameTable(begin, end) && begin != nullptr;
}

}  // namespace

const BoostPartRow* GetRuntimeTableRow(int32_t index) {
    BoostPartRow* begin = nullptr;
    BoostPartRow* end = nullptr;
    if (index < 0 || !rask::mt::DataOfRuntimeBuild::Instance()->GetBoostPartTable(begin, end) || begin == nullptr) {
        return nullptr;
    }
    // The pointer difference counts rows, not bytes: with 10 rows, index 9 gives the last row and
    // 10 gives null.
    return index < end - begin ? begin + index : nullptr;
}

const char* RuntimeRowName(const BoostPartRow& row) { return MasterText(row.texts[0]); }

int32_t GetRuntimeTableCount32() {
    ProductNameRow* begin = nullptr;
    ProductNameRow* end = nullptr;
    return Table32(begin, end) ? static_cast<int32_t>(end - begin) : 0;
}

const ProductNameRow* GetRuntimeTableFirst32() {
    ProductNameRow* begin = nullptr;
    ProductNameRow* end = nullptr;
    // begin equals end in a loaded but empty table, where begin must not be read as a row.
    return Table32(begin, end) && begin != end ? begin : nullptr;
}

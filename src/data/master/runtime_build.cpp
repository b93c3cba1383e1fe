/*
 * Keeps copies of the loaded master tables in one database object and converts the numbers stored
 * in them. SetTable and SetEncyclopediaTable take in raw data; the conversion passes then
 * overwrite fields in place, so that string numbers become text addresses, row numbers become
 * weapon pointers and thousandths become float bits. Each pass belongs once after the tables it
 * reads are set, with ResolveTexts ahead of CopyEditablePilotNames. The free functions at the end
 * search the finished rows. Rows and texts handed out belong to the database and end with Destroy.
 */
#include "data/master/runtime_build.h"

#include "base/utf8.h"
#include "data/master/id_cache.h"
#include "platform/os/log_sink.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rask::mt {

namespace {

DataOfRuntimeBuild* g_runtimeBuild = nullptr;

// Copies `text` into `buffer` (at most capacity - 2 bytes of text: 79, 87 or 95), cutting a longer text at a UTF-8
// character boundary.
void CopyNameText(char* buffer, std::size_t capacity, const char* text) {
    const std::size_t length = text != nullptr ? utf8::WholeCharacterPrefix(text, std::strlen(text), capacity - 2) : 0;
    // The text may already live in an entry (a second pass over the same rows).
    if (length != 0) std::memmove(buffer, text, length);
    // Zeroing the whole rest also removes what a longer earlier name left. With capacity 81 the
    // text takes at most 79 bytes, so at least two zeros follow.
    std::memset(buffer + length, 0, capacity - length);
}

// Goes through memcpy because the rows are raw bytes, and a copy sets no alignment or aliasing
// conditions on the address.
uint64_t ReadField(const uint8_t* at) {
    uint64_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void WriteField(uint8_t* at, uint64_t v) { std::memcpy(at, &v, sizeof v); }

}  // namespace

DataOfRuntimeBuild* DataOfRuntimeBuild::Instance() {
    if (g_runtimeBuild == nullptr) g_runtimeBuild = new DataOfRuntimeBuild();
    return g_runtimeBuild;
}

void DataOfRuntimeBuild::Destroy() {
    delete g_runtimeBuild;
    g_runtimeBuild = nullptr;
}

DataOfRuntimeBuild::DataOfRuntimeBuild() : encyclopedia_(std::make_unique<mt_zukan::EncyclopediaTables>()) {}

DataOfRuntimeBuild::~DataOfRuntimeBuild() = default;

// Views the slot's bytes as Row, so sizeof(Row) has to equal the slot's entry in kMasterRowSizes:
// for three 16-byte weapon sets, end lies 48 bytes after begin. A loaded slot whose next load is
// refused keeps its allocation with count 0 and gives true with an empty range.
template <class Row>
bool DataOfRuntimeBuild::Span(MasterTable table, Row*& begin, Row*& end) const {
    const Slot& slot = slots_[Index(table)];
    if (slot.rows == nullptr) return false;
    begin = reinterpret_cast<Row*>(slot.rows.get());
    end = begin + slot.count;
    return true;
}

// The accessors from here on tie a slot to its row type. Their pointers lead into the slot itself,
// so reloading that table invalidates them.
bool DataOfRuntimeBuild::GetPilotTable(PilotDefinition*& begin, PilotDefinition*& end) const {
    return Span(MasterTable::kPilot, begin, end);
}
bool DataOfRuntimeBuild::GetRobotTable(RobotDefinition*& begin, RobotDefinition*& end) const {
    return Span(MasterTable::kRobot, begin, end);
}
bool DataOfRuntimeBuild::GetWeaponOneTable(WeaponSet*& begin, WeaponSet*& end) const {
    return Span(MasterTable::kWeaponSet, begin, end);
}
bool DataOfRuntimeBuild::GetPilotNameTable(PilotNameRecord*& begin, PilotNameRecord*& end) const {
    return Span(MasterTable::kPilotName, begin, end);
}
bool DataOfRuntimeBuild::GetSkPriTable(SkPriRow*& begin, SkPriRow*& end) const {
    return Span(MasterTable::kSkPri, begin, end);
}
bool DataOfRuntimeBuild::GetSkillTable(SkillRow*& begin, SkillRow*& end) const {
    return Span(MasterTable::kSkill, begin, end);
}
bool DataOfRuntimeBuild::GetSpiritTable(SpiritRow*& begin, SpiritRow*& end) const {
    return Span(MasterTable::kSpirit, begin, end);
}
bool DataOfRuntimeBuild::GetBrtSpTable(BrtSpRow*& begin, BrtSpRow*& end) const {
    return Span(MasterTable::kBrtSp, begin, end);
}
bool DataOfRuntimeBuild::GetDeadMessageTable(DeadMessageRow*& begin, DeadMessageRow*& end) const {
    return Span(MasterTable::kDeadMessage, begin, end);
}
bool DataOfRuntimeBuild::GetGrowTable(GrowRow*& begin, GrowRow*& end) const {
    return Span(MasterTable::kGrow, begin, end);
}
bool DataOfRuntimeBuild::GetGrowIndexTable(uint8_t*& begin, uint8_t*& end) const {
    return Span(MasterTable::kGrowIndex, begin, end);
}
bool DataOfRuntimeBuild::GetProductNameTable(ProductNameRow*& begin, ProductNameRow*& end) const {
    return Span(MasterTable::kProductName, begin, end);
}
bool DataOfRuntimeBuild::GetBoostPartTable(BoostPartRow*& begin, BoostPartRow*& end) const {
    return Span(MasterTable::kBoostPart, begin, end);
}
bool DataOfRuntimeBuild::GetPilotIdIndex(IdIndexPair*& begin, IdIndexPair*& end) const {
    return Span(MasterTable::kPilotIdIndex, begin, end);
}
bool DataOfRuntimeBuild::GetPilotNameIndex(IdIndexPair*& begin, IdIndexPair*& end) const {
    return Span(MasterTable::kPilotNameIndex, begin, end);
}
bool DataOfRuntimeBuild::GetRobotIdIndex(IdIndexPair*& begin, IdIndexPair*& end) const {
    return Span(MasterTable::kRobotIdIndex, begin, end);
}
bool DataOfRuntimeBuild::GetRobotWeaponIndex(IdIndexPair*& begin, IdIndexPair*& end) const {
    return Span(MasterTable::kRobotWeaponIndex, begin, end);
}

// Copies the data, so the caller keeps its own buffer. The count is zeroed before the input is
// checked: null or empty data leaves readers an empty table, even though the old allocation stays.
bool DataOfRuntimeBuild::SetTable(MasterTable table, const uint8_t* data, uint64_t count) {
    const int index = Index(table);
    // kSpare has a row size of 0 and so can store nothing.
    if (index < 0 || index >= kMasterTableCount || table == MasterTable::kSpare) return false;
    Slot& slot = slots_[index];
    // The first text block stays: the language file is loaded first, so its texts win.
    if (table == MasterTable::kJoinedStrings && slot.rows != nullptr && slot.count != 0) return true;
    slot.count = 0;
    if (data == nullptr || count == 0) return false;
    const uint64_t bytes = count * kMasterRowSizes[index];
    // A text block whose last byte is not zero gets one, so that no text runs past its end.
    const bool terminate = table == MasterTable::kJoinedStrings && data[bytes - 1] != 0;
    slot.rows.reset(new uint8_t[bytes + (terminate ? 1 : 0)]);
    std::memcpy(slot.rows.get(), data, bytes);
    if (terminate) slot.rows[bytes] = 0;
    // The added zero is not counted: five bytes without a final zero take six bytes of memory but
    // keep count 5.
    slot.count = count;
    if (table == MasterTable::kDialogueList) {
        auto* values = reinterpret_cast<int32_t*>(slot.rows.get());
        std::sort(values, values + count);
    }
    return true;
}

// The six tables set with false (0 to 4 and 18) are the ones whose text offsets
// ResolveEncyclopediaTexts later turns into addresses, after calling SetEnd on each. The remaining
// tables pass true, and the text block takes no flag.
bool DataOfRuntimeBuild::SetEncyclopediaTable(int position, const uint8_t* data, uint64_t count) {
    mt_zukan::EncyclopediaTables& t = *encyclopedia_;
    switch (position) {
        case 0: return t.pidPronounce.Set(data, count, false);
        case 1: return t.productNamePilot.Set(data, count, false);
        case 2: return t.productNameRobot.Set(data, count, false);
        case 3: return t.productNameKeyword.Set(data, count, false);
        case 4: return t.keywordName.Set(data, count, false);
        case 5: return t.robotIds.Set(data, count, true);
        case 6: return t.robotIdsByReading.Set(data, count, true);
        case 7: return t.robotIdToIndex.Set(data, count, true);
        case 8: return t.pilotIds.Set(data, count, true);
        case 9: return t.pilotIdsByReading.Set(data, count, true);
        case 10: return t.pilotIdToIndex.Set(data, count, true);
        case 11: return t.pilotIdToProduct.Set(data, count, true);
        case 12: return t.robotIdToProduct.Set(data, count, true);
        case 13: return t.keywordToProduct.Set(data, count, true);
        case 14: return t.keywordsByReading.Set(data, count, true);
        case 15: return t.keywordToIndex.Set(data, count, true);
        case 16: return t.keywordsByProduct.Set(data, count, true);
        case 17: return t.nameIdOrder.Set(data, count, true);
        case 18: return t.productItemNames.Set(data, count, false);
        case 19: return t.constants.Set(data, count, true);
        case 20: return t.texts.Set(data, count);
        default: return false;
    }
}

// Decides by address alone whether a field is resolved: a string number left in place normally
// lies outside both memory ranges and gives null. An address in the middle of a text is accepted
// too.
const char* DataOfRuntimeBuild::Text(TextRef field) const {
    const auto address = static_cast<uintptr_t>(field);
    const Slot& block = slots_[Index(MasterTable::kJoinedStrings)];
    if (block.rows != nullptr && block.count != 0) {
        const auto first = reinterpret_cast<uintptr_t>(block.rows.get());
        if (address >= first && address - first < block.count) return reinterpret_cast<const char*>(address);
    }
    // Name rows changed by CopyEditablePilotNames point into these entries, so this range counts
    // as well.
    const auto names = reinterpret_cast<uintptr_t>(&editableNames_[0]);
    if (address >= names && address - names < sizeof editableNames_) return reinterpret_cast<const char*>(address);
    return nullptr;
}

const char* DataOfRuntimeBuild::LookupString(uint64_t n) const {
    const Slot& index = slots_[Index(MasterTable::kStringIndex)];
    const Slot& block = slots_[Index(MasterTable::kJoinedStrings)];
    if (index.rows == nullptr || block.rows == nullptr) return nullptr;
    const auto* rows = reinterpret_cast<const StringIndexRow*>(index.rows.get());
    const StringIndexRow* match = nullptr;
    // Tries row n first, which hits at once where numbers equal row positions; otherwise the first
    // match of a full scan wins. If the numbers start at 1, n = 5 meets number 6 in row 5, and the
    // scan then finds 5 in row 4.
    if (n < index.count && static_cast<uint64_t>(static_cast<int64_t>(rows[n].number)) == n) {
        match = &rows[n];
    } else {
        for (uint64_t i = 0; i < index.count; ++i) {
            if (static_cast<uint64_t>(static_cast<int64_t>(rows[i].number)) == n) {
                match = &rows[i];
                break;
            }
        }
    }
    // An offset outside the text block is a miss.
    if (match == nullptr || match->offset < 0 || static_cast<uint64_t>(match->offset) >= block.count) return nullptr;
    return reinterpret_cast<const char*>(block.rows.get()) + match->offset;
}

// Overwrites each 8-byte string number with the address of its text, in the same place. It needs
// freshly loaded rows, because a second run would look up the addresses as string numbers. With
// 112-byte rows, the field at offset 8 of row 2 is at byte 232.
void DataOfRuntimeBuild::ResolveTableTexts(MasterTable table, std::initializer_list<uint32_t> offsets,
                                           bool nullOnMiss) {
    const Slot& slot = slots_[Index(table)];
    if (slot.rows == nullptr) return;
    const bool indexLoaded = slots_[Index(MasterTable::kStringIndex)].rows != nullptr;
    const uint32_t rowSize = kMasterRowSizes[Index(table)];
    for (uint64_t r = 0; r < slot.count; ++r) {
        uint8_t* row = slot.rows.get() + r * rowSize;
        for (uint32_t offset : offsets) {
            if (!indexLoaded) {
                if (nullOnMiss) WriteField(row + offset, 0);
                continue;
            }
            const uint64_t n = ReadField(row + offset);
            const char* text = LookupString(n);
            if (text != nullptr) {
                WriteField(row + offset, reinterpret_cast<uintptr_t>(text));
                continue;
            }
            // Unless nullOnMiss is set, the missed number stays in the field, and it is left to
            // Text to answer null for it.
            plat::os::LogOut("indexInMember(%llu)\n", static_cast<unsigned long long>(n));
            if (nullOnMiss) WriteField(row + offset, 0);
        }
    }
}

// Needs the text block, the string index and the tables in place. It returns true on both paths,
// so the result does not tell whether texts were found.
bool DataOfRuntimeBuild::ResolveTexts() {
    const Slot& block = slots_[Index(MasterTable::kJoinedStrings)];
    if (block.rows == nullptr || block.count == 0) {
        // Name rows are read as text pointers; without texts they hold none rather than string numbers.
        const Slot& names = slots_[Index(MasterTable::kPilotName)];
        for (uint64_t r = 0; names.rows != nullptr && r < names.count; ++r) {
            auto* record = reinterpret_cast<PilotNameRecord*>(names.rows.get()) + r;
            for (const char*& text : record->texts) {
                // With no text block, Text accepts only addresses inside the editable names, so
                // those survive and other values become null.
                if (Text(reinterpret_cast<uintptr_t>(text)) == nullptr) text = nullptr;
            }
        }
        return true;
    }
    // The name rows alone are nulled on a miss: their fields are declared as character pointers,
    // so a leftover number there would look like an address.
    ResolveTableTexts(MasterTable::kPilotName, {0, 8, 16, 24}, true);
    ResolveTableTexts(MasterTable::kKeyedText1, {8}, false);
    ResolveTableTexts(MasterTable::kRobot, {8, 16, 24}, false);
    ResolveTableTexts(MasterTable::kKeyedText2, {8}, false);
    ResolveTableTexts(MasterTable::kWeapon, {16, 24}, false);
    ResolveTableTexts(MasterTable::kSkPri, {8, 16, 24, 32, 40}, false);
    ResolveTableTexts(MasterTable::kSpirit, {8, 16, 24}, false);
    ResolveTableTexts(MasterTable::kDeadMessage, {0}, false);
    ResolveTableTexts(MasterTable::kProductName, {0, 8, 16}, false);
    ResolveTableTexts(MasterTable::kBoostPart, {8, 16, 24, 32, 40, 48, 56, 64}, false);
    return true;
}

// Replaces the first-row number held in each set's entries field by a pointer into the weapon
// rows. Run it once after both tables are set: afterwards the field is an address, and reloading
// the weapons would free the rows behind it.
bool DataOfRuntimeBuild::ResolveWeaponRows() {
    const Slot& weapons = slots_[Index(MasterTable::kWeapon)];
    const Slot& sets = slots_[Index(MasterTable::kWeaponSet)];
    // Having no sets is a success only when there are no weapon rows either.
    if (sets.rows == nullptr) return weapons.rows == nullptr;
    // Without weapon rows no set's rows lie inside them: the sets keep no entries.
    auto* rows = reinterpret_cast<WeaponRow*>(weapons.rows.get());
    for (uint64_t i = 0; i < sets.count; ++i) {
        uint8_t* set = sets.rows.get() + i * sizeof(WeaponSet);
        const uint64_t first = ReadField(set + offsetof(WeaponSet, entries));
        int32_t count;
        std::memcpy(&count, set + offsetof(WeaponSet, count), sizeof count);
        // The set's rows must lie inside the weapon table.
        const bool inside = rows != nullptr && count >= 0 && first <= weapons.count &&
                            static_cast<uint64_t>(count) <= weapons.count - first;
        // With 10 weapon rows, first 8 and count 2 gives rows + 8, while count 3 reaches past the
        // end and leaves null and count 0. First 10 with count 0 passes as inside but has no row
        // to point at. The test subtracts instead of adding, since a sum could wrap.
        WeaponRow* entries = inside && first < weapons.count ? rows + first : nullptr;
        if (!inside) count = 0;
        WriteField(set + offsetof(WeaponSet, entries), reinterpret_cast<uintptr_t>(entries));
        std::memcpy(set + offsetof(WeaponSet, count), &count, sizeof count);
    }
    return true;
}

// Stores the bits of a float in the same integer field: 1500 becomes 1.5f, held as 0x3FC00000, and
// readers have to cast the bits back. A second run would scale those bits as if they were
// thousandths. Zero can stay, as its bits already mean 0.0f.
bool DataOfRuntimeBuild::ConvertBoostRates() {
    BoostPartRow* begin;
    BoostPartRow* end;
    if (!GetBoostPartTable(begin, end)) return true;
    for (BoostPartRow* row = begin; row != end; ++row) {
        if (row->rate != 0) row->rate = std::bit_cast<uint32_t>(static_cast<float>(row->rate * 0.001));
    }
    return true;
}

// Moves the first three texts of up to 16 pilots into writable entries and points their name rows
// there, so that an edited entry shows in the row. False means that no entry was taken.
bool DataOfRuntimeBuild::CopyEditablePilotNames() {
    PilotDefinition* pilotsBegin;
    PilotDefinition* pilotsEnd;
    if (!GetPilotTable(pilotsBegin, pilotsEnd)) return false;
    PilotNameRecord* namesBegin;
    PilotNameRecord* namesEnd;
    // The ids of the name-editable pilots, in pilot-table order; an id leaves the list with its first name row.
    std::vector<int32_t> waiting;
    for (const PilotDefinition* p = pilotsBegin; p != pilotsEnd; ++p) {
        if ((p->flags & kPilotNameEditable) != 0) waiting.push_back(p->pilotId);
    }
    if (waiting.empty() || !GetPilotNameTable(namesBegin, namesEnd)) return false;
    int taken = 0;
    // Entries are numbered in name-row order, not in the order of `waiting`. With ids 7 and 3
    // waiting and name rows for 3, 7, 3, entry 0 goes to 3, entry 1 to 7, and the last row keeps
    // its texts.
    for (PilotNameRecord* row = namesBegin; row != namesEnd && taken < kEditableNameCount; ++row) {
        const auto it = std::find(waiting.begin(), waiting.end(), row->pilotId);
        if (it == waiting.end()) continue;
        // Removes each occurrence of the id, so a pilot listed twice cannot take a second entry.
        std::erase(waiting, row->pilotId);
        EditablePilotName& entry = editableNames_[taken++];
        CopyNameText(entry.name, sizeof entry.name, Text(reinterpret_cast<uintptr_t>(row->texts[0])));
        CopyNameText(entry.second, sizeof entry.second, Text(reinterpret_cast<uintptr_t>(row->texts[1])));
        CopyNameText(entry.third, sizeof entry.third, Text(reinterpret_cast<uintptr_t>(row->texts[2])));
        // The fourth text, the code that GetPilotIdByCode compares, stays in the text block, so
        // renaming a pilot does not change its code.
        row->texts[0] = entry.name;
        row->texts[1] = entry.second;
        row->texts[2] = entry.third;
    }
    return taken > 0;
}

// Turns text offsets into addresses in place: with 100 text bytes, offset 99 becomes base + 99 and
// offset 100 becomes 0. Run it once after the block and the six tables are set; a block set later
// would leave these addresses pointing at freed memory.
bool DataOfRuntimeBuild::ResolveEncyclopediaTexts() {
    mt_zukan::EncyclopediaTables& t = *encyclopedia_;
    const uint64_t size = t.texts.Count();
    if (size == 0 || t.texts.Bytes() == nullptr) return false;
    const auto base = reinterpret_cast<uintptr_t>(t.texts.Bytes());
    // Offsets outside the block resolve to null: a missing text.
    auto resolve = [&](auto& table) {
        if (table.begin() == nullptr) return false;
        table.SetEnd();
        for (auto* e = table.begin(); e != table.end(); ++e) e->text = e->text < size ? base + e->text : 0;
        return true;
    };
    // The &= form still calls resolve after a failure, so one missing table does not keep the
    // others from being resolved.
    bool all = resolve(t.pidPronounce);
    all &= resolve(t.productNamePilot);
    all &= resolve(t.productNameRobot);
    all &= resolve(t.productNameKeyword);
    all &= resolve(t.keywordName);
    all &= resolve(t.productItemNames);
    return all;
}

// The view gets pointers to the database's own tables, not copies, so it is valid only until
// Destroy. They are set whether or not a table was loaded.
mt_zukan::Type_JoinedStringInZukan* DataOfRuntimeBuild::GetEncyclopediaView(EncyclopediaTableView& view) {
    mt_zukan::EncyclopediaTables& t = *encyclopedia_;
    view.pidPronounce = &t.pidPronounce;
    view.productNamePilot = &t.productNamePilot;
    view.productNameRobot = &t.productNameRobot;
    view.productNameKeyword = &t.productNameKeyword;
    view.keywordName = &t.keywordName;
    view.robotIds = &t.robotIds;
    view.robotIdsByReading = &t.robotIdsByReading;
    view.robotIdToIndex = &t.robotIdToIndex;
    view.pilotIds = &t.pilotIds;
    view.pilotIdsByReading = &t.pilotIdsByReading;
    view.pilotIdToIndex = &t.pilotIdToIndex;
    view.pilotIdToProduct = &t.pilotIdToProduct;
    view.robotIdToProduct = &t.robotIdToProduct;
    view.keywordToProduct = &t.keywordToProduct;
    view.keywordsByReading = &t.keywordsByReading;
    view.keywordToIndex = &t.keywordToIndex;
    view.keywordsByProduct = &t.keywordsByProduct;
    view.nameIdOrder = &t.nameIdOrder;
    view.productItemNames = &t.productItemNames;
    view.constants = &t.constants;
    view.texts = &t.texts;
    return &t.texts;
}

}  // namespace rask::mt

namespace mt_zukan {

// Replaces an earlier block, whereas SetTable keeps the first joined strings. The old bytes are
// freed before the copy, so data must not point into them. Refused input leaves them allocated
// with count 0.
bool Type_JoinedStringInZukan::Set(const uint8_t* data, uint64_t count) {
    count_ = 0;
    if (data == nullptr || count == 0) return false;
    delete[] bytes_;
    const bool terminate = data[count - 1] != 0;
    bytes_ = new char[count + (terminate ? 1 : 0)];
    std::memcpy(bytes_, data, count);
    if (terminate) bytes_[count] = 0;
    count_ = count;
    return true;
}

void Type_JoinedStringInZukan::Clear() {
    delete[] bytes_;
    bytes_ = nullptr;
    count_ = 0;
}

}  // namespace mt_zukan

using rask::mt::DataOfRuntimeBuild;
using rask::mt::MasterTable;

namespace {

// Searches an index in reverse, from position to id: with the pairs (id 12, position 0) and (id
// 30, position 1), row 1 gives 30.
int32_t IdAtRow(bool (DataOfRuntimeBuild::*get)(IdIndexPair*&, IdIndexPair*&) const, int32_t row) {
    IdIndexPair* begin;
    IdIndexPair* end;
    if (!(DataOfRuntimeBuild::Instance()->*get)(begin, end)) return -1;
    for (const IdIndexPair* p = begin; p != end; ++p) {
        if (p->position == row) return p->id;
    }
    return -1;
}

}  // namespace

const char* MasterText(TextRef field) { return DataOfRuntimeBuild::Instance()->Text(field); }

int32_t GetPilotIdAtRow(int32_t row) { return IdAtRow(&DataOfRuntimeBuild::GetPilotIdIndex, row); }
int32_t GetRobotIdAtRow(int32_t row) { return IdAtRow(&DataOfRuntimeBuild::GetRobotIdIndex, row); }

const char* FindKeyedText(int32_t key) {
    const DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    const auto* rows = reinterpret_cast<const KeyedTextRow*>(db->Rows(MasterTable::kKeyedText2));
    for (uint64_t i = 0; rows != nullptr && i < db->RowCount(MasterTable::kKeyedText2); ++i) {
        if (rows[i].key != key) continue;
        // The first row with the key decides: if its text is unresolved, later rows with the same
        // key are not tried.
        const char* text = db->Text(rows[i].text);
        return text != nullptr ? text : "";
    }
    return "";
}

// Compares the fourth text of each name row, so it finds nothing until ResolveTexts has turned the
// string numbers into addresses.
int32_t GetPilotIdByCode(const char* code) {
    if (code == nullptr) return -1;
    const DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    PilotNameRecord* begin;
    PilotNameRecord* end;
    if (!db->GetPilotNameTable(begin, end)) return -1;
    for (const PilotNameRecord* r = begin; r != end; ++r) {
        const char* text = db->Text(reinterpret_cast<uintptr_t>(r->texts[3]));
        if (text != nullptr && std::strcmp(text, code) == 0) return r->pilotId;
    }
    return -1;
}

int32_t GetRobotIdByCode(const char* code) {
    if (code == nullptr) return -1;
    const DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    RobotDefinition* begin;
    RobotDefinition* end;
    if (!db->GetRobotTable(begin, end)) return -1;
    for (const RobotDefinition* r = begin; r != end; ++r) {
        // The field may still hold a string number after a missed lookup; Text turns that into
        // null and the row is skipped.
        const char* text = db->Text(r->codeText);
        if (text != nullptr && std::strcmp(text, code) == 0) return r->robotId;
    }
    return -1;
}

// The cache compares addresses, so pass a text that stays in place unchanged: a buffer refilled
// with another code would get the id remembered for the first one.
int32_t GetCachedPilotIdByCode(const char* code) {
    return nox1::mt::CacheIdInfo::Instance()->Lookup(code);
}

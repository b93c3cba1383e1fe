/*
 * Reads the encyclopedia's master tables: entries by position in work or reading order, their
 * counts, names and works, and the encyclopedia index of an id. Accessors fetch the table view
 * anew on each call and go through a few shared templates that handle missing tables, bad indexes
 * and empty slots. They answer with a result code and write the id through a pointer. A position
 * may be empty or unseen in the middle of a table, so result 2 means skip and result 3 means the
 * end. EnsureKeywordDefinitions stands apart: it loads the package with the keyword texts.
 */
#include "encyclopedia/entries/dictionary_tables.h"

#include <algorithm>
#include <cstdio>

#include "data/game_manager.h"
#include "data/master/chunk_file.h"
#include "data/master/data_from_file.h"
#include "data/master/runtime_build.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/services/seen_units.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "data/services/seen_entries.h"

namespace {

// The encyclopedia tables as the master data hands them out (a table is missing while it holds no array).
EncyclopediaTableView Tables() {
    // The view starts zeroed, so a table pointer that is not filled in reads as missing.
    EncyclopediaTableView view{};
    rask::mt::DataOfRuntimeBuild::Instance()->GetEncyclopediaView(view);
    return view;
}

template <class Table>
bool Missing(const Table* table) {
    // A table that has an array but no elements is not missing: index 0 then answers 3, not 4.
    return table == nullptr || table->begin() == nullptr;
}

// The elements readers may index: 0 .. Size() - 1, never past the positions a count looks at.
template <class Table>
int32_t Positions(const Table* table) {
    // The limit applies to counting only. ValueAt checks against the full size, so in a table of
    // 5000 elements index 4500 can still be read although no count includes it.
    return Missing(table) ? 0 : static_cast<int32_t>(std::min<std::size_t>(table->Size(), kMaxTablePositions));
}

// Element `index` of an indexed table as an int32 id: 4 missing, 3 outside, else 1 with the value. The caller
// decides what an empty value means.
template <class Table>
int32_t ValueAt(const Table* table, int32_t index, int32_t& value) {
    // On a result other than 1 the value is left untouched, so callers set their own default
    // first. The cast turns a 32-bit slot of 0xFFFFFFFF into -1, which is what the empty test
    // looks for.
    if (Missing(table)) return kTableMissing;
    if (index < 0 || static_cast<std::size_t>(index) >= table->Size()) return kTableOutOfRange;
    value = static_cast<int32_t>(table->begin()[index]);
    return kTableOk;
}

// An id from an indexed table: -1 marks an empty slot (any negative value does in the keyword tables); an empty
// slot and an id that fails `seen` answer 2.
template <class Table>
int32_t EntryAt(const Table* table, int32_t index, int32_t* id, bool anyNegativeIsEmpty, bool (*seen)(int32_t)) {
    // The id is set to -1 before the lookup, so it never keeps an old value on failure; a null
    // pointer is allowed when only the result matters. For a character table 7, -1, 9 with 9
    // unseen, index 0 gives 1 and id 7, indexes 1 and 2 give 2, and index 3 gives 3.
    if (id != nullptr) *id = -1;
    int32_t value = -1;
    const int32_t result = ValueAt(table, index, value);
    if (result != kTableOk) return result;
    // A value of -5 is an empty slot in a keyword table but an ordinary id in a character or robot
    // table, where only -1 is reserved.
    const bool empty = anyNegativeIsEmpty ? value < 0 : value == -1;
    if (empty || (seen != nullptr && !seen(value))) return kTableNoEntry;
    if (id != nullptr) *id = value;
    return kTableOk;
}

// Through an every-entry accessor: 3 passes through, a seen id answers 1, anything else 2.
int32_t SeenThrough(IdAccessor all, bool (*seen)(int32_t), int32_t index, int32_t* id) {
    if (id != nullptr) *id = -1;
    int32_t found = -1;
    // A missing table leaves found at -1 and is therefore answered with 2 here, while accessors
    // built directly on EntryAt answer 4.
    if (all(index, &found) == kTableOutOfRange) return kTableOutOfRange;
    if (found == -1 || !seen(found)) return kTableNoEntry;
    if (id != nullptr) *id = found;
    return kTableOk;
}

// Positions 0 .. 4095 of an accessor up to its end (or its missing table): the results 1 whose id passes `seen`
// (every result 1 without it).
int32_t CountThrough(IdAccessor accessor, bool (*seen)(int32_t)) {
    int32_t count = 0;
    for (int32_t i = 0; i < kMaxTablePositions; ++i) {
        int32_t id = -1;
        const int32_t result = accessor(i, &id);
        // Only the end or a missing table stops the walk; an empty slot answers 2 and is passed
        // over. The result counts entries, not positions: with 5, -1, 8 it is 2, although the last
        // entry sits at position 2.
        if (result == kTableOutOfRange || result == kTableMissing) break;
        if (seen != nullptr ? id != -1 && seen(id) : result == kTableOk) ++count;
    }
    return count;
}

// The values of an indexed table (below 4096 positions) that `keep` accepts.
template <class Table, class Keep>
int32_t CountValues(const Table* table, Keep keep) {
    // Empty slots reach keep as well, so a predicate has to cope with negative values. A missing
    // table gives 0.
    const int32_t n = Positions(table);
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (keep(static_cast<int32_t>(table->begin()[i]))) ++count;
    }
    return count;
}

// The index of the first pair with the id in an id-and-index table; -1 when none or the table is missing.
template <class Table>
int32_t IndexOfFirstPair(const Table* table, int32_t id) {
    // A linear search in which the first of several pairs with the same id wins: with (12, 3),
    // (40, 0), (12, 5), id 12 gives 3. Index 0 is a valid answer, so callers must test for a
    // negative result.
    if (Missing(table)) return -1;
    for (const auto& pair : *table) {
        if (pair.id == id) return pair.index;
    }
    return -1;
}

// A text of a text table by index; null for a missing table, an index outside it or no text.
template <class Table>
const char* TextAt(const Table* table, int64_t index) {
    // The sign is tested before the cast, which would otherwise turn a negative index into a huge
    // unsigned one.
    if (Missing(table) || index < 0 || static_cast<uint64_t>(index) >= table->Size()) return nullptr;
    return table->begin()[index].Text();
}

// A work name through an id-to-work table and the work-name table it indexes.
template <class Pairs, class Names>
const char* WorkNameOf(const Pairs* pairs, const Names* names, int32_t id) {
    // Two steps: the pair table turns the id into a work index, which then selects the name. With
    // the pair (40, 0), id 40 gets the name at index 0. An unlisted id or a missing table gives
    // null.
    if (id == -1) return nullptr;
    const int32_t work = IndexOfFirstPair(pairs, id);
    return work < 0 ? nullptr : TextAt(names, work);
}

// The protagonists' two categories and their eight ids each: 0x1A in the low byte, k in the next.
constexpr uint32_t kProtagonistCategories[2] = {kProtagonistCategoryB, kProtagonistCategoryA};
constexpr uint32_t kProtagonistIdBase = 0x1A;
constexpr uint32_t kProtagonistIdsPerCategory = 8;

// The category fills the upper 16 bits, and k from 0 to 7 makes the lower ones 0x001A to 0x071A.
// One seen id is enough, so a category counts once however many of its ids were seen.
bool IsAnyProtagonistIdSeen(uint32_t category) {
    for (uint32_t k = 0; k < kProtagonistIdsPerCategory; ++k) {
        if (IsPilotSeen(static_cast<int32_t>(category << 16 | k << 8 | kProtagonistIdBase))) return true;
    }
    return false;
}

constexpr std::size_t kConstantCount = 8;
constexpr std::size_t kKeywordCountConstant = 2;
constexpr std::size_t kWorkCountConstant = 3;

// Constant n, 0 without it.
int32_t Constant(std::size_t n) {
    // A table too short for constant n gives 0 just as a missing one does, so callers cannot tell
    // this from a stored 0.
    const EncyclopediaTableView view = Tables();
    if (Missing(view.constants) || view.constants->Size() <= n) return 0;
    return static_cast<int32_t>(view.constants->begin()[n]);
}

constexpr const char* kKeywordDefinitionFile = "MtA_all_keyword_def.cpk";
constexpr const char* kCommonKeywordDefinitionPath = "CommonData\\MtData\\MtA_all_keyword_def.cpk";

}  // namespace

// The sign test keeps empty slots away from the seen lookup, which lets CountValues pass raw table
// values to this function.
bool IsKeywordSeen(int32_t index) { return index >= 0 && IsEntrySeenOrAll(index); }

// Accessors without "Seen" in their name pass no seen test, so unseen entries are returned too.
int32_t GetKeywordIdInWorkOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().keywordsByProduct, index, id, true, nullptr);
}
int32_t GetKeywordIdInReadingOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().keywordsByReading, index, id, true, nullptr);
}
int32_t GetCharacterIdInReadingOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().pilotIdsByReading, index, id, false, nullptr);
}
int32_t GetRobotIdInReadingOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().robotIdsByReading, index, id, false, nullptr);
}
int32_t GetCharacterIdInWorkOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().pilotIds, index, id, false, nullptr);
}
int32_t GetRobotIdInWorkOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().robotIds, index, id, false, nullptr);
}
// Keywords are looked up by position in an indexed table and answer with a result code. Characters
// and robots search id pairs instead and return the index itself, or -1.
int32_t GetEncyclopediaIndexOfKeyword(int32_t index, int32_t* out) {
    return EntryAt(Tables().keywordToIndex, index, out, true, nullptr);
}
int32_t GetSeenKeywordIdInWorkOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().keywordsByProduct, index, id, true, IsKeywordSeen);
}
int32_t GetSeenKeywordIdInReadingOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().keywordsByReading, index, id, true, IsKeywordSeen);
}
int32_t GetSeenCharacterIdInReadingOrder(int32_t index, int32_t* id) {
    return EntryAt(Tables().pilotIdsByReading, index, id, false, IsPilotSeen);
}
int32_t GetSeenRobotIdInReadingOrder(int32_t index, int32_t* id) {
    // An empty slot (-1) has no index, so it is never seen.
    return EntryAt(Tables().robotIdsByReading, index, id, false, IsRobotSeen);
}
int32_t GetSeenCharacterIdInWorkOrder(int32_t index, int32_t* id) {
    return SeenThrough(GetCharacterIdInWorkOrder, IsPilotSeen, index, id);
}
int32_t GetSeenRobotIdInWorkOrder(int32_t index, int32_t* id) {
    return SeenThrough(GetRobotIdInWorkOrder, IsRobotSeen, index, id);
}

// The output defaults to 0, not -1, and 0 can also be a real value, so only the result tells
// success from failure. No value is treated as an empty slot.
int32_t GetWorkOrderOfDescription(int32_t index, int32_t* work) {
    if (work != nullptr) *work = 0;
    int32_t value = 0;
    const int32_t result = ValueAt(Tables().nameIdOrder, index, value);
    if (result == kTableOk && work != nullptr) *work = value;
    return result;
}

// The counts walk the unfiltered accessor and apply the seen test themselves. The seen accessor
// would answer 2 for a missing table, and the walk would run through all 4096 positions instead of
// stopping at once.
int32_t CountSeenCharactersInWorkOrder() { return CountThrough(GetCharacterIdInWorkOrder, IsPilotSeen); }
int32_t CountSeenRobotsInWorkOrder() { return CountThrough(GetRobotIdInWorkOrder, IsRobotSeen); }
int32_t CountCharactersInWorkOrder() { return CountThrough(GetCharacterIdInWorkOrder, nullptr); }
int32_t CountRobotsInWorkOrder() { return CountThrough(GetRobotIdInWorkOrder, nullptr); }

int32_t CountSeenKeywordsInWorkOrder() { return CountValues(Tables().keywordsByProduct, IsKeywordSeen); }
int32_t CountKeywordsInWorkOrder() {
    return CountValues(Tables().keywordsByProduct, [](int32_t v) { return v >= 0; });
}
int32_t CountSeenKeywordsInReadingOrder() { return CountValues(Tables().keywordsByReading, IsKeywordSeen); }
int32_t CountKeywordsInReadingOrder() {
    return CountValues(Tables().keywordsByReading, [](int32_t v) { return v >= 0; });
}

// The protagonists are added on top of the table's values, one for each category with a seen id:
// 10 seen values and one such category give 11.
int32_t CountSeenCharactersInReadingOrder() {
    int32_t count = CountValues(Tables().pilotIdsByReading, IsPilotSeen);
    for (const uint32_t category : kProtagonistCategories) {
        if (IsAnyProtagonistIdSeen(category)) ++count;
    }
    return count;
}
// The 2 stands for the two protagonist categories and must follow the size of
// kProtagonistCategories. It is added even when the table is missing.
int32_t CountCharactersInReadingOrder() {
    return CountValues(Tables().pilotIdsByReading, [](int32_t v) { return v != -1; }) + 2;
}
int32_t CountSeenRobotsInReadingOrder() {
    // The -1 test comes first, so an empty slot never reaches IsRobotSeen.
    return CountValues(Tables().robotIdsByReading, [](int32_t v) { return v != -1 && IsRobotSeen(v); });
}
int32_t CountRobotsInReadingOrder() {
    return CountValues(Tables().robotIdsByReading, [](int32_t v) { return v != -1; });
}

// A stored constant, not the length of the nameIdOrder table that the works accessor reads, so the
// data has to keep both in step.
int32_t GetWorkCount() { return Constant(kWorkCountConstant); }
int32_t GetKeywordCount() { return vela::mt::MasterKeywordCount(); }

const char* GetKeywordName(int32_t index) { return TextAt(Tables().keywordName, index); }

// Returns an empty text where GetKeywordName would return null, so callers need no null check.
const char* GetWorkItemName(int32_t index) {
    const char* name = TextAt(Tables().productItemNames, index);
    return name != nullptr ? name : "";
}

const char* GetWorkNameOfPilot(int32_t pilotId) {
    const EncyclopediaTableView view = Tables();
    return WorkNameOf(view.pilotIdToProduct, view.productNamePilot, pilotId);
}

const char* GetWorkNameOfRobot(int32_t robotId) {
    const EncyclopediaTableView view = Tables();
    return WorkNameOf(view.robotIdToProduct, view.productNameRobot, robotId);
}

// The keyword's index leads straight to its work without a search. A negative work value is caught
// by TextAt, which then returns null.
const char* GetWorkNameOfKeyword(int32_t index) {
    const EncyclopediaTableView view = Tables();
    int32_t work = 0;
    if (ValueAt(view.keywordToProduct, index, work) != kTableOk) return nullptr;
    return TextAt(view.productNameKeyword, work);
}

const char* GetPilotReading(int32_t pilotId) {
    const EncyclopediaTableView view = Tables();
    if (Missing(view.pidPronounce)) return nullptr;
    for (const mt_zukan::IdAndString& pair : *view.pidPronounce) {
        // Both sides are compared as signed 32-bit values, so an id with its top bit set still
        // matches.
        if (static_cast<int32_t>(static_cast<uint32_t>(pair.id)) == pilotId) return pair.Text();
    }
    return nullptr;
}

int32_t GetEncyclopediaIndexOfPilot(int32_t pilotId) { return IndexOfFirstPair(Tables().pilotIdToIndex, pilotId); }
int32_t GetEncyclopediaIndexOfRobot(int32_t robotId) { return IndexOfFirstPair(Tables().robotIdToIndex, robotId); }

// Constants 0 to 3 go to first and 4 to 7 to second. With fewer than eight constants or a null
// output nothing is written at all.
bool ReadConstDataArray(uint32_t first[4], uint32_t second[4]) {
    const EncyclopediaTableView view = Tables();
    if (Missing(view.constants) || view.constants->Size() < kConstantCount || first == nullptr || second == nullptr) {
        return false;
    }
    std::copy_n(view.constants->begin(), 4, first);
    std::copy_n(view.constants->begin() + 4, 4, second);
    return true;
}

// Can be called repeatedly: once the definitions are complete it returns at once, even if the
// keyword count is 0. After a failure the next call goes through the steps again.
bool EnsureKeywordDefinitions() {
    vela::mt::KeywordDataBuilder* builder = vela::mt::KeywordDataBuilder::Instance();
    const int32_t count = GetKeywordCount();
    const vela::mt::KeywordData* data = builder->GetKeywordData();
    if (data != nullptr && data->IsComplete()) return true;
    if (count <= 0) return false;  // no keyword to build
    // The ids 0 to count - 1 are registered before Build, which receives only the package's bytes
    // and so must already know what is wanted.
    for (int32_t i = 0; i < count; ++i) {
        if (!builder->AddWantedId(i)) return false;
    }
    // The common package is used when no language type is available or no language path can be
    // made. The choice is made before reading, so a language package that cannot be read ends in
    // false.
    int32_t language = 10;
    const char* path = nullptr;
    if (GetEncyclopediaLanguageType(language)) {
        path = MakeLanguagePackPath(language, "CommonData\\MtData\\", kKeywordDefinitionFile);
    }
    if (path == nullptr) path = kCommonKeywordDefinitionPath;
    const uint8_t* bytes = nullptr;
    uint64_t length = 0;
    if (!rask::mt::FetchMtDataFile(path, bytes, length)) {
        std::fprintf(stderr, "keyword definitions: the package %s cannot be read; keywords have no texts\n", path);
        return false;
    }
    // Only result 1 is a success; any other value is logged and makes the call fail.
    if (const int built = builder->Build(bytes, static_cast<std::size_t>(length)); built != 1) {
        std::fprintf(stderr, "keyword definitions: the package %s is refused (result %d); keywords have no texts\n",
                     path, built);
        return false;
    }
    return true;
}

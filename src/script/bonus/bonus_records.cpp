/*
 * Keeps the bonus scenario records parsed from a little-endian file and lets add-on packages fill
 * or replace rows. A file is checked as a whole before any record is parsed, so the parser itself
 * tests no bounds. Descriptions and titles are pointers into a kept copy of the file's text pool,
 * so these copies must live as long as the records. The table loads on first need and is dropped
 * when the language changes.
 */
#include "data/providers/bonus_records.h"

#include "app/addons/addon_manager.h"
#include "base/byte_reader.h"
#include "base/memory.h"
#include "data/scenario/scenario_table.h"
#include "draw2d/language_files.h"
#include "app/files/stage_data_path.h"
#include "script/bonus/bonus_select_items.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr const char* kBuiltinContentType = "bsbuiltin";

struct RecordTable {
    // Set even when loading failed, so an empty table that is held differs from one not yet tried.
    bool held = false;
    std::vector<BonusScenarioRecord> records;
    char languageCode[9] = {};
    std::array<std::unique_ptr<char[]>, kBonusTextBlockSlots> blocks;
    // Blocks pushed out of the last slot: records may still point into them.
    std::vector<std::unique_ptr<char[]>> retired;
};

RecordTable g_table;
LoadResult g_packageLoad;

int32_t I32At(std::span<const uint8_t> file, std::size_t at) { return static_cast<int32_t>(LoadLe32(&file[at])); }

// A file field may use its full width without an ending zero, so at most capacity - 1 bytes are
// copied and the zero is added.
void CopyText(char* out, std::size_t capacity, const uint8_t* from, std::size_t width) {
    const std::size_t n = std::min(capacity - 1, width);
    std::memcpy(out, from, n);
    out[n] = 0;
}

struct Header {
    int32_t count;
    uint32_t stride;
    uint32_t first;
    uint32_t pool;
};

Header ReadHeader(std::span<const uint8_t> file) {
    return Header{I32At(file, 0), LoadLe32(&file[4]), LoadLe32(&file[8]), LoadLe32(&file[12])};
}

bool IsTextOffsetInPool(int32_t offset, uint64_t poolSize) {
    // The sign test must precede the cast, which would turn a negative offset into a huge one. An
    // offset equal to the pool size is already outside.
    return offset >= 0 && static_cast<uint64_t>(offset) < poolSize;
}

// The text block of a merge: the first free slot, else the last (its old block kept alive).
char* PlaceTextBlock(std::span<const uint8_t> pool) {
    // The extra byte ends a last text that runs up to the end of the file.
    auto block = std::make_unique<char[]>(pool.size() + 1);
    if (!pool.empty()) std::memcpy(block.get(), pool.data(), pool.size());
    block[pool.size()] = 0;
    for (auto& slot : g_table.blocks) {
        if (slot == nullptr) {
            slot = std::move(block);
            return slot.get();
        }
    }
    auto& last = g_table.blocks.back();
    // With all slots taken, the last block moves here instead of being freed, and the new one
    // takes its slot.
    g_table.retired.push_back(std::move(last));
    last = std::move(block);
    return last.get();
}

// Expects p to have kBonusRecordMinStride readable bytes and its text offsets to be checked. The
// reset also puts partsCount back to 0 before the list is built.
void ParseRecord(const uint8_t* p, const char* block, BonusScenarioRecord& r) {
    r = BonusScenarioRecord{};
    CopyText(r.id, sizeof r.id, p, 8);
    CopyText(r.packageCode, sizeof r.packageCode, p + 8, 20);
    r.flagA = LoadLe32(p + 28) != 0 ? 1 : 0;
    r.flagB = LoadLe32(p + 32) != 0 ? 1 : 0;
    r.storyNumber = static_cast<int32_t>(LoadLe32(p + 36));
    CopyText(r.packCode, sizeof r.packCode, p + 40, 8);
    for (int m = 0; m < 4; ++m) CopyText(r.memberIds[m], sizeof r.memberIds[m], p + 48 + 8 * m, 8);
    r.clearMoney = static_cast<int32_t>(LoadLe32(p + 80));
    r.clearTacP = static_cast<int32_t>(LoadLe32(p + 84));
    for (int w = 0; w < 4; ++w) r.partSet[w] = LoadLe32(p + 88 + 4 * w);
    // Turns the 128-bit set into an ascending list: bit 3 of partSet[1] is kind 32 + 3 = 35. Once
    // the list is full, the remaining higher kinds are left out of it.
    for (int kind = 0; kind < 128 && r.partsCount < kBonusRecordPartListSize; ++kind) {
        if ((r.partSet[kind / 32] >> (kind % 32) & 1u) != 0) r.clearParts[r.partsCount++] = kind;
    }
    r.repeatMoney = static_cast<int32_t>(LoadLe32(p + 104));
    r.repeatTacP = static_cast<int32_t>(LoadLe32(p + 108));
    r.description = block + LoadLe32(p + 112);
    const uint32_t title = LoadLe32(p + 116);
    // Offset 0 means no title, and GetBonusScenarioTitle then falls back to the scenario's own
    // text.
    r.title = title != 0 ? block + title : nullptr;
}

// Leaves the language code alone, because LoadBonusScenarioRecords stores the new one just before
// calling this.
void ReleaseTable() {
    ReleaseBonusItemList();  // its items point at the records
    g_table.held = false;
    g_table.records.clear();
    for (auto& slot : g_table.blocks) slot.reset();
    g_table.retired.clear();
}

// A held table, from the file when it loads and keeps the layout, else empty: a missing or broken file is not
// looked for again until the language changes.
void LoadRecordsFile() {
    ReleaseTable();
    g_table.held = true;
    StageDataPath entry{};
    if (!BuildStageDataPath(kStageDataBonusRecords, &entry)) return;
    entry.path[sizeof entry.path - 1] = 0;
    uint32_t size = 0;
    uint8_t* block = LoadArchiveEntryCopy(entry.path, entry.entryIndex, &size);
    if (block == nullptr) return;
    if (IsBonusRecordFileValid({block, size})) {
        // Blank rows are made first because a merge only fills or replaces rows and does not add
        // any.
        g_table.records.assign(static_cast<std::size_t>(ReadHeader({block, size}).count), BonusScenarioRecord{});
        MergeBonusScenarioRecords({block, size});
    }
    // The file copy can go now: the records hold copies of their fields and point into the table's
    // own text block.
    AlignedFree(block);
}

}  // namespace

bool IsBonusRecordFileValid(std::span<const uint8_t> file) {
    if (file.size() < kHeaderSize) return false;
    const Header h = ReadHeader(file);
    if (h.count < 0 || h.stride < static_cast<uint32_t>(kBonusRecordMinStride)) return false;
    if (h.first > file.size() || h.pool > file.size()) return false;
    // The last record needs only the minimum size, not a full stride. With first 16, stride 128
    // and three records it starts at 16 + 2 * 128 = 272. The sum is done in 64 bits so that large
    // header values cannot wrap.
    if (h.count > 0 && h.first + static_cast<uint64_t>(h.count - 1) * h.stride + kBonusRecordMinStride > file.size()) {
        return false;
    }
    const uint64_t poolSize = file.size() - h.pool;
    for (int32_t i = 0; i < h.count; ++i) {
        const std::size_t at = h.first + static_cast<std::size_t>(i) * h.stride;
        if (!IsTextOffsetInPool(I32At(file, at + 112), poolSize)) return false;
        const int32_t title = I32At(file, at + 116);
        if (title != 0 && !IsTextOffsetInPool(title, poolSize)) return false;
    }
    return true;
}

bool MergeBonusScenarioRecords(std::span<const uint8_t> file) {
    if (!IsBonusRecordFileValid(file)) return false;
    const Header h = ReadHeader(file);
    const char* block = PlaceTextBlock(file.subspan(h.pool));
    for (int32_t i = 0; i < h.count; ++i) {
        const uint8_t* p = &file[h.first + static_cast<std::size_t>(i) * h.stride];
        for (BonusScenarioRecord& r : g_table.records) {
            // Takes the first row that is blank or has the same eight id bytes. With rows A, B and
            // a blank one, a new B replaces the second row, C takes the blank one, and a following
            // D finds no row and is dropped.
            if (r.id[0] == 0 || std::memcmp(r.id, p, 8) == 0) {
                ParseRecord(p, block, r);
                break;
            }
        }
    }
    return true;
}

bool SetBonusScenarioRecordsFromFile(std::span<const uint8_t> file) {
    ReleaseTable();
    g_table.held = true;
    if (!IsBonusRecordFileValid(file)) return false;
    g_table.records.assign(static_cast<std::size_t>(ReadHeader(file).count), BonusScenarioRecord{});
    return MergeBonusScenarioRecords(file);
}

void LoadBonusScenarioRecords(const char* languageCode) {
    ReleaseBonusItemList();
    const char* code = languageCode != nullptr ? languageCode : "";
    if (g_table.held && std::strncmp(code, g_table.languageCode, 8) != 0) {
        std::strncpy(g_table.languageCode, code, 8);
        ReleaseTable();
    }
    if (!g_table.held) LoadRecordsFile();
}

// The pointer goes into the table's vector: releasing the table invalidates it, and a merge may
// overwrite the record in place.
const BonusScenarioRecord* FindBonusScenarioRecord(const char* id) {
    if (id == nullptr) return nullptr;
    if (!g_table.held) LoadRecordsFile();
    for (const BonusScenarioRecord& r : g_table.records) {
        if (std::strcmp(r.id, id) == 0) return &r;
    }
    return nullptr;
}

const char* GetBonusScenarioTitle(const char* id) {
    const BonusScenarioRecord* record = FindBonusScenarioRecord(id);
    if (record != nullptr && record->title != nullptr) return record->title;
    return GetScenarioText1(id);
}

void ResetBonusScenarioRecords() {
    ReleaseTable();
    std::memset(g_table.languageCode, 0, sizeof g_table.languageCode);
}

std::span<const BonusScenarioRecord> GetBonusScenarioRecords() { return g_table.records; }

bool RegisterBonusRecordContentType() {
    ResetBonusScenarioRecords();
    return RegisterAddonHandler(kBuiltinContentType, &LoadBuiltinBonusRecords);
}

// Works in steps: false asks for another call while the mount is under way, true ends the work,
// also when the mount failed. The caller's step keeps the mount from being started twice.
bool LoadBuiltinBonusRecords(const AddonRecordFields& package, uint32_t& step) {
    if (step == 0) {
        if (MountAddonByIndex(kBuiltinContentType, package.key, 0, &g_packageLoad) < 0) return true;
        step = 1;
    }
    const int state = StepAddonMount();
    if (state == kAddonMountBusy || state == kAddonMountLoaded) return false;
    if (state == kAddonMountDone && g_packageLoad.buffer != nullptr) {
        // The base rows must exist before the merge, since a package's records would find no row
        // in an empty table.
        if (!g_table.held) LoadRecordsFile();
        MergeBonusScenarioRecords({g_packageLoad.buffer, g_packageLoad.size});
    }
    FreeAddonMountResult();
    return true;
}

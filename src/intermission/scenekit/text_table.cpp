/*
 * Keeps one process-wide table of scene texts, read from a language's archive and looked up by
 * key. Load fills it on the calling thread or on a loader thread, and the state goes from empty
 * through loading to ready, or back to empty on failure. The dictionary is filled before the ready
 * state is stored with release order, and lookups check that state with acquire order before they
 * touch it. Successful key lookups share one record, so each replaces the result of the one
 * before. Clear joins the loader before it resets anything.
 */
#include "rules/providers/text_table.h"

#include "base/memory.h"
#include "base/strings.h"
#include "app/files/data_file_notice.h"
#include "app/files/file_loader.h"
#include "draw2d/language_files.h"
#include "intermission/scenekit/scene_text_format.h"
#include "data/providers/im_resources.h"
#include "platform/os/thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

struct LanguageCode {
    const char* code;  // at most 4 characters
    int32_t index;
};
constexpr std::array<LanguageCode, 5> kSceneTextCodes = {
    {{"JP", 0}, {"EN", 1}, {"KR", 2}, {"TW", 3}, {"HK", 4}}};

constexpr std::array<const char*, 10> kDigitKeys = {"Num_0", "Num_1", "Num_2", "Num_3", "Num_4",
                                                    "Num_5", "Num_6", "Num_7", "Num_8", "Num_9"};
constexpr std::array<const char*, 6> kTerrainMarkKeys = {"TerrainAdaptMark_S", "TerrainAdaptMark_A",
                                                         "TerrainAdaptMark_B", "TerrainAdaptMark_C",
                                                         "TerrainAdaptMark_D", "TerrainAdaptMark_E"};
constexpr std::size_t kTableNameSize = 8;
constexpr std::size_t kLoaderStack = 64 * 1024;

// While the state is loading, the dictionary belongs to the loader thread, which also reads path.
// Both may be changed elsewhere only after that thread has been waited for.
struct SceneTextTable {
    std::atomic<int32_t> state{TextTable::kStateEmpty};
    SysTextDictionary dictionary;
    TextTableRecord lastLookup{};
    std::array<char, kLoadPathCapacity> path{};
    plat::os::ThreadHandle loader;
};

SceneTextTable& Table() {
    static SceneTextTable table;
    return table;
}

bool IsReady() { return Table().state.load(std::memory_order_acquire) == TextTable::kStateReady; }

// Takes a checked block as the table's dictionary, with at least one bucket (a block of no entries has none to
// look in). False, the block not taken, when it fails its checks.
bool TakeBlock(uint8_t* block, uint32_t size) {
    SceneTextTable& table = Table();
    const int32_t count = table.dictionary.Attach(block, size);
    if (count < 0) return false;
    table.dictionary.BuildIndex(std::max<uint32_t>(static_cast<uint32_t>(count), 1));
    return true;
}

// Entry 0 of the table's archive into the dictionary; false (named on standard error) when the archive or entry is
// missing or the block is damaged.
bool LoadTableBlock() {
    SceneTextTable& table = Table();
    uint32_t size = 0;
    uint8_t* block = LoadArchiveEntryCopy(table.path.data(), 0, &size);
    if (block == nullptr) return false;
    // A refused block was not taken by the dictionary, so it has to be freed here.
    if (!TakeBlock(block, size)) {
        NoteUnusableDataFile(table.path.data(), "its text block is damaged");
        AlignedFree(block);
        return false;
    }
    return true;
}

uint32_t RunTableLoader(void*) {
    // The store comes after all dictionary work, so a reader that sees ready also sees the
    // finished index. A failed load leaves the path set but the state empty, so a later Load of
    // the same path tries again.
    Table().state.store(LoadTableBlock() ? TextTable::kStateReady : TextTable::kStateEmpty, std::memory_order_release);
    return 0;
}

// Every line of the entry, joined with "\n".
void JoinLines(const SysTextRef& ref, std::span<char> joined) {
    if (joined.empty()) return;
    joined[0] = '\0';
    std::size_t at = 0;
    for (int32_t i = 0; i < ref.GetLineCount(); ++i) {
        if (i > 0) {
            const int32_t length = AppendSceneText(joined, at, "\n", 1);
            // -1 is no write position, so joining stops here. The buffer already holds a
            // terminated text that ends in a whole character.
            if (length < 0) return;
            at = static_cast<std::size_t>(length);
        }
        const char* line = ref.GetLine(i);
        const int32_t length = AppendSceneText(joined, at, line, std::strlen(line));
        if (length < 0) return;
        at = static_cast<std::size_t>(length);
    }
}

const char* LineOf(const SysTextRef& ref, int32_t line, std::span<char> joined) {
    const char* text = ref.GetLine(line);
    // The buffer receives all lines, whichever one was asked for: lines "AB" and "C" give "AB\nC".
    // When the requested line is null, it keeps its old content.
    if (text != nullptr) JoinLines(ref, joined);
    return text;
}

}  // namespace

const TextTableRecord* TextTable::Find(const char* key, std::span<char> joined) {
    if (GetLine(key, 0, joined) == nullptr) return nullptr;
    // The pointer refers to the shared record, which the next successful key lookup overwrites,
    // including one for a digit or terrain mark. Copy the record to keep it longer.
    return &Table().lastLookup;
}

const char* TextTable::GetLine(const char* key, int32_t line, std::span<char> joined) {
    if (!IsReady() || key == nullptr) return nullptr;
    SceneTextTable& table = Table();
    SysTextRef ref;
    if (!table.dictionary.Find(key, ref)) return nullptr;
    table.lastLookup = TextTableRecord{ref.GetLine(0), GetSysTextParam(ref, 0), ref};
    return LineOf(ref, line, joined);
}

const char* TextTable::GetEntryLine(const TextTableRecord* entry, int32_t line, std::span<char> joined) {
    // Unlike a key lookup, this leaves the shared record alone. The state test shows only that
    // some table is loaded, not that the entry came from it.
    if (entry == nullptr || !IsReady()) return nullptr;
    return LineOf(entry->ref, line, joined);
}

const char* TextTable::GetDigitText(int32_t n) {
    // Negating as unsigned also works for the lowest int32_t, whose magnitude 2147483648 gives
    // digit 8. For -37 the key is that of 7.
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return GetLine(kDigitKeys[magnitude % 10], 0, {});
}

int32_t TextTable::Load(const char* folder, const char* code, const char* name, bool synchronous) {
    SceneTextTable& table = Table();
    std::array<char, kLoadPathCapacity> path{};
    // No separator is added after the folder, so it must bring its own. Code "EN" and name "LT03"
    // give a path ending in EN\LT03_EN.CPK.
    if (folder == nullptr || code == nullptr || name == nullptr ||
        FormatString(path, "%s%s\\%s_%s.CPK", folder, code, name, code) < 0) {
        std::fprintf(stderr, "Scene text table: no archive path for folder \"%s\", language \"%s\", table \"%s\"\n",
                     folder != nullptr ? folder : "", code != nullptr ? code : "", name != nullptr ? name : "");
        return -1;
    }
    const int32_t state = table.state.load(std::memory_order_acquire);
    // A result of 0 here can also mean that the same archive is still loading, so State has to be
    // asked before texts are expected.
    if (state != kStateEmpty && std::strcmp(path.data(), table.path.data()) == 0) return 0;
    // A different archive is refused during a load, because the Clear below would block until the
    // loader finished.
    if (state == kStateLoading) return -1;
    // Clear wipes the stored path, so the new one is set after it. The loading state must then be
    // in place before the thread starts, or it could overwrite the loader's result.
    Clear();
    table.path = path;
    table.state.store(kStateLoading, std::memory_order_relaxed);
    if (synchronous) {
        if (!LoadTableBlock()) {
            Clear();
            return -1;
        }
        table.state.store(kStateReady, std::memory_order_release);
        return 0;
    }
    table.loader = plat::os::StartThread(RunTableLoader, nullptr, "TextTableLoader", kLoaderStack);
    if (!table.loader.Valid()) {
        // Without this reset the state would stay at loading with no thread to end it, and Load
        // would refuse every other path.
        Clear();
        return -1;
    }
    return 0;
}

void TextTable::WaitForLoader() {
    SceneTextTable& table = Table();
    if (table.loader.Valid()) table.loader.Wait();
    table.loader = {};
}

void TextTable::Clear() {
    // Waiting comes first because a running loader would otherwise fill the dictionary and set the
    // state after the reset.
    WaitForLoader();
    SceneTextTable& table = Table();
    table.dictionary.Clear(true);
    table.lastLookup = {};
    table.path.fill('\0');
    table.state.store(kStateEmpty, std::memory_order_release);
}

int32_t TextTable::AttachBlock(uint8_t* block, uint32_t size) {
    // The old table is gone even if the new block is refused. The path stays empty, so a later
    // Load never mistakes this block for its archive.
    Clear();
    if (!TakeBlock(block, size)) return -1;
    Table().state.store(kStateReady, std::memory_order_release);
    return 0;
}

int32_t TextTable::State() { return Table().state.load(std::memory_order_acquire); }

const char* TextTable::Path() { return Table().path.data(); }

const char* GetSceneTextLanguageCode(int32_t language) {
    for (const LanguageCode& entry : kSceneTextCodes) {
        if (entry.index == language) return entry.code;
    }
    return nullptr;
}

const char* GetTerrainAdaptMarkText(int32_t rank) {
    // The cast turns a negative rank into a huge value, so -1 and anything above 5 both give the
    // last mark, E, while 0 gives S.
    const uint32_t index = std::min<uint32_t>(static_cast<uint32_t>(rank), kTerrainMarkKeys.size() - 1);
    return TextTable::GetLine(kTerrainMarkKeys[index], 0, {});
}

int LoadLanguageTextTable(int language, int table) {
    if (language == -1) language = GetLanguage();
    if (language == -1) return -1;
    // Clearing first drops the old table even if the new name cannot be built. It also empties the
    // state, so asking for the same table again reads the archive anew instead of returning early
    // from Load.
    TextTable::Clear();
    const char* code = GetSceneTextLanguageCode(language);
    std::array<char, kTableNameSize> name{};
    if (code == nullptr || FormatString(name, "LT%02d", table) < 0) {
        std::fprintf(stderr, "Scene text table: no table %d of language %d\n", table, language);
        return -1;
    }
    return TextTable::Load(kSceneTextFolder, code, name.data(), true);
}

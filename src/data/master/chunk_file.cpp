/*
 * Loads packed master data files and hands their contents, chunk by chunk, to the tables of
 * DataOfRuntimeBuild. A file is fetched whole, its header gives the length of a run of chunks, and
 * LoadChunks walks that run while DispatchChunk picks a destination from each chunk's tag. Only
 * after the walk do the resolve and convert steps work on the filled tables. BinaryFileManager
 * handles one path at a time, so SetFile comes before each load, and LoadMasterDataFiles fixes the
 * order of the files.
 */
#include "data/master/chunk_file.h"

#include "base/strings.h"
#include "base/byte_reader.h"
#include "data/master/data_from_file.h"
#include "data/master/event_id_tables.h"
#include "data/master/runtime_build.h"

#include <cstring>

namespace rask::mt {

namespace {

// A destination: a database slot, or an encyclopedia table by view position.
struct ChunkRoute {
    const char* tag;
    // Bytes in one row; a chunk's data length is divided by it to get the row count, so it must
    // not be 0. A size of 1 makes the count a plain byte length, as for "jstr-zkn".
    uint32_t rowSize;
    int table;         // MasterTable, or -1
    int encyclopedia;  // view position, or -1
};

constexpr int TableIndex(MasterTable table) { return static_cast<int>(table); }

// Order matters, because tags are compared only over the length of the chunk's tag and the first
// route that accepts wins. A chunk tagged "pilot" also matches "pilot-nw", so the shorter name
// stands first. The two long keyed-text tags share their first eight characters: a chunk tagged
// "12345678" is offered to kKeyedText1 and, if refused there, to kKeyedText2.
constexpr ChunkRoute kChunkRoutes[] = {
    {"pilot", 112, TableIndex(MasterTable::kPilot), -1},
    {"pilot-nw", 64, TableIndex(MasterTable::kPilotName), -1},
    {"1234567890abcdefghijklmnopqrstuvwxyz", 16, TableIndex(MasterTable::kKeyedText1), -1},
    {"p-dlgonl", 4, TableIndex(MasterTable::kDialogueList), -1},
    {"robot", 112, TableIndex(MasterTable::kRobot), -1},
    {"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16, TableIndex(MasterTable::kKeyedText2), -1},
    {"weapon", 64, TableIndex(MasterTable::kWeapon), -1},
    {"wpn-1r", 16, TableIndex(MasterTable::kWeaponSet), -1},
    {"spirit", 40, TableIndex(MasterTable::kSpirit), -1},
    {"sk-pri", 72, TableIndex(MasterTable::kSkPri), -1},
    {"skill", 16, TableIndex(MasterTable::kSkill), -1},
    {"brt-sp", 8, TableIndex(MasterTable::kBrtSp), -1},
    {"brt-tb", 4, TableIndex(MasterTable::kBrtTb), -1},
    {"buyer", 4, TableIndex(MasterTable::kBuyer), -1},
    {"grow", 8, TableIndex(MasterTable::kGrow), -1},
    {"grow-idx", 1, TableIndex(MasterTable::kGrowIndex), -1},
    {"deadmsg", 24, TableIndex(MasterTable::kDeadMessage), -1},
    {"pro-name", 32, TableIndex(MasterTable::kProductName), -1},
    {"boost-p", 128, TableIndex(MasterTable::kBoostPart), -1},
    {"pidividx", 8, TableIndex(MasterTable::kPilotIdIndex), -1},
    {"pidnmidx", 8, TableIndex(MasterTable::kPilotNameIndex), -1},
    {"ridividx", 8, TableIndex(MasterTable::kRobotIdIndex), -1},
    {"ridwpidx", 8, TableIndex(MasterTable::kRobotWeaponIndex), -1},
    {"jstr-i2i", 8, TableIndex(MasterTable::kStringIndex), -1},
    {"constzkn", 4, -1, 19},
    {"pid_prs", 16, -1, 0},
    {"jstr-zkn", 1, -1, 20},
    {"prdnm_p", 8, -1, 1},
    {"prdnm_r", 8, -1, 2},
    {"prdnm_kw", 8, -1, 3},
    {"kw_name", 8, -1, 4},
    {"kid2pdid", 1, -1, 13},
    {"kid_pro", 2, -1, 14},
    {"kid2idx", 2, -1, 15},
    {"kid_ord", 2, -1, 16},
    {"rid2idx", 8, -1, 7},
    {"pid2idx", 8, -1, 10},
    {"pid2pdid", 8, -1, 11},
    {"rid2pdid", 8, -1, 12},
    {"pid_ency", 4, -1, 8},
    {"pid_pro", 4, -1, 9},
    {"rid_ency", 4, -1, 5},
    {"rid_pro", 4, -1, 6},
    {"nmid_ord", 1, -1, 17},
    {"prdnm2id", 8, -1, 18},
    {"j-string", 1, TableIndex(MasterTable::kJoinedStrings), -1},
};
static_assert(std::size(kChunkRoutes) == 46);

void DispatchChunk(const char* tag, const uint8_t* data, uint32_t dataLength) {
    // A tag that fills all eight bytes is compared over eight characters, a shorter one up to its
    // first zero byte.
    const std::size_t n = tag[7] != 0 ? 8 : strnlen(tag, 8);
    // Event ID tables bypass the routes: their loader receives the raw bytes, with no row count.
    if (std::strncmp(tag, kEventIdTablesTag, 8) == 0) {
        LoadEventIdTables({data, dataLength});
        return;
    }
    DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    for (const ChunkRoute& route : kChunkRoutes) {
        if (std::strncmp(route.tag, tag, n) != 0) continue;
        // Rounds down, so a partial last row is not counted: 230 bytes of "pilot" at 112 a row
        // give 2 rows.
        const uint64_t count = dataLength / route.rowSize;
        const bool accepted = route.table >= 0 ? db->SetTable(static_cast<MasterTable>(route.table), data, count)
                                               : db->SetEncyclopediaTable(route.encyclopedia, data, count);
        // A refusal is not the end: the search goes on to later routes with a matching tag. A
        // chunk that no route takes is dropped without an error, and the walk continues.
        if (accepted) return;
    }
}

}  // namespace

bool BinaryFileManager::SetFile(const char* path) {
    // A null or empty path is refused and leaves the earlier path in place.
    if (path == nullptr || path[0] == '\0') return false;
    path_ = path;
    return true;
}

bool BinaryFileManager::LoadChunks(std::span<const uint8_t> run) {
    if (run.data() == nullptr || run.empty()) return false;
    ByteReader r(run, "master data chunk run");
    std::size_t offset = 0;
    while (offset < run.size()) {
        const std::size_t left = run.size() - offset;
        // Too few bytes for another header end the walk quietly. This and the two breaks below
        // still lead to a return of true, and chunks already dispatched stay loaded.
        if (left < kChunkHeaderSize) break;
        const uint8_t* chunk = run.data() + offset;
        const uint32_t chunkLength = r.U32At(offset + 24, "chunk length");
        const uint32_t dataLength = r.U32At(offset + 28, "data length");
        // The lower bound guarantees that the offset moves forward, so a length of 0 cannot loop
        // forever, and the upper bound keeps the next offset inside the run. It also has to come
        // before the data length check, whose subtraction would otherwise wrap below zero.
        if (chunkLength < kChunkHeaderSize || chunkLength > left) break;
        if (dataLength > chunkLength - kChunkHeaderSize) break;
        // The ninth byte stays 0, which ends a tag that uses all eight bytes of its field.
        char tag[9] = {};
        std::memcpy(tag, chunk + 16, 8);
        DispatchChunk(tag, chunk + kChunkHeaderSize, dataLength);
        // Steps by the chunk's full length, not by its data length, so bytes between the end of
        // the data and the next chunk are skipped.
        offset += chunkLength;
    }
    return true;
}

bool BinaryFileManager::FetchAndWalk() {
    const uint8_t* data = nullptr;
    uint64_t length = 0;
    if (!FetchMtDataFile(path_, data, length)) return false;
    // Must precede the copy and the header read below, and it keeps the subtraction in the run
    // check from wrapping.
    if (length < kChunkFileHeaderSize) return false;
    std::memcpy(header_, data, kChunkFileHeaderSize);
    const uint32_t runLength = ByteReader({data, kChunkFileHeaderSize}, "master data file header").U32At(36);
    // The run must lie inside the entry.
    if (runLength > length - kChunkFileHeaderSize) return false;
    // The result is not used: a file whose run is empty still counts as fetched and walked.
    LoadChunks({data + kChunkFileHeaderSize, runLength});
    return true;
}

bool BinaryFileManager::LoadMasterData() {
    if (!FetchAndWalk()) return false;
    DataOfRuntimeBuild* db = DataOfRuntimeBuild::Instance();
    // Each step's result is stored before they are combined, so a failure in one does not keep the
    // later ones from running.
    const bool texts = db->ResolveTexts();
    const bool weapons = db->ResolveWeaponRows();
    const bool rates = db->ConvertBoostRates();
    // The language strings file skips the copy of pilot names, and the skip counts as success.
    const bool names = IsSameFileName(path_, GetLanguageStringsPath()) ? true : db->CopyEditablePilotNames();
    return texts && weapons && rates && names;
}

void BinaryFileManager::LoadEncyclopediaData() {
    if (!FetchAndWalk()) return;
    DataOfRuntimeBuild::Instance()->ResolveEncyclopediaTexts();
}

bool FetchMtDataFile(const char* path, const uint8_t*& data, uint64_t& length) {
    if (path == nullptr) return false;
    const std::size_t size = std::strlen(path);
    // The size test asks for at least one character besides a four-character ending: "a.cpk"
    // passes, ".cpk" alone does not.
    if (size <= 4 || !EqualNoCaseAscii(path + size - 3, "cpk")) return false;
    DataFromFile* fetcher = DataFromFile::Instance();
    // The copy is attempted only once the request has succeeded. When either fails, data and
    // length keep the caller's values.
    if (!fetcher->RequestData(path, 0, 2) || !fetcher->CopyLoadedData()) return false;
    data = fetcher->GetLoadedData();
    length = fetcher->GetLoadedLength();
    return data != nullptr;
}

bool IsSameFileName(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    auto fileName = [](const char* path) {
        // A forward slash is looked for only when the path holds no backslash. Folders are
        // ignored, so "a/text.cpk" and "b\text.cpk" count as the same file.
        const char* slash = std::strrchr(path, '\\');
        if (slash == nullptr) slash = std::strrchr(path, '/');
        return slash != nullptr ? slash + 1 : path;
    };
    return EqualNoCaseAscii(fileName(a), fileName(b));
}

void LoadMasterDataFiles() {
    // One manager serves all three files in turn. The load results are not checked, so a file that
    // fails does not stop the ones after it.
    BinaryFileManager manager(GetLanguageStringsPath());
    manager.SetFile(GetLanguageStringsPath());
    manager.LoadMasterData();
    manager.SetFile(kMasterDataPath);
    manager.LoadMasterData();
    manager.SetFile(GetEncyclopediaDataPath());
    manager.LoadEncyclopediaData();
}

}  // namespace rask::mt

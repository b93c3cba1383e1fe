/*
 * Loads generated master data into the global runtime tables straight from memory, or writes it as
 * archives for tests that go through files. An in-memory load walks the chunks of a file image and
 * then resolves references through the DataOfRuntimeBuild instance. LoadMasterDataInMemory does
 * this for the strings, data and encyclopedia files in turn, then builds the robot, pilot and
 * weapon tables. The state outlives a test, so ResetMasterData is there to drop it.
 */
#include "support/master_data_fixture.h"

#include "data/master/event_id_tables.h"

#include "contentkit/archive_writer.h"
#include "contentkit/demo_master_data.h"
#include "data/master/chunk_file.h"
#include "data/game_manager.h"
#include "data/master/data_from_file.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_registry.h"

#include <cstring>
#include <memory>
#include <string>

namespace testsupport {

namespace {

// Walks the run of a chunk-file image from an exact-size copy (under AddressSanitizer any read past the file is
// caught); false when the file is shorter than its header or its run does not fit in it.
bool WalkExactCopy(const std::vector<uint8_t>& image) {
    const std::size_t size = image.size();
    const std::unique_ptr<uint8_t[]> file(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0) std::memcpy(file.get(), image.data(), size);
    if (size < rask::mt::kChunkFileHeaderSize) return false;
    uint32_t run;
    // The run length sits at byte 36 of the header; memcpy reads it without an alignment
    // requirement.
    std::memcpy(&run, file.get() + 36, sizeof run);
    // The size is at least the header's by now, so the subtraction cannot wrap, whereas adding the
    // header size to a huge run could. Bytes after the run are accepted and not walked.
    if (run > size - rask::mt::kChunkFileHeaderSize) return false;
    // The copy is freed on return, so this span is valid only during the call.
    return rask::mt::BinaryFileManager::LoadChunks({file.get() + rask::mt::kChunkFileHeaderSize, run});
}

}  // namespace

void ResetMasterData() {
    rask::mt::DataOfRuntimeBuild::Destroy();
    rask::mt::DataFromFile::Destroy();
    ResetResourceTables();
    ClearEventIdTables();
}

// Unlike ResetMasterData, this leaves the DataOfRuntimeBuild and DataFromFile instances alone.
void ReleaseDataModel() {
    rask::mt::ResetGlobalTagListsKeepingNodes();
    DestroyGameManager();
    ResetResourceTables();
}

bool LoadChunkFileInMemory(const std::vector<uint8_t>& image, bool languageTextFile) {
    if (!WalkExactCopy(image)) return false;
    rask::mt::DataOfRuntimeBuild* db = rask::mt::DataOfRuntimeBuild::Instance();
    bool ok = db->ResolveTexts();
    // The &= does not short-circuit, so the later steps still run after a failed one and the
    // result is false if any failed.
    ok &= db->ResolveWeaponRows();
    ok &= db->ConvertBoostRates();
    if (!languageTextFile) ok &= db->CopyEditablePilotNames();
    return ok;
}

bool LoadEncyclopediaFileInMemory(const std::vector<uint8_t>& image) {
    // An image that fails the walk is never resolved.
    return WalkExactCopy(image) && rask::mt::DataOfRuntimeBuild::Instance()->ResolveEncyclopediaTexts();
}

// Fills a set with the two index tables alone and only walks its chunks; no texts are resolved.
void LoadEncyclopediaIndexes(const std::vector<mt_zukan::IdAndIndex>& pilots,
                             const std::vector<mt_zukan::IdAndIndex>& robots) {
    contentkit::MasterDataSet set;
    set.pilotIdToIndex = pilots;
    set.robotIdToIndex = robots;
    WalkExactCopy(set.EncyclopediaFile());
}

void LoadMasterDataInMemory(const contentkit::MasterDataSet& set) {
    // The strings go first, so they are in place when the data file's ResolveTexts runs.
    LoadChunkFileInMemory(set.StringsFile(), true);
    LoadChunkFileInMemory(set.DataFile(), false);
    LoadEncyclopediaFileInMemory(set.EncyclopediaFile());
    BuildRobotTables();
    BuildPilotTables();
    BuildWeaponTables();
}

// Each language folder gets the same strings and encyclopedia, while the data archive is written
// once above them. The first failed write ends the work and leaves earlier archives on disk.
bool WriteMasterDataArchives(const TempDir& dir, const contentkit::MasterDataSet& set) {
    std::string error;
    for (std::string_view folder : contentkit::kDemoLanguageFolders) {
        contentkit::ArchiveWriter strings;
        strings.Add("rpw_jstr.bin", set.StringsFile());
        contentkit::ArchiveWriter encyclopedia;
        encyclopedia.Add("lega_zkn.bin", set.EncyclopediaFile());
        const std::string base = dir / ("CommonData/MtData/" + std::string(folder) + "/");
        if (!strings.WriteFile(base + "rpw_jstr.cpk", error)) return false;
        if (!encyclopedia.WriteFile(base + "lega_zkn.cpk", error)) return false;
    }
    contentkit::ArchiveWriter data;
    data.Add("rpw_data.bin", set.DataFile());
    return data.WriteFile(dir / "CommonData/MtData/rpw_data.cpk", error);
}

}  // namespace testsupport

namespace testsupport {

void LoadNamedPilotWithValueRows() {
    contentkit::MasterDataSet set;
    set.Text("");
    // The id has its top bit set, so it is negative as an int32_t.
    set.AddPilot(static_cast<int32_t>(0xC8E0001Au), kPilotNameEditable, "Named");
    // The first field cycles through 1 to 35: row 0 gives 1, row 34 gives 35 and row 35 gives 1
    // again.
    for (int row = 0; row < 294; ++row) set.brtSp.push_back({static_cast<uint8_t>(1 + row % 35), 1, 10, {}});
    LoadMasterDataInMemory(set);
}

// Reads the spirit slots of the table's first pilot; a missing or empty table gives an empty list.
std::vector<int> NamedPilotSpiritKinds() {
    PilotDefinition* begin = nullptr;
    PilotDefinition* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetPilotTable(begin, end) || begin == end) return {};
    std::vector<int> kinds;
    for (const SpiritSlot& slot : begin->spirits) kinds.push_back(slot.kind);
    return kinds;
}

void LoadPilotNames(std::initializer_list<PilotNames> pilots) {
    testsupport::ResetMasterData();
    contentkit::MasterDataSet set;
    // A string number without an index row reads as no text.
    const char* noText = contentkit::NameTextNumber(0xFFFFFFFFu);
    // Row 0 is a textless record indexed under id 0, so the listed pilots start at row 1.
    set.pilotNames.push_back(PilotNameRecord{{noText, noText, noText, noText}, 0, 0, {}, 0, {}, 0, 0, 0, {}});
    set.pilotNameIndex.push_back({0, 0});
    for (const PilotNames& p : pilots) {
        PilotNameRecord record{};
        record.texts[3] = noText;
        for (int i = 0; i < 3; ++i) {
            record.texts[i] = p.texts[i] != nullptr ? contentkit::NameTextNumber(set.strings.Add(p.texts[i])) : noText;
        }
        record.pilotId = p.pilotId;
        record.nameOrderFlag = p.nameOrderFlag;
        // The size is taken before the record is pushed, so it equals the row the record will get:
        // 1 for the first listed pilot.
        set.pilotNameIndex.push_back({p.pilotId, static_cast<int32_t>(set.pilotNames.size())});
        set.pilotNames.push_back(record);
    }
    testsupport::LoadChunkFileInMemory(set.StringsFile(), true);
    testsupport::LoadChunkFileInMemory(set.DataFile(), false);
}

}  // namespace testsupport

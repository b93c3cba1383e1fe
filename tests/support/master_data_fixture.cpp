#include "support/master_data_fixture.h"

#include "contentkit/archive_writer.h"
#include "contentkit/demo_master_data.h"
#include "data/master/chunk_file.h"
#include "data/master/data_from_file.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"

#include <cstring>
#include <string>

namespace testsupport {

void ResetMasterData() {
    rask::mt::DataOfRuntimeBuild::Destroy();
    rask::mt::DataFromFile::Destroy();
    ResetResourceTables();
}

bool LoadChunkFileInMemory(const std::vector<uint8_t>& file, bool languageTextFile) {
    if (file.size() < rask::mt::kChunkFileHeaderSize) return false;
    uint32_t run;
    std::memcpy(&run, file.data() + 36, sizeof run);
    if (run > file.size() - rask::mt::kChunkFileHeaderSize) return false;
    rask::mt::BinaryFileManager::LoadChunks({file.data() + rask::mt::kChunkFileHeaderSize, run});
    rask::mt::DataOfRuntimeBuild* db = rask::mt::DataOfRuntimeBuild::Instance();
    bool ok = db->ResolveTexts();
    ok &= db->ResolveWeaponRows();
    ok &= db->ConvertBoostRates();
    if (!languageTextFile) ok &= db->CopyEditablePilotNames();
    return ok;
}

void LoadMasterDataInMemory(const contentkit::MasterDataSet& set) {
    LoadChunkFileInMemory(set.StringsFile(), true);
    LoadChunkFileInMemory(set.DataFile(), false);
    const std::vector<uint8_t> encyclopedia = set.EncyclopediaFile();
    uint32_t run;
    std::memcpy(&run, encyclopedia.data() + 36, sizeof run);
    rask::mt::BinaryFileManager::LoadChunks({encyclopedia.data() + rask::mt::kChunkFileHeaderSize, run});
    rask::mt::DataOfRuntimeBuild::Instance()->ResolveEncyclopediaTexts();
    BuildRobotTables();
    BuildPilotTables();
    BuildWeaponTables();
}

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

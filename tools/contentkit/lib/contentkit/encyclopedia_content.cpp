#include "contentkit/encyclopedia_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/demo_master_data.h"
#include "encyclopedia/spoiler_text.h"

namespace contentkit {

namespace {

// The runtime-name keys that stand for the two protagonists' names.
constexpr const char* kProtagonistKeyA = "$G";  // the 0xC8E0 ids
constexpr const char* kProtagonistKeyB = "$A";  // the 0xC8D0 ids

std::string AfterClear(const std::string& text) { return std::string(kSpoilerMarker) + " " + text; }

}  // namespace

std::vector<ZukanFieldSource> DemoCharacterFields(int32_t pilotId, int32_t index) {
    const std::string n = std::to_string(index);
    const uint32_t category = static_cast<uint32_t>(pilotId) >> 16;
    std::string fullName = "Character " + n;
    if (category == 0xC8E0) fullName = kProtagonistKeyA;
    if (category == 0xC8D0) fullName = kProtagonistKeyB;
    return {ZukanText("CHFN", fullName),
            ZukanText("CHNN", "Nickname " + n),
            ZukanText("PRDC", "Demo Product " + std::to_string(index % 3)),
            ZukanText("ACTR", "Voice actor " + n),
            ZukanNumbers("VOIC", {index, index + 1000}),
            ZukanNumbers("LOOK", {1, 2}),
            ZukanText("KANA", "きゃらくたあ"),
            ZukanText("DSCR", "Character " + n + " before the clear."),
            ZukanText("DSC2", AfterClear("Character " + n + " after the clear."))};
}

std::vector<ZukanFieldSource> DemoRobotFields(int32_t index) {
    const std::string n = std::to_string(index);
    return {ZukanNumbers("LorR", {index % 2}),
            ZukanText("RBTN", "Robot " + n),
            ZukanText("PLTN", "Pilot of robot " + n),
            ZukanText("PRDC", "Demo Product " + std::to_string(index % 3)),
            ZukanText("HEIT", "18.5 m"),
            ZukanText("WEIT", "42.0 t"),
            ZukanText("RBN2", "RB-" + n),
            ZukanText("DSCR", "Robot " + n + " before the clear."),
            ZukanText("DSC2", AfterClear("Robot " + n + " after the clear."))};
}

std::vector<ZukanFieldSource> DemoWorkFields(int32_t index) {
    const std::string n = std::to_string(index);
    return {ZukanText("DSCR", "Work " + n + " before the clear."),
            ZukanText("DSC2", AfterClear("Work " + n + " after the clear."))};
}

bool WriteDemoEncyclopediaPacks(const DemoOptions& options, std::string& error) {
    for (std::string_view folder : kDemoLanguageFolders) {
        const MasterDataSet set = BuildDemoMasterData(folder);
        const std::string base = "CommonData/MtData/" + std::string(folder) + "/";
        // The index tables number the entries from 0 in table order.
        ArchiveWriter characters;
        for (const mt_zukan::IdAndIndex& pair : set.pilotIdToIndex) {
            characters.Add("CHAR" + std::to_string(pair.index), BuildStoredZukanEntry("CHAR", DemoCharacterFields(pair.id, pair.index)));
        }
        ArchiveWriter robots;
        for (const mt_zukan::IdAndIndex& pair : set.robotIdToIndex) {
            robots.Add("ROBO" + std::to_string(pair.index), BuildStoredZukanEntry("ROBO", DemoRobotFields(pair.index)));
        }
        ArchiveWriter works;
        for (std::size_t w = 0; w < set.productItemNames.size(); ++w) {
            works.Add("PDNM" + std::to_string(w), BuildStoredZukanEntry("PDNM", DemoWorkFields(static_cast<int32_t>(w))));
        }
        if (!WriteDemoArchive(options, base + "MtZkn_Pt.cpk", characters, error) ||
            !WriteDemoArchive(options, base + "MtZkn_Rt.cpk", robots, error) ||
            !WriteDemoArchive(options, base + "MtZkn_Nm.cpk", works, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace contentkit

/*
 * Builds the field lists of character, robot and work entries and writes them, for each language
 * folder, into three archives. WriteDemoEncyclopediaPacks takes ids and indices from the demo
 * master data, so entry names follow its index tables. The character and robot functions start
 * from generic numbered text and let a known cast member or frame replace it. No field function
 * takes a language, so the same id and index give the same text in every folder.
 */
#include "contentkit/encyclopedia_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/demo_cast.h"
#include "contentkit/demo_master_data.h"
#include "encyclopedia/entries/spoiler_text.h"

namespace contentkit {

namespace {

// The runtime-name keys that stand for the two protagonists' names.
constexpr const char* kProtagonistKeyA = "$G";  // the 0xC8E0 ids
constexpr const char* kProtagonistKeyB = "$A";  // the 0xC8D0 ids

std::string AfterClear(std::string_view text) { return std::string(kSpoilerMarker) + " " + std::string(text); }

// The index wraps, so characters and robots beyond the list's size start again from the first
// work.
std::string_view WorkName(int32_t index) {
    return kDemoWorkNames[static_cast<std::size_t>(index) % kDemoWorkNames.size()];
}

}  // namespace

std::vector<ZukanFieldSource> DemoCharacterFields(int32_t pilotId, int32_t index) {
    const std::string n = std::to_string(index);
    // The cast comes before the shift because ids such as 0xC8E00001 are negative as int32_t:
    // shifted signed, this one would give 0xFFFFC8E0 and miss the comparison below.
    const uint32_t category = static_cast<uint32_t>(pilotId) >> 16;
    std::string fullName = "Character " + n;
    std::string nickname = "Nickname " + n;
    std::string actor = "Voice actor " + n;
    std::string description = "Character " + n + " before the clear.";
    std::string afterClear = "Character " + n + " after the clear.";
    // The cast a player meets on the road has entries of its own.
    if (const DemoCastMember* cast = FindDemoCastMember(pilotId)) {
        fullName = cast->name;
        nickname = cast->nickname;
        actor = cast->actor;
        description = cast->description;
        afterClear = cast->afterClear;
    }
    // Must follow the cast lookup, so that the key replaces the full name even when the cast has
    // an entry; the nickname and the rest stay as found.
    if (category == 0xC8E0) fullName = kProtagonistKeyA;
    if (category == 0xC8D0) fullName = kProtagonistKeyB;
    return {ZukanText("CHFN", fullName),
            ZukanText("CHNN", nickname),
            ZukanText("PRDC", WorkName(index)),
            ZukanText("ACTR", actor),
            ZukanNumbers("VOIC", {index, index + 1000}),
            ZukanNumbers("LOOK", {1, 2}),
            ZukanText("KANA", "きゃらくたあ"),
            ZukanText("DSCR", description),
            ZukanText("DSC2", AfterClear(afterClear))};
}

// Works like DemoCharacterFields, with FindDemoFrame as the lookup. The work, LorR and RBN2 come
// from the index whether or not a frame is found: index 3 gives LorR 1 and RB-3.
std::vector<ZukanFieldSource> DemoRobotFields(int32_t robotId, int32_t index) {
    const std::string n = std::to_string(index);
    std::string name = "Robot " + n;
    std::string pilot = "Pilot of robot " + n;
    std::string description = "Robot " + n + " before the clear.";
    std::string afterClear = "Robot " + n + " after the clear.";
    // The frames a player meets on the road have entries of their own.
    if (const DemoFrame* frame = FindDemoFrame(robotId)) {
        name = frame->name;
        pilot = frame->pilot;
        description = frame->description;
        afterClear = std::string(frame->name) + " is still in service.";
    }
    return {ZukanNumbers("LorR", {index % 2}),
            ZukanText("RBTN", name),
            ZukanText("PLTN", pilot),
            ZukanText("PRDC", WorkName(index)),
            ZukanText("HEIT", "18.5 m"),
            ZukanText("WEIT", "42.0 t"),
            ZukanText("RBN2", "RB-" + n),
            ZukanText("DSCR", description),
            ZukanText("DSC2", AfterClear(afterClear))};
}

// The name and the description each wrap at the length of their own list, so they stay matched
// past the end only while both lists are equally long.
std::vector<ZukanFieldSource> DemoWorkFields(int32_t index) {
    const std::string_view name = WorkName(index);
    return {ZukanText("DSCR", kDemoWorkDescriptions[static_cast<std::size_t>(index) % kDemoWorkDescriptions.size()]),
            ZukanText("DSC2", AfterClear(std::string(name) + " goes on after the clear."))};
}

bool WriteDemoEncyclopediaPacks(const DemoOptions& options, std::string& error) {
    for (std::string_view folder : kDemoLanguageFolders) {
        const MasterDataSet set = BuildDemoMasterData(folder);
        const std::string base = "CommonData/MtData/" + std::string(folder) + "/";
        // The index tables number the entries from 0 in table order.
        ArchiveWriter characters;
        // The entry name takes pair.index, not the loop's position, so it stays tied to the id
        // whatever order the table is in.
        for (const mt_zukan::IdAndIndex& pair : set.pilotIdToIndex) {
            characters.Add("CHAR" + std::to_string(pair.index), BuildStoredZukanEntry("CHAR", DemoCharacterFields(pair.id, pair.index)));
        }
        ArchiveWriter robots;
        for (const mt_zukan::IdAndIndex& pair : set.robotIdToIndex) {
            robots.Add("ROBO" + std::to_string(pair.index),
                       BuildStoredZukanEntry("ROBO", DemoRobotFields(pair.id, pair.index)));
        }
        ArchiveWriter works;
        // Works are numbered by their position in productItemNames, so reordering that list
        // renames the entries.
        for (std::size_t w = 0; w < set.productItemNames.size(); ++w) {
            works.Add("PDNM" + std::to_string(w), BuildStoredZukanEntry("PDNM", DemoWorkFields(static_cast<int32_t>(w))));
        }
        // Stops at the first pack that fails; nothing here removes the packs written before it,
        // including those of earlier folders.
        if (!WriteDemoArchive(options, base + "MtZkn_Pt.cpk", characters, error) ||
            !WriteDemoArchive(options, base + "MtZkn_Rt.cpk", robots, error) ||
            !WriteDemoArchive(options, base + "MtZkn_Nm.cpk", works, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace contentkit

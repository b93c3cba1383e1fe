/*
 * Turns stage-data numbers into archive entries, with GetStageDataPack's tables deciding which
 * pack holds a number and at which entry index. The demo path walks the sets and languages, has
 * BuildDemoStageDataFile produce the bytes of each listed number, and hands them to
 * WriteStageDataPack. Files supplied by a caller go through WriteStageDataFiles instead, which
 * sorts them by set before using the same pack writer. A negative table index means the pack does
 * not list the number, and failures travel back as false with a message in `error`.
 */
#include "contentkit/stage_data_content.h"

#include "contentkit/ability_text_writer.h"
#include "contentkit/archive_writer.h"
#include "contentkit/bonus_record_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/flow_chart_writer.h"
#include "contentkit/hint_texts_writer.h"
#include "contentkit/scenario_table_writer.h"
#include "contentkit/startup_content.h"
#include "contentkit/text_block_writer.h"

#include "data/hints/hint_texts.h"
#include "data/scenario/scenario_table.h"
#include "rules/robots/robot_ability_texts.h"
#include "script/flowchart/flow_chart_nodes.h"
#include "data/providers/message_text.h"

#include <set>

namespace contentkit {

namespace {

// The range is half-open: the first number counts as an image, first plus count does not.
bool IsConsentImageNumber(int number) {
    return number >= kStageDataConsentImageFirst && number < kStageDataConsentImageFirst + kStageDataConsentImageCount;
}

// The entry name of a number inside its pack; an image the consent screen loads by id is named as the texture
// loader finds it ("ID%05d.DDS" of its entry index).
std::string StageDataEntryName(int number, int32_t index) {
    // The test takes the stage-data number but the name is formed from the entry index, so the
    // same image can be named differently in packs that place it at different indexes.
    if (IsConsentImageNumber(number)) return TextureImageName(index, 1, 0);
    return "STAGEDATA_" + std::to_string(number) + ".BIN";
}

// The consent screen's interface images, small pictures the screen stretches: the frame (drawn 1280 x 720), the
// four page tabs unselected and selected (192 x 48), the scroll bar (16 x 32), and eight the screen does not draw.
std::vector<uint8_t> DemoConsentImage(int image) {
    // An eighth of the drawn size in each direction: 1280 / 8 = 160 and 720 / 8 = 90.
    if (image == 0) return MakeDemoPicture(160, 90, 0x141C2CFFu, 0x283850FFu);
    if (image >= 1 && image <= 8) {
        // The tabs come in pairs, unselected first: image 1 is unselected and 2 selected, up to 7
        // and 8. Both states share one size, a quarter of the drawn 192 x 48, and differ only in
        // colour.
        const bool selected = image % 2 == 0;
        return MakeDemoPicture(48, 12, selected ? 0xE0C060FFu : 0x506078FFu, selected ? 0xA08030FFu : 0x303848FFu);
    }
    if (image == 9) return MakeDemoPicture(8, 16, 0xE0E8F0FFu, 0xA0A8B0FFu);
    return MakeDemoPicture(8, 8, 0x808080FFu, 0x404040FFu);
}

// Counts from 1 so that the visible numbers match the record positions: "Ability 1" lands in
// element 0. Both lists get kAbilityTextRecordCount elements, keeping each name beside its
// description.
std::vector<uint8_t> DemoAbilityTextFile() {
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
    for (std::size_t i = 1; i <= kAbilityTextRecordCount; ++i) {
        names.push_back("Ability " + std::to_string(i));
        descriptions.push_back("What ability " + std::to_string(i) + " does.");
    }
    return BuildAbilityTextFile(names, descriptions);
}

// The flow chart's images 1 to 5 (the background, the node boxes and line pieces, the cursor frames and the two panel
// sheets) as gradients an eighth the size of the parts the chart cuts from them, to keep the demo packs small: the
// parts sample past their edges.
struct DemoFlowImage {
    uint32_t width;
    uint32_t height;
    uint32_t top;
    uint32_t bottom;
};
// Row i belongs to the number in kStageDataFlowChartImages[i], so the two orders must match. If
// kFlowImageCount grew without a new row here, the extra element would be zero-filled, giving a
// picture of size 0 x 0.
constexpr DemoFlowImage kDemoFlowImages[kFlowImageCount] = {
    {240, 135, 0x10203040u, 0x304860FFu}, {64, 64, 0xC0D0E0FFu, 0x6080A0FFu}, {32, 32, 0xFFE060FFu, 0xC08020FFu},
    {216, 106, 0x203050E0u, 0x101828E0u}, {216, 106, 0x503020E0u, 0x281810E0u},
};

}  // namespace

std::string StageDataPackRelativePath(StageDataPackSet set, int language) {
    const StageDataPack& pack = GetStageDataPack(set, language);
    return std::string("DATA/teskdata/") + pack.folder + "/" + pack.fileName;
}

// The archive is written only after every file has passed the check, so an unlisted number fails
// before this pack's file is touched.
bool WriteStageDataPack(const std::string& dataDir, StageDataPackSet set, int language, const StageDataFiles& files,
                        std::string& error) {
    const StageDataPack& pack = GetStageDataPack(set, language);
    ArchiveWriter archive;
    for (const auto& [number, bytes] : files) {
        // The bounds test has to come first, since it guards the table lookup after it.
        const bool listed = number >= 0 && number < kStageDataNumberCount &&
                            pack.entries[static_cast<std::size_t>(number)].index >= 0;
        if (!listed) {
            error = std::string(pack.fileName) + " lists no stage-data number " + std::to_string(number);
            return false;
        }
        const int32_t index = pack.entries[static_cast<std::size_t>(number)].index;
        // The entry's place comes from the table, not from the order of `files`.
        archive.AddWithIndex(index, StageDataEntryName(number, index), bytes);
    }
    return archive.WriteFile(dataDir + "/" + StageDataPackRelativePath(set, language), error);
}

bool WriteStageDataFiles(const std::string& dataDir, int language, const StageDataFiles& files, std::string& error) {
    // Indexed by the set's enum value, so each value must stay below kStageDataPackSetCount.
    StageDataFiles bySet[kStageDataPackSetCount];
    for (const auto& file : files) {
        bool placed = false;
        // The order of this list is the precedence: a number listed by both the common and the
        // regional pack goes into the common one only, because the loop stops at the first match.
        for (const StageDataPackSet set : {kStageDataCommon, kStageDataLanguage, kStageDataRegional}) {
            const StageDataPack& pack = GetStageDataPack(set, language);
            if (file.first >= 0 && file.first < kStageDataNumberCount &&
                pack.entries[static_cast<std::size_t>(file.first)].index >= 0) {
                bySet[set].push_back(file);
                placed = true;
                break;
            }
        }
        // All files are placed before any pack is written, so an unknown number leaves the disk
        // unchanged.
        if (!placed) {
            error = "no stage-data pack lists number " + std::to_string(file.first);
            return false;
        }
    }
    for (const StageDataPackSet set : {kStageDataCommon, kStageDataLanguage, kStageDataRegional}) {
        // A set that received no file is skipped, so its pack is not replaced by an empty one. A
        // failure here can still leave the packs of earlier sets written.
        if (!bySet[set].empty() && !WriteStageDataPack(dataDir, set, language, bySet[set], error)) return false;
    }
    return true;
}

bool BuildDemoStageDataFile(const std::string& demoSourceDir, int number, std::vector<uint8_t>& out,
                            std::string& error) {
    // Cleared first because a number that matches no case below still returns true; the empty
    // result is how the caller learns that the demo has no file for it.
    out.clear();
    if (number == kStageDataScenarioTableEntry) {
        out = BuildScenarioTable(DemoScenarioTable());
    } else if (number == kMessageStageDataEntry) {
        std::vector<TextBlockEntry> entries;
        if (!ReadTextSourceFile(demoSourceDir + "/messages/message.txt", entries, error)) return false;
        out = BuildTextBlock(entries);
    } else if (number == kRobotAbilityTextStageEntry) {
        out = DemoAbilityTextFile();
    } else if (number == kStageDataBonusRecords) {
        out = BuildBonusRecordFile(DemoBonusRecords());
    } else if (number == kStageDataFlowChartNodes) {
        out = BuildFlowChartNodes(DemoFlowChartNodes());
    } else if (number == kStageDataFlowChartSynopsis) {
        out = BuildFlowChartSynopsis(DemoFlowChartSynopsis());
    } else if (number == kStageDataHintTexts) {
        HintTitles titles;
        if (!ReadHintTitlesSource(demoSourceDir + "/hints/titles.txt", titles, error)) return false;
        out = BuildHintTextsFile(titles);
    }
    // Converts the stage-data number to an image position from 0: kStageDataConsentImageFirst
    // itself gives image 0, the frame.
    if (IsConsentImageNumber(number)) out = DemoConsentImage(number - kStageDataConsentImageFirst);
    for (int i = 0; i < kFlowImageCount; ++i) {
        if (number != kStageDataFlowChartImages[i]) continue;
        const DemoFlowImage& image = kDemoFlowImages[i];
        out = MakeDemoPicture(image.width, image.height, image.top, image.bottom);
    }
    return true;
}

bool WriteDemoStageDataPacks(const DemoOptions& options, std::string& error) {
    std::set<std::string> written;
    for (const StageDataPackSet set : {kStageDataCommon, kStageDataLanguage, kStageDataRegional}) {
        for (int language = 0; language < kStageDataLanguageCount; ++language) {
            // Languages can share a pack, in which case their paths are equal; the first language
            // writes it and later ones are skipped here.
            if (!written.insert(StageDataPackRelativePath(set, language)).second) continue;
            const StageDataPack& pack = GetStageDataPack(set, language);
            StageDataFiles files;
            for (int number = 0; number < kStageDataNumberCount; ++number) {
                // Skipping unlisted numbers means WriteStageDataPack's own check cannot reject
                // anything gathered in this loop.
                if (pack.entries[static_cast<std::size_t>(number)].index < 0) continue;
                std::vector<uint8_t> bytes;
                if (!BuildDemoStageDataFile(options.sourceDir, number, bytes, error)) return false;
                // A listed number without demo bytes stops the run, so a number newly added to a
                // table needs a case in BuildDemoStageDataFile as well.
                if (bytes.empty()) {
                    error = std::string(pack.fileName) + ": the demo has no file for stage-data number " +
                            std::to_string(number);
                    return false;
                }
                files.emplace_back(number, std::move(bytes));
            }
            // Packs are written one at a time, so an error in a later pack leaves the earlier ones
            // in the output folder.
            if (!WriteStageDataPack(options.outputDir, set, language, files, error)) return false;
        }
    }
    return true;
}

}  // namespace contentkit

/*
 * Generates the demo's keyword definition files and story background pictures and packs them into
 * archives. BuildDemoKeywordFile makes the keyword texts from the folder name and the id, with a
 * few ids singled out as special cases, and WriteDemoKeywordPackages wraps its result once per
 * language folder and once for the common folder. Both writers stop at the first archive that
 * fails and pass its message on through the error string.
 */
#include "contentkit/scenario_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/scenario_file_writer.h"
#include "contentkit/startup_content.h"
#include "encyclopedia/entries/spoiler_text.h"

#include <cstdio>

namespace contentkit {

std::vector<uint8_t> BuildDemoKeywordFile(std::string_view languageFolder) {
    std::vector<KeywordDefinition> keywords;
    for (int id = 0; id < kDemoKeywordCount; ++id) {
        const std::string n = std::to_string(id);
        std::string afterClear = "After clear " + n;
        if (id == kDemoKeywordMarkerAlone) afterClear = kSpoilerMarker;
        if (id == kDemoKeywordMarkerAndMore) afterClear = std::string(kSpoilerMarker) + " And after the clear.";
        std::string beforeClear = "Before clear " + n;
        if (id == kDemoKeywordLongCommentary) {
            for (int line = 1; line < 15; ++line) beforeClear += "\nLine " + std::to_string(line) + " of keyword " + n;
        }
        // The texts go in the order name, reading, before clear, after clear. The value is the
        // lock flag for the locked keyword and -1 for the others, so id 5 gets 60 and id 4 gets
        // -1.
        keywords.push_back({{std::string(languageFolder) + " keyword " + n, "reading " + n, beforeClear, afterClear},
                            id == kDemoKeywordLocked ? kDemoKeywordLockFlag : -1,
                            id});
    }
    return BuildKeywordDefinitionFile(keywords);
}

bool WriteDemoKeywordPackages(const DemoOptions& options, std::string& error) {
    for (std::string_view folder : kDemoLanguageFolders) {
        ArchiveWriter keywords;
        keywords.Add("MtA_all_keyword_def.bin", BuildDemoKeywordFile(folder));
        const std::string path = "CommonData/MtData/" + std::string(folder) + "/MtA_all_keyword_def.cpk";
        if (!WriteDemoArchive(options, path, keywords, error)) return false;
    }
    // The common folder's, for a language without a folder of its own.
    ArchiveWriter common;
    // The folder name inside the texts shows which file was loaded: here they read "COMMON keyword
    // 0" and so on.
    common.Add("MtA_all_keyword_def.bin", BuildDemoKeywordFile("COMMON"));
    return WriteDemoArchive(options, "CommonData/MtData/MtA_all_keyword_def.cpk", common, error);
}

bool WriteDemoStoryBackgrounds(const DemoOptions& options, std::string& error) {
    constexpr uint32_t kWidth = 1920;
    constexpr uint32_t kHeight = 1080;
    ArchiveWriter pictures;
    for (int id : kDemoStoryBackgroundIds) {
        char name[16];
        // Id 1 gives "ID00001.DDS", 11 characters and a terminator; the buffer has room for ids of
        // up to nine digits.
        std::snprintf(name, sizeof name, "ID%05d.DDS", id);
        pictures.Add(name, MakeDemoPicture(kWidth, kHeight, 0x203050FFu, 0x8090B0FFu));
    }
    return WriteDemoArchive(options, GamePathToRelative("Data\\MtData\\bgdata.cpk"), pictures, error);
}

}  // namespace contentkit

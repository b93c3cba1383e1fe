#include "contentkit/scenario_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/scenario_file_writer.h"

namespace contentkit {

std::vector<uint8_t> BuildDemoKeywordFile(std::string_view languageFolder) {
    std::vector<KeywordDefinition> keywords;
    for (int id = 0; id < kDemoKeywordCount; ++id) {
        const std::string n = std::to_string(id);
        keywords.push_back({{std::string(languageFolder) + " keyword " + n, "reading " + n, "Before clear " + n,
                             "After clear " + n},
                            id * 10,
                            id});
    }
    return BuildKeywordDefinitionFile(keywords);
}

bool WriteDemoScenarioContent(const DemoOptions& options, std::string& error) {
    for (std::string_view folder : kDemoLanguageFolders) {
        ArchiveWriter keywords;
        keywords.Add("MtA_all_keyword_def.bin", BuildDemoKeywordFile(folder));
        const std::string path = "CommonData/MtData/" + std::string(folder) + "/MtA_all_keyword_def.cpk";
        if (!WriteDemoArchive(options, path, keywords, error)) return false;
    }
    return true;
}

}  // namespace contentkit

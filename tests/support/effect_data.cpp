#include "support/effect_data.h"

#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "draw2d/providers/boot_logo.h"
#include "app/flow/game_language.h"
#include "draw2d/effect/effect_slots.h"
#include "contentkit/archive_writer.h"
#include "contentkit/battle_archive_content.h"
#include "contentkit/dds_writer.h"
#include "contentkit/effect_source.h"
#include "contentkit/demo.h"
#include "contentkit/folder_case.h"
#include "contentkit/startup_content.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testsupport {

const std::string& DemoEffectDataFolder() {
    static const std::unique_ptr<TempDir> folder = [] {
        auto dir = std::make_unique<TempDir>();
        const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
        const contentkit::DemoOptions options{std::string(source != nullptr ? source : ".") + "/content/demo",
                                              dir->Path()};
        std::string error;
        EXPECT_TRUE(contentkit::WriteDemoStartUpContent(options, error) &&
                    contentkit::WriteDemoBattleArchives(options, error) &&
                    contentkit::FoldCaseVariantFolders(dir->Path(), error))
            << error;
        return dir;
    }();
    return folder->Path();
}

void UseDemoEffectData() {
    // A test that set up a data folder of its own keeps it.
    const char* current = std::getenv("DUN_DATA_DIR");
    if (current != nullptr && DemoEffectDataFolder() != current) return;
    setenv("DUN_DATA_DIR", DemoEffectDataFolder().c_str(), 1);
    GetExeDirectory();
    InitFileSystem();
}

bool WriteLanguageTestImages(const std::filesystem::path& dataDir, std::initializer_list<int> imageIds,
                             std::string& error) {
    const std::span<const uint8_t> counts = GetLanguageTextureCounts(GetLanguageIndex());
    contentkit::ArchiveWriter language;
    for (const int id : imageIds) {
        const int count = counts[static_cast<std::size_t>(id)];
        for (int n = 0; n < count; ++n) {
            language.Add(contentkit::TextureImageName(id, count, n),
                         contentkit::MakeDemoPicture(16, 16, 0x00FF00FFu, 0x00FF00FFu));
        }
    }
    const std::string pack = contentkit::GamePathToRelative(GetLanguageTexturePackPath(GetLanguageIndex()));
    return language.WriteFile(dataDir / pack, error);
}

bool WriteEffectArchives(const std::string& source, const std::filesystem::path& dataDir, std::string& error) {
    contentkit::EffectSourceSet set;
    if (!contentkit::ParseEffectSource(source, set, error)) return false;
    contentkit::ArchiveWriter packages;
    contentkit::ArchiveWriter textures;
    contentkit::AddEffectPackages(set, packages, textures);
    return packages.WriteFile(dataDir / "data/anime/effps4.cpk", error) &&
           textures.WriteFile(dataDir / "data/anime/effwin.cpk", error) &&
           WriteLanguageTestImages(dataDir, {kEffectSharedImageId}, error);
}

}  // namespace testsupport

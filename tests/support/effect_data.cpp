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

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

namespace {

// Writes the start-up content from the demo sources under `source` into `folder`; false (with the reason) when a
// writer failed.
bool WriteStartUpContent(const std::string& source, const std::string& folder, std::string& error) {
    const contentkit::DemoOptions options{source, folder};
    return contentkit::WriteDemoStartUpContent(options, error) && contentkit::WriteDemoBattleArchives(options, error) &&
           contentkit::FoldCaseVariantFolders(folder, error);
}

// What the written content depends on: this program (its content kit) and the demo sources, by their modification
// times and sizes.
std::string ContentKey(const std::filesystem::path& program, const std::string& source) {
    std::error_code ec;
    uint64_t hash = std::hash<std::string>{}(source);
    const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
    const auto mixFile = [&](const std::filesystem::path& path) {
        mix(std::hash<std::string>{}(path.string()));
        mix(static_cast<uint64_t>(std::filesystem::last_write_time(path, ec).time_since_epoch().count()));
        mix(std::filesystem::file_size(path, ec));
    };
    mixFile(program);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source, ec)) {
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    for (const std::filesystem::path& file : files) mixFile(file);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The content as written once for this program and these sources, in a folder beside the program that the
// program's later runs (each CTest entry of it) copy from; empty when it could not be had there. A run that finds
// the folder of an older build of the program removes it.
std::filesystem::path SharedStartUpContent(const std::string& source) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path shelf =
        program.parent_path() / "startup_content" / program.filename();
    const std::string key = ContentKey(program, source);
    const std::filesystem::path shared = shelf / key;
    if (std::filesystem::is_directory(shared, ec)) return shared;
    std::filesystem::create_directories(shelf, ec);
    for (const auto& entry : std::filesystem::directory_iterator(shelf, ec)) {
        if (entry.path().filename().string().rfind(key, 0) != 0) std::filesystem::remove_all(entry.path(), ec);
    }
    // Written under a name of this process's own and renamed into place whole: a run beside it that wrote the
    // same content first keeps its folder.
    const std::filesystem::path writing = shelf / (key + ".writing-" + std::to_string(::getpid()));
    std::string error;
    if (!WriteStartUpContent(source, writing.string(), error)) {
        std::filesystem::remove_all(writing, ec);
        return {};
    }
    std::filesystem::rename(writing, shared, ec);
    if (ec) std::filesystem::remove_all(writing, ec);
    return std::filesystem::is_directory(shared, ec) ? shared : std::filesystem::path{};
}

}  // namespace

const std::string& DemoEffectDataFolder() {
    static const std::unique_ptr<TempDir> folder = [] {
        auto dir = std::make_unique<TempDir>();
        const char* root = std::getenv("DUN_TEST_SOURCE_DIR");
        const std::string source = std::string(root != nullptr ? root : ".") + "/content/demo";
        // Writing the content takes a program built with the sanitizers many seconds; a copy of it, very few. The
        // copy is the program's own: its tests may write into their data folder.
        std::error_code ec;
        const std::filesystem::path shared = SharedStartUpContent(source);
        if (!shared.empty()) {
            std::filesystem::copy(shared, dir->Path(), std::filesystem::copy_options::recursive, ec);
            if (!ec) return dir;
        }
        std::string error;
        EXPECT_TRUE(WriteStartUpContent(source, dir->Path(), error)) << error;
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

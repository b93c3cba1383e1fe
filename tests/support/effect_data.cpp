#include "support/effect_data.h"

#include "base/exe_paths.h"
#include "app/files/file_loader.h"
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

}  // namespace testsupport

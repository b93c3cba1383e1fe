// Data files the game goes on without: a missing, cut, zeroed or folder-shaped language file, or a damaged image
// pack, is named once on standard error with the reason, and the load gives nothing (or the placeholder).
#include "draw2d/draw2d_fixture.h"

#include "base/memory.h"
#include "app/files/data_file_notice.h"
#include "contentkit/archive_writer.h"
#include "contentkit/startup_content.h"
#include "contentkit/texture_group_fixture.h"
#include "support/log_capture.h"
#include "draw2d/language_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace draw2dtest {
namespace {

// Checks how loads behave on damaged data: each test puts a file under the fixture's data folder,
// spoils it, loads it again and compares both the result and the captured error text. The record
// of files already named outlives a single load, so it is cleared around each test and again
// before each damage case; otherwise a later case on the same path could stay silent.
class DamagedDataTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        ResetDataFileNotices();
    }
    void TearDown() override {
        ResetDataFileNotices();
        Draw2DTest::TearDown();
    }
    std::string Path(const char* gamePath) const { return data_.Dir() / contentkit::GamePathToRelative(gamePath); }
    // Replaces the whole content of a file and creates its parent folders first. It can't write
    // over a folder of the same name, so the caller has to remove that beforehand.
    void WriteBytes(const char* gamePath, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Path(gamePath)).parent_path());
        std::ofstream out(Path(gamePath), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // What standard error says while `load` runs.
    template <class Load>
    std::string ErrorsOf(Load load) {
        testsupport::CaptureLog();
        load();
        return testsupport::TakeCapturedErrorLog();
    }
};

TEST_F(DamagedDataTest, AnUnusableLanguageFileIsNamedOnceWithTheReason) {
    const char* fontInfo = GetLanguageFilePath(kLanguageFontInfo);
    ASSERT_NE(fontInfo, nullptr);
    contentkit::ArchiveWriter pack;
    pack.Add("entry0", std::vector<uint8_t>(64, 7));
    std::string error;
    ASSERT_TRUE(pack.WriteFile(Path(fontInfo), error)) << error;
    std::vector<uint8_t> whole;
    {
        std::ifstream in(Path(fontInfo), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keeps the cut at 24 bytes inside the buffer and makes sure it really drops something.
    ASSERT_GT(whole.size(), 24u);

    const struct {
        const char* what;
        std::function<void()> damage;
        const char* reason;
    } cases[] = {
        {"removed", [&] { std::filesystem::remove(Path(fontInfo)); }, "no such file"},
        {"zeroed", [&] { WriteBytes(fontInfo, std::vector<uint8_t>(whole.size(), 0)); }, "not a valid archive"},
        {"cut short", [&] { WriteBytes(fontInfo, std::vector<uint8_t>(whole.begin(), whole.begin() + 24)); },
         "not a valid archive"},
        {"a folder",
         [&] {
             // The file has to go first, since a folder can't be created where a regular file of
             // that name stands.
             std::filesystem::remove(Path(fontInfo));
             std::filesystem::create_directories(Path(fontInfo));
         },
         "a folder, not a file"},
    };
    uint32_t size = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDataFileNotices();
        std::error_code ignored;
        // Clears a file or a folder alike, and the error_code form reports a failure without
        // throwing.
        std::filesystem::remove_all(Path(fontInfo), ignored);
        WriteBytes(fontInfo, whole);
        // The intact file loads without a word.
        EXPECT_EQ(ErrorsOf([&] { AlignedFree(LoadLanguageFile(kLanguageFontInfo, 0, &size)); }), "");
        // The damage follows a successful load, so the null results below also show that the
        // earlier load isn't simply handed out again.
        c.damage();
        const std::string said = ErrorsOf([&] {
            EXPECT_EQ(LoadLanguageFile(kLanguageFontInfo, 0, &size), nullptr);
            EXPECT_EQ(LoadLanguageFile(kLanguageFontInfo, 1, &size), nullptr);
        });
        EXPECT_NE(said.find("FontInfo.cpk: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        // Once, however often the file is asked for.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
    std::error_code ignored;
    std::filesystem::remove_all(Path(fontInfo), ignored);
}

TEST_F(DamagedDataTest, ADamagedImagePackIsNamedAndDrawsThePlaceholder) {
    constexpr const char* kPack = "data\\test\\logo.cpk";
    std::string error;
    ASSERT_TRUE(contentkit::MakeTextureGroupFixturePack().WriteFile(Path(kPack), error)) << error;
    // The write truncates, so nothing of the valid pack remains, only 512 zero bytes.
    WriteBytes(kPack, std::vector<uint8_t>(512, 0));
    testsupport::DataFolder::RestartFileLayer();
    TextureGroup group;
    const std::string said = ErrorsOf([&] { LoadTextureGroup(kPack, 42, 3, &group); });
    EXPECT_NE(said.find("logo.cpk: not a valid archive"), std::string::npos) << said;
    // The count matches the 3 passed to the load, since the zeroed pack has none to offer.
    ASSERT_EQ(group.count, 3);
    ReleaseTextureGroup(&group);
}

}  // namespace
}  // namespace draw2dtest

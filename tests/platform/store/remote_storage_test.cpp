/*
 * Exercises a cloud-style file store that is backed by a plain local folder. Each test configures
 * the folder, then works with relative names, writing through stream handles and reading or
 * deleting by name. The configuration is global state, so the fixture resets it after every test.
 */
#include "platform/store/remote_storage.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class RemoteStorageTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the temporary folder still exists while
    // the storage is reset.
    void TearDown() override { plat::store::ResetRemoteStorage(); }
    testsupport::TempDir folder;
};

TEST_F(RemoteStorageTest, OffUntilAFolderIsConfigured) {
    plat::store::ConfigureRemoteStorage("");
    EXPECT_FALSE(plat::store::IsCloudEnabledForApp());
    EXPECT_EQ(plat::store::FileWriteStreamOpen("Saves/KEYS.BIN"), plat::store::kInvalidRemoteWriteHandle);
    // The second argument switches only the account's side off; the app's side stays enabled
    // because a folder is set.
    plat::store::ConfigureRemoteStorage(folder.Path(), false);
    EXPECT_TRUE(plat::store::IsCloudEnabledForApp());
    EXPECT_FALSE(plat::store::IsCloudEnabledForAccount());
}

TEST_F(RemoteStorageTest, AStreamReachesTheFolderOnlyWhenClosed) {
    plat::store::ConfigureRemoteStorage(folder.Path());
    const auto handle = plat::store::FileWriteStreamOpen("Saves/SLOT01/DESC.BIN");
    ASSERT_NE(handle, plat::store::kInvalidRemoteWriteHandle);
    EXPECT_TRUE(plat::store::FileWriteStreamWriteChunk(handle, "abc", 3));
    EXPECT_TRUE(plat::store::FileWriteStreamWriteChunk(handle, "de", 2));
    // Both chunks were accepted, yet the name does not exist until the close.
    EXPECT_FALSE(plat::store::FileExists("Saves/SLOT01/DESC.BIN"));
    EXPECT_TRUE(plat::store::FileWriteStreamClose(handle));
    EXPECT_TRUE(plat::store::FileExists("Saves/SLOT01/DESC.BIN"));
    EXPECT_EQ(plat::store::GetFileSize("Saves/SLOT01/DESC.BIN"), 5);
    char bytes[8] = {};
    EXPECT_EQ(plat::store::FileRead("Saves/SLOT01/DESC.BIN", bytes, sizeof bytes), 5);
    // Five bytes were read into a zeroed array of eight, so the text is terminated without the
    // read adding a zero.
    EXPECT_STREQ(bytes, "abcde");
    EXPECT_GT(plat::store::GetFileTimestamp("Saves/SLOT01/DESC.BIN"), 1'300'000'000);
    EXPECT_FALSE(plat::store::FileWriteStreamClose(handle)) << "a closed stream is gone";

    const auto cancelled = plat::store::FileWriteStreamOpen("Saves/SLOT01/DESC.BIN");
    EXPECT_TRUE(plat::store::FileWriteStreamWriteChunk(cancelled, "zz", 2));
    EXPECT_TRUE(plat::store::FileWriteStreamCancel(cancelled));
    EXPECT_EQ(plat::store::GetFileSize("Saves/SLOT01/DESC.BIN"), 5) << "a cancelled stream leaves the old file";
    EXPECT_TRUE(plat::store::FileDelete("Saves/SLOT01/DESC.BIN"));
    EXPECT_FALSE(plat::store::FileExists("Saves/SLOT01/DESC.BIN"));
    // A missing file has size 0, not -1, so only FileExists tells it from an empty one.
    EXPECT_EQ(plat::store::GetFileSize("Saves/SLOT01/DESC.BIN"), 0);
}

TEST_F(RemoteStorageTest, ANameLeavingTheFolderNamesNoFile) {
    // The storage root is a subfolder, which puts outside.bin right beside it: "../outside.bin"
    // would reach a real file if the name were not refused.
    plat::store::ConfigureRemoteStorage(folder / "remote");
    ASSERT_TRUE(folder.WriteFile("outside.bin", "secret"));
    // Covers a climb at the start, a climb hidden behind a valid folder, an absolute name, an
    // empty part, an empty name and the folder itself.
    for (const char* name : {"../outside.bin", "Saves/../../outside.bin", "/outside.bin", "Saves//x", "", "."}) {
        EXPECT_FALSE(plat::store::FileExists(name)) << name;
        EXPECT_EQ(plat::store::FileWriteStreamOpen(name), plat::store::kInvalidRemoteWriteHandle) << name;
        EXPECT_FALSE(plat::store::FileDelete(name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "outside.bin"));
}

}  // namespace

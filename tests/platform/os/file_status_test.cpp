// File-system queries and the fault handler's report-file writes.
#include "platform/os/file_status.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A file that cannot be opened reads as an empty string here, so a comparison with non-empty text
// also proves that the file exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileStatus, RegularFilesHaveASizeFoldersAndMissingPathsDoNot) {
    testsupport::TempDir dir;
    const std::string file = dir.Path() + "/five.bin";
    std::ofstream(file, std::ios::binary) << "12345";
    const std::string empty = dir.Path() + "/empty.bin";
    std::ofstream(empty, std::ios::binary).flush();
    const std::string missing = dir.Path() + "/missing.bin";

    EXPECT_TRUE(plat::os::PathExists(file.c_str()));
    EXPECT_TRUE(plat::os::PathExists(dir.Path().c_str()));
    EXPECT_FALSE(plat::os::PathExists(missing.c_str()));
    EXPECT_FALSE(plat::os::PathExists(nullptr));

    EXPECT_EQ(plat::os::RegularFileSize(file.c_str()), 5);
    EXPECT_EQ(plat::os::RegularFileSize(empty.c_str()), 0);
    // A folder and a missing path both give -1, which keeps them apart from an empty file's 0.
    EXPECT_EQ(plat::os::RegularFileSize(dir.Path().c_str()), -1);
    EXPECT_EQ(plat::os::RegularFileSize(missing.c_str()), -1);
    // The function also takes a FILE*, so a bare nullptr would be ambiguous; the cast picks the
    // path overload.
    EXPECT_EQ(plat::os::RegularFileSize(static_cast<const char*>(nullptr)), -1);

    std::FILE* stream = std::fopen(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(plat::os::RegularFileSize(stream), 5);
    std::fclose(stream);
    std::FILE* folder = std::fopen(dir.Path().c_str(), "rb");  // a folder opens on Linux, but is no file
    if (folder != nullptr) {
        EXPECT_EQ(plat::os::RegularFileSize(folder), -1);
        std::fclose(folder);
    }
}

TEST(FileStatus, AReportFileIsCreatedOrTruncatedAndTakesEveryText) {
    testsupport::TempDir dir;
    const std::string path = dir.Path() + "/report.dmp";
    // The old text has 31 bytes and the new report 23, so a file opened without truncation would
    // keep 8 old bytes at its end and fail the comparison.
    std::ofstream(path, std::ios::binary) << "an older and much longer report";
    const int fd = plat::os::OpenReportFile(path.c_str());
    ASSERT_GE(fd, 0);
    plat::os::WriteReportText(fd, "Crash report\n");
    // An empty text adds nothing and does not disturb the writes around it.
    plat::os::WriteReportText(fd, "");
    plat::os::WriteReportText(fd, "thread: 7\n");
    plat::os::CloseReportFile(fd);
    EXPECT_EQ(ReadAll(path), "Crash report\nthread: 7\n");

    // Parent folders are not created on the way: the open fails and gives -1.
    EXPECT_EQ(plat::os::OpenReportFile((dir.Path() + "/no/such/folder.dmp").c_str()), -1);
}

}  // namespace

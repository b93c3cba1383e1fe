/*
 * Checks that log calls format their arguments before handing the text to the installed sink, and
 * that the sink can be swapped while running. A recording sink appends to a global list, which the
 * test clears first and counts again at the end. The sink is process-wide, so the test finishes
 * with the standard streams restored.
 */
#include "platform/os/log_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::pair<plat::os::LogStream, std::string>> gReceived;
// Builds a std::string from the text, so the record does not depend on the caller's buffer.
void Keep(plat::os::LogStream stream, const char* text) { gReceived.emplace_back(stream, text); }

TEST(LogSink, FormatsForTheSinkAndCanBeSilencedOrRestored) {
    gReceived.clear();
    plat::os::SetLogSink(Keep);
    plat::os::LogOut("unsupported biBitCount(%u)\n", 16u);
    plat::os::LogError("%s: no texture (%d)\n", "a.dds", -7);
    plat::os::LogOut("%s", std::string(2000, 'x').c_str());  // cut to 1023 characters
    ASSERT_EQ(gReceived.size(), 3u);
    EXPECT_EQ(gReceived[0], std::make_pair(plat::os::LogStream::Output, std::string("unsupported biBitCount(16)\n")));
    EXPECT_EQ(gReceived[1], std::make_pair(plat::os::LogStream::Error, std::string("a.dds: no texture (-7)\n")));
    EXPECT_EQ(gReceived[2].second.size(), 1023u);

    plat::os::SetLogSink(plat::os::DiscardLog);
    plat::os::LogError("dropped\n");
    plat::os::SetLogSink(nullptr);  // the streams again
    testing::internal::CaptureStdout();
    plat::os::LogOut("to standard output\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to standard output\n");
    // Still three: neither the discarded line nor the one sent to standard output reached Keep.
    EXPECT_EQ(gReceived.size(), 3u);
}

}  // namespace

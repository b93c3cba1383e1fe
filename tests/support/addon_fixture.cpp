/*
 * Turns descriptor settings into entry bytes and entry lists into an index archive on disk,
 * reporting writer errors through GoogleTest.
 */
#include "support/addon_fixture.h"

#include <gtest/gtest.h>

namespace testsupport {

std::vector<uint8_t> AddonDescriptorBytes(const contentkit::AddonDescriptorParams& settings) {
    std::vector<uint8_t> bytes;
    std::string error;
    // EXPECT lets the function go on, so the bytes are returned even after a refusal.
    EXPECT_TRUE(contentkit::WriteAddonDescriptor(settings, bytes, error)) << error;
    return bytes;
}

void WriteAddonIndex(const TempDir& dir, const std::string& code, std::vector<std::vector<uint8_t>> entries) {
    for (std::vector<uint8_t>& entry : entries) {
        if (entry.empty()) entry = contentkit::EmptyAddonEntry();
    }
    contentkit::ArchiveWriter index;
    std::string error;
    // ASSERT leaves this function only; the calling test carries on.
    ASSERT_TRUE(contentkit::BuildAddonIndex(entries, index, error)) << error;
    ASSERT_TRUE(index.WriteFile(dir / contentkit::AddonIndexPath(code), error)) << error;
}

}  // namespace testsupport

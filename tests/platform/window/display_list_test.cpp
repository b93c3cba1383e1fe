/*
 * Opens the system's display list and walks it by index: a monitor must have a distinct, non-empty
 * name, bounds, a current and a desktop mode and at least one listed mode. Indexes outside the
 * list are then tried and must be answered with false or an empty name.
 */
#include "platform/window/display_list.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs on SDL's offscreen video driver (set for every test): one virtual monitor.
TEST(SystemDisplayList, ListsMonitorsWithUniqueNamesAndTheirModes) {
    const auto displays = plat::window::OpenSystemDisplayList();
    ASSERT_GE(displays->Count(), 1);
    std::set<std::string> names;
    for (int32_t i = 0; i < displays->Count(); ++i) {
        const std::string name = displays->Name(i);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << name;
        plat::window::DisplayRect bounds;
        plat::window::DisplayMode current;
        plat::window::DisplayMode desktop;
        ASSERT_TRUE(displays->Bounds(i, bounds));
        ASSERT_TRUE(displays->CurrentMode(i, current));
        ASSERT_TRUE(displays->DesktopMode(i, desktop));
        EXPECT_GT(current.width, 0);
        EXPECT_GT(current.height, 0);
        EXPECT_EQ(bounds.width, desktop.width);
        plat::window::DisplayMode first;
        EXPECT_TRUE(displays->Mode(i, 0, first));
    }
    plat::window::DisplayMode mode;
    // Mode index 1 << 20 is 1048576, far more modes than a monitor lists.
    EXPECT_FALSE(displays->Mode(0, 1 << 20, mode));
    EXPECT_FALSE(displays->CurrentMode(displays->Count(), mode));
    EXPECT_EQ(displays->Name(-1), "");
}

}  // namespace

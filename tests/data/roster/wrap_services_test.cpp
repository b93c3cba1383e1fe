// The roster wrapper's event, stage and keyword-window services.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>

#include "data/roster/wrap_event_services.h"
#include "data/roster/wrap_keyword_windows.h"
#include "encyclopedia/story_window_layouts_standin.h"
#include "script/pending_effects_standin.h"
#include "script/stage_package.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"

#include "app/files/file_loader.h"

namespace {

TEST(WrapEventServicesTest, PendingEffectsRaiseTheFlagBeforeStarting) {
    standin::ResetPendingEffects();
    vela::mt::BeginPendingEffects();
    EXPECT_EQ(standin::PendingEffectsCalls(), "raise start");
    EXPECT_TRUE(standin::PendingEffectsFlag());
    vela::mt::CompletePendingEffects();
    EXPECT_EQ(standin::PendingEffectsCalls(), "raise start complete");
    EXPECT_FALSE(standin::PendingEffectsFlag());
    standin::ResetPendingEffects();
}

TEST(WrapEventServicesTest, StagePackageIdleOnceItsLoadsAreDone) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteStageArchive(folder.Path(), {testsupport::StageOf("001a", {{"ai", "A = 1"}})}));
    DestroyStagePackages();
    ASSERT_TRUE(RequestStageAutoLoads("001a", true));
    EXPECT_FALSE(vela::mt::IsStagePackageIdle("001a"));  // the index is being read
    bool idle = false;
    for (int frame = 0; frame < 2000 && !idle; ++frame) {
        PumpFileLoadOnce();
        idle = vela::mt::IsStagePackageIdle("001a");
    }
    EXPECT_TRUE(idle);
    EXPECT_EQ(GetStagePackageEntryState("001a", "pack"), 0);
    DestroyStagePackages();
}

class WrapKeywordWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { standin::ResetStoryWindowLayouts(); }
    void TearDown() override { standin::ResetStoryWindowLayouts(); }

    // Text records of the four layouts; byte 37 is the line spacing.
    std::array<std::array<uint8_t, 64>, 4> records_{};
};

TEST_F(WrapKeywordWindowsTest, LayoutKindsChooseTheirStyleAndAnchor) {
    for (int32_t layout = 0; layout < 4; ++layout) {
        records_[static_cast<size_t>(layout)][37] = static_cast<uint8_t>(20 + layout);
        standin::SetStoryWindowAnchor(layout, 100 + layout, 200 + layout, records_[static_cast<size_t>(layout)].data());
    }
    for (int32_t kind = 0; kind < 4; ++kind) {
        vela::mt::DrawKeywordWindowByKind(kind);
        EXPECT_EQ(standin::LastAppliedTextStyle(), kind) << kind;
        int32_t x = -1, y = -1, step = -1;
        vela::mt::GetKeywordWindowAnchorByKind(x, y, step, kind);
        EXPECT_EQ(x, 100 + kind) << kind;
        EXPECT_EQ(y, 200 + kind) << kind;
        EXPECT_EQ(step, 20 + kind) << kind;
    }
    // Other kinds do nothing at all.
    standin::ResetStoryWindowLayouts();
    standin::SetStoryWindowAnchor(0, 1, 2, records_[0].data());
    for (int32_t kind : {-1, 4}) {
        vela::mt::DrawKeywordWindowByKind(kind);
        EXPECT_EQ(standin::LastAppliedTextStyle(), -1) << kind;
        int32_t x = -1, y = -1, step = -1;
        vela::mt::GetKeywordWindowAnchorByKind(x, y, step, kind);
        EXPECT_EQ(x, -1) << kind;
        EXPECT_EQ(y, -1) << kind;
        EXPECT_EQ(step, -1) << kind;
    }
    // A layout whose part is missing leaves the outputs as they were.
    int32_t x = -1, y = -1, step = -1;
    vela::mt::GetKeywordWindowAnchorByKind(x, y, step, 3);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(step, -1);
}

const char* ItemName(int32_t) { return "item"; }

TEST_F(WrapKeywordWindowsTest, EntryRequestsDrawTheirListWithTheKeywordFlag) {
    vela::mt::KeywordRequest request{1, "Characters", 7, 40, 12, ItemName};
    vela::mt::KeywordRequest copy;
    vela::mt::CopyKeywordRequest(copy, request);
    vela::mt::DrawKeywordWindowEntry(copy);
    const standin::EncyclopediaListCall& call = standin::LastEncyclopediaList();
    EXPECT_EQ(call.kind, 1);
    EXPECT_STREQ(call.title, "Characters");
    EXPECT_EQ(call.marker, 7);
    EXPECT_EQ(call.count, 40);
    EXPECT_EQ(call.current, 12);
    EXPECT_EQ(call.itemName, &ItemName);
    EXPECT_EQ(call.flag, 0);
    for (int32_t kind : {0, 2, 3}) {
        request.kind = kind;
        vela::mt::DrawKeywordWindowEntry(request);
        EXPECT_EQ(standin::LastEncyclopediaList().flag, kind == 2 ? 1 : 0) << kind;
    }
    EXPECT_EQ(standin::EncyclopediaListCount(), 4);
}

TEST_F(WrapKeywordWindowsTest, MetricsAreTheFramedAreaIn16Bits) {
    int16_t x = -1, y = -1, width = -1, height = -1;
    EXPECT_FALSE(vela::mt::GetKeywordWindowMetrics(x, y, width, height));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(height, -1);
    standin::SetCharacterPageBounds(1210, 140, 0x10280, 512, records_[1].data());
    ASSERT_TRUE(vela::mt::GetKeywordWindowMetrics(x, y, width, height));
    EXPECT_EQ(x, 1210);
    EXPECT_EQ(y, 140);
    EXPECT_EQ(width, 0x0280);  // the low 16 bits
    EXPECT_EQ(height, 512);
}

TEST_F(WrapKeywordWindowsTest, PageRequestsDrawTheLayoutOfTheirKindWithItsValues) {
    const char* texts[5] = {"t0", "t1", "t2", "t4", "t5"};
    vela::mt::KeywordPageRequest request;
    std::copy(std::begin(texts), std::end(texts), std::begin(request.texts));
    request.value = 77;
    request.scrollUp = 1;
    request.scrollDown = 0;
    request.byteA = 5;
    request.byteB = 6;
    const struct {
        int32_t kind;
        std::array<const char*, 5> texts;  // as the stand-in notes them
        int32_t value;
        uint8_t byteB;
    } cases[] = {
        {0, {"t0", "t1", "t2", "t4", "t5"}, 0, 6},        // robot page: five texts and both bytes
        {1, {"t0", "t1", "t2", "t4", nullptr}, 77, 0},   // character page: T0, T1, third, T3 and the value
        {2, {"t0", nullptr, nullptr, nullptr, nullptr}, 0, 0},
        {3, {"t0", nullptr, nullptr, nullptr, nullptr}, 0, 0},
    };
    for (const auto& c : cases) {
        request.kind = c.kind;
        vela::mt::DrawKeywordWindowRequest(request);
        const standin::PageLayoutCall& call = standin::LastPageLayout();
        EXPECT_EQ(call.layout, c.kind);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(call.texts[i], c.texts[i]) << c.kind << " text " << i;
        EXPECT_EQ(call.value, c.value) << c.kind;
        EXPECT_EQ(call.scrollUp, 1) << c.kind;
        EXPECT_EQ(call.byteA, 5) << c.kind;
        EXPECT_EQ(call.byteB, c.byteB) << c.kind;
    }
    // Another kind draws nothing.
    standin::ResetStoryWindowLayouts();
    for (int32_t kind : {-1, 4}) {
        request.kind = kind;
        vela::mt::DrawKeywordWindowRequest(request);
        EXPECT_EQ(standin::LastPageLayout().layout, -1) << kind;
    }
}

}  // namespace

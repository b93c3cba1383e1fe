// The pilot-transfer confirmation's comparisons: the palette colour of each pilot stat against the other side and
// the terrain masks of the combined-rank chip.
#include <gtest/gtest.h>

#include <array>

#include "unitdev/lists/compare_panels.h"
#include "unitdev/lists/transfer_confirm_panes.h"

namespace {

TEST(TransferConfirmPanesTest, PilotStatsAreColouredAgainstTheOtherSide) {
    constexpr std::array<int32_t, 6> own = {120, 130, 140, 150, 160, 170};
    constexpr std::array<int32_t, 6> other = {130, 130, 100, 150, 200, 0};
    std::array<uint8_t, 6> colours{};
    for (size_t i = 0; i < 6; ++i) colours[i] = CompareNumberColour(other[i], own[i]);
    EXPECT_EQ(colours, (std::array<uint8_t, 6>{1, 0, 4, 0, 1, 4}));
}

TEST(TransferConfirmPanesTest, CombinedRanksGiveTheEqualLowerAndHigherMasks) {
    const uint8_t own[4] = {1, 2, 3, 4};
    const uint8_t other[4] = {2, 2, 2, 2};
    const RankMasks masks = CompareRanks(own, other);
    EXPECT_EQ(masks.equal, 0x02);
    EXPECT_EQ(masks.lower, 0x01);
    EXPECT_EQ(masks.higher, 0x0C);
    const RankMasks same = CompareRanks(own, own);
    EXPECT_EQ(same.equal, 0x0F);
    EXPECT_EQ(same.lower | same.higher, 0);
}

TEST(TransferConfirmPanesTest, TheTableNamesTheFourCallbacks) {
    SkinCallbacks parts = PilotTransferConfirmParts();
    EXPECT_EQ(parts[0], nullptr);
    EXPECT_EQ(parts[1], PilotTransferConfirm_DrawPictures);
    EXPECT_EQ(parts[2], PilotTransferConfirm_DrawUnitPane0);
    EXPECT_EQ(parts[3], PilotTransferConfirm_DrawUnitPane1);
    EXPECT_EQ(parts[4], PilotTransferConfirm_DrawChip);
    // Without a sub-part nothing is drawn and nothing is read.
    DrawParam param;
    PilotTransferConfirm_DrawUnitPane0(nullptr, &param);
    PilotTransferConfirm_DrawChip(nullptr, &param);
}

}  // namespace

// The parts stock in the progress record: adders, claims and releases, and the derived counts.
#include <gtest/gtest.h>

#include <cstring>

#include "app/progress/game_progress.h"
#include "rules/parts/parts_stock.h"
#include "data/unlock_tracking.h"

namespace {

// The tests work on the one global progress record, so each starts from a fresh one and puts a
// default one back for whatever runs next.
class PartsStockTest : public ::testing::Test {
protected:
    void SetUp() override {
        NewGame();
        ResetUnlockContext();
    }
    void TearDown() override { GetGameProgress() = GameProgress{}; }

    // As a new game leaves the entries: every kind never obtained.
    static void NewGame() {
        GetGameProgress() = GameProgress{};
        // A first byte of 255, which is -1 in the signed counts SetStock writes, marks a kind as
        // never obtained; the other bytes stay zero.
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
    }
    static const uint8_t* Bytes(int32_t kind) {
        // Gives the stored bytes themselves, for checks on the equipped counts and on what
        // ClearPartNewMarks leaves alone.
        return reinterpret_cast<const uint8_t*>(&GetGameProgress().ruleEntries[kind]);
    }
    // owned, equipped permanent, temporary, equipped temporary, new mark.
    static void SetStock(int32_t kind, int8_t owned, int8_t equipped, int8_t temporary, int8_t equippedTemp) {
        // The new mark in the fifth byte is not written, so it keeps the value NewGame gave it.
        auto* bytes = reinterpret_cast<int8_t*>(&GetGameProgress().ruleEntries[kind]);
        bytes[0] = owned;
        bytes[1] = equipped;
        bytes[2] = temporary;
        bytes[3] = equippedTemp;
    }
};

TEST_F(PartsStockTest, NeverObtainedKindsAnswerZeroAndStartFromTheAddition) {
    EXPECT_FALSE(IsPartObtained(7));
    EXPECT_EQ(GetPartStockCount(7), 0);
    EXPECT_EQ(GetFreePartCount(7), 0);

    // The sum starts from zero, not from the marker: -1 + 3 would give 2.
    AddPartStock(7, 3);
    EXPECT_EQ(GetPartStockCount(7), 3);
    EXPECT_EQ(GetTemporaryPartCount(7), 0);
    EXPECT_TRUE(HasPartNewMark(7));

    // Adds 3 to both the owned and the temporary count, so the permanent count is 3 - 3 = 0.
    AddPartStockBoth(8, 3);
    EXPECT_EQ(GetPartStockCount(8), 3);
    EXPECT_EQ(GetTemporaryPartCount(8), 3);
    EXPECT_EQ(GetPermanentPartCount(8), 0);
    EXPECT_TRUE(HasPartNewMark(8));

    ClearPartNewMarks();
    EXPECT_FALSE(HasPartNewMark(7));
    EXPECT_FALSE(HasPartNewMark(8));
    EXPECT_EQ(Bytes(7)[0], 3);  // the counts stay
}

TEST_F(PartsStockTest, CountsStopAt99AndKindsBeyondTheStockAreIgnored) {
    // 98 + 5 passes 99: the owned count stops there and the temporary count gains nothing, staying
    // at 2.
    SetStock(10, 98, 0, 2, 0);
    AddPartStockBoth(10, 5);
    EXPECT_EQ(GetPartStockCount(10), 99);
    EXPECT_EQ(GetTemporaryPartCount(10), 2);

    SetStock(11, 97, 0, 0, 0);
    AddPartStockBoth(11, 2);  // reaches 99 exactly: an ordinary addition
    EXPECT_EQ(GetPartStockCount(11), 99);
    EXPECT_EQ(GetTemporaryPartCount(11), 2);

    AddPartStock(12, 120);
    EXPECT_EQ(GetPartStockCount(12), 99);
    AddPartStock(12, 1);
    EXPECT_EQ(GetPartStockCount(12), 99);

    // Comparing the whole record also shows that a refused kind, above or below the range, wrote
    // into no other entry.
    const GameProgress before = GetGameProgress();
    AddPartStock(87, 1);
    AddPartStockBoth(87, 1);
    AddPartStock(-1, 1);
    EXPECT_EQ(ClaimPartForEquip(87), kPartNeverObtained);
    EXPECT_EQ(std::memcmp(&before, &GetGameProgress(), sizeof(GameProgress)), 0);
}

TEST_F(PartsStockTest, ClaimsTakePermanentCopiesFirstAndReleasesGiveThemBack) {
    EXPECT_EQ(ClaimPartForEquip(20), kPartNeverObtained);
    EXPECT_EQ(ReleaseEquippedPart(20, false), kPartNeverObtained);

    // Two owned less one temporary leaves one permanent copy, and that one is equipped. The free
    // copy is the temporary one, so the next claim falls back to it and raises byte 3.
    SetStock(20, 2, 1, 1, 0);  // the one permanent copy is equipped
    EXPECT_EQ(GetFreePermanentPartCount(20), 0);
    EXPECT_EQ(GetFreePartCount(20), 1);
    EXPECT_EQ(ClaimPartForEquip(20), kPartClaimedTemporary);
    EXPECT_EQ(Bytes(20)[3], 1);
    EXPECT_EQ(ClaimPartForEquip(20), kPartNoCopy);
    EXPECT_EQ(GetFreePartCount(20), 0);

    // The flag picks one of the two equipped counts and never falls back to the other: the second
    // true finds no copy while one is still equipped, which false then releases. Both kinds of
    // release report success as kPartClaimedPermanent.
    EXPECT_EQ(ReleaseEquippedPart(20, true), kPartClaimedPermanent);
    EXPECT_EQ(ReleaseEquippedPart(20, true), kPartNoCopy);
    EXPECT_EQ(ReleaseEquippedPart(20, false), kPartClaimedPermanent);
    EXPECT_EQ(ReleaseEquippedPart(20, false), kPartNoCopy);
    EXPECT_EQ(Bytes(20)[1], 0);
    EXPECT_EQ(Bytes(20)[3], 0);

    // With both copies free again the permanent one goes first. Equipping lowers the free count to
    // 0 but not the permanent count, which stays 1.
    EXPECT_EQ(ClaimPartForEquip(20), kPartClaimedPermanent);
    EXPECT_EQ(GetFreePermanentPartCount(20), 0);
    EXPECT_EQ(GetPermanentPartCount(20), 1);
}

TEST_F(PartsStockTest, TemporaryCopiesGoBackOneByOne) {
    // Each removal lowers the owned and the temporary count together, 3/2 to 2/1 to 1/0, so the
    // one permanent copy is left.
    SetStock(30, 3, 0, 2, 0);
    RemoveTemporaryPart(30);
    EXPECT_EQ(GetPartStockCount(30), 2);
    EXPECT_EQ(GetTemporaryPartCount(30), 1);
    RemoveTemporaryPart(30);
    RemoveTemporaryPart(30);  // none left: nothing more
    EXPECT_EQ(GetPartStockCount(30), 1);
    EXPECT_EQ(GetTemporaryPartCount(30), 0);
    RemoveTemporaryPart(31);  // never obtained
    EXPECT_FALSE(IsPartObtained(31));
}

}  // namespace

// The figures of the top scene's header: the money cap, the playthrough badge and item 15's label; the emblem row
// drawn through a probe program.
#include "intermission/topmenu/top_panes.h"

#include "app/progress/game_progress.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "support/skin_probe.h"
#include "support/skin_source_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TopPanesTest, TheHeaderFiguresFollowTheFinalStageAndTheBackgroundMode) {
    struct Money {
        int32_t money, total;
        bool final;
        int32_t shown;
    };
    const Money money[] = {
        {99999999, 5, false, 99999999},  {100000000, 5, false, 99999999},
        {123, 100000000, true, 100000000},  // the total in full
        {0, 7, false, 0},
    };
    for (const Money& m : money) EXPECT_EQ(ImTopMoneyShown(m.money, m.total, m.final), m.shown);

    // First playthrough: 1 outside the final stage (no badge), 0 in it.
    EXPECT_EQ(ImTopPlaythroughBadge(0, 0), 1);
    EXPECT_EQ(ImTopPlaythroughBadge(0, 5), 0);
    EXPECT_EQ(ImTopPlaythroughBadge(1, 0), 2);
    EXPECT_EQ(ImTopPlaythroughBadge(1, 5), 1);

    EXPECT_EQ(ImTopItem15Label(0), 31);
    EXPECT_EQ(ImTopItem15Label(1), 32);
    EXPECT_EQ(ImTopItem15Label(2), 33);
}

// The emblem row's five image sub-parts all name group E0; state i is the group i places after it.
constexpr const char* kEmblemSkin = R"(
design 1920 1080
program P0 id=36 param=20
end
program P1 id=36 param=21
end
program P2 id=36 param=22
end
program P3 id=36 param=23
end
program P4 id=36 param=24
end
group E0
  sub 0 0 program P0
end
group E1
  sub 0 0 program P1
end
group E2
  sub 0 0 program P2
end
group E3
  sub 0 0 program P3
end
group E4
  sub 0 0 program P4
end
group EMBLEMS
  sub 0 0 group E0
  sub 0 0 group E0
  sub 0 0 group E0
  sub 0 0 group E0
  sub 0 0 group E0
end
named TOP_EMBLEMS
  sub 0 0 group EMBLEMS callback=2
end
)";

class TopEmblemPaneTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kEmblemSkin, error)) << error;
        BuildImTopPaneTables();
    }
    void TearDown() override {
        for (int flag = 42; flag <= 46; ++flag) GameFlagClear(flag);
        InitSkinManager();
        GetSkinManager()->Unload();
        Draw2DTest::TearDown();
    }
};

TEST_F(TopEmblemPaneTest, EachAwardedEmblemIsDrawnInItsOwnState) {
    testsupport::SkinProbe probe;
    const auto drawn = [&] {
        probe.draws.clear();
        DrawParam param;
        InitDrawParam(param);
        GetSystemSkin()->DrawPartByName("TOP_EMBLEMS", &param, ImTopMenuPanes());
        return probe.Tags();
    };
    EXPECT_TRUE(drawn().empty()) << "no emblem yet";
    GameFlagSet(44);  // the iron emblem, the first
    GameFlagSet(42);  // the silver emblem, the third
    EXPECT_EQ(drawn(), (std::vector<int32_t>{20, 22}));
}

}  // namespace

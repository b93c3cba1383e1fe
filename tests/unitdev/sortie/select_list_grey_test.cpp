// The sortie selection list's refused squads read back as pixels: the row of a squad with map-state flag 0x40000000
// is drawn at the dim level (its colour channels scaled to 96/256, still opaque over the window's background); any
// other row at full colour.
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/select_list_release.h"

#include "contentkit/demo_master_data.h"
#include "data/squads/tag_dun.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "support/skin_source_fixture.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace select_list_grey_test {

using draw2dtest::Pixel;
using rask::mt::TagDun;

// A green background behind the rows; each row's image 2 (always drawn at state 0) is a white quad over the whole
// screen, the other images empty.
constexpr const char* kGreySkin = R"(
design 1920 1080
group BACK
  quad -1 -1 1 1 fill=00FF00FF
end
group NONE
  quad -1 -1 -0.99 -0.99 fill=00000000
end
group WHITE
  quad -1 -1 1 1 fill=FFFFFFFF
end
group ROW
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group WHITE
  sub 0 0 group NONE
  sub 0 0 group NONE
end
named KZFK_List_Shutugeki
  sub 0 0 group BACK
  sub 0 0 group ROW callback=2
end
)";

class SortieListGreyTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        world_ = std::make_unique<testsupport::World>();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kGreySkin, error)) << error;
    }
    void TearDown() override {
        sortietest::ReleaseSortieSelectList();
        squads_.Clear();
        for (TagDun* tag : made_) tag->Clear();
        world_.reset();
        InitSkinManager();
        GetSkinManager()->Unload();
        Draw2DTest::TearDown();
    }

    // The centre pixel of the list drawn over one squad, refused or not.
    Pixel DrawOneSquad(bool refused) {
        vela::mt::Coordinator* unit = world_->MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return {};
        TagDun* tag = world_->PutInSquad(unit, 1, static_cast<int32_t>(made_.size()));
        EXPECT_NE(tag, nullptr);
        if (tag == nullptr) return {};
        made_.push_back(tag);
        if (refused) tag->State().stateFlags |= 0x40000000u;
        squads_.Clear();
        EXPECT_TRUE(squads_.Append(tag));
        OpenSortieSelectList(&squads_, 1);
        DrawSortieSelectList();
        return draw2dtest::TargetPixel(0, kWidth / 2, kHeight / 2);
    }

    std::unique_ptr<testsupport::World> world_;
    TagListMng squads_;
    std::vector<TagDun*> made_;
};

TEST_F(SortieListGreyTest, ARefusedSquadsRowIsDrawnAtTheDimLevelAndStaysOpaque) {
    struct Case {
        bool refused;
        int grey;  // each colour channel of the white row; opaque, so no green shows through
        const char* what;
    };
    // 255 * 96 / 256 = 95 (the colour rule truncates).
    for (const Case& c : {Case{false, 255, "selectable"}, Case{true, 95, "refused"}}) {
        SCOPED_TRACE(c.what);
        const Pixel p = DrawOneSquad(c.refused);
        EXPECT_NEAR(p[0], c.grey, 2);
        EXPECT_NEAR(p[1], c.grey, 2);
        EXPECT_NEAR(p[2], c.grey, 2);
    }
}

}  // namespace select_list_grey_test

// The robot page's status image over the robot-picture cache, with the picture files served by a fake: the image
// and mirroring come from the robot's definition, the draw sits at the page's fixed place, and the codes follow the
// cache (loading, drawn, no image) and the enabled flag.
#include <gtest/gtest.h>

#include <string>

#include "contentkit/dds_writer.h"
#include "contentkit/master_data_set.h"
#include "contentkit/status_image_content.h"
#include "contentkit/status_image_writer.h"
#include "encyclopedia/pages/back_wall_icon.h"
#include "encyclopedia/screen/encyclopedia_director.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"

namespace {

using MtA::Ency::RobotPicture;
using pelk::DrawConfig;

// Shows robots through the RobotPicture singleton against in-memory master data holding one plain
// and one mirrored robot. ShowRobot takes the picture number from the definition and draws once,
// which starts the load; UpdateImagePools lets that load finish, and from then on Draw and
// GetState answer 1. Placement is read back from the cache's first slot, so the cache is emptied
// after each test. The last test also watches the back wall, whose once-a-frame rule depends on
// flags held by the Director.
const std::string kFolder = "data\\StatusImage\\";
constexpr int32_t kPlainRobot = 0x201;
constexpr int32_t kMirroredRobot = 0x202;
// SetUp adds no robot under this id, so ShowRobot fails on the definition itself and never reaches
// a picture number.
constexpr int32_t kRobotWithoutPicture = 0x203;

class RobotPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMasterData();
        // The instance outlives a test, so it is dropped here to keep an image id or a disabled
        // flag from carrying over.
        RobotPicture::DestroyInstance();
        contentkit::MasterDataSet set;
        set.Text("");
        set.AddRobot(kPlainRobot, 0, "Plain").pictureNumber = 3;
        RobotDefinition& mirrored = set.AddRobot(kMirroredRobot, 0, "Mirrored");
        mirrored.pictureNumber = 4;
        mirrored.pictureMirror = 1;
        testsupport::LoadMasterDataInMemory(set);

        // The second value of each row is the picture number the definitions use, 3 and 4. Both
        // rows name RB.cpk, which is why the expected load reads RB.cpk with ID00003.DDS.
        files.Put(kFolder + "RG00.cpk", "ID65535",
                  contentkit::WriteRobotPictureTable({{1, 3, -1, "RB.cpk"}, {1, 4, -1, "RB.cpk"}}));
        // The table is read from the fake files, so it has to be loaded after the Put above.
        LoadRobotPictureTable();
        for (const int32_t n : {3, 4}) {
            files.Put(kFolder + "RB.cpk", contentkit::PictureEntryName(n, false), contentkit::WriteDdsRgba8(8, 8, {}));
            // Every picture needs a second entry beside its image. The 4, 6 and 100 given here
            // come back in the draw checks as the x shift, the y shift and the width.
            files.Put(kFolder + "RB.cpk", contentkit::PictureEntryName(n, true),
                      contentkit::WriteRobotDif({4, 6, 0, 0, 100, 50, 128, 64}));
        }
        // Setting up the table goes through the same fake, so the log is emptied to leave only the
        // loads a test causes itself.
        files.started.clear();
    }
    void TearDown() override {
        RobotPicture::DestroyInstance();
        files.ReleaseAll();
        // The cache is global too; FirstSlotConfig relies on each test's picture landing in slot
        // 0.
        ResetRobotPicturesForTest();
        testsupport::ResetMasterData();
    }
    // The draw configuration of the picture in the cache's first slot.
    static const DrawConfig& FirstSlotConfig() {
        // The record is dereferenced unchecked, so call this only once a picture has taken slot 0,
        // as after a Draw that answered 1.
        return GetStatusPicturePool().Record(RobotPictureSlot(0).record)->config;
    }
    testsupport::FakePictureFiles files;
};

TEST_F(RobotPictureTest, ShowingARobotLoadsItsDefinitionsPictureAndDrawsItOnceReady) {
    RobotPicture& picture = *RobotPicture::Instance();
    EXPECT_EQ(picture.Draw(), 2) << "no image yet";
    EXPECT_FALSE(picture.ShowRobot(-1));
    // Neither refusal sets an image or starts a load: the id stays at 0xFFFF, the value for no
    // image.
    EXPECT_FALSE(picture.ShowRobot(kRobotWithoutPicture)) << "no definition";
    EXPECT_EQ(picture.ImageId(), 0xFFFF);
    EXPECT_TRUE(files.started.empty());

    ASSERT_TRUE(picture.ShowRobot(kPlainRobot));
    EXPECT_EQ(picture.ImageId(), 3);
    EXPECT_FALSE(picture.Flipped());
    ASSERT_FALSE(files.started.empty()) << "the show draws once, which starts the load";
    EXPECT_EQ(files.started.front(), kFolder + "RB.cpk|ID00003.DDS");
    EXPECT_EQ(picture.GetState(), 0) << "loading";
    EXPECT_FALSE(picture.IsDrawnOrDisabled());

    UpdateImagePools();
    EXPECT_EQ(picture.GetState(), 1);
    EXPECT_EQ(picture.Draw(), 1);
    EXPECT_TRUE(picture.IsDrawnOrDisabled());
    // With the offsets from SetUp, x is 0 + 1 + 4 = 5 and y is -240 + 1 + 6 = -233.
    EXPECT_EQ(FirstSlotConfig().Value(DrawConfig::kX), 0 + 1 + 4);
    EXPECT_EQ(FirstSlotConfig().Value(DrawConfig::kY), -240 + 1 + 6) << "the page's fixed place";
    EXPECT_EQ(FirstSlotConfig().Value(DrawConfig::kScale), 1.0f);
}

TEST_F(RobotPictureTest, AMirroredDefinitionDrawsFlipped) {
    RobotPicture& picture = *RobotPicture::Instance();
    ASSERT_TRUE(picture.ShowRobot(kMirroredRobot));
    EXPECT_EQ(picture.ImageId(), 4);
    EXPECT_TRUE(picture.Flipped());
    UpdateImagePools();
    EXPECT_EQ(picture.Draw(), 1);
    // The mirrored x is 5 + 1280 - 8 = 1277 where the plain robot has 5. The width turns negative
    // along with it, so the picture extends to the left from that x.
    EXPECT_EQ(FirstSlotConfig().Value(DrawConfig::kX), 0 + 1 + 4 + 1280 - 8);
    EXPECT_EQ(FirstSlotConfig().Value(DrawConfig::kWidth), -100);
}

TEST_F(RobotPictureTest, DisablingAndClearingDecideTheCodes) {
    // Called before Instance() on purpose: the static call must cope with a missing singleton and
    // answers false, just as it does when no image is set.
    EXPECT_FALSE(RobotPicture::ClearImage()) << "no instance";
    RobotPicture& picture = *RobotPicture::Instance();
    ASSERT_TRUE(picture.ShowRobot(kPlainRobot));
    UpdateImagePools();

    picture.Disable(-1);
    EXPECT_EQ(picture.Draw(), 1) << "kind -1 leaves it enabled";
    picture.Disable(0);
    EXPECT_EQ(picture.Draw(), 3);
    EXPECT_EQ(picture.GetState(), 3);
    EXPECT_TRUE(picture.IsDrawnOrDisabled());
    // Disabling keeps the loaded image, so the state is back at 1 at once, without another load or
    // pool update.
    picture.Enable();
    EXPECT_EQ(picture.GetState(), 1);

    EXPECT_TRUE(RobotPicture::ClearImage());
    EXPECT_FALSE(RobotPicture::ClearImage()) << "nothing left to clear";
    EXPECT_EQ(picture.Draw(), 2);
    EXPECT_EQ(picture.GetState(), 2);
}

// The page's set-up comes with every enabled draw: the robots' back wall, once a frame, whether or not an image is
// set; a disabled picture draws neither.
TEST_F(RobotPictureTest, AnEnabledDrawPutsTheRobotsBackWallBehindOnceAFrame) {
    // Static because the drawer below is a lambda without captures, which cannot reach a local
    // vector; it is cleared since its contents would last through a repeated run.
    static std::vector<int32_t> walls;
    walls.clear();
    MtA::Ency::SetBackWallIconDrawer([](int32_t characterFlag) { walls.push_back(characterFlag); });
    MtA::Ency::Director::DestroyInstance();
    RobotPicture& picture = *RobotPicture::Instance();

    ASSERT_TRUE(picture.ShowRobot(kPlainRobot));
    UpdateImagePools();
    EXPECT_EQ(picture.Draw(), 1);
    // ShowRobot has already drawn once, so this was the second draw of the frame; the Director's
    // flag kept it from adding a second wall.
    EXPECT_EQ(walls, std::vector<int32_t>{0}) << "the robot's wall, once in the frame";

    // Without this the wall would still count as drawn, and neither the disabled draw nor the one
    // after ClearImage would prove anything.
    MtA::Ency::Director::Instance()->ClearBackWallFlags();  // the next frame
    picture.Disable(0);
    EXPECT_EQ(picture.Draw(), 3);
    EXPECT_EQ(walls.size(), 1u) << "disabled: no wall";
    picture.Enable();
    ASSERT_TRUE(RobotPicture::ClearImage());
    EXPECT_EQ(picture.Draw(), 2);
    EXPECT_EQ(walls, (std::vector<int32_t>{0, 0})) << "no image, the wall all the same";

    // The drawer is set globally, so it is removed here to keep later tests from writing to this
    // list.
    MtA::Ency::SetBackWallIconDrawer(nullptr);
    MtA::Ency::Director::DestroyInstance();
}

}  // namespace

// The status icons over the squads' pieces, from the demo set's language pack as start-up loads it (with the map
// pieces and the common textures). A squad's battle count shows once the enemy has fought it: the new game's first
// map is reached as a player reaches it and the player phase ended until a player squad has a count. Its icon must
// show without hiding the squad's piece. And every icon cell the map reads lies inside its image, with the piece's
// place in it left clear. With DUN_FRAME_SHOT_DIR set, the frames and icon images read are written there as
// pictures.
#include "campaign/campaign_fixture.h"
#include "campaign/frame_png.h"

#include "data/records/tag_map_state.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "draw2d/texture_group.h"
#include "map/camera/map_camera_matrices.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/map_geometry.h"
#include "map/map_resources.h"
#include "map/overlays/colour_cycle.h"
#include "map/overlays/status_icon_draw.h"
#include "map/pieces/map_piece_data.h"
#include "rules/squads/squad_tension.h"
#include "support/map_language_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <cstdlib>
#include <utility>
#include <vector>

namespace campaign {
namespace {

using draw2dtest::Pixel;

// The player group's piece colour.
constexpr Pixel kPlayerBlue{64, 176, 255, 255};
// The colour cycle's top, held for 30 frames: the pulsing icons at full alpha.
constexpr int32_t kPulseTop = 255;

class MapStatusIconFrameTest : public CampaignFixture {
protected:
    static constexpr int32_t kWidth = 960;
    static constexpr int32_t kHeight = 540;

    MapStatusIconFrameTest() {
        clientWidth_ = kWidth;
        clientHeight_ = kHeight;
    }
    // The images the map draws its pieces and icons from, as start-up loads them.
    void LoadMapImages() {
        LoadMapPieces();
        LoadCommonTextures();
        LoadLanguageImages();
        imagesLoaded_ = true;
    }
    void TearDown() override {
        if (imagesLoaded_) {
            testsupport::ReleaseMapLanguageImages();
            ReleaseCommonTextures();
        }
        CampaignFixture::TearDown();
    }

    // The screen point of a squad's foot (where its piece stands) in the frame read back.
    static std::pair<int, int> FootOf(const rask::mt::TagDun* tag) {
        float position[3];
        mapfx::GetDrawingPosition(tag->State(), position);
        const MapVector world = PixelToWorld(position[0], position[2]);
        SetBillboardTransform(world.x, position[1], world.z, 1.0f, 0.0f, false);
        const BillboardPoint p = ProjectBillboardPoint(0.0f, 0.0f, 0.0f);
        return {static_cast<int>(p.x * kWidth / GetProjectionScreenWidth()),
                static_cast<int>(p.y * kHeight / GetProjectionScreenHeight())};
    }

    // Pixels near `colour`, and pixels that differ between the frames, in the box about a foot point that holds the
    // piece and its icons (40 pixels either side, 50 above, 30 below).
    struct BoxCounts {
        int near = 0, changed = 0;
    };
    static BoxCounts CountAround(const std::vector<Pixel>& frame, const std::vector<Pixel>& other, Pixel colour,
                                 std::pair<int, int> foot) {
        BoxCounts counts;
        for (int y = std::max(foot.second - 50, 0); y < std::min(foot.second + 30, kHeight); ++y) {
            for (int x = std::max(foot.first - 40, 0); x < std::min(foot.first + 40, kWidth); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
                const Pixel& p = frame[i];
                bool near = true, same = true;
                for (std::size_t k = 0; k < 3; ++k) {
                    near = near && std::abs(p[k] - colour[k]) <= 8;
                    same = same && std::abs(p[k] - other[i][k]) <= 8;
                }
                counts.near += near;
                counts.changed += !same;
            }
        }
        return counts;
    }

private:
    bool imagesLoaded_ = false;
};

// The demo's enemy reaches the player's squads in its second phase; a battle raises the fought squad's count.
TEST_F(MapStatusIconFrameTest, AFoughtSquadsBattleCountShowsBesideItsPieceWithoutHidingIt) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    LoadMapImages();
    rask::mt::TagDun* fought = nullptr;
    for (int phase = 0; phase < 3 && fought == nullptr; ++phase) {
        ASSERT_TRUE(EndPlayerPhase()) << "phase " << phase;
        ASSERT_TRUE(ReadOnUntil(PlayerControl)) << "phase " << phase;
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->State().side == 0 && GetTagBattleCounterCapped(tag) > 0) fought = tag;
        }
    }
    ASSERT_NE(fought, nullptr) << "no player squad was fought in three enemy phases";

    ASSERT_TRUE(FramesUntil([] { return GetColourCycleValue() == kPulseTop; }, 400));
    const std::vector<Pixel> withIcon = ReadFrame();
    ASSERT_EQ(withIcon.size(), std::size_t{kWidth} * kHeight);
    ShootFrame("status_icon_battle_count", kWidth, kHeight, withIcon);
    // The same frame without the count (the squad's state as it was given back after).
    const TagMapState state = fought->State();
    ResetTagTension(fought);
    const std::vector<Pixel> without = ReadFrame();
    fought->State() = state;
    ShootFrame("status_icon_none", kWidth, kHeight, without);

    const std::pair<int, int> foot = FootOf(fought);
    const BoxCounts shown = CountAround(withIcon, without, kPlayerBlue, foot);
    const BoxCounts bare = CountAround(without, withIcon, kPlayerBlue, foot);
    ASSERT_GT(bare.near, 300) << "the squad's piece in the player group's colour at its foot";
    EXPECT_GT(shown.changed, 60) << "the battle-count icon drew";
    EXPECT_GE(shown.near * 100, bare.near * 97) << "the icon hides the squad's piece";
}

// Each image the map reads icons from, its cells (192 x 160, a column of rows; the placement markers three columns of
// ten), worked from the words that pick them: the battle count 0..10 is its own row, the supports left are row
// count - 1, the targeting mark 1..3 and the mode and second state 1..2 are row word - 1, the combo mark row
// combo - 1 of ten digits. A cell the map draws holds a figure and leaves the piece's place clear (x 40..150 of the
// cell, y 0..80); row 0 of the battle count (no count) is never drawn.
TEST_F(MapStatusIconFrameTest, EveryIconCellTheMapReadsLiesInsideItsImageAndLeavesThePieceClear) {
    LoadMapImages();
    struct IconImage {
        const char* what;
        const char* name;
        TextureGroup* group;
        int texture;
        int32_t columns, rows, firstDrawnRow;
    } const images[] = {
        {"placement markers", "markers", GetStatusIconSheet(0), 0, 3, 10, 0},
        {"targeting", "targeting", GetStatusIconSheet(0), 2, 1, 3, 0},
        {"mode and second state", "modes", GetStatusIconSheet(0), 3, 1, 2, 0},
        {"battle count", "battle_count", GetStatusIconSheet(0), 8, 1, 11, 1},
        {"supports left", "supports", GetStatusIconSheet(1), 0, 1, 9, 0},
        {"state", "state", GetStatusIconSheet(1), 1, 1, 1, 0},
        {"end-of-action mark", "action_end", GetMarkTextureGroup(), 2, 1, 1, 0},
        {"combo mark", "combo", GetMarkTextureGroup(), 6, 1, 10, 0},
    };
    constexpr int32_t kCellWidth = 192, kCellHeight = 160;
    for (const IconImage& image : images) {
        SCOPED_TRACE(image.what);
        ASSERT_NE(image.group, nullptr);
        ASSERT_LT(image.texture, image.group->count);
        const int32_t width = GetTextureWidth(image.group, image.texture);
        const int32_t height = GetTextureHeight(image.group, image.texture);
        EXPECT_EQ(width, image.columns * kCellWidth);
        ASSERT_GE(height, image.rows * kCellHeight);
        ASSERT_GE(width, image.columns * kCellWidth);
        const std::vector<Pixel> texels = draw2dtest::ReadTexture(image.group->textures[image.texture]);
        ASSERT_EQ(texels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        ShootFrame((std::string("status_icon_image_") + image.name).c_str(), width, height, texels);
        for (int32_t column = 0; column < image.columns; ++column) {
            for (int32_t row = image.firstDrawnRow; row < image.rows; ++row) {
                int opaque = 0, overPiece = 0;
                for (int32_t y = 0; y < kCellHeight; ++y) {
                    for (int32_t x = 0; x < kCellWidth; ++x) {
                        const std::size_t i = static_cast<std::size_t>(row * kCellHeight + y) * width +
                                              static_cast<std::size_t>(column * kCellWidth + x);
                        const bool seen = texels[i][3] >= 128;
                        opaque += seen;
                        overPiece += seen && x >= 40 && x < 150 && y < 80;
                    }
                }
                EXPECT_GT(opaque, 200) << "column " << column << " row " << row << " draws nothing";
                EXPECT_EQ(overPiece, 0) << "column " << column << " row " << row << " covers the piece";
            }
        }
    }
}

}  // namespace
}  // namespace campaign

// The map-weapon viewer on the recording context: the area cells of a circle, a landing-point weapon (with the
// moving impact cells) and a directional weapon, turning a quarter every 40 frames, then the grid.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "contentkit/master_data_set.h"
#include "draw2d/draw2d_fixture.h"
#include "support/map_piece_fixture.h"
#include "support/master_data_fixture.h"
#include "support/recording_context_2d.h"
#include "unitdev/weapons/weapon_list_units.h"

namespace weaponlisttest {
namespace {

using Cell = std::pair<int, int>;  // offset from the unit's cell (26, 7)
constexpr uint32_t kArea = 0x800000ffu;
constexpr uint32_t kImpact = 0x8000ffffu;
constexpr uint32_t kLine = 0x80ffffffu;

class MapWeaponViewerTest : public draw2dtest::Draw2DTest, public WeaponUnits {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void TearDown() override {
        WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
        Draw2DTest::TearDown();
    }

    // The cells drawn in a colour in the next frame of the viewer, as offsets from the unit's cell; the number of
    // vertices of that colour is returned in `vertices`.
    std::set<Cell> Frame(vela::mt::Coordinator* unit, int32_t slot, uint32_t colour, size_t* vertices = nullptr) {
        recorder.Clear();
        WeaponListPanel::DrawMapWeaponArea(unit, slot);
        draw2d::FlushDraws();
        std::set<Cell> cells;
        size_t count = 0;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            for (const Vertex2D& v : draw.vertices) {
                if (v.color != colour) continue;
                ++count;
                // A cell's top-left corner: its x and y are the smallest of its quad.
                const int x = static_cast<int>((v.x - 84.0f) / 20.0f + 0.5f);
                const int y = static_cast<int>((v.y - 136.0f) / 20.0f + 0.5f);
                cells.insert({x - 26, y - 7});
            }
        }
        if (vertices != nullptr) *vertices = count;
        return cells;
    }
    // The corners of a set of cells.
    static std::set<Cell> Corners(std::initializer_list<Cell> cells) {
        std::set<Cell> out;
        for (const Cell& c : cells) {
            for (int dx : {0, 1}) {
                for (int dy : {0, 1}) out.insert({c.first + dx, c.second + dy});
            }
        }
        return out;
    }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(MapWeaponViewerTest, ACircleOfRangeOneIsTheFourNeighboursWithTheGridOver) {
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* weapon = Weapon(unit, 0, 1000, 1);
    weapon->mapWeaponKind = 1;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    size_t vertices = 0;
    EXPECT_EQ(Frame(unit, 0, kArea, &vertices), Corners({{0, -1}, {-1, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(vertices, 16u);
    size_t lines = 0;
    Frame(unit, 0, kLine, &lines);
    EXPECT_EQ(lines, 2u * (57 + 16));
}

TEST_F(MapWeaponViewerTest, ALandingPointWeaponMovesItsImpactOverTheAreaEveryTenFrames) {
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* weapon = Weapon(unit, 0, 1000, 1);
    weapon->mapWeaponKind = 2;
    weapon->areaShape = 7;  // ignored for landing points
    weapon->pointRadius = 0;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    // Landing points at range 1 (the unit's own cell among them); the impact of radius 0 is the landing cell alone.
    std::set<Cell> first;
    for (int frame = 0; frame < 10; ++frame) first = Frame(unit, 0, kImpact);
    EXPECT_EQ(WeaponListPanel::Get().viewer.impactCell, 0);
    ASSERT_EQ(first.size(), 4u);
    const std::set<Cell> next = Frame(unit, 0, kImpact);
    EXPECT_EQ(WeaponListPanel::Get().viewer.impactCell, 1);
    EXPECT_EQ(next.size(), 4u);
    EXPECT_NE(next, first);
    EXPECT_EQ(Frame(unit, 0, kArea), Corners({{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}}));
}

TEST_F(MapWeaponViewerTest, ADirectionalWeaponTurnsAQuarterEveryFortyFrames) {
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* weapon = Weapon(unit, 0, 1000, 3);
    weapon->mapWeaponKind = 4;
    weapon->areaShape = 1;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    const std::set<Cell> facing = Frame(unit, 0, kArea);
    ASSERT_FALSE(facing.empty());
    for (int frame = 1; frame < 41; ++frame) EXPECT_EQ(Frame(unit, 0, kArea), facing) << frame;
    EXPECT_EQ(WeaponListPanel::Get().viewer.rotation, 1);
    // Direction 0 puts a cell (forward f, lateral l) at (-f, -l), direction 1 at (-l, f): (dx, dy) -> (dy, -dx). On
    // corners, the cell from (x, y) to (x + 1, y + 1) becomes the one from (y, -x - 1) to (y + 1, -x).
    std::set<Cell> turned;
    for (const Cell& c : facing) turned.insert({c.second, -c.first + 1});
    EXPECT_EQ(Frame(unit, 0, kArea), turned);
    // A navigation step puts the viewer back to its first direction.
    WeaponListPanel::Get().viewer = WeaponViewerAnimation{};
    EXPECT_EQ(Frame(unit, 0, kArea), facing);
}

// With the map pieces loaded and the robots' master records, which the viewer's unit icon is drawn from.
class MapWeaponViewerIconTest : public MapWeaponViewerTest {
protected:
    void TearDown() override {
        testsupport::ResetMasterData();
        ReleaseMapPieces();
        MapWeaponViewerTest::TearDown();
    }
};

// The unit's robot's map icon over the grid: 32 pixels high (a cell is 20), its bottom centre at (614, 280), the
// middle of the unit's cell (26, 7) across.
TEST_F(MapWeaponViewerIconTest, TheUnitsIconStandsOverItsCellThirtyTwoPixelsHigh) {
    constexpr int32_t kIconRow = 300;  // cell column 4, cell row 5 of its sheet
    std::string error;
    ASSERT_TRUE(testsupport::LoadMapPiecesFrom(data_, testsupport::SmallIconPieces(), error)) << error;
    vela::mt::Coordinator* unit = MakeUnit();
    contentkit::MasterDataSet set;
    set.AddRobot(vela::mt::Coordinator::GetRobotId(unit), 0, "Icon robot").mapIconKey = kIconRow;
    testsupport::LoadMasterDataInMemory(set);
    Weapon(unit, 0, 1000, 1)->mapWeaponKind = 1;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);

    Frame(unit, 0, kArea);
    std::vector<std::vector<Vertex2D>> icons;
    for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
        if (!draw.vertices.empty() && draw.vertices[0].color == 0xffffffffu) icons.push_back(draw.vertices);
    }
    ASSERT_EQ(icons.size(), 1u);
    // Frame 0 of the row, cut whole from its sheet.
    EXPECT_EQ(testsupport::IconBoxOf(icons[0]), (testsupport::IconBox{598, 248, 630, 280, 2048, 640, 2176, 768}));
}

}  // namespace
}  // namespace weaponlisttest

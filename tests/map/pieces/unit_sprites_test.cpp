// The squads' pieces: which squads the frame's sprite list takes and how it marks and colours them, the sprites and
// shadows as the 2D layer receives them (facing frames, the two shadow passes by terrain, hidden and flying squads),
// the event layer's enemy pieces, and the list handed to the status icons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/progress/option_settings.h"
#include "battle/prep/battle_prep.h"
#include "contentkit/folder_case.h"
#include "contentkit/map_piece_writer.h"
#include "contentkit/master_data_set.h"
#include "contentkit/startup_content.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/texture_group.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"
#include "data/providers/map_effect_state.h"
#include "map/map_pieces.h"
#include "data/records/master_rows.h"
#include "map/map_weapon_attack.h"
#include "map/movement/movement_world.h"
#include "map/pieces/map_piece_data.h"
#include "map/pieces/map_icon_draw.h"
#include "map/pieces/unit_sprites.h"
#include "map/sequence/map_effect_layer.h"
#include "rules/squads/squad_tension.h"
#include "map/providers/enemy_pieces.h"
#include "support/master_data_fixture.h"
#include "support/recording_context_2d.h"

namespace {

constexpr int32_t kSpriteSmallRow = 300;
constexpr int32_t kSpriteLargeRow = 301;
constexpr uint32_t kShownOnMap = 0x200000;

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return r | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (uint32_t{a} << 24);
}

// The 2D layer's fixture inside a squad world.
class DrawingLayer : public draw2dtest::Draw2DTest {
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void TestBody() override {}
    const testsupport::DataFolder& Data() const { return data_; }
};

class UnitSpritesTest : public movetest::MovementWorld {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        MovementWorld::SetUp();
        layer_ = std::make_unique<DrawingLayer>();
        layer_->Start();
        MapPieceData data;
        for (MapIconRecord& record : data.records) record = contentkit::MakeMapIconRecord(false, 0);
        data.records[kSpriteLargeRow] = contentkit::MakeMapIconRecord(true, 0);
        data.records[kSpriteLargeRow].spriteOffsetH = 50;  // half a sprite unit to the right
        data.records[kSpriteLargeRow].spriteOffsetV = 35;  // a tenth up
        // Four 8 x 8 sheets so that the sheet a sprite binds can be told.
        contentkit::ArchiveWriter archive;
        contentkit::AddMapPieceEntries(archive, data, 8);
        std::string error;
        ASSERT_TRUE(archive.WriteFile(layer_->Data().Dir() / "DATA/MAPETC/PieceNox001Win.cpk", error)) << error;
        // The demo set's common textures: image 9 of the status-image pack is the shadow.
        const std::string dir = layer_->Data().Path();
        ASSERT_TRUE(contentkit::WriteDemoCommonTextures({"", dir}, error) &&
                    contentkit::FoldCaseVariantFolders(dir, error))
            << error;
        testsupport::DataFolder::RestartFileLayer();
        LoadMapPieces();
        LoadCommonTextures();
        SetOptionByte(OptionByte::PieceDisplay, kPieceDisplayNormal);
        recorder_ = std::make_unique<testsupport::RecordingGraphicsContext2D>();
    }
    void TearDown() override {
        recorder_.reset();
        ReleaseCommonTextures();
        SetOptionByte(OptionByte::PieceDisplay, kPieceDisplayNormal);
        ReleaseMapPieces();  // no sheet left to be read from the layer's folder once it is gone
        layer_->Stop();
        layer_.reset();
        MovementWorld::TearDown();
    }

    // A squad shown on the map at cell (x, y), standing on its cell's centre at height 0.5, facing `facing`.
    rask::mt::TagDun* Piece(int32_t side, int16_t x, int16_t y, int32_t row = kSpriteSmallRow, uint8_t facing = 0) {
        rask::mt::TagDun* tag = Mover(side, x, y);
        vela::mt::Coordinator* unit = rask::mt::TagDun::GetSlot(tag, 0);
        unit->group = &groups_.emplace_back();
        unit->group->flagsWord = kShownOnMap;
        unit->robot->definition->mapIconKey = static_cast<uint16_t>(row);
        TagMapState& state = tag->State();
        state.facing = facing;
        const float position[3] = {x * 64.0f + 32.0f, 0.5f, y * 64.0f + 32.0f};
        mapfx::SetDrawingPosition(state, position);
        return tag;
    }
    std::vector<testsupport::RecordedDraw2D> Drawn() {
        draw2d::FlushDraws();
        std::vector<testsupport::RecordedDraw2D> draws = recorder_->draws;
        recorder_->Clear();
        return draws;
    }

    std::unique_ptr<DrawingLayer> layer_;
    std::unique_ptr<testsupport::RecordingGraphicsContext2D> recorder_;
    std::deque<RobotGroupRecord> groups_;
};

TEST(PieceLookTest, MarkAndColourByThePieceDisplayOption) {
    const uint32_t white = Rgba(255, 255, 255, 255);
    const uint32_t blue = Rgba(64, 176, 255, 255);
    const uint32_t yellow = Rgba(255, 255, 32, 255);
    const uint32_t green = Rgba(32, 255, 32, 255);
    const uint32_t red = Rgba(255, 64, 64, 255);
    struct Case {
        int32_t option, zoom;
        bool mark;
        uint8_t side;
        bool marked;
        uint32_t colour;
    } const cases[] = {
        {kPieceDisplayNormal, 20480, false, 4, false, white},
        {kPieceDisplayNormal, 20480, true, 4, true, white},
        {kPieceDisplayBySide, 65536, false, 3, true, blue},
        {kPieceDisplayBySide, 65536, false, 7, true, yellow},
        {kPieceDisplayBySide, 65536, false, 8, true, green},
        {kPieceDisplayBySide, 65536, true, 8, true, white},
        {kPieceDisplayByZoom, 50519, false, 12, false, white},  // close: as the normal display
        {kPieceDisplayByZoom, 50518, false, 12, false, red},
        {kPieceDisplayByZoom, 40000, false, 12, false, red},    // an unmarked enemy: its colour, plain sheet
        {kPieceDisplayByZoom, 40000, true, 12, true, white},
        {kPieceDisplayByZoom, 35501, false, 0, false, blue},
        {kPieceDisplayByZoom, 35500, false, 0, true, blue},     // far: every piece marked
        {kPieceDisplayByZoom, 35500, true, 0, true, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " zoom " << c.zoom << " mark " << c.mark
                                        << " side " << int{c.side});
        const PieceLook look = ChoosePieceLook(c.option, c.zoom, c.mark, c.side);
        EXPECT_EQ(look.marked, c.marked);
        EXPECT_EQ(look.colour, c.colour);
    }
}

TEST(PieceLookTest, FacingFramesTurnWithTheCameraQuadrant) {
    EXPECT_EQ(SpriteFacingFrame(2, 0), 0);
    EXPECT_EQ(SpriteFacingFrame(3, 1), 2);
    EXPECT_EQ(SpriteFacingFrame(0, 0), 2);
    EXPECT_EQ(SpriteFacingFrame(1, 0), 3);
    EXPECT_EQ(SpriteFacingFrame(3, 3), 0);
}

TEST_F(UnitSpritesTest, TheListTakesTheSquadsShownOnTheMap) {
    rask::mt::TagDun* shown = Piece(4, 3, 2, kSpriteLargeRow, 3);
    shown->State().phaseBattleCount = 4;  // not the battle counter, which only a player squad has
    shown->State().layerHeight = 46;   // flying: 0.46 down in world units
    shown->State().layerOffset2 = -20;
    rask::mt::TagDun::GetSlot(shown, 0)->robot->definition->flags = movetest::kCarrierFlags;
    Piece(4, 4, 2)->State().onMap = 0;                                                // not on the map
    rask::mt::TagDun::GetSlot(Piece(4, 5, 2), 0)->group->flagsWord = 0;               // not shown
    rask::mt::TagDun::GetSlot(Piece(4, 6, 2), 0)->group = nullptr;                    // no group record
    BuildUnitSpriteList();
    const std::span<const MapSpriteRecord> list = GetUnitSpriteList();
    ASSERT_EQ(list.size(), 1u);
    const MapSpriteRecord& record = list[0];
    EXPECT_EQ(record.tag, shown);
    EXPECT_EQ(record.iconRow, kSpriteLargeRow);
    EXPECT_EQ(record.facing, 3);
    EXPECT_FLOAT_EQ(record.x, 3 * 64 + 32);
    EXPECT_FLOAT_EQ(record.height, 0.5f);
    EXPECT_FLOAT_EQ(record.z, 2 * 64 + 32);
    EXPECT_FLOAT_EQ(record.heightOffset, -0.46f);
    EXPECT_EQ(record.depthValue, -20);
    EXPECT_TRUE(record.near);
    EXPECT_FALSE(record.marked);
    EXPECT_EQ(record.colour, 0xFFFFFFFFu);
    EXPECT_EQ(record.words.battleCount, 0);
}

TEST_F(UnitSpritesTest, AnUnmarkedEnemyAtMiddleZoomIsDrawnInItsColourFromThePlainSheet) {
    SetOptionByte(OptionByte::PieceDisplay, kPieceDisplayByZoom);
    CreateMapViewState().SetZoom(40000);
    Piece(12, 3, 2, kSpriteSmallRow, 3);
    BuildUnitSpriteList();
    DrawUnitSprites();
    const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex2D>& v = draws[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].color, Rgba(255, 64, 64, 255));
    EXPECT_EQ(GetGLib()->boundGroup, GetMapIconSheet(1));
    // Quadrant 1 (no camera) and facing 3: frame 2 of cell column 4, cell row 5 of the second sheet.
    EXPECT_FLOAT_EQ(v[0].u, 2048 + 256);
    EXPECT_FLOAT_EQ(v[0].v, 640);
    // A small icon one sprite unit wide and 1.15 high, standing on the base point.
    EXPECT_FLOAT_EQ(v[0].x, -0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 1.15f);
    EXPECT_FLOAT_EQ(v[3].x, 0.5f);
    EXPECT_FLOAT_EQ(v[3].y, 0.0f);
}

TEST_F(UnitSpritesTest, ALargeSpriteIsTwoUnitsWideAtItsRecordsOffsetsAndMirroredOnOddFrames) {
    Piece(0, 3, 2, kSpriteLargeRow, 0);  // quadrant 1, facing 0: frame 3
    BuildUnitSpriteList();
    DrawUnitSprites();
    const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Vertex2D>& v = draws[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 0.5f - 1.0f);
    EXPECT_FLOAT_EQ(v[3].x, 0.5f + 1.0f);
    EXPECT_NEAR(v[3].y, 0.1f, 1e-6);
    EXPECT_NEAR(v[0].y, 1.25f, 1e-6);
    // Cell column 5 (2560), the second image (2816), mirrored.
    EXPECT_FLOAT_EQ(v[0].u, 3072);
    EXPECT_FLOAT_EQ(v[1].u, 2816);
}

TEST_F(UnitSpritesTest, ShadowsSplitBetweenThePassesByTerrainAndSkipFlyingAndHiddenSquads) {
    SetTerrain(1, 1, ruletest::kTerrainPlain);
    SetTerrain(2, 1, ruletest::kTerrainSea);
    SetTerrain(3, 1, ruletest::kTerrainSpace);
    SetTerrain(4, 1, ruletest::kTerrainPlain);
    SetTerrain(5, 1, ruletest::kTerrainPlain);
    SetTerrain(6, 1, ruletest::kTerrainPlain);
    Piece(0, 1, 1, kSpriteLargeRow);  // land: before the sprites, 0.6 wide
    Piece(0, 2, 1);             // water: after the see-through models
    Piece(0, 3, 1);             // space: no shadow
    Piece(0, 4, 1)->State().layer = 2;
    Piece(0, 5, 1)->State().modeWord |= 1u << 28;
    mapfx::SetVisible(Piece(0, 6, 1)->State(), false);
    BuildUnitSpriteList();
    ASSERT_EQ(GetUnitSpriteList().size(), 6u);

    DrawUnitShadows(kShadowPassBeforeSprites);
    ASSERT_NE(GetCommonTextureGroup(), nullptr);
    EXPECT_EQ(GetGLib()->boundGroup, GetCommonTextureGroup()) << "the shadow picture of the common textures";
    EXPECT_EQ(GetGLib()->boundTextureIndex, 9);
    const std::vector<testsupport::RecordedDraw2D> before = Drawn();
    DrawUnitShadows(kShadowPassAfterModels);
    const std::vector<testsupport::RecordedDraw2D> after = Drawn();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    for (const auto* draws : {&before, &after}) {
        const std::vector<Vertex2D>& v = (*draws)[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        // Flat on the ground, the shadow picture's 127 texels, white at alpha 192.
        for (const Vertex2D& vertex : v) EXPECT_FLOAT_EQ(vertex.y, 0.0f);
        EXPECT_FLOAT_EQ(v[0].x, -0.5f);
        EXPECT_FLOAT_EQ(v[0].z, -0.5f);
        EXPECT_FLOAT_EQ(v[3].u, 127);
        EXPECT_FLOAT_EQ(v[3].v, 127);
        EXPECT_EQ(v[0].color, Rgba(255, 255, 255, 192));
    }
    // Only the squads on land, sea and space show sprites: the hidden two do not.
    DrawUnitSprites();
    EXPECT_EQ(Drawn().size(), 4u);
}

TEST_F(UnitSpritesTest, WithoutTheShadowPictureNoShadowIsDrawn) {
    SetTerrain(1, 1, ruletest::kTerrainPlain);
    Piece(0, 1, 1);
    ReleaseCommonTextures();
    BuildUnitSpriteList();
    DrawUnitShadows(kShadowPassBeforeSprites);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(UnitSpritesTest, ShownEnemyPiecesAreDrawnAtOnceWithoutAPlaceInTheList) {
    Piece(0, 3, 3);
    // The pieces' robot, a master record whose map icon is the small row.
    constexpr int32_t robotId = 777;
    contentkit::MasterDataSet set;
    set.AddRobot(robotId, 0, "Piece robot").mapIconKey = static_cast<uint16_t>(kSpriteSmallRow);
    testsupport::LoadMasterDataInMemory(set);
    ASSERT_EQ(GetRobotIconRow(robotId), kSpriteSmallRow);
    // Two pieces as a map save keeps them, showing the squad's robot: one shown in the alternative colour, one hidden.
    EnemyPieceSave saved[2] = {};
    saved[0] = {robotId, 1, 1, 9, 1, 1, 0, 1, 0};
    saved[1] = saved[0];
    saved[1].shown = 0;
    LoadEnemyPieces(saved);
    BuildUnitSpriteList();
    EXPECT_EQ(GetUnitSpriteList().size(), 1u);
    EXPECT_EQ(GetGLib()->boundGroup, GetMapIconSheet(3));  // its colour flag: the marked sheet
    const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices[0].color, 0xFFFFFFFFu);
    FreeEnemyPieces();
    testsupport::ResetMasterData();
}

TEST_F(UnitSpritesTest, TheStatusIconsAreDrawnFromTheListsWords) {
    AddTagTension(Piece(0, 3, 3), 2);  // a battle-count icon
    Piece(0, 4, 3);                    // none
    BuildUnitSpriteList();
    Drawn();
    DrawSquadStatusIcons();
    const std::vector<testsupport::RecordedDraw2D> draws = Drawn();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].v, 2 * 160);  // row 2 of the count image
}

// The map-weapon animation's effect plays until the test ends it.
bool g_weaponEffectPlaying = false;
int StartWeaponEffect(int, float, float, float, bool) {
    g_weaponEffectPlaying = true;
    return 0;
}
int WeaponEffectInUse(int) { return g_weaponEffectPlaying ? 1 : 0; }
void WeaponEffectStep(int, int) {}
int WeaponEffectState(int) { return g_weaponEffectPlaying ? 1 : 0; }
int CountWeaponEffect(int) { return g_weaponEffectPlaying ? 1 : 0; }
void WeaponEffectMute(int) {}
int WeaponEffectFrame(int) { return 0; }
constexpr MapEffectLayer kWeaponEffectLayer = {StartWeaponEffect, WeaponEffectInUse, WeaponEffectStep,
                                               WeaponEffectState, CountWeaponEffect, WeaponEffectMute,
                                               WeaponEffectFrame};

TEST_F(UnitSpritesTest, TheStatusIconsAreLeftOutWhileAMapWeaponsAnimationPlays) {
    rask::mt::TagDun* attacker = Piece(0, 3, 3);
    AddTagTension(attacker, 2);  // a battle-count icon
    BuildUnitSpriteList();
    const auto iconsDrawn = [this] {
        Drawn();
        DrawSquadStatusIcons();
        return Drawn().size();
    };
    ASSERT_EQ(iconsDrawn(), 1u);
    // A map weapon fired around the attacker, without a camera (nothing to wait for) and with a silent voice; the
    // battle BGM it asks for reads the preparation, which holds no units of an earlier world.
    GetBattlePrepState().Reset(kBattlePrepAllParts);
    WeaponRecord weapon{};
    weapon.mapWeaponKind = 1;
    MapWeaponAttack& attack = GetMapWeaponAttack();
    attack = MapWeaponAttack{};
    attack.kind = 1;
    attack.attackerTag = attacker;
    attack.attackerUnit = attacker->Unit();
    attack.attackerState = &attacker->State();
    attack.weapon = &weapon;
    SetMapEffectLayer(&kWeaponEffectLayer);
    ASSERT_TRUE(ArmMapWeaponAttack());
    for (int i = 0; i < 20 && !g_weaponEffectPlaying; ++i) MapWeaponSequence();
    ASSERT_TRUE(g_weaponEffectPlaying) << "the animation's first effect started";
    EXPECT_EQ(iconsDrawn(), 0u);
    // Its end puts the icons back.
    g_weaponEffectPlaying = false;
    for (int i = 0; i < 20 && MapWeaponSequence() != 0; ++i) {
    }
    EXPECT_EQ(iconsDrawn(), 1u);
    SetMapEffectLayer(nullptr);
    attack = MapWeaponAttack{};
}

}  // namespace

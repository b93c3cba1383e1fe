// The character and robot picture caches over synthetic set files and robot tables served by a fake: the lookup
// (substitutions, variants, redirects, defaults), the slot key, the placement and refresh of a loaded picture, the
// idle release and the eviction when the cache is full.
#include "intermission/pictures/status_pictures.h"
#include "intermission/pictures/image_record_pool.h"

#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/master_data_set.h"
#include "contentkit/status_image_content.h"
#include "contentkit/status_image_writer.h"
#include "data/records/unit_objects.h"
#include "support/data_folder.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

namespace {

using contentkit::PictureSetElement;
using contentkit::PictureSetEntrySource;
using pelk::DrawConfig;
namespace pic = pictureflag;

const std::string kFolder = "data\\StatusImage\\";

// Serves the lookup files and images from memory and offers the usual path of a picture: LoadSets
// fills the tables, PutImages supplies the files, Request builds what a caller would ask for, and
// Loaded carries it to a placed slot. A test that only looks at which loads were started can leave
// PutImages out.
class StatusPicturesTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGameProgress(0);
        // The default pictures, taken when the sets list nothing for the one asked for. The whole
        // picture's DIF exists but is empty, so it gives no placement of its own.
        files.Put(kFolder + "FF00.cpk", "ID00000.DDS", Dds(8, 8));
        files.Put(kFolder + "FB00.cpk", "ID00000.DDS", Dds(8, 8));
        files.Put(kFolder + "FB00.cpk", "ID00000.DIF", {});
    }
    // Master data put in by a test outlives the fixture, so it is taken out here, or the next test
    // would find its pilots.
    void TearDown() override { testsupport::ResetMasterData(); }

    static std::vector<uint8_t> Dds(uint32_t w, uint32_t h) { return contentkit::WriteDdsRgba8(w, h, {}); }

    // One set archive "S.cpk" with faces in "FA.cpk" and whole pictures and close-ups in "WH.cpk".
    void LoadSets(const std::vector<PictureSetEntrySource>& entries) {
        // The list names S.cpk, and S.cpk holds the set file, so LoadStatusPictureSets has to find
        // both in place before it runs.
        files.PutIndexed(kFolder + "FSET.cpk", 0, contentkit::WritePictureSetList({"S.cpk"}));
        files.PutIndexed(kFolder + "S.cpk", 0, contentkit::WritePictureSetFile("FA.cpk", "WH.cpk", entries));
        LoadStatusPictureSets();
        // Forgets the loads of the lookup files, so that started holds only the image loads a test
        // causes.
        files.started.clear();
    }
    // Every image the lists name, in both archives, with DIFs for the whole pictures.
    void PutImages(std::initializer_list<int32_t> images, const std::vector<uint8_t>& dif = {}) {
        // The same number goes into both archives, so a test must compare the archive name as well
        // to know which list was used. Without a dif argument the DIF entry is empty and the
        // default placement applies.
        for (const int32_t n : images) {
            files.Put(kFolder + "FA.cpk", contentkit::PictureEntryName(n, false), Dds(8, 8));
            files.Put(kFolder + "WH.cpk", contentkit::PictureEntryName(n, false), Dds(8, 8));
            files.Put(kFolder + "WH.cpk", contentkit::PictureEntryName(n, true), dif);
        }
    }
    static DrawConfig Request(int32_t picture, int32_t variant, uint32_t flags, float x = 0, float y = 0) {
        DrawConfig request;
        SetPictureRequest(request, picture, variant, flags, x, y, 0, 1, 1, 1);
        return request;
    }
    // The first load the lookup started ("archive|entry").
    std::string FirstLoad() const { return files.started.empty() ? "" : files.started.front(); }
    // A request asked for, the pools pumped, and asked again: the loaded slot.
    PictureSlot* Loaded(DrawConfig request) {
        DrawConfig first = request;
        if (AcquireCharacterPictureSlot(first) == nullptr) return nullptr;
        UpdateImagePools();
        return AcquireCharacterPictureSlot(request);
    }
    static int UsedSlots() {
        int used = 0;
        // A slot is taken while it holds a pool record; a free one has record -1.
        for (int i = 0; i < kCharacterPictureSlots; ++i) used += CharacterPictureSlot(i).record >= 0 ? 1 : 0;
        return used;
    }

    testsupport::FakePictureFiles files;
};

TEST_F(StatusPicturesTest, TheSetsChooseTheArchiveImageAndDifByKindAndVariant) {
    // Picture 5 has faces for variants 0 and 2 and whole pictures for 0 and 3. Row 0 has one face
    // and no whole picture, so it can stand in for numbers past the table and also shows the
    // default being taken.
    LoadSets({{5, -1, 0, {{50, 0}, {52, 2}}, {{500, 0}, {503, 3}}}, {0, -1, 0, {{10, 0}}, {}}});
    struct Case {
        const char* name;
        int32_t picture, variant;
        uint32_t flags;
        std::vector<std::string> loads;
        int32_t slotVariant;  // the variant the slot is keyed by
        bool isDefault;
    };
    const std::string fa = kFolder + "FA.cpk|", wh = kFolder + "WH.cpk|";
    // Variant 7 of picture 5 is not listed, so image 50 of variant 0 is loaded and the slot is
    // keyed by 0, not 7. That way a later request for variant 0 shares the slot. A face starts one
    // load, a whole picture or close-up two, the DDS before the DIF.
    const Case cases[] = {
        {"face", 5, 0, pic::kFace, {fa + "ID00050.DDS"}, 0, false},
        {"face variant", 5, 2, pic::kFace, {fa + "ID00052.DDS"}, 2, false},
        {"missing variant falls back to 0", 5, 7, pic::kFace, {fa + "ID00050.DDS"}, 0, false},
        {"whole picture with its DIF", 5, 3, pic::kWhole, {wh + "ID00503.DDS", wh + "ID00503.DIF"}, 3, false},
        {"close-up from the same list", 5, 0, pic::kCloseUp, {wh + "ID00500.DDS", wh + "ID00500.DIF"}, 0, false},
        {"above 1279 reads row 0", 1300, 0, pic::kFace, {fa + "ID00010.DDS"}, 0, false},
        {"picture without a set: default face", 9, 0, pic::kFace, {kFolder + "FF00.cpk|ID00000.DDS"}, 0, true},
        {"row 0 lists no whole picture: default",
         0,
         4,
         pic::kWhole,
         {kFolder + "FB00.cpk|ID00000.DDS", kFolder + "FB00.cpk|ID00000.DIF"},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots and pools are both emptied for each case. A slot left from an earlier case would
        // be found again and start no load, and started would stay empty.
        ResetCharacterPictureSlots();
        ResetImagePools();
        files.started.clear();
        DrawConfig request = Request(c.picture, c.variant, c.flags);
        const PictureSlot* slot = AcquireCharacterPictureSlot(request);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(files.started, c.loads);
        EXPECT_EQ(slot->request.secondId, c.slotVariant);
        // The texture is made in a later pump, so a slot just taken is not loaded even though its
        // file may have arrived.
        EXPECT_EQ(slot->loaded, 0);
        const bool marked = (slot->request.flags & pic::kDefaultChosen) != 0;
        EXPECT_EQ(marked, c.isDefault);
        EXPECT_EQ(slot->request.pair[1] & 0xFF, c.isDefault ? 1 : 0) << "the default marker";
    }
}

TEST_F(StatusPicturesTest, RedirectsAndAlternativesStopAtDepthFive) {
    // 20 -> 21 -> 22 reaches a picture; 30 -> 31 -> ... -> 36 is one redirect too deep.
    std::vector<PictureSetEntrySource> entries = {
        {20, 21, 0, {}, {}}, {21, 22, 0, {}, {}}, {22, -1, 0, {{220, 0}}, {}}};
    // Entries 30 to 35 each point to the next, which makes six redirects to reach 36, one more
    // than the five allowed.
    for (int32_t n = 30; n < 36; ++n) entries.push_back({n, n + 1, 0, {}, {}});
    entries.push_back({36, -1, 0, {{360, 0}}, {}});
    // Variant 1 of 40 goes on to 2, 3, 4 ... each as its alternative; variant 2 of 41 to 3, which is listed.
    PictureSetEntrySource chain{40, -1, 0, {{400, 0}}, {}};
    // Each element names the next variant as its alternative. From variant 1 the five steps reach
    // 2, 3, 4, 5 and 6; there the walk gives up and takes image 400 of variant 0.
    for (int16_t v = 1; v <= 7; ++v) chain.faces.push_back({400 + v, v, static_cast<int16_t>(v + 1)});
    entries.push_back(chain);
    // Here the walk ends by itself: variant 2 goes to 3, which names no alternative, so image 413
    // is loaded.
    entries.push_back({41, -1, 0, {{410, 0}, {412, 2, 3}, {413, 3}}, {}});
    LoadSets(entries);
    const std::string fa = kFolder + "FA.cpk|";

    DrawConfig shallow = Request(20, 0, pic::kFace);
    const PictureSlot* slot = AcquireCharacterPictureSlot(shallow);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(FirstLoad(), fa + "ID00220.DDS");
    EXPECT_EQ(slot->request.id, 22) << "the slot is keyed by the picture reached";

    files.started.clear();
    DrawConfig deep = Request(30, 0, pic::kFace);
    // Too many redirects give no slot at all, not the default picture. Too many alternatives,
    // further down, still give a picture, that of variant 0.
    EXPECT_EQ(AcquireCharacterPictureSlot(deep), nullptr);
    EXPECT_TRUE(files.started.empty());

    files.started.clear();
    DrawConfig alternative = Request(41, 2, pic::kFace);
    ASSERT_NE(AcquireCharacterPictureSlot(alternative), nullptr);
    EXPECT_EQ(FirstLoad(), fa + "ID00413.DDS");

    files.started.clear();
    DrawConfig endless = Request(40, 1, pic::kFace);
    slot = AcquireCharacterPictureSlot(endless);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(FirstLoad(), fa + "ID00400.DDS") << "after five alternatives variant 0 is taken";
    EXPECT_EQ(slot->request.secondId, 0);
}

TEST_F(StatusPicturesTest, FlagAndVariantSubstitutionsFollowTheGameFlagsAndKinds) {
    contentkit::MasterDataSet set;
    // The ids are above the largest int32_t and turn negative in the casts below. The pictures
    // come in pairs: 60 is replaced by 61 and 70 by 71 when the conditions in the cases hold.
    const std::pair<uint32_t, uint16_t> pilots[] = {
        {0x87B00209u, 60}, {0x87B00309u, 61}, {0xCA400018u, 70}, {0xBEC00018u, 71}};
    for (const auto& [id, picture] : pilots) {
        set.AddPilot(static_cast<int32_t>(id), 0, "pilot");
        // The picture number of a pilot is kept in the sortValue of its name record, which is what
        // GetPilotPictureNumber gives back.
        set.pilotNames.back().sortValue = static_cast<int16_t>(picture);
    }
    testsupport::LoadMasterDataInMemory(set);
    // Pictures 70 and 71 list only variant 12 and different images, so image 710 can be loaded
    // only if the number changed from 70 to 71.
    LoadSets({{60, -1, 0, {{600, 0}}, {{600, 0}}},
              {61, -1, 0, {{610, 0}}, {}},
              {70, -1, 0, {}, {{700, 12}}},
              {71, -1, 0, {}, {{710, 12}}}});
    EXPECT_EQ(GetPilotPictureNumber(static_cast<int32_t>(0x87B00209u)), 60);
    EXPECT_EQ(GetPilotPictureNumber(12345), 0) << "a pilot the master data does not hold";

    struct Case {
        const char* name;
        bool flag14;
        int32_t picture, variant;
        uint32_t flags;
        const char* image;
    };
    // The first substitution needs game flag 14 and the face kind, the second needs variant 12 and
    // the whole picture kind. For each there is a case with one condition missing, which must keep
    // its own picture.
    const Case cases[] = {
        {"flag off", false, 60, 0, pic::kFace, "FA.cpk|ID00600.DDS"},
        {"flag on: the face is substituted", true, 60, 0, pic::kFace, "FA.cpk|ID00610.DDS"},
        {"flag on, another kind", true, 60, 0, pic::kWhole, "WH.cpk|ID00600.DDS"},
        {"variant 12 of a whole picture", false, 70, 12, pic::kWhole, "WH.cpk|ID00710.DDS"},
        {"variant 12 of a close-up stays", false, 70, 12, pic::kCloseUp, "WH.cpk|ID00700.DDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCharacterPictureSlots();
        ResetImagePools();
        files.started.clear();
        // Set or cleared in each case, so that no case depends on the one before it.
        if (c.flag14) {
            GameFlagSet(14);
        } else {
            GameFlagClear(14);
        }
        DrawConfig request = Request(c.picture, c.variant, c.flags);
        ASSERT_NE(AcquireCharacterPictureSlot(request), nullptr);
        EXPECT_EQ(FirstLoad(), kFolder + c.image);
        // This function is given the number and the kind bits but no variant, so it answers 70 for
        // the variant 12 case. The change to 71 belongs to another step of the lookup.
        EXPECT_EQ(SubstitutePictureNumber(c.picture, c.flags & 0xF0),
                  c.flag14 && c.flags == pic::kFace ? 61 : c.picture);
    }
}

TEST_F(StatusPicturesTest, OnlyLayoutKindAndTheKeyBitsSeparateSlots) {
    LoadSets({{5, -1, 0, {{50, 0}}, {{500, 0}}}});
    PutImages({50, 500});
    DrawConfig base = Request(5, 0, pic::kFace, 100, 200);
    const PictureSlot* slot = Loaded(base);
    ASSERT_NE(slot, nullptr);
    // Counted after the base face is loaded, so the check at the end sees only the loads the cases
    // add.
    const int loads = static_cast<int>(files.started.size());
    struct Case {
        const char* name;
        DrawConfig request;
        bool shared;
    };
    // Differs from the base in position, scale, alpha and brightness. These are drawing values and
    // not part of the key; were they part of it, a fading or moving picture would take a new slot
    // each frame.
    DrawConfig scaled = Request(5, 0, pic::kFace, 7, 9);
    scaled.At(DrawConfig::kScale).Set(3);
    scaled.At(DrawConfig::kAlpha).Set(0.2f);
    scaled.At(DrawConfig::kExtraFactor).Set(0.4f);
    const Case cases[] = {
        {"position, scale, alpha, brightness", scaled, true},
        {"colour operation bits", Request(5, 0, pic::kFace | pic::kOperation7 | pic::kOperation12Twice), true},
        {"alpha and brightness presets, composite", Request(5, 0, pic::kFace | 0x3000 | pic::kComposite), true},
        {"another kind", Request(5, 0, pic::kCloseUp), false},
        {"a layout", Request(5, 0, pic::kFace | 11), false},
        {"the plain path bit", Request(5, 0, pic::kFace | pic::kPlainPath), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawConfig request = c.request;
        EXPECT_EQ(AcquireCharacterPictureSlot(request) == slot, c.shared);
    }
    // Two files for the close-up, two for the close-up at layout 11 and one for the plain-path
    // face make 5. The three shared cases add none.
    EXPECT_EQ(static_cast<int>(files.started.size()), loads + 5)
        << "loads only for the slots of their own: two close-ups with their DIFs (layout 11 adds kind 0x10) and the "
           "plain-path face";
}

TEST_F(StatusPicturesTest, ALoadedFaceWithoutDifSitsAtTheRequestIn240By280) {
    LoadSets({{5, -1, 0, {{50, 0}}, {}}});
    PutImages({50});
    DrawConfig request = Request(5, 0, pic::kFace, 100, 200);
    DrawConfig first = request;
    // This draw already takes the slot and starts the load, so the pump below has something to
    // make a texture from. A caller simply draws again each frame until it works.
    EXPECT_EQ(DrawCharacterPicture(first), -1) << "nothing before the texture exists";
    UpdateImagePools();
    const PictureSlot* slot = AcquireCharacterPictureSlot(request);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->loaded, 1);
    const DrawConfig& c = slot->request;
    EXPECT_EQ(c.Value(DrawConfig::kX), 100);
    EXPECT_EQ(c.Value(DrawConfig::kY), 200);
    // The size is the default of a face, not the 8 x 8 of its texture, so the picture is stretched
    // to a fixed frame.
    EXPECT_EQ(c.Value(DrawConfig::kWidth), 240);
    EXPECT_EQ(c.Value(DrawConfig::kHeight), 280);
    EXPECT_EQ(c.Value(DrawConfig::kSourceWidth), 1.0f);
    EXPECT_EQ(files.BuffersHeld(), 0) << "the kept bytes went once the placement was taken";
}

TEST_F(StatusPicturesTest, TheDifRecordFollowsTheLayoutAndKind) {
    struct Case {
        uint32_t flags;
        int record;  // 0: the kind's default
    };
    // The low hex digit is the layout, the high one the kind. Where a layout names a record it
    // wins over the kind: 0x24 is a face but takes 4 for layout 4, and 0x18 takes 5 for layout 8.
    // Other layouts leave it to the kind: 0x2F gives the face's 0 and 0x3F the close-up's 5.
    const Case cases[] = {{0x10, 4}, {0x30, 5}, {0x20, 0}, {0x00, 0}, {0x2F, 0}, {0x12, 4}, {0x24, 4}, {0x35, 5},
                          {0x18, 5}, {0x11, 6}, {0x19, 6}, {0x1A, 6}, {0x2B, 6}, {0x1C, 4}, {0x3F, 5}};
    for (const Case& c : cases) EXPECT_EQ(ChooseDifRecord(c.flags), c.record) << std::hex << c.flags;

    // Placements 4, 5 and 6 of one DIF: a whole picture at layout 3 takes 4, a close-up at layout 5 takes 5, a
    // whole picture at layout 9 takes 6.
    const contentkit::DifValues whole{10, 20, 0, 0, 400, 200, 800, 400};
    // The order is x and y offset, source x and y, width and height, then texture width and
    // height.
    const contentkit::DifValues closeUp{1, 2, 100, 50, 200, 100, 800, 400};
    const contentkit::DifValues other{3, 4, 0, 0, 800, 400, 800, 400};
    LoadSets({{5, -1, 0, {}, {{500, 0}}}});
    PutImages({500}, contentkit::WriteCharacterDif(whole, closeUp, other));
    // Only layouts are asked for, without a kind, since each layout brings its own. They also key
    // separate slots, so nothing needs a reset between the rounds.
    const std::pair<uint32_t, contentkit::DifValues> layouts[] = {{3, whole}, {5, closeUp}, {9, other}};
    for (const auto& [layout, values] : layouts) {
        SCOPED_TRACE(layout);
        const PictureSlot* slot = Loaded(Request(5, 0, layout));
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->loaded, 1);
        for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(slot->dif.values[k], values[k]) << k;
        // The source rectangle is a fraction of the texture size the DIF states, not of the 8 x 8
        // DDS. For the close-up, source x is 100 / 800 = 0.125 and the source height 100 / 400 =
        // 0.25.
        EXPECT_FLOAT_EQ(slot->request.Value(DrawConfig::kSourceX), values[2] / 800.0f);
        EXPECT_FLOAT_EQ(slot->request.Value(DrawConfig::kSourceHeight), values[5] / 400.0f);
    }
}

TEST_F(StatusPicturesTest, AShortOrEmptyOrZeroSizedDifTakesTheDefaultPlacement) {
    // A DIF of 200 bytes holds a good record 4 but not the whole file; one whose texture size is 0 would divide.
    const contentkit::DifValues good{5, 5, 0, 0, 100, 100, 100, 100};
    const contentkit::DifValues zeroTexture{5, 5, 0, 0, 100, 100, 0, 0};
    // Cut after it was written whole, so that its record 4 is good and only the length of the file
    // speaks against it.
    std::vector<uint8_t> cut = contentkit::WriteCharacterDif(good, good, good);
    cut.resize(200);
    const std::vector<uint8_t> difs[] = {
        {}, std::vector<uint8_t>(31, 1), cut, contentkit::WriteCharacterDif(zeroTexture, zeroTexture, zeroTexture)};
    LoadSets({{5, -1, 0, {}, {{500, 0}}}});
    for (const std::vector<uint8_t>& dif : difs) {
        SCOPED_TRACE(dif.size());
        // Image 500 gets another DIF in each round, and a slot still loaded would go on showing
        // the placement of the DIF before.
        ResetCharacterPictureSlots();
        ResetImagePools();
        PutImages({500}, dif);
        const PictureSlot* slot = Loaded(Request(5, 0, pic::kWhole));
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->loaded, 1);
        // A 1600 x 1600 picture that covers its whole texture, moved by 160 and -420 from the
        // position asked for. The four broken DIFs must all end here.
        const std::array<int32_t, 8> wholeDefault{160, -420, 0, 0, 1600, 1600, 1600, 1600};
        EXPECT_EQ(slot->dif.values, wholeDefault);
    }
}

TEST_F(StatusPicturesTest, MirroredPicturesMoveByTheirOffset) {
    // Entries without flag bit 0 are mirrored in layouts 2 and 6; entry 6 has the bit and is not.
    const contentkit::DifValues placement{30, 40, 0, 0, 400, 200, 800, 400};
    LoadSets({{5, -1, 0, {}, {{500, 0}}}, {6, -1, 1, {}, {{500, 0}}}});
    PutImages({500}, contentkit::WriteCharacterDif(placement, placement, placement));
    struct Case {
        const char* name;
        int32_t picture;
        uint32_t layout;
        float x;  // the layout's x plus the offset plus the mirror move
        // A mirrored picture has a negative width, so it reaches from x to the left.
        float width;
    };
    // Mirroring turns an offset from the left edge into the same offset from the right edge. At
    // layout 2, 1920 wide, x is -480 + 1920 - 30 = 1410; at layout 6, 512 wide, it is 224 + 512 -
    // 30 = 706. Written out as in the cases, that is the plain position plus the width less twice
    // the offset.
    const Case cases[] = {
        {"whole picture, layout 2", 5, 2, -480 + 30 + (1920 - 60), -400},
        {"close-up, layout 6", 5, 6, 224 + 30 + (512 - 60), -400},
        {"layout 3 is not mirrored", 5, 3, 0 + 30, 400},
        {"the entry keeps it unmirrored", 6, 2, -480 + 30, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSlot* slot = Loaded(Request(c.picture, 0, c.layout));
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->loaded, 1);
        EXPECT_EQ(slot->request.Value(DrawConfig::kX), c.x);
        EXPECT_EQ(slot->request.Value(DrawConfig::kWidth), c.width);
    }
}

TEST_F(StatusPicturesTest, DecorationsOfLayoutsTwoAndFourDependOnTheEdges) {
    // Layout 2 puts x at -480 + offset; its right edge is x + 400. Layout 4 puts x at 480 + offset.
    struct Case {
        uint32_t layout;
        int32_t offsetX;
        bool decorated;
    };
    // The pairs sit on both sides of each limit. At layout 2 an offset of 1320 puts the right edge
    // at -480 + 1320 + 400 = 1240, which is not enough, and 1321 at 1241, which is. At layout 4 x
    // must stay below 680: 480 + 199 = 679 is decorated, 480 + 200 is not. Layout 3 has no such
    // limit, so even 5000 is decorated.
    const Case cases[] = {{2, 1320, false}, {2, 1321, true}, {4, 199, true}, {4, 200, false}, {3, 5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << c.offsetX);
        ResetCharacterPictureSlots();
        ResetImagePools();
        const contentkit::DifValues placement{c.offsetX, 0, 0, 0, 400, 200, 800, 400};
        // The entry has flag bit 0 set, which keeps layout 2 unmirrored. Mirroring would move x
        // and turn the width negative, and the edges worked out above would no longer hold.
        LoadSets({{5, -1, 1, {}, {{500, 0}}}});
        PutImages({500}, contentkit::WriteCharacterDif(placement, placement, placement));
        const PictureSlot* slot = Loaded(Request(5, 0, c.layout));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ((slot->request.pair[0] & pictureoption::kDecorations) != 0, c.decorated);
    }
}

TEST_F(StatusPicturesTest, WholePicturesGoAfterElevenIdleFramesWhileFacesStay) {
    LoadSets({{5, -1, 0, {{50, 0}}, {{500, 0}}}});
    PutImages({50, 500});
    const PictureSlot* face = Loaded(Request(5, 0, pic::kFace));
    const PictureSlot* whole = Loaded(Request(5, 0, pic::kWhole));
    ASSERT_TRUE(face != nullptr && whole != nullptr);
    // Kept as plain numbers, because the slot forgets its record when it is released and the pool
    // is still asked about it afterwards.
    const int faceRecord = face->record;
    const int wholeRecord = whole->record;
    // The release check comes before the pump in each round, so the check after the loop is the
    // first to see ten pumps without a request, and the one after the next pump the first to see
    // eleven.
    for (int frame = 1; frame <= 10; ++frame) {
        ReleaseIdlePictureSlots();
        UpdateImagePools();
    }
    ReleaseIdlePictureSlots();
    EXPECT_EQ(whole->record, wholeRecord) << "ten idle frames are not enough";
    UpdateImagePools();
    ReleaseIdlePictureSlots();
    EXPECT_EQ(whole->record, -1);
    EXPECT_EQ(face->record, faceRecord);
    // The slot gives its record back at once, but the record and its texture stay in the pool
    // until a later pump frees them.
    for (int frame = 0; frame < 4; ++frame) UpdateImagePools();
    EXPECT_FALSE(GetStatusPicturePool().IsInUse(wholeRecord)) << "the texture goes after the release";
    EXPECT_TRUE(GetStatusPicturePool().IsReady(faceRecord));
    files.started.clear();
    DrawConfig again = Request(5, 0, pic::kWhole);
    ASSERT_NE(AcquireCharacterPictureSlot(again), nullptr);
    EXPECT_EQ(FirstLoad(), kFolder + "WH.cpk|ID00500.DDS") << "asking again loads it again";
}

TEST_F(StatusPicturesTest, AFullCacheFreesUpToSixteenIdleSlotsAndTakesTheLast) {
    std::vector<PictureSetEntrySource> entries;
    // One picture more than there are slots, each with a face of its own, so no two of them can
    // share a slot.
    for (int32_t n = 1; n <= kCharacterPictureSlots + 1; ++n) entries.push_back({n, -1, 0, {{n, 0}}, {}});
    LoadSets(entries);
    // Fills the slots in order, so picture n sits in slot n - 1.
    for (int32_t n = 1; n <= kCharacterPictureSlots; ++n) {
        DrawConfig request = Request(n, 0, pic::kFace);
        ASSERT_NE(AcquireCharacterPictureSlot(request), nullptr);
    }
    EXPECT_EQ(UsedSlots(), kCharacterPictureSlots);
    DrawConfig extra = Request(kCharacterPictureSlots + 1, 0, pic::kFace);
    EXPECT_EQ(AcquireCharacterPictureSlot(extra), nullptr) << "none is idle yet";
    // One pump to end the loads and four more to take the idle count past three. The archive holds
    // none of these images; a failed record grows idle just as a ready one does.
    for (int frame = 0; frame < 5; ++frame) UpdateImagePools();
    DrawConfig kept = Request(3, 0, pic::kFace);
    ASSERT_NE(AcquireCharacterPictureSlot(kept), nullptr);  // slot 2 was just asked for: not idle
    extra = Request(kCharacterPictureSlots + 1, 0, pic::kFace);
    const PictureSlot* slot = AcquireCharacterPictureSlot(extra);
    ASSERT_NE(slot, nullptr);
    // Slots 0 and 1 and the fourteen from 3 to 16 make the sixteen that one search may free. Slot
    // 2 is passed over and does not count.
    EXPECT_EQ(slot, &CharacterPictureSlot(16)) << "slots 0, 1 and 3 to 16 freed, the last one taken";
    EXPECT_EQ(CharacterPictureSlot(2).request.id, 3);
    // Sixteen slots were freed and one of them was taken again, so the number in use falls by
    // fifteen.
    EXPECT_EQ(UsedSlots(), kCharacterPictureSlots - 15);
}

// A pilot's picture asked for by its state: loading until its texture exists, then ready; none when no slot can
// be had.
TEST_F(StatusPicturesTest, APilotPicturesStateIsLoadingUntilItsTextureExists) {
    contentkit::MasterDataSet set;
    set.AddPilot(-20, 0, "pilot");
    set.pilotNames.back().sortValue = 5;
    testsupport::LoadMasterDataInMemory(set);
    // The face and the whole picture have different images, so the first load also proves which
    // list was read.
    LoadSets({{5, -1, 0, {{50, 0}}, {{51, 0}}}});
    PutImages({50, 51});
    files.holdLoads = true;
    // The answers are 1 while loading, 0 when ready and -1 when there is no picture to wait for.
    // Asking is enough to start the load; no draw is needed.
    EXPECT_EQ(RequestPilotPictureState(-20, 0, pic::kFace), 1);
    EXPECT_EQ(FirstLoad(), kFolder + "FA.cpk|" + contentkit::PictureEntryName(50, false));
    UpdateImagePools();
    EXPECT_EQ(RequestPilotPictureState(-20, 0, pic::kFace), 1) << "the file is still on its way";
    files.Deliver();
    UpdateImagePools();
    EXPECT_EQ(RequestPilotPictureState(-20, 0, pic::kFace), 0);
    // Loads are still held, so this second slot cannot be ready, whatever the state of the face.
    EXPECT_EQ(RequestPilotPictureState(-20, 0, 2), 1) << "layout 2 is a whole picture of its own slot";
    EXPECT_EQ(RequestPilotPictureState(-20, 0, pic::kPlainPath), -1) << "no kind: no slot";
}

// A pilot's picture whose file is missing: loading until its load ends, then failed, and failed again when asked
// again without another load; it draws nothing.
TEST_F(StatusPicturesTest, APilotPictureWhoseFileIsMissingAnswersFailedWithoutLoadingAgain) {
    contentkit::MasterDataSet set;
    set.AddPilot(-20, 0, "pilot");
    set.pilotNames.back().sortValue = 5;
    testsupport::LoadMasterDataInMemory(set);
    LoadSets({{5, -1, 0, {{50, 0}}, {}}});  // FA.cpk holds no image 50
    files.holdLoads = true;
    EXPECT_EQ(RequestPilotPictureState(-20, 0, pic::kFace), 1);
    // A pump while the load is held must not end it as failed. Whether the file is missing is
    // known only once the load has ended.
    UpdateImagePools();
    EXPECT_EQ(RequestPilotPictureState(-20, 0, pic::kFace), 1) << "the load has not ended";
    // The capture starts before the load ends, because the message is written while the failure is
    // being noticed.
    testing::internal::CaptureStderr();
    files.Deliver();
    UpdateImagePools();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("FA.cpk " + contentkit::PictureEntryName(50, false)), std::string::npos) << said;
    // The slot keeps its failed record, and each request finds it again. Were the slot freed on
    // failure, every round would start another load and write to started.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(RequestPilotPictureState(-20, 0, pic::kFace), -1);
        EXPECT_EQ(DrawPilotPicture(-20, 0, pic::kFace, 0, 0, 0, 1, 1, 1), -1);
        UpdateImagePools();
    }
    EXPECT_EQ(files.started.size(), 1u) << "not loaded again";
}

TEST_F(StatusPicturesTest, RequestsWithoutFlagsOrKindDrawNothing) {
    LoadSets({{5, -1, 0, {{50, 0}}, {}}});
    // Flags of 0 mean there is nothing to draw, which counts as success. Flags without a kind are
    // a request that cannot be met and give -1. Neither takes a slot or starts a load.
    DrawConfig none = Request(5, 0, 0);
    EXPECT_EQ(DrawCharacterPicture(none), 0);
    DrawConfig noKind = Request(5, 0, pic::kPlainPath);
    EXPECT_EQ(DrawCharacterPicture(noKind), -1);
    EXPECT_EQ(RequestCharacterPicture(noKind), -1);
    EXPECT_TRUE(files.started.empty());
}

TEST_F(StatusPicturesTest, LayoutsSetPositionKindAndPresets) {
    struct Case {
        uint32_t flags;
        float x, y;
        uint32_t stored;
        float alpha, brightness;
        int32_t operation;
    };
    // A layout adds its kind and the bit 0x200, so 1 is stored as 0x211; without a layout the
    // flags stay as they are. Layouts 1, 6 and 10 replace the position 5, 6, while layout 11 keeps
    // it. 0x1000 makes alpha 0.75 and 0x2000 brightness 0.75. Of the operation bits the higher one
    // wins: 0x8000 beats 0x4000, and 0x40000 beats 0x8000.
    const Case cases[] = {
        {1, 224, 856, 0x211, 1, 1, -1},
        {6, 224, 120, 0x236, 1, 1, -1},
        {10, 1578, 712, 0x21A, 1, 1, -1},
        {11 | 0x1000, 5, 6, 0x121B, 0.75f, 1, -1},
        {0x20 | 0x2000 | 0x4000, 5, 6, 0x6020, 1, 0.75f, 7},
        {0x20 | 0x8000 | 0x4000, 5, 6, 0xC020, 1, 1, 8},
        {0x20 | 0x40000 | 0x8000, 5, 6, 0x48020, 1, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        DrawConfig request;
        SetPictureRequest(request, 0x12345, 2, c.flags, 5, 6, 0, 1, 1, 1);
        // The picture number is cut to its low 16 bits.
        EXPECT_EQ(request.id, 0x2345);
        EXPECT_EQ(request.flags, c.stored);
        EXPECT_EQ(request.Value(DrawConfig::kX), c.x);
        EXPECT_EQ(request.Value(DrawConfig::kY), c.y);
        EXPECT_EQ(request.Value(DrawConfig::kAlpha), c.alpha);
        EXPECT_EQ(request.Value(DrawConfig::kExtraFactor), c.brightness);
        EXPECT_EQ(request.kind, c.operation);
    }
    float x = 0, y = 0, w = 0, h = 0;
    GetPictureLayoutOrigin(9, x, y, w, h);
    EXPECT_EQ(x, 1210);
    EXPECT_EQ(y, 532);
    EXPECT_EQ(w, 512);
    // The scale is the width wanted over the 240 of a default face: 480 / 240 = 2.
    EXPECT_EQ(PictureScaleFromWidth(480), 2.0f);
}

// ---- robot pictures ----

class RobotPicturesTest : public StatusPicturesTest {
protected:
    // The table is an entry of the same archive that holds the default robot picture, image 0.
    // That picture is always put in, since a lookup that finds no archive name ends there.
    void LoadTable(const std::vector<contentkit::RobotPictureSource>& records) {
        files.Put(kFolder + "RG00.cpk", "ID65535", contentkit::WriteRobotPictureTable(records));
        files.Put(kFolder + "RG00.cpk", "ID00000.DDS", Dds(8, 8));
        files.Put(kFolder + "RG00.cpk", "ID00000.DIF", contentkit::WriteRobotDif({0, 0, 0, 0, 8, 8, 8, 8}));
        LoadRobotPictureTable();
        files.started.clear();
    }
    // The DDS stays 8 x 8 whatever size the DIF states. Sizes a test finds in the record therefore
    // come from the DIF and not from the texture.
    void PutRobot(const std::string& archive, int32_t n, const contentkit::DifValues& dif) {
        files.Put(kFolder + archive, contentkit::PictureEntryName(n, false), Dds(8, 8));
        files.Put(kFolder + archive, contentkit::PictureEntryName(n, true), contentkit::WriteRobotDif(dif));
    }
};

TEST_F(RobotPicturesTest, TheHighestPriorityRecordNamesTheArchive) {
    // Robot 3 has three records, and the winning priority 5 stands in the middle, so neither the
    // first nor the last record read can pass by chance. Robot 600 is past the last row, 511, and
    // is left out.
    LoadTable(
        {{1, 3, -1, "RA.cpk"}, {5, 3, -1, "RB.cpk"}, {2, 3, -1, "RC.cpk"}, {0, 4, -1, ""}, {9, 600, -1, "RD.cpk"}});
    EXPECT_STREQ(GetRobotPictureTable().Row(3).archive.data(), "RB.cpk");
    EXPECT_EQ(GetRobotPictureTable().Row(3).priority, 5);
    PutRobot("RB.cpk", 3, {4, 6, 0, 0, 100, 50, 128, 64});
    ASSERT_NE(AcquireRobotPictureSlot(3), nullptr);
    EXPECT_EQ(FirstLoad(), kFolder + "RB.cpk|ID00003.DDS");
    files.started.clear();
    ASSERT_NE(AcquireRobotPictureSlot(4), nullptr);
    EXPECT_EQ(FirstLoad(), kFolder + "RG00.cpk|ID00000.DDS") << "a row without a name takes the default";
    EXPECT_EQ(AcquireRobotPictureSlot(512), nullptr);
    EXPECT_EQ(DrawRobotPicture(512, 0, 0, 0, 1, 1, 1, false), -1);
}

TEST_F(RobotPicturesTest, ALoadedRobotPictureTakesItsDifAndFadesIn) {
    LoadTable({{1, 3, -1, "RB.cpk"}});
    PutRobot("RB.cpk", 3, {4, 6, 0, 0, 100, 50, 128, 64});
    // Alpha is given as -1 here and in the loop below, and the record still runs from 0 to 1. A
    // draw with a negative alpha thus leaves the fade alone.
    EXPECT_EQ(DrawRobotPicture(3, 10, 20, 0, 1, -1, 1, false), 1) << "loading";
    EXPECT_EQ(IsRobotPictureNumberLoading(3), 1);
    UpdateImagePools();
    EXPECT_EQ(IsRobotPictureNumberLoading(3), 0);
    const PictureSlot& slot = RobotPictureSlot(0);
    const ImageRecord* record = GetStatusPicturePool().Record(slot.record);
    const DrawConfig& c = record->config;
    // The picture is trimmed at its edges: from the DIF's source x 0, width 100 and height 50 come
    // source x 1, source width 99 and height 48.
    EXPECT_EQ(c.Value(DrawConfig::kSourceX), 1);
    EXPECT_EQ(c.Value(DrawConfig::kSourceWidth), 99);
    EXPECT_EQ(c.Value(DrawConfig::kHeight), 48);
    EXPECT_EQ(c.words[2], 2) << "1280 x 720";
    EXPECT_EQ(c.Value(DrawConfig::kAlpha), 0);
    // One draw and one pump per frame, as in the game loop. The draws are mirrored, and the last
    // of them leaves the position checked below in the record.
    for (int frame = 1; frame <= 6; ++frame) {
        DrawRobotPicture(3, 10, 20, 0, 1, -1, 1, true);
        UpdateImagePools();
    }
    EXPECT_EQ(c.Value(DrawConfig::kAlpha), 1.0f) << "faded in over six frames";
    // The offset 4 counts from the right edge of the 1280 wide screen once mirrored: 10 + 1 + 1280
    // - 4 = 1287. The 1 comes from the trimmed edge.
    EXPECT_EQ(c.Value(DrawConfig::kX), 10 + 1 + 4 + 1280 - 8) << "mirrored";
    EXPECT_EQ(c.Value(DrawConfig::kY), 20 + 1 + 6);
    EXPECT_EQ(c.Value(DrawConfig::kWidth), -100);
}

// A robot picture whose file is missing is loading until its load ends, then answers as one that cannot be had
// (and draws nothing) instead of loading for ever.
TEST_F(RobotPicturesTest, ARobotPictureWhoseFileIsMissingAnswersAsNone) {
    LoadTable({{1, 3, -1, "RB.cpk"}});  // RB.cpk holds no image 3
    EXPECT_EQ(DrawRobotPicture(3, 0, 0, 0, 1, 1, 1, false), 1) << "loading";
    EXPECT_EQ(IsRobotPictureNumberLoading(3), 1);
    testing::internal::CaptureStderr();
    UpdateImagePools();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("RB.cpk ID00003.DDS is missing"), std::string::npos);
    // After the failed load the answer changes from 1 to -1, so a caller waiting for 0 or -1 does
    // not wait without end.
    EXPECT_EQ(IsRobotPictureNumberLoading(3), -1);
    EXPECT_EQ(DrawRobotPicture(3, 0, 0, 0, 1, 1, 1, false), -1);
    EXPECT_EQ(files.started.size(), 2u) << "the DDS and DIF once, not loaded again";
}

TEST_F(RobotPicturesTest, FourBusySlotsRefuseAndAnIdleOneIsEvicted) {
    std::vector<contentkit::RobotPictureSource> records;
    // Six robots for four slots, each with a row of its own, so that none of them shares the
    // default picture.
    for (int32_t n = 1; n <= 6; ++n) records.push_back({1, n, -1, "RB.cpk"});
    LoadTable(records);
    for (int32_t n = 1; n <= 6; ++n) PutRobot("RB.cpk", n, {0, 0, 0, 0, 8, 8, 8, 8});
    for (int32_t n = 1; n <= 4; ++n) ASSERT_NE(AcquireRobotPictureSlot(n), nullptr);
    UpdateImagePools();
    // Drawing marks all four records as used in this frame, which is what makes the request for
    // robot 5 fail.
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(DrawRobotPicture(n, 0, 0, 0, 1, 1, 1, false), 0);
    EXPECT_EQ(DrawRobotPicture(5, 0, 0, 0, 1, 1, 1, false), -1) << "each slot was drawn this frame";
    UpdateImagePools();
    // Robot 3 is left out in this frame and the next, so its record alone grows idle. One idle
    // frame is enough here, whereas the character cache waits for more than three.
    for (const int32_t n : {1, 2, 4}) DrawRobotPicture(n, 0, 0, 0, 1, 1, 1, false);
    UpdateImagePools();
    // Robot 3's record has been idle for a frame; the walk starts after the last slot taken (3).
    for (const int32_t n : {1, 2, 4}) DrawRobotPicture(n, 0, 0, 0, 1, 1, 1, false);
    const PictureSlot* slot = AcquireRobotPictureSlot(5);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot, &RobotPictureSlot(2));
    // A missing robot gives -2, which keeps it apart from the -1 of a picture that cannot be had.
    EXPECT_EQ(DrawStatusImage(nullptr, 1, 0, 0, 0, 1, 1, 1), -2);
    EXPECT_EQ(IsRobotPictureLoading(nullptr), -2);
    RobotDefinition definition{};
    definition.pictureNumber = 5;
    RobotObject robot{&definition, nullptr, nullptr};
    // The picture number is read through the definition. Robot 5 took its slot just above and no
    // pump has run since, so it is still loading.
    EXPECT_EQ(DrawStatusImage(&robot, 0, 0, 0, 0, 1, 1, 1), 1) << "flags 0";
    EXPECT_EQ(IsRobotPictureLoading(&robot), 1);
}

TEST_F(RobotPicturesTest, ARedirectCycleEndsInTheDefaultPicture) {
    // Robots 7 and 8 point to each other, and 9 points to 10, which ends there. The second pair
    // shows that an ordinary redirect still works with the same table.
    LoadTable({{1, 7, 8, "RB.cpk"}, {1, 8, 7, "RB.cpk"}, {1, 9, 10, "RB.cpk"}, {1, 10, -1, "RB.cpk"}});
    PutRobot("RB.cpk", 10, {0, 0, 0, 0, 8, 8, 8, 8});
    ASSERT_NE(AcquireRobotPictureSlot(9), nullptr);
    EXPECT_EQ(FirstLoad(), kFolder + "RB.cpk|ID00010.DDS");
    files.started.clear();
    const PictureSlot* slot = AcquireRobotPictureSlot(7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(FirstLoad(), kFolder + "RG00.cpk|ID00000.DDS");
    files.started.clear();
    // The slot can be found by the number asked for, although the picture in it is the default
    // one. Otherwise each request for robot 7 would take another slot.
    EXPECT_EQ(AcquireRobotPictureSlot(7), slot) << "found again without loading";
    EXPECT_TRUE(files.started.empty());
}

}  // namespace

namespace {

// The demo set's lookup files read through the file layer at start-up, as the game reads them.
TEST(StatusPictureStartUpTest, TheDemoLookupFilesFillTheTablesThroughTheFileLayer) {
    testsupport::DataFolder data;
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoStatusPictures({"", data.Path()}, error)) << error;
    // The fixed images are written by the test itself, eight small ones, because start-up also
    // asks for them.
    contentkit::ArchiveWriter fixed;
    for (int32_t n = 0; n < 8; ++n)
        fixed.Add(contentkit::PictureEntryName(n, false), contentkit::WriteDdsRgba8(4, 4, {}));
    ASSERT_TRUE(fixed.WriteFile(data.Path() + "/data/StatusImage/FM00.cpk", error)) << error;
    // Comes after the files are written, so that the file layer starts with the finished folder.
    testsupport::DataFolder::RestartFileLayer();
    // The tables, slots and pools belong to the whole process. They are emptied first, so that
    // what is found below was filled by this start-up and not by an earlier test.
    ResetCharacterPicturesForTest();
    ResetRobotPicturesForTest();
    ResetImagePools();
    StartUpStatusPictures();
    const PictureSetRow& row = GetPictureSetTable().Row(contentkit::DemoPilotPictureNumber(0));
    ASSERT_NE(row.entry, nullptr);
    EXPECT_STREQ(row.faceArchive, "FC00.cpk");
    EXPECT_STREQ(row.wholeArchive, "BU00.cpk");
    EXPECT_STREQ(GetRobotPictureTable().Row(contentkit::DemoRobotPictureNumber(0)).archive.data(), "RB00.cpk");
    // Only being in use is checked, since the test runs no pump that would turn the loaded files
    // into textures.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(GetFixedImagePool().IsInUse(i)) << i;
    // Emptied again before the data folder goes, so that later tests find nothing read from it.
    ResetCharacterPicturesForTest();
    ResetRobotPicturesForTest();
    ResetImagePools();
}

}  // namespace

#include "contentkit/status_image_writer.h"
#include "contentkit/fuzz_seeds.h"

#include "contentkit/effect_package_writer.h"
#include "contentkit/bonus_record_writer.h"
#include "contentkit/flow_chart_writer.h"
#include "contentkit/hint_texts_writer.h"
#include "base/byte_reader.h"
#include "contentkit/prologue_writer.h"

#include "app/addons/addon_descriptor.h"
#include "app/input/ps4_pad_reports.h"
#include "app/settings/profile_file.h"
#include "data/squads/tag_save_blocks.h"
#include "contentkit/ability_text_writer.h"
#include "contentkit/save_file_writer.h"
#include "contentkit/addon_index_writer.h"
#include "contentkit/archive_writer.h"
#include "contentkit/battle_descriptor_writer.h"
#include "contentkit/bgm_table_writer.h"
#include "contentkit/cue_sheet_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/font_info_writer.h"
#include "contentkit/demo.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/le_bytes.h"
#include "contentkit/lz_writer.h"
#include "contentkit/map_cell_writer.h"
#include "contentkit/map_file_writer.h"
#include "contentkit/map_piece_writer.h"
#include "contentkit/model_samples.h"
#include "contentkit/model_sections.h"
#include "contentkit/movie_writer.h"
#include "contentkit/anim_package_writer.h"
#include "contentkit/pack_entry_table_writer.h"
#include "contentkit/scenario_file_writer.h"
#include "contentkit/scenario_table_writer.h"
#include "contentkit/sound_content.h"
#include "contentkit/zukan_entry_writer.h"
#include "contentkit/skin_source.h"
#include "contentkit/text_block_writer.h"
#include "contentkit/stage_archive_writer.h"
#include "contentkit/tga_writer.h"
#include "contentkit/wave_bank_writer.h"
#include "contentkit/wave_writer.h"
#include "graphics/model/model_section_reader.h"
#include "music/library/user_music_library.h"
#include "platform/store/stats_file.h"
#include "texconv/gcm_formats.h"
#include "texconv/gnm_formats.h"
#include "texconv/gxm_formats.h"
#include "texconv/tim2_texels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace contentkit {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct SeedWriter {
    fs::path root;
    std::string& error;
    bool ok = true;

    void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
        if (!ok) return;
        if (bytes.empty()) {
            error = target + "/" + name + ": nothing to write";
            ok = false;
            return;
        }
        ok = WriteBinaryFile((root / target / name).string(), bytes, error);
    }
    void Write(const std::string& target, const std::string& name, std::string_view text) {
        Write(target, name, Bytes(text.begin(), text.end()));
    }
};

bool ReadFile(const fs::path& path, Bytes& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A BMP of 24 bits, rows bottom-up with their 4-byte padding, from RGBA pixels top row first.
Bytes MakeBmp24(uint32_t width, uint32_t height, const Bytes& rgba) {
    const uint32_t rowBytes = (3 * width + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * height;
    Bytes out(54 + pixelBytes, 0);
    const auto put16 = [&](std::size_t at, uint32_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const auto put32 = [&](std::size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put16(26, 1);
    put16(28, 24);
    put32(34, pixelBytes);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = out.data() + 54 + std::size_t{height - 1 - y} * rowBytes;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = rgba.data() + (std::size_t{y} * width + x) * 4;
            row[3 * x] = p[2];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[0];
        }
    }
    return out;
}

// RGBA pixels of a demo picture (the DDS pixels after the header).
Bytes DemoPixels(uint32_t width, uint32_t height) {
    const Bytes dds = MakeDemoPicture(width, height, 0xFF4020FF, 0x2040FFFF);
    return Bytes(dds.begin() + kDdsHeaderBytes, dds.end());
}

// The header bytes the texture-conversion targets take before the texels: row pick, width, height, flags.
Bytes TexconvHead(uint8_t row, uint32_t width, uint32_t height, uint8_t flags) {
    return {row,   static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8), flags};
}

// The demo picture encoded by the row of a format table (empty when it does not encode).
Bytes Encoded(const FormatEntry& row, uint32_t width, uint32_t height) {
    if (row.encode == nullptr) return {};
    const Bytes pixels = DemoPixels(width, height);
    ImageBuffer source;
    if (source.Allocate(pixels.size()) != 0) return {};
    std::copy(pixels.begin(), pixels.end(), source.pixels);
    source.width = width;
    source.height = height;
    source.formatCode = row.code;
    PaletteBuffer palette;
    ImageBuffer stored;
    if (row.encode(source, palette, stored) != 0 || stored.pixels == nullptr) return {};
    return Bytes(stored.pixels, stored.pixels + stored.size);
}

// Saved crew records: a main with one sub and a reserved seat before a single unit; then the shape-change holder's
// section with one key.
void WriteCrewSeeds(SeedWriter& seeds) {
    Bytes bytes(127 * 20 + 43 * 12, 0xff);
    const auto put = [&](size_t at, int32_t value) {
        for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * b));
    };
    const int32_t records[4][5] = {{0x1ba00112, 0x0dd00112, 0, -1, 1},
                                   {0x1ba00212, 0x0dd00112, 1, 0, -1},
                                   {-2, 0x0820000e, 2, -1, 3},
                                   {0x0f60000e, 0x0820000e, 3, 2, -1}};
    for (size_t r = 0; r < 4; ++r) {
        for (size_t f = 0; f < 5; ++f) put(r * 20 + f * 4, records[r][f]);
    }
    put(127 * 20, 0x0820000e);
    put(127 * 20 + 4, 0x0f60000e);
    seeds.Write("crew_save_records", "crew_and_reserved_seat", bytes);
}

// A data-model save image with two lists: list 1 with two units (a pilot with a robot, a robot alone) and list 3
// with one pilot alone; the other unit records empty.
void WriteSaveImageSeeds(SeedWriter& seeds) {
    Bytes image(19492, 0);
    const auto put = [&](size_t at, int32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) image[at + b] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * b));
    };
    for (size_t at = 52; at < 52 + 1024 * 16; ++at) image[at] = 0xff;
    for (size_t at = 16436; at < image.size(); ++at) image[at] = 0xff;
    const char* names[3] = {"vela", "mt", "l_co"};
    const size_t nameAt[3] = {0, 7, 10};
    for (int i = 0; i < 3; ++i) std::copy(names[i], names[i] + std::strlen(names[i]), image.begin() + nameAt[i]);
    const int32_t lists[2][3] = {{1, 0, 2}, {3, 2, 1}};
    for (size_t l = 0; l < 2; ++l) {
        for (size_t f = 0; f < 3; ++f) put(16 + l * 12 + f * 4, lists[l][f], 4);
    }
    // {robot id, robot slot, weapon table, pilot id, pilot slot, group record}
    const int32_t units[3][6] = {{0x0110001a, 3, 3, static_cast<int32_t>(0x8010001au), 2, 0},
                                 {0x0120001a, 1, 1, -1, -1, -1},
                                 {-1, -1, -1, static_cast<int32_t>(0x8020001au), 0, -1}};
    for (size_t u = 0; u < 3; ++u) {
        const size_t at = 52 + u * 16;
        put(at, units[u][0], 4);
        put(at + 4, units[u][1], 2);
        put(at + 6, units[u][2], 2);
        put(at + 8, units[u][3], 4);
        put(at + 12, units[u][4], 2);
        put(at + 14, units[u][5], 2);
    }
    seeds.Write("save_image_lists", "two_lists", image);
}

// Saved squads naming the demo's units: a roster squad of kind 1 with the first robot and its pilot, named and
// placed, and a squad of kind 2 (the roster block) or an enemy squad of kind 5 in play (the tag state block) with
// the fixed robot and its pilot.
rask::mt::TagSaveRecord SquadSeedRecord(uint8_t kind, uint8_t number, int32_t robotId, int32_t pilotId,
                                        const char* name) {
    rask::mt::TagSaveRecord record = rask::mt::DefaultTagSaveRecord();
    record.mapState[offsetof(TagMapState, kind)] = kind;
    record.mapState[offsetof(TagMapState, number)] = number;
    record.mapState[offsetof(TagMapState, x)] = 4;
    record.mapState[offsetof(TagMapState, y)] = 6;
    std::memcpy(record.name, name, std::strlen(name));
    record.robotId = robotId;
    record.pilotId = pilotId;
    return record;
}

template <typename Block>
Bytes BytesOf(const Block& block) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&block);
    return Bytes(bytes, bytes + sizeof block);
}

void WriteSquadSeeds(SeedWriter& seeds) {
    using rask::mt::TagListEntry;
    const rask::mt::TagSaveRecord leader = SquadSeedRecord(1, 0, kDemoFirstRobotId, kDemoFirstPilotId, "Vanguard");
    const auto roster = std::make_unique<rask::mt::RosterBlock>();
    std::fill(std::begin(roster->records), std::end(roster->records), rask::mt::DefaultTagSaveRecord());
    roster->records[0] = leader;
    roster->records[1] = SquadSeedRecord(2, 0, kDemoFixedRobotId, kDemoFixedPilotId, "Escort");
    seeds.Write("roster_block", "two_demo_squads", BytesOf(*roster));

    const auto state = std::make_unique<rask::mt::TagStateBlock>();
    std::fill(std::begin(state->records), std::end(state->records), rask::mt::DefaultTagSaveRecord());
    std::fill(std::begin(state->player), std::end(state->player), TagListEntry{0, -1});
    std::fill(std::begin(state->inPlay), std::end(state->inPlay), TagListEntry{0, -1});
    std::fill(std::begin(state->all), std::end(state->all), TagListEntry{0, -1});
    state->records[0] = leader;
    state->records[1] = SquadSeedRecord(5, 3, kDemoFixedRobotId, kDemoFixedPilotId, "Raider");
    state->player[0] = {1, 0};
    state->inPlay[0] = {1, 0};
    state->inPlay[1] = {5, 3};
    state->all[0] = {1, 0};
    state->all[1] = {5, 3};
    seeds.Write("tag_state", "demo_squad_and_enemy", BytesOf(*state));
}

void WriteTexconvSeeds(SeedWriter& seeds) {
    // GCM: linear A8R8G8B8 and R5G6B5 pictures (rows 4 and 3 of the table).
    for (uint8_t row : {uint8_t{4}, uint8_t{3}}) {
        Bytes seed = TexconvHead(row, 8, 8, 0);
        const Bytes texels = Encoded(GcmFormatTable[row], 8, 8);
        seed.insert(seed.end(), texels.begin(), texels.end());
        seeds.Write("texconv_gcm", "picture_row" + std::to_string(row), seed);
    }
    // GXM: the first rows that encode the picture; a palette count byte of 0 comes before the texels.
    for (uint8_t row = 0; row < 4; ++row) {
        const Bytes texels = Encoded(GxmFormatTable[row], 8, 8);
        if (texels.empty()) continue;
        Bytes seed = TexconvHead(row, 8, 8, 0);
        seed.push_back(0);
        seed.insert(seed.end(), texels.begin(), texels.end());
        seeds.Write("texconv_gxm", "picture_row" + std::to_string(row), seed);
    }
    // GNM: a 32-byte texture record of zeros (untiled) before the texels.
    {
        Bytes seed = TexconvHead(1, 8, 8, 2);
        seed.resize(seed.size() + 32, 0);
        const Bytes texels = Encoded(GnmFormatTable[1], 8, 8);
        seed.insert(seed.end(), texels.begin(), texels.end());
        seeds.Write("texconv_gnm", "picture_unorm", seed);
    }
    // GNF header: the magic, then the texture count at byte 9.
    seeds.Write("gnf_texture_count", "header_two_textures", Bytes{'G', 'N', 'F', ' ', 0, 0, 0, 0, 2, 2, 0, 0});
    // TIM2: 32-bit texels (the row of image type 3), no CLUT.
    {
        Bytes seed = TexconvHead(2, 8, 8, 0);
        seed.push_back(0);
        seed.push_back(0);
        const Bytes pixels = DemoPixels(8, 8);
        seed.insert(seed.end(), pixels.begin(), pixels.end());
        seeds.Write("texconv_tim2", "picture_rgba32", seed);
    }
    // BMP rows: 32 bits, no palette; the flags byte sets palette entry size 4.
    {
        Bytes seed = {0, 8, 0, 8, 0, 4, 0};
        const Bytes pixels = DemoPixels(8, 8);
        seed.insert(seed.end(), pixels.begin(), pixels.end());
        seeds.Write("texconv_bmp", "picture_32", seed);
    }
}

void WriteSoundSeeds(SeedWriter& seeds, const fs::path& demo) {
    Bytes acf;
    if (!ReadFile(demo / "DATA/SOUND/SoundAcfRaskelWin.acf", acf, seeds.error)) {
        seeds.ok = false;
        return;
    }
    seeds.Write("sound_bank", "demo_acf", acf);
    const PcmClip tone = MakeSine(440.0, 0.5, 2400, 48000, 1);
    const PcmClip click = MakeClick(0.5, 1200, 24000, 2, 7);
    seeds.Write("sound_bank", "memory_cues",
                BuildCueSheet({{0, 0, plat::audio::kCueStorageMemory, 0}, {1, 1, plat::audio::kCueStorageMemory, 0}},
                              {EncodeWav(tone), EncodeWav(click, WavSampleFormat::Float32)}));
    const BgmBank bgm = BuildBgmBank(2, 0.05);
    seeds.Write("sound_bank", "streamed_cues", bgm.sheet);
    seeds.Write("wave_bank", "two_waves", BuildWaveBank({EncodeWav(tone), EncodeCompressedOrWav(click)}));
    seeds.Write("wave_bank", "demo_bgm_short", bgm.waves);
    seeds.Write("sound_stream", "wav_pcm16", EncodeWav(tone));
    seeds.Write("sound_stream", "wav_float", EncodeWav(click, WavSampleFormat::Float32));
    if (CanWriteOgg()) seeds.Write("sound_stream", "ogg", EncodeOgg(click, 2.0f));
}

// The demo bonus records, and files whose stride is too small or whose title offset leaves the pool.
void WriteBonusRecordSeeds(SeedWriter& seeds) {
    const Bytes demo = BuildBonusRecordFile(DemoBonusRecords());
    seeds.Write("bonus_records", "demo_records", demo);
    Bytes narrow = demo;
    PatchU32(narrow, 4, 119);
    seeds.Write("bonus_records", "narrow_stride", narrow);
    Bytes title = demo;
    PatchU32(title, 16 + 116, static_cast<uint32_t>(title.size()));
    seeds.Write("bonus_records", "title_past_pool", title);
}

// The demo's hint titles; a hint texts entry: a 16-byte header, 132 text offsets, then the texts; one whose last text
// has no zero, one whose offsets leave the texts and one whose table runs past the end.
bool WriteHintTextSeeds(SeedWriter& seeds, const std::string& demoSourceDir) {
    HintTitles titles;
    if (!ReadHintTitlesSource((fs::path(demoSourceDir) / "hints/titles.txt").string(), titles, seeds.error)) {
        return false;
    }
    seeds.Write("hint_texts", "demo_titles", BuildHintTextsFile(titles));
    constexpr uint32_t kHints = 132;
    constexpr uint32_t kStart = 16 + kHints * 4;
    Bytes good(kStart, 0);
    PatchU32(good, 8, 16);
    PatchU32(good, 12, kStart);
    const char texts[] = "first\0second\0last";
    good.insert(good.end(), texts, texts + sizeof texts - 1);  // "last" without its zero
    for (uint32_t n = 0; n < kHints; ++n) PatchU32(good, 16 + n * 4, n % 3 == 0 ? 0 : n % 3 == 1 ? 6 : 13);
    seeds.Write("hint_texts", "unterminated_last", good);
    Bytes outside = good;
    PatchU32(outside, 16, static_cast<uint32_t>(sizeof texts - 1));
    PatchU32(outside, 20, 0xFFFFFFFFu);
    PatchU32(outside, 24, 0x7FFFFFFFu);
    seeds.Write("hint_texts", "offsets_outside", outside);
    Bytes table = good;
    PatchU32(table, 8, static_cast<uint32_t>(table.size()) - 8);
    seeds.Write("hint_texts", "table_past_end", table);
    return true;
}

// The demo BGM table, and one whose links between rows are broken (an alternate whose base is an alternate).
// The demo node table and synopsis chain, and chains that loop, point backwards, run past the end or lack a
// terminator.
void WriteFlowChartSeeds(SeedWriter& seeds) {
    seeds.Write("flow_chart_nodes", "demo_nodes", BuildFlowChartNodes(DemoFlowChartNodes()));
    const Bytes chain = BuildFlowChartSynopsis(DemoFlowChartSynopsis());
    seeds.Write("flow_chart_synopsis", "demo_chain", chain);
    Bytes pastEnd = chain;
    PatchU32(pastEnd, 8, static_cast<uint32_t>(pastEnd.size()));
    seeds.Write("flow_chart_synopsis", "past_end", pastEnd);
    const std::pair<std::string, std::string> three[] = {{"001a", "One."}, {"002a", "Two."}, {"003a", "Three."}};
    Bytes backwards = BuildFlowChartSynopsis(three);
    const uint32_t second = LoadLe32(backwards.data() + 8);
    const uint32_t third = LoadLe32(backwards.data() + second + 8);
    PatchU32(backwards, third + 8, second);  // the third record points back to the second
    seeds.Write("flow_chart_synopsis", "backwards", backwards);
    Bytes self = BuildFlowChartSynopsis(three);
    PatchU32(self, second + 8, second);  // the second record points at itself
    seeds.Write("flow_chart_synopsis", "loop", self);
    Bytes open = BuildFlowChartSynopsis(std::span(three, 1));
    while (!open.empty() && open.back() == 0) open.pop_back();  // no terminator
    seeds.Write("flow_chart_synopsis", "no_terminator", open);
}

void WriteBgmTableSeeds(SeedWriter& seeds) {
    std::vector<BgmTableSourceRow> rows = DemoBgmTable();
    seeds.Write("bgm_table", "demo_table", BuildBgmTable(rows));
    rows[94].baseId = 95;
    seeds.Write("bgm_table", "broken_link", BuildBgmTable(rows));
}

// The demo descriptor tables, and tables with one row of each kind.
void WriteBattleDescriptorSeeds(SeedWriter& seeds) {
    seeds.Write("battle_descriptors", "demo_tables", BuildBattleDescriptorFile(DemoBattleDescriptors()));
    BattleDescriptorTables one;
    one.robots.resize(1);
    one.weapons.resize(1);
    one.backgrounds.resize(1);
    one.barriers.resize(1);
    one.combinations.resize(1);
    seeds.Write("battle_descriptors", "one_row_each", BuildBattleDescriptorFile(one));
}

void WriteModelSeeds(SeedWriter& seeds) {
    namespace collada = sce::SampleUtil::Graphics::Collada;
    const auto strip = MakeSkinnedStripModel("MapTop/map001/strip.dae");
    for (int i = 0; i < collada::kModelSectionCount; ++i) {
        Bytes section;
        if (!WriteModelSection(strip, static_cast<collada::ModelSection>(i), section, seeds.error)) {
            seeds.ok = false;
            return;
        }
        section.insert(section.begin(), static_cast<uint8_t>(i));
        seeds.Write("model_sections", "strip_section" + std::to_string(i), section);
        if (i == static_cast<int>(collada::ModelSection::kGeometries)) {
            section[0] = 0;
            seeds.Write("model_gpu_build", "strip_geometry", section);
        } else if (i == static_cast<int>(collada::ModelSection::kControllers)) {
            section[0] = 1;
            seeds.Write("model_gpu_build", "strip_skin", section);
        }
    }
}

void WriteImageSeeds(SeedWriter& seeds) {
    const Bytes pixels = DemoPixels(6, 4);
    const Bytes bmp = MakeBmp24(6, 4, pixels);
    const Bytes tga = MakeTgaImage(6, 4, pixels);
    const Bytes dds = MakeDemoPicture(6, 4, 0xFF4020FF, 0x2040FFFF);
    seeds.Write("image_bmp", "demo_picture", bmp);
    seeds.Write("image_tga", "demo_picture", tga);
    seeds.Write("image_dds", "demo_picture", dds);
    seeds.Write("texture_image", "demo_picture_bmp", bmp);
    seeds.Write("texture_image", "demo_picture_tga", tga);
    seeds.Write("texture_image", "demo_picture_dds", dds);
}

void WriteStatusPictureSeeds(SeedWriter& seeds) {
    seeds.Write("picture_set_list", "two_sets", WritePictureSetList({"SET00.cpk", "SET01.cpk"}));
    seeds.Write("picture_set_file", "three_entries",
                WritePictureSetFile("FC00.cpk", "BU00.cpk",
                                    {{1, -1, 0, {{1, 0}, {11, 1, 0}}, {{1, 0}}},
                                     {2, 1, 3, {}, {{2, 0}}},
                                     {1300, -1, 0, {{3, 0}}, {}}}));
    seeds.Write("robot_picture_table", "priorities_and_a_redirect",
                WriteRobotPictureTable({{1, 3, -1, "RB00.cpk"}, {2, 3, -1, "RB01.cpk"}, {1, 4, 3, ""}}));
    seeds.Write("picture_dif", "character", WriteCharacterDif({10, 20, 0, 0, 64, 64, 64, 64}, {0, 0, 8, 8, 32, 32, 64, 64},
                                                              {0, 0, 0, 0, 64, 64, 64, 64}));
    seeds.Write("picture_dif", "robot", WriteRobotDif({1, 2, 0, 0, 30, 20, 32, 32}));
}

void WriteInputSeeds(SeedWriter& seeds) {
    // A pad's report descriptor: generic desktop game pad, input report 1 of 63 bytes, feature report 5 of 40.
    seeds.Write("hid_descriptor", "pad",
                Bytes{0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x3F, 0x15, 0x00, 0x26,
                      0xFF, 0x00, 0x09, 0x30, 0x81, 0x02, 0x85, 0x05, 0x95, 0x28, 0x09, 0x31, 0xB1, 0x02, 0xC0});
    Bytes usb(kPs4UsbReportSize, 0);
    usb[0] = 0x01;
    usb[1] = usb[2] = usb[3] = usb[4] = 0x80;  // sticks centred
    usb[5] = 0x08;                             // no direction pressed
    seeds.Write("ps4_report", "usb_idle", usb);
    Bytes bluetooth(kPs4BluetoothReportSize, 0);
    bluetooth[0] = 0x11;
    bluetooth[3] = bluetooth[4] = bluetooth[5] = bluetooth[6] = 0x80;
    bluetooth[7] = 0x08;
    seeds.Write("ps4_report", "bluetooth_idle", bluetooth);
}

uint8_t FontSeedTexel(std::size_t glyph, uint32_t x, uint32_t y) {
    return static_cast<uint8_t>(x == y || x + y == 7 ? 255 : 16 * glyph);
}

// The glyph entries of "FontInfo.cpk": a sheet of three glyphs, a small prebuilt atlas (one code above U+FFFF) and
// its image behind the header's width and height.
void WriteFontInfoSeeds(SeedWriter& seeds) {
    const std::vector<FontSheetGlyph> glyphs = {{'A', 8, 0, 0x3}, {0x3042, 10, 1, 0x1}, {0xD842, 10, 0, 0x8}};
    seeds.Write("font_sheet", "three_glyphs", BuildFontSheetEntry(glyphs, 12, 12, 2, FontSeedTexel));
    FontAtlas atlas;
    atlas.width = 32;
    atlas.height = 10;
    atlas.cellWidth = atlas.cellHeight = 8;
    atlas.gapX = atlas.gapY = 2;
    atlas.ascent = 6;
    const char32_t codes[] = {U'A', 0x3042, 0x20B9F};
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        const float u = static_cast<float>(i * 10) / 32.0f;
        atlas.glyphs.push_back({codes[i], u, 0.2f, 0.25f, 1.0f, 0, 8, 8, 7});
    }
    seeds.Write("font_atlas", "three_glyphs", BuildFontAtlasEntry(atlas));
    Bytes image = {32, 0, 0, 0, 10, 0, 0, 0};
    for (int i = 0; i < 320; ++i) image.push_back(static_cast<uint8_t>(i * 7));
    seeds.Write("font_image", "32x10", image);
}

void WriteSettingsSeeds(SeedWriter& seeds) {
    // GameOptions.ini as the game writes it on its first start, and one of a windowed player.
    std::string ini;
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } keys[] = {{"SCREEN", "type", "1"},        {"WINDOW", "windowX", "0"},      {"WINDOW", "windowY", "0"},
                {"WINDOW", "windowW", "0"},     {"WINDOW", "windowH", "0"},      {"GRAPHICS", "syncType", "1"},
                {"GRAPHICS", "msaa", "1"},      {"DISPLAY", "output", ""},       {"DISPLAY", "displayW", "1920"},
                {"DISPLAY", "displayH", "1080"}, {"DISPLAY", "mouseSens", "4"}};
    for (const auto& k : keys) ini = SetProfileValue(ini, k.section, k.key, k.value).value_or(ini);
    seeds.Write("settings_file", "first_start", ini);
    seeds.Write("game_options", "first_start", ini);
    std::string windowed = ini;
    for (const auto& [key, value] : {std::pair{"type", "0"}}) {
        windowed = SetProfileValue(windowed, "SCREEN", key, value).value_or(windowed);
    }
    windowed = SetProfileValue(windowed, "WINDOW", "windowW", "1280").value_or(windowed);
    windowed = SetProfileValue(windowed, "WINDOW", "windowH", "720").value_or(windowed);
    windowed = SetProfileValue(windowed, "DISPLAY", "output", "\"DISPLAY1\"").value_or(windowed);
    seeds.Write("game_options", "windowed", windowed);
    seeds.Write("settings_file", "windowed", windowed);
}

void WriteMovieSeed(SeedWriter& seeds, const fs::path& scratch) {
    MovieParams movie;
    movie.width = 32;
    movie.height = 16;
    movie.frameCount = 3;
    movie.audio = true;
    movie.audioLeft = kMovieAudioLeft;
    movie.audioRight = kMovieAudioRight;
    const fs::path path = scratch / "movie.usm";
    Bytes bytes;
    if (!WriteMovie(path.string(), movie, seeds.error) || !ReadFile(path, bytes, seeds.error)) {
        seeds.ok = false;
        return;
    }
    seeds.Write("movie_file", "short_with_sound", bytes);
}

// Scenario files: a keyword definition file, a dialogue-event file with events, keyword groups and an event table,
// and an AI data file.
void WriteScenarioSeeds(SeedWriter& seeds) {
    const KeywordDefinition keywords[] = {{{"Ship", "ship", "before", "after"}, 5, 0},
                                          {{"Crew", "", "before", "after"}, 6, 1}};
    seeds.Write("scenario_file", "keywords", BuildKeywordDefinitionFile(keywords));

    ScenarioStrings strings;
    Bytes events(2 * 64, 0);
    PatchU32(events, 32, static_cast<uint32_t>(strings.Add("Hello")));
    PatchU32(events, 48, 1);
    PatchU32(events, 64 + 32, static_cast<uint32_t>(strings.Add("Bye")));
    PatchU32(events, 64 + 48, 2);
    Bytes groups;
    for (uint32_t v : {0u, 2u, 0u, 1u, 0u, 1u, 1u}) PutU32(groups, v);
    Bytes table;
    for (uint32_t v : {1u, 7u, 0u, 3u}) PutU32(table, v);
    const Bytes dialogue[] = {ScenarioPlainChunk("evtb", table), ScenarioCountedChunk("evnt", events, 2),
                              ScenarioKeywordChunk("kywd", groups, 2, 3), strings.Chunk()};
    const Bytes dialogueTop[] = {ScenarioTopChunk("dlev", dialogue)};
    seeds.Write("scenario_file", "dialogue", BuildScenarioFile(dialogueTop));

    Bytes one, aiGroups, global;
    for (uint16_t v : {1, 0, 2}) PutU16(one, v);
    for (uint16_t v : {9, 1, 4, 3}) PutU16(aiGroups, v);
    for (uint16_t v : {1, 0}) PutU16(global, v);
    const Bytes ai[] = {ScenarioCountedChunk("aitk", Bytes(160, 3), 2), ScenarioPlainChunk("oepa", one),
                        ScenarioCountedChunk("aigp", aiGroups, 2), ScenarioPlainChunk("aigl", global)};
    const Bytes aiTop[] = {ScenarioTopChunk("aidt", ai)};
    seeds.Write("scenario_file", "ai_data", BuildScenarioFile(aiTop));
    seeds.Write("scenario_table", "demo_table", BuildScenarioTable(DemoScenarioTable()));
    seeds.Write("scenario_event_chunk", "demo_chunk", R"(local data = {
    { {0, 1, "0x1F", "text", "Hello", 2, {3, 4}, {}}, {9, 0, 0, 0, 12}, {126} },
    { {1, 0, 0, 0, "Bye"}, {126} },
    { {2}, {3}, {126} },
}
function GetScenarioDataFromLuaFile() return data end
)");
}

// The input of the skin_blocks target: the layout block's size, the layout block, the style block.
Bytes SkinBlocksSeed(const SkinBuilder& skin) {
    Bytes seed;
    const Bytes layout = skin.BuildLayout();
    const Bytes style = skin.BuildStyle();
    const auto layoutSize = static_cast<uint32_t>(layout.size());
    for (int i = 0; i < 4; ++i) seed.push_back(static_cast<uint8_t>(layoutSize >> (8 * i)));
    seed.insert(seed.end(), layout.begin(), layout.end());
    seed.insert(seed.end(), style.begin(), style.end());
    return seed;
}

// Parts that refer to parts many times over: part group 0 draws a quad and refers to itself eight times; groups 1 to
// 40 each refer four times to the next, and named part 0 to group 1 through a frame instance of a named part that
// refers to it again. Unbounded, every level multiplies the work of a draw.
Bytes DeepNestingSkinSeed() {
    SkinBuilder b;
    SkinFontParams font;
    font.sizes = {10, 11, 12, 13, 20, 30, 16, 24};
    b.fonts.push_back(font);
    const uint16_t first = b.PointA(0, 0);
    b.PointA(0.1f, 0.1f);
    const std::array<int, 2> quad = {5, b.Image(5, first, 2, SkinImageParams{})};
    constexpr int kChain = 40;
    std::vector<std::array<int, 2>> self = {quad};
    const uint16_t selfRef = b.SubPart(0.001f, 0, 20, 0);
    for (int i = 0; i < 8; ++i) self.push_back({16, selfRef});
    b.PartGroup(b.Elements(self));
    for (int g = 1; g <= kChain; ++g) {
        const uint16_t next = b.SubPart(0.001f, 0.001f, 20, static_cast<uint16_t>(g < kChain ? g + 1 : 0));
        b.PartGroup(b.Elements({quad, {16, next}, {16, next}, {16, next}, {16, next}}));
    }
    const uint16_t toChain = b.SubPart(0, 0, 20, 1);
    const uint16_t inner = b.NamedPart(b.Elements({{16, toChain}, {16, toChain}}), -1);
    const uint16_t instance = b.FrameInstance(-0.5f, -0.5f, 0.5f, 0.5f, inner);
    b.NamedPart(b.Elements({{17, instance}, {17, instance}, {16, toChain}}), -1);
    b.Name(0, "LOOP", 0);
    b.Name(2, "WINDOW", 1);
    return SkinBlocksSeed(b);
}

}  // namespace

// Lua think tables: the demo's AI runtime data set, and tables of both layouts with base prefixes, texts, a short
// table and the platoon names, and more platoon names than the loader holds.
// The demo's stage index and a hand-made one: an empty stage, a stage without loadable records and one of 32.
bool WriteStageIndexSeeds(SeedWriter& seeds, const std::string& demoSourceDir) {
    std::vector<StageSource> stages;
    if (!ReadDemoStages(demoSourceDir, stages, seeds.error)) return false;
    seeds.Write("stage_index", "demo", WriteStageIndex(StageIndexGroups(stages)));
    StageIndexGroupSource full{"st01", {}};
    for (int16_t i = 0; i < 32; ++i) full.records.push_back({"e" + std::to_string(i), static_cast<int16_t>(3 + i), 2});
    seeds.Write("stage_index", "hand_made",
                WriteStageIndex({{"a", {}}, {"", {{"none", -1, 1}, {"pack", 0, 0}}}, full}));
    return true;
}

bool WriteAiThinkTableSeeds(SeedWriter& seeds, const fs::path& demoSource) {
    Bytes runtimeSet;
    if (!ReadFile(demoSource / "lua_pool/rask1_AI_RuntimeDataSet.lua", runtimeSet, seeds.error)) return false;
    seeds.Write("ai_think_tables", "demo_runtime_set", runtimeSet);
    seeds.Write("ai_think_tables", "layouts_and_platoons",
                std::string_view("UseThinkDataForLua, UseDefault, UseFlag, UseArrived = true, true, true, true\n"
                                 "default_only = { '0x10xyz', 'a', '2b', '017c', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n"
                                 "  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, -1, 4294967296.5 }\n"
                                 "flag_only = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,\n"
                                 "  20, 21, 22, 23, 24, 25, 26 }\n"
                                 "arrived_only = { 1, 2, 3, x = 'key', '99999999999 big' }\n"
                                 "think_a = { 0 / 0, 1e300, -1e300, 2.5 }\n"
                                 "platoons = { 'think_a', 'flag_only', 7, {} }\n"
                                 "function GetAiDataFromLuaFile() return { [0] = platoons, [1] = 'x' } end\n"
                                 "function found_matched_platoon_data(data, id) return data[id] end\n"));
    // More platoon names than the loader has records: it reads the first five.
    seeds.Write("ai_think_tables", "many_platoons",
                std::string_view("UseThinkDataForLua = true\n"
                                 "UseDefault = true\n"
                                 "default_only = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,\n"
                                 "  20, 21, 22, 23, 24, 25, 26 }\n"
                                 "platoons = {}\n"
                                 "for i = 1, 20 do platoons[i] = 'default_only' end\n"
                                 "function GetAiDataFromLuaFile() return { [3] = platoons } end\n"
                                 "function found_matched_platoon_data(data, id) return data[id] end\n"));
    return true;
}

// The save-image checks: a selector byte, then the image's start (the target fills the rest with zeros): the header
// and settings part of a system and a stage image, the header of a BGM data image, a header kept at its own short
// length, a description, a key-binding file and a settings part alone.
void WriteSaveFileSeeds(SeedWriter& seeds) {
    SystemProgress settings{};
    settings.fourthLevel = 10;
    settings.saveImageFlags[1] = 1;
    const auto seed = [&](uint8_t selector, const Bytes& image, std::size_t length) {
        Bytes bytes{selector};
        bytes.insert(bytes.end(), image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        return bytes;
    };
    const Bytes system = BuildRawSaveImage(kSystemLayout, settings);
    seeds.Write("save_images", "system_map_save", seed(0, system, 1088));
    seeds.Write("save_images", "system_header_only_short", seed(0x80, system, 64));
    seeds.Write("save_images", "stage", seed(1, BuildRawSaveImage(kStageLayout, settings), 1088));
    seeds.Write("save_images", "bgm_data", seed(2, BuildRawSaveImage(kBgmDataLayout, settings), 64));
    Bytes description(kDescImageSize, 0);  // a map save's kind and platform: a range that does not sum to 0
    description[4] = kSaveKindMap;
    description[5] = kSavePlatformCode;
    seeds.Write("save_images", "description", seed(3, description, kDescImageSize));
    seeds.Write("save_images", "keys", seed(4, BuildKeysFile(), kKeysImageSize));
    seeds.Write("save_images", "settings_part", seed(5, Bytes(system.begin() + 64, system.begin() + 1088), 1024));
}

// One slot's files together: a tag (file, folder, kept length), a 16-bit length and the file's start (the target fills
// the rest of an image with zeros). A map save; a stage save; a save cut short, with a committed folder, a stage
// and a stale temporary file beside the slot; and a damaged slot (a description byte changed after its checksum,
// a system file whose stored checksum is off).
void WriteSaveSlotSetSeeds(SeedWriter& seeds) {
    SystemProgress settings{};
    settings.fourthLevel = 10;
    settings.saveImageFlags[1] = 1;
    constexpr int kDesc = 0, kSystem = 1, kStage = 2, kTemporary = 3;     // the file
    constexpr int kSlot = 0x00, kNew = 0x10, kCommit = 0x20, kKept = 0x80;  // the folder, the length kept
    const auto file = [](Bytes& out, int tag, const Bytes& bytes, std::size_t length) {
        length = std::min(length, bytes.size());
        out.push_back(static_cast<uint8_t>(tag));
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    };
    const Bytes system = BuildRawSaveImage(kSystemLayout, settings);
    const Bytes stage = BuildRawSaveImage(kStageLayout, settings);
    const Bytes mapDesc = BuildDescFile(kSaveKindMap);
    const Bytes stageDesc = BuildDescFile(kSaveKindStage);
    Bytes map;
    file(map, kDesc, mapDesc, kDescImageSize);
    file(map, kSystem, system, 1088);
    seeds.Write("save_slot_set", "map_save", map);
    Bytes stageSave;
    file(stageSave, kDesc, stageDesc, kDescImageSize);
    file(stageSave, kStage, stage, 1088);
    file(stageSave, kSystem, system, 1088);
    seeds.Write("save_slot_set", "stage_save", stageSave);
    Bytes cut = map;
    file(cut, kCommit | kDesc, stageDesc, kDescImageSize);
    file(cut, kCommit | kStage, stage, 1088);
    file(cut, kCommit | kSystem, system, 1088);
    file(cut, kNew | kDesc, mapDesc, kDescImageSize);
    file(cut, kSlot | kKept | kTemporary, system, 64);
    seeds.Write("save_slot_set", "cut_short", cut);
    Bytes damagedDesc = mapDesc;
    damagedDesc[kDescRecordOffset + 20] ^= 0xFF;
    Bytes damaged;
    file(damaged, kDesc, damagedDesc, kDescImageSize);
    file(damaged, kSystem, BuildHostileSaveImage(kSystemLayout, settings, SaveImageDefect::kWrongChecksum), 1088);
    seeds.Write("save_slot_set", "damaged", damaged);
}

// The user-music library as a BGM save block hands it over: three counts, then the bytes of the first records. A
// sound library of three files, and a damaged one: counts above 4000 and below 0, a file name and a title without
// their terminators, a name that climbs out of the folder and a volume out of range.
void WriteUserMusicLibrarySeeds(SeedWriter& seeds) {
    const auto seed = [](int32_t records, int32_t albums, int32_t artists, const std::vector<UserMusicRecord>& list) {
        Bytes bytes;
        PutU32(bytes, static_cast<uint32_t>(records));
        PutU32(bytes, static_cast<uint32_t>(albums));
        PutU32(bytes, static_cast<uint32_t>(artists));
        for (const UserMusicRecord& r : list) {
            const auto* raw = reinterpret_cast<const uint8_t*>(&r);
            bytes.insert(bytes.end(), raw, raw + sizeof r);
        }
        return bytes;
    };
    const auto record = [](const char* name, const char* title, uint16_t album, uint16_t artist, int32_t volume) {
        UserMusicRecord r;
        ClearUserMusicRecord(r);
        std::strncpy(r.path, name, sizeof r.path - 1);
        std::strncpy(r.tag, title, sizeof r.tag - 1);
        r.values[kUserMusicAlbumIndex] = album;
        r.values[kUserMusicArtistIndex] = artist;
        SetUserMusicVolume(r, volume);
        return r;
    };
    seeds.Write("user_music_library", "sound",
                seed(3, 2, 2, {record("a.ogg", "Alpha", 0, 0, 5), record("b.mp3", "Beta", 1, 0, 8),
                               record("c.wav", "c", 1, 1, 5)}));
    UserMusicRecord unterminated;
    std::memset(&unterminated, 'x', sizeof unterminated);
    seeds.Write("user_music_library", "damaged",
                seed(5000, 4001, -3, {unterminated, record("../escape.mp3", "Up", 0xFFFF, 7, 99)}));
}

bool WriteFuzzSeeds(const std::string& demoSourceDir, const std::string& fuzzDir, std::string& error) {
    std::error_code fsError;
    const fs::path scratch = fs::temp_directory_path() / ("dun-fuzz-seeds-" + std::to_string(getpid()));
    fs::remove_all(scratch, fsError);
    const fs::path demo = scratch / "demo";
    if (!BuildDemoContent({demoSourceDir, demo.string()}, error)) return false;

    SeedWriter seeds{fuzzDir, error};
    WriteStatusPictureSeeds(seeds);
    WriteFlowChartSeeds(seeds);
    WriteBonusRecordSeeds(seeds);
    if (!WriteHintTextSeeds(seeds, demoSourceDir)) return false;
    Bytes archive;
    for (const char* name : {"DATA/shaders/shaders.cpk", "DATA/MAPETC/MapDataNox001Win.cpk", "DATA/DLCDIRE/BFL_EN.CPK"}) {
        if (!ReadFile(demo / name, archive, error)) return false;
        const std::string seedName = fs::path(name).stem().string();
        seeds.Write("archive_reader", seedName, archive);
        seeds.Write("archive_loading", seedName, archive);
        if (seedName == "shaders") seeds.Write("shader_pack", "demo_pack", archive);
        if (seedName == "BFL_EN") seeds.Write("addon_enumeration", "demo_index", archive);
    }

    std::vector<TextBlockEntry> entries;
    Bytes messageBlocks;  // each block after its size, as the message_dictionary target takes them
    for (const char* name : {"systext/EN/main.txt", "systext/JP/words.txt"}) {
        entries.clear();
        if (!ReadTextSourceFile((fs::path(demoSourceDir) / name).string(), entries, error)) return false;
        const Bytes block = BuildTextBlock(entries);
        const auto blockSize = static_cast<uint32_t>(block.size());
        for (int i = 0; i < 4; ++i) messageBlocks.push_back(static_cast<uint8_t>(blockSize >> (8 * i)));
        messageBlocks.insert(messageBlocks.end(), block.begin(), block.end());
        const std::string seedName = fs::path(name).parent_path().filename().string() + "_" +
                                     fs::path(name).stem().string();
        seeds.Write("text_block", seedName, block);
        seeds.Write("unpack_lz", seedName, [&] {
            Bytes packed = PackLz(block);
            packed.insert(packed.begin(), 0xFF);  // capacity byte: 255 x 64 bytes
            return packed;
        }());
    }

    seeds.Write("message_dictionary", "two_demo_blocks", messageBlocks);
    // Slot widths: slot 3 at 240, an entry of another kind, and slots outside the 64.
    seeds.Write("skin_width_dictionary", "slot_widths",
                BuildTextBlock(std::vector<TextBlockEntry>{{"W3", {}, {0, 3, 240, 0}},
                                                           {"Long name", {}, {300, 0, 0, 3}},
                                                           {"W64", {"line"}, {0, 64, 10, 0}},
                                                           {"Wneg", {}, {0, -1, 10, 0}}}));

    SkinBuilder skin;
    if (!ReadSkinSourceFile((fs::path(demoSourceDir) / "skin/skin.txt").string(), skin, error)) return false;
    seeds.Write("skin_blocks", "demo_skin", SkinBlocksSeed(skin));
    seeds.Write("skin_blocks", "deep_nesting", DeepNestingSkinSeed());

    const MasterDataSet master = BuildDemoMasterData(kDemoLanguageFolders[0]);
    seeds.Write("master_chunks", "demo_data", master.DataFile());
    seeds.Write("master_chunks", "demo_strings", master.StringsFile());
    seeds.Write("encyclopedia_texts", "demo_encyclopedia", master.EncyclopediaFile());
    seeds.Write("zukan_entry", "character_stored",
                BuildStoredZukanEntry("CHAR", {ZukanText("CHFN", "$G"), ZukanText("CHNN", "Kai"),
                                               ZukanText("PRDC", "Iron Tide"), ZukanText("ACTR", "A. Voice"),
                                               ZukanNumbers("VOIC", {7, 8}), ZukanNumbers("LOOK", {1, 2, 3, 4}),
                                               ZukanText("DSCR", "Before."), ZukanText("KANA", "kai")}));
    seeds.Write("zukan_entry", "robot_plain",
                BuildZukanEntry("ROBO", {ZukanNumbers("LorR", {0}), ZukanText("RBTN", "Tidebreaker"),
                                         ZukanText("PLTN", "Kai"), ZukanText("PRDC", "Iron Tide"),
                                         ZukanText("HEIT", "18 m"), ZukanText("WEIT", "41 t"),
                                         ZukanText("RBN2", "TB-01"), ZukanText("DSCR", "A robot.")}));
    seeds.Write("zukan_entry", "work_after_clear",
                BuildStoredZukanEntry("PDNM", {ZukanText("DSC2", "<dun-tag=before-clear-text-here> More."),
                                               ZukanText("DSCR", "Before.")}));
    // A stored entry whose length field reaches one byte past what was loaded: left as it is.
    Bytes overrun = BuildStoredZukanEntry("PDNM", {ZukanText("DSCR", "Cut short.")});
    overrun.pop_back();
    seeds.Write("zukan_entry", "length_overrun", overrun);

    // Reading keys: an id (odd: a protagonist's), then the name.
    auto kanaSeed = [](uint32_t id, std::string_view name) {
        Bytes bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                    static_cast<uint8_t>(id >> 24)};
        bytes.insert(bytes.end(), name.begin(), name.end());
        return bytes;
    };
    seeds.Write("kana_key", "hiragana", kanaSeed(2, "がぱゃっ Abc"));
    seeds.Write("kana_key", "protagonist_letter", kanaSeed(1, "Ａｃｅ"));
    seeds.Write("kana_key", "protagonist_vu", kanaSeed(0x13, "ヴィオ"));
    seeds.Write("kana_key", "cut_character", kanaSeed(2, "あ\xE3\x81"));

    WriteSaveFileSeeds(seeds);
    WriteSaveSlotSetSeeds(seeds);
    WriteUserMusicLibrarySeeds(seeds);
    seeds.Write("achievements_file", "two_unlocked", plat::store::FormatAchievements({"ACH_CLEAR_01", "ACH_FIRST"}));
    Bytes descriptor;
    if (!WriteAddonDescriptor({"Demo pack", {{"MAP", "map_extra", "DLC\\demo\\extra.cpk"}}}, descriptor, error)) {
        return false;
    }
    seeds.Write("addon_descriptor", "one_record", descriptor);
    // An index of two packs (entries 0 and 2) and a pack listed twice, as the enumeration reads it.
    Bytes other;
    if (!WriteAddonDescriptor({"Other pack", {{"STAGE", "s1", "DLC\\other\\s1.cpk"}, {"MAP", "m", "DLC\\m.cpk"}}},
                              other, error)) {
        return false;
    }
    ArchiveWriter addonIndex;
    Bytes addonIndexBytes;
    if (!BuildAddonIndex({descriptor, EmptyAddonEntry(), other, descriptor}, addonIndex, error) ||
        !addonIndex.Build(addonIndexBytes, error)) {
        return false;
    }
    seeds.Write("addon_enumeration", "two_packs", addonIndexBytes);
    seeds.Write("effect_package", "two_frames_all_parts", [] {
        EffectSource effect;
        effect.bits = 0x43;
        effect.flags = 0x1000 | 600;
        effect.set1Count = 2;
        effect.set2Count = 1;
        effect.frames = {{EffectSpriteSource{.x = -8, .y = -8, .width = 16, .height = 16}}, {}};
        effect.globalCues = {{0, 3}};
        effect.slotCues = {{1, 4}};
        return WriteEffectPackage(effect);
    }());
    seeds.Write("prologue_data", "two_lines", [] {
        PrologueSource prologue;
        prologue.header.textLength = 16;
        prologue.header.pitch = 60;
        prologue.lines = {{"first", {}}, {"second", {}}};
        prologue.lines[1].command.type = 19;
        prologue.lines[1].command.length = 3;
        return WritePrologue(prologue);
    }());
    {
        std::string cellError;
        seeds.Write("map_cell_file", "demo_stage", WriteMapCellFile(DemoStageCells(), cellError));
        MapCellSource small;
        small.width = 2;
        small.height = 1;
        small.terrain = {{3, {1, 2, 3}, 7}};
        small.indices = {0, 0};
        small.heights = {-4, 9};
        seeds.Write("map_cell_file", "two_cells", WriteMapCellFile(small, cellError));
        seeds.Write("map_file", "demo_stage", WriteMapFile(DemoStageMapFile(), cellError));
        // Counts past their limits and an instance naming a model the file lacks.
        MapFileSource odd = DemoStageMapFile();
        odd.instances.push_back(MakeMapInstance(7, {0, 0, 0}, {1, 1, 1}));
        std::vector<uint8_t> oddBytes = WriteMapFile(odd, cellError);
        PatchU32(oddBytes, offsetof(MapFileLayout, modelCount), 40);
        PatchU32(oddBytes, offsetof(MapFileLayout, instanceCount), 0xFFFFFFFFu);
        seeds.Write("map_file", "counts_past_limits", oddBytes);
    }
    {
        MapPieceData pieces;
        pieces.pieceCount = 2;
        for (MapIconRecord& record : pieces.records) record = MakeMapIconRecord(false, 0);
        pieces.records[300] = MakeMapIconRecord(true, 10, -8, 4);
        pieces.records[511] = MakeMapIconRecord(false, 32767, 0, 0);  // a size class past 10
        std::vector<uint8_t> bytes = WriteMapPieceData(pieces);
        seeds.Write("map_piece_data", "two_icons", bytes);
        bytes.resize(kMapPieceDataSize - 1);
        seeds.Write("map_piece_data", "one_byte_short", bytes);
    }
    seeds.Write("pack_entry_table", "three_entries", WritePackEntryTable({{1, 2, 3}, {}, {4, 5, 6, 7, 8}}));
    {
        seeds.Write("anim_set", "minimal", WriteAnimSet(MinimalAnimSet(4)));
        // Two clips with a camera track, kind parameters and keys with fields and events.
        AnimSetLayout set = MinimalAnimSet(6);
        set.sequences.push_back({1, 1});
        set.clipRefs.push_back({1, 0});
        AnimClipLayout clip;
        clip.length = 3;
        clip.cameraTracks.push_back(SimpleTrack(2));
        clip.layers.push_back(SimpleTrack(1));
        AnimTrackLayout unit = SimpleTrack(129, {0, 1, 0, 0, 10, 0, 246, 255});
        unit.keys[0] = AnimKeyLayout{0, {0x22, 0x02, 0x01, 0x10}, std::vector<uint8_t>(20, 1),
                                   {AnimEventLayout{1, 0, 1, {0x00FF0201}}, AnimEventLayout{11, 30, 14, {}}}};
        unit.keys.push_back(AnimKeyLayout{2, {0x40, 0, 0, 0}, {}, {}});
        clip.layers.push_back(unit);
        AnimTrackLayout blur = SimpleTrack(134, {}, 1);
        blur.keys[0] = AnimKeyLayout{1, {0, 0, 0x03, 0}, std::vector<uint8_t>(8, 2), {}};
        clip.layers.push_back(blur);
        set.clips.push_back(clip);
        seeds.Write("anim_set", "two_clips_with_events", WriteAnimSet(set));
    }

    WriteImageSeeds(seeds);
    WriteModelSeeds(seeds);
    WriteSoundSeeds(seeds, demo);
    WriteBgmTableSeeds(seeds);
    WriteBattleDescriptorSeeds(seeds);
    WriteTexconvSeeds(seeds);
    WriteCrewSeeds(seeds);
    WriteSaveImageSeeds(seeds);
    WriteSquadSeeds(seeds);
    WriteScenarioSeeds(seeds);
    seeds.Write("robot_ability_texts", "names_and_descriptions",
                BuildAbilityTextFile({"Shield", "Beam Coat"}, {"Blocks blows.", "Weakens beams."}));
    WriteInputSeeds(seeds);
    WriteSettingsSeeds(seeds);
    WriteFontInfoSeeds(seeds);
    if (!WriteAiThinkTableSeeds(seeds, demoSourceDir)) return false;
    if (!WriteStageIndexSeeds(seeds, demoSourceDir)) return false;
    WriteMovieSeed(seeds, scratch);
    fs::remove_all(scratch, fsError);
    return seeds.ok;
}

}  // namespace contentkit

#include "contentkit/battle_archive_content.h"

#include "contentkit/anim_package_writer.h"
#include "contentkit/battle_window_pictures.h"
#include "contentkit/dds_writer.h"
#include "contentkit/demo_record_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/pack_entry_table_writer.h"

#include "app/files/pack_entry_table.h"
#include "draw2d/texture_group.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace contentkit {
namespace {

constexpr const char* kLanguageFolders[] = {"JP0", "EN0", "KR0", "CN0", "CN1"};
constexpr uint32_t kImageSize = 32;
constexpr uint8_t kCutInRootEvent = 5;
constexpr uint8_t kTargetGaugesRootEvent = 6;
// The reactions of a weapon animation without variants: sequences 1 to 5 of its first set.
constexpr std::size_t kReactionSequences = 5;

std::vector<uint8_t> Pair16(int32_t a, int32_t b) {
    std::vector<uint8_t> out;
    PutU16(out, static_cast<uint16_t>(a));
    PutU16(out, static_cast<uint16_t>(b));
    return out;
}

std::vector<uint8_t> SolidImage(uint32_t rgba) {
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < kImageSize * kImageSize; ++i) PutU32(pixels, rgba);
    return WriteDdsRgba8(kImageSize, kImageSize, pixels);
}

// A key that shows texture `texture` of group 0 (all of it) as the quad `corners` at (x, y).
AnimKeyLayout QuadKey(uint16_t frame, std::array<int16_t, 4> corners, uint8_t texture, int16_t x, int16_t y) {
    AnimKeyLayout key;
    key.frame = frame;
    key.flags = {0x20, 0, 0x01 | 0x02 | 0x04 | 0x08 | 0x40 | 0x80, 0};
    auto put = [&](const std::vector<uint8_t>& bytes) { key.body.insert(key.body.end(), bytes.begin(), bytes.end()); };
    put(Pair16(x, y));
    put({0, 0, 0, 0});            // flags2: textured, one colour
    put({1, 0, 0, texture});      // blend preset 1, shader 0, group 0, the texture
    put(Pair16(corners[0], corners[1]));
    put(Pair16(corners[2], corners[3]));
    put(Pair16(0, 0));
    put(Pair16(kImageSize, kImageSize));
    return key;
}

// A set of `sequences` sequences, sequence s playing clip s once and looping it (end mode 0): a root layer and one
// sprite layer showing texture 0 as `corners`, moved sideways by `step` x s.
AnimSetLayout PictureSet(int sequences, uint16_t length, std::array<int16_t, 4> corners, int16_t step) {
    AnimSetLayout set;
    for (int s = 0; s < sequences; ++s) {
        set.sequences.push_back({static_cast<uint8_t>(s), 0});
        set.clipRefs.push_back({static_cast<uint8_t>(s), 1});
        AnimClipLayout clip;
        clip.length = length;
        clip.layers.push_back(SimpleTrack(1));
        AnimTrackLayout sprite = SimpleTrack(2);
        sprite.keys[0] = QuadKey(0, corners, 0, static_cast<int16_t>(step * s), 0);
        clip.layers.push_back(sprite);
        set.clips.push_back(clip);
    }
    return set;
}

// Hangs the picture of every clip of `set` (its layer 1) under the stage's mirrored node (attach node 1): the
// picture stands in the scene, turned with the acting side, rather than under the layer that plays the set.
void AttachPicturesToStage(AnimSetLayout& set) {
    constexpr uint8_t kMirroredStageNode = 1;
    for (AnimClipLayout& clip : set.clips) {
        AnimKeyLayout& key = clip.layers[1].keys[0];
        key.flags[0] |= 0x01;  // the key's flags word comes first in its body
        std::vector<uint8_t> flags;
        PutU32(flags, kMirroredStageNode);
        key.body.insert(key.body.begin(), flags.begin(), flags.end());
    }
}

std::vector<uint8_t> Package(std::array<uint8_t, 5> params, uint8_t mask, std::vector<std::vector<uint8_t>> sets,
                             int textures, uint8_t imagesEach = 1) {
    AnimPackageLayout layout;
    layout.params = params;
    layout.mask = mask;
    layout.sets = std::move(sets);
    for (int i = 0; i < textures; ++i) layout.textures.push_back(GnfTextureEntry(imagesEach));
    return WriteAnimPackage(layout);
}

std::vector<std::vector<std::vector<uint8_t>>> Images(int textures, uint32_t rgba, int imagesEach = 1) {
    std::vector<std::vector<std::vector<uint8_t>>> out(static_cast<std::size_t>(textures));
    for (int i = 0; i < textures; ++i)
        for (int n = 0; n < imagesEach; ++n) out[static_cast<std::size_t>(i)].push_back(SolidImage(rgba + 0x010101u * static_cast<uint32_t>(i)));
    return out;
}

bool WritePair(const DemoOptions& options, const std::string& name, const ArchiveWriter& data,
               const ArchiveWriter& textures, std::string& error) {
    return WriteDemoArchive(options, "DATA/BTLC/" + name + ".cpk", data, error) &&
           WriteDemoArchive(options, "DATA/BTLC/" + name + "_PC.cpk", textures, error);
}

bool WriteRobots(const DemoOptions& options, std::string& error) {
    ArchiveWriter data, textures;
    for (int model = 0; model < kDemoRobotModels; ++model) {
        // Sequence 1 stands, 2 to 5 walk; the picture leans by the sequence so that each shows apart.
        const AnimSetLayout set = PictureSet(6, 20, {-40, -80, 40, 0}, 2);
        const std::array<uint8_t, 5> params =
            model == 1 ? std::array<uint8_t, 5>{} : std::array<uint8_t, 5>{1, 60, 36, 1, 30};
        AddAnimPackage(data, textures, model, Package(params, 1, {WriteAnimSet(set)}, 1),
                       Images(1, DemoRobotColour(model)));
    }
    return WritePair(options, "RB00", data, textures, error);
}

// A key at `frame` that places its track at (x, y); with `interpolate` the position runs on to the next key.
AnimKeyLayout PositionKey(uint16_t frame, int16_t x, int16_t y, bool interpolate) {
    AnimKeyLayout key;
    key.frame = frame;
    key.flags = {0x01 | 0x20, 0, 0, 0};
    PutU32(key.body, interpolate ? 0x10u : 0u);
    const std::vector<uint8_t> position = Pair16(x, y);
    key.body.insert(key.body.end(), position.begin(), position.end());
    return key;
}

// A blur track's key: its screen command and the command's first two parameters.
AnimKeyLayout BlurKey(uint16_t frame, uint8_t command, float first, float second) {
    AnimKeyLayout key;
    key.frame = frame;
    key.flags = {0, 0, 0x01 | 0x02 | 0x04, 0};
    PutU32(key.body, command);
    for (float f : {first, second}) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        PutU32(key.body, bits);
    }
    return key;
}

// A render-target track's key at depth `z`: mode 1 selects off-screen target 1, 2 the screen again, 0 nothing.
AnimKeyLayout TargetKey(uint16_t frame, uint8_t mode, int16_t z) {
    AnimKeyLayout key;
    key.frame = frame;
    key.flags = {0x80, 0, 0x01, 0};
    PutU32(key.body, static_cast<uint16_t>(z));
    PutBytes(key.body, std::vector<uint8_t>{mode, 1, 0, 0});
    return key;
}

// The staged attack of kDemoStagedWeaponEntry: a camera pan, a stage layer that draws the background from it, the
// weapon's picture, a hit, a blur, a detour of the picture through an off-screen target and a movie.
AnimClipLayout StagedAttackClip() {
    constexpr uint8_t kHitEvent = 7;
    constexpr uint8_t kMovieStart = 19;
    constexpr uint8_t kMovieStop = 20;
    AnimClipLayout clip;
    clip.length = 40;
    AnimTrackLayout camera = SimpleTrack(1);
    camera.keys = {PositionKey(0, 0, 0, true), PositionKey(30, 120, 0, false)};
    clip.cameraTracks.push_back(camera);
    clip.layers.push_back(SimpleTrack(1));
    AnimTrackLayout stage = SimpleTrack(132);
    stage.keys[0] = PositionKey(0, 128, 0, false);  // the view at half scale, as the scene keeps it
    clip.layers.push_back(stage);
    AnimTrackLayout picture = SimpleTrack(2);
    picture.keys[0] = QuadKey(0, {-16, -16, 16, 16}, 0, 0, 0);
    clip.layers.push_back(picture);
    AnimTrackLayout hit = SimpleTrack(1, {0, 0, 0, 0});
    hit.keys = {PositionKey(0, 48, -16, false), AnimKeyLayout{10, {}, {}, {{kHitEvent, 0, 0, {}}}}};
    clip.layers.push_back(hit);
    // Frames 20 to 25 blur the screen (command 1: two passes of spread 1.0); the other frames run no command.
    AnimTrackLayout blur = SimpleTrack(134);
    blur.keys = {BlurKey(0, 0, 0.0f, 0.0f), BlurKey(20, 1, 2.0f, 1.0f), BlurKey(25, 1, 2.0f, 1.0f),
                 BlurKey(26, 0, 0.0f, 0.0f)};
    clip.layers.push_back(blur);
    // Frames 32 to 35 draw the picture into off-screen target 1: a switch to it just behind the picture's depth and
    // one back to the screen just in front of it; the other frames switch nothing (mode 0).
    for (const auto& [mode, z] : {std::pair<uint8_t, int16_t>{1, -8}, std::pair<uint8_t, int16_t>{2, 8}}) {
        AnimTrackLayout target = SimpleTrack(3);
        target.keys = {TargetKey(0, 0, z), TargetKey(32, mode, z), TargetKey(36, 0, z)};
        clip.layers.push_back(target);
    }
    AnimTrackLayout movie = SimpleTrack(135);
    movie.keys[0].events.push_back({kMovieStart, kDemoStagedMovie, 0, {}});
    movie.keys.push_back(AnimKeyLayout{30, {}, {}, {{kMovieStop, 1, 0, {}}}});
    clip.layers.push_back(movie);
    return clip;
}

// A unit layer (kind 128) of the act's actor (member 0) or of its first target, standing in the scene at (x, y) of
// the stage's mirrored node: its first key starts the robot's standing sequence (1, endless) from the actor's robot
// (resource kind 0) or the opposing one (1).
AnimTrackLayout UnitLayer(bool target, int16_t x, int16_t y) {
    constexpr uint8_t kStartEvent = 1;
    constexpr uint32_t kStandingEndless = 1;  // sequence 1, no wait, play count 0 (endless), no flags
    constexpr uint32_t kMirroredStageNode = 1;
    AnimTrackLayout unit = SimpleTrack(128, {static_cast<uint8_t>(target ? 1 : 0), 0, 0, 0});
    AnimKeyLayout& key = unit.keys[0];
    key.flags = {0x01 | 0x20, 0, 0, 0};
    PutU32(key.body, kMirroredStageNode);
    const std::vector<uint8_t> position = Pair16(x, y);
    key.body.insert(key.body.end(), position.begin(), position.end());
    key.events.push_back({kStartEvent, static_cast<uint8_t>(target ? 1 : 0), 0, {kStandingEndless}});
    return unit;
}

// Every clip of the set shows the stage's backgrounds (a stage layer, kind 132); the attack (clip 0) shows its
// actor and the reactions (clips 1 to 5) their target, each standing in the scene while the clip plays.
void ShowStageAndUnits(AnimSetLayout& set) {
    for (std::size_t c = 0; c < set.clips.size(); ++c) {
        AnimClipLayout& clip = set.clips[c];
        AnimTrackLayout stage = SimpleTrack(132);
        stage.keys[0] = PositionKey(0, 128, 0, false);  // the view at half scale, as the scene keeps it
        clip.layers.push_back(stage);
        if (c == 0) clip.layers.push_back(UnitLayer(false, 128, 80));
        else if (c <= kReactionSequences) clip.layers.push_back(UnitLayer(true, -128, 80));
    }
}

bool WriteWeapons(const DemoOptions& options, std::string& error) {
    ArchiveWriter data, textures;
    // Set 0 holds every sequence a variant picks: 0, class x 5 + base 1 to 5, background code x 6 + base (30). The
    // attack (sequence 0) asks for the cut-in on its first frame (root event 5). The reactions of a weapon without
    // variants (sequences 1 to 5) start the targets' EN gauges and captions on their first frame (root event 6) and
    // hold their last frame once played: a reaction that looped would raise the event again on every loop and
    // restart the gauges the act waits for.
    AnimSetLayout mainSet = PictureSet(30, 30, {-16, -16, 16, 16}, 1);
    AttachPicturesToStage(mainSet);
    ShowStageAndUnits(mainSet);
    mainSet.clips[0].layers[0].keys[0].events.push_back({kCutInRootEvent, 0, 0, {}});
    for (std::size_t reaction = 1; reaction <= kReactionSequences; ++reaction) {
        mainSet.clips[reaction].layers[0].keys[0].events.push_back({kTargetGaugesRootEvent, 0, 0, {}});
        mainSet.sequences[reaction].endMode = 1;
    }
    const std::vector<uint8_t> main = WriteAnimSet(mainSet);
    const std::vector<uint8_t> effect = WriteAnimSet(PictureSet(2, 10, {-8, -8, 8, 8}, 0));
    AddAnimPackage(data, textures, 0, Package({}, 0x1F, {main, effect, effect, effect, effect}, 1),
                   Images(1, 0xFF2080FFu));
    AddAnimPackage(data, textures, 1, Package({}, 0x01, {main}, 1), Images(1, 0xFF80FF20u));
    AnimSetLayout stagedSet = mainSet;
    stagedSet.clips[0] = StagedAttackClip();
    stagedSet.sequences[0].endMode = 1;  // the attack holds its last frame once played
    AddAnimPackage(data, textures, kDemoStagedWeaponEntry, Package({}, 0x01, {WriteAnimSet(stagedSet)}, 1),
                   Images(1, 0xFFFF8020u));
    return WritePair(options, "WP00", data, textures, error);
}

bool WriteCutIns(const DemoOptions& options, std::string& error) {
    const std::vector<uint8_t> set = WriteAnimSet(PictureSet(2, 20, {-320, -40, 320, 40}, 0));
    ArchiveWriter weaponData, weaponTextures;
    AddAnimPackage(weaponData, weaponTextures, 0, Package({3, 1, 0, 0, 0}, 1, {set}, 1), Images(1, 0xFFFFFF00u));
    AddAnimPackage(weaponData, weaponTextures, 1, Package({}, 1, {set}, 1), Images(1, 0xFF00FFFFu));
    ArchiveWriter pilotData, pilotTextures;
    AddAnimPackage(pilotData, pilotTextures, 0, Package({}, 1, {set}, 1), Images(1, 0xFFFF00FFu));
    return WritePair(options, "WCI00", weaponData, weaponTextures, error) &&
           WritePair(options, "PCI00", pilotData, pilotTextures, error);
}

bool WriteEffects(const DemoOptions& options, std::string& error) {
    const std::vector<uint8_t> set = WriteAnimSet(PictureSet(3, 15, {-32, -32, 32, 32}, 0));
    ArchiveWriter explosionData, explosionTextures;
    for (int model = 0; model < kDemoRobotModels; ++model)
        AddAnimPackage(explosionData, explosionTextures, model, Package({}, 1, {set}, 1), Images(1, 0xFF0060FFu));
    // Entry 0 is the second defence form; the barrier rows' entries follow (bases 4 and 8, offsets up to 3).
    ArchiveWriter barrierData, barrierTextures;
    for (int entry = 0; entry < 12; ++entry)
        AddAnimPackage(barrierData, barrierTextures, entry, Package({}, 1, {set}, 1), Images(1, 0xFFFFC040u));
    return WritePair(options, "XP00", explosionData, explosionTextures, error) &&
           WritePair(options, "BAR00", barrierData, barrierTextures, error);
}

// A background layer: `columns` x `rows` cells of 256 x 256 local units from (x0, y0), every cell reading the
// tiles' one plain texture, which the layer tints with its colour. The zone draws a layer's extent once, so the first
// layer of each background is larger than the stage's view at any camera the demo's animations take.
struct BackgroundLayer {
    int16_t x0, y0;
    uint8_t columns, rows;
    std::array<uint8_t, 4> colour;
};

void PutBackgroundLayer(std::vector<uint8_t>& out, const BackgroundLayer& layer) {
    constexpr uint16_t kCell = 256;
    std::vector<uint8_t> header(36, 0);
    const std::vector<uint8_t> origin = Pair16(layer.x0, layer.y0);
    std::copy(origin.begin(), origin.end(), header.begin());
    header[20] = kCell & 0xFF;
    header[21] = kCell >> 8;
    header[22] = kCell & 0xFF;
    header[23] = kCell >> 8;
    header[24] = layer.columns;
    header[25] = layer.rows;
    header[26] = 1;  // blend preset
    std::copy(layer.colour.begin(), layer.colour.end(), header.begin() + 28);
    PutBytes(out, header);
    for (int c = 0; c < layer.columns * layer.rows; ++c) PutBytes(out, std::vector<uint8_t>(8, 0));
}

// Background entry `entry`: a sky over the whole view and, for the odd entries, the ground from the robots' feet
// down. Each entry has its own colours, so the two sides of a battle show apart.
std::vector<uint8_t> BackgroundBlock(int entry) {
    constexpr std::array<std::array<uint8_t, 4>, 4> kSkies{{
        {70, 110, 170, 255}, {150, 90, 60, 255}, {20, 24, 60, 255}, {60, 130, 150, 255}}};
    constexpr std::array<uint8_t, 4> kGround{90, 110, 60, 255};
    const bool ground = entry % 2 != 0;
    std::vector<uint8_t> out = {0, static_cast<uint8_t>(ground ? 2 : 1), 0, 0};
    PutBackgroundLayer(out, {-1024, -1024, 8, 8, kSkies[static_cast<std::size_t>(entry % 4)]});
    if (ground) PutBackgroundLayer(out, {-1024, 40, 8, 4, kGround});
    return out;
}

bool WriteBackgrounds(const DemoOptions& options, std::string& error) {
    // Entries by the background descriptors' byte 0 (0 to 3).
    ArchiveWriter data, textures;
    for (int entry = 0; entry < 4; ++entry) {
        std::vector<std::vector<uint8_t>> subs{{0, 1, 0, 0, 0, 0, 0, 0}, GnfTextureEntry(1), BackgroundBlock(entry)};
        AddAnimPackage(data, textures, entry, WritePackEntryTable(subs), Images(1, 0xFFFFFFFFu));
    }
    return WritePair(options, "BG00", data, textures, error);
}

// The demo pilots' battle lines, per quote set (its pilot): one as it attacks, one as it takes a hit and one as it
// comes through unhurt, in English and Japanese. They follow the four numbered texts of the window's quote table.
struct PilotLines {
    std::array<const char*, 3> english;
    std::array<const char*, 3> japanese;
};
constexpr std::array<PilotLines, 4> kPilotLines{{
    {{"Through them. Now!", "Just a scratch. Keep moving!", "Too slow to touch me."},
     {"このまま突破する！", "かすり傷だ、止まるな！", "その程度じゃ当たらない。"}},
    {{"Stand still and burn.", "Tch... a lucky shot.", "Is that all you have?"},
     {"動くな、焼き払ってやる。", "チッ……まぐれ当たりか。", "その程度か？"}},
    {{"Target locked. Firing!", "Armour's holding. I'm fine.", "The shield took it. Go on."},
     {"照準よし、撃て！", "装甲は持ってる、大丈夫。", "シールドで受けた。続けて。"}},
    {{"Leave this one to me.", "Ugh... still standing.", "Missed me by a mile."},
     {"こいつは俺に任せろ。", "ぐっ……まだ立てる。", "大外れだな。"}},
}};
constexpr int kNumberedQuoteTexts = 4;
enum PilotLine : int { kAttackLine = 0, kHitLine, kUnhurtLine };

// The quote text (and voice) of line `line` of quote set `set`.
int16_t PilotLineText(int set, int line) { return static_cast<int16_t>(kNumberedQuoteTexts + 3 * set + line); }

// Which of its three lines a pilot speaks for a quote kind: kinds 8 to 12 take a hit, 13 to 17 come through unhurt
// (evaded, guarded, shielded, a barrier or a skill), every other kind is the attacker's.
int PilotLineOfKind(int kind) {
    if (kind >= 8 && kind <= 12) return kHitLine;
    if (kind >= 13 && kind <= 17) return kUnhurtLine;
    return kAttackLine;
}

// A quote record of version 4 for quote set `set`: three candidates without conditions, one a line of the set's
// pilot; every quote kind (groups 0 to 32) offers the candidate of its line. The set itself speaks (its speaker
// value); no conditions, no overrides.
std::vector<uint8_t> QuoteRecord(int set) {
    constexpr uint8_t kGroups = 33;
    constexpr uint8_t kNoExtraGroup = 8;
    constexpr uint16_t kCandidates = 3;
    std::vector<uint8_t> out = {4, kGroups, 0, 0};
    PutU16(out, kCandidates);
    PutU16(out, 1);  // the line table is present
    for (int g = 0; g < kGroups; ++g) {
        PutU16(out, static_cast<uint16_t>(PilotLineOfKind(g)));  // first candidate
        PutU8(out, 1);                                             // candidate count
        PutU8(out, kNoExtraGroup);
    }
    for (uint16_t c = 0; c < kCandidates; ++c) {
        PutBytes(out, std::vector<uint8_t>{0, 0, 1, 0});  // no conditions, weight 1, not scripted
        PutU16(out, c);                                    // first line
        PutBytes(out, std::vector<uint8_t>{1, 0});         // one line
    }
    for (int line = 0; line < kCandidates; ++line) {
        PutU16(out, static_cast<uint16_t>(PilotLineText(set, line)));  // the voice and the window's quote text
        PutU16(out, static_cast<uint16_t>(set));                       // the speaker value: the set's own pilot
        PutU32(out, 0);                                                // not silent
    }
    return out;
}

bool WriteQuotes(const DemoOptions& options, std::string& error) {
    ArchiveWriter data;
    for (int set = 0; set < static_cast<int>(kPilotLines.size()); ++set)
        data.AddWithIndex(set, "Q" + std::to_string(set), QuoteRecord(set));
    return WriteDemoArchive(options, "DATA/BTLC/DNAC5.CPK", data, error);
}

// A window text table: count, offsets, zero-terminated strings.
std::vector<uint8_t> TextTable(const std::vector<std::string>& strings) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(strings.size()));
    uint32_t at = 0;
    for (const std::string& s : strings) {
        PutU32(out, at);
        at += static_cast<uint32_t>(s.size() + 1);
    }
    for (const std::string& s : strings) {
        PutBytes(out, std::vector<uint8_t>(s.begin(), s.end()));
        PutU8(out, 0);
    }
    return out;
}

// One sequence of the common set: the quad `corners` at (x, y), showing `texture` of group 0, for `length` frames.
struct CommonSequence {
    std::array<int16_t, 4> corners;
    uint8_t texture;
    int16_t x;
    int16_t y;
    uint16_t length = 20;
};
// A caption's plate shows as long as its label: 3 + 1 + 1 + 51 + 1 + 1 frames, after which its caption set ends it.
constexpr uint16_t kCaptionPlateFrames = 58;
// Textures of the common set's one group.
enum CommonTexture : uint8_t {
    kPlainTexture = 0,
    kWindowTexture = 1,
    kEffectTexture = 2,
    kBannerTexture = 3,
    kFaceFrameTexture = 4,
    kFaceMaskTexture = 5,
    kCaptionPlateTexture = 6,  // up to 10: a caption's plate byte may add up to 4
    kHudGlyphTexture = 11,
    kDamageDigitTexture = 12,  // up to 14: a damage figure adds its display kind
    kPanelPlateTexture = 16,
    kCommonTextures = 19,
};
// The sequences: 1 the window along the bottom (behind the face panel, the speaker's lines and the button icons),
// 2 a clear effect (the damage figure's and the world's overlay), 3 the cut-in banner's strip, 4 and 5 the plates of
// the side panels (panel 0 at (275, -153), panel 1 at (-275, -153)) behind their numbers and gauges, 6 and 7 the
// caption plates of a defender on side 0 and side 1 behind the first caption label (design (220, -112) and
// (-220, -112)); each further caption's plate is placed 20 lower by its caption set.
constexpr std::array<CommonSequence, 8> kCommonSequences{{
    {{-64, -16, 64, 16}, kPlainTexture, 0, 0},
    {{-320, -42, 320, 42}, kWindowTexture, 0, 138},
    {{-64, -16, 64, 16}, kEffectTexture, 0, 0},
    {{-320, -2, 320, 2}, kBannerTexture, 0, -46},
    {{-139, -19, 41, 15}, kPanelPlateTexture, 275, -153},
    {{-41, -19, 139, 15}, kPanelPlateTexture, -275, -153},
    {{-70, -10, 70, 10}, kCaptionPlateTexture, 220, -112, kCaptionPlateFrames},
    {{-70, -10, 70, 10}, kCaptionPlateTexture, -220, -112, kCaptionPlateFrames},
}};

std::vector<std::vector<uint8_t>> CommonPictures() {
    std::vector<std::vector<uint8_t>> pictures;
    for (uint32_t i = 0; i < kCommonTextures; ++i) pictures.push_back(SolidImage(0xFF808080u + 0x010101u * i));
    pictures[kWindowTexture] = MakePlatePicture(kImageSize, kImageSize, 0xB0301C10u, 0xFFA08050u);
    pictures[kEffectTexture] = MakePlainPicture(kImageSize, kImageSize, kPictureClear);
    pictures[kBannerTexture] = MakePlainPicture(kImageSize, kImageSize, 0x80FFFFFFu);
    pictures[kFaceFrameTexture] = MakeFaceFramePicture(0xFFB0A090u);
    pictures[kFaceMaskTexture] = MakePlainPicture(128, 152, 0xFFFFFFFFu);
    for (uint32_t look = 0; look < 5; ++look)
        pictures[kCaptionPlateTexture + look] =
            MakePlatePicture(kImageSize, kImageSize, 0xC0402010u, 0xFF60C0FFu - 0x00200000u * look);
    pictures[kHudGlyphTexture] = MakeHudGlyphSheet();
    // The damage figures' digits by display kind: a hit in white, no damage in pale blue, an evasion in yellow.
    const std::array<uint32_t, 3> damageInks{0xFFFFFFFFu, 0xFFFFD0A0u, 0xFF40FFFFu};
    for (std::size_t kind = 0; kind < damageInks.size(); ++kind)
        pictures[kDamageDigitTexture + kind] = MakeDamageDigitSheet(damageInks[kind]);
    pictures[15] = MakeButtonIconSheet();
    pictures[kPanelPlateTexture] = MakePlatePicture(kImageSize, kImageSize, 0xC0281810u, 0xFFA08050u);
    return pictures;
}

bool WriteCommon(const DemoOptions& options, std::string& error) {
    // One texture group of 19 pictures, as the window's and the HUD's sprites name them: the window's face frame and
    // mask (4, 5), the HUD glyphs (11), the damage figures (12 and up), the button icons (15) and the shadow (18);
    // the common animations show 0 to 3, 6 and 16.
    AnimSetLayout set;
    for (std::size_t s = 0; s < kCommonSequences.size(); ++s) {
        const CommonSequence& sequence = kCommonSequences[s];
        set.sequences.push_back({static_cast<uint8_t>(s), 0});
        set.clipRefs.push_back({static_cast<uint8_t>(s), 1});
        AnimClipLayout clip;
        clip.length = sequence.length;
        clip.layers.push_back(SimpleTrack(1));
        AnimTrackLayout sprite = SimpleTrack(2);
        sprite.keys[0] = QuadKey(0, sequence.corners, sequence.texture, sequence.x, sequence.y);
        clip.layers.push_back(sprite);
        set.clips.push_back(clip);
    }
    const std::vector<uint8_t> package = Package({}, 1, {WriteAnimSet(set)}, 1, kCommonTextures);
    const std::vector<std::vector<std::vector<uint8_t>>> images{CommonPictures()};
    const char* kinds[] = {"Skill", "Barrier", "Shield", "Guard", "Effect", "Quote"};
    for (int language = 0; language < 5; ++language) {
        ArchiveWriter data, textures;
        AddAnimPackage(data, textures, 0, package, images);
        std::vector<std::vector<uint8_t>> tables;
        for (const char* kind : kinds) {
            std::vector<std::string> strings;
            for (int i = 0; i < kNumberedQuoteTexts; ++i)
                strings.push_back(std::string(kind) + " " + kLanguageFolders[language] + " " + std::to_string(i));
            if (std::string_view(kind) == "Quote") {
                for (const PilotLines& lines : kPilotLines)
                    for (const char* line : language == 0 ? lines.japanese : lines.english) strings.emplace_back(line);
            }
            tables.push_back(TextTable(strings));
        }
        data.AddWithIndex(1, "E1", WritePackEntryTable(tables));
        const std::string folder = std::string("DATA/BTLC/") + kLanguageFolders[language];
        if (!WriteDemoArchive(options, folder + "/CMN00.cpk", data, error) ||
            !WriteDemoArchive(options, folder + "/CMN00_PC.cpk", textures, error))
            return false;
    }
    return true;
}

// The demo sets of each language: entry n holds the header (record count), the title banners (one texture of
// three pictures, one per title kind) and the demo records of set n.
bool WriteDemoSets(const DemoOptions& options, std::string& error) {
    constexpr int kTitleKinds = 3;
    for (int language = 0; language < 5; ++language) {
        ArchiveWriter data, textures;
        for (int set = 0; set < 3; ++set) {
            const std::vector<DemoRecordLayout> records = DemoSetRecords(set);
            std::vector<std::vector<uint8_t>> subs{{static_cast<uint8_t>(records.size()), 0, 0, 0},
                                                   GnfTextureEntry(kTitleKinds)};
            for (const DemoRecordLayout& r : records) subs.push_back(WriteDemoRecord(r));
            const std::vector<uint8_t> entry = WritePackEntryTable(subs);
            const PackEntryTable table(entry);
            const auto key = static_cast<uint32_t>(table.GetEntry(1) - entry.data());
            for (int n = 0; n < kTitleKinds; ++n) {
                char name[64];
                FormatTextureImageName(name, set, key, kTitleKinds, n);
                textures.Add(name, SolidImage(0xFF2040C0u + 0x200000u * static_cast<uint32_t>(n)));
            }
            data.AddWithIndex(set, "E" + std::to_string(set), entry);
        }
        const std::string folder = std::string("DATA/BTLC/") + kLanguageFolders[language];
        if (!WriteDemoArchive(options, folder + "/OP.cpk", data, error) ||
            !WriteDemoArchive(options, folder + "/OP_PC.cpk", textures, error))
            return false;
    }
    return true;
}

}  // namespace

uint32_t DemoRobotColour(int model) {
    constexpr uint32_t kColours[kDemoRobotModels] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};
    return model >= 0 && model < kDemoRobotModels ? kColours[model] : 0xFFFFFFFFu;
}

void AddAnimPackage(ArchiveWriter& data, ArchiveWriter& textures, int entry, const std::vector<uint8_t>& package,
                    const std::vector<std::vector<std::vector<uint8_t>>>& images) {
    const PackEntryTable table(package);
    const uint8_t* header = table.GetEntry(0);
    int sets = 0;
    for (int bit = 0; bit < 5; ++bit) sets += (header[0] >> bit) & 1;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const uint8_t* sub = table.GetEntry(static_cast<uint32_t>(1 + sets) + static_cast<uint32_t>(i));
        const auto key = static_cast<uint32_t>(sub - package.data());
        const int count = static_cast<int>(images[i].size());
        for (int n = 0; n < count; ++n) {
            char name[64];
            FormatTextureImageName(name, entry, key, count, n);
            textures.Add(name, images[i][static_cast<std::size_t>(n)]);
        }
    }
    data.AddWithIndex(entry, "E" + std::to_string(entry), package);
}

bool WriteDemoBattleArchives(const DemoOptions& options, std::string& error) {
    return WriteRobots(options, error) && WriteWeapons(options, error) && WriteCutIns(options, error) &&
           WriteEffects(options, error) && WriteBackgrounds(options, error) && WriteQuotes(options, error) &&
           WriteCommon(options, error) && WriteDemoSets(options, error);
}

}  // namespace contentkit

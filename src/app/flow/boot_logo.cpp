/*
 * Shows the boot logos one after another and also tells which texture pack and how many textures
 * an image has in a language. BootLogoStart loads the images and begins the first fade-in;
 * BootLogoStep, called once per frame, then moves through fade-in (1), hold (2), fade-out (3) and
 * close (4) and returns 1 until the close is over. Both work on the one g_bootLogo, whose images
 * stay loaded until the close step releases them.
 */
#include "draw2d/providers/boot_logo.h"

#include "app/boot/debug_trace.h"
#include "app/flow/game_language.h"
#include "base/main_sequence_services.h"
#include "base/design_screen.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/texture_group.h"

#include <array>

namespace {

// Indexed by language; languages 3 and 4 share one pack. The variant pack below can stand in for
// entry 0 only.
constexpr std::array<const char*, 5> kLanguageTexturePacks = {
    "data\\quenby\\JP\\QPACKWIN_JP.CPK", "data\\quenby\\EN\\QPACKWIN_EN.CPK", "data\\quenby\\HG\\QPACKWIN_HG.CPK",
    "data\\quenby\\CN\\QPACKWIN_CN.CPK", "data\\quenby\\CN\\QPACKWIN_CN.CPK"};
constexpr const char* kJapaneseVariantPack = "data\\quenby\\JP\\QPACKWIN_JP_GEN.CPK";

// Built at compile time and indexed by image id. Ids 8 to 117 keep a count of 0, while
// LoadLanguageTexture takes 1 for an id outside the table.
constexpr std::array<uint8_t, 126> MakeLogoTextureCounts() {
    std::array<uint8_t, 126> counts{};
    for (int id = 0; id <= 4; ++id) counts[static_cast<std::size_t>(id)] = 1;
    counts[5] = 9;
    counts[6] = 3;
    // The map's mark texture group: texture 2 the end-of-action mark, texture 6 the combo digits.
    counts[7] = 7;
    counts[118] = 21;
    // The effects' shared set (textures 6 and 7 hold the simplified battle display's captions and indicators), and
    // the textures of effects 108 and 110.
    counts[119] = 8;
    for (int id = 120; id <= 123; ++id) counts[static_cast<std::size_t>(id)] = 17;  // the branch plate's sets
    counts[124] = 1;
    counts[125] = 1;
    return counts;
}
constexpr std::array<uint8_t, 126> kLanguageTextureCounts = MakeLogoTextureCounts();

constexpr int kLogoFadeFrames = 60;
constexpr int kLogoCloseFrames = 4;
constexpr FadeColor kLogoBlack{0, 0, 0, 1};
// The clear colours differ from the solid ones in alpha alone, so a fade changes the opacity and
// does not pass through another colour.
constexpr FadeColor kLogoClearBlack{0, 0, 0, 0};
constexpr FadeColor kLogoWhite{1, 1, 1, 1};
constexpr FadeColor kLogoClearWhite{1, 1, 1, 0};

struct BootLogoState {
    int step = 0;
    int position = 0;
    int32_t hold = 0;
    int32_t closeCounter = 0;
    std::array<TextureGroup, kBootLogoCount> images{};
};
BootLogoState g_bootLogo;

void StartLogoFade(const FadeColor& from, const FadeColor& to) { StartScreenFade(from, to, kLogoFadeFrames, 0.0f, 1); }

void HoldLogo(int position) {
    g_bootLogo.position = position;
    g_bootLogo.hold = kBootLogoHoldFrames[position];
    g_bootLogo.step = 2;
}

// Used when the last logo is skipped: the screen still fades to black, and step 4 waits for that
// fade before it counts down.
void CloseLogos() {
    StartLogoFade(kLogoClearBlack, kLogoBlack);
    g_bootLogo.step = 4;
    g_bootLogo.closeCounter = kLogoCloseFrames;
}

// Ok or Start skips a skippable logo: during its fade-in it is held for its full time; during its hold or fade-out
// the next logo is held at once, and the last logo closes.
bool ApplySkipRule() {
    BootLogoState& s = g_bootLogo;
    if (!kBootLogoSkippable[s.position]) return false;
    const MainSequenceServices& services = GetMainSequenceServices();
    if (!services.isTriggered(kActionBitOk) && !services.isTriggered(kActionBitStart)) return false;
    // The skip jumps to a full hold or to the close, so a fade still running from step 1 or 3 must
    // not go on over it.
    StopScreenFade();
    if (s.step == 1) {
        HoldLogo(s.position);
    } else if (s.position == kBootLogoCount - 1) {
        CloseLogos();
    } else {
        HoldLogo(s.position + 1);
    }
    return true;
}

void DrawLogo() {
    BootLogoState& s = g_bootLogo;
    // A step that has just moved on to 4 still comes here but draws nothing.
    if (s.position >= kBootLogoCount || s.step < 1 || s.step > 3) return;
    SetVirtualScreen(4);
    SetDrawTextured();
    TextureGroup& image = s.images[static_cast<std::size_t>(s.position)];
    BindTextureGroupTexture(&image, 0);
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    SetQuadRect(quad, 0.0f, 0.0f, kDesignWidth, kDesignHeight, 0.5f);
    quad->SetUvRect(0.0f, 0.0f, static_cast<float>(GetTextureWidth(&image, 0)),
                    static_cast<float>(GetTextureHeight(&image, 0)));
    quad->SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    // The debug log shows the centre of the first frame of each logo's hold, as drawn.
    if (s.step == 2 && s.hold == kBootLogoHoldFrames[s.position] && IsDebugLogEnabled()) {
        std::array<uint8_t, 4> rgba{};
        if (ReadOffScreenPixel(0, GetOffScreenTargetWidth(0) / 2, GetOffScreenTargetHeight(0) / 2, rgba)) {
            DebugTraceF("BOOT LOGO %d PIXEL %d %d %d", s.position, rgba[0], rgba[1], rgba[2]);
        }
    }
}

}  // namespace

const char* GetLanguageTexturePackPath(int language) {
    // An index outside 0 to 4 falls back to slot 0 and can then give the variant pack as well.
    const std::size_t slot = language >= 0 && language < 5 ? static_cast<std::size_t>(language) : 0;
    if (slot == 0 && GetContentVariantFlag(GetPlatformInfo()) != 0) return kJapaneseVariantPack;
    return kLanguageTexturePacks[slot];
}

std::span<const uint8_t> GetLanguageTextureCounts(int) { return kLanguageTextureCounts; }

void LoadLanguageTexture(int imageId, TextureGroup* group) {
    const int language = GetLanguageIndex();
    const std::span<const uint8_t> counts = GetLanguageTextureCounts(language);
    const int count = imageId >= 0 && static_cast<std::size_t>(imageId) < counts.size()
                          ? counts[static_cast<std::size_t>(imageId)]
                          : 1;
    // Released first, so a group that is filled again, as by a second BootLogoStart, does not keep
    // its earlier textures.
    ReleaseTextureGroup(group);
    LoadTextureGroup(GetLanguageTexturePackPath(language), imageId, count, group);
}

// A replay value of 1 leaves out the first logo, and a language other than 0 forces that value.
// The images are all loaded even so, since position only picks which one is drawn.
void BootLogoStart(int32_t replay) {
    BootLogoState& s = g_bootLogo;
    s.position = 0;
    if (GetLanguageIndex() != 0) replay = 1;
    if (replay == 1) s.position = 1;
    for (int id = 0; id < kBootLogoCount; ++id) LoadLanguageTexture(id, &s.images[static_cast<std::size_t>(id)]);
    StartLogoFade(kLogoBlack, kLogoClearBlack);
    s.step = 1;
}

int BootLogoStep() {
    BootLogoState& s = g_bootLogo;
    switch (s.step) {
    case 1:
        if (GetScreenFadeState() == kScreenFadeHeld) {
            StopScreenFade();
            HoldLogo(s.position);
        } else {
            ApplySkipRule();
        }
        break;
    case 2:
        // A hold of 3 counts 2, 1, 0, so the fade-out starts on the third call. The last logo goes
        // to black, the others to white.
        if (--s.hold <= 0) {
            if (s.position == kBootLogoCount - 1) {
                StartLogoFade(kLogoClearBlack, kLogoBlack);
            } else {
                StartLogoFade(kLogoClearWhite, kLogoWhite);
            }
            s.step = 3;
        } else {
            ApplySkipRule();
        }
        break;
    case 3:
        if (GetScreenFadeState() == kScreenFadeHeld) {
            if (s.position == kBootLogoCount - 1) {
                StopScreenFade();
                s.step = 4;
                s.closeCounter = kLogoCloseFrames;
            } else {
                // The image changes while the screen is fully white, and the next logo appears as
                // that white clears.
                StartLogoFade(kLogoWhite, kLogoClearWhite);
                ++s.position;
                s.step = 1;
            }
        } else {
            ApplySkipRule();
        }
        break;
    case 4:
        if (GetScreenFadeState() == kScreenFadeRunning) return 1;
        // Counts only after the fade has ended: with 4 close frames three calls return 1, and the
        // fourth releases the images and returns 0.
        if (--s.closeCounter > 0) return 1;
        StopScreenFade();
        for (TextureGroup& image : s.images) ReleaseTextureGroup(&image);
        s.step = 0;
        return 0;
    default:
        return 0;
    }
    DrawLogo();
    return 1;
}

int GetBootLogoPosition() { return g_bootLogo.position; }
int GetBootLogoStep() { return g_bootLogo.step; }

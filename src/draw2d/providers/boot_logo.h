// The boot logos (main states 28 and 29): five full-screen images from the language texture pack, each faded in,
// held and faded out; all but the first can be skipped with Ok or Start. The first is shown only on the first boot
// in Japanese.
#pragma once
#include <cstdint>
#include <span>

struct TextureGroup;

inline constexpr int kBootLogoCount = 5;
inline constexpr int32_t kBootLogoHoldFrames[kBootLogoCount] = {180, 120, 120, 120, 120};
inline constexpr bool kBootLogoSkippable[kBootLogoCount] = {false, true, true, true, true};

// The language texture pack of a language (0..4) and its image counts by image id (a count of 1: one image
// "ID%05d.DDS"; more: numbered images).
const char* GetLanguageTexturePackPath(int language);
std::span<const uint8_t> GetLanguageTextureCounts(int language);
// Loads image id of the current language's pack into a group.
void LoadLanguageTexture(int imageId, TextureGroup* group);

void BootLogoStart(int32_t replay);
// 1 while showing, 0 when done (the images are released then).
int BootLogoStep();

// For tests: the logo position (0..4) and the step (1 fading in, 2 holding, 3 fading out, 4 closing).
int GetBootLogoPosition();
int GetBootLogoStep();

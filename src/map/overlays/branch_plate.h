// The branch plate: a full-screen effect animation with the branch's number, a character image and its own music,
// started by the event layer's plate command, which waits until the plate has ended. While it runs it loads the
// plate's texture set from the language pack, writes the number's digits (kind 0) and the character image into the
// plate's textures, plays BGM 120, lets "Ok" skip ahead and ends with a 60-frame fade to black.
//
// Plate kinds 0..4 and numbers 0..99: anything else is refused (told on standard error) and no plate runs.
// Main thread only.
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics {
class Texture;
}

inline constexpr int32_t kBranchPlateKinds = 5;
inline constexpr int32_t kBranchPlateNumbers = 100;
inline constexpr int32_t kBranchPlateBgm = 120;
// Every image the plate copies (plate textures, digits, character images): 768 x 512 RGBA8.
inline constexpr uint32_t kBranchPlateImageWidth = 768;
inline constexpr uint32_t kBranchPlateImageHeight = 512;

// The running plate. States: 1 load the set and start the effect, 2 wait and write the number and character image,
// 3 copy the character image, 4 request the music, 5 start the effect, 6 playing, 7 fading out, 8 ending.
struct BranchPlate {
    int32_t state = 0;
    int32_t number = 0;
    int32_t character = 0;
    int32_t slot = -1;
    int32_t effectId = 0;
    int32_t kind = 0;
    int32_t wait = 0;
};

// The plate's effect (English adds 6), its texture set (language image id) and the plate texture that receives the
// character image.
int32_t BranchPlateEffectId(int32_t kind, int32_t number, int32_t language);
int32_t BranchPlateTextureSet(int32_t kind, int32_t number);
int32_t BranchPlateCharacterTexture(int32_t kind);

// Starts the plate (state 1) with the character image (language image picture + 7); `unused` is not read.
void StartScenarioTitlePlate(int32_t picture, int32_t unused, int32_t number, int32_t plateKind);
// One frame; 1 while running, 0 once ended (the record is freed) or when none runs.
int32_t UpdateScenarioTitlePlate();
// Copies the number's digit textures into plate textures 4 (units) and 5 (tens, from 10); only for kind 0.
void DrawBranchPlateNumber();
// The running plate; null when none runs.
const BranchPlate* GetBranchPlate();
// Frees a running plate without its fade or music (the soft reset's teardown).
void FreeBranchPlate();

// Copies one texture's pixels into another; false (nothing copied) unless both are 768 x 512 RGBA8.
bool CopyPlateImage(sce::SampleUtil::Graphics::Texture* from, sce::SampleUtil::Graphics::Texture* to);

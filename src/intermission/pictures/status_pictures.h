// Status pictures: the large pictures of characters (whole picture, face, close-up, in numbered variants) and robots
// that scenes, status screens and skins draw. A caller describes what it wants in a picture request every frame; the
// request finds its picture in a small cache of slots or starts loading it through the status-picture pool, and
// draws once the texture exists (until then nothing is drawn and the draw says so; a picture whose load failed is
// never drawn). Whole pictures and close-ups
// nobody asks for are released after 10 idle frames; faces stay until their slot is needed. Character pictures may be
// composed off screen with a backdrop and the layout's decorations and drawn with one alpha and tint.
// Positions are 1920 x 1080 pixels for character pictures and 1280 x 720 for robot pictures unless said otherwise.
#pragma once
#include "intermission/pictures/picture_sets.h"
#include "intermission/scenekit/draw_config.h"

#include <cstdint>

struct RobotObject;

// Request flags.
namespace pictureflag {
inline constexpr uint32_t kLayoutMask = 0x000F;  // 0 none, 1..10 a fixed position and decorations, 11 kind only
inline constexpr uint32_t kKindMask = 0x00F0;
inline constexpr uint32_t kWhole = 0x10;
inline constexpr uint32_t kFace = 0x20;
inline constexpr uint32_t kCloseUp = 0x30;
inline constexpr uint32_t kPlainPath = 0x0100;
inline constexpr uint32_t kLayoutApplied = 0x0200;
inline constexpr uint32_t kAlphaPreset = 0x1000;
inline constexpr uint32_t kBrightnessPreset = 0x2000;
inline constexpr uint32_t kOperation7 = 0x4000;
inline constexpr uint32_t kOperation8 = 0x8000;
inline constexpr uint32_t kOperation12Twice = 0x20000;
inline constexpr uint32_t kOperation12Once = 0x40000;
inline constexpr uint32_t kDefaultChosen = 0x80000;
inline constexpr uint32_t kComposite = 0x100000;
inline constexpr uint32_t kKeepTarget = 0x200000;
// Flags that must agree for two requests to share a slot.
inline constexpr uint32_t kSlotKeyMask = 0xff000fff;
}  // namespace pictureflag

// Options bits of a request (pair[0]).
namespace pictureoption {
inline constexpr int32_t kMirror = 0x1;
inline constexpr int32_t kComposite = 0x2;
inline constexpr int32_t kDecorations = 0x4;
}  // namespace pictureoption

struct PictureSlot {
    int32_t record = -1;  // in the status-picture pool; -1 free
    uint8_t loaded = 0;   // 1 once the placement and geometry are taken
    pelk::DrawConfig request;
    DifRecord dif;
};

inline constexpr int kCharacterPictureSlots = 48;
inline constexpr int kRobotPictureSlots = 4;

// ---- character pictures ----
void SetPictureRequest(pelk::DrawConfig& request, int32_t picture, int32_t variant, uint32_t flags, float x, float y,
                       float depth, float scale, float alpha, float brightness);
void ApplyPictureLayout(pelk::DrawConfig& request, uint32_t flags, float alpha, float brightness);
// 0 when flags are 0; -1 when no slot could be had or it is not loaded yet; else the draw's result.
int DrawCharacterPicture(pelk::DrawConfig& request);
// 0 when a slot exists or was made, -1 otherwise.
int RequestCharacterPicture(pelk::DrawConfig& request);
int DrawFacePicture(int32_t picture, int32_t variant, float x, float y, float depth, float scale, float alpha,
                    float brightness);
int DrawPilotFacePicture(int32_t pilotId, int32_t variant, float x, float y, float depth, float scale, float alpha,
                         float brightness);
int DrawPicture(int32_t picture, int32_t variant, uint32_t flags, float x, float y, float depth, float scale,
                float alpha, float brightness);
int DrawPilotPicture(int32_t pilotId, int32_t variant, uint32_t flags, float x, float y, float depth, float scale,
                     float alpha, float brightness);
int PrefetchPicture(int32_t picture, int32_t variant, uint32_t flags);
int PrefetchPilotPicture(int32_t pilotId, int32_t variant, uint32_t flags);
// Asks for the picture as PrefetchPilotPicture does -> 0 ready to draw, 1 loading, -1 when no slot can be had or
// the picture's load failed (its file missing or not readable; the slot keeps the failure while it is asked for).
int RequestPilotPictureState(int32_t pilotId, int32_t variant, uint32_t flags);
// Where ApplyPictureLayout puts a request of these flags, and 512 x 512.
void GetPictureLayoutOrigin(uint32_t flags, float& x, float& y, float& w, float& h);
// The 16-bit picture number of the pilot's name record; 0 without one.
int32_t GetPilotPictureNumber(int32_t pilotId);
// The flag-conditioned substitute of a picture for a kind, else the picture (low 16 bits).
int32_t SubstitutePictureNumber(int32_t picture, uint32_t kind);
// The scale at which a face (240 pixels wide) fills `width`.
float PictureScaleFromWidth(float width);
// The tint of composited pictures (its three low bytes); white by default.
void SetPictureTint(uint32_t colour);
void ResetPictureTint();

// The slot of a request, made (and its picture requested) when missing; null when none can be had.
PictureSlot* AcquireCharacterPictureSlot(pelk::DrawConfig& request);
// Draws a ready picture record with a slot's configuration off screen with its backdrop and decorations, then onto
// the current target with the configuration's alpha and the tint.
int DrawPictureComposited(int record, const pelk::DrawConfig& config);

// ---- robot pictures ----
// -1 no slot or a failed load (file missing or not readable), 1 not loaded yet, else the pool's draw result.
int DrawRobotPicture(int32_t n, float x, float y, float depth, float scale, float alpha, float colour, bool mirror);
int DrawRobotPictureByFlags(int32_t n, uint32_t flags, float x, float y, float depth, float scale, float alpha,
                            float colour, bool mirror);
// -2 for a null robot or master record.
int DrawStatusImage(const RobotObject* robot, uint32_t flags, float x, float y, float depth, float scale, float alpha,
                    float colour);
int DrawRobotPictureScaled(int32_t n, float x, float y, float depth, float width, float alpha, bool mirror);
// -2 no robot, -1 no slot or a failed load, 1 loading, 0 loaded; asking starts the load.
int IsRobotPictureLoading(const RobotObject* robot);
int IsRobotPictureNumberLoading(int32_t n);
PictureSlot* AcquireRobotPictureSlot(int32_t n);

// ---- start-up, frame and teardown ----
// The set files, then ConvertPictureRows.
void LoadStatusPictureSets();
// The built-in substitution and offset rows from pilot ids to picture numbers (a pilot the master data does not
// hold matches nothing).
void ConvertPictureRows();
void LoadRobotPictureTable();
void LoadFixedImages();
void ReleaseIdlePictureSlots();
void ResetCharacterPictureSlots();
void ResetRobotPictureSlots();
// The intermission resource hooks: sets, robot table and fixed images; idle release and the pools' pump; the
// soft-reset teardown (after the 2D layer released every texture group).
void StartUpStatusPictures();
void UpdateStatusPictures();
void TearDownStatusPictures();

// ---- what the tests read ----
const PictureSlot& CharacterPictureSlot(int i);
const PictureSlot& RobotPictureSlot(int i);
PictureSetTable& GetPictureSetTable();
RobotPictureTable& GetRobotPictureTable();
// The set table, robot table, converted built-in rows, tint and every slot back to their start.
void ResetCharacterPicturesForTest();
void ResetRobotPicturesForTest();

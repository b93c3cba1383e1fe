// The intermission's shared resources and services: the hooks through which the main program starts, pumps and
// resets them, the intermission background, the full-screen fades and the sound wrappers every intermission scene
// uses.
#pragma once

// Start-up, after the other layers: the scene text table, the picture tables and fixed images, the intermission
// flags and the top scene.
int InitImResources();
// Releases what the intermission resources hold for one main-sequence state (the effect contexts of the unit
// rules among them); the main sequence calls it at every change of state.
void ReleaseImResources();
// Every frame, from the main sequence's service list: the picture slots and pools, the top scene's stage package
// poll and the effect backdrop.
void ImFrameServices();
// The soft reset's teardown of the intermission, and its reload at the re-entry.
void ImSoftResetHook();
void ImSoftResetReload();

// The background: effect 15 started once at start-up (a copy of its slot kept, the slot freed); armed once a frame
// by the main sequence, drawn by the first caller of the frame with colour index 0..3 (4 or more: 0; always 2 in
// the final stage).
void StartIntermissionBackgroundEffect();
void ArmIntermissionBackground();
void DrawIntermissionBgAt(int colour);
void DrawIntermissionBg();

// Full-screen fades from opaque black to clear and from clear to opaque black.
int StartFadeFromBlack(int frames);
int StartFadeToBlack(int frames);

// Sound: a BGM by id (the variant is the start-position mode), a BGM stop with fade index 0..3 (500, 1000, 3000,
// 500 ms), a sound effect by cue (-1 plays nothing). Cues: 5 cursor move, 6 refusal, 7 cancel, 18 confirm.
int BgmPlay(int id, int variant);
int BgmStop(int fadeIndex);
void PlaySe(int cue);
inline constexpr int kImSeMove = 5;
inline constexpr int kImSeRefuse = 6;
inline constexpr int kImSeCancel = 7;
inline constexpr int kImSeConfirm = 18;
inline constexpr int kImBgmIntermission = 121;
inline constexpr int kImBgmFactory = 124;

// Loads the scene text table "LT%02d" of a language (-1: the current one). 0 or -1.
int LoadLanguageTextTable(int language, int table);

// The one-time repair of pilot data before the intermission (main-sequence state 63); game flag 48 marks it done.
void RepairPilotDataOnce();

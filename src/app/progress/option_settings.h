// The option settings: the player's choices that the settings windows change and the map, the lists and the music
// read. They live in the progress records (so the save data carries them): the choice bytes in GameProgress's
// option bytes, the game mode in its game-mode byte and the three sound levels in SystemProgress. The windows only
// store the values; their meaning lies with their readers.
#pragma once
#include <cstdint>

// Positions of the choices among GameProgress's sixteen option bytes.
enum class OptionByte : int {
    MusicOption1 = 1,  // the battle music follows the units' music priorities
    MusicOption2 = 2,  // a battle music forced by the event layer is ignored
    PieceDisplay = 3,  // 0 normal, 1 by side, 2 by zoom
    PieceMoveSpeed = 4,  // 0 slow, 1 normal, 2 fast
    CursorMoveStyle = 5,  // 0 along the screen, 1 along the map
    CursorMove = 6,       // 0 scrolls, 1 jumps
    CursorMemory = 7,     // list screens keep their cursors
    QuickCommandMap = 9,  // 0 none .. 4
    ScreenSize = 10,      // the screen-size step 1..10, kept over a new game
    QuickCommandUnit = 11,  // 0 none .. 3
    GridOff = 12,
    AssistanceOff = 14,
};

uint8_t GetOptionByte(OptionByte which);
void SetOptionByte(OptionByte which, int32_t value);

// The game mode: 0 standard, 2 beginner.
uint8_t GetGameModeOption();
void SetGameModeOption(int32_t mode);

// Sound levels 0..9 by channel: 0 voice, 1 effects, 2 music.
inline constexpr int32_t kVolumeLevelMax = 9;
uint8_t GetVolumeLevel(int32_t channel);
void SetVolumeLevel(int32_t channel, int32_t level);

// The status icons that float above a squad's piece, as ten words decided per squad while the frame's sprite list is
// built, copied into its sprite records and read back by the icon pass. Each word is 0 (no icon) or the icon's row
// (the battle count is its own row, from 1 up).
#pragma once
#include <cstdint>

// The map-effect step in which a squad shows its end-of-action mark.
inline constexpr int32_t kEndOfActionStep = 51;

struct StatusIconWords {
    int32_t supportCount = 0;      // remaining support attacks of the leading pilot (sheet B image 0, row - 1)
    int32_t targeting = 0;         // 1..3 by the mode's low bits while a map target is chosen (sheet A image 2)
    int32_t mode = 0;              // 1 (sheet A image 3, row 0)
    int32_t modeBright = 0;        // the mode icon drawn bright, else grey
    int32_t state = 0;             // 1 (sheet B image 1)
    int32_t unused29 = 0;          // always 0
    int32_t unused30 = 0;          // always 0
    int32_t secondState = 0;       // 2 (sheet A image 3, row 1)
    int32_t secondBright = 0;      // the second state icon drawn bright, else grey
    int32_t battleCount = 0;       // the squad's battle counter, 0..10 (sheet A image 8, row = the count)
};

// What the decision reads of a squad and of the frame.
struct SquadIconFacts {
    uint32_t modeWord = 0;         // the map state's second flag word
    uint8_t side = 0;
    uint8_t markNibble = 0;
    bool aboard = false;
    bool isMenuSquad = false;      // the squad of the open command menu
    bool targeting = false;        // a map target selection is open (not while an area weapon is still landing)
    bool showBattleCount = false;  // no event runs and the map sequence is in neither state 16 nor 53
    int32_t battleCounter = 0;     // 0..10
    bool anotherSquadMoving = false;  // the unit-move task moves a squad that is not this one
    bool leaderCanSupport = false;    // the leading unit's pilot is free of status ailment 8
    int32_t leaderSupportAttacks = 0; // its remaining support attacks
};

// The program-wide words of the squad being decided; the icon pass loads each sprite record's words into them.
StatusIconWords& GetStatusIconWords();
void ClearStatusIconWords();
void SetStatusIconWord24(int32_t value);  // support-attack count
void SetStatusIconWord25(int32_t value);  // targeting
void SetStatusIconWord26(int32_t value);  // mode
void SetStatusIconWord27(int32_t value);  // mode bright
void SetStatusIconWord28(int32_t value);  // state
void SetStatusIconWord31(int32_t value);  // second state
void SetStatusIconWord32(int32_t value);  // second state bright
void SetStatusIconWord33(int32_t value);  // battle count
// Decides the words of one squad into the program-wide words and returns them.
const StatusIconWords& SetSquadStatusIcons(const SquadIconFacts& facts);
// Whether a squad with these words and map-effect step shows anything (step 51 shows the end-of-action mark).
bool HasStatusIcons(const StatusIconWords& words, int32_t mapEffectStep);

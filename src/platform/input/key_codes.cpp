/*
 * Translates between SDL scancodes and virtual-key codes with two lookup tables built at compile
 * time. The forward table is filled from runs of consecutive keys plus a list of single rows, and
 * the reverse table is derived from that list and the forward table, so both directions follow
 * from one source. In either table 0 means no key, which works because scancode 0 is SDL's unknown
 * key. Key names start from the reverse table and then ask SDL, so the name follows the current
 * keyboard layout.
 */
#include "platform/input/key_codes.h"

#include <SDL.h>

#include <array>
#include <cstring>

namespace plat::input {
namespace {

// One single-key pair. Several rows may share a virtual key, but a scancode should appear once,
// since a later row overwrites an earlier one in the forward table.
struct ScancodeKey {
    SDL_Scancode scancode;
    uint16_t virtualKey;
};

// Where several scancodes give one virtual key, the first row is the key used for its name.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_NONUSHASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_END, 0x23}, {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_DOWN, 0x28}, {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_ENTER, 0x6C},
    {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_EXECUTE, 0x2B}, {SDL_SCANCODE_HELP, 0x2F}, {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_MUTE, 0xAD}, {SDL_SCANCODE_VOLUMEUP, 0xAF}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_INTERNATIONAL1, 0xE2}, {SDL_SCANCODE_INTERNATIONAL2, 0x15}, {SDL_SCANCODE_INTERNATIONAL3, 0xDC},
    {SDL_SCANCODE_INTERNATIONAL4, 0x1C}, {SDL_SCANCODE_INTERNATIONAL5, 0x1D},
    {SDL_SCANCODE_LANG1, 0x15}, {SDL_SCANCODE_LANG2, 0x19}, {SDL_SCANCODE_LANG5, 0xF3},
    {SDL_SCANCODE_CLEAR, 0x0C},
    {SDL_SCANCODE_LCTRL, 0xA2}, {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_LALT, 0xA4}, {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RCTRL, 0xA3}, {SDL_SCANCODE_RSHIFT, 0xA1}, {SDL_SCANCODE_RALT, 0xA5}, {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_MODE, 0x1F},
    {SDL_SCANCODE_AUDIONEXT, 0xB0}, {SDL_SCANCODE_AUDIOPREV, 0xB1}, {SDL_SCANCODE_AUDIOSTOP, 0xB2},
    {SDL_SCANCODE_AUDIOPLAY, 0xB3}, {SDL_SCANCODE_AUDIOMUTE, 0xAD}, {SDL_SCANCODE_MEDIASELECT, 0xB5},
    {SDL_SCANCODE_MAIL, 0xB4}, {SDL_SCANCODE_CALCULATOR, 0xB7}, {SDL_SCANCODE_COMPUTER, 0xB6},
    {SDL_SCANCODE_AC_SEARCH, 0xAA}, {SDL_SCANCODE_AC_HOME, 0xAC}, {SDL_SCANCODE_AC_BACK, 0xA6},
    {SDL_SCANCODE_AC_FORWARD, 0xA7}, {SDL_SCANCODE_AC_STOP, 0xA9}, {SDL_SCANCODE_AC_REFRESH, 0xA8},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB}, {SDL_SCANCODE_SLEEP, 0x5F},
};

// Letters, digits and function keys are consecutive on both sides, so an offset is enough:
// SDL_SCANCODE_A + 2 gives 0x43, the code of C. Scancodes without a run or a row keep 0.
constexpr std::array<uint16_t, SDL_NUM_SCANCODES> BuildScancodeTable() {
    std::array<uint16_t, SDL_NUM_SCANCODES> table{};
    for (int i = 0; i < 26; ++i) table[SDL_SCANCODE_A + i] = static_cast<uint16_t>(0x41 + i);
    for (int i = 0; i < 9; ++i) table[SDL_SCANCODE_1 + i] = static_cast<uint16_t>(0x31 + i);
    // SDL places 0 after 9, while its virtual key comes before 1, so it cannot be part of the run
    // above. The numeric pad's 0 is a row of the list for the same reason.
    table[SDL_SCANCODE_0] = 0x30;
    for (int i = 0; i < 12; ++i) table[SDL_SCANCODE_F1 + i] = static_cast<uint16_t>(0x70 + i);
    // F13 to F24 need a run of their own because SDL's scancodes for them do not follow F12
    // directly, although the virtual keys do.
    for (int i = 0; i < 12; ++i) table[SDL_SCANCODE_F13 + i] = static_cast<uint16_t>(0x7C + i);
    for (int i = 0; i < 9; ++i) table[SDL_SCANCODE_KP_1 + i] = static_cast<uint16_t>(0x61 + i);
    for (const ScancodeKey& row : kScancodeKeys) table[row.scancode] = row.virtualKey;
    return table;
}

constexpr std::array<uint16_t, SDL_NUM_SCANCODES> kVirtualKeyOfScancode = BuildScancodeTable();

// Indexed by virtual key, so a row with a code above 255 would be out of range and stop the
// compile.
constexpr std::array<uint16_t, 256> BuildReverseTable() {
    std::array<uint16_t, 256> table{};
    // Rows first so that their order decides shared keys; then the ranges, which share nothing.
    for (const ScancodeKey& row : kScancodeKeys) {
        // The first row stays: 0xDC belongs to the backslash key, although two later rows give it
        // too.
        if (table[row.virtualKey] == 0) table[row.virtualKey] = static_cast<uint16_t>(row.scancode);
    }
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const uint16_t vk = kVirtualKeyOfScancode[sc];
        // Adds the runs, such as 0x41 for A, and leaves entries already set by the rows untouched.
        if (vk != 0 && vk < 256 && table[vk] == 0) table[vk] = static_cast<uint16_t>(sc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> kScancodeOfVirtualKey = BuildReverseTable();

}  // namespace

// Takes a plain int, so negative values and values past SDL's last scancode are turned away before
// they index the table.
uint16_t VirtualKeyFromScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return kVirtualKeyOfScancode[static_cast<std::size_t>(scancode)];
}

// Not a full inverse: where keys share a code, going to the virtual key and back gives the first
// key, so SDL_SCANCODE_AUDIOMUTE returns as SDL_SCANCODE_MUTE.
int ScancodeFromVirtualKey(uint16_t virtualKey) {
    return virtualKey < 256 ? kScancodeOfVirtualKey[virtualKey] : 0;
}

bool KeyNameOfVirtualKey(uint16_t virtualKey, std::span<char> out) {
    // An empty buffer has no room even for the terminator written next. From there on, each
    // failure leaves an empty string behind.
    if (out.empty()) return false;
    out[0] = '\0';
    const int scancode = ScancodeFromVirtualKey(virtualKey);
    if (scancode == 0) return false;
    // The key's symbol in the current layout names printable keys ("Ü" on a German layout); before the keyboard
    // is set up, and for keys without a symbol, the physical key's name does.
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    const char* name = key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : "";
    if (name == nullptr || name[0] == '\0') name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    if (name == nullptr || name[0] == '\0') return false;
    const std::size_t length = std::strlen(name);
    // A name that does not fit is refused, not cut, since a cut could split a UTF-8 character.
    // "Left Shift" has 10 bytes and needs room for 11.
    if (length + 1 > out.size()) return false;
    // SDL owns the name and may reuse its storage on a later call, so it is copied at once,
    // terminator included.
    std::memcpy(out.data(), name, length + 1);
    return true;
}

}  // namespace plat::input

/*
 * Turns raw key events into per-frame key state, and input codes into key names. Events set flags,
 * indexed by input code, in two arrays. The frame step copies and clears those flags, applies the
 * key mask and compares them with the keys held in the frame before to get pressed, held and
 * released. One table, built at compile time, maps virtual keys to input codes and is searched
 * backwards to check a code or to find the key behind it. Composition events change their own
 * state at once, without waiting for a frame step.
 */
#include "app/input/keyboard_device.h"

#include "platform/input/key_codes.h"
#include "platform/input/system_cursor.h"

#include <algorithm>

namespace {

// Codes run without a gap from 30 (A) to 205, one key each; 0 marks a virtual key that is not
// tracked, and the mouse codes lie below 30. Key bindings are saved as these numbers, so
// renumbering a key changes what existing saves mean.
constexpr std::array<uint16_t, 256> BuildInputCodeTable() {
    std::array<uint16_t, 256> t{};
    for (int i = 0; i < 26; ++i) t[0x41 + i] = static_cast<uint16_t>(30 + i);   // A-Z
    for (int i = 0; i < 9; ++i) t[0x31 + i] = static_cast<uint16_t>(56 + i);    // 1-9
    t[0x30] = 65;                                                                 // 0
    t[0x1B] = 66;                                                                 // Escape
    for (int i = 0; i < 12; ++i) t[0x70 + i] = static_cast<uint16_t>(67 + i);    // F1-F12
    t[0x0D] = 79;
    t[0x08] = 80;
    t[0x09] = 81;
    t[0x20] = 82;
    constexpr uint8_t kPunctuation[] = {0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
    for (int i = 0; i < 10; ++i) t[kPunctuation[i]] = static_cast<uint16_t>(83 + i);
    t[0x25] = 93;  // arrows: left, right, up, down
    t[0x27] = 94;
    t[0x26] = 95;
    t[0x28] = 96;
    constexpr uint8_t kNavigation[] = {0x24, 0x23, 0x21, 0x22, 0x2D, 0x2E};  // Home, End, PgUp, PgDn, Ins, Del
    for (int i = 0; i < 6; ++i) t[kNavigation[i]] = static_cast<uint16_t>(97 + i);
    for (int i = 0; i < 9; ++i) t[0x61 + i] = static_cast<uint16_t>(103 + i);  // numeric pad 1-9
    t[0x60] = 112;
    constexpr uint8_t kNumericPad[] = {0x6F, 0x6A, 0x6D, 0x6B, 0x6C, 0x6E};
    for (int i = 0; i < 6; ++i) t[kNumericPad[i]] = static_cast<uint16_t>(113 + i);
    // Left Ctrl, Shift and Alt, then the right-hand three, as codes 119 to 124. The generic
    // virtual keys 0x10 to 0x12 have no entry, so the caller has to resolve left and right first.
    constexpr uint8_t kModifiers[] = {0xA2, 0xA0, 0xA4, 0xA3, 0xA1, 0xA5};
    for (int i = 0; i < 6; ++i) t[kModifiers[i]] = static_cast<uint16_t>(119 + i);
    t[0xC0] = 125;
    for (int i = 0; i < 12; ++i) t[0x7C + i] = static_cast<uint16_t>(126 + i);  // F13-F24
    constexpr uint8_t kSystemKeys[] = {0x13, 0x14, 0x0C, 0x15, 0x17, 0x18, 0x19, 0x1C,
                                       0x1D, 0x1E, 0x1F, 0x29, 0x2A, 0x2B, 0x2C, 0x2F};
    for (int i = 0; i < 16; ++i) t[kSystemKeys[i]] = static_cast<uint16_t>(138 + i);
    constexpr uint8_t kWindowsKeys[] = {0x5B, 0x5C, 0x5D, 0x5F, 0x90, 0x91};
    for (int i = 0; i < 6; ++i) t[kWindowsKeys[i]] = static_cast<uint16_t>(154 + i);
    for (int i = 0; i < 18; ++i) t[0xA6 + i] = static_cast<uint16_t>(160 + i);
    t[0xDF] = 178;
    for (int i = 0; i < 6; ++i) t[0xE1 + i] = static_cast<uint16_t>(179 + i);
    // 0xF3 gets 185 + 10 = 195 here, which kInputCodeHalfWidth has to match.
    for (int i = 0; i < 19; ++i) t[0xE9 + i] = static_cast<uint16_t>(185 + i);
    t[0xFD] = 204;
    t[0xFE] = 205;
    return t;
}

constexpr std::array<uint16_t, 256> kInputCodeOfVirtualKey = BuildInputCodeTable();

constexpr int kMaxKeyNameUnits = 63;

bool IsFilteredCharacter(WideChar c) {
    return c == 8 || c == 9 || c == 10 || c == 13 || c == 27 || c == 32;
}

}  // namespace

uint16_t InputCodeOfVirtualKey(uint32_t virtualKey) {
    return virtualKey < 256 ? kInputCodeOfVirtualKey[virtualKey] : 0;
}

bool IsKnownInputCode(uint32_t code) {
    // Zero is settled before the search, which would find it in the untracked entries. A code that
    // nothing produces, such as 20, fails both tests.
    if (code == 0 || (code >= kInputCodeMouseLeft && code <= kInputCodeMouseButton5) || code == kInputCodeWheelDown ||
        code == kInputCodeWheelUp) {
        return true;
    }
    return code < 256 && std::find(kInputCodeOfVirtualKey.begin(), kInputCodeOfVirtualKey.end(), code) !=
                             kInputCodeOfVirtualKey.end();
}

KeyboardDevice::KeyboardDevice() {
    typedChars.reserve(64);
    compositionText.reserve(kMaxCompositionLength + 1);
}

void KeyboardDevice::OnRawKeyboard(uint32_t virtualKey, bool keyUp) {
    if (virtualKey == 255) return;
    if (virtualKey == 0xF4) virtualKey = 0xF3;  // both halves of the half-width/full-width key
    const uint16_t code = InputCodeOfVirtualKey(virtualKey);
    if (code == 0) return;
    (keyUp ? keyUpEvents : keyDownEvents)[code] = 1;
}

void KeyboardDevice::OnChar(WideChar character) {
    if (textInputMode != 0 && !IsFilteredCharacter(character)) typedChars.push_back(character);
}

void KeyboardDevice::OnCompositionStart() {
    ClearComposition();
    composing = 1;
}

void KeyboardDevice::OnComposition(std::u16string_view text, int32_t cursor) {
    if (composing == 0) OnCompositionStart();
    if (text.empty()) return;
    compositionText.clear();
    // A text of 17 units or more is not cut to fit: the whole composition is dropped, in the input
    // method too.
    if (text.size() > kMaxCompositionLength) {
        CancelComposition();
        return;
    }
    compositionText.assign(text);
    compositionCursor = std::max(cursor, 0);
}

void KeyboardDevice::OnCompositionEnd() {
    // The input method has closed the composition already; the key that closed it must not reach the game.
    ClearComposition();
    composing = 0;
    // This reaches only events still waiting for the next frame step; a press already turned into
    // keyPressed stays.
    keyDownEvents[kInputCodeEnter] = 0;
    keyDownEvents[kInputCodeEscape] = 0;
}

void KeyboardDevice::ClearComposition() {
    compositionText.clear();
    compositionCursor = 0;
}

void KeyboardDevice::CancelComposition() {
    ClearComposition();
    composing = 0;
    // Unlike in OnCompositionEnd, the input method still has the composition open and must be
    // told.
    plat::input::CancelComposition();
}

void KeyboardDevice::ReleaseAll() {
    keyDownEvents.fill(0);
    // The next step copies keyHeld into keyHeldPrevious, so a key dropped here does not by itself
    // produce a release.
    keyHeld.fill(0);
    anyKeyPressed = 0;
    anyKeyHeld = 0;
    anyKeyReleased = 0;
}

// A mask lasts until UnmaskKey; ReleaseAll leaves it in place.
void KeyboardDevice::MaskKey(int code) {
    if (code >= 0 && code < 256) keyMasked[static_cast<std::size_t>(code)] = 1;
}

void KeyboardDevice::UnmaskKey(int code) {
    if (code >= 0 && code < 256) keyMasked[static_cast<std::size_t>(code)] = 0;
}

// Down and up have separate flags, so a tap that begins and ends between two steps is not lost: it
// comes out as pressed and released in the same frame, and not held.
void KeyboardDevice::FrameStep() {
    keyHeldPrevious = keyHeld;
    keyHeld.fill(0);
    keyPressed = keyDownEvents;
    keyReleased = keyUpEvents;
    keyDownEvents.fill(0);
    keyUpEvents.fill(0);
    anyKeyPressed = 0;
    anyKeyHeld = 0;
    anyKeyReleased = 0;
    for (std::size_t c = 0; c < 256; ++c) {
        // The events of a masked key are used up as well. If the key is still down after
        // unmasking, its next down event counts as a new press.
        if (keyMasked[c] != 0) {
            keyPressed[c] = 0;
            keyReleased[c] = 0;
            keyHeld[c] = 0;
            keyHeldPrevious[c] = 0;
            continue;
        }
        const bool down = keyPressed[c] != 0;
        // The half-width/full-width key never reports its release: it is up one frame after it went down.
        if ((c == kInputCodeHalfWidth || c == kInputCodeHalfWidth + 1) && keyHeldPrevious[c] != 0 && !down) {
            keyReleased[c] = 1;
        }
        // Further down events of a held key (auto-repeat) are not presses. Down in frame 1,
        // repeated in frame 5 and up in frame 9 gives pressed in 1, held in 1 to 8 and released in
        // 9.
        keyPressed[c] = down && keyHeldPrevious[c] == 0 ? 1 : 0;
        keyHeld[c] = keyReleased[c] == 0 && (keyHeldPrevious[c] != 0 || keyPressed[c] != 0) ? 1 : 0;
        anyKeyPressed |= keyPressed[c];
        anyKeyHeld |= keyHeld[c];
        anyKeyReleased |= keyReleased[c];
    }
}

void KeyboardDevice::SetTextInputMode(bool on) {
    textInputMode = on ? 1 : 0;
    if (!on && composing != 0) CancelComposition();
    typedChars.clear();
    plat::input::SetTextInput(on);
}

void KeyboardDevice::GetKeyName(int code, std::span<char> out) const {
    if (out.empty()) return;
    out[0] = '\0';
    const char* mouseName = nullptr;
    switch (code) {
        case 11: mouseName = "Left MB"; break;
        case 12: mouseName = "Middle MB"; break;
        case 13: mouseName = "Right MB"; break;
        case kInputCodeWheelDown: mouseName = "MouseWheel Down"; break;
        case kInputCodeWheelUp: mouseName = "MouseWheel Up"; break;
        default: break;
    }
    if (mouseName != nullptr) {
        FormatString(out, "%s", mouseName);
        return;
    }
    if (code >= 14 && code <= 18) {
        FormatString(out, "MB %d", code - 10);
        return;
    }
    const auto* it = std::find(kInputCodeOfVirtualKey.begin(), kInputCodeOfVirtualKey.end(), code);
    // Zero would match the first untracked entry, so it is refused. For other codes the position
    // found is the virtual key: code 30 is found at 0x41, the A key.
    if (code <= 0 || it == kInputCodeOfVirtualKey.end()) return;
    const auto virtualKey = static_cast<uint16_t>(it - kInputCodeOfVirtualKey.begin());
    char utf8[256];
    if (!plat::input::KeyNameOfVirtualKey(virtualKey, utf8)) return;
    std::u16string name = Utf8ToUtf16(utf8);
    if (name.size() > kMaxKeyNameUnits) name.resize(kMaxKeyNameUnits);
    CapitaliseKeyName(name.data(), static_cast<int>(name.size()));
    WideToUtf8(out, name.c_str());
}

// The keyboard: key events collected between two frames become the frame's pressed, held and released keys, in the
// input codes 0-255 that key bindings store; typed characters and the input method's composition feed text fields.
//
// The event handlers only collect; FrameStep (run by the input manager once a frame) turns the events into the
// frame's state, so every reader sees the same values for the whole frame. Main thread only.
#pragma once
#include "base/strings.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Input codes of the mouse, which share the code space with the keys.
inline constexpr int kInputCodeMouseLeft = 11;  // 11-15: left, middle, right, button 4, button 5
inline constexpr int kInputCodeMouseButton5 = 15;
inline constexpr int kInputCodeWheelDown = 28;
inline constexpr int kInputCodeWheelUp = 29;

// Input codes of keys that the program names.
inline constexpr int kInputCodeEscape = 66;
inline constexpr int kInputCodeF9 = 75;
inline constexpr int kInputCodeEnter = 79;
inline constexpr int kInputCodeLeftCtrl = 119;
inline constexpr int kInputCodeLeftAlt = 121;
inline constexpr int kInputCodeRightCtrl = 122;
inline constexpr int kInputCodeRightAlt = 124;
inline constexpr int kInputCodeHalfWidth = 195;  // the half-width/full-width key, which reports no key-up

// The input code of a virtual key (0 = not tracked).
uint16_t InputCodeOfVirtualKey(uint32_t virtualKey);

// Whether any key or mouse input produces `code` (0, "no input", counts as valid).
bool IsKnownInputCode(uint32_t code);

// Longest composition the text field takes, in UTF-16 units.
inline constexpr std::size_t kMaxCompositionLength = 16;

class KeyboardDevice {
public:
    KeyboardDevice();

    // A key went down or up (virtual key, left/right and numeric pad resolved).
    void OnRawKeyboard(uint32_t virtualKey, bool keyUp);
    // A typed character (one UTF-16 unit); kept only in text mode, without control characters and spaces.
    void OnChar(WideChar character);
    // The input method opened, changed or closed its composition.
    void OnCompositionStart();
    void OnComposition(std::u16string_view text, int32_t cursor);
    void OnCompositionEnd();

    void ClearComposition();
    // Clears the composition and throws it away in the input method.
    void CancelComposition();

    // Every key reads as up from the next frame step on (focus changes).
    void ReleaseAll();
    void MaskKey(int code);
    void UnmaskKey(int code);
    void FrameStep();
    // Text fields turn text mode on while they are open; always empties typedChars.
    void SetTextInputMode(bool on);
    // Display name of an input code in UTF-8 ("Left shift", "Left MB"); empty when no key has the code.
    void GetKeyName(int code, std::span<char> out) const;

    std::array<uint8_t, 256> keyDownEvents{};
    std::array<uint8_t, 256> keyUpEvents{};
    std::array<uint8_t, 256> keyHeld{};
    std::array<uint8_t, 256> keyHeldPrevious{};
    std::array<uint8_t, 256> keyPressed{};
    std::array<uint8_t, 256> keyReleased{};
    std::array<uint8_t, 256> keyMasked{};
    uint8_t anyKeyPressed = 0;
    uint8_t anyKeyHeld = 0;
    uint8_t anyKeyReleased = 0;
    uint8_t textInputMode = 0;
    std::u16string typedChars;  // read and cleared by the text field
    uint8_t composing = 0;
    int32_t compositionCursor = 0;
    std::u16string compositionText;
};

// The keyboard singleton, created on first use (input_devices.h).
KeyboardDevice& GetKeyboardDevice();

// The input manager: windows ask it about actions, never about devices. Once a frame it steps the keyboard, the
// mouse and the pads, picks the device family the player is using and turns that family's bindings into three
// 56-bit sets: held, triggered (pressed this frame) and repeated (auto-repeat pulses for menu cursors).
//
// Keyboard binding 1 of every action can be changed and is saved (a 141-byte block); pad bindings are fixed,
// except that confirm and cancel swap on XInput pads by user-interface language. Main thread only.
#pragma once
#include "app/input/ease_out_anim.h"
#include "app/input/input_actions.h"
#include "app/input/xinput_pads.h"

#include <array>
#include <cstdint>
#include <span>

enum class InputDeviceFamily : int32_t {
    KeyboardMouse = 0,
    PadPS4 = 1,
    PadXInput = 2,
    SteamGeneric = 3,      // Steam Controller or generic gamepad
    SteamSwitch = 4,       // Switch Pro controller
    SteamPlayStation = 5,  // PS4 or PS3 controller
    SteamXbox = 6,         // Xbox 360 or Xbox One controller
    NoInput = 8,           // only a candidate inside the update
};

inline constexpr int kInputBitCount = 56;
inline constexpr std::size_t kKeyBindingBlockSize = 3 * kInputActionCount;  // 141 bytes

class InputManager {
public:
    InputManager();

    // Once a frame, dt in seconds.
    void Update(float dt);

    // Queries about action bit 0-55. Each marks the bit as consulted (chords are only looked for among consulted
    // actions) and answers false while input is disabled. A bit above 55 throws std::out_of_range.
    bool IsHeld(int bit);
    bool IsTriggered(int bit);
    bool IsRepeated(int bit);

    // False: nothing reacts to input for the rest of the frame (the mouse too); the next update enables it again.
    void SetEnabled(bool on);
    // Switches the mouse alone off or on (here and in the mouse record), as a pop-up that has taken the frame's
    // closing input does for the screens behind it; the next update enables it again.
    void SetMouseInputEnabled(bool on);

    // Binding 1 of an action (outputs untouched for an action above 46).
    void GetKeyboardBinding(int action, int32_t& first, int32_t& second) const;
    void GetPadBindingXInput(int action, int32_t& first, int32_t& second) const;
    void GetPadBindingPS4(int action, int32_t& first, int32_t& second) const;
    // Replaces keyboard binding 1 (ignored for an action above 46).
    void SetKeyboardBinding(int action, int32_t first, int32_t second);

    // Keyboard binding 1 of every action as 47 records {action, first, second}, codes cut to one byte. False when
    // `out` is shorter than 141 bytes.
    bool ExportKeyBindings(std::span<uint8_t> out) const;
    // Reads a block written by ExportKeyBindings (from save data). A record whose first byte is not its action
    // number is skipped; one that names an input code no key or mouse input has gets the action's default
    // binding. Records beyond the end of `in` are skipped.
    void ImportKeyBindings(std::span<const uint8_t> in);

    // Swapped: A confirms and B cancels on XInput pads (every language but Japanese).
    void SetConfirmCancelSwap(bool swapped);

    std::array<InputAction, kInputActionCount> actions;
    InputDeviceFamily activeFamily = InputDeviceFamily::KeyboardMouse;
    uint64_t held = 0;
    uint64_t heldPrevious = 0;
    uint64_t triggered = 0;
    uint64_t repeated = 0;
    uint64_t consulted = 0;
    StickValue leftStick;   // negative y up, except for the Steam families (as Steam Input reports)
    StickValue rightStick;
    uint8_t enabled = 0;
    uint8_t mouseEnabled = 1;
    float repeatDelay = 0.4f;
    float repeatInterval = 0.2f;
    std::array<float, kInputBitCount> repeatTimer{};
    EaseOutAnim<float, float> wheelEase;
    uint8_t wheelEasing = 0;
    int32_t steamActionSet = 0;
    uint8_t confirmCancelSwapped = 0;

private:
    struct InputReading {
        bool held;
        bool pressed;  // went down this frame (a mouse button: released after a short click)
    };
    InputReading ReadInput(uint32_t input) const;
    const uint32_t (*Bindings(int action) const)[2];
    void ChooseFamily();
    void CollectChords();
    bool InChordList(uint32_t input) const;
    void EvaluateActions();
    void UpdateSticks(float dt);
    void UpdateSyntheticBits();
    void UpdateRepeat(float dt);

    // Inputs of the chords held this frame among the consulted actions.
    std::array<uint32_t, kInputActionCount * 4> chordInputs_{};
    int chordInputCount_ = 0;
};

// The input manager singleton, created on first use (input_devices.h).
InputManager& GetInputManager();
// GetInputManager().SetMouseInputEnabled(on).
void SetMouseInputEnabled(bool on);

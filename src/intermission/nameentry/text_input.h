// The name text input behind every name the player types (the protagonist's three names and the platoon name).
// Inside the platform's big-picture mode the platform's gamepad text dialog takes the text; otherwise the program
// edits it itself from the keyboard device's typed characters, input-method composition and editing keys and shows
// it with a caret in general dialog 8. A confirmed text is run through the name filter; a refused or cancelled text
// falls back to the value the input started from. Every text buffer holds at most 127 bytes of whole UTF-8
// characters and is always terminated. Main thread only.
#pragma once
#include "platform/store/store.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace NameEntry {

inline constexpr std::size_t kTextBufferSize = 128;

// Fields of the limits table.
inline constexpr int kFieldFamilyName = 0;
inline constexpr int kFieldGivenName = 1;
inline constexpr int kFieldNickname = 2;
inline constexpr int kFieldPlatoonName = 3;

// States of the input.
inline constexpr int32_t kInputOpening = 0;
inline constexpr int32_t kInputOpen = 1;
inline constexpr int32_t kInputConfirmed = 2;
inline constexpr int32_t kInputCancelled = 4;
inline constexpr int32_t kInputClosed = 5;
// PollTextInput's answer after the filter refused the confirmed text (also the refusal's result code).
inline constexpr int32_t kInputRefused = -1;

// Maximum characters of a field (0..3) in a language (0..4). A negative language takes the Japanese row when the
// content-variant flag is 1, else the English row.
int32_t MaxNameCharacters(int language, int field, uint8_t contentVariant);

// Characters that the blanked copy turns into blanks: ASCII and Latin-1 punctuation, U+2000-U+206F,
// U+3000-U+303F and the full-width punctuation U+FF01-FF0F, FF1A-FF20, FF3B-FF40, FF5B-FF65.
bool IsNamePunctuation(char16_t c);

// Copies text into a 128-byte buffer: at most 127 bytes of whole characters, terminated.
void CopyNameText(std::array<char, kTextBufferSize>& buffer, std::string_view text);

// The platform's gamepad text dialog, as the name input uses it. The game's store reports no big-picture mode;
// tests install their own.
class GamepadTextStore {
public:
    virtual ~GamepadTextStore() = default;
    virtual bool IsBigPictureMode() = 0;
    // Shows the dialog (normal input, single line): true when it is up.
    virtual bool ShowGamepadTextInput(const char* description, uint32_t maxCharacters, const char* existing) = 0;
    virtual uint32_t GetEnteredGamepadTextLength() = 0;
    // Copies the entered text (terminated) into `out`; false when there is none.
    virtual bool GetEnteredGamepadTextInput(char* out, uint32_t size) = 0;
};
GamepadTextStore& GetGamepadTextStore();
// Null restores the game's store.
void SetGamepadTextStore(GamepadTextStore* store);

// One step of a general dialog of the name entry (style 8 for the text being edited, style 0 for the refusal
// message) with one or two lines, no default answer, run now: 0 decide, 1 back, -1 while it stays open. Tests
// replace it; null restores it.
using NameDialogStep = int (*)(int style, const char* line1, const char* line2);
void SetNameDialogStep(NameDialogStep step);
int RunNameDialogStep(int style, const char* line1, const char* line2);

// The four text buffers of the input.
class ImePrimer {
public:
    virtual ~ImePrimer() = default;
    std::array<char, kTextBufferSize> title{};
    std::array<char, kTextBufferSize> startingValue{};
    std::array<char, kTextBufferSize> text{};
    std::array<char, kTextBufferSize> blanked{};
    uint64_t enteredLength = 0;
};

// The editor over the keyboard device and the gamepad dialog.
class ImeDialogWrapper : public ImePrimer {
public:
    // The handler of the platform's dismiss callback (714).
    void OnGamepadTextDismissed(const plat::store::GamepadTextInputDismissed& record);

    // Registered with the platform's callback pump for the input's lifetime (so from the name scene's construction
    // to its destruction).
    plat::store::Callback<ImeDialogWrapper, plat::store::GamepadTextInputDismissed> dismissCallback{
        this, &ImeDialogWrapper::OnGamepadTextDismissed};

    uint8_t gamepadShown = 0;
    uint8_t gamepadDismissed = 0;
    int32_t state = kInputClosed;
    int32_t caret = -1;           // UTF-16 units; -1 before the first edit
    int32_t insertPosition = -1;  // where a finished composition goes; -1 when none is pending
    uint64_t maximum = 0;
};

// The base of the name scenes: the input and its result code (5, or -1 after a refusal until the owner handles it).
class NamePrimer {
public:
    NamePrimer();
    virtual ~NamePrimer();
    NamePrimer(const NamePrimer&) = delete;
    NamePrimer& operator=(const NamePrimer&) = delete;

    virtual void DrawPicture() {}
    virtual void DrawMenu() {}
    virtual void Operation3() {}
    virtual void Operation4() {}
    virtual void Operation5() {}

    void OpenTextInput(const char* title, const char* startingValue, const char* initialText, int field);
    // Once a frame: 1 open, 2 accepted (the result in input.text), 4 cancelled, -1 refused, 5 closed and idle,
    // 0 for a confirm that arrived while the editor was not running.
    int32_t PollTextInput();
    // 4 when the input had been cancelled, else 0.
    int32_t Close();

    ImeDialogWrapper input;
    int32_t resultCode = kInputClosed;

private:
    int32_t EditStep();
    void EditFromKeyboard(std::u16string& text);
    void BuildDisplayLine(const std::u16string& text, bool composing, std::array<char, kTextBufferSize>& line);
};

}  // namespace NameEntry

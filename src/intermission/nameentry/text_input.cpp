// The name text input: the keyboard editor, the gamepad dialog path, the filter on confirm.
#include "intermission/nameentry/text_input.h"

#include "app/input/input_devices.h"
#include "app/input/keyboard_device.h"
#include "app/progress/game_progress.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "intermission/nameentry/name_filter.h"
#include "platform/store/store.h"
#include "ui/dialogs/general_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace NameEntry {
namespace {

// Maximum characters by language (rows) and field (columns).
constexpr int32_t kNameLimits[5][4] = {
    {8, 8, 6, 8},    // Japanese
    {8, 8, 10, 18},  // English
    {8, 8, 6, 8},    // Korean
    {8, 8, 6, 8},    // Chinese
    {8, 8, 6, 8},    // Chinese
};

// Virtual keys of the editing keys.
constexpr uint32_t kVirtualKeyBackspace = 0x08;
constexpr uint32_t kVirtualKeyEnd = 0x23;
constexpr uint32_t kVirtualKeyHome = 0x24;
constexpr uint32_t kVirtualKeyLeft = 0x25;
constexpr uint32_t kVirtualKeyRight = 0x27;
constexpr uint32_t kVirtualKeyDelete = 0x2E;

// One byte of the 128 is kept for the terminator, so a text can fill at most 127.
constexpr std::size_t kMaxTextBytes = kTextBufferSize - 1;

// Sound cues of the text dialog's decide and back.
constexpr int kDialogDecideCue = 18;
constexpr int kDialogBackCue = 7;

class PlatformGamepadTextStore : public GamepadTextStore {
public:
    // Without the store's utilities the answer is false, which sends the input down the keyboard
    // path.
    bool IsBigPictureMode() override {
        plat::store::Utils* utils = plat::store::GetUtils();
        return utils != nullptr && utils->IsBigPictureMode();
    }
    // The local platform has no gamepad text dialog (it is never in big-picture mode).
    bool ShowGamepadTextInput(const char*, uint32_t, const char*) override { return false; }
    uint32_t GetEnteredGamepadTextLength() override { return 0; }
    bool GetEnteredGamepadTextInput(char*, uint32_t) override { return false; }
};

PlatformGamepadTextStore g_platformStore;
// Kept non-null by SetGamepadTextStore, which swaps null for the built-in store. An installed
// store is not owned here and must outlive its use.
GamepadTextStore* g_store = &g_platformStore;

// The line count follows from whether line2 is null, not from its content: an empty string still
// makes a two-line dialog.
int GeneralDialogStep(int style, const char* line1, const char* line2) {
    return OpenGeneralDialog(style, line1, line2, nullptr, nullptr, -1, 1, line2 != nullptr ? 2 : 1,
                             kDialogDecideCue, kDialogBackCue, 0, 0, 0);
}
NameDialogStep g_dialogStep = &GeneralDialogStep;

// keyPressed is indexed by input code, so the virtual key has to be translated first.
bool Pressed(const KeyboardDevice& keyboard, uint32_t virtualKey) {
    return keyboard.keyPressed[InputCodeOfVirtualKey(virtualKey)] != 0;
}

void CopyWide(std::array<char, kTextBufferSize>& buffer, const std::u16string& text) {
    CopyNameText(buffer, Utf16ToUtf8(text));
}

// The text with every punctuation character replaced by a blank, as the filter reads it.
std::u16string Blanked(std::u16string text) {
    // Each UTF-16 unit is replaced one for one, so the length in units stays the same, but the
    // UTF-8 form can shrink: U+3000 takes three bytes and its blank takes one.
    for (char16_t& c : text) {
        if (IsNamePunctuation(c)) c = u' ';
    }
    return text;
}

}  // namespace

// An unknown field or language gives 0, and with a maximum of 0 the keyboard editor takes no
// characters. OpenTextInput passes 0 as contentVariant, so there a negative language uses the
// English row, for example 18 characters for field 3.
int32_t MaxNameCharacters(int language, int field, uint8_t contentVariant) {
    if (field < 0 || field > 3) {
        return 0;
    }
    if (language < 0) {
        language = contentVariant == 1 ? 0 : 1;
    }
    if (language > 4) {
        return 0;
    }
    return kNameLimits[language][field];
}

// Letters, digits and the plain ASCII blank are not punctuation. The gaps between the ASCII ranges
// and between the full-width ranges leave out digits and letters: 0x30 to 0x39 and U+FF10 to
// U+FF19 both pass through unchanged.
bool IsNamePunctuation(char16_t c) {
    if (c < 0x80) {
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    }
    if (c >= 0xA1 && c <= 0xBF) {
        return true;
    }
    // The multiplication and division signs sit among the accented Latin-1 letters, so they are
    // tested one by one.
    if (c == 0xD7 || c == 0xF7) {
        return true;
    }
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
           (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
}

// The text needs no terminator of its own, but it must not overlap the buffer, because memcpy does
// the copy. A character that would straddle the 127-byte limit is left out whole.
void CopyNameText(std::array<char, kTextBufferSize>& buffer, std::string_view text) {
    std::size_t size = utf8::WholeCharacterPrefix(text.data(), text.size(), kMaxTextBytes);
    std::memcpy(buffer.data(), text.data(), size);
    buffer[size] = '\0';
}

GamepadTextStore& GetGamepadTextStore() { return *g_store; }
void SetGamepadTextStore(GamepadTextStore* store) { g_store = store != nullptr ? store : &g_platformStore; }
void SetNameDialogStep(NameDialogStep step) { g_dialogStep = step != nullptr ? step : &GeneralDialogStep; }
int RunNameDialogStep(int style, const char* line1, const char* line2) { return g_dialogStep(style, line1, line2); }

// Stores the outcome for EditStep, which hands it on at the next poll. If the entered text cannot
// be fetched, the state is still confirmed and the text keeps the value it was opened with.
// Cancelling leaves the text alone here, since PollTextInput puts the starting value back.
void ImeDialogWrapper::OnGamepadTextDismissed(const plat::store::GamepadTextInputDismissed& record) {
    if (record.submitted) {
        state = kInputConfirmed;
        enteredLength = GetGamepadTextStore().GetEnteredGamepadTextLength();
        std::array<char, kTextBufferSize> entered{};
        if (GetGamepadTextStore().GetEnteredGamepadTextInput(entered.data(), kTextBufferSize)) {
            entered.back() = '\0';
            // The smaller of the reported length and the terminated length is taken, so neither a
            // terminator nor the bytes behind it get into the name.
            std::size_t length = std::min<std::size_t>(enteredLength, std::strlen(entered.data()));
            CopyNameText(text, std::string_view(entered.data(), length));
        }
        // The gamepad's text is filtered as the keyboard's is.
        CopyWide(blanked, Blanked(Utf8ToUtf16(text.data())));
    } else {
        state = kInputCancelled;
    }
    gamepadDismissed = 1;
}

NamePrimer::NamePrimer() {
    input.title[0] = '\0';
    input.startingValue[0] = '\0';
    input.state = kInputClosed;
    resultCode = kInputClosed;
    ReserveWordLists();
}

NamePrimer::~NamePrimer() = default;

// Starts an input; the strings are copied, and null counts as empty. initialText is what the
// player begins editing, while startingValue is what a cancel or refusal restores, so the two may
// differ. The caret of -1 makes the first edit put it behind the last character.
void NamePrimer::OpenTextInput(const char* title, const char* startingValue, const char* initialText, int field) {
    input.state = kInputOpening;
    CopyNameText(input.title, title != nullptr ? title : "");
    CopyNameText(input.startingValue, startingValue != nullptr ? startingValue : "");
    input.blanked[0] = '\0';
    CopyNameText(input.text, initialText != nullptr ? initialText : "");
    input.enteredLength = 0;
    input.caret = -1;
    input.insertPosition = -1;
    input.gamepadShown = 0;
    input.gamepadDismissed = 0;
    input.maximum = static_cast<uint64_t>(MaxNameCharacters(GetSystemProgress().language, field, 0));
    input.state = kInputOpen;
    GamepadTextStore& store = GetGamepadTextStore();
    // In big-picture mode the platform's dialog collects the text, so the keyboard is not switched
    // to text input.
    if (store.IsBigPictureMode()) {
        input.gamepadShown = store.ShowGamepadTextInput(input.title.data(), static_cast<uint32_t>(input.maximum),
                                                        input.text.data())
                                 ? 1
                                 : 0;
        return;
    }
    if (KeyboardDevice* keyboard = ExistingInputDevices().keyboard) {
        keyboard->SetTextInputMode(true);
    }
}

// Applies one frame of typing and editing keys to the text, which EditStep then writes back. The
// keyboard must exist; EditStep checks that before calling.
void NamePrimer::EditFromKeyboard(std::u16string& text) {
    KeyboardDevice& keyboard = *ExistingInputDevices().keyboard;
    const auto maximum = static_cast<std::size_t>(input.maximum);
    if (input.caret < 0) {
        input.caret = static_cast<int32_t>(text.size());
    }
    // Typed characters, while there is room; what does not fit is dropped.
    if (text.size() < maximum) {
        for (char16_t c : keyboard.typedChars) {
            if (text.size() >= maximum) {
                break;
            }
            // The first character of a finished composition goes where the composition was
            // displayed, and the rest follow the caret. With "ABCD" and a pending position of 2,
            // typing "XY" puts X at 2, clears the position, puts Y at 3 and gives "ABXYCD" with
            // the caret at 4.
            if (input.insertPosition >= 0) {
                input.caret = input.insertPosition;
                input.insertPosition = -1;
            }
            std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(input.caret), text.size());
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
            input.caret = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(input.caret) + 1,
                                                                     text.size()));
        }
        keyboard.typedChars.clear();
    }
    // During a composition the editing keys belong to the input method, so Backspace or an arrow
    // must not change the text underneath.
    if (keyboard.composing != 0) {
        return;
    }
    auto caret = static_cast<std::size_t>(std::min<int32_t>(input.caret, static_cast<int32_t>(text.size())));
    if (Pressed(keyboard, kVirtualKeyBackspace)) {
        if (caret > 0) {
            text.erase(caret - 1, 1);
            --caret;
            // Characters left in the queue because the text was full are discarded, or they could
            // fill the room this deletion has just made.
            keyboard.typedChars.clear();
        }
    } else if (Pressed(keyboard, kVirtualKeyDelete)) {
        if (caret < text.size()) {
            text.erase(caret, 1);
        }
    }
    // Movement follows deletion and works on the updated caret. Backspace and Left in one frame on
    // "ABC" with the caret at 3 give "AB" with the caret at 1. When several movement keys are
    // down, the first one tested wins.
    if (Pressed(keyboard, kVirtualKeyLeft)) {
        if (caret > 0) --caret;
    } else if (Pressed(keyboard, kVirtualKeyRight)) {
        if (caret < text.size()) ++caret;
    } else if (Pressed(keyboard, kVirtualKeyEnd)) {
        caret = text.size();
    } else if (Pressed(keyboard, kVirtualKeyHome)) {
        caret = 0;
    }
    input.caret = static_cast<int32_t>(caret);
}

// Builds the line for display alone; the edited text stays as it is. While composing it also
// records where the finished characters are to be inserted, which EditFromKeyboard uses later.
void NamePrimer::BuildDisplayLine(const std::u16string& text, bool composing,
                                  std::array<char, kTextBufferSize>& line) {
    const KeyboardDevice& keyboard = *ExistingInputDevices().keyboard;
    std::u16string composition = composing ? keyboard.compositionText : std::u16string();
    auto shownCaret = static_cast<std::size_t>(std::max(input.caret, 0));
    std::size_t at = std::min(shownCaret, text.size());
    if (composing) {
        input.insertPosition = static_cast<int32_t>(at);
    }
    // A composition too long for the line is shortened from its end.
    for (;;) {
        std::u16string shown = text;
        std::size_t caretAt = shownCaret;
        if (!composition.empty()) {
            shown.insert(at, u"\\c5" + composition + u"\\c0");
            // The 3 skips the opening colour code, which is three units long. For text "AB", caret
            // 1, composition "xy" and composition cursor 2, the bar goes to 1 + 2 + 3 = 6, right
            // behind the y.
            caretAt = shownCaret + static_cast<std::size_t>(std::max(keyboard.compositionCursor, 0)) + 3;
        }
        shown.insert(std::min(caretAt, shown.size()), u"|");
        std::string bytes = Utf16ToUtf8(shown);
        if (bytes.size() <= kMaxTextBytes || composition.empty()) {
            CopyNameText(line, bytes);
            return;
        }
        // Shortens the local copy by one unit per pass, so the loop ends at the latest when the
        // composition is empty.
        composition.pop_back();
    }
}

// Advances the input by one frame and returns its state. While the gamepad dialog is up the
// keyboard editor does not run; once the dialog is dismissed, the state set by the handler is
// returned and both flags are cleared.
int32_t NamePrimer::EditStep() {
    if (input.gamepadShown != 0) {
        if (input.gamepadDismissed != 0) {
            input.gamepadShown = 0;
            input.gamepadDismissed = 0;
        }
        return input.state;
    }
    if (input.state == kInputOpen) {
        std::u16string text = Utf8ToUtf16(input.text.data());
        std::array<char, kTextBufferSize> line{};
        KeyboardDevice* keyboard = ExistingInputDevices().keyboard;
        bool composing = keyboard != nullptr && keyboard->composing != 0;
        if (keyboard != nullptr) {
            EditFromKeyboard(text);
            CopyWide(input.text, text);
            CopyWide(input.blanked, Blanked(text));
            // Counts the bytes of the blanked copy, so a text made up of punctuation still has a
            // length and can be confirmed; the filter then judges it.
            input.enteredLength = std::strlen(input.blanked.data());
            BuildDisplayLine(text, composing, line);
        }
        int answer = g_dialogStep(kDialogTextEntry, input.title.data(), line.data());
        // Deciding on an empty text leaves the input open. Decide and back are both ignored while
        // composing, as those presses may be meant for the input method.
        if (answer == 0 && input.enteredLength != 0 && !composing) {
            input.state = kInputConfirmed;
            return kInputConfirmed;
        }
        if (answer == 1 && !composing) {
            input.state = kInputCancelled;
        }
    }
    // A confirm made in the editor has already returned above. One found here, such as from a
    // dismissal with no gamepad dialog marked as shown, is reported as 0 instead of being
    // accepted.
    if (input.state == kInputConfirmed) {
        input.state = kInputOpening;
        return 0;
    }
    return input.state;
}

int32_t NamePrimer::PollTextInput() {
    int32_t r = EditStep();
    if (r == kInputConfirmed) {
        std::string normalised;
        // The filter judges the blanked copy, but an accepted name is read from input.text and so
        // keeps its punctuation.
        NormaliseText(input.blanked.data(), normalised);
        if (IsNameAccepted(normalised, GetSystemProgress().language)) {
            Close();
            return kInputConfirmed;
        }
        // This copy has to come before Close, which empties startingValue for a confirmed or
        // cancelled input.
        std::memcpy(input.text.data(), input.startingValue.data(), kTextBufferSize);
        Close();
        // Set after Close, because Close resets the result code to closed.
        resultCode = kInputRefused;
        return kInputRefused;
    }
    if (r == kInputCancelled) {
        std::memcpy(input.text.data(), input.startingValue.data(), kTextBufferSize);
        Close();
        return kInputCancelled;
    }
    return r;
}

// Ends the input and leaves input.text in place for the owner to read. The answer depends on the
// state on entry, so the state is overwritten last. The word lists are cleared after a cancel but
// not after a confirm.
int32_t NamePrimer::Close() {
    resultCode = kInputClosed;
    int32_t answer = 0;
    if (input.state == kInputConfirmed) {
        input.title[0] = '\0';
        input.startingValue[0] = '\0';
    } else if (input.state == kInputCancelled) {
        ClearWordLists();
        input.title[0] = '\0';
        input.startingValue[0] = '\0';
        answer = kInputCancelled;
    }
    if (KeyboardDevice* keyboard = ExistingInputDevices().keyboard) {
        keyboard->SetTextInputMode(false);
    }
    input.state = kInputClosed;
    return answer;
}

}  // namespace NameEntry

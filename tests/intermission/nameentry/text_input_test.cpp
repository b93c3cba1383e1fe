// The name text input over synthetic SDL text, editing and key events: typed characters against the maximum, the
// editing keys, the composition in the display line, decide and back, the filter on confirm, the limits table and
// the gamepad dialog path with a fake store.
#include "app/progress/game_progress.h"
#include "intermission/nameentry/name_filter.h"
#include "intermission/nameentry/text_input.h"
#include "support/word_list_fixture.h"
#include "support/input_fixture.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace NameEntry;

// Returned by FakeDialog on every step until a test changes it: -1 leaves the input open, 0
// decides and 1 goes back. SetUp resets it, while g_title and g_line keep what the last step
// passed.
int g_answer = -1;
std::string g_title;
std::string g_line;

// Stands in for the dialog step that the input calls while polling. It copies both strings, so a
// test can check the drawn line after the poll has returned; the caret shows in it as "|".
int FakeDialog(int style, const char* title, const char* line) {
    EXPECT_EQ(style, 8);
    g_title = title;
    g_line = line;
    return g_answer;
}

class TextInputTest : public testsupport::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        savedLanguage_ = GetSystemProgress().language;
        GetSystemProgress().language = 1;  // English: family name 8 characters, platoon name 18
        SetNameDialogStep(&FakeDialog);
        g_answer = -1;
        ClearWordLists();
        // Fills the dictionary that the lists are loaded from. ClearWordLists empties only the
        // loaded lists, so TearDown has to clear the dictionary separately.
        testsupport::InstallWordLists({"bad"}, {"bad boy"});
    }
    void TearDown() override {
        SetNameDialogStep(nullptr);
        // The store is a local of the test body, so its pointer must not stay registered for the
        // tests that follow.
        SetGamepadTextStore(nullptr);
        GetSystemProgress().language = savedLanguage_;
        ClearWordLists();
        GetWordListDictionary().Clear(true);
        InputFixture::TearDown();
    }

    // One frame with a key pressed (released again after the frame).
    int32_t PollWithKey(SDL_Scancode key) {
        Key(key, true);
        Frame();
        // The result belongs to the frame in which the key went down. The release gets a frame of
        // its own without a poll, so the next call can press the same key afresh; typed characters
        // still waiting survive that frame.
        int32_t r = primer.PollTextInput();
        Key(key, false);
        Frame();
        return r;
    }
    int32_t Poll() {
        // The frame runs first so that text and editing events queued by the test reach the
        // keyboard state before the input reads it.
        Frame();
        return primer.PollTextInput();
    }
    std::string EditText() const { return primer.input.text.data(); }

    NamePrimer primer;
    uint8_t savedLanguage_ = 0;
};

TEST_F(TextInputTest, TypingPastTheMaximumDropsTheRest) {
    // Seven of eight places are taken, so "x" fits while "y" and "z" are discarded rather than
    // kept for a later step.
    primer.OpenTextInput("Title", "Start", "abcdefg", kFieldFamilyName);
    EXPECT_EQ(primer.input.maximum, 8u);
    InputFixture::Text("xyz");
    EXPECT_EQ(Poll(), kInputOpen);
    EXPECT_EQ(EditText(), "abcdefgx");
    EXPECT_TRUE(Keyboard().typedChars.empty());
    EXPECT_EQ(g_title, "Title");
    EXPECT_EQ(g_line, "abcdefgx|");
}

TEST_F(TextInputTest, AtTheMaximumBackspaceEmptiesTheQueueWhileDeleteLetsTheNextCharacterIn) {
    primer.OpenTextInput("T", "S", "abcdefgh", kFieldFamilyName);
    // Moves the caret to the front. Delete then removes "a", and the waiting "x" goes in before
    // "b" on the next step, which fills the text to eight again.
    EXPECT_EQ(PollWithKey(SDL_SCANCODE_HOME), kInputOpen);
    InputFixture::Text("x");
    EXPECT_EQ(PollWithKey(SDL_SCANCODE_DELETE), kInputOpen);
    EXPECT_EQ(EditText(), "bcdefgh");
    EXPECT_EQ(Keyboard().typedChars, u"x");  // waited: the text was full when the step began
    EXPECT_EQ(Poll(), kInputOpen);
    EXPECT_EQ(EditText(), "xbcdefgh");
    EXPECT_EQ(g_line, "x|bcdefgh");

    InputFixture::Text("y");
    EXPECT_EQ(PollWithKey(SDL_SCANCODE_BACKSPACE), kInputOpen);
    EXPECT_EQ(EditText(), "bcdefgh");
    EXPECT_TRUE(Keyboard().typedChars.empty());
    // A further step shows that "y" was dropped and not merely delayed, although seven characters
    // now leave room for it.
    EXPECT_EQ(Poll(), kInputOpen);
    EXPECT_EQ(EditText(), "bcdefgh");
}

TEST_F(TextInputTest, CaretKeysStopAtBothEnds) {
    primer.OpenTextInput("T", "S", "ab", kFieldFamilyName);
    // Opening puts the caret behind the initial text, so Delete finds nothing to remove.
    PollWithKey(SDL_SCANCODE_DELETE);  // at the end: nothing
    EXPECT_EQ(EditText(), "ab");
    PollWithKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(g_line, "ab|");
    PollWithKey(SDL_SCANCODE_LEFT);
    EXPECT_EQ(g_line, "a|b");
    PollWithKey(SDL_SCANCODE_HOME);
    PollWithKey(SDL_SCANCODE_LEFT);
    EXPECT_EQ(g_line, "|ab");
    PollWithKey(SDL_SCANCODE_BACKSPACE);  // at the start: nothing
    EXPECT_EQ(EditText(), "ab");
    PollWithKey(SDL_SCANCODE_END);
    EXPECT_EQ(g_line, "ab|");
}

TEST_F(TextInputTest, CompositionIsShownAtTheCaretAndInsertedThereWhenItEnds) {
    primer.OpenTextInput("T", "S", "ab", kFieldFamilyName);
    PollWithKey(SDL_SCANCODE_LEFT);
    // The composition "ka" with its own caret at 1 is drawn between "a" and "b" as "k|a", enclosed
    // in the \c5 and \c0 marks. The edited text itself does not take it in yet.
    Editing("ka", 1);
    g_answer = 0;  // decide is ignored while composing
    EXPECT_EQ(Poll(), kInputOpen);
    EXPECT_EQ(g_line, "a\\c5k|a\\c0b");
    EXPECT_EQ(primer.input.insertPosition, 1);
    g_answer = 1;  // and so is back
    EXPECT_EQ(Poll(), kInputOpen);
    // Back must be withdrawn before the composition ends, or the next step would cancel the input
    // instead of inserting the character.
    g_answer = -1;
    Editing("", 0);
    InputFixture::Text("\xE3\x82\xAB");  // カ
    EXPECT_EQ(Poll(), kInputOpen);
    EXPECT_EQ(EditText(), "a\xE3\x82\xAB" "b");
    EXPECT_EQ(g_line, "a\xE3\x82\xAB|b");
    EXPECT_EQ(primer.input.insertPosition, -1);
}

TEST_F(TextInputTest, DecideNeedsTextAndPassesTheFilter) {
    primer.OpenTextInput("T", "Start", "", kFieldFamilyName);
    // The answer stays 0 for the rest of the test. Typed text is taken in before the answer is
    // handled, so "Kay" is confirmed in the same step that receives it.
    g_answer = 0;
    EXPECT_EQ(Poll(), kInputOpen);  // empty: ignored
    InputFixture::Text("Kay");
    EXPECT_EQ(Poll(), kInputConfirmed);
    EXPECT_EQ(EditText(), "Kay");
    EXPECT_EQ(primer.input.state, kInputClosed);
    EXPECT_EQ(primer.resultCode, kInputClosed);
    EXPECT_FALSE(Keyboard().textInputMode);
    // The outcome is returned once; polling a closed input gives kInputClosed.
    EXPECT_EQ(primer.PollTextInput(), kInputClosed);

    // Punctuation reads as blanks: "Bad!" holds the filter word as a whole word and is refused in English.
    primer.OpenTextInput("T", "Start", "", kFieldFamilyName);
    InputFixture::Text("Bad!");
    EXPECT_EQ(Poll(), kInputRefused);
    // A refusal puts back the starting value, not the empty text the input was opened with.
    // resultCode keeps the refusal after the input has closed.
    EXPECT_EQ(EditText(), "Start");
    EXPECT_EQ(primer.resultCode, kInputRefused);
    EXPECT_EQ(primer.input.state, kInputClosed);
}

TEST_F(TextInputTest, OnlyPunctuationCanBeConfirmed) {
    primer.OpenTextInput("T", "Start", "", kFieldFamilyName);
    InputFixture::Text("!?");
    g_answer = 0;
    EXPECT_EQ(Poll(), kInputConfirmed);
    EXPECT_EQ(EditText(), "!?");
    // The normal form is two blanks, which is not empty and holds no filter word. Only this
    // separate buffer is blanked; the confirmed text keeps its punctuation.
    EXPECT_STREQ(primer.input.blanked.data(), "  ");
}

TEST_F(TextInputTest, BackRestoresTheStartingValueAndEmptiesTheWordLists) {
    LoadWordLists(255);
    // Without loaded words the later check for an empty list would prove nothing.
    ASSERT_GT(FilterWordCount(), 0u);
    // Starting value and initial text differ on purpose: going back must give "Start", not "Init"
    // or "Initx".
    primer.OpenTextInput("T", "Start", "Init", kFieldFamilyName);
    InputFixture::Text("x");
    g_answer = 1;
    EXPECT_EQ(Poll(), kInputCancelled);
    EXPECT_EQ(EditText(), "Start");
    EXPECT_EQ(FilterWordCount(), 0u);
    EXPECT_EQ(primer.input.startingValue[0], '\0');
}

TEST(NameLimits, ByLanguageAndField) {
    struct Case {
        int language;
        int field;
        uint8_t variant;
        int32_t maximum;
    };
    // With language -1 the variant decides: for field 3, variant 1 gives 8 as language 0 does, and
    // variant 0 gives 18 as language 1 does.
    const Case cases[] = {
        {0, 0, 0, 8}, {0, 2, 0, 6}, {0, 3, 0, 8},  {1, 1, 0, 8},  {1, 2, 0, 10}, {1, 3, 0, 18},
        {2, 2, 0, 6}, {4, 3, 0, 8}, {-1, 3, 1, 8}, {-1, 3, 0, 18}, {-1, 2, 1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaxNameCharacters(c.language, c.field, c.variant), c.maximum) << c.language << " " << c.field;
    }
}

TEST(NameTextCopy, CutsOnACharacterBoundaryAndTerminates) {
    std::string longText;
    for (int i = 0; i < 43; ++i) longText += "\xE3\x82\xAB";  // 129 bytes
    std::array<char, kTextBufferSize> buffer;
    // The filler makes a missing terminator show up, which a zeroed buffer would hide.
    buffer.fill('#');
    CopyNameText(buffer, longText);
    // 126 bytes are 42 whole characters of three bytes; the 43rd is left out entirely instead of
    // being split.
    EXPECT_EQ(std::strlen(buffer.data()), 126u);
}

class FakeGamepadStore : public GamepadTextStore {
public:
    bool IsBigPictureMode() override { return true; }
    bool ShowGamepadTextInput(const char* description, uint32_t maxCharacters, const char* existing) override {
        shownDescription = description;
        shownMaximum = maxCharacters;
        shownExisting = existing;
        return true;
    }
    uint32_t GetEnteredGamepadTextLength() override { return static_cast<uint32_t>(entered.size()); }
    bool GetEnteredGamepadTextInput(char* out, uint32_t size) override {
        // strncpy adds a terminator only if size is larger than the entered length, so "Wolves"
        // needs a size of at least 7.
        std::strncpy(out, entered.c_str(), size);
        return true;
    }
    std::string shownDescription, shownExisting, entered;
    uint32_t shownMaximum = 0;
};

TEST_F(TextInputTest, GamepadDialogReportsTheSubmittedTextOnTheNextStep) {
    FakeGamepadStore store;
    SetGamepadTextStore(&store);
    primer.OpenTextInput("Platoon", "Old", "Old", kFieldPlatoonName);
    EXPECT_EQ(store.shownDescription, "Platoon");
    EXPECT_EQ(store.shownMaximum, 18u);
    EXPECT_EQ(store.shownExisting, "Old");
    EXPECT_FALSE(Keyboard().textInputMode);
    g_answer = 0;  // the keyboard dialog does not run
    EXPECT_EQ(Poll(), kInputOpen);
    store.entered = "Wolves";
    // As the platform's callback pump delivers callback 714 to the input's registered callback.
    const plat::store::GamepadTextInputDismissed submitted{true, 6};
    // Dispatching only records the dismissal; the text is fetched and filtered by the next poll.
    primer.input.dismissCallback.Dispatch(&submitted);
    EXPECT_EQ(primer.PollTextInput(), kInputConfirmed);
    EXPECT_EQ(EditText(), "Wolves");
    // Both marks are reset with the result, so the same primer can open the dialog again.
    EXPECT_EQ(primer.input.gamepadShown, 0);
    EXPECT_EQ(primer.input.gamepadDismissed, 0);

    // A dismissal without submitting cancels; a submitted filter word is refused.
    primer.OpenTextInput("Platoon", "Old", "Old", kFieldPlatoonName);
    // Calls the handler directly. The store still holds "Wolves", yet an unsubmitted dismissal
    // must leave "Old".
    primer.input.OnGamepadTextDismissed({false, 0});
    EXPECT_EQ(primer.PollTextInput(), kInputCancelled);
    EXPECT_EQ(EditText(), "Old");
    primer.OpenTextInput("Platoon", "Old", "Old", kFieldPlatoonName);
    store.entered = "bad";
    primer.input.OnGamepadTextDismissed({true, 3});
    EXPECT_EQ(primer.PollTextInput(), kInputRefused);
    EXPECT_EQ(EditText(), "Old");
}

}  // namespace

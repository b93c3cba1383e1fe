// The key-file test aid: each line of the file named by DUN_INPUT_FILE is one press (or a chord of keys held
// together), held as long as a player's tap.
#include "platform/input/scripted_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct KeyEvent {
    int frame;
    bool down;
    SDL_Scancode scancode;
    bool operator==(const KeyEvent&) const = default;
};

void PrintTo(const KeyEvent& e, std::ostream* out) {
    *out << "frame " << e.frame << (e.down ? " down " : " up ") << SDL_GetScancodeName(e.scancode);
}

int gFrame = 0;
std::vector<std::pair<int, bool>> gDrawSwitches;

// The aid reads its variable once, at its first pump: this is the only test of the program that pumps it.
TEST(ScriptedInput, EachLineIsAPressAWaitTypedWordsOrADrawSwitchAndTheNextStartsAfterTheRelease) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dun_scripted_input_test.txt";
    {
        std::ofstream out(file);
        out << "Return\nNoSuchKey\nwait 3\ndraws off\nLeft\ntext Vale\nRight+Down\nKeypad +\nUp+Nothing\nEnd\n"
               "draws on\n";
    }
    ASSERT_EQ(setenv("DUN_INPUT_FILE", file.c_str(), 1), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::vector<KeyEvent> seen;
    std::vector<std::pair<int, std::string>> typed;
    gDrawSwitches.clear();
    plat::input::SetScriptedDrawSwitch([](bool on) { gDrawSwitches.emplace_back(gFrame, on); });
    for (int frame = 0; frame < 40; ++frame) {
        gFrame = frame;
        plat::input::PumpScriptedInput();
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                seen.push_back({frame, e.type == SDL_KEYDOWN, e.key.keysym.scancode});
            }
            if (e.type == SDL_TEXTINPUT) typed.emplace_back(frame, e.text.text);
        }
    }
    plat::input::SetScriptedDrawSwitch(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    std::filesystem::remove(file);
    // Down in frames 0 to 4 (the map cursor steps once a direction is held three frames), up in frame 5; the
    // unknown name is told on standard error and skipped in frame 6; "wait 3" holds frames 7 to 9 without a key;
    // "draws off" takes frame 10; the next key goes down in frame 11, and the typed words come as one text event in
    // the frame after its release. Names joined by '+' are a chord, held and released together; a key whose name
    // holds a '+' is still one key; a chord with an unknown name presses nothing; "draws on" follows the last
    // release.
    const std::vector<KeyEvent> expected = {{0, true, SDL_SCANCODE_RETURN},  {5, false, SDL_SCANCODE_RETURN},
                                            {11, true, SDL_SCANCODE_LEFT},   {16, false, SDL_SCANCODE_LEFT},
                                            {18, true, SDL_SCANCODE_RIGHT},  {18, true, SDL_SCANCODE_DOWN},
                                            {23, false, SDL_SCANCODE_RIGHT}, {23, false, SDL_SCANCODE_DOWN},
                                            {24, true, SDL_SCANCODE_KP_PLUS}, {29, false, SDL_SCANCODE_KP_PLUS},
                                            {31, true, SDL_SCANCODE_END},    {36, false, SDL_SCANCODE_END}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(typed, (std::vector<std::pair<int, std::string>>{{17, "Vale"}}));
    EXPECT_EQ(gDrawSwitches, (std::vector<std::pair<int, bool>>{{10, false}, {37, true}}));
}

}  // namespace

#include "platform/input/scripted_input.h"

#include "platform/os/log_sink.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::input {
namespace {

// Frames a scripted key stays down: about as long as a player's tap at 60 frames a second (a real press lasts some
// 80 ms), long enough for the map cursor, which steps once a direction has been held for three frames, and short of
// the 0.4 s after which a held key repeats.
constexpr int kHeldFrames = 5;

struct ScriptedInput {
    bool checked = false;
    std::FILE* file = nullptr;
    SDL_Scancode down = SDL_SCANCODE_UNKNOWN;  // the key held now, released after kHeldFrames frames
    int heldFrames = 0;
    char line[128] = {};
    std::size_t used = 0;
};

ScriptedInput gScripted;

void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

// The next whole line of the file, without its newline; false until one has arrived.
bool NextLine() {
    for (;;) {
        const int c = std::fgetc(gScripted.file);
        if (c == EOF) {
            std::clearerr(gScripted.file);
            return false;
        }
        if (c == '\n') {
            gScripted.line[gScripted.used] = '\0';
            gScripted.used = 0;
            return true;
        }
        if (gScripted.used + 1 < sizeof gScripted.line) gScripted.line[gScripted.used++] = static_cast<char>(c);
    }
}

}  // namespace

void PumpScriptedInput() {
    if (!gScripted.checked) {
        gScripted.checked = true;
        if (const char* path = std::getenv("DUN_INPUT_FILE")) {
            gScripted.file = std::fopen(path, "r");
            if (gScripted.file == nullptr) {
                plat::os::LogSettingProblem("DUN_INPUT_FILE", path, "names no file that can be read",
                                            "no scripted key presses");
            }
        }
    }
    if (gScripted.file == nullptr) return;
    if (gScripted.down != SDL_SCANCODE_UNKNOWN) {
        if (++gScripted.heldFrames < kHeldFrames) return;
        PushKey(gScripted.down, false);
        gScripted.down = SDL_SCANCODE_UNKNOWN;
        return;
    }
    if (!NextLine()) return;
    const SDL_Scancode scancode = SDL_GetScancodeFromName(gScripted.line);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        plat::os::LogError("DUN_INPUT_FILE: no key named \"%s\"\n", gScripted.line);
        return;
    }
    PushKey(scancode, true);
    gScripted.down = scancode;
    gScripted.heldFrames = 0;
}

}  // namespace plat::input

#include "platform/input/scripted_input.h"

#include "platform/os/log_sink.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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
    int waitFrames = 0;  // frames of a "wait" line still to pass
};

// Polling interval of a lockstep frame waiting for its next line.
constexpr auto kLockstepPoll = std::chrono::milliseconds(1);

void (*gWaitNotice)() = nullptr;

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
    if (gScripted.waitFrames > 0) {
        --gScripted.waitFrames;
        return;
    }
    if (!NextLine()) {
        if (!IsLockstepRun()) return;
        if (gWaitNotice != nullptr) gWaitNotice();
        while (!NextLine()) std::this_thread::sleep_for(kLockstepPoll);
    }
    int frames = 0;
    char tail = '\0';
    if (std::sscanf(gScripted.line, "wait %d%c", &frames, &tail) == 1) {
        if (frames < 0) frames = 0;
        // This frame is the first of them.
        gScripted.waitFrames = frames > 0 ? frames - 1 : 0;
        return;
    }
    if (std::strncmp(gScripted.line, "text ", 5) == 0) {
        // What a keyboard's typing gives a text field: one text event, as a layout turns key presses into it.
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        const char* words = gScripted.line + 5;
        const std::size_t length = std::min(std::strlen(words), sizeof e.text.text - 1);
        std::memcpy(e.text.text, words, length);
        SDL_PushEvent(&e);
        return;
    }
    const SDL_Scancode scancode = SDL_GetScancodeFromName(gScripted.line);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        plat::os::LogError("DUN_INPUT_FILE: no key named \"%s\"\n", gScripted.line);
        return;
    }
    PushKey(scancode, true);
    gScripted.down = scancode;
    gScripted.heldFrames = 0;
}

bool IsLockstepRun() {
    static const bool lockstep = [] {
        const char* value = std::getenv("DUN_LOCKSTEP");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return lockstep;
}

void SetScriptedInputWaitNotice(void (*notice)()) { gWaitNotice = notice; }

}  // namespace plat::input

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
// Keys one line may press together ("Right+Down").
constexpr int kChordKeys = 4;

struct ScriptedInput {
    bool checked = false;
    std::FILE* file = nullptr;
    // The keys held now (a chord holds several), released together after kHeldFrames frames.
    SDL_Scancode down[kChordKeys] = {};
    int downCount = 0;
    int heldFrames = 0;
    char line[128] = {};
    std::size_t used = 0;
    int waitFrames = 0;  // frames of a "wait" line still to pass
    bool quitting = false;  // the desktop asked the game to quit: lockstep frames wait no more
};

// Polling interval of a lockstep frame waiting for its next line.
constexpr auto kLockstepPoll = std::chrono::milliseconds(1);

void (*gWaitNotice)() = nullptr;
void (*gDrawSwitch)(bool on) = nullptr;

ScriptedInput gScripted;

void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

// Whether the desktop's quit request (a closed window, SIGTERM) is queued, for the game's event pump to read.
bool QuitQueued() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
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

// The keys of a line: one key name, or up to kChordKeys names joined by '+' pressed together (a name that holds a
// '+' itself, such as "Keypad +", is read whole first). 0 when a name is unknown or there are too many.
int ParseKeys(const char* line, SDL_Scancode (&keys)[kChordKeys]) {
    if (const SDL_Scancode whole = SDL_GetScancodeFromName(line); whole != SDL_SCANCODE_UNKNOWN) {
        keys[0] = whole;
        return 1;
    }
    int count = 0;
    for (const char* start = line;; ++count) {
        const char* end = std::strchr(start, '+');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        char name[sizeof gScripted.line] = {};
        std::memcpy(name, start, std::min(length, sizeof name - 1));
        const SDL_Scancode key = SDL_GetScancodeFromName(name);
        if (key == SDL_SCANCODE_UNKNOWN || count == kChordKeys) return 0;
        keys[count] = key;
        if (end == nullptr) return count + 1;
        start = end + 1;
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
    if (gScripted.downCount > 0) {
        if (++gScripted.heldFrames < kHeldFrames) return;
        for (int i = 0; i < gScripted.downCount; ++i) PushKey(gScripted.down[i], false);
        gScripted.downCount = 0;
        return;
    }
    if (gScripted.waitFrames > 0) {
        --gScripted.waitFrames;
        return;
    }
    if (!NextLine()) {
        if (!IsLockstepRun() || gScripted.quitting) return;
        if (gWaitNotice != nullptr) gWaitNotice();
        while (!NextLine()) {
            // A quit request does not wait for a key: the frame goes on without one, and so do the frames after it.
            if (QuitQueued()) {
                gScripted.quitting = true;
                return;
            }
            std::this_thread::sleep_for(kLockstepPoll);
        }
    }
    int frames = 0;
    char tail = '\0';
    if (std::sscanf(gScripted.line, "wait %d%c", &frames, &tail) == 1) {
        if (frames < 0) frames = 0;
        // This frame is the first of them.
        gScripted.waitFrames = frames > 0 ? frames - 1 : 0;
        return;
    }
    if (std::strcmp(gScripted.line, "draws off") == 0 || std::strcmp(gScripted.line, "draws on") == 0) {
        if (gDrawSwitch != nullptr) gDrawSwitch(gScripted.line[7] == 'n');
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
    SDL_Scancode keys[kChordKeys] = {};
    const int count = ParseKeys(gScripted.line, keys);
    if (count == 0) {
        plat::os::LogError("DUN_INPUT_FILE: no key named \"%s\"\n", gScripted.line);
        return;
    }
    for (int i = 0; i < count; ++i) {
        PushKey(keys[i], true);
        gScripted.down[i] = keys[i];
    }
    gScripted.downCount = count;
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

void SetScriptedDrawSwitch(void (*drawSwitch)(bool on)) { gDrawSwitch = drawSwitch; }

}  // namespace plat::input

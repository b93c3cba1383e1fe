// The flag bytes one battle playback shares between its input, its steps, its layers and its end handling.
#pragma once
#include <array>
#include <cstdint>

enum PlaybackFlag : uint32_t {
    kFlagActRunning = 0,
    kFlagSkipAct = 2,      // toggled by each press of Skip_Battle; waits are skipped while it is set
    kFlagDemoStep = 3,     // read by the demo loader
    kFlagLoading = 4,      // a loading step waits for its loader
    kFlagFastForward = 5,  // Turbo held, or the left button held while the mouse is active
    kFlagCancel = 6,       // end the playback now
    kFlagDemoEnd = 7,      // Start pressed during a demo: the playback ends with result 2
    kFlagEndLatch = 8,
};

struct PlaybackFlags {
    std::array<uint8_t, 16> bytes{};

    // A new playback: the demo step and the load flag set, everything else clear.
    void Reset() {
        bytes.fill(0);
        bytes[kFlagDemoStep] = 1;
        bytes[kFlagLoading] = 1;
    }
    bool IsSet(PlaybackFlag flag) const { return bytes[flag] != 0; }
    void Set(PlaybackFlag flag, bool on) { bytes[flag] = on ? 1 : 0; }
};

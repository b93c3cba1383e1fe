// The encyclopedia's two executors (the control and the pilot pages).
#pragma once
#include <cstdint>

class ControlEncyclopedicExe {
public:
    // Created on first use.
    static ControlEncyclopedicExe* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~ControlEncyclopedicExe() = default;

    // Set and cleared by the message layer's broadcasts (events 1 to 4 and 11).
    uint8_t firstByte = 0;
    uint8_t secondByte = 0;
    uint8_t requested = 0;
};

class PilotEncyclopedicExe {
public:
    // Created on first use.
    static PilotEncyclopedicExe* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~PilotEncyclopedicExe() = default;

    // Set by the message layer's broadcasts (events 11 to 13).
    uint8_t requested = 0;
    int32_t firstRequests = 0;
    int32_t secondRequests = 0;
};

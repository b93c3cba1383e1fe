// The encyclopedia's two executors (the control and the pilot pages).
#pragma once

class ControlEncyclopedicExe {
public:
    // Created on first use.
    static ControlEncyclopedicExe* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~ControlEncyclopedicExe() = default;
};

class PilotEncyclopedicExe {
public:
    // Created on first use.
    static PilotEncyclopedicExe* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~PilotEncyclopedicExe() = default;
};

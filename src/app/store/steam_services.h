// The core's layer over the platform services: starting the client, the per-frame callback pump, the overlay
// notification forwarded to listeners, and the language and application id queries.
#pragma once
#include "platform/store/store.h"

#include <cstdint>
#include <string>
#include <vector>

// 1 when the platform client started at start-up, else 0.
uint8_t IsSteamAvailable();

// Starts the client (the available flag takes its result) and the platform input, which may be absent.
void StartSteamClient();
// Delivers the platform's callbacks when the client is available; the first step of every frame.
void RunSteamCallbacks();
void ShutDownSteam();

// The game language: the platform's game language when it names one, else its interface language, else
// "english"; empty without the platform.
std::string GetSteamGameLanguage();
// The application id, low 24 bits; 0 without the platform.
uint32_t GetSteamAppId();

// The platform is ready from the start (main-sequence state 13).
inline int IsPlatformReady() { return 1; }
// Nothing to prepare on this platform.
inline void InitPlatformHook() {}

// Told when the platform overlay opens or closes.
class OverlayListener {
public:
    virtual ~OverlayListener() = default;
    virtual void OnOverlayActivated(bool active) = 0;
};

// Owns the overlay callback and forwards it to its listeners in the order they were added.
class SteamWrapper {
public:
    SteamWrapper() = default;
    SteamWrapper(const SteamWrapper&) = delete;
    SteamWrapper& operator=(const SteamWrapper&) = delete;

    void AddListener(OverlayListener* listener);
    void RemoveListener(OverlayListener* listener);
    void OnGameOverlayActivated(const plat::store::GameOverlayActivated& data);

private:
    std::vector<OverlayListener*> listeners_;
    plat::store::Callback<SteamWrapper, plat::store::GameOverlayActivated> overlayCallback_{
        this, &SteamWrapper::OnGameOverlayActivated};
};

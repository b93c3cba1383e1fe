/*
 * Keeps one flag for whether the platform client started and runs the per-frame callback pump only
 * when it is set. The language and id queries ignore the flag: they fetch the platform's
 * interfaces on each call and fall back when one is null. Overlay notifications are passed on to
 * the registered listeners.
 */
#include "app/store/steam_services.h"

#include "app/input/steam_input_state.h"

#include <algorithm>

namespace {

uint8_t g_steamAvailable = 0;

}  // namespace

uint8_t IsSteamAvailable() { return g_steamAvailable; }

void StartSteamClient() {
    g_steamAvailable = plat::store::Init() ? 1 : 0;
    // The client's warning hook has nothing to report to here. Platform input is absent on the local platform.
    plat::store::InitInput();
}

void RunSteamCallbacks() {
    if (g_steamAvailable != 0) plat::store::RunCallbacks();
}

void ShutDownSteam() {
    plat::store::Shutdown();
    g_steamAvailable = 0;
}

std::string GetSteamGameLanguage() {
    plat::store::Apps* apps = plat::store::GetApps();
    if (apps == nullptr) return {};
    std::string language = apps->CurrentGameLanguage();
    if (!language.empty()) return language;
    if (plat::store::Utils* utils = plat::store::GetUtils()) {
        language = utils->UiLanguage();
        if (!language.empty()) return language;
    }
    return "english";
}

uint32_t GetSteamAppId() {
    plat::store::Utils* utils = plat::store::GetUtils();
    return utils != nullptr ? (utils->AppId() & 0xFFFFFFu) : 0;
}

// Null is ignored but duplicates are kept: a listener added twice is told twice, and one
// RemoveListener call drops both entries.
void SteamWrapper::AddListener(OverlayListener* listener) {
    if (listener != nullptr) listeners_.push_back(listener);
}

void SteamWrapper::RemoveListener(OverlayListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void SteamWrapper::OnGameOverlayActivated(const plat::store::GameOverlayActivated& data) {
    for (OverlayListener* listener : listeners_) listener->OnOverlayActivated(data.active != 0);
}

// Asks the platform on each call instead of remembering the result from StartSteamClient.
bool SteamInputInterfaceAvailable() { return plat::store::InitInput(); }

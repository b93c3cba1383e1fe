/*
 * Keeps one lazily created flag object beside the system data's setting byte. The position flag is
 * the byte's opposite, read once at construction; Toggle then flips both, which keeps them
 * opposite. The window offset depends on that flag and on the second-window flag set around a
 * draw.
 */
#include "data/scenario/sdemo_window_position.h"

#include "app/progress/game_progress.h"
#include "data/providers/script_engines.h"

namespace rask::mt {

namespace {

SDemoWindowPositionInfo* g_sdemoWindowPosition = nullptr;

// The system data's message-window position setting.
uint8_t& WindowPositionSetting() { return GetSystemProgress().dataModelByte; }

}  // namespace

SDemoWindowPositionInfo::SDemoWindowPositionInfo() : position_(WindowPositionSetting() == 0 ? 1 : 0) {}

SDemoWindowPositionInfo* SDemoWindowPositionInfo::Instance() {
    if (g_sdemoWindowPosition == nullptr) g_sdemoWindowPosition = new SDemoWindowPositionInfo();
    return g_sdemoWindowPosition;
}

void DestroySDemoWindowPositionInfo() {
    delete g_sdemoWindowPosition;
    g_sdemoWindowPosition = nullptr;
}

void SDemoWindowPositionInfo::Toggle() {
    // Fetched before the byte changes: created later, the object would read the new setting and
    // then be inverted. With setting 0 the flag goes 1 to 0 and the setting becomes 1.
    SDemoWindowPositionInfo* info = Instance();
    if (info == nullptr) return;
    info->position_ = info->position_ != 0 ? 0 : 1;
    uint8_t& setting = WindowPositionSetting();
    setting = setting == 0 ? 1 : 0;
}

int32_t GetSDemoWindowOffset() {
    const SDemoWindowPositionInfo* info = SDemoWindowPositionInfo::Instance();
    return info->secondWindow_ != 0 && info->position_ == 0 ? GetMessageWindowPosition() : 0;
}

}  // namespace rask::mt

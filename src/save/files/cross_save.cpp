// The cross-save access interval and state. No operation of this game starts an interval, so none runs; the notice
// is still posted with the values it would show.
#include "save/files/cross_save.h"

#include "app/boot/system_message.h"
#include "base/text_utils.h"
#include "data/providers/sys_text.h"

#include <array>
#include <cstdio>

namespace {

struct CrossSaveState {
    bool objectExists = false;
    uint8_t flag = 0;
    int32_t intervalSeconds = 0;
    int32_t secondsLeft = 0;
};
CrossSaveState g_crossSave;

}  // namespace

int GetAccessCooldownSeconds() { return g_crossSave.secondsLeft > 0 ? g_crossSave.secondsLeft : 0; }

bool PostAccessIntervalNotice() {
    const char* text = GetSysText("TBT_SCEDLG_CS_ACCESS_FREQUENCY", 0);
    if (text == nullptr) return false;
    const int32_t left = GetAccessCooldownSeconds();
    char interval[16], minutes[16], seconds[16];
    std::snprintf(interval, sizeof interval, "%d", g_crossSave.intervalSeconds / 60);
    std::snprintf(minutes, sizeof minutes, "%d", left / 60);
    std::snprintf(seconds, sizeof seconds, "%d", left % 60);
    const std::array<TextReplacement, 4> table = {{
        {"[INTERVAL]", interval}, {"[MINUTES]", minutes}, {"[SECONDS]", seconds}, {nullptr, nullptr}}};
    static char notice[1024];
    ReplaceSubstrings(text, notice, sizeof notice, table);
    return PostSystemMessage(notice, 0, 0) != 0;
}

void ResetCrossSaveStateAtStart() { g_crossSave = CrossSaveState{}; }

void ResetCrossSaveState() {
    // The object, when one exists, goes with the state.
    g_crossSave = CrossSaveState{};
}

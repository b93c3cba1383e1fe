/*
 * Opens the shared general dialog for notices, with one given line or up to four from the text
 * table. Once it is open, the owner calls DrawAndPollGeneralDialog each frame until the result is
 * no longer -1.
 */
#include "intermission/scenekit/notice_dialogs.h"

#include "rules/providers/text_table.h"
#include "ui/dialogs/general_dialog.h"

#include <array>

namespace {
constexpr int kNoticeConfirmCue = 18;
constexpr int kNoticeCancelCue = 7;
}  // namespace

void OpenNoticeDialog(int style, const char* text) {
    OpenGeneralDialog(style, text, nullptr, nullptr, nullptr, 0, 0, 1, kNoticeConfirmCue, kNoticeCancelCue, 0, 0, 0);
}

void OpenNoticeDialogByKey(int style, const char* key) {
    const TextTableRecord* entry = TextTable::Find(key, {});
    if (entry == nullptr) return;
    std::array<const char*, 4> lines{};
    for (int i = 0; i < 4; ++i) lines[static_cast<std::size_t>(i)] = TextTable::GetEntryLine(entry, i, {});
    OpenGeneralDialog(style, lines[0], lines[1], lines[2], lines[3], 0, 0, entry->ref.GetLineCount(),
                      kNoticeConfirmCue, kNoticeCancelCue, 0, 0, 0);
}

int DrawAndPollGeneralDialog() {
    DrawGeneralDialog();
    // Polling after drawing means the dialog is still shown in the frame that closes it.
    return PollGeneralDialog();
}

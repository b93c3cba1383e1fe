/*
 * Drives the add-on scan for the event layer and shows a notice when new content turns up. A
 * pending mark in g_scan starts the work: IsContentScanReady does one step a call and keeps the
 * notice going, while FinishPendingContentScan does everything in a single call without a notice.
 * When a stepped scan ends with its notice on screen, the notice is closed first and readiness is
 * reported only after that. InitContentScan creates the add-on manager and sets the first pending
 * mark.
 */
#include "script/addons/content_scan.h"

#include "app/addons/addon_manager.h"
#include "app/boot/system_message.h"
#include "app/progress/language_index.h"
#include "data/providers/message_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kScanNoticeKey = "TBT_SCEDLG_DLC_CHECK_ADD_CONTENTS";
constexpr int32_t kScanNoticeKind = 6;
constexpr uint8_t kScanNoticeValue = 0;  // the value 256 posted into a byte field keeps 0
constexpr int kScanNoticeTextSize = 1024;

struct ContentSettings {
    char folder[128];
    char extension[8];
};
static_assert(sizeof(ContentSettings) == 136);

// noticePosted prevents a second post, noticeShown holds whether the message was last seen open,
// and noticeClosing means the scan is over and only the message is still being waited for.
struct ContentScanState {
    uint8_t rescanPending = 0;
    uint8_t noticePosted = 0;
    uint8_t noticeClosing = 0;
    uint8_t noticeShown = 0;
};

ContentSettings g_settings = {};
ContentScanState g_scan;

void CopyBounded(char* out, std::size_t size, const char* text) {
    std::strncpy(out, text, size - 1);
    // strncpy leaves a text that fills the space unterminated, so the last byte is set by hand;
    // longer text is cut.
    out[size - 1] = '\0';
}

// Stage packages are read by the stage packages themselves: the scan is finished with them at once.
bool AcceptStagePackage(const AddonRecordFields&, uint32_t&) { return true; }

void ClearNoticeBytes() {
    g_scan.noticePosted = 0;
    g_scan.noticeClosing = 0;
    g_scan.noticeShown = 0;
}

}  // namespace

void InitContentScan() {
    g_settings = ContentSettings{};
    CopyBounded(g_settings.folder, sizeof g_settings.folder, kContentFolderName);
    CopyBounded(g_settings.extension, sizeof g_settings.extension, kContentPackageExtension);
    CreateAddonManager(g_settings.folder);
    g_scan.rescanPending = 1;
    // The scan is only marked pending above, so the handler is in place before the first step
    // runs.
    RegisterAddonHandler(kStageContentType, &AcceptStagePackage);
}

void RequestContentRescan() { g_scan.rescanPending = 1; }

bool IsContentRescanPending() { return g_scan.rescanPending != 0; }

// Leaves rescanPending as it is: a scan that is due still runs.
void ResetContentScanNotice() {
    ResetNewAddonNotice();
    ClearNoticeBytes();
}

void FinishPendingContentScan() {
    if (g_scan.rescanPending == 0) return;
    ResetNewAddonNotice();
    ClearNoticeBytes();
    ProcessAddonsBlocking();
    g_scan.rescanPending = 0;
}

bool IsContentScanReady() {
    // The closing notice is tested first because rescanPending is already 0 by then and would
    // report ready with the message still open.
    if (g_scan.noticeClosing != 0) return UpdateContentScanNotice() == 0;
    if (g_scan.rescanPending == 0) return true;
    if (ProcessAddons()) {
        g_scan.rescanPending = 0;
        if (g_scan.noticeShown != 0) {
            CloseSystemMessage();
            g_scan.noticeClosing = 1;
        }
    } else {
        UpdateContentScanNotice();
    }
    // The call that finishes the scan still answers false, so readiness comes with a later call at
    // the earliest.
    return false;
}

int UpdateContentScanNotice() {
    if (g_scan.noticeClosing != 0) return UpdateSystemMessage() ? 1 : 0;
    int32_t count = 0;
    int32_t value = 0;
    if (!QueryNewAddons(&count, &value) || count <= 0) return 0;
    if (g_scan.noticePosted == 0) {
        char text[kScanNoticeTextSize];
        SystemMessageRequest request;
        request.kind = kScanNoticeKind;
        request.value = kScanNoticeValue;
        request.textPointer = GetMessageText(kScanNoticeKey, text, sizeof text);
        SystemMessageRequest::Post(request);
        g_scan.noticePosted = 1;
        // Marked as shown at once, although this call returns 0, so a scan that ends on the next
        // step still closes the message.
        g_scan.noticeShown = 1;
        return 0;
    }
    g_scan.noticeShown = UpdateSystemMessage() ? 1 : 0;
    return g_scan.noticeShown;
}

int GetContentStatus(const char* type, const char* key) { return GetAddonState(type, key); }

int GetContentStatusByName(const char* name) { return GetAddonStateByPackName(name); }

void MakeStagePackageKey(const char* stageId, char (&out)[kStagePackageKeySize]) {
    // snprintf ends the text with a single zero; clearing first makes the rest of the key zero as
    // well. An 8-character stage id and the \"@\" leave room for 6 characters of language code.
    std::memset(out, 0, sizeof out);
    std::snprintf(out, sizeof out, "%s@%s", stageId != nullptr ? stageId : "", GetLanguageCode());
}

int GetStagePackageStatus(const char* packageCode) {
    char key[kStagePackageKeySize];
    MakeStagePackageKey(packageCode, key);
    return GetContentStatus(kStageContentType, key);
}

const char* GetContentFolderSetting() { return g_settings.folder; }
const char* GetContentExtensionSetting() { return g_settings.extension; }

/*
 * Shows a gift result as a run of dialog pages: one for money, chips and parts if there is
 * something to show, then one per message. OpenGiftWindow opens the first page, and
 * PollGiftWindow, called repeatedly, draws the dialog and moves on whenever a page is finished.
 * All state sits in one global window, so one result is shown at a time.
 */
#include "script/gifts/gift_window.h"

#include <cstdio>
#include <cstring>

#include "script/gifts/gift_result.h"
#include "ui/dialogs/general_dialog.h"
#include "data/providers/message_text.h"

namespace {

constexpr int kGiftConfirmCue = 18;
constexpr int kGiftCancelCue = 7;
constexpr int kItemsPage = -1;
constexpr int kNoPage = -2;
constexpr std::size_t kItemsTextSize = 1024;
constexpr std::size_t kItemLineSize = 256;

struct GiftWindow {
    // Borrowed, not owned: the result must outlive the window, and the pointer is dropped when the
    // last page closes.
    GiftResult* result = nullptr;
    int page = kNoPage;  // kItemsPage, a message index, or kNoPage once closed
    char moneyText[kItemsTextSize] = {};
    char partsText[kItemsTextSize] = {};
};
GiftWindow g_giftWindow;

void Append(char* text, std::size_t size, const char* line) {
    const std::size_t used = std::strlen(text);
    // The line feed goes in only if it and the terminator still fit.
    if (used != 0 && used + 1 < size) std::strcat(text, "\n");
    // strncat writes a terminator beyond its limit, hence the - 1. The length is measured again
    // because the line feed may have been added; a line that does not fit is cut.
    std::strncat(text, line, size - std::strlen(text) - 1);
}

void OpenItemsPage(const GiftResult& result) {
    GiftWindow& window = g_giftWindow;
    // The buffers outlive each opening and Append adds to what is there, so old text has to be
    // cleared first.
    window.moneyText[0] = '\0';
    window.partsText[0] = '\0';
    char line[kItemLineSize];
    if (result.shownMoney != 0) {
        Append(window.moneyText, sizeof window.moneyText,
               FormatMessageTextInt("TBT_APP_GIFT_GET_MONEY", "[MONEY]", result.shownMoney, line, sizeof line));
    }
    if (result.shownChips != 0) {
        Append(window.moneyText, sizeof window.moneyText,
               FormatMessageTextInt("TBT_APP_GIFT_GET_TACP", "[TACP]", result.shownChips, line, sizeof line));
    }
    for (int i = 0; i < result.shownPartCount; ++i) {
        const GiftShownPart& part = result.shownParts[i];
        const MessageReplacement replacements[] = {{"[PARTS]", part.name, 0}, {"[NUM]", nullptr, part.amount},
                                                   {nullptr, nullptr, 0}};
        Append(window.partsText, sizeof window.partsText,
               FormatMessageText("TBT_APP_GIFT_GET_PARTS", replacements, line, sizeof line));
    }
    OpenGeneralDialog(kDialogReport, window.moneyText, window.partsText[0] != '\0' ? window.partsText : nullptr,
                      nullptr, nullptr, 0, 0, 0, kGiftConfirmCue, kGiftCancelCue, 0, 0, 0);
}

void OpenMessagePage(const GiftMessage& message) {
    // Lines the message does not have stay nullptr.
    const char* lines[kGiftMessageLines] = {};
    for (int i = 0; i < message.lineCount; ++i) lines[i] = message.lines[i];
    OpenGeneralDialog(kDialogReport, lines[0], lines[1], lines[2], lines[3], 0, 0, message.lineCount,
                      kGiftConfirmCue, kGiftCancelCue, 0, 0, 0);
}

// Opens the page after the current one; false when there is none.
bool OpenNextPage() {
    GiftWindow& window = g_giftWindow;
    const GiftResult& result = *window.result;
    // kNoPage also means "not started". With items and two messages the page runs -2, -1, 0, 1,
    // and then 2 reaches messageCount and closes; adding 1 to kItemsPage lands on message 0.
    const int next = window.page == kNoPage ? (result.somethingToShow != 0 ? kItemsPage : 0) : window.page + 1;
    if (next == kItemsPage) {
        window.page = kItemsPage;
        OpenItemsPage(result);
        return true;
    }
    if (result.messagesPresent == 0 || next >= result.messageCount) {
        window.page = kNoPage;
        return false;
    }
    window.page = next;
    OpenMessagePage(result.messages[next]);
    return true;
}

}  // namespace

void OpenGiftWindow(GiftResult& result) {
    g_giftWindow.result = &result;
    // Must come before OpenNextPage, which would otherwise continue from an old page.
    g_giftWindow.page = kNoPage;
    result.windowOpen = OpenNextPage() ? 1 : 0;
}

// Returns -1 while a page is open and 0 once there is none, including when no page ever opened. It
// also draws, so the dialog is visible only in frames that poll.
int32_t PollGiftWindow() {
    GiftWindow& window = g_giftWindow;
    if (window.result == nullptr || window.result->windowOpen == 0) return 0;
    DrawGeneralDialog();
    if (PollGeneralDialog() == -1) return -1;
    // The next page opens within the same poll, so the caller keeps waiting without a gap between
    // pages.
    if (OpenNextPage()) return -1;
    window.result->windowOpen = 0;
    // Cleared before the caller sees 0, because PollGiftRun later frees the result.
    window.result = nullptr;
    return 0;
}

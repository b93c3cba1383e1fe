// The gift window: the items page (money, chips and up to four parts a gift table hands out) and then one page for
// each of its messages, each a report dialog of the general dialog service that the player closes.
#pragma once
#include <cstdint>

struct GiftResult;

// Opens the first page: the items page when the result has something to show, otherwise the first message page
// when messages are present (nothing opens without either). The result must live until the window has closed.
void OpenGiftWindow(GiftResult& result);
// One frame of the window: -1 while a page is open (a page that closes opens the next), 0 once all have closed.
int32_t PollGiftWindow();

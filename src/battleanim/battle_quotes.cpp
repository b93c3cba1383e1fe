/*
 * Keeps the single quote window state and copies quote lines into bounded, terminated text.
 */
#include "battleanim/battle_quotes.h"

namespace {

QuoteWindowState g_quoteWindow;

}  // namespace

QuoteWindowState& GetQuoteWindowState() { return g_quoteWindow; }

void ClearQuoteDisplay(QuoteWindowState& state) { state = QuoteWindowState{}; }

void CopyQuoteText(std::span<char> destination, const char* source) {
    if (destination.empty()) return;
    std::size_t out = 0;
    // One byte stays reserved for the terminator, so a 4-byte destination takes 3 characters; a
    // null source gives empty text.
    for (const char* p = source; p != nullptr && *p != '\0' && out + 1 < destination.size(); ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            destination[out++] = '\n';
            ++p;
            continue;
        }
        destination[out++] = *p;
    }
    destination[out] = '\0';
}

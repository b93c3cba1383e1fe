// Stand-in: no glyphs to draw with. The centred text is counted and its last text kept for tests.
#include "script/text_draw.h"
#include "script/text_draw_standin.h"

#include <string>

namespace {
int g_standInCenteredDraws = 0;
std::string g_standInCenteredText;
}  // namespace

void DrawTextAt720p(const char*, float, float, float, uint32_t, int) {}

void DrawVirtualTextCentered(const char* text, float, float, float, uint32_t, int) {
    ++g_standInCenteredDraws;
    g_standInCenteredText = text != nullptr ? text : "";
}

namespace standin {
int CenteredTextDraws() { return g_standInCenteredDraws; }
const char* LastCenteredText() { return g_standInCenteredText.c_str(); }
void ResetTextDrawStandIn() {
    g_standInCenteredDraws = 0;
    g_standInCenteredText.clear();
}
}  // namespace standin

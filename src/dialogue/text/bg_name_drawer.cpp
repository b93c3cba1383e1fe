/*
 * Answers whether a place caption is active and lets a style's draw hook shift the start of a line
 * by that answer.
 */
#include "dialogue/text/bg_name_drawer.h"

#include <cstring>

#include "data/heap_singleton.h"

namespace MtA {
namespace {
constexpr char kIdeographicSpace[] = "\xE3\x80\x80";
constexpr unsigned char kBracketLeadByte = 0xE3;
}  // namespace

BGNameDrawer* BGNameDrawer::Instance() { return HeapSingleton<BGNameDrawer>::Get(); }

void BGNameDrawer::DestroyInstance() { HeapSingleton<BGNameDrawer>::Destroy(); }

bool BGNameDrawer::IsCaptionShown() {
    BGNameDrawer* drawer = HeapSingleton<BGNameDrawer>::Find();
    return drawer != nullptr && drawer->IsActive();
}

void IndentOpeningSpaceHook(const MessageTextStyle& style, MessageTextStyle& working, const char* text) {
    working = style;
    // The bounded length test comes first because the checks below read four bytes.
    if (!BGNameDrawer::IsCaptionShown() || text == nullptr || strnlen(text, 4) < 4) return;
    if (std::memcmp(text, kIdeographicSpace, 3) != 0 || static_cast<unsigned char>(text[3]) != kBracketLeadByte) return;
    // With x 300 and a width of 37, the line starts at 282.
    working.x = static_cast<int16_t>(working.x - style.Width1() / 2);
}

}  // namespace MtA

// Stand-in of the keyword position store: it keeps the word (cut to 63 bytes), the position and the palette index
// of up to 256 added keywords, for nobody but tests to read; a locked store refuses.
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/keywords/save_keyword_pos_standin.h"

#include "base/utf8.h"

#include <array>
#include <climits>

namespace {
constexpr int32_t kSavedKeywordCapacity = 256;
std::array<standin::SavedKeyword, kSavedKeywordCapacity> g_savedKeywords{};
int32_t g_savedKeywordCount = 0;
MtA::CSaveKeywordPos* g_saveKeywordPos = nullptr;

class SaveKeywordPosStandIn : public MtA::CSaveKeywordPos {};
}  // namespace

namespace MtA {

CSaveKeywordPos* CSaveKeywordPos::Instance() {
    if (g_saveKeywordPos == nullptr) g_saveKeywordPos = new SaveKeywordPosStandIn();
    return g_saveKeywordPos;
}

void CSaveKeywordPos::DestroyInstance() {
    delete g_saveKeywordPos;
    g_saveKeywordPos = nullptr;
}

int32_t CSaveKeywordPos::Add(const char* word, const MessageTextStyle& style, int32_t x, int32_t y) {
    if (IsLocked()) return kLocked;
    if (word == nullptr || word[0] == '\0') return kNoWord;
    if (g_savedKeywordCount >= kSavedKeywordCapacity) return kFull;
    standin::SavedKeyword& entry = g_savedKeywords[static_cast<std::size_t>(g_savedKeywordCount++)];
    utf8::CopyUtf8Range(entry.word, word, 0, INT32_MAX);
    entry.x = x;
    entry.y = y;
    entry.paletteIndex = style.paletteIndex;
    return kStored;
}

void CSaveKeywordPos::Clear() { standin::ResetSavedKeywords(); }

}  // namespace MtA

namespace standin {
int32_t SavedKeywordCount() { return g_savedKeywordCount; }
const SavedKeyword* GetSavedKeyword(int32_t n) {
    if (n < 0 || n >= g_savedKeywordCount) return nullptr;
    return &g_savedKeywords[static_cast<std::size_t>(n)];
}
void ResetSavedKeywords() {
    g_savedKeywords.fill({});
    g_savedKeywordCount = 0;
}
}  // namespace standin

/*
 * Builds the notice that a stage file could not be read and posts it as a system message, from the
 * system text when there is one, else from a built-in format.
 */
#include "app/files/stage_package.h"

#include "app/boot/system_message.h"
#include "app/progress/language_index.h"
#include "base/text_utils.h"
#include "data/providers/sys_text.h"

#include <array>
#include <cstdio>

namespace {

// The texts for a language whose system texts do not hold the notice: Japanese, else English.
constexpr const char* kJapaneseFormat = "stage %s\nステージファイルの読み込みに失敗しました";
constexpr const char* kEnglishFormat = "stage %s\nThe stage file could not be read";

}  // namespace

void PostStageLoadFailedMessage(const char* stageId) {
    const char* stage = stageId != nullptr ? stageId : "";
    // Static storage keeps the text in place after the return; the next notice overwrites it.
    static char message[512];
    if (const char* text = GetSysText(kStageLoadFailedTextKey, 0); text != nullptr) {
        // The pair of null pointers ends the table.
        const std::array<TextReplacement, 2> table = {{{"[STAGE]", stage}, {nullptr, nullptr}}};
        ReplaceSubstrings(text, message, sizeof message, table);
    } else {
        std::snprintf(message, sizeof message, IsJapaneseLanguage() ? kJapaneseFormat : kEnglishFormat, stage);
    }
    PostSystemMessage(message, 1, 0);
}

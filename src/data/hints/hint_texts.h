// The hint titles of the current language. The texts entry's header gives, as int32 at 8, the offset of a table of
// 132 int32 text offsets and, as int32 at 12, where the texts start; the bytes from there to the entry's end are
// kept in one buffer until the texts are applied again, and hint i's title is the text at buffer + offset[i].
#pragma once
#include <cstdint>
#include <span>

// The stage-data number of the texts entry, in the language's pack.
inline constexpr int kStageDataHintTexts = 1;

// Every title back to the placeholder and the previous buffer freed; then the titles of `entry`. The buffer is
// terminated past the texts, so a text without its own zero ends there. Header offsets that do not fit the entry
// leave every placeholder; a text offset outside the texts leaves that hint's. An empty entry only resets.
void ApplyHintTexts(std::span<const uint8_t> entry);

// The message texts: a second dictionary (notices of events, rewards, save data and the like) loaded from stage-data
// entry 4 on first use and read whole: a key's lines joined by line feeds, optionally with tags replaced by values.
// Results go into the caller's buffer or a shared 1024-byte buffer that every call without one overwrites; texts
// that do not fit are cut at the buffer size minus one. A missing file or key gives the empty text.
#pragma once
#include <cstddef>
#include <cstdint>

// A tag and its value: the value text, or the number when the text is null. A list ends with a null tag.
struct MessageReplacement {
    const char* tag;
    const char* value;
    int32_t number;
};

// Replaces the message texts by those of the language code (null: the current language): the dictionary reloaded.
void LoadMessageTexts(const char* languageCode);

// The key's lines joined by LF; "_NO_PRINT_" gives the empty text.
const char* GetMessageText(const char* key, char* buffer, std::size_t size);
// GetMessageText, then every occurrence of each tag replaced in one pass (text inserted is not searched again; an
// empty tag replaces nothing).
const char* FormatMessageText(const char* key, const MessageReplacement* replacements, char* buffer,
                              std::size_t size);
const char* FormatMessageTextInt(const char* key, const char* tag, int32_t number, char* buffer, std::size_t size);
const char* FormatMessageTextStr(const char* key, const char* tag, const char* value, char* buffer,
                                 std::size_t size);
// Replaces the first occurrence of the tag in the buffer; true when there was one.
bool ReplaceMessageTag(const char* tag, const char* value, int32_t number, char* buffer, std::size_t size);

inline constexpr int32_t kMessageStageDataEntry = 4;
inline constexpr uint32_t kMessageBucketCount = 100;

/*
 * Looks up message texts in a dictionary read from an archive entry and fills in their tags. The
 * dictionary is loaded on request or by the first lookup. Formatting first writes the plain text
 * into a buffer, then replaces the tags in that same buffer. Without a buffer of the caller's own,
 * the text lands in one shared buffer and lasts only until the next such call.
 */
#include "data/providers/message_text.h"

#include "base/memory.h"
#include "app/files/stage_data_path.h"
#include "draw2d/language_files.h"
#include "base/sys_text_dictionary.h"
#include "base/text_utils.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <algorithm>

namespace {

std::unique_ptr<SysTextDictionary> g_messages;
char g_sharedMessage[1024];

constexpr char kHiddenText[] = "_NO_PRINT_";
constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

void LoadMessageDictionary() {
    if (g_messages) g_messages->Clear(true);
    // Installed before any step that can fail, so lookups have a dictionary after a failed load,
    // and that load is not retried on each lookup.
    g_messages = std::make_unique<SysTextDictionary>();
    StageDataPath entry{};
    if (!BuildStageDataPath(kMessageStageDataEntry, &entry)) return;
    entry.path[sizeof entry.path - 1] = 0;
    uint32_t size = 0;
    uint8_t* block = LoadArchiveEntryCopy(entry.path, entry.entryIndex, &size);
    if (block == nullptr) return;
    // The block is freed here only when Append fails; otherwise it is left to the dictionary.
    if (g_messages->Append(block, size, true, kMessageBucketCount) < 0) AlignedFree(block);
}

// Replaces the first occurrence of the tag at or after `from`; the offset after the inserted value, or kNoMatch.
std::size_t ReplaceTagFrom(const char* tag, const char* value, int32_t number, char* buffer, std::size_t size,
                           std::size_t from) {
    if (tag == nullptr || tag[0] == 0 || buffer == nullptr || size < 1) return kNoMatch;
    const std::size_t length = strnlen(buffer, size - 1);
    buffer[length] = 0;
    if (from > length) return kNoMatch;
    const char* found = std::strstr(buffer + from, tag);
    if (found == nullptr) return kNoMatch;
    char digits[16];
    if (value == nullptr) {
        std::snprintf(digits, sizeof digits, "%d", number);
        value = digits;
    }
    const std::size_t at = static_cast<std::size_t>(found - buffer);
    const std::size_t tagLength = std::strlen(tag);
    const std::size_t restLength = length - at - tagLength;
    const std::size_t limit = size - 1;
    // The value is cut first, then the rest. In 8 bytes, "Hi $N!" with $N as 12345 becomes "Hi
    // 1234": four characters fit and the "!" is dropped.
    const std::size_t valueLength = std::min(std::strlen(value), limit - at);
    const std::size_t restKept = std::min(restLength, limit - at - valueLength);
    // The rest moves before the value is written, because a value longer than the tag would
    // overwrite it.
    std::memmove(buffer + at + valueLength, buffer + at + tagLength, restKept);
    std::memmove(buffer + at, value, valueLength);
    buffer[at + valueLength + restKept] = 0;
    return at + valueLength;
}

}  // namespace

// The argument is ignored; each call reloads the dictionary.
void LoadMessageTexts(const char*) { LoadMessageDictionary(); }

const char* GetMessageText(const char* key, char* buffer, std::size_t size) {
    if (!g_messages) LoadMessageDictionary();
    if (buffer == nullptr) {
        buffer = g_sharedMessage;
        size = sizeof g_sharedMessage;
    }
    if (size == 0) return buffer;
    std::memset(buffer, 0, size);
    if (key == nullptr) return buffer;
    const int32_t lines = g_messages->GetLineCount(key);
    for (int32_t i = 0; i < lines; ++i) {
        const char* line = g_messages->GetLine(key, i);
        if (line == nullptr) break;
        if (i > 0) StrCatBounded(buffer, "\n", size);
        StrCatBounded(buffer, line, size);
    }
    // A message made up of just this marker comes back as empty text.
    if (std::strcmp(buffer, kHiddenText) == 0) buffer[0] = 0;
    return buffer;
}

const char* FormatMessageText(const char* key, const MessageReplacement* replacements, char* buffer,
                              std::size_t size) {
    // Resolved here too, because the replacements need the real buffer and size.
    if (buffer == nullptr) {
        buffer = g_sharedMessage;
        size = sizeof g_sharedMessage;
    }
    GetMessageText(key, buffer, size);
    for (const MessageReplacement* r = replacements; r != nullptr && r->tag != nullptr; ++r) {
        // Each search resumes after the inserted value, so a value containing its own tag cannot
        // loop forever.
        for (std::size_t at = 0; (at = ReplaceTagFrom(r->tag, r->value, r->number, buffer, size, at)) != kNoMatch;) {
        }
    }
    return buffer;
}

const char* FormatMessageTextInt(const char* key, const char* tag, int32_t number, char* buffer, std::size_t size) {
    const MessageReplacement list[] = {{tag, nullptr, number}, {nullptr, nullptr, 0}};
    return FormatMessageText(key, list, buffer, size);
}

const char* FormatMessageTextStr(const char* key, const char* tag, const char* value, char* buffer,
                                 std::size_t size) {
    // A null value would print the -1.
    const MessageReplacement list[] = {{tag, value, -1}, {nullptr, nullptr, 0}};
    return FormatMessageText(key, list, buffer, size);
}

bool ReplaceMessageTag(const char* tag, const char* value, int32_t number, char* buffer, std::size_t size) {
    return ReplaceTagFrom(tag, value, number, buffer, size, 0) != kNoMatch;
}

/*
 * Records where speaker names were drawn, with their text, script command and text metrics, and
 * turns a record into a rectangle for pointer tests and highlights. The setters fill a fixed table
 * through one shared cursor: EntryToWrite picks the slot and FinishWrite moves on when asked. They
 * write while collecting_ is non-zero; outside that the table stays readable but unchanged by
 * them. Lookups accept entries whose command leads to a pilot in the encyclopedia, and GetNameRect
 * then expands the name macros and measures the result.
 */
#include "data/providers/character_name_runtime_info.h"

#include <algorithm>
#include <cstring>

#include "base/utf8.h"
#include "data/exchange/exchange_hooks.h"
#include "data/heap_singleton.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/services/story_services.h"
#include "dialogue/name_replace.h"
#include "dialogue/text/message_text_utils.h"
#include "dialogue/text/speaker_name_registry.h"
#include "dialogue/widgets/widget_factory.h"
#include "draw2d/text/text_style.h"

namespace {

constexpr std::size_t kTextBufferSize = 1025;
// A text is counted by characters only when its end lies within this many bytes.
constexpr std::size_t kCountableBytes = 769;
// RGBA (255, 94, 25, 224) as a widget colour word: red in the low byte.
constexpr uint32_t kHighlightColour = 0xE0195EFFu;

using Entry = CharacterNameRuntimeInfo::Entry;

// Each setter hands EntryToWrite the test for its own field. Different fields can therefore gather
// in one entry, while a repeat of the same field opens the next.
bool PositionSet(const Entry& entry) { return entry.HasPosition(); }
bool TextSet(const Entry& entry) { return entry.hasText; }
bool CommandSet(const Entry& entry) { return entry.command != nullptr; }
// The first value stands for all four, because SetNameMetrics refuses a call in which one of them
// converts to 0.
bool MetricsSet(const Entry& entry) { return entry.metrics[0] != 0; }

// The speaker of a command, when it has one with an encyclopedia entry.
bool SpeakerHasEntry(const vela::mt::ScriptCommandRecord* command) {
    if (command == nullptr || vela::mt::CommandLacksSpeakerName(command)) return false;
    const int32_t pilotId = GetCachedPilotIdOfRecord(command);
    return pilotId != -1 && vela::mt::IsPilotInEncyclopedia(pilotId);
}

}  // namespace

CharacterNameRuntimeInfo* CharacterNameRuntimeInfo::Instance() {
    return HeapSingleton<CharacterNameRuntimeInfo>::Get();
}

void CharacterNameRuntimeInfo::DestroyInstance() { HeapSingleton<CharacterNameRuntimeInfo>::Destroy(); }

// One set field is enough, so half-filled entries count too. CompactNames compares this count with
// the number of entries that carry a command.
bool CharacterNameRuntimeInfo::IsUsed(const Entry& entry) {
    return entry.id != -1 || entry.HasPosition() || entry.metrics[0] != 0 || entry.command != nullptr ||
           entry.hasText;
}

// Neither text nor position is looked at here, so a listed entry can still have no rectangle;
// GetNameRect decides that.
bool CharacterNameRuntimeInfo::IsListed(const Entry& entry) {
    if (entry.command == nullptr) return false;
    const int32_t pilotId = GetCachedPilotIdOfRecord(entry.command);
    return pilotId != -1 && !vela::mt::CommandLacksSpeakerName(entry.command) &&
           vela::mt::IsPilotInEncyclopedia(pilotId);
}

// Example: with the cursor on 3 and a text already there, SetNameText writes to 4, and a following
// SetNamePosition also lands on 4. Null means the table is full; the cursor may then rest at
// kEntryCount, which refuses further writes until the table is reset or compacted.
CharacterNameRuntimeInfo::Entry* CharacterNameRuntimeInfo::EntryToWrite(bool (*isSet)(const Entry&)) {
    if (cursor_ >= kEntryCount) return nullptr;
    if (isSet(entries_[static_cast<std::size_t>(cursor_)])) {
        ++cursor_;
        if (cursor_ >= kEntryCount) return nullptr;
    }
    return &entries_[static_cast<std::size_t>(cursor_)];
}

// Any value other than 1 leaves the cursor in place, so the next setters can complete the same
// entry.
void CharacterNameRuntimeInfo::FinishWrite(int advance) {
    if (advance == 1) ++cursor_;
}

bool CharacterNameRuntimeInfo::SetNamePosition(int32_t x, int32_t y, int advance) {
    return SetNamePosition(static_cast<float>(x), static_cast<float>(y), advance);
}

bool CharacterNameRuntimeInfo::SetNamePosition(float x, float y, int advance) {
    // Written as a negated comparison so that a NaN in x is refused too; x <= kNotSet would let it
    // pass.
    if (collecting_ == 0 || !(x > kNotSet) || y == kNotSet) return false;
    Entry* entry = EntryToWrite(PositionSet);
    if (entry == nullptr) return false;
    entry->x = x;
    entry->y = y;
    FinishWrite(advance);
    return true;
}

bool CharacterNameRuntimeInfo::SetNameText(const char* text, int advance) {
    if (collecting_ == 0 || text == nullptr) return false;
    Entry* entry = EntryToWrite(TextSet);
    if (entry == nullptr) return false;
    // An empty text leaves hasText unset but still applies the advance and reports success.
    if (text[0] != '\0') {
        // Whole characters within the 256 bytes the buffer keeps.
        utf8::CopyUtf8Range(entry->buffer, text, 0, INT32_MAX);
        entry->hasText = true;
    }
    FinishWrite(advance);
    return true;
}

bool CharacterNameRuntimeInfo::SetNameCommand(const vela::mt::ScriptCommandRecord* command, int advance) {
    if (collecting_ == 0 || command == nullptr) return false;
    Entry* entry = EntryToWrite(CommandSet);
    if (entry == nullptr) return false;
    // The pointer is kept, not a copy, so the command must outlive the entry or its next reset.
    entry->command = command;
    FinishWrite(advance);
    return true;
}

bool CharacterNameRuntimeInfo::SetNameMetrics(float m1, float m2, float m3, float m4, int advance) {
    if (collecting_ == 0) return false;
    // All four values are converted before EntryToWrite is called, so a refused call does not move
    // the cursor.
    uint64_t values[4] = {};
    const float given[4] = {m1, m2, m3, m4};
    for (int i = 0; i < 4; ++i) {
        // Negative or out-of-range values convert to nothing usable: 0, and the call is refused.
        const float value = given[i];
        // The upper bound is 2^64; converting a float outside the range of uint64_t is undefined.
        // A value of 24.7 is stored as 24, and 0.5 is refused. NaN fails the first comparison.
        values[i] = value >= 1.0f && value < 18446744073709551616.0f ? static_cast<uint64_t>(value) : 0;
        if (values[i] == 0) return false;
    }
    Entry* entry = EntryToWrite(MetricsSet);
    if (entry == nullptr) return false;
    std::copy(std::begin(values), std::end(values), entry->metrics);
    FinishWrite(advance);
    return true;
}

void CharacterNameRuntimeInfo::ResetNames() {
    if (collecting_ == 0) return;
    entries_.fill(Entry{});
    cursor_ = 0;
}

// Keeps the entries with a command, in their order, and drops the rest. Example: commands in 0 and
// 2, a text alone in 1 and the cursor on 3 give the order 0, 2, 1; slot 2 is then cleared and the
// cursor set to 2.
void CharacterNameRuntimeInfo::CompactNames() {
    const int32_t used = CountUsedNames();
    // Nothing to do for an empty table or for a single entry that already has its command in slot
    // 0.
    if (used == 0 || (used == 1 && entries_[0].command != nullptr)) return;
    const auto end = entries_.begin() + std::min(cursor_, kEntryCount);
    std::stable_partition(entries_.begin(), end, [](const Entry& entry) { return entry.command != nullptr; });
    const auto withCommand = std::count_if(entries_.begin(), entries_.end(),
                                           [](const Entry& entry) { return entry.command != nullptr; });
    if (withCommand == used) return;
    // Texts live in their entries' own buffers, so they moved with them.
    const auto firstWithout = std::find_if(entries_.begin(), entries_.end(),
                                           [](const Entry& entry) { return entry.command == nullptr; });
    std::fill(firstWithout, entries_.end(), Entry{});
    cursor_ = static_cast<int>(firstWithout - entries_.begin());
}

int32_t CharacterNameRuntimeInfo::CountUsedNames() const {
    return static_cast<int32_t>(std::count_if(entries_.begin(), entries_.end(), IsUsed));
}

int32_t CharacterNameRuntimeInfo::CountListedNames() const {
    return static_cast<int32_t>(std::count_if(entries_.begin(), entries_.end(), IsListed));
}

const CharacterNameRuntimeInfo::Entry* CharacterNameRuntimeInfo::GetNameEntry(int index) const {
    if (index < 0 || index >= kEntryCount) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

int32_t CharacterNameRuntimeInfo::IndexOfNthListedName(int n) const {
    if (n < 0) return -1;
    for (int i = 0; i < kEntryCount; ++i) {
        if (!IsListed(entries_[static_cast<std::size_t>(i)])) continue;
        // n counts down over the listed entries: with slots 1 and 4 listed, n = 1 gives 4.
        if (n-- == 0) return i;
    }
    return -1;
}

// A missing name gives index -1, which GetNameEntry turns into null.
const CharacterNameRuntimeInfo::Entry* CharacterNameRuntimeInfo::GetNthListedName(int n) const {
    return GetNameEntry(IndexOfNthListedName(n));
}

// The entry's own text wins over the speaker cut from its command's line. rect is written just
// before success, so a failed call leaves it alone.
bool CharacterNameRuntimeInfo::GetNameRect(const Entry& entry, std::array<float, 5>& rect) const {
    const char* name = nullptr;
    if (entry.hasText) {
        if (entry.buffer[0] == '\0') return false;
        name = ApplyNameMacros(entry.buffer);
    } else if (entry.command != nullptr) {
        const char* line = entry.command->text;
        if (line == nullptr || line[0] == '\0') return false;
        static char speaker[kTextBufferSize];
        if (!CutAtSeparator(line, speaker, sizeof speaker)) return false;
        name = ApplyNameMacros(speaker);
    }
    // A null name covers an entry with neither text nor command as well as a macro expansion that
    // came out empty.
    if (name == nullptr || !entry.HasPosition() || entry.metrics[0] == 0) return false;
    const std::size_t bytes = std::strlen(name);
    int32_t characters = CountCharacters(name);
    // CountCharacters gives 0 for a text it cannot count; half the bytes then serve as an
    // estimate, so 800 bytes count as 400 characters.
    if (characters == 0) characters = static_cast<int32_t>(bytes / 2);
    float width = static_cast<float>(MeasureTextWidthWithSize(
        name, static_cast<float>(entry.metrics[0]), static_cast<float>(entry.metrics[1]),
        static_cast<float>(entry.metrics[2]), static_cast<float>(entry.metrics[3])));
    // Fallback when measuring yields nothing: five characters with a third metric of 26 are taken
    // as 130 wide.
    if (width <= 0.0f) width = static_cast<float>(characters) * static_cast<float>(entry.metrics[2]);
    rect = {entry.x, entry.y, entry.x + width, entry.y + static_cast<float>(entry.metrics[3]), 1.0f};
    return true;
}

// index is a table slot, not a rank among the listed names; IndexOfNthListedName converts a rank.
// The outputs stay untouched on false.
bool CharacterNameRuntimeInfo::GetListedNameRect(int index, float& x0, float& y0, float& x1, float& y1) const {
    const Entry* entry = GetNameEntry(index);
    std::array<float, 5> rect{};
    if (entry == nullptr || !IsListed(*entry) || !GetNameRect(*entry, rect)) return false;
    x0 = rect[0];
    y0 = rect[1];
    x1 = rect[2];
    y1 = rect[3];
    return true;
}

void CharacterNameRuntimeInfo::DrawNameHighlight(int index) const {
    if (highlight_ != 1) return;
    const Entry* entry = GetNameEntry(index);
    if (entry == nullptr || !SpeakerHasEntry(entry->command)) return;
    std::array<float, 5> rect{};
    if (!GetNameRect(*entry, rect)) return;
    vela::mt::Widget* quad = vela::mt::WidgetFactory::Instance()->GetNameHighlightWidget();
    quad->SetColour(0, kHighlightColour);
    quad->DrawRect(rect[0], rect[1], rect[2], rect[3]);
}

const char* CharacterNameRuntimeInfo::ApplyNameMacros(const char* text) {
    // One shared buffer: the returned text holds until the next call, so a caller must use or copy
    // it before expanding another name.
    static char expanded[kTextBufferSize];
    if (text == nullptr) return nullptr;
    const int32_t length = CNameReplace::Get()->Apply(expanded, sizeof expanded, text);
    return length > 0 ? expanded : nullptr;
}

int32_t CharacterNameRuntimeInfo::CountCharacters(const char* text) {
    if (text == nullptr) return 0;
    const std::size_t bytes = strnlen(text, kCountableBytes);
    // A text of 768 bytes is still counted; from 769 on the answer is 0, the same as for a text
    // that Utf8CharCount refuses.
    if (bytes >= kCountableBytes) return 0;
    int32_t count = 0;
    return Utf8CharCount(text, text + bytes, count) ? count : 0;
}

void RegisterDrawnSpeakerName(const char* name, float x, float y, float glyphWidth, float glyphHeight, float spacing,
                              float lineHeight) {
    CharacterNameRuntimeInfo* table = CharacterNameRuntimeInfo::Instance();
    // The text goes first: when the current entry already has one, this call moves the cursor, and
    // position and metrics then join the new entry. Passing 0 leaves that entry open for a
    // command.
    table->SetNameText(name, 0);
    table->SetNamePosition(x, y, 0);
    table->SetNameMetrics(glyphWidth, glyphHeight, spacing, lineHeight, 0);
}

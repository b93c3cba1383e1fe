// The name filter: names the player types are refused when they hold a word of the language's filter list as a
// whole word (delimited by blanks or the name's ends). Names and words are compared in one normal form, so case,
// full-width and half-width forms, hiragana and katakana, and punctuation do not matter. In Japanese a permitted
// word lifts a refusal when the refused word lies inside it. The word lists come from the word-list system-text
// dictionary ("PLAX_FILTER_WORDS", "PLAX_WHITE_WORDS"), loaded per confirmation with the words that can fit.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace NameEntry {

// Reads one character of zero-terminated UTF-8 at `at` (a half-width katakana together with a following sound
// mark), appends its normal form to `out` and returns the position after what it read.
const char* NormaliseForFilter(const char* at, std::string& out);
// The normal form of a whole zero-terminated text, appended to `out`.
void NormaliseText(const char* text, std::string& out);

// Room for 2800 filter words and 100 permitted words, reserved once (the name scenes' construction).
void ReserveWordLists();
// Appends every word of both lists not longer than `limit` bytes, normalised, to the lists (the lists are not
// emptied first: repeated words change no result).
void LoadWordLists(uint8_t limit);
void ClearWordLists();
std::size_t FilterWordCount();
std::size_t PermittedWordCount();

// True when the first occurrence of some filter word stands as a whole word in the text.
bool ContainsFilterWord(std::string_view text);
// The first permitted word (in list order) not longer than the text that is empty or occurs in it.
bool FindPermittedWord(std::string_view text, std::string& word);
// True when what lies before and after the first occurrence of the word is acceptable on its own.
bool AcceptableAroundPermittedWord(std::string_view text, std::string_view word);
bool IsTextAcceptable(std::string_view text);

// The decision for a confirmed name given in normal form: loads the lists for its length, then accepts a name
// without filter word, or (Japanese, language 0, only) one whose refusal a permitted word lifts.
bool IsNameAccepted(std::string_view normalised, int language);

}  // namespace NameEntry

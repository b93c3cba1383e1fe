// Reading and writing of private-profile (INI) text files: "[SECTION]" lines, then "key=value" lines.
//
// Section and key names compare without regard to ASCII letter case; the first section and the first key of a
// name win. Names and values are trimmed of surrounding blanks, and a value enclosed in matching single or double
// quotes loses them. Lines that are neither a section nor a key (comments, blank lines, stray text) are kept as
// they are when the file is rewritten. Text is UTF-8; a leading byte-order mark is skipped.
//
// Every write goes to the disk at once (the file is rewritten through a temporary file and a rename), so there is
// no cache to flush and a crash never leaves a half-written file.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Files above this size are refused: reads find nothing and writes fail, so an oversized file is never truncated.
inline constexpr std::size_t kMaxProfileFileBytes = 1u << 20;

// The value of `key` in `section`; nothing when the file, the section or the key is missing.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key);

// Sets `key` in `section` to `value`, adding the key (at the end of its section) or the section (at the end of the
// file) when missing, and creating the file when it does not exist. Names and values that hold a line break, and
// empty names, are refused. True when the file was written.
bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value);

// The same two operations on the text of a file held in memory: the value of `key` in `section` of `text`, and the
// text with `key` set as WriteProfileValue would write it (nothing for a refused name or value).
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);
std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                                           std::string_view value);

// The file in which the local platform keeps the player's achievements.
//
// Format (UTF-8 text, '\n' line ends, '\r' before them tolerated):
//   line 1:  "DUN achievements 1"
//   then:    one unlocked achievement's name a line: 1 to 127 characters of A-Z, a-z, 0-9 and '_'.
// Blank lines and lines that are not a valid name are skipped. At most 256 KiB and 4096 names are read. The file is
// written sorted by name, through a temporary file and a rename.
#pragma once
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace plat::store {

inline constexpr const char* kAchievementsFileName = "achievements.txt";
inline constexpr std::string_view kAchievementsFileHeader = "DUN achievements 1";
inline constexpr std::size_t kMaxAchievementName = 127;
inline constexpr std::size_t kMaxAchievements = 4096;
inline constexpr std::size_t kMaxAchievementsFileBytes = 256 * 1024;

bool IsValidAchievementName(std::string_view name);

// The unlocked achievements in the file's text; nothing when the header is wrong.
std::optional<std::set<std::string>> ParseAchievements(std::string_view text);
std::string FormatAchievements(const std::set<std::string>& unlocked);

// Reads the file at `path`: a missing file is an empty set; nothing when it is unreadable, too large or has a wrong
// header.
std::optional<std::set<std::string>> LoadAchievements(const std::string& path);
bool SaveAchievements(const std::string& path, const std::set<std::string>& unlocked);

}  // namespace plat::store

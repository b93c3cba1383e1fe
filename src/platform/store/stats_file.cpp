#include "platform/store/stats_file.h"

#include "platform/store/atomic_file.h"

#include <cerrno>
#include <sys/stat.h>

namespace plat::store {

bool IsValidAchievementName(std::string_view name) {
    if (name.empty() || name.size() > kMaxAchievementName) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::set<std::string>> ParseAchievements(std::string_view text) {
    std::set<std::string> unlocked;
    bool header = true;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            if (line != kAchievementsFileHeader) return std::nullopt;
            header = false;
            continue;
        }
        if (unlocked.size() >= kMaxAchievements) break;
        if (IsValidAchievementName(line)) unlocked.emplace(line);
    }
    if (header) return std::nullopt;  // empty text: no header
    return unlocked;
}

std::string FormatAchievements(const std::set<std::string>& unlocked) {
    std::string text(kAchievementsFileHeader);
    text += '\n';
    for (const std::string& name : unlocked) {
        text += name;
        text += '\n';
    }
    return text;
}

std::optional<std::set<std::string>> LoadAchievements(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return std::set<std::string>{};
    const auto bytes = ReadWholeFile(path, kMaxAchievementsFileBytes);
    if (!bytes) return std::nullopt;
    return ParseAchievements(*bytes);
}

bool SaveAchievements(const std::string& path, const std::set<std::string>& unlocked) {
    return WriteFileAtomically(path, FormatAchievements(unlocked));
}

}  // namespace plat::store

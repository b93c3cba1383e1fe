#include "app/settings/profile_file.h"

#include "base/strings.h"
#include "platform/store/atomic_file.h"
#include "platform/os/file_status.h"


#include <vector>

namespace {

std::string_view TrimProfileBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// One line of the file, classified.
struct ProfileLine {
    enum Kind { kOther, kSection, kKey } kind = kOther;
    std::string_view name;   // section or key name
    std::string_view value;  // key value (quotes removed)
};

ProfileLine ClassifyProfileLine(std::string_view raw) {
    ProfileLine line;
    const std::string_view text = TrimProfileBlanks(raw);
    if (text.empty() || text.front() == ';') return line;
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return line;
        line.kind = ProfileLine::kSection;
        line.name = TrimProfileBlanks(text.substr(1, close - 1));
        return line;
    }
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = ProfileLine::kKey;
    line.name = TrimProfileBlanks(text.substr(0, equals));
    std::string_view value = TrimProfileBlanks(text.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    line.value = value;
    return line;
}

// The file's text without its leading byte-order marks, split into lines (line ends removed). Every leading mark
// goes, not only the first: the writer leaves them out, so a mark left standing would turn into the reader's mark in
// the written file and its line into another line than the writer saw.
std::vector<std::string_view> SplitProfileLines(std::string_view text) {
    while (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool ProfileHasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (const std::string_view raw : SplitProfileLines(text)) {
        const ProfileLine line = ClassifyProfileLine(raw);
        if (line.kind == ProfileLine::kSection) {
            if (inSection) return std::nullopt;  // the first section of that name has ended
            inSection = EqualNoCaseAscii(line.name, section);
        } else if (inSection && line.kind == ProfileLine::kKey && EqualNoCaseAscii(line.name, key)) {
            return std::string(line.value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                                           std::string_view value) {
    if (section.empty() || key.empty() || ProfileHasLineBreak(section) || ProfileHasLineBreak(key) ||
        ProfileHasLineBreak(value)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> lines = SplitProfileLines(text);
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    // Where the new line goes: over the key's line, after the section's last key, or in a new section at the end.
    std::size_t replace = lines.size();
    std::size_t insertAfter = lines.size();
    bool inSection = false;
    bool sectionFound = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine line = ClassifyProfileLine(lines[i]);
        if (line.kind == ProfileLine::kSection) {
            if (inSection) break;
            if (!sectionFound && EqualNoCaseAscii(line.name, section)) {
                inSection = sectionFound = true;
                insertAfter = i;
            }
        } else if (inSection && line.kind == ProfileLine::kKey) {
            if (EqualNoCaseAscii(line.name, key)) {
                replace = i;
                break;
            }
            insertAfter = i;
        }
    }

    std::string out;
    out.reserve(text.size() + keyLine.size() + section.size() + 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == replace) {
            out += keyLine;
        } else {
            out += lines[i];
        }
        out += '\n';
        if (replace == lines.size() && sectionFound && i == insertAfter) out += keyLine + "\n";
    }
    if (!sectionFound) {
        if (!lines.empty() && !TrimProfileBlanks(lines.back()).empty()) out += '\n';
        out += "[" + std::string(section) + "]\n" + keyLine + "\n";
    }
    return out;
}

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key) {
    const auto bytes = plat::store::ReadWholeFile(path, kMaxProfileFileBytes);
    if (!bytes) return std::nullopt;
    return FindProfileValue(*bytes, section, key);
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value) {
    // A refused name or value is refused before the file is read.
    if (!SetProfileValue("", section, key, value)) return false;
    std::string existing;
    if (auto bytes = plat::store::ReadWholeFile(path, kMaxProfileFileBytes)) {
        existing = std::move(*bytes);
    } else if (plat::os::PathExists(path.c_str())) {
        return false;  // there but unreadable or oversized: leave it alone
    }
    const std::optional<std::string> out = SetProfileValue(existing, section, key, value);
    return out && plat::store::WriteFileAtomically(path, *out);
}

/*
 * Lists the music files that a folder offers, judging them by name and file type without opening
 * them. An entry passes the length, extension and encoding tests on its name first and the file
 * type test after that; what is left is sorted and cut to the limit. File system errors shorten
 * the list and are not reported.
 */
#include "music/library/user_music_folder.h"

#include "base/exe_paths.h"
#include "platform/os/paths.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::array<std::string_view, 15> kMusicExtensions = {
    ".flac", ".aiff", ".wma", ".mp3", ".mp2", ".mp1", ".wav", ".ogg",
    ".mod",  ".mtm",  ".umx", ".s3m", ".mo3", ".xm",  ".it"};

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing above U+10FFFF, no NUL.
bool IsUtf8Name(std::string_view name) {
    std::size_t at = 0;
    while (at < name.size()) {
        const auto lead = static_cast<unsigned char>(name[at]);
        int length = 0;
        unsigned char low = 0x80;  // the range of the second byte
        unsigned char high = 0xBF;
        if (lead == 0) return false;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // C0 and C1 are left out because they could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 A0 80 is U+0800, the lowest character that needs three bytes, and ED 9F BF is
            // U+D7FF, the last one before the surrogates.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte
            // range.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the name is refused before its further bytes are read.
        if (name.size() - at < static_cast<std::size_t>(length)) return false;
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(name[at + static_cast<std::size_t>(i)]);
            if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return false;
        }
        at += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

bool HasUserMusicExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(name.substr(dot));
    // Folds ASCII letters only, whatever the locale: "Song.MP3" gives ".mp3".
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return std::find(kMusicExtensions.begin(), kMusicExtensions.end(), extension) != kMusicExtensions.end();
}

bool IsUserMusicFileName(std::string_view name) {
    return name.size() < kUserMusicNameLimit && HasUserMusicExtension(name) && IsUtf8Name(name);
}

std::string UserMusicFolderPath() {
    return plat::os::ResolvePath(std::string(GetExeDirectoryA()) + "\\" + kUserMusicFolderName);
}

std::vector<std::string> ListUserMusicFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // An error ends the loop, whether the folder cannot be opened or a later step fails; the names
    // gathered so far are kept.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!IsUserMusicFileName(name)) continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) continue;  // folders, devices, FIFOs, sockets, dangling links
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());  // std::string compares bytes as unsigned char
    if (names.size() > static_cast<std::size_t>(kUserMusicListLimit)) names.resize(kUserMusicListLimit);
    return names;
}

std::string_view TitleFromFileName(std::string_view name) {
    // "a.b.ogg" gives "a.b", and a file named just ".mp3" gives an empty title.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

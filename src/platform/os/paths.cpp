/*
 * Finds the program's folders from /proc and the environment, and maps foreign path spellings onto
 * a case-sensitive file system. ResolvePath walks a path component by component, asking Exists for
 * the exact spelling first and FindFolded only when that fails.
 */
#include "platform/os/paths.h"

#include <cstdlib>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace plat::os {

namespace {

bool Exists(const std::string& path) {
    // lstat does not follow links, so a dangling link still counts as an existing name.
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

// The name of the entry in `dir` that equals `name` ignoring ASCII case; empty when there is none.
std::string FindFolded(const std::string& dir, std::string_view name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return {};
    std::string found;
    const std::string wanted(name);
    while (dirent* entry = ::readdir(d)) {
        // If several entries differ only in case, the first one that readdir returns wins.
        if (::strcasecmp(entry->d_name, wanted.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

}  // namespace

std::string ExecutablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string ExecutableDir() {
    std::string exe = ExecutablePath();
    const auto slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return exe.substr(0, slash);
}

std::string DataDir() {
    const char* env = std::getenv("DUN_DATA_DIR");
    if (env != nullptr && *env != '\0') return env;
    return ExecutableDir();
}

std::string UserDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string root;
    // A relative XDG_DATA_HOME is ignored, as if it were not set.
    if (xdg != nullptr && *xdg == '/') {
        root = xdg;
    } else {
        const char* home = std::getenv("HOME");
        root = std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.local/share";
    }
    return root + "/DUNA";
}

std::string ResolvePath(std::string_view path, std::string_view base) {
    std::string result;
    std::size_t pos = 0;
    // A leading separator makes the path absolute, and `base` is then dropped.
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        result = "/";
        pos = 1;
    } else {
        result = std::string(base);
    }
    bool searching = true;  // stops folding once a component is missing; nothing below it can exist
    // With "Data\IMG.PNG", base "/g" and "/g/data/img.png" on disk, the first round gives
    // "/g/data" and the second "/g/data/img.png". The last component sets pos to size + 1, which
    // ends the loop; a trailing separator yields one more, empty part, which is skipped.
    while (pos <= path.size()) {
        std::size_t end = path.find_first_of("/\\", pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;

        // Copied before the separator is added, so an empty result stays empty and FindFolded
        // searches the current folder.
        const std::string dir = result;
        if (!result.empty() && result.back() != '/') result += '/';
        std::string name(part);
        if (searching && part != ".." && !Exists(result + name)) {
            std::string folded = FindFolded(dir, part);
            if (folded.empty()) {
                searching = false;
            } else {
                name = std::move(folded);
            }
        }
        result += name;
    }
    return result;
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Asked separately because create_directories returns false for a folder that already exists.
    return std::filesystem::is_directory(path, ec);
}

}  // namespace plat::os

/*
 * Keeps one program-wide record of the data folder, in narrow and wide form, and joins relative
 * paths onto it. GetExeDirectory fills the record from the platform layer. The path builders read
 * whatever it holds at that moment, so a path built before the lookup starts from the default
 * folder.
 */
#include "base/exe_paths.h"

#include "base/fatal_error.h"
#include "platform/os/paths.h"

#include <algorithm>
#include <cstring>

namespace {

struct ExeDirectory {
    char narrow[kMaxPath] = ".\\";
    WideChar wide[kMaxPath * 2] = {u'.', u'\\', 0};
    int32_t known = 0;
};

ExeDirectory& Directory() {
    static ExeDirectory directory;
    return directory;
}

}  // namespace

void GetExeDirectory() {
    ExeDirectory& d = Directory();
    // Set ahead of the checks, so the folder counts as known even when an empty or overlong answer
    // leaves the defaults in place.
    d.known = 1;
    const std::string dir = plat::os::DataDir();
    if (dir.empty() || dir.size() >= kMaxPath) return;
    const std::u16string wide = Utf8ToUtf16(dir);
    if (wide.size() >= std::size(d.wide)) return;
    // Both lengths have passed by now, so the two forms change together or not at all.
    std::memcpy(d.narrow, dir.c_str(), dir.size() + 1);
    std::copy(wide.begin(), wide.end(), d.wide);
    d.wide[wide.size()] = 0;
}

int IsExeDirectoryKnown() { return Directory().known; }
const char* GetExeDirectoryA() { return Directory().narrow; }
const WideChar* GetExeDirectoryW() { return Directory().wide; }

void BuildDataPath(const char* relative, std::span<char> out) {
    if (FormatString(out, "%s\\%s", GetExeDirectoryA(), relative != nullptr ? relative : "") < 0) {
        FatalError("%s", kLoadErrorMessage);
    }
    for (char& c : out) {
        if (c == '\0') break;
        if (c == '/') c = '\\';
    }
}

// The relative part is copied as it stands: unlike the narrow form, this one leaves '/' alone.
bool BuildDataPathW(const WideChar* relative, std::span<WideChar> out) {
    if (out.empty()) return false;
    const WideChar* dir = GetExeDirectoryW();
    const std::size_t dirLength = WideLength(dir);
    const std::size_t relLength = WideLength(relative);
    // Separator and terminator take one unit each: a folder of 7 units and a relative path of 10
    // need 19.
    if (dirLength + 1 + relLength + 1 > out.size()) {
        out[0] = 0;
        return false;
    }
    std::copy_n(dir, dirLength, out.begin());
    out[dirLength] = u'\\';
    std::copy_n(relative, relLength, out.begin() + static_cast<std::ptrdiff_t>(dirLength) + 1);
    out[dirLength + 1 + relLength] = 0;
    return true;
}

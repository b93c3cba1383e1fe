/*
 * Copies the Lua files of one source folder into the output tree, creating the target first and
 * stopping at the first error. Files copied before a failure stay in place.
 */
#include "contentkit/lua_pool_content.h"

#include "platform/os/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace contentkit {

bool WriteDemoLuaPool(const DemoOptions& options, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(options.sourceDir) / "lua_pool";
    const std::string target = options.outputDir + "/" + kDemoLuaPoolFolder;
    if (!plat::os::MakeDirectories(target)) {
        error = "cannot create the folder " + target;
        return false;
    }
    std::error_code code;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, code)) {
        // Subfolders are not entered, and the extension must be lower case.
        if (entry.is_regular_file() && entry.path().extension() == ".lua") files.push_back(entry.path());
    }
    if (code) {
        error = "cannot read the folder " + source.string() + ": " + code.message();
        return false;
    }
    // Directory order is unspecified; sorting fixes the copy order and so which failure is
    // reported first.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Overwriting lets the build run again over an earlier output.
        if (!fs::copy_file(file, fs::path(target) / file.filename(), fs::copy_options::overwrite_existing, code)) {
            error = "cannot copy " + file.string() + " into " + target + ": " + code.message();
            return false;
        }
    }
    return true;
}

}  // namespace contentkit

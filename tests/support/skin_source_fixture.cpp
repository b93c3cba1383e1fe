/*
 * Compiles skin source text into layout and style blocks in memory and loads them into the skin
 * manager, with no file involved.
 */
#include "support/skin_source_fixture.h"

#include <cstdint>
#include <vector>

#include "contentkit/skin_source.h"
#include "draw2d/skin/skin.h"

namespace testsupport {

bool UseSkinSource(std::string_view source, std::string& error) {
    contentkit::SkinBuilder builder;
    // Parsing comes before InitSkinManager, so a source with errors leaves the skin manager as it
    // was and the parser's message in error.
    if (!contentkit::ParseSkinSource(source, "test", builder, error)) return false;
    InitSkinManager();
    const std::vector<uint8_t> layout = builder.BuildLayout();
    const std::vector<uint8_t> style = builder.BuildStyle();
    if (GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                         static_cast<uint32_t>(style.size()))) {
        return true;
    }
    error = "the skin manager refused the blocks";
    return false;
}

}  // namespace testsupport

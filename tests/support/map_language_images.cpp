/*
 * Releases status-icon sheets 0 and 1 and the mark group, fetching each through its getter.
 */
#include "support/map_language_images.h"

#include "draw2d/texture_group.h"
#include "map/overlays/status_icon_draw.h"

namespace testsupport {

void ReleaseMapLanguageImages() {
    ReleaseTextureGroup(GetStatusIconSheet(0));
    ReleaseTextureGroup(GetStatusIconSheet(1));
    ReleaseTextureGroup(GetMarkTextureGroup());
}

}  // namespace testsupport

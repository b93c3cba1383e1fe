// The map's status-icon sheets and its mark group: the first map view loads them and the game keeps them to the
// end, so a test that had them loaded lets them go for the next test to start without them.
#pragma once

namespace testsupport {

void ReleaseMapLanguageImages();

}  // namespace testsupport

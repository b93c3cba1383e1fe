// Stand-in: no encyclopedia entries; the selected profile is only remembered.
#include "encyclopedia/protagonist_profile.h"
#include "encyclopedia/protagonist_profile_standin.h"

#include "base/standin_calls.h"

namespace {

int g_standInProfile = -1;

}  // namespace

void SetProtagonistProfile(int profileIndex) {
    g_standInProfile = profileIndex;
    NoteStandInCall("SetProtagonistProfile");
}

namespace standin {

int LastProtagonistProfile() { return g_standInProfile; }
void ResetProtagonistProfileStandIn() { g_standInProfile = -1; }

}  // namespace standin

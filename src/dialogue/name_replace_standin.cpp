// Stand-in: the name-macro table holds no macros; only its creation and deletion exist.
#include "dialogue/name_replace.h"

namespace {
CNameReplace* g_nameReplace = nullptr;
}

CNameReplace* CNameReplace::Instance() { return g_nameReplace; }

CNameReplace* CNameReplace::Get() {
    if (g_nameReplace == nullptr) g_nameReplace = new CNameReplace();
    return g_nameReplace;
}

void CNameReplace::DestroyInstance() {
    delete g_nameReplace;
    g_nameReplace = nullptr;
}

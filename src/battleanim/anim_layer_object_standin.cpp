// Stand-in: no animation archive or command interpreter exists yet. A start always finds its resource (a
// placeholder) and so keeps the object busy until its end; the object plays nothing and reports itself ended.
// No background scroll is started, so the teams' scroll amounts stay 0.
#include "battleanim/anim_layer_object.h"
#include "battleanim/sprite_adjusters.h"

namespace {

const unsigned char kPlaceholderResource = 0;

}  // namespace

void Telmar::ObjAnm::Start(void* startData) {
    data = startData;
    resource = reinterpret_cast<const AnimResource*>(&kPlaceholderResource);
    status = 0;
}

void Telmar::ObjAnm::Update() { status = 2; }

void Telmar::ObjAnm::End() {
    data = nullptr;
    resource = nullptr;
}

// No background scroll has been started.
int32_t GetBackgroundScrollAmount(int) { return 0; }

// Stand-in: the shadow's quad is not filled or drawn yet; a shadow is busy from its start to its end.
#include "battleanim/shadow_object.h"

void Telmar::ObjShadow::Start(void* owner) { data = owner; }

void Telmar::ObjShadow::Update() {}

void Telmar::ObjShadow::End() { data = nullptr; }

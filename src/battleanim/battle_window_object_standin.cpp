// Stand-in: the battle window shows no faces, icons or banners; it is started from its start to its end.
#include "battleanim/battle_window_object.h"

void Telmar::ObjWindow::SetUp(void*) { data = nullptr; }

void Telmar::ObjWindow::Start(void* world) { data = world; }

void Telmar::ObjWindow::Update() {}

void Telmar::ObjWindow::End() { data = nullptr; }

void Telmar::ObjWindow::ClearSpeakerCaption() {}

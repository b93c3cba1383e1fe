// Stand-in: no 2D renderer; state changes are dropped and there is no vertex buffer to draw into.
#include "draw2d/renderer2d.h"

#include "app/flow/standin_calls.h"

void SetVirtualScreen(int) {}
void SetDrawPassWord(int) {}
void SetViewportSubIndex(int) {}
void SetDrawTextured() {}
void SetColorOperation2D(int) {}
void ResetTextStyle() {}
void RestoreTextStyleBackup() { NoteStandInCall("RestoreTextStyleBackup"); }
void Reset2DLayerState() {}

void Quad2D::SetColorF(float, float, float, float) {}
void Quad2D::SetColorBytes(uint8_t, uint8_t, uint8_t, uint8_t) {}
void Quad2D::SetUvRect(float, float, float, float) {}

Quad2D* GetPrimitiveBuffer(int) { return nullptr; }
void SetQuadRect(Quad2D*, float, float, float, float, float) {}
int DrawPrimitive2D(Quad2D*, int, int) { return 0; }

// Stand-in: no 2D renderer, so no shader set, no virtual screen beyond kind 0 and no texture state; every change is
// dropped.
#include "draw2d/renderer2d.h"

void SetScreenFitMode(int) {}
int GetVirtualScreenKind() { return 0; }
void GetVirtualScreenSize(float& width, float& height) {
    width = 960.0f;
    height = 544.0f;
}
void SetVirtualScreenKindWord(int) {}
void SetTextureMode2D(int) {}
void SetTextureExtent2D(int, int) {}

sce::SampleUtil::Graphics::GraphicsContext* GetShaderSetOwner() { return nullptr; }
void SelectVertexShader(int, const float*) {}
void SetVertexShaderConstants(int, float, float, float, float) {}
void ResetShadersIfChanged(int, int) {}

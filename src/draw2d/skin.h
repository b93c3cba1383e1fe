// Skins: the layout data of windows. A part is drawn by name at a position with the per-draw parameters.
#pragma once

struct DrawParam {
    float x = 0.0f, y = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    int blend = 0;
    int shader = 0;
};

// Fills the record with the default draw parameters.
DrawParam& InitDrawParam(DrawParam& param);

struct SkinPosition {
    float x = 0.0f, y = 0.0f;
};

class KZT_Skin {
public:
    void DrawPartByName(const char* partName, const SkinPosition& position, const DrawParam& param);
};

// The skin of the system windows; null while no skin is loaded.
KZT_Skin* GetSystemSkin();

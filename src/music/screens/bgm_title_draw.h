// Drawing BGM titles into skin parts as every BGM window does: the music mark of a row, a title fitted to a width
// with the text mode of its kind (a user file's tag text as it is; a built-in title without outline under the Korean
// font), and the width of a sub-part's target.
#pragma once
#include "draw2d/skin/skin.h"

// Line 0 of "BTKW_BSTL_MUSIC_PLUS" (alternate) or "BTKW_BSTL_MUSIC" into the text sub-part; the alternate mark
// takes the style of the text record after the sub-part's own.
void DrawMusicMark(bool alternate, SkinRecord textSubPart, DrawParam* param);
// The title into text sub-part n of the part. A fitting width other than 0 becomes the maximum width; a style
// sub-part fits the text by the skin's width table and gives its text style. The draw parameters' flags and the
// text mode are as before afterwards.
void DrawBgmTitle(bool custom, const char* text, SkinRecord part, int n, DrawParam* param, float width,
                  SkinRecord styleSubPart);
// The same into a text sub-part record (its own text record).
void DrawBgmTitleInTextPart(bool custom, const char* text, SkinRecord textSubPart, DrawParam* param, float width,
                            SkinRecord styleSubPart);
// The width (normalised units) of the target of the part's n-th sub-part of kind 5; 0 when there is none.
float GetSubPartWidth(SkinRecord part, int n);

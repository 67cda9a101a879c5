// DD_AttachPortraitLabel: the name label that scenes and dialogs put on a portrait sprite.
#pragma once

#include "Math/Pt2i.h"

class CDDSprite;

// The label is drawn one layer above the sprite, at labelOffset from the sprite's position.
void DD_AttachPortraitLabel(CDDSprite& sprite, const char16_t* pszLabel, int nFont, const CPt2i& labelOffset);

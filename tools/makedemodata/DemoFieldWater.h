// The water of the demo battlefields: where it lies (its deep stretches block the path cells under them, its
// fords let units cross), the water boxes the 3D view draws, their pictures, and its colours on the field's
// map pictures (the deployment map and the minimap).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CBattlefieldInfo;

// What a field shows at a point.
enum class EDemoFieldLook { GROUND, WATER, FORD };

// The field's deep water as rectangles of path-map cells of 200 field units (right and bottom excluded);
// none for a field without water.
std::span<const CRect> DEMO_GetFieldWater(std::string_view field);
// What the field shows at a field point (x east, y south, in field units).
EDemoFieldLook DEMO_GetFieldLook(std::string_view field, int x, int y);
// What a map picture of nWidth x nHeight pixels spread over the whole field shows at its pixel (x, y).
EDemoFieldLook DEMO_GetMapLook(std::string_view field, int x, int y, int nWidth, int nHeight);
// The colour a map picture gives a point of that look over the field's own ground colour.
uint32_t DEMO_GetFieldLookColour(EDemoFieldLook look, uint32_t nGround);
// A water box over each deep stretch and each ford of the field, in scene points (field points plus the corner).
void DEMO_AddWaterBoxes(CBattlefieldInfo& info, std::string_view field, const CPt2i& corner);
// The water boxes' pictures in the terrain folder.
bool DEMO_WriteWaterPictures();

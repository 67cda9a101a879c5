// The castle pieces' meshes: walls with merlons, a gatehouse with doors, a keep of stacked storeys with roofs, a
// platform on legs with rails, garrison posts, a ladder and banners, as ".obj" text, and the picture they share.
#pragma once

#include <string>

// The picture every castle piece shows (cells of stone, wood, roof tiles, plaster, cloth and flagstones), in the
// structures' mesh folder.
inline constexpr const char* DEMO_CASTLE_PICTURE = "MeshTex_DemoCastle.bmp";

// The ".obj" text of the named piece over the ground box of half sizes nHalfX (x) by nHalfZ (z): the mesh's
// ground bounds are exactly that box, whatever the shape; nLift is the height the piece stands raised (a platform's
// legs reach down to the ground under it).
std::string DEMO_CastlePieceObj(const std::string& mesh, unsigned nFlags, int nHalfX, int nHalfZ, int nLift);
bool DEMO_WriteCastlePicture();

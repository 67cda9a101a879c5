// The demo terrain object database and the objects and structures placed on the demo battlefields.
#pragma once

#include "Math/Pt2i.h"

class CBattlefieldInfo;

// "data\\bttl\\bttl_data_TerrainObjDB.tom", version 4: a tree (type 0), a hut (type 1), an animated
// object (type 2), the flags of civilisations 6 (type 500) and 9 (type 504).
bool DEMO_WriteTerrainObjectDB();
// Trees, huts and an animated object on the plain.
void DEMO_AddFieldObjects(CBattlefieldInfo& info);
// The castle's mesh-built structures along its walls, their defence points and their meshes (OBJ boxes).
bool DEMO_AddCastleStructures(CBattlefieldInfo& info, const CPt2i& corner);

// CDDModeBattle3D: the dressing objects (flags, camps, the battlefield file's mesh structures) on the field
// and in the scene, and their animation per frame.
#include "MainCode/Battle3D/DDModeBattle3D.h"

void CDDModeBattle3D::InitCamps() {}

void CDDModeBattle3D::AnimateDressingObjects() {}

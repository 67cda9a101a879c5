// The battle mode's turning of mesh-built structures toward their target state's angles, once per frame.
#pragma once

class CBattlefield;
class CTerrain;

// One angle turned toward a target in degrees: a target within nSnap whole degrees is taken exactly;
// otherwise the angle steps by fStep the shorter way round (the decreasing way on a tie) and keeps
// only its whole degrees, in [0, 360). A negative target (a missing state) counts as 359.
float B3D_TurnAngle(float fPresent, float fTarget, float fStep, int nSnap);
// The turning of one structure of type 1001 by its kind: flags, gates, self-placing objects, ladders.
void B3D_TurnStructure(CTerrain& terrain, const CBattlefield& battlefield);
// The turning of every structure in list order.
void B3D_TurnStructures(CBattlefield& battlefield);
// The structures' frame: the structure list's update, then the turning of every structure in list
// order. It runs in the simulation (never from drawing), so that every machine and replay switches
// gates, flags and ladders alike.
void B3D_RunStructureFrame(CBattlefield& battlefield);

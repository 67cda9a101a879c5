// The picture frames that the battle mode's drawing gives the mesh object of a flag structure.
#include "MainCode/Battle3D/DressingFrames.h"

#include "MainCode/Battlefield/Terrain.h"
#include "MainCode/Battlefield/TerrainState.h"
#include "Math/RandStream.h"

void B3D_AnimateFlagFrames(const CTerrain& terrain, float fPhase, SDressingFrames& frames)
{
    frames.nCurrentFrame = terrain.m_nAnimFrame;
    const CTerrainState* pState = terrain.GetState(terrain.GetCurrentState());
    if (!pState || !pState->m_bAnimated)
        return;
    const int nDraw = MATH_RandInt(1, 100, RAND_STREAM_EFFECTS);
    frames.nNextFrame = nDraw <= 75 ? terrain.m_nAnimFrame : terrain.GetNextFrame();
    frames.fBlend = fPhase;
}

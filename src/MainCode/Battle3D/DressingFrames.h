// The picture frames that the battle mode's drawing gives the mesh object of a flag structure.
#pragma once

class CTerrain;

// The frame values of one drawn dressing object.
struct SDressingFrames {
    int nCurrentFrame = 0;
    int nNextFrame = 0;
    float fBlend = 0.0f;
};

// A flag's frames for one drawn frame: the current frame is the structure's picture frame; while its
// current state is animated, one draw of 1..100 on the effects stream keeps the next frame at the
// current one (75 and below) or moves it on the way to the target state, and the blend takes the
// phase. The draw belongs to drawing, so it never touches the main stream that both machines share.
void B3D_AnimateFlagFrames(const CTerrain& terrain, float fPhase, SDressingFrames& frames);

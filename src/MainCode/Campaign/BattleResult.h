// The battle result formula of engagements resolved without a 3D battle, and the strength ratio.
#pragma once

// Resolves a fight of troopsA against troopsB (both > 0) with the strengths (both > 0): the survivors
// of both sides, the strength ratio (0.05..6.0) and its inverse, and whether A won (a tie is B's).
// Draws two normal values from the main random stream.
void GAME_ComputeBattleResult(int nTroopsA, int nTroopsB, double dStrengthA, double dStrengthB,
                              bool bDestroyLoser, int& nSurvivorsA, int& nSurvivorsB, double& dRatio,
                              double& dInverseRatio, bool& bAWins);

// The strength ratio (0.2..5.0) and its inverse from the troops of both sides before and after a
// fight: B's loss in squares over A's loss in squares.
void GAME_ComputeStrengthRatio(int nStartA, int nStartB, int nEndA, int nEndB, double& dRatio,
                               double& dInverseRatio);

// The MATH_ module functions: rounding, distances, degree tables, turns, lines, rectangles, bit masks.
#pragma once

#include <cstdint>

#include "Platform/Status.h"

class CPt2i;
class CPt2iList;
class CRect;

// floor(x + 0.5): halves round up, also below zero (-2.5 gives -2).
int MATH_Round(double dValue);
// floor(x + 0.5) with the sum taken in double, so 0.49999997f gives 0.
int MATH_RoundF(float fValue);
// Smallest multiple of nMultiple (> 0) not below nValue; largest not above. nValue must not be INT_MIN.
int MATH_RoundUpToMultiple(int nValue, int nMultiple);
int MATH_RoundDownToMultiple(int nValue, int nMultiple);

// Natural logarithm in plain double arithmetic, the same bits on every machine and library version
// (the normal draws of lockstep battles go through it). Correctly rounded but for rare hard cases.
double MATH_Log(double dValue);

double MATH_GetDistance(double dX1, double dY1, double dX2, double dY2);
// The Euclidean distance rounded with MATH_Round.
int MATH_GetPointDistance(const CPt2i& a, const CPt2i& b);
// True when the squared distance is strictly below nDistance squared.
bool MATH_IsWithinDistance(const CPt2i& a, const CPt2i& b, int nDistance);
bool MATH_IsWithinDistance(int nX1, int nY1, int nX2, int nY2, int nDistance);
// Octagonal estimate of the length of (dx, dy) without a square root; (10, 10) gives 13.
int MATH_ApproxDistance(int nDx, int nDy);

// Sine, cosine and arc tangent with the same bits on every machine and library version: the battle
// simulation uses these, never the C library's. Within 1 ulp of the true value; the sine and cosine
// are accurate for |x| below 1.6e6 and stay deterministic beyond. MATH_Atan2 follows atan2's rules
// for zeros, infinities and signs; NaN in, NaN out.
double MATH_Sin(double dRadians);
double MATH_Cos(double dRadians);
double MATH_Atan2(double y, double x);

// Fills the cosine and sine tables of the whole degrees 0..359; called once at start-up.
void MATH_InitTrigTables();
// Table entries; 0 <= nDegrees < 360 and a filled table are required.
float MATH_SinDeg(int nDegrees);
float MATH_CosDeg(int nDegrees);

// The angle in [0, 2*pi) turned from (x1, y1) - (cx, cy) to (x2, y2) - (cx, cy), from +x toward +y.
double MATH_GetAngleAtVertex(double dX1, double dY1, double dX2, double dY2, double dCx, double dCy);
// The shorter turn between two headings in whole degrees: true and nDegrees = the clockwise turn when
// it is shorter, otherwise false and the counter-clockwise turn (equal turns go counter-clockwise).
bool MATH_GetShortestTurn(int nFrom, int nTo, int& nDegrees);

// Bresenham line from (x1, y1) to (x2, y2), both ends included: writes at most nMax (>= 1) points
// from index 0 and returns how many were written.
int MATH_GetLinePoints(int nX1, int nY1, int nX2, int nY2, CPt2i* pOut, int nMax);
// The same points, all of them, appended to the list.
void MATH_AddLinePoints(int nX1, int nY1, int nX2, int nY2, CPt2iList& list);

// Keeps p at least nMargin inside the rectangle; right and bottom are tested first.
CPt2i MATH_ClampToRect(const CRect& rect, const CPt2i& pt, int nMargin);
// True when the segment a-b meets the rectangle, edges included; a vertical segment must reach
// past the top or bottom edge.
bool MATH_LineCrossesRect(const CPt2i& a, const CPt2i& b, const CRect& rect);

// Shift of the lowest set bit and the number of consecutive set bits from there; 0 gives 0 and 0.
// E_INVALIDARG when either pointer is null.
HRESULT MATH_GetMaskShiftAndWidth(uint32_t uMask, int* pShift, int* pWidth);

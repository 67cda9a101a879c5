// Degrees to radians (pi / 180), in double and in float.
#pragma once

constexpr double MATH_DEG_TO_RAD = 0.017453292519943295;
constexpr float MATH_DEG_TO_RAD_F = 0.017453292f;

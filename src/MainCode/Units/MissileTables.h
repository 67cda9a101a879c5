// The missile elevation tables: per missile speed in use, the elevation to shoot at for a slope and a distance.
#pragma once

// Speeds 70..299, slopes -45..44 degrees, distances 10..999.
constexpr int MISSILE_MIN_SPEED = 70;
constexpr int MISSILE_MAX_SPEED = 299;
constexpr int MISSILE_SLOPES = 90;
constexpr int MISSILE_MIN_DISTANCE = 10;
constexpr int MISSILE_DISTANCES = 990;

// Notes a missile speed of a unit type in use; the tables are built for these speeds only.
void UNIT_AddMissileSpeed(int nSpeed);
int UNIT_GetMissileSpeedCount();
// Builds one row of slopes by distances for every speed in use (none when no speed is in use).
void UNIT_BuildMissileTables();
// Frees the tables and the set of speeds.
void UNIT_FreeMissileTables();
// The horizontal distance a projectile reaches when shot at the elevation with the speed over ground
// rising at the slope (degrees), floored.
int UNIT_ComputeProjectileRange(int nElevation, int nSpeed, int nSlope);
// The elevation (-45..44) to shoot at, or 166 when no shot is possible, when the speed has no table
// or when the slope or distance lies outside the table.
int UNIT_GetMissileElevation(int nSpeed, int nSlope, int nDistance);

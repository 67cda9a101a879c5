// CDDModeBattle3D: the battle's sounds, sound zones, weather sound and music.
#include "MainCode/Battle3D/DDModeBattle3D.h"

void CDDModeBattle3D::PlayLoadingMusic() {}

void CDDModeBattle3D::StopLoadingMusic() {}

void CDDModeBattle3D::UpdateWeatherSound() {}

void CDDModeBattle3D::StartBattleMusic() {}

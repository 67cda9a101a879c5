// CDDModeBattle3D: the battle scene's construction, the loading box and the portraits of the side panel.
#include "MainCode/Battle3D/DDModeBattle3D.h"

bool CDDModeBattle3D::InitScene()
{
    return true;
}

void CDDModeBattle3D::OpenLoadingDialog() {}

void CDDModeBattle3D::SetLoadingProgress(int) {}

void CDDModeBattle3D::FinishLoading()
{
    StopLoadingMusic();
}

void CDDModeBattle3D::CreateReserveMarkers() {}

void CDDModeBattle3D::RefreshPanelPortraits() {}

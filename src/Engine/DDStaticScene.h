// CDDStaticScene: a scene over a fixed background (menus and other screens).
#pragma once

#include "Engine/DDBackgroundScene.h"

class CDDStaticScene : public CDDBackgroundScene {
public:
    CDDStaticScene() : CDDBackgroundScene(SCENE_TYPE_STATIC) {}
    ~CDDStaticScene() override;

    // Replaces the background with the picture; null (and no background) when it fails to load.
    CDDBkgnd* NewBackground(const char* pszPath);
};

// CDDStaticScene: a scene over a fixed background (menus and other screens).
#include "Engine/DDStaticScene.h"

#include "System/Log.h"

// Loads a picture as the scene's background and clears the tooltip sprite when the scene is
// destroyed.
CDDStaticScene::~CDDStaticScene()
{
    SetTooltipSprite(nullptr);
}

CDDBkgnd* CDDStaticScene::NewBackground(const char* pszPath)
{
    LOG_Write(LOG_LEVEL_TRACE, "CDDStaticScene::NewBackground\n");
    // The old background goes before the load, so a failed load leaves none instead of the
    // previous picture.
    SetBackground(nullptr);
    std::unique_ptr<CMyImage> pPicture = LoadPicture(pszPath);
    if (!pPicture) {
        LOG_Write(LOG_LEVEL_ERROR, "Failed to create background from bitmap %s.\n", pszPath ? pszPath : "");
        return nullptr;
    }
    return SetBackground(std::make_unique<CDDBkgnd>(std::move(pPicture)));
}

// CDDBackgroundScene: a scene with a background picture drawn under everything else.
#pragma once

#include <memory>

#include "Engine/DDBkgnd.h"
#include "Engine/DDScene.h"

class CDDBackgroundScene : public CDDScene {
public:
    explicit CDDBackgroundScene(int nSceneType) : CDDScene(nSceneType) {}
    // The background goes first.
    ~CDDBackgroundScene() override { m_pBackground.reset(); }

    CDDBkgnd* GetBackground() const { return m_pBackground.get(); }

protected:
    CDDBkgnd* SetBackground(std::unique_ptr<CDDBkgnd> pBackground)
    {
        m_pBackground = std::move(pBackground);
        return m_pBackground.get();
    }

private:
    std::unique_ptr<CDDBkgnd> m_pBackground;
};

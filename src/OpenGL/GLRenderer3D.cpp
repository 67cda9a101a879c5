// CGLRenderer: the native pass of 3D scenes.
#include "GLRenderer.h"

// 3D scenes are drawn natively: the frame starts cleared, and the image buffer is not shown over it.
HRESULT CGLRenderer::Render3DScene(CDDScene*)
{
    m_nFrameTime = 0;
    Clear(0);
    return S_OK;
}

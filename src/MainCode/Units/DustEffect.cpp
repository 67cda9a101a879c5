// CDustEffect: the dust effect's defaults.
#include "MainCode/Units/DustEffect.h"

// Sets the inherited fade fields after the base constructor has run, so these defaults replace its
// values.
CDustEffect::CDustEffect(int nIndex, int nStartTick, int nValue1, int nValue2)
    : CWeatherFadeObj(nIndex, nStartTick, nValue1, nValue2)
{
    m_nKind = 4;
    m_dIntensity = 1.0;
    m_dFadeFactor = 0.05;
    m_dEndThreshold = 0.2;
}

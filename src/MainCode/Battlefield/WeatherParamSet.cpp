// CWeatherParamSet: defaults, copies, interpolation and the derived visibility and dimming.
#include "MainCode/Battlefield/WeatherParamSet.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(u x own + t x to + 0.5), the products and their sum in single precision.
int Blend(int nOwn, int nTo, float u, float t)
{
    const float fSum = u * static_cast<float>(nOwn) + t * static_cast<float>(nTo);
    return static_cast<int>(std::floor(static_cast<double>(fSum) + 0.5));
}

int BlendColour(int nOwn, int nTo, float u, float t)
{
    int nResult = 0;
    for (int nShift = 0; nShift <= 16; nShift += 8)
        nResult |= (Blend((nOwn >> nShift) & 0xff, (nTo >> nShift) & 0xff, u, t) & 0xff) << nShift;
    return nResult;
}

} // namespace

void CWeatherParamSet::SetDefaults()
{
    *this = CWeatherParamSet();
}

void CWeatherParamSet::CopyFrom(const CWeatherParamSet& other)
{
    const CPt2i ptGust = m_ptGust;
    *this = other;
    m_ptGust = ptGust;
}

void CWeatherParamSet::Interpolate(const CWeatherParamSet& to, float t)
{
    const float u = 1.0f - t;
    m_fExtraValue = u * m_fExtraValue + t * to.m_fExtraValue;
    m_fFogDensity = u * m_fFogDensity + t * to.m_fFogDensity;
    m_fFogBankShare = u * m_fFogBankShare + t * to.m_fFogBankShare;
    m_fPrecipitationShare = u * m_fPrecipitationShare + t * to.m_fPrecipitationShare;
    m_ptWind = CPt2i(Blend(m_ptWind.x, to.m_ptWind.x, u, t), Blend(m_ptWind.y, to.m_ptWind.y, u, t));
    m_nFirstColour = BlendColour(m_nFirstColour, to.m_nFirstColour, u, t);
    m_nSecondColour = BlendColour(m_nSecondColour, to.m_nSecondColour, u, t);
}

void CWeatherParamSet::ComputeVisibility()
{
    const auto visibilityAt = [](double dFogDensity) { return 1.0 - (dFogDensity - 0.00002) * 2000.0; };
    // A thick fog would take it below nothing: the sensing zones would turn behind the battalion and the
    // friendly-fire factor grow. No fog at all sees the farthest.
    const double dVisibility = std::clamp(visibilityAt(m_fFogDensity), 0.0, visibilityAt(0.0));
    m_fVisibility = static_cast<float>(dVisibility);
}

void CWeatherParamSet::ComputeDimming(int nPrecipitationType)
{
    double dDimming = std::min(static_cast<double>(m_fPrecipitationShare), 0.8);
    if (nPrecipitationType == 2) dDimming *= 0.8;
    m_fPrecipitationDimming = static_cast<float>(dDimming);
}

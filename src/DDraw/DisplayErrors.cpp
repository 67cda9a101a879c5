// CDisplay: the names of the display's result codes for log lines.
#include "DDraw/Display.h"

namespace {

struct SErrorName {
    HRESULT hr;
    const char* pszName;
};

constexpr HRESULT MakeDisplayResult(uint32_t nCode)
{
    return static_cast<HRESULT>(0x88760000u | nCode);
}

// The codes this back end returns, and those of its surfaces and modes.
constexpr SErrorName ERROR_NAMES[] = {
    {S_OK, "DD_OK "},
    {MakeDisplayResult(5), "DDERR_ALREADYINITIALIZED "},
    {E_FAIL, "DDERR_GENERIC "},
    {E_INVALIDARG, "DDERR_INVALIDPARAMS "},
    {MakeDisplayResult(120), "DDERR_INVALIDMODE "},
    {MakeDisplayResult(130), "DDERR_INVALIDOBJECT "},
    {MakeDisplayResult(145), "DDERR_INVALIDPIXELFORMAT "},
    {E_OUTOFMEMORY, "DDERR_OUTOFMEMORY "},
    {DDERR_SURFACELOST, "DDERR_SURFACELOST "},
    {E_NOTIMPL, "DDERR_UNSUPPORTED "},
    {DDERR_WASSTILLDRAWING, "DDERR_WASSTILLDRAWING "},
};

} // namespace

const char* CDisplay::GetErrorText(HRESULT hr) const
{
    for (const SErrorName& entry : ERROR_NAMES) {
        if (entry.hr == hr) return entry.pszName;
    }
    return "UNKOWN DD ERROR";
}

#include "TMapViewSettings.h"

#include "TConfigManager.h"

#include <QVariant>

#include <cmath>

namespace {

// Per-set parameters: the base plus the set.
constexpr int ZoomMode0Param = 12844;
constexpr int ZoomMode1Param = 12846;
constexpr int ZoomMode2Param = 12848;
constexpr int ViewModeParam = 12850;
constexpr int LayerFlagsParam = 12856;
constexpr int OverlayParam = 12858;
constexpr int LayerIndexParam = 12860;
constexpr int LayerSelectionParam = 12862;
constexpr int LayerOptionParam = 12864;
// The channel a layer shows, per layer.
constexpr int LayerChannelPathParam = 6843;

constexpr float MaximumZoom = 40.0f;
constexpr float MinimumTopViewZoom = 0.22f;
constexpr float MinimumPerspectiveZoom = 1.4f;

float ClampZoom(float zoom, float minimum)
{
    if (zoom > MaximumZoom)
        return MaximumZoom;
    if (std::isnan(zoom) || zoom <= minimum)
        return minimum;
    return zoom;
}

} // namespace

TMapViewChanges *MapViewChangesPtr = nullptr;

TMapViewSettings::TMapViewSettings(const TMapViewIndex *viewManager, int view, bool mapped)
    : m_ViewManager(viewManager)
    , m_View(view)
    , m_Mapped(mapped)
{
}

int TMapViewSettings::ResolvedIndex() const
{
    return m_Mapped && m_ViewManager ? m_ViewManager->MapViewIndex(m_View) : m_View;
}

QVariant TMapViewSettings::Read(int base) const
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(base + ResolvedIndex())) : QVariant();
}

void TMapViewSettings::Write(int base, const QVariant &value) const
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(base + ResolvedIndex()), value, true);
    NotifyChanged();
}

void TMapViewSettings::NotifyChanged() const
{
    if (MapViewChangesPtr)
        MapViewChangesPtr->RequestMapUpdate();
}

int TMapViewSettings::GetViewMode() const
{
    return Read(ViewModeParam).toInt();
}

void TMapViewSettings::SetViewMode(int mode)
{
    Write(ViewModeParam, mode);
}

void TMapViewSettings::CycleViewMode()
{
    const int mode = GetViewMode();
    SetViewMode(mode == 1 ? 2 : mode == 2 ? 0 : 1);
}

float TMapViewSettings::GetZoomMode0() const
{
    return Read(ZoomMode0Param).toFloat();
}

float TMapViewSettings::GetZoomMode1() const
{
    return Read(ZoomMode1Param).toFloat();
}

float TMapViewSettings::GetZoomMode2() const
{
    return Read(ZoomMode2Param).toFloat();
}

void TMapViewSettings::WriteZoom(int base, float minimum, float zoom) const
{
    const float clamped = ClampZoom(zoom, minimum);
    if (clamped != Read(base).toFloat())
        Write(base, double(clamped));
}

void TMapViewSettings::SetZoomMode0(float zoom)
{
    WriteZoom(ZoomMode0Param, MinimumTopViewZoom, zoom);
}

void TMapViewSettings::SetZoomMode1(float zoom)
{
    WriteZoom(ZoomMode1Param, MinimumTopViewZoom, zoom);
}

void TMapViewSettings::SetZoomMode2(float zoom)
{
    WriteZoom(ZoomMode2Param, MinimumPerspectiveZoom, zoom);
}

float TMapViewSettings::GetZoom() const
{
    switch (GetViewMode()) {
    case 0:
        return GetZoomMode0();
    case 1:
        return GetZoomMode1();
    case 2:
        return GetZoomMode2();
    default:
        return 0.0f;
    }
}

void TMapViewSettings::SetZoom(float zoom)
{
    switch (GetViewMode()) {
    case 0:
        SetZoomMode0(zoom);
        break;
    case 1:
        SetZoomMode1(zoom);
        break;
    case 2:
        SetZoomMode2(zoom);
        break;
    default:
        break;
    }
}

void TMapViewSettings::ZoomIn()
{
    SetZoom(GetZoom() * 1.1f);
}

void TMapViewSettings::ZoomOut()
{
    SetZoom(GetZoom() * 0.9f);
}

int TMapViewSettings::GetLayerFlags() const
{
    return Read(LayerFlagsParam).toInt();
}

void TMapViewSettings::SetLayerFlags(int flags)
{
    if (flags != GetLayerFlags())
        Write(LayerFlagsParam, flags);
}

void TMapViewSettings::AddLayerFlags(int flags)
{
    SetLayerFlags(flags | GetLayerFlags());
}

bool TMapViewSettings::HasOverlay() const
{
    return GetOverlay() >= 0;
}

int TMapViewSettings::GetOverlay() const
{
    return Read(OverlayParam).toInt();
}

void TMapViewSettings::SetOverlay(int overlay)
{
    Write(OverlayParam, overlay);
}

void TMapViewSettings::SetOverlayEnabled(bool enabled)
{
    if (enabled != HasOverlay())
        SetOverlay(enabled ? 0 : -1);
}

int TMapViewSettings::GetLayerIndex() const
{
    return Read(LayerIndexParam).toInt();
}

void TMapViewSettings::SetLayerIndex(int index)
{
    Write(LayerIndexParam, index);
}

int TMapViewSettings::GetLayerSelection() const
{
    return Read(LayerSelectionParam).toInt();
}

void TMapViewSettings::SetLayerSelection(int selection)
{
    Write(LayerSelectionParam, selection);
}

int TMapViewSettings::GetLayerOption() const
{
    return Read(LayerOptionParam).toInt();
}

void TMapViewSettings::SetLayerOption(int option)
{
    Write(LayerOptionParam, option);
}

int TMapViewSettings::GetLayerData() const
{
    const int flags = GetLayerFlags();
    if (flags & CoverageBit)
        return GetLayerSelection();
    if ((flags & AppliedRateBit) && ConfigManager)
        return ConfigManager->GetParam(EParamID(LayerChannelPathParam + GetLayerIndex())).toInt();
    return 0;
}

#include "TColorSettingsProxy.h"

#include "TSettings.h"

namespace {

QColor StoredColor(const char *name, const QColor &fallback)
{
    if (!Settings)
        return fallback;
    const QColor stored(Settings->GetValue(QStringLiteral("Colors/") + QLatin1String(name)).toString());
    return stored.isValid() ? stored : fallback;
}

} // namespace

QColor TColorSettingsProxy::GetBackgroundColor()
{
    return StoredColor("Background", QColor(0x30, 0x30, 0x30));
}

QColor TColorSettingsProxy::GetMapColor()
{
    return StoredColor("Map", QColor(0x3a, 0x4a, 0x28));
}

QColor TColorSettingsProxy::GetGridColor()
{
    return StoredColor("Grid", QColor(0x6e, 0x78, 0x64));
}

QColor TColorSettingsProxy::GetVehicleColor()
{
    return StoredColor("Vehicle", QColor(0xff, 0xc8, 0x00));
}

QColor TColorSettingsProxy::GetCrossHairsColor()
{
    return StoredColor("CrossHairs", QColor(0xff, 0xff, 0xff));
}

QColor TColorSettingsProxy::GetTrackColor()
{
    return StoredColor("Track", QColor(0xff, 0xff, 0x40));
}

QColor TColorSettingsProxy::GetExternalBoundaryColor()
{
    return StoredColor("ExternalBoundary", QColor(0xff, 0x40, 0x40));
}

QColor TColorSettingsProxy::GetInactiveBoundariesColor()
{
    return StoredColor("InactiveBoundaries", QColor(0xa0, 0xa0, 0xa0));
}

bool TColorSettingsProxy::IsDayMode()
{
    return !Settings || Settings->GetValue(QStringLiteral("Colors/DayMode"), true).toBool();
}

void TColorSettingsProxy::SetDayMode(bool day)
{
    if (Settings)
        Settings->SetValue(QStringLiteral("Colors/DayMode"), day);
}

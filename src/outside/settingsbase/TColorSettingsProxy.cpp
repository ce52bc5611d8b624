#include "TColorSettingsProxy.h"

#include "TSettings.h"

QColor TColorSettingsProxy::GetBackgroundColor()
{
    const QColor fallback(0x30, 0x30, 0x30);
    if (!Settings)
        return fallback;
    const QColor stored(Settings->GetValue(QStringLiteral("Colors/Background")).toString());
    return stored.isValid() ? stored : fallback;
}

#include "TCameraManager.h"

TCameraManager::TCameraManager(TMMIFunctionManager *, TAppFeatures *)
{
}

QString TCameraManager::GetSettingsGroup(unsigned n)
{
    return QStringLiteral("Camera") + QChar('\x07') + QStringLiteral("CAMERA_%1").arg(n);
}

QString TCameraManager::GetCameraName(unsigned n) const
{
    // No camera file holds a configured name yet.
    return tr("Camera %1").arg(n + 1);
}

// No capture device is opened yet, so there are no capture or conversion threads.
void TCameraManager::Initialise()
{
}

void TCameraManager::ResetCameraTable()
{
}

bool TCameraManager::IsCameraConnected(unsigned) const
{
    return false;
}

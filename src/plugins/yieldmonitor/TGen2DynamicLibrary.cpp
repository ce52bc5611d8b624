/*
 * Keeps the parent widget and fetches the settings before the base class's own initialisation
 * runs.
 */
#include "TGen2DynamicLibrary.h"

#include "TConfigManager.h"
#include "TSettings.h"

TGen2DynamicLibrary::TGen2DynamicLibrary(QWidget *parent)
{
    BackgroundPtr = parent;
}

void TGen2DynamicLibrary::InitialiseSettings()
{
    Settings = ConfigManager->GetSettings();
    TGen2Component::InitialiseSettings();
}

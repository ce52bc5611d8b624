#include "TImplementProfileManager.h"

#include "TConfigManager.h"
#include "TSystemSettings.h"

#include <QDir>

namespace {

constexpr int ControllerTypeParam = 6565;

} // namespace

TImplementProfileManager &TImplementProfileManager::GetInstance()
{
    static TImplementProfileManager manager;
    return manager;
}

void TImplementProfileManager::LoadAllImplementProfiles()
{
    m_profiles.clear();
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty())
        return;
    const QDir folder(drive + TSystemSettings::ImplementsFolder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        TImplementProfile profile = m_details.value(name);
        if (profile.displayName.isEmpty())
            profile.displayName = name;
        const QString file = folder.filePath(name + QLatin1Char('/') + name + TSystemSettings::IniExtension);
        if (ConfigManager)
            profile.controlKind = ConfigManager->GetParamFromFile(EParamID(ControllerTypeParam), file).toInt();
        m_profiles.insert(name, profile);
    }
}

const TImplementProfile *TImplementProfileManager::GetImplementProfile(const QString &name) const
{
    const auto found = m_profiles.constFind(name);
    return found == m_profiles.constEnd() ? nullptr : &found.value();
}

void TImplementProfileManager::SetImplementDetails(const QString &name, const TImplementProfile &details)
{
    m_details.insert(name, details);
}

void TImplementProfileManager::Clear()
{
    m_details.clear();
    m_profiles.clear();
}

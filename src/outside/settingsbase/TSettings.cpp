#include "TSettings.h"

#include "TCheckedSettings.h"
#include "TSystemSettings.h"

TSettings *Settings = nullptr;

void TSettings::Initialise()
{
    m_FileName = TSystemSettings::GetInternalDrivePath() + QStringLiteral("Settings.ini");
}

void TSettings::Restore()
{
    const TCheckedSettings file(m_FileName);
    for (const QString &key : file.allKeys())
        m_Values.insert(key, file.value(key));
}

void TSettings::Store() const
{
    TCheckedSettings file(m_FileName);
    for (auto value = m_Values.constBegin(); value != m_Values.constEnd(); ++value)
        file.setValue(value.key(), value.value());
}

QVariant TSettings::GetValue(const QString &key, const QVariant &defaultValue) const
{
    return m_Values.value(key, defaultValue);
}

void TSettings::SetValue(const QString &key, const QVariant &value)
{
    m_Values.insert(key, value);
}

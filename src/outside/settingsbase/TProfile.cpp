#include "TProfile.h"

#include "PlainName.h"

#include "TCheckedSettings.h"
#include "TSystemSettings.h"

namespace {

const QString ProfilesFolder = QStringLiteral("Profiles");
const QString ParameterGroup = QStringLiteral("Parameters");

} // namespace

TBaseParamGetter *TProfile::GetProfile(int kind, const QString &name1, const QString &name2)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainName(name1) || !IsPlainName(name2))
        return new TProfile(QString());
    return new TProfile(drive + ProfilesFolder + QLatin1Char('/') + QString::number(kind) + QLatin1Char('/')
                        + name1 + QLatin1Char('/') + name2 + TSystemSettings::IniExtension);
}

TProfile::TProfile(const QString &fileName)
    : m_FileName(fileName)
{
    if (m_FileName.isEmpty())
        return;
    TCheckedSettings store(m_FileName);
    store.beginGroup(ParameterGroup);
    for (const QString &key : store.childKeys()) {
        bool isNumber = false;
        const int id = key.toInt(&isNumber);
        if (isNumber)
            m_Values.insert(id, store.value(key));
    }
}

QVariant TProfile::GetParam(EParamID id) const
{
    return m_Values.value(id);
}

bool TProfile::HasParam(EParamID id) const
{
    return m_Values.contains(id);
}

void TProfile::SetParam(EParamID id, const QVariant &value)
{
    if (m_FileName.isEmpty())
        return;
    m_Values.insert(id, value);
    TCheckedSettings store(m_FileName);
    store.setValue(ParameterGroup + QLatin1Char('/') + QString::number(id), value);
}

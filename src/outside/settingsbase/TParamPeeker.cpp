#include "TParamPeeker.h"

#include "TCheckedSettings.h"

#include <QFileInfo>

TParamPeeker::TParamPeeker(const QString &path)
    : m_Path(path)
{
}

QVariant TParamPeeker::GetParam(EParamID id) const
{
    if (m_Path.isEmpty() || !QFileInfo(m_Path).isFile())
        return QVariant();
    const TCheckedSettings file(m_Path);
    return file.value(QStringLiteral("Parameters/") + QString::number(id));
}

bool TParamPeeker::HasParam(EParamID id) const
{
    return ConfigManager && ConfigManager->IsParamInFile(id, m_Path);
}

void TParamPeeker::SetParam(EParamID id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParamInFile(id, value, m_Path);
}

QVariant TParamPeeker::GetParamIndexed2(EParamID id, int i, int j) const
{
    if (m_Path.isEmpty() || !QFileInfo(m_Path).isFile())
        return QVariant();
    const TCheckedSettings file(m_Path);
    return file.value(QStringLiteral("Indexed/%1_%2_%3").arg(int(id)).arg(i).arg(j));
}

#include "PatternFiles.h"

#include <QDir>
#include <QSettings>
#include <QString>

void MakeFileFolder(const QString &file)
{
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        QDir().mkpath(file.left(slash));
}

bool FlushSettings(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

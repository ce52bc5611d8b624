/*
 * Writes one UTF-8 line per call and reopens the file each time, so nothing stays buffered in
 * between.
 */
#include "PluginLog.h"

#include <QFile>

void LogPluginCall(const QString &line)
{
    const QString path = qEnvironmentVariable("AGTERM_PLUGIN_LOG");
    if (path.isEmpty())
        return;
    QFile log(path);
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((line + QLatin1Char('\n')).toUtf8());
}

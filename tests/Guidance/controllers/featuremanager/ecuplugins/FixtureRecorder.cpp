#include "FixtureRecorder.h"

#include "TConfigManager.h"

#include <QFile>

// The logic objects the fixtures create are the outside library's base objects; a
// fixture has no configuration store of its own.
TConfigManager *ConfigManager = nullptr;

QStringList *FixtureCalls()
{
    static QStringList calls;
    return &calls;
}

void FixtureRecord(const QString &call)
{
    FixtureCalls()->append(call);
    const QString path = qEnvironmentVariable("AGTERM_ECU_FIXTURE_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(call.toUtf8() + '\n');
}

/*
 * Gives the guidance patterns their file handling: folders are made, settings are flushed with the
 * outcome noted, numbers are handed back only when finite, and damage goes to the user log.
 */
#include "PatternFiles.h"

#include "FieldStoreReport.h"

#include "TGeographicPoint.h"
#include "TUserLogAccessor.h"
#include "WorldPointHelpers.h"

#include <QDir>
#include <QSettings>
#include <QString>

#include <cmath>

namespace {

// The damaged-file entry of the user log: written whatever the filter says.
constexpr int DamagedLogKind = 0;
constexpr int DamagedLogFlag = 0;
constexpr int DamagedLogLevel = 2;

} // namespace

void MakeFileFolder(const QString &file)
{
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    // A bare name or a file right under the root needs no folder.
    if (slash > 0)
        QDir().mkpath(file.left(slash));
}

bool FlushSettings(QSettings &settings)
{
    // One state for every pattern file, read and written only under the report's lock.
    static bool failing = false;
    // sync writes the pending values now; before it, status could not tell whether they reached
    // the file.
    settings.sync();
    const bool stored = settings.status() == QSettings::NoError;
    FieldStoreReport::Note(stored, failing, QStringLiteral("Guidance pattern"), settings.fileName(),
                           QStringLiteral("FlushSettings"));
    return stored;
}

bool ReadStoredNumber(const QSettings &settings, const QString &key, double &value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const double read = settings.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

void LogDamagedFile(const QString &file, const QString &reason)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(DamagedLogKind, DamagedLogFlag, DamagedLogLevel,
                                QStringLiteral("Damaged guidance file: %1").arg(reason), file);
}

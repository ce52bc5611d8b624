#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "TBrandSpecifics.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDateTime>
#include <QFileInfo>

using namespace VerdaControllerShared;

namespace {

// The creation time of the newest crash report seen so far, in ISO 8601.
constexpr EParamID LastCrashReportParam = EParamID(16437);

// A report this soon after the one before tells of a crash loop.
constexpr qint64 CrashLoopSeconds = 119;

// The file system may keep no birth time; the time of the last metadata change then
// stands for it.
QDateTime CreationTime(const QFileInfo &report)
{
    const QDateTime born = report.birthTime();
    return born.isValid() ? born : report.metadataChangeTime();
}

} // namespace

void TVerdaController::CheckCrashReports()
{
    const QFileInfoList reports = GetCrashReportFiles();
    if (reports.isEmpty())
        return;
    const QFileInfo newest = reports.first();

    const QString storedText = ConsoleParam(LastCrashReportParam).toString();
    const QDateTime stored = QDateTime::fromString(storedText, Qt::ISODate);
    const QDateTime created = CreationTime(newest);
    const QString createdText = created.toString(Qt::ISODate);
    if (storedText == createdText)
        return;

    if (stored.isValid()) {
        const qint64 seconds = stored.secsTo(created);
        if (seconds >= 1 && seconds <= CrashLoopSeconds) {
            // The console starts without what it worked with when it crashed.
            m_activeItemsReset = true;
            TSystemSettingsProxy settings;
            settings.SetActiveJobFolder(QString());
            settings.SetActiveABLine(QString());
            settings.SetActiveBoundary(QString());
            settings.SetActiveImplement(TSystemSettings::DefaultImplementProfile);
            settings.SetActiveCurve(QString());
            settings.SetActiveVehicle(TSystemSettings::DefaultVehicleProfile);
            const TBrandSpecifics *brand = m_features ? m_features->GetBrandSpecifics() : nullptr;
            const QString client = brand ? brand->GetNoFieldHierarchyClientName() : QString();
            const QString farm = brand ? brand->GetNoFieldHierarchyFarmName() : QString();
            const QString field = QStringLiteral("DefaultField");
            settings.SetActiveField(client, farm, field);
            ConsoleSetParam(ActiveClientParam, client);
            ConsoleSetParam(ActiveFarmParam, farm);
            ConsoleSetParam(ActiveFieldParam, field);
        }
    }
    m_newCrashReportFound = true;
    ConsoleSetParam(LastCrashReportParam, createdText);
}

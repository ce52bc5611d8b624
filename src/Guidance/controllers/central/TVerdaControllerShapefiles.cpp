/*
 * Tests whether the active guidance shapefile can be used, and resets the lines or raises an alarm
 * accordingly. The file's name lives in the system settings, one for optimal and one for project
 * lines, and the console's guidance mode picks between them. Loading stores the new name, tests
 * the file the settings then point to, and either puts the old name back or hands the status to
 * the restore step. A missing file is no error on this path: its name stays active.
 */
#include "TVerdaController.h"

#include "ControlledTrafficShared.h"

#include "TVerdaControllerShared.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TControlledTrafficManager.h"
#include "TFileSystemHelper.h"
#include "TGPSInfoProxy.h"
#include "TShapeFile.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFileInfo>

using namespace VerdaControllerShared;

namespace {

// A guidance shapefile is used only while its centre lies this near the vehicle.
constexpr double ShapefileRange = 15000.0;

constexpr int ShapefileLogMask = 16;

// The active shapefile of the current guidance mode's kind: optimal lines in mode 4,
// project lines in every other mode.
struct SActiveShapefile
{
    // Fixed when the object is made: its methods keep to one kind of lines even if the guidance
    // mode changes between the calls.
    bool optimal;

    QString Name() const
    {
        const TSystemSettingsProxy settings;
        return optimal ? settings.GetActiveOptimalLinesShapeFile() : settings.GetActiveProjectLinesShapeFile();
    }

    QString Path() const
    {
        const TSystemSettingsProxy settings;
        return optimal ? settings.GetActiveOptimalLinesShapeFilePath()
                       : settings.GetActiveProjectLinesShapeFilePath();
    }

    void SetName(const QString &name) const
    {
        TSystemSettingsProxy settings;
        if (optimal)
            settings.SetActiveOptimalLinesShapeFile(name);
        else
            settings.SetActiveProjectLinesShapeFile(name);
    }
};

SActiveShapefile ActiveShapefile()
{
    return SActiveShapefile {ConsoleParam(GuidanceModeParam).toInt() == ControlledTraffic::OptimalLinesMode};
}

} // namespace

// An empty path or one that names a folder counts as missing, a file that does not open as
// invalid. The range is measured from the reference position at the moment of the call, so a later
// call can answer differently.
int TVerdaController::IsGuidanceShapefileNear(const QString &path) const
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return ShapefileMissing;
    TShapeFile file;
    if (!file.Open(path, TGPSInfoProxy().GetReferencePosition()))
        return ShapefileInvalid;
    const int status = file.IsWithinRange(ShapefileRange) ? ShapefileNear : ShapefileTooFar;
    file.Close();
    return status;
}

// Leaves the active name in the settings alone. The signal goes out even when neither the steering
// API nor the lines manager exists.
void TVerdaController::ResetGuidanceShapefile()
{
    LogFiltered(ShapefileLogMask, 0, 1, 6, QString(), QStringLiteral("Reset guidance shapefile"));
    if (m_steeringAPI)
        m_steeringAPI->ClearPath();
    if (m_controlledTrafficManager)
        m_controlledTrafficManager->CloseLines();
    emit GuidanceShapefilesReset();
}

namespace {

// The alarms of a shapefile that cannot be used, named by the file's name; an alarm
// the console does not have stays silent.
void RaiseShapefileAlarm(TAlarmManager *alarms, TAlarm *tooFar, TAlarm *invalid, int status,
                                const QString &fileName)
{
    TAlarm *alarm = nullptr;
    QString text;
    if (status == TVerdaController::ShapefileTooFar) {
        alarm = tooFar;
        text = TVerdaController::tr("The active guidance shapefile (%1) is too far away from your current position "
                                    "and could not be loaded.");
    } else if (status == TVerdaController::ShapefileInvalid) {
        alarm = invalid;
        text = TVerdaController::tr("The guidance shapefile (%1) is invalid and could not be loaded.");
    }
    if (!alarm || !alarms)
        return;
    alarm->SetAlarmLongString(text.arg(fileName, 0, QLatin1Char(' ')));
    alarms->ActivateAlarm(alarm);
}

} // namespace

// Pass ShapefileAskStatus to have the active file tested here; a caller that has just tested it
// passes its result, which saves opening the file again.
void TVerdaController::RestoreGuidanceShapefile(int status)
{
    const SActiveShapefile active = ActiveShapefile();
    const QString name = active.Name();
    if (name.isEmpty())
        return;
    if (status == ShapefileAskStatus)
        status = IsGuidanceShapefileNear(active.Path());
    // An invalid or too distant file stops being the active one, so the next restore finds no name
    // and returns at once. Lines already loaded are not reset on this way out.
    if (status != ShapefileNear && status != ShapefileMissing) {
        active.SetName(QString());
        RaiseShapefileAlarm(m_alarmManager, m_pathTooFarAlarm, m_guidanceShapefileLoadAlarm, status,
                            name + TSystemSettings::ShpExtension);
        return;
    }
    LogFiltered(ShapefileLogMask, 0, 1, 8, QString(), QStringLiteral("Restore guidance shapefile"));
    ResetGuidanceShapefile();
    // For a missing file the reset is all that happens: its name stays active and earlier alarms
    // are left as they are.
    if (status != ShapefileNear)
        return;
    PostMessage(PostToLogging, 3, 10);
    if (m_alarmManager) {
        m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
        m_alarmManager->DeactivateAlarm(m_guidanceShapefileLoadAlarm);
    }
}

bool TVerdaController::LoadGuidanceShapefile(const QString &path)
{
    const SActiveShapefile active = ActiveShapefile();
    const QString previous = active.Name();
    const QString name = QDir(path).dirName();
    // Stored before the test because the tested path comes from the settings, not from the
    // argument. The previous name has to be read before this.
    active.SetName(name);
    const int status = IsGuidanceShapefileNear(active.Path());
    if (status != ShapefileNear && status != ShapefileMissing) {
        active.SetName(previous);
        RaiseShapefileAlarm(m_alarmManager, m_pathTooFarAlarm, m_guidanceShapefileLoadAlarm, status,
                            name + TSystemSettings::ShpExtension);
        return false;
    }
    LogFiltered(ShapefileLogMask, 0, 1, 8, path, QStringLiteral("Load guidance shapefile"));
    RestoreGuidanceShapefile(status);
    emit ResetCurveLayerMarkers();
    // The restore step clears these alarms for a near file only; this also covers a missing one,
    // which counts as loaded too.
    if (m_alarmManager) {
        m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
        m_alarmManager->DeactivateAlarm(m_guidanceShapefileLoadAlarm);
    }
    return true;
}

// The name becomes a folder: a name that could reach outside the lines folder is refused
// before anything changes.
bool TVerdaController::NewGuidanceShapefile(const QString &name)
{
    if (!TFileSystemHelper::IsValidFileName(name) || name.startsWith(QLatin1Char('.'))
        || name.endsWith(QLatin1Char('.')))
        return false;
    ResetGuidanceShapefile();
    emit ResetCurveLayerMarkers();
    const int mode = ConsoleParam(GuidanceModeParam).toInt();
    QString folder = TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath();
    if (mode == ControlledTraffic::OptimalLinesMode) {
        folder += TSystemSettings::OptimalLinesFolder;
        TSystemSettingsProxy().SetActiveOptimalLinesShapeFile(name);
    } else if (mode == ControlledTraffic::ProjectLinesMode) {
        folder += TSystemSettings::ProjectLinesFolder;
        TSystemSettingsProxy().SetActiveProjectLinesShapeFile(name);
    }
    QDir dir;
    // mkpath also succeeds for a folder that is already there, so an existing name gives true.
    // Without an internal drive nothing is created.
    const bool made = !TSystemSettings::GetInternalDrivePath().isEmpty() && dir.mkpath(folder)
        && dir.mkpath(QDir(folder).filePath(name));
    OnNewGuideline();
    return made;
}

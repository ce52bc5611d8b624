// A controlled-traffic line set of any content, loaded the ways the console loads one:
// as optimal lines, and as project lines with an offset variant; the lines are then
// drawn, selected and locked, and sides are assigned to them as the offset-lines
// generator does.
//
// Input: the set's main file and index file, then the offset variant's main file and
// index file, split at FuzzSupport::FileSeparator; a file the input leaves out is
// missing.

#include "FuzzSupport.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TGeographicPoint.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <memory>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
const QString SetName = QStringLiteral("Rows");

TControlledTrafficManager *Manager = nullptr;

QString SetFolder(const QString &kind)
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath() + kind + QLatin1Char('/')
        + SetName;
}

// The set's settings: offset variant A in use, named as the generator names it.
void WriteSettings(const QString &folder)
{
    const QString settings = folder + QLatin1Char('/') + SetName + TSystemSettings::IniExtension;
    ConfigManager->SetParamInFile(EParamID(12628), 1, settings);
    ConfigManager->SetParamInFile(EParamID(12629), 1, settings);
    ConfigManager->SetParamInFile(EParamID(12630), SetName + QLatin1Char('A'), settings);
    ConfigManager->SetParamInFile(EParamID(12631), SetName + QLatin1Char('B'), settings);
}

void UseLines()
{
    std::vector<std::vector<TWorldPoint>> lines;
    std::vector<QColor> colours;
    Manager->GetRenderableLines(lines, colours);
    if (!lines.empty())
        Taken();
    Touch(double(colours.size()));
    for (const std::vector<TWorldPoint> &line : lines)
        Touch(line);
    for (int line = 0; line < 3; ++line) {
        Manager->SelectLine(line);
        Manager->LockToSelectedLine();
        Touch(double(Manager->GetLockedLineIndex() + Manager->IsOptimalLineCurve(line)));
    }
    Manager->OnNewTouchSelectionPoint(TWorldPoint(5.0f, -5.0f), 0.5);
    Manager->OnNewSelectionPointReceived();
    Touch(double(Manager->GetSelectedLineIndex()));
    Manager->CloseLines();
}

void Load(int guidanceMode)
{
    ConfigManager->SetParam(EParamID(12730), guidanceMode, false);
    Manager->OnRestoreGuidanceShapefile();
    UseLines();
}

void AssignSides(const QString &path)
{
    TShapeFile file;
    if (!file.Open(path, Reference))
        return;
    const int count = file.GetEsriShapeFile()->GetNumberOfRecords();
    std::vector<int> sides;
    if (Manager->AssignOffsetSides(file, sides, count, 4.5f, 5.0f))
        Touch(double(sides.size()));
}

// Line sets as the console appends to them: a straight line and a curve, written as
// optimal lines and copied as their own offset variant.
std::vector<QByteArray> Seeds(const QString &)
{
    TSystemSettingsProxy().SetActiveOptimalLinesShapeFile(SetName);
    ConfigManager->SetParam(EParamID(12730), 4, false);
    const QString folder = SetFolder(TSystemSettings::OptimalLinesFolder);
    QDir().mkpath(folder);
    const QString base = folder + QLatin1Char('/') + SetName;
    Manager->AppendSegment(TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -120.0f)));
    Manager->AppendLineToActiveSet({TWorldPoint(6.0f, 0.0f), TWorldPoint(7.0f, -40.0f), TWorldPoint(6.5f, -80.0f),
                                    TWorldPoint(6.0f, -120.0f)});
    const QByteArray shp = ReadFile(base + TSystemSettings::ShpExtension);
    const QByteArray shx = ReadFile(base + TSystemSettings::ShxExtension);
    QDir(folder).removeRecursively();
    return {JoinFiles({shp, shx, shp, shx}), JoinFiles({shp, shx})};
}

// One input's files loaded, used and removed again by a manager of the input's own:
// what it keeps of the lines goes with it, so that nothing of one input stays allocated
// into the next (a heap that grows from one input to the next sets off the leak checks).
void Run(const std::vector<QByteArray> &files)
{
    TControlledTrafficManager manager;
    Manager = &manager;
    const auto write = [&files](const QString &folder) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString names[] = {SetName + TSystemSettings::ShpExtension, SetName + TSystemSettings::ShxExtension,
                                 SetName + "A" + TSystemSettings::ShpExtension,
                                 SetName + "A" + TSystemSettings::ShxExtension};
        for (size_t i = 0; i < std::size(names) && i < files.size(); ++i)
            WriteFile(folder + QLatin1Char('/') + names[i], files[i]);
        WriteSettings(folder);
    };
    TSystemSettingsProxy settings;
    const QString optimal = SetFolder(TSystemSettings::OptimalLinesFolder);
    const QString project = SetFolder(TSystemSettings::ProjectLinesFolder);
    write(optimal);
    write(project);
    settings.SetActiveOptimalLinesShapeFile(SetName);
    settings.SetActiveProjectLinesShapeFile(SetName);
    Load(4);
    Load(5);
    AssignSides(project + QLatin1Char('/') + SetName + TSystemSettings::ShpExtension);
    ConfigManager->SetProfilePath(7, QString());
    QDir(optimal).removeRecursively();
    QDir(project).removeRecursively();
    Manager = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    qputenv("TMPDIR", QFile::encodeName(PrivateFolder()));
    QDir().mkpath(TSystemSettings::GetInternalDrivePath());
    SetUpConfiguration();
    SetGPSReference(Reference);
    TSystemSettingsProxy().SetActiveFieldPath(TSystemSettings::GetInternalDrivePath()
                                              + QStringLiteral("Clients/Farm/Home/North/North.ini"));
    {
        TControlledTrafficManager seeding;
        Manager = &seeding;
        WriteSeeds(*argc, *argv, Seeds);
        Manager = nullptr;
    }
    DeletePendingObjects();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Run(SplitFiles(data, size));
    DeletePendingObjects();
    return 0;
}

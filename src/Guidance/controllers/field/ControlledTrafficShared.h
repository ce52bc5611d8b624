#ifndef CONTROLLEDTRAFFICSHARED_H
#define CONTROLLEDTRAFFICSHARED_H

#include "ConsoleAccess.h"
#include "TConfigManager.h"
#include "TSystemSettings.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <limits>
#include <vector>

class EsriShapeFile;
struct TGeographicPoint;
class TSteeringAPI;
class TWorldPoint;
struct tagESRIShapeFileHeader;

// What the controlled-traffic manager's source files share.
namespace ControlledTraffic {

constexpr EParamID GuidanceModeParam = EParamID(12730);
constexpr EParamID HasOffsetLinesParam = EParamID(12628);
// 0 none, 1 variant A, 2 variant B.
constexpr EParamID OffsetVariantParam = EParamID(12629);
constexpr EParamID OffsetNameAParam = EParamID(12630);
constexpr EParamID OffsetNameBParam = EParamID(12631);
constexpr EParamID OptimalLinesModeParam = EParamID(12733);

constexpr int OptimalLinesMode = 4;
constexpr int ProjectLinesMode = 5;
constexpr int OffsetVariantA = 1;
constexpr int OffsetVariantB = 2;

// The settings file of the active line set, from which the per-set parameters come.
constexpr int LinesSettingsFile = 7;

constexpr int NullShapeType = 0;
constexpr int PolylineShapeType = 3;

// What a steering interface answers when it sets no limit to a path.
constexpr long long UnlimitedPathPoints = std::numeric_limits<int>::max();

inline int GuidanceMode()
{
    return ConsoleParam(GuidanceModeParam).toInt();
}

// A file beside the shapefile: the shapefile extension of path replaced by extension.
inline QString Beside(const QString &path, const QString &extension)
{
    const QString &shp = TSystemSettings::ShpExtension;
    return (path.endsWith(shp) ? path.left(path.size() - shp.size()) : path) + extension;
}

// The per-set parameters are read from the INI file beside the active set from now on.
inline void BindLinesSettings(const QString &iniPath)
{
    if (ConfigManager)
        ConfigManager->SetProfilePath(LinesSettingsFile, iniPath);
}

// A name that stays one folder inside the folder it is put in.
inline bool IsPlainFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The central controller's steering interface; null without one.
TSteeringAPI *SteeringInterface();
// The steering is engaged: the line it follows may not change.
bool IsSelectionFrozen();

// A polyline shapefile's header, every field but the file code, version and type 0.
tagESRIShapeFileHeader NewPolylineHeader();
// Adds a record of the number holding one polyline of the local points, stored as
// longitude and latitude against reference.
void AddPolyline(EsriShapeFile &file, int number, const std::vector<TWorldPoint> &points,
                 const TGeographicPoint &reference);
// Writes the main file to path, then the index and the default table beside it, each
// stamped with the console time; stops at the first that cannot be written.
bool WriteShapefile(EsriShapeFile &file, const QString &path);

// Holds a busy flag for as long as it lives.
class TBusyFlag
{
public:
    explicit TBusyFlag(std::atomic<bool> &flag) : m_Flag(flag) { m_Flag = true; }
    ~TBusyFlag() { m_Flag = false; }
    TBusyFlag(const TBusyFlag &) = delete;
    TBusyFlag &operator=(const TBusyFlag &) = delete;

private:
    std::atomic<bool> &m_Flag;
};

} // namespace ControlledTraffic

#endif

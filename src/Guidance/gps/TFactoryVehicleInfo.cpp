/*
 * Holds the value operations of a vehicle template, a file search that climbs the folder tree, and
 * a parameter override for one implement type. The three work independently of each other.
 */
#include "TFactoryVehicleInfo.h"

#include "TBaseParamGetter.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int DefaultVehicleType = 8;
constexpr int SelfPropelledSprayer = 4;
constexpr EParamID SprayerGeometryValue = EParamID(12923);

// Initialised once as the program loads, which registers the type by name so that Qt can carry it
// in queued signals.
const int registered = qRegisterMetaType<TFactoryVehicleInfo>("TFactoryVehicleInfo");

} // namespace

TFactoryVehicleInfo::TFactoryVehicleInfo()
    : m_VehicleType(DefaultVehicleType)
{
    Q_UNUSED(registered)
}

TFactoryVehicleInfo::TFactoryVehicleInfo(const TFactoryVehicleInfo &other) = default;
TFactoryVehicleInfo &TFactoryVehicleInfo::operator=(const TFactoryVehicleInfo &other) = default;
TFactoryVehicleInfo::~TFactoryVehicleInfo() = default;

bool TFactoryVehicleInfo::operator<(const TFactoryVehicleInfo &other) const
{
    // Sorting goes by name but equality by path, so two templates of the same name sort level
    // without being equal.
    return QString::localeAwareCompare(m_Name, other.m_Name) < 0;
}

bool TFactoryVehicleInfo::operator==(const TFactoryVehicleInfo &other) const
{
    return m_ProfilePath == other.m_ProfilePath;
}

bool TFactoryVehicleInfo::operator!=(const TFactoryVehicleInfo &other) const
{
    return !(*this == other);
}

bool FindFileInDirectory(const QFileInfo &start, QString &resultPath, const QString &fileName)
{
    // A start that names a file is looked in as a folder first, which finds nothing,
    // so the search really begins in the file's own folder.
    QDir directory(start.absoluteFilePath());
    bool found = false;
    for (;;) {
        resultPath = directory.absoluteFilePath(fileName);
        found = QFileInfo::exists(resultPath);
        // The path was stored before the folder moves up, so a hit keeps its own place. At the
        // root there is no parent and the search ends.
        if (!directory.cdUp() || found)
            break;
    }
    return found;
}

void ApplyImplementTypeOverrides(TBaseParamGetter &params, int type)
{
    if (type == SelfPropelledSprayer)
        params.SetParam(SprayerGeometryValue, 0.0);
}

#include "TFlagPointsData.h"

#include "FieldStoreReport.h"
#include "LocalPlaneConversion.h"
#include "TConfigManager.h"
#include "TSystemSettingsProxy.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ActiveFieldNameParam = 12715;
constexpr int HighestFlagType = 8;
constexpr int HighestColour = 255;
constexpr int StoredNameLength = 32;
constexpr int CoordinateDigits = 15;
const char *const FileVersion = "1";

int ClampedType(int type)
{
    return std::clamp(type, 0, HighestFlagType);
}

// A name is one line of the file: a line break in it would shift every later line.
QString OneLine(QString name)
{
    name.replace(QLatin1String("\r\n"), QLatin1String(" "));
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

} // namespace

unsigned char FlagTypeToColour(unsigned char type)
{
    switch (type) {
    case 0:
        return 2;
    case 1:
        return 14;
    case 2:
        return 12;
    default:
        return type;
    }
}

unsigned char ColourToFlagType(unsigned char colour)
{
    switch (colour) {
    case 12:
        return 2;
    case 14:
        return 1;
    default:
        return 0;
    }
}

TFlagPointsData::TFlagPointsData(QObject *parent) : QObject(parent)
{
}

TFlagPointsData::~TFlagPointsData()
{
    FieldStoreReport::Forget(m_StoreFailing);
}

void TFlagPointsData::Clear()
{
    QMutexLocker locker(&m_Mutex);
    if (m_FlagPoints.isEmpty())
        return;
    m_FlagPoints.clear();
    m_LastId = -1;
    emit FlagPointsChanged();
}

int TFlagPointsData::AddFlagPoint(const TGeographicPoint &position, int type, const QString &name)
{
    QMutexLocker locker(&m_Mutex);
    TFlagPoint point;
    point.m_Id = ++m_LastId;
    point.m_Position = position;
    point.m_LocalPosition = GeoToLocal(position, m_ReferencePoint);
    point.m_Type = ClampedType(type);
    point.m_Name = name;
    m_FlagPoints.insert(point.m_Id, point);
    emit FlagPointsChanged();
    return point.m_Id;
}

void TFlagPointsData::RemoveFlagPoint(int id)
{
    QMutexLocker locker(&m_Mutex);
    if (m_FlagPoints.remove(id) > 0)
        emit FlagPointsChanged();
}

void TFlagPointsData::SetFlagPointName(int id, const QString &name)
{
    QMutexLocker locker(&m_Mutex);
    const auto found = m_FlagPoints.find(id);
    if (found == m_FlagPoints.end() || found->m_Name == name)
        return;
    found->m_Name = name;
    emit FlagPointsChanged();
}

void TFlagPointsData::SetFlagPointType(int id, int type)
{
    QMutexLocker locker(&m_Mutex);
    const int clamped = ClampedType(type);
    const auto found = m_FlagPoints.find(id);
    if (found == m_FlagPoints.end() || found->m_Type == clamped)
        return;
    found->m_Type = clamped;
    found->m_Colour = FlagTypeToColour((unsigned char)clamped);
    emit FlagPointsChanged();
}

void TFlagPointsData::SetFlagPointColour(int id, int colour)
{
    QMutexLocker locker(&m_Mutex);
    const int clamped = std::clamp(colour, 0, HighestColour);
    const auto found = m_FlagPoints.find(id);
    if (found == m_FlagPoints.end() || found->m_Colour == clamped)
        return;
    found->m_Colour = clamped;
    emit FlagPointsChanged();
}

void TFlagPointsData::SetFlagPointNew(int id, bool isNew)
{
    QMutexLocker locker(&m_Mutex);
    const auto found = m_FlagPoints.find(id);
    if (found == m_FlagPoints.end() || found->m_IsNew == isNew)
        return;
    found->m_IsNew = isNew;
    emit FlagPointsChanged();
}

QList<TFlagPoint> TFlagPointsData::GetFlagPoints() const
{
    QMutexLocker locker(&m_Mutex);
    return m_FlagPoints.values();
}

void TFlagPointsData::LoadFromFile(const QString &path, const TGeographicPoint &reference)
{
    QMutexLocker locker(&m_Mutex);
    m_ReferencePoint = reference;
    Clear();
    m_LoadedPath = path;
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    {
        const QSignalBlocker blocker(this);
        in.readLine();
        ReadPoints(in, in.readLine().trimmed().toInt());
    }
    emit FlagPointsChanged();
}

// The count is not trusted: a file cut short (a backup copied back from a USB drive, say)
// ends the points where it ends, or at the first point that does not read.
void TFlagPointsData::ReadPoints(QTextStream &in, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString lines[] = {in.readLine(), in.readLine(), in.readLine(), in.readLine()};
        if (lines[3].isNull())
            return;
        bool latitudeRead = false;
        bool longitudeRead = false;
        bool typeRead = false;
        const double latitude = lines[0].trimmed().toDouble(&latitudeRead);
        const double longitude = lines[1].trimmed().toDouble(&longitudeRead);
        const int type = lines[2].trimmed().toInt(&typeRead);
        if (!latitudeRead || !longitudeRead || !typeRead || !std::isfinite(latitude) || !std::isfinite(longitude))
            return;
        AddFlagPoint(TGeographicPoint(latitude, longitude, m_ReferencePoint.height), type,
                     lines[3].left(StoredNameLength));
    }
}

bool TFlagPointsData::SaveToFile(const QString &path)
{
    QMutexLocker locker(&m_Mutex);
    QString target = path;
    if (target.isEmpty()) {
        if (!ConfigManager || ConfigManager->GetParam(EParamID(ActiveFieldNameParam)).toString().isEmpty())
            return true;
        target = TSystemSettingsProxy().GetActiveFlagPointsFilePath();
        if (target.isEmpty())
            return true;
        // Points that were not read from the field's file (a store before the field is
        // loaded, at the start or while another field is taken up) are not its points:
        // written there, they would replace the field's flags.
        if (target != m_LoadedPath && QFileInfo::exists(target))
            return true;
    }
    // Written aside and put in place whole, so that a power cut leaves the old file.
    QSaveFile file(target);
    bool stored = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (stored) {
        QTextStream out(&file);
        out.setRealNumberPrecision(CoordinateDigits);
        out << FileVersion << '\n' << m_FlagPoints.size() << '\n';
        for (const TFlagPoint &point : qAsConst(m_FlagPoints)) {
            out << point.m_Position.latitude << '\n'
                << point.m_Position.longitude << '\n'
                << point.m_Type << '\n'
                << OneLine(point.m_Name) << '\n';
        }
        out.flush();
        stored = out.status() == QTextStream::Ok && file.commit();
    }
    // Once written, the field's file holds these points: they are the field's from now on.
    if (stored && path.isEmpty())
        m_LoadedPath = target;
    // A flag the operator set and the drive did not take is told: the next restore of the
    // field would clear it without a word.
    FieldStoreReport::Note(stored, m_StoreFailing, QStringLiteral("Flag points"), target,
                           QStringLiteral("TFlagPointsData::SaveToFile"));
    return stored;
}

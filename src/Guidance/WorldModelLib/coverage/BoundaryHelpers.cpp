#include "BoundaryHelpers.h"

#include "EsriDbfCharacterField.h"
#include "EsriDbfIntegerField.h"
#include "EsriPolygonShape.h"
#include "EsriShapeFile.h"
#include "LocalPlaneConversion.h"
#include "TFileSystemHelper.h"
#include "TLocalTime.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "WPVectorHelpers.h"

#include <QDataStream>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

namespace BoundaryHelpers {

namespace {

constexpr int PolygonShapeType = 5;

// The attribute columns, in table order.
const char TypeColumn[] = "Type";
const char NameColumn[] = "Name";
const char HeadlandColumn[] = "Headland";
const char TreatmentColumn[] = "Treatment";
constexpr int TextColumnLength = 128;
constexpr int NumberColumnLength = 4;

// The user-log entry of a boundary file read in part: written whatever the filter says,
// as for the other stored files.
constexpr int FileLogKind = 0;
constexpr int FileLogFlag = 0;
constexpr int FileLogLevel = 2;

const QString LegacyBoundarySuffix = QStringLiteral("bdy");
// Origin latitude, longitude and height, then unused bytes up to the first point.
constexpr int LegacyHeaderUnusedBytes = 40;

// Base of the files of one shapefile: its folder and its name up to the last full stop.
QString BaseOf(const QString &path)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

QString ShapeSuffix()
{
    return TSystemSettings::ShpExtension.mid(1);
}

EsriDbfCharacterField TextColumn(const QString &text)
{
    return EsriDbfCharacterField(text.left(TextColumnLength).toLatin1());
}

void LogFile(const QString &file, const QString &message)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(FileLogKind, FileLogFlag, FileLogLevel, message, file);
}

void AddColumns(EsriShapeFile &shapes)
{
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(TypeColumn, 'C', TextColumnLength, 0));
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(NameColumn, 'C', TextColumnLength, 0));
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(HeadlandColumn, 'I', NumberColumnLength, 0));
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(TreatmentColumn, 'I', NumberColumnLength, 0));
}

bool IsSamePlace(const TGeographicPoint &a, const TGeographicPoint &b)
{
    return a.longitude == b.longitude && a.latitude == b.latitude;
}

void AddBoundary(EsriShapeFile &shapes, int index, const TFieldBoundary &boundary)
{
    auto *record = new EsriRecord;
    record->SetRecordNumber(index + 1);
    auto *shape = new EsriPolygonShape;
    shape->SetPolygon(tagEsriPolygon());
    record->AddShape(shape);
    shapes.AddRecord(record);

    EsriDbfRecord row;
    row.AddField(TextColumn(boundary.m_Category));
    row.AddField(TextColumn(boundary.m_Name));
    row.AddField(EsriDbfIntegerField(boundary.m_ExclusionHeadland ? 1 : 0));
    row.AddField(EsriDbfIntegerField(boundary.m_RegionType));
    shapes.AddDbfRecord(row);

    // A shapefile's ring repeats its first point at its end; the set's rings close
    // implicitly.
    std::vector<TGeographicPoint> ring = boundary.m_GeographicPoints;
    if (ring.size() > 1 && !IsSamePlace(ring.front(), ring.back()))
        ring.push_back(ring.front());
    for (size_t k = 0; k < ring.size(); ++k)
        shapes.AddPoint({ring[k].longitude, ring[k].latitude}, {index, 0, 0, static_cast<int>(k)}, false);
}

const EsriDbfCharacterField *TextField(const EsriDbfRecord &row, int column)
{
    return dynamic_cast<const EsriDbfCharacterField *>(row.GetField(column));
}

// The number a cell holds. GIS tools rewrite the integer columns as numbers ('N', 'F') or
// as characters, so each of these types is read by its text; false when the cell holds
// no finite number.
bool CellNumber(const EsriDbfRecord &row, int column, double &value)
{
    const EsriDbfField *field = row.GetField(column);
    if (!field || !QByteArray("NFCI").contains(field->GetType()))
        return false;
    bool ok = false;
    const double number = field->GetText().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

// A treatment is a whole number; a number of a column with decimals counts when it is one.
bool CellInteger(const EsriDbfRecord &row, int column, int &value)
{
    double number = 0.0;
    if (!CellNumber(row, column, number) || number != std::trunc(number) ||
        std::abs(number) > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

// The ring of a legacy boundary file, moved from the plane of the file's own origin into
// that of reference; empty when the header cannot be read.
std::vector<TWorldPoint> ReadLegacyBoundaryRing(const QString &path, const TGeographicPoint &reference)
{
    std::vector<TWorldPoint> ring;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ring;

    QDataStream in(&file);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    TGeographicPoint origin;
    in >> origin.latitude >> origin.longitude >> origin.height;
    if (in.skipRawData(LegacyHeaderUnusedBytes) != LegacyHeaderUnusedBytes || in.status() != QDataStream::Ok)
        return ring;

    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (;;) {
        TWorldPoint point;
        in >> point.x >> point.y;
        if (in.status() != QDataStream::Ok)
            break;
        ring.push_back(GeoToLocal(LocalToGeo(point, origin), reference));
    }
    return ring;
}

} // namespace

bool SaveBoundaryToShapeFile(const TFieldBoundarySet &set, const QString &path)
{
    EsriShapeFile shapes;
    tagESRIShapeFileHeader header;
    header.shapeType = PolygonShapeType;
    shapes.SetHeader(header);
    AddColumns(shapes);

    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    for (size_t i = 0; i < boundaries.size(); ++i)
        AddBoundary(shapes, static_cast<int>(i), boundaries[i]);
    shapes.UpdateShapeFile();

    QDir().mkpath(QFileInfo(path).path());
    const QString base = BaseOf(path);
    const QString temporary = base + QStringLiteral("_temp");
    const QStringList extensions{TSystemSettings::ShpExtension, TSystemSettings::DbfExtension,
                                 TSystemSettings::ShxExtension};

    // Each file only after the one before it: the final files are replaced only once all
    // three are complete.
    bool saved = shapes.Emit(temporary + TSystemSettings::ShpExtension);
    if (saved) {
        const QDate today = TLocalTime::currentDate();
        shapes.BuildDbfHeader(today.day(), today.month(), today.year());
        saved = shapes.GetDbfFile()->Write(temporary + TSystemSettings::DbfExtension);
    }
    saved = saved && shapes.EmitIndexFile(temporary + TSystemSettings::ShxExtension);
    // A copy that fails has already lost the old file: the save must not report success.
    for (const QString &extension : extensions)
        saved = saved && TFileSystemHelper::FileCopy(temporary + extension, base + extension, true);

    for (const QString &extension : extensions)
        QFile::remove(temporary + extension);
    return saved;
}

TFieldBoundarySet LoadBoundaryShapeFile(const QString &path, const TGeographicPoint &reference)
{
    // Without a table every boundary takes the default attributes.
    EsriDbfFile table;
    const QString tablePath = BaseOf(path) + TSystemSettings::DbfExtension;
    const bool tableDamaged = !table.Open(tablePath) ? QFileInfo::exists(tablePath) : table.IsDamaged();
    const int typeColumn = table.GetFieldIndex(TypeColumn);
    const int nameColumn = table.GetFieldIndex(NameColumn);
    const int headlandColumn = table.GetFieldIndex(HeadlandColumn);
    const int treatmentColumn = table.GetFieldIndex(TreatmentColumn);

    TFieldBoundarySet set;
    set.SetReferencePoint(reference);
    EsriShapeFile shapes;
    if (!shapes.Open(path))
        return set;

    for (int j = 0; j < shapes.GetNumberOfPolygonReferences(); ++j) {
        TFieldBoundaryAttributes attributes;
        attributes.m_ExclusionHeadland = true;
        if (const EsriDbfRecord *row = table.GetRecord(shapes.GetPolygonRecord(j))) {
            if (const EsriDbfCharacterField *type = TextField(*row, typeColumn))
                attributes.m_Category = QString::fromLatin1(type->GetText());
            if (const EsriDbfCharacterField *name = TextField(*row, nameColumn))
                attributes.m_Name = QString::fromLatin1(name->GetText());
            double headland = 0.0;
            if (CellNumber(*row, headlandColumn, headland))
                attributes.m_ExclusionHeadland = headland > 0;
            CellInteger(*row, treatmentColumn, attributes.m_RegionType);
        }

        const EsriPolygonReference &polygon = shapes.GetPolygons()[j];
        std::vector<TGeographicPoint> points;
        points.reserve(polygon.GetNumberOfPoints());
        for (int k = 0; k < polygon.GetNumberOfPoints(); ++k)
            points.emplace_back(polygon.GetPoints()[k].y, polygon.GetPoints()[k].x, 0.0);
        // The set's rings close implicitly; older files of the console leave the ring open.
        if (points.size() > 1 && IsSamePlace(points.front(), points.back()))
            points.pop_back();
        if (points.size() > 2)
            set.AddBoundaryFromGeographic(points, attributes);
    }
    if (shapes.IsDamaged() || tableDamaged)
        LogFile(path, QStringLiteral("Damaged boundary file: read up to its damage, %1 boundaries")
                          .arg(set.GetBoundaries().size()));
    return set;
}

std::vector<std::vector<TWorldPoint>> ReadShapeFileRings(const QString &path, const TGeographicPoint &reference,
                                                         std::vector<int> *recordIndexes)
{
    TShapeFile file;
    const bool open = file.Open(path, reference);
    if (recordIndexes)
        recordIndexes->clear();

    if (open && file.GetEsriShapeFile()->IsDamaged())
        LogFile(path, QStringLiteral("Damaged shapefile: read up to its damage"));

    std::vector<std::vector<TWorldPoint>> rings;
    for (int i = 0; open && i < file.GetRingCount(); ++i) {
        const TWorldPoint *points = file.GetRingPoints(i);
        std::vector<TWorldPoint> ring(points, points + file.GetRingPointCount(i));
        if (!(WPVectorHelpers::PolygonArea(ring) > 0.0))
            continue;
        rings.push_back(std::move(ring));
        if (recordIndexes)
            recordIndexes->push_back(static_cast<int>(file.GetPolygonRecord(i)));
    }
    return rings;
}

void LoadBoundariesFromShapeFiles(TFieldBoundarySet &set, const QString &fieldFolder,
                                  const TGeographicPoint &reference)
{
    QList<QFileInfo> files;
    CollectFiles(QFileInfo(fieldFolder + QLatin1Char('/') + TSystemSettings::BoundariesFolder), files);
    for (const QFileInfo &file : files) {
        if (file.completeSuffix() == ShapeSuffix()) {
            set = LoadBoundaryShapeFile(file.filePath(), reference);
            return;
        }
    }

    set.Clear();
    set.SetReferencePoint(reference);
    const TFieldBoundaryAttributes legacy;
    for (const QFileInfo &file : files) {
        if (file.completeSuffix() == LegacyBoundarySuffix)
            set.AddBoundaryFromRing(ReadLegacyBoundaryRing(file.filePath(), reference), legacy);
    }

    TFieldBoundaryAttributes zone;
    zone.m_RegionType = RegionTypeExcluded;
    QList<QFileInfo> zoneFiles;
    CollectFiles(QFileInfo(fieldFolder + QLatin1Char('/') + TSystemSettings::ZonesFolder), zoneFiles);
    for (const QFileInfo &file : zoneFiles) {
        if (file.completeSuffix() != ShapeSuffix())
            continue;
        for (const std::vector<TWorldPoint> &ring : ReadShapeFileRings(file.filePath(), reference, nullptr))
            set.AddBoundaryFromRing(ring, zone);
    }
}

void CollectFiles(const QFileInfo &entry, QList<QFileInfo> &files)
{
    if (!entry.exists())
        return;
    if (!entry.isDir()) {
        files.append(entry);
        return;
    }
    const QFileInfoList children = QDir(entry.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                                        QDir::Unsorted);
    for (const QFileInfo &child : children)
        CollectFiles(child, files);
}

} // namespace BoundaryHelpers

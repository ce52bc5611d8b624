#include "BoundaryHelpers.h"

#include "EsriDbfCharacterField.h"
#include "EsriDbfIntegerField.h"
#include "EsriPolygonShape.h"
#include "EsriShapeFile.h"
#include "LocalPlaneConversion.h"
#include "TLocalTime.h"
#include "TMediumSync.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "WPVectorHelpers.h"

#include <QDataStream>
#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The projection file beside each boundary shapefile: the WGS 84 longitude and latitude
// the points are given in, in ESRI's words, so that GIS tools place the file unasked.
const QString ProjectionExtension = QStringLiteral(".prj");
const char Wgs84Projection[] = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
                               "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
// A save writes its files under these names first; the suffix follows the base name.
const QString TemporarySuffix = QStringLiteral("_temp");
// Saved files may be read by all and changed by their owner only.
constexpr QFileDevice::Permissions SavedFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The user-log entry of a boundary file read in part, or saved with its texts changed:
// written whatever the filter says, as for the other stored files.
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

// The table holds 8-bit text; a character beyond Latin-1 is saved as "?".
bool FitsTextColumn(const QString &text)
{
    const QString kept = text.left(TextColumnLength);
    return std::all_of(kept.begin(), kept.end(), [](QChar c) { return c.unicode() <= 0xff; });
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

// The files of one save under their temporary names, in the order they are renamed into
// place: the main file first, so that the temporary main file stands for a save not yet
// begun to be put in place, and its absence beside other temporaries for one under way.
QStringList TemporaryFiles(const QString &base)
{
    const QString temporary = base + TemporarySuffix;
    return {temporary + TSystemSettings::ShpExtension, temporary + TSystemSettings::DbfExtension,
            temporary + TSystemSettings::ShxExtension, temporary + ProjectionExtension};
}

QString FinalName(const QString &base, const QString &temporaryFile)
{
    return base + temporaryFile.mid(temporaryFile.lastIndexOf(QLatin1Char('.')));
}

bool SyncFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && TMediumSync::Sync(file.handle());
}

// Renames the temporary files that exist into place, each replacing its final file in one
// step and on the medium before the next; false at the first that fails, which leaves it
// and those after it.
bool PutInPlace(const QString &base, const QStringList &temporaries)
{
    const QString folder = QFileInfo(base).path();
    for (const QString &temporary : temporaries) {
        if (!QFileInfo(temporary).isFile())
            continue;
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(FinalName(base, temporary)).constData()) != 0 ||
            !TMediumSync::SyncFolder(folder))
            return false;
    }
    return true;
}

// Removes temporaries of a save that was never put in place: the main file last, so that
// a cut in between leaves it, which keeps the others from passing for a save under way.
void RemoveTemporaries(const QStringList &temporaries)
{
    for (int i = temporaries.size() - 1; i >= 0; --i) {
        if (QFileInfo(temporaries[i]).isFile())
            QFile::remove(temporaries[i]);
    }
}

bool SaveIsUnderWay(const QStringList &temporaries)
{
    return !QFileInfo(temporaries.front()).isFile() &&
           std::any_of(temporaries.begin() + 1, temporaries.end(),
                       [](const QString &file) { return QFileInfo(file).isFile(); });
}

// The file of one kind to read with the main file at base: a save cut short while its
// files were being put in place has already put its main file there, and left the rest
// of its files under their temporary names.
QString FileToRead(const QString &base, const QString &extension)
{
    const QStringList temporaries = TemporaryFiles(base);
    const QString temporary = base + TemporarySuffix + extension;
    return SaveIsUnderWay(temporaries) && QFileInfo(temporary).isFile() ? temporary : base + extension;
}

// A temporary main file left beside the one it was to replace: a save that was never put
// in place, whose other files may be missing or torn.
bool IsLeftOverTemporary(const QFileInfo &file)
{
    const QString name = file.completeBaseName();
    return name.endsWith(TemporarySuffix) &&
           QFileInfo::exists(file.path() + QLatin1Char('/') + name.left(name.size() - TemporarySuffix.size()) +
                             TSystemSettings::ShpExtension);
}

bool WriteProjection(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(Wgs84Projection) == qint64(sizeof Wgs84Projection - 1) && file.flush();
}

// Gives the written temporaries their rights and the console's time, and puts them on the
// medium, before any of them is put in place.
bool Seal(const QString &folder, const QStringList &temporaries)
{
    for (const QString &temporary : temporaries) {
        if (!QFile::setPermissions(temporary, SavedFilePermissions))
            return false;
        TLocalTime::setFileTime(temporary);
        if (!SyncFile(temporary))
            return false;
    }
    return TMediumSync::SyncFolder(folder);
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
    bool textsFit = true;
    for (size_t i = 0; i < boundaries.size(); ++i) {
        AddBoundary(shapes, static_cast<int>(i), boundaries[i]);
        textsFit = textsFit && FitsTextColumn(boundaries[i].m_Category) && FitsTextColumn(boundaries[i].m_Name);
    }
    shapes.UpdateShapeFile();

    const QString folder = QFileInfo(path).path();
    QDir().mkpath(folder);
    const QString base = BaseOf(path);
    const QStringList temporaries = TemporaryFiles(base);

    // The files of a save cut short while they were put in place go there first: new
    // temporaries beside them would make them pass for a save never put in place.
    if (SaveIsUnderWay(temporaries) && !PutInPlace(base, temporaries))
        return false;
    RemoveTemporaries(temporaries);

    // Each file only after the one before it: the final files are replaced only once all
    // of them are complete and on the medium.
    bool saved = shapes.Emit(temporaries[0]);
    if (saved) {
        const QDate today = TLocalTime::currentDate();
        shapes.BuildDbfHeader(today.day(), today.month(), today.year());
        saved = shapes.GetDbfFile()->Write(temporaries[1]);
    }
    saved = saved && shapes.EmitIndexFile(temporaries[2]) && WriteProjection(temporaries[3]) &&
            Seal(folder, temporaries);
    if (!saved) {
        RemoveTemporaries(temporaries);
        return false;
    }

    // Renamed one by one, the files never lie half written under their final names; a cut
    // between two renames leaves the rest for the readers and the next save to find.
    if (!PutInPlace(base, temporaries))
        return false;
    if (!textsFit)
        LogFile(path, QStringLiteral("Boundary names with characters beyond Latin-1 saved with \"?\" in their place"));
    return true;
}

TFieldBoundarySet LoadBoundaryShapeFile(const QString &path, const TGeographicPoint &reference)
{
    const QString base = BaseOf(path);
    // Without a table every boundary takes the default attributes.
    EsriDbfFile table;
    const QString tablePath = FileToRead(base, TSystemSettings::DbfExtension);
    const bool tableDamaged = !table.Open(tablePath) ? QFileInfo::exists(tablePath) : table.IsDamaged();
    const int typeColumn = table.GetFieldIndex(TypeColumn);
    const int nameColumn = table.GetFieldIndex(NameColumn);
    const int headlandColumn = table.GetFieldIndex(HeadlandColumn);
    const int treatmentColumn = table.GetFieldIndex(TreatmentColumn);

    TFieldBoundarySet set;
    set.SetReferencePoint(reference);
    EsriShapeFile shapes;
    if (!shapes.Open(path, FileToRead(base, TSystemSettings::ShxExtension)))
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
        if (file.completeSuffix() == ShapeSuffix() && !IsLeftOverTemporary(file)) {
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

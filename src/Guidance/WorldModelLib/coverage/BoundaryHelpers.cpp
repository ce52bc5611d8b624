/*
 * Writes a field's boundaries to a polygon shapefile with an attribute table, and reads them back
 * from such files or from the older binary and zone files. Saving makes one ring and one table row
 * of each boundary. Loading finds a polygon's row through its record number, so a row that cannot
 * be read affects only the polygons of that record. LoadBoundariesFromShapeFiles chooses the
 * source: a shapefile in the boundaries folder ends the search, and only without one are legacy
 * and zone files combined.
 */
#include "BoundaryHelpers.h"

#include "WorldModelNumbers.h"

#include "EsriDbfCharacterField.h"
#include "EsriDbfIntegerField.h"
#include "EsriShapeFile.h"
#include "LocalPlaneConversion.h"
#include "ShapefileFiles.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "WPVectorHelpers.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>


namespace BoundaryHelpers {

namespace {

// The attribute columns, in table order.
const char TypeColumn[] = "Type";
const char NameColumn[] = "Name";
const char HeadlandColumn[] = "Headland";
const char TreatmentColumn[] = "Treatment";
constexpr int TextColumnLength = 128;
// Numbers, so that GIS tools read them as numbers: a flag, and any treatment the console
// stores (an int, sign included).
constexpr int HeadlandColumnLength = 1;
// The longest int, -2147483648, takes exactly 11 characters.
constexpr int TreatmentColumnLength = 11;

const QString LegacyBoundarySuffix = QStringLiteral("bdy");
// Origin latitude, longitude and height, then unused bytes up to the first point.
constexpr int LegacyHeaderUnusedBytes = 40;

QString ShapeSuffix()
{
    // Drops the extension's first character, because completeSuffix, which this is compared with,
    // gives a suffix without its leading dot.
    return TSystemSettings::ShpExtension.mid(1);
}

EsriDbfCharacterField TextColumn(const QString &text)
{
    return EsriDbfCharacterField(ShapefileFiles::TextCell(text, TextColumnLength));
}

void LogFile(const QString &file, const QString &message)
{
    // Without a user log the message is dropped and the reading goes on.
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(FileLogKind, FileLogFlag, FileLogLevel, message, file);
}

void AddColumns(EsriShapeFile &shapes)
{
    // AddBoundary fills its cells in this same order. A column moved here must move there too, or
    // values end up under the wrong name.
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(TypeColumn, 'C', TextColumnLength, 0));
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(NameColumn, 'C', TextColumnLength, 0));
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(HeadlandColumn, 'N', HeadlandColumnLength, 0));
    shapes.AddDbfFieldDescriptor(tagEsriDbfFieldDescriptor::Make(TreatmentColumn, 'N', TreatmentColumnLength, 0));
}

bool IsSamePlace(const TGeographicPoint &a, const TGeographicPoint &b)
{
    // Compares exactly and leaves the height out, so a last point that is merely near the first
    // stays a vertex of its own.
    return a.longitude == b.longitude && a.latitude == b.latitude;
}

void AddBoundary(EsriShapeFile &shapes, const TFieldBoundary &boundary)
{
    std::vector<tagEsriPoint> ring;
    for (const TGeographicPoint &point : boundary.m_GeographicPoints)
        ring.push_back({point.longitude, point.latitude});
    ShapefileFiles::AddRecord(shapes, std::move(ring), true);

    // One row follows each ring, which keeps table rows and shape records in step; loading pairs
    // them by that number.
    EsriDbfRecord row;
    row.AddField(TextColumn(boundary.m_Category));
    row.AddField(TextColumn(boundary.m_Name));
    row.AddField(EsriDbfIntegerField(boundary.m_ExclusionHeadland ? 1 : 0));
    row.AddField(EsriDbfIntegerField(boundary.m_RegionType));
    shapes.AddDbfRecord(row);
}

const EsriDbfCharacterField *TextField(const EsriDbfRecord &row, int column)
{
    // A missing field and a field of another type both give null, and the caller then keeps its
    // default text.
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
    // The range is checked before the cast, because converting a double beyond the range of int is
    // undefined. "3.00" gives 3, while 2.5 and 3000000000 are refused and leave value untouched.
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
    // The header holds doubles and the points after it hold floats, so the precision is switched
    // in between. Three doubles and the 40 skipped bytes put the first point at byte 64, and each
    // point takes 8 bytes.
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    TGeographicPoint origin;
    in >> origin.latitude >> origin.longitude >> origin.height;
    // skipRawData answers fewer bytes when the file ends early, so a file shorter than its header
    // gives an empty ring.
    if (in.skipRawData(LegacyHeaderUnusedBytes) != LegacyHeaderUnusedBytes || in.status() != QDataStream::Ok)
        return ring;

    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (;;) {
        TWorldPoint point;
        in >> point.x >> point.y;
        // The status turns bad only after a read past the end, so it is tested before the point is
        // used. A point cut in half is dropped and the whole ones before it stay.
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
    header.shapeType = ShapefileFiles::PolygonShapeType;
    shapes.SetHeader(header);
    AddColumns(shapes);
    for (const TFieldBoundary &boundary : set.GetBoundaries())
        AddBoundary(shapes, boundary);
    return ShapefileFiles::Save(shapes, path);
}

TFieldBoundarySet LoadBoundaryShapeFile(const QString &path, const TGeographicPoint &reference)
{
    const QString base = ShapefileFiles::BaseOf(path);
    EsriDbfFile table;
    const QString tablePath = ShapefileFiles::FileToRead(base, TSystemSettings::DbfExtension);
    // A table that fails to open does not end the loading: the outlines are still worth having,
    // and the damage is remembered for the log.
    const bool tableDamaged = !table.Open(tablePath) || table.IsDamaged();
    // Columns are looked up by name, so a table whose columns were reordered by another tool still
    // loads.
    const int typeColumn = table.GetFieldIndex(TypeColumn);
    const int nameColumn = table.GetFieldIndex(NameColumn);
    const int headlandColumn = table.GetFieldIndex(HeadlandColumn);
    const int treatmentColumn = table.GetFieldIndex(TreatmentColumn);

    TFieldBoundarySet set;
    // Set before the shapefile is opened, so that even the empty set returned on failure lies in
    // the plane of reference.
    set.SetReferencePoint(reference);
    EsriShapeFile shapes;
    if (!shapes.Open(path, ShapefileFiles::FileToRead(base, TSystemSettings::ShxExtension)))
        return set;

    int unreadable = 0;
    for (int j = 0; j < shapes.GetNumberOfPolygonReferences(); ++j) {
        TFieldBoundaryAttributes attributes;
        attributes.m_ExclusionHeadland = true;
        // Polygons are counted apart from records, so the row is looked up by the record number
        // and not by j.
        const int record = shapes.GetPolygonRecord(j);
        // A row that did not read is no row: its empty treatment tells nothing.
        const EsriDbfRecord *row = table.IsRecordDamaged(record) ? nullptr : table.GetRecord(record);
        bool readable = row != nullptr;
        if (row) {
            if (const EsriDbfCharacterField *type = TextField(*row, typeColumn))
                attributes.m_Category = ShapefileFiles::CellText(table, type->GetText());
            if (const EsriDbfCharacterField *name = TextField(*row, nameColumn))
                attributes.m_Name = ShapefileFiles::CellText(table, name->GetText());
            double headland = 0.0;
            // A number above 0 sets the flag and 0 clears it; a cell without a readable number
            // leaves the true set above.
            if (CellNumber(*row, headlandColumn, headland))
                attributes.m_ExclusionHeadland = headland > 0;
            // An empty cell holds no treatment, and the boundary is worked; one that
            // holds something else than a whole number cannot be trusted.
            const EsriDbfField *treatment = row->GetField(treatmentColumn);
            // The tests run left to right, so CellInteger sees only a filled cell and stores the
            // treatment itself. A blank cell keeps the default, "3" stores 3, and "abc" makes the
            // row unreadable.
            readable = !treatment || treatment->GetText().trimmed().isEmpty() ||
                       CellInteger(*row, treatmentColumn, attributes.m_RegionType);
        }
        // A boundary whose attributes are lost may be a pond as well as the field: it is
        // kept, but never as worked ground.
        if (!readable) {
            // Replaces only the treatment; a type, name or headland flag already read from the row
            // is kept.
            attributes.m_RegionType = RegionTypeExcluded;
            ++unreadable;
        }

        const EsriPolygonReference &polygon = shapes.GetPolygons()[j];
        std::vector<TGeographicPoint> points;
        // The file keeps longitude as x and latitude as y, while TGeographicPoint takes latitude
        // first, so the two change places here.
        points.reserve(polygon.GetNumberOfPoints());
        for (int k = 0; k < polygon.GetNumberOfPoints(); ++k)
            points.emplace_back(polygon.GetPoints()[k].y, polygon.GetPoints()[k].x, 0.0);
        // The set's rings close implicitly; older files of the console leave the ring open.
        if (points.size() > 1 && IsSamePlace(points.front(), points.back()))
            points.pop_back();
        // A closed triangle arrives with four points, loses the last and passes with three. A ring
        // A, B, A shrinks to two points and is dropped.
        if (points.size() > 2)
            set.AddBoundaryFromGeographic(points, attributes);
    }
    // Logged after the loop, so the number is that of the boundaries kept, without the rings
    // dropped as too short.
    if (shapes.IsDamaged() || tableDamaged)
        LogFile(path, QStringLiteral("Damaged boundary file: read up to its damage, %1 boundaries")
                          .arg(set.GetBoundaries().size()));
    if (unreadable > 0)
        LogFile(path, QStringLiteral("Boundary attributes unreadable: %1 boundaries kept as excluded areas")
                          .arg(unreadable));
    return set;
}

std::vector<std::vector<TWorldPoint>> ReadShapeFileRings(const QString &path, const TGeographicPoint &reference,
                                                         std::vector<int> *recordIndexes)
{
    TShapeFile file;
    const bool open = file.Open(path, reference);
    // Cleared even when the file did not open, so old indexes never stand beside an empty result.
    if (recordIndexes)
        recordIndexes->clear();

    if (open && file.GetEsriShapeFile()->IsDamaged())
        LogFile(path, QStringLiteral("Damaged shapefile: read up to its damage"));

    std::vector<std::vector<TWorldPoint>> rings;
    for (int i = 0; open && i < file.GetRingCount(); ++i) {
        const TWorldPoint *points = file.GetRingPoints(i);
        std::vector<TWorldPoint> ring(points, points + file.GetRingPointCount(i));
        // Written as a negated comparison so that an area that is not a number is dropped too,
        // along with holes and rings of zero area.
        if (!(WPVectorHelpers::PolygonArea(ring) > 0.0))
            continue;
        rings.push_back(std::move(ring));
        // Added only once the ring has passed, so both lists keep the same positions. If ring 1 of
        // three is a hole, entry 1 holds the record of ring 2.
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
        // completeSuffix takes everything after the first dot, so a name with a second dot, such
        // as north.old.shp, does not match.
        if (file.completeSuffix() == ShapeSuffix() && !ShapefileFiles::IsLeftOverTemporary(file)) {
            // The assignment replaces the whole set, and the return follows whatever was loaded: a
            // shapefile that gives no boundaries still keeps the legacy and zone files out.
            set = LoadBoundaryShapeFile(file.filePath(), reference);
            return;
        }
    }

    // The files below add to the set one after another, so it must start empty, and its reference
    // is set before rings in that plane arrive.
    set.Clear();
    set.SetReferencePoint(reference);
    // The binary files hold only an origin and points, so their boundaries take the default
    // attributes.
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
        // Every ring gets the same zone attributes, whatever the zone's own table says, so the
        // record indexes are not asked for.
        for (const std::vector<TWorldPoint> &ring : ReadShapeFileRings(file.filePath(), reference, nullptr))
            set.AddBoundaryFromRing(ring, zone);
    }
}

void CollectFiles(const QFileInfo &entry, QList<QFileInfo> &files)
{
    // A folder that does not exist adds nothing, so a field without a boundaries folder simply
    // goes on to its zones.
    if (!entry.exists())
        return;
    if (!entry.isDir()) {
        files.append(entry);
        return;
    }
    // Without NoDotAndDotDot the recursion would enter the folder itself and its parent again. The
    // order is the file system's, so callers cannot count on the first file being first by name.
    const QFileInfoList children = QDir(entry.filePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                                        QDir::Unsorted);
    for (const QFileInfo &child : children)
        CollectFiles(child, files);
}

} // namespace BoundaryHelpers

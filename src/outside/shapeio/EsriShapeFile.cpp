#include "EsriShapeFile.h"

#include "EsriDbfCharacterField.h"
#include "EsriDbfIntegerField.h"
#include "EsriDbfNumberField.h"
#include "EsriPolygonShape.h"
#include "ShapelibFileHooks.h"
#include "ShapelibScratchFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sizes in 16-bit words, as the header counts them.
constexpr int MainHeaderWords = 50;
constexpr int RecordHeaderWords = 4;
constexpr int NullShapeWords = 2;
// Shape type, box, part and point counts.
constexpr int PolyShapeFixedWords = (4 + 32 + 4 + 4) / 2;
constexpr int PartStartWords = 2;
constexpr int PointWords = 8;

// Bytes and offsets of the main-file and index headers.
constexpr qint64 MainHeaderBytes = 100;
constexpr qint64 FileLengthOffset = 24;
constexpr qint64 ShapeTypeOffset = 32;
constexpr qint64 RecordHeaderBytes = 8;
constexpr qint64 ShapeTypeBytes = 4;
constexpr qint64 IndexEntryBytes = 8;
constexpr std::int32_t FileCode = 9994;
// Degrees a point may lie outside its record's box, for writers that round the box.
constexpr double BoxSlack = 1e-7;
// The layer name the served files go by.
constexpr char ServedLayer[] = "served";

struct SHPObjectDeleter
{
    void operator()(SHPObject *object) const { SHPDestroyObject(object); }
};
using ShapelibObject = std::unique_ptr<SHPObject, SHPObjectDeleter>;

struct SHPHandleCloser
{
    void operator()(SHPInfo *handle) const { SHPClose(handle); }
};
using ShapelibFile = std::unique_ptr<SHPInfo, SHPHandleCloser>;

// A file of the layer that path names: shapelib's rule, the path without its extension
// and the suffix given, in lower case or else in upper case.
std::int32_t BigEndianAt(const QByteArray &bytes, qint64 offset)
{
    return qFromBigEndian<std::int32_t>(bytes.constData() + offset);
}

std::int32_t LittleEndianAt(const QByteArray &bytes, qint64 offset)
{
    return qFromLittleEndian<std::int32_t>(bytes.constData() + offset);
}

// Where one record lies in the main file: the offset of its header and the bytes of its
// content; an offset of -1 marks a record that the index names but the file does not hold.
struct RecordPlace
{
    qint64 offset = -1;
    qint64 contentBytes = 0;

    bool IsWhole() const { return offset >= 0; }
};

// The content length of the record whose header starts at offset, when the whole record
// lies inside the file, holds at least its shape type and that type is null or the
// file's; -1 otherwise. A zero-filled or torn tail ends here.
qint64 WholeRecordContent(const QByteArray &main, qint64 offset, std::int32_t shapeType)
{
    if (offset < MainHeaderBytes || offset + RecordHeaderBytes + ShapeTypeBytes > main.size())
        return -1;
    const qint64 content = qint64(BigEndianAt(main, offset + 4)) * 2;
    if (content < ShapeTypeBytes || offset + RecordHeaderBytes + content > main.size())
        return -1;
    const std::int32_t type = LittleEndianAt(main, offset + RecordHeaderBytes);
    return type == SHPT_NULL || type == shapeType ? content : -1;
}

// The records one after another from the end of the header, up to the first that is not
// whole; end receives where that one starts.
std::vector<RecordPlace> WalkRecords(const QByteArray &main, std::int32_t shapeType, qint64 &end)
{
    std::vector<RecordPlace> places;
    qint64 offset = MainHeaderBytes;
    for (qint64 content; (content = WholeRecordContent(main, offset, shapeType)) >= 0;
         offset += RecordHeaderBytes + content)
        places.push_back({offset, content});
    end = offset;
    return places;
}

// The records an index names, each checked against the main file. False, and nothing
// read, when the index's header does not describe the index itself: its entries are then
// not to be trusted, their number least of all.
bool ReadIndex(const QByteArray &index, const QByteArray &main, std::int32_t shapeType,
               std::vector<RecordPlace> &places)
{
    if (index.size() < MainHeaderBytes || BigEndianAt(index, 0) != FileCode ||
        qint64(BigEndianAt(index, FileLengthOffset)) * 2 != index.size() ||
        (index.size() - MainHeaderBytes) % IndexEntryBytes != 0)
        return false;
    for (qint64 entry = MainHeaderBytes; entry < index.size(); entry += IndexEntryBytes) {
        const qint64 offset = qint64(BigEndianAt(index, entry)) * 2;
        const qint64 content = WholeRecordContent(main, offset, shapeType);
        const bool whole = content >= 0 && content == qint64(BigEndianAt(index, entry + 4)) * 2;
        places.push_back(whole ? RecordPlace{offset, content} : RecordPlace{});
    }
    return true;
}

void PutBigEndian(QByteArray &bytes, qint64 offset, qint64 value)
{
    qToBigEndian(static_cast<std::int32_t>(value), bytes.data() + offset);
}

// The main file as shapelib is to read it: its header's length is the file's own, so that
// shapelib reads every record that the file holds whole, and no further.
QByteArray MainFileFor(const QByteArray &main)
{
    QByteArray served = main;
    PutBigEndian(served, FileLengthOffset, main.size() / 2);
    return served;
}

// An index of exactly the whole records, after the main file's header.
QByteArray IndexFileFor(const QByteArray &main, const std::vector<RecordPlace> &places)
{
    QByteArray index = main.left(MainHeaderBytes);
    for (const RecordPlace &place : places) {
        if (!place.IsWhole())
            continue;
        QByteArray entry(IndexEntryBytes, '\0');
        PutBigEndian(entry, 0, place.offset / 2);
        PutBigEndian(entry, 4, place.contentBytes / 2);
        index += entry;
    }
    PutBigEndian(index, FileLengthOffset, index.size() / 2);
    return index;
}

// Longitude and latitude inside the earth's ranges and inside the record's own box: a
// point outside its box was written after the box was (a zero-filled tail puts points at
// 0 N 0 E), and one outside the ranges, or not a number, is no place at all.
bool IsSound(const SHPObject &object)
{
    for (int v = 0; v < object.nVertices; ++v) {
        const double x = object.padfX[v];
        const double y = object.padfY[v];
        if (!(x >= -180.0 && x <= 180.0 && y >= -90.0 && y <= 90.0))
            return false;
        if (!(x >= object.dfXMin - BoxSlack && x <= object.dfXMax + BoxSlack && y >= object.dfYMin - BoxSlack &&
              y <= object.dfYMax + BoxSlack))
            return false;
    }
    return true;
}

// A file's record as shapelib hands it out: every part of a path shape in order.
EsriRecord *ToRecord(const SHPObject &object, int index)
{
    auto *record = new EsriRecord;
    record->SetRecordNumber(index + 1);
    if (object.nSHPType == SHPT_NULL || object.nParts <= 0)
        return record;

    std::vector<std::vector<tagEsriPoint>> parts;
    for (int p = 0; p < object.nParts; ++p) {
        const int first = object.panPartStart[p];
        const int end = p + 1 < object.nParts ? object.panPartStart[p + 1] : object.nVertices;
        std::vector<tagEsriPoint> points;
        for (int v = first; v < end; ++v)
            points.push_back({object.padfX[v], object.padfY[v]});
        parts.push_back(std::move(points));
    }
    auto *shape = new EsriPolygonShape;
    shape->SetParts(std::move(parts));
    record->AddShape(shape);
    return record;
}

ShapelibObject ToShapelibObject(const EsriRecord &record, int shapeType)
{
    const EsriShape *shape = record.GetShape(0);
    if (!shape)
        return ShapelibObject(SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr));

    std::vector<int> partStarts;
    std::vector<double> x;
    std::vector<double> y;
    for (int p = 0; p < shape->GetNumberOfParts(); ++p) {
        partStarts.push_back(static_cast<int>(x.size()));
        for (const tagEsriPoint &point : shape->GetPart(p)) {
            x.push_back(point.x);
            y.push_back(point.y);
        }
    }
    return ShapelibObject(SHPCreateObject(shapeType, -1, static_cast<int>(partStarts.size()), partStarts.data(),
                                          nullptr, static_cast<int>(x.size()), x.data(), y.data(), nullptr,
                                          nullptr));
}

int RecordContentWords(const EsriRecord &record)
{
    const EsriShape *shape = record.GetShape(0);
    if (!shape)
        return NullShapeWords;
    int words = PolyShapeFixedWords;
    for (int p = 0; p < shape->GetNumberOfParts(); ++p)
        words += PartStartWords + PointWords * static_cast<int>(shape->GetPart(p).size());
    return words;
}

} // namespace

bool EsriShapeFile::Open(const QString &path)
{
    return Open(path, LayerFile(path, ".shx"));
}

bool EsriShapeFile::Open(const QString &path, const QString &indexPath)
{
    Close();
    QByteArray main;
    if (!ShapelibFileSource::ReadWhole(LayerFile(path, ".shp"), main) || main.size() < MainHeaderBytes ||
        BigEndianAt(main, 0) != FileCode)
        return false;
    const std::int32_t shapeType = LittleEndianAt(main, ShapeTypeOffset);

    qint64 walkEnd = 0;
    const std::vector<RecordPlace> walked = WalkRecords(main, shapeType, walkEnd);
    QByteArray index;
    std::vector<RecordPlace> indexed;
    const bool hasIndex = ShapelibFileSource::ReadWhole(indexPath, index) && ReadIndex(index, main, shapeType, indexed);
    const size_t indexedWhole = static_cast<size_t>(
        std::count_if(indexed.begin(), indexed.end(), [](const RecordPlace &place) { return place.IsWhole(); }));
    // An index that finds fewer records than the walk does not describe this main file.
    const bool useIndex = hasIndex && indexedWhole >= walked.size();
    const std::vector<RecordPlace> &places = useIndex ? indexed : walked;
    m_Damaged = !useIndex || indexedWhole < indexed.size() || (!useIndex && walkEnd != main.size()) ||
                qint64(BigEndianAt(main, FileLengthOffset)) * 2 != main.size();

    ShapelibMemoryFiles served;
    served.Serve(".shp", MainFileFor(main));
    served.Serve(".shx", IndexFileFor(main, places));
    const ShapelibFile file(SHPOpenLL(ServedLayer, "rb", served.Hooks()));
    if (!file)
        return false;

    int whole = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        const ShapelibObject object(places[i].IsWhole() ? SHPReadObject(file.get(), whole++) : nullptr);
        if (object && IsSound(*object)) {
            m_Records.emplace_back(ToRecord(*object, static_cast<int>(i)));
            continue;
        }
        // A record lost keeps its place, so that the records after it keep their rows in the table.
        m_Damaged = true;
        auto *placeholder = new EsriRecord;
        placeholder->SetRecordNumber(static_cast<int>(i) + 1);
        m_Records.emplace_back(placeholder);
    }

    double minimum[4] = {};
    double maximum[4] = {};
    SHPGetInfo(file.get(), nullptr, nullptr, minimum, maximum);
    m_Header.shapeType = shapeType;
    m_Header.fileLength = static_cast<std::int32_t>(main.size() / 2);
    UpdatePolygonReferences();
    m_Bounds = {minimum[0], minimum[1], maximum[0], maximum[1], minimum[2], maximum[2]};
    if (!std::isfinite(minimum[0] + minimum[1] + maximum[0] + maximum[1] + minimum[2] + maximum[2]))
        m_Bounds = PolygonBounds();
    return true;
}

void EsriShapeFile::Close()
{
    m_Header = {};
    m_Bounds = {};
    m_Records.clear();
    m_Polygons.clear();
    m_Table.Clear();
    m_Damaged = false;
}

void EsriShapeFile::UpdateShapeFile()
{
    UpdatePolygonReferences();

    int words = MainHeaderWords;
    for (const std::unique_ptr<EsriRecord> &record : m_Records)
        words += RecordHeaderWords + RecordContentWords(*record);
    m_Header.fileLength = words;
    m_Bounds = PolygonBounds();
}

tagEsriBounds EsriShapeFile::PolygonBounds() const
{
    constexpr double Huge = std::numeric_limits<double>::max();
    tagEsriBounds bounds{Huge, Huge, -Huge, -Huge, 0.0, 0.0};
    bool any = false;
    for (const EsriPolygonReference &polygon : m_Polygons) {
        for (int k = 0; k < polygon.GetNumberOfPoints(); ++k) {
            const tagEsriPoint &point = polygon.GetPoints()[k];
            bounds.xMinimum = std::min(bounds.xMinimum, point.x);
            bounds.yMinimum = std::min(bounds.yMinimum, point.y);
            bounds.xMaximum = std::max(bounds.xMaximum, point.x);
            bounds.yMaximum = std::max(bounds.yMaximum, point.y);
            any = true;
        }
    }
    return any ? bounds : tagEsriBounds{};
}

int EsriShapeFile::GetPolygonRecord(int i) const
{
    if (i < 0 || i >= GetNumberOfPolygonReferences())
        return -1;
    return m_Polygons[i].GetRecord();
}

bool EsriShapeFile::AddPoint(const tagEsriPoint &point, const tagEsriPointReference &reference, bool update)
{
    if (reference.record < 0 || reference.record >= GetNumberOfRecords())
        return false;
    EsriShape *shape = m_Records[reference.record]->GetShape(reference.shape);
    if (!shape || !shape->InsertPoint(reference.part, reference.point, point))
        return false;
    if (update)
        UpdateShapeFile();
    return true;
}

void EsriShapeFile::AddDbfFieldDescriptor(const tagEsriDbfFieldDescriptor &descriptor)
{
    m_Table.AddFieldDescriptor(descriptor);
}

void EsriShapeFile::AddDbfRecord(const EsriDbfRecord &record)
{
    m_Table.AddRecord(record);
}

void EsriShapeFile::BuildDbfHeader(int day, int month, int year)
{
    m_Table.SetDate(day, month, year);
}

bool EsriShapeFile::Emit(const QString &path) const
{
    return EmitFiles(path, QString());
}

bool EsriShapeFile::EmitIndexFile(const QString &path) const
{
    return EmitFiles(QString(), path);
}

bool EsriShapeFile::EmitWithIndex(const QString &path, const QString &indexPath) const
{
    return EmitFiles(path, indexPath);
}

bool EsriShapeFile::EmitFiles(const QString &path, const QString &indexPath) const
{
    // shapelib writes the main file and its index together; the ones asked for are kept.
    const ShapelibScratchFolder scratch(path.isEmpty() ? indexPath : path);
    if (!scratch.IsValid())
        return false;
    ShapelibFile file(SHPCreate(scratch.Layer().constData(), m_Header.shapeType));
    if (!file)
        return false;

    bool written = true;
    for (const std::unique_ptr<EsriRecord> &record : m_Records) {
        const ShapelibObject object = ToShapelibObject(*record, m_Header.shapeType);
        written = object && SHPWriteObject(file.get(), -1, object.get()) >= 0;
        if (!written)
            break;
    }
    file.reset();
    return written && (path.isEmpty() || scratch.MoveTo(".shp", path)) &&
           (indexPath.isEmpty() || scratch.MoveTo(".shx", indexPath));
}

void EsriShapeFile::UpdatePolygonReferences()
{
    m_Polygons.clear();
    for (int r = 0; r < GetNumberOfRecords(); ++r) {
        const EsriShape *shape = m_Records[r]->GetShape(0);
        for (int p = 0; shape && p < shape->GetNumberOfParts(); ++p)
            m_Polygons.emplace_back(r, shape->GetPart(p));
    }
}

namespace {

// Even-odd test over every ring of a shape: a point in a hole lies in two rings.
bool ShapeContains(const EsriShape &shape, const tagEsriPoint &point)
{
    bool inside = false;
    for (int p = 0; p < shape.GetNumberOfParts(); ++p) {
        const std::vector<tagEsriPoint> &ring = shape.GetPart(p);
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const tagEsriPoint &a = ring[i];
            const tagEsriPoint &b = ring[j];
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace

int EsriShapeFile::CharacterizePoint(const tagEsriPoint &point) const
{
    int polygon = -1;
    return CharacterizePoint(point, polygon);
}

int EsriShapeFile::CharacterizePoint(const tagEsriPoint &point, int &polygon) const
{
    polygon = -1;
    if (m_Header.shapeType != SHPT_POLYGON)
        return PointOutside;
    for (int r = 0; r < GetNumberOfRecords(); ++r) {
        const EsriShape *shape = m_Records[r]->GetShape(0);
        if (shape && ShapeContains(*shape, point)) {
            polygon = r;
            return PointInside;
        }
    }
    return PointOutside;
}

bool EsriShapeFile::PeekBoundingRectCentre(const QString &path, tagEsriPoint &centre)
{
    QFile file(LayerFile(path, ".shp"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(MainHeaderBytes);
    if (header.size() < MainHeaderBytes || BigEndianAt(header, 0) != FileCode)
        return false;
    constexpr qint64 BoxOffset = 36;
    double box[4];
    for (int i = 0; i < 4; ++i)
        box[i] = qFromLittleEndian<double>(header.constData() + BoxOffset + 8 * i);
    const double x = (box[0] + box[2]) / 2.0;
    const double y = (box[1] + box[3]) / 2.0;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    centre = {x, y};
    return true;
}

void EsriShapeFile::ForceFill()
{
    for (int r = m_Table.GetNumberOfRecords(); r < GetNumberOfRecords(); ++r) {
        EsriDbfRecord row;
        for (int f = 0; f < m_Table.GetNumberOfFieldDescriptors(); ++f) {
            switch (m_Table.GetFieldDescriptor(f)->type) {
            case 'N':
                row.AddField(EsriDbfNumberField());
                break;
            case 'F':
                row.AddField(EsriDbfFloatingPointField());
                break;
            case 'I':
                row.AddField(EsriDbfIntegerField());
                break;
            default:
                row.AddField(EsriDbfCharacterField());
                break;
            }
        }
        m_Table.AddRecord(row);
    }
}

void EsriShapeFile::BuildDefaultDbf()
{
    m_Table.Clear();
    m_Table.AddFieldDescriptor(tagEsriDbfFieldDescriptor::Make("ID", 'N', 10, 0));
    for (const std::unique_ptr<EsriRecord> &record : m_Records) {
        EsriDbfRecord row;
        row.AddField(EsriDbfNumberField(record->GetRecordNumber()));
        m_Table.AddRecord(row);
    }
}

#include "EsriShapeFile.h"

#include "EsriPolygonShape.h"
#include "ShapelibScratchFolder.h"

#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <algorithm>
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
    Close();
    const ShapelibFile file(SHPOpen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return false;

    int count = 0;
    int shapeType = 0;
    double minimum[4] = {};
    double maximum[4] = {};
    SHPGetInfo(file.get(), &count, &shapeType, minimum, maximum);
    for (int i = 0; i < count; ++i) {
        const ShapelibObject object(SHPReadObject(file.get(), i));
        if (!object) {
            Close();
            return false;
        }
        m_Records.emplace_back(ToRecord(*object, i));
    }

    m_Header.shapeType = shapeType;
    m_Header.fileLength = static_cast<std::int32_t>(QFileInfo(path).size() / 2);
    m_Bounds = {minimum[0], minimum[1], maximum[0], maximum[1], minimum[2], maximum[2]};
    UpdatePolygonReferences();
    return true;
}

void EsriShapeFile::Close()
{
    m_Header = {};
    m_Bounds = {};
    m_Records.clear();
    m_Polygons.clear();
    m_Table.Clear();
}

void EsriShapeFile::UpdateShapeFile()
{
    UpdatePolygonReferences();

    int words = MainHeaderWords;
    for (const std::unique_ptr<EsriRecord> &record : m_Records)
        words += RecordHeaderWords + RecordContentWords(*record);
    m_Header.fileLength = words;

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
    m_Bounds = any ? bounds : tagEsriBounds{};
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
    return EmitFile(".shp", path);
}

bool EsriShapeFile::EmitIndexFile(const QString &path) const
{
    return EmitFile(".shx", path);
}

bool EsriShapeFile::EmitFile(const char *suffix, const QString &path) const
{
    // shapelib writes the main file and its index together; the one asked for is kept.
    const ShapelibScratchFolder scratch(path);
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
    return written && scratch.MoveTo(suffix, path);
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

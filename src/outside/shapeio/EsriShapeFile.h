#ifndef ESRISHAPEFILE_H
#define ESRISHAPEFILE_H

#include "EsriDbfFile.h"
#include "EsriPolygonReference.h"
#include "EsriRecord.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The main-file header words: file code, five unused words, file length in 16-bit
// words, version and shape type (3 polyline, 5 polygon).
struct tagESRIShapeFileHeader
{
    std::int32_t fileCode = 9994;
    std::int32_t unused[5] = {};
    std::int32_t fileLength = 0;
    std::int32_t version = 1000;
    std::int32_t shapeType = 0;
};

struct tagEsriBounds
{
    double xMinimum = 0.0;
    double yMinimum = 0.0;
    double xMaximum = 0.0;
    double yMaximum = 0.0;
    double zMinimum = 0.0;
    double zMaximum = 0.0;
};

// Names one point of a file being built: the record index (0 for the first record), the
// shape of the record, the part of the shape and the point's place in the part.
struct tagEsriPointReference
{
    int record = 0;
    int shape = 0;
    int part = 0;
    int point = 0;
};

// An ESRI shapefile held in memory: header, records with their shapes, the rings and
// lines of those shapes (polygon references) and the attribute table that goes with it.
// Open reads a file whole; a file is built with AddRecord and AddPoint, brought into line
// with UpdateShapeFile and written with Emit, EmitIndexFile and the table's Write.
class EsriShapeFile
{
public:
    // Reads every whole record of the main file; false, and the object empty, when the
    // main file cannot be read or its header is no shapefile's. The records are found
    // through the index beside the main file, or through indexPath; without an index
    // that fits the main file they are read one after another up to the first that is
    // not whole. A record that is not whole, or that holds a point outside its own box
    // or outside longitude and latitude, is read as a record without shapes.
    bool Open(const QString &path);
    bool Open(const QString &path, const QString &indexPath);
    // The last Open found the file damaged: records lost or refused, the index missing
    // or not fitting, or the main file's length not the one its header gives.
    bool IsDamaged() const { return m_Damaged; }
    // Back to an empty object.
    void Close();

    const tagESRIShapeFileHeader &GetHeader() const { return m_Header; }
    void SetHeader(const tagESRIShapeFileHeader &header) { m_Header = header; }
    // Polygon references, bounds and the header's file length from the records.
    void UpdateShapeFile();

    const tagEsriBounds &GetBounds() const { return m_Bounds; }

    int GetNumberOfPolygonReferences() const { return static_cast<int>(m_Polygons.size()); }
    const std::vector<EsriPolygonReference> &GetPolygons() const { return m_Polygons; }
    // The record index of polygon reference i; -1 when there is no such reference.
    int GetPolygonRecord(int i) const;

    int GetNumberOfRecords() const { return static_cast<int>(m_Records.size()); }
    // Takes ownership of record.
    void AddRecord(EsriRecord *record) { m_Records.emplace_back(record); }
    // Inserts point where reference names; with update the file is brought into line at
    // once. False, and nothing changed, when the reference names no part of a shape.
    bool AddPoint(const tagEsriPoint &point, const tagEsriPointReference &reference, bool update);

    // The attribute table of the file being built.
    void AddDbfFieldDescriptor(const tagEsriDbfFieldDescriptor &descriptor);
    void AddDbfRecord(const EsriDbfRecord &record);
    void BuildDbfHeader(int day, int month, int year);
    EsriDbfFile *GetDbfFile() { return &m_Table; }

    // Where a point (x = longitude, y = latitude) lies against the polygons of the file:
    // PointInside within a polygon record (its rings taken together, holes excluded),
    // whose record index goes to polygon; PointOutside otherwise, polygon then -1.
    // A file of another shape type has no inside.
    static constexpr int PointOutside = 0;
    static constexpr int PointInside = 3;
    int CharacterizePoint(const tagEsriPoint &point) const;
    int CharacterizePoint(const tagEsriPoint &point, int &polygon) const;
    // The centre of the box that the header of the main file at path gives, without
    // reading the records; false when the header cannot be read or holds no box.
    static bool PeekBoundingRectCentre(const QString &path, tagEsriPoint &centre);

    // Gives every record a row of the table, with default values where it had none.
    void ForceFill();
    // Replaces the table by the default one: one number field "ID" holding each
    // record's number.
    void BuildDefaultDbf();

    // Write the main file or the index file to exactly path; false when it cannot be
    // written, path then being left as it was.
    bool Emit(const QString &path) const;
    bool EmitIndexFile(const QString &path) const;
    // Both from one writing, the main file moved to path first, then the index: needs the
    // room of the two once, where Emit and EmitIndexFile each need it again.
    bool EmitWithIndex(const QString &path, const QString &indexPath) const;

private:
    bool EmitFiles(const QString &path, const QString &indexPath) const;
    void UpdatePolygonReferences();
    tagEsriBounds PolygonBounds() const;

    tagESRIShapeFileHeader m_Header;
    tagEsriBounds m_Bounds;
    std::vector<std::unique_ptr<EsriRecord>> m_Records;
    std::vector<EsriPolygonReference> m_Polygons;
    EsriDbfFile m_Table;
    bool m_Damaged = false;
};

#endif

#ifndef TSHAPEFILE_H
#define TSHAPEFILE_H

#include "EsriShapeFile.h"
#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <QObject>
#include <QString>

#include <vector>

// The largest distance, in metres, between the vehicle and the centre of a shapefile for
// which the file's rings are converted into the local plane.
constexpr float MAX_REFERENCE_POINT_LENGTH = 15000.0f;

// One ESRI shapefile for the rest of the console. Opening a polygon or polyline file
// near the vehicle converts each of its non-empty rings into local points against the
// job's reference position, in the file's point order. Used from one thread at a time.
class TShapeFile : public QObject
{
    Q_OBJECT

public:
    TShapeFile();
    ~TShapeFile() override;

    // Opens a polygon (5) or polyline (3) file; an open file is closed first. Any other
    // shape type closes the file again and answers false.
    bool Open(const QString &path, const TGeographicPoint &reference);
    void Close();
    bool IsOpen() const { return m_Open; }

    // The distance from the vehicle's current position to the centre of the file's bounds
    // is greater than metres.
    bool IsFartherThan(double metres) const;

    // A closed file, or one whose rings were not converted, has one empty ring entry.
    int GetRingCount() const { return static_cast<int>(m_Rings.size()); }
    // i must be below GetRingCount.
    unsigned GetRingPointCount(int i) const { return static_cast<unsigned>(m_Rings[i].size()); }
    // The first point of ring i (null for an empty entry); std::out_of_range for an index
    // outside the ring list.
    const TWorldPoint *GetRingPoints(unsigned i) const;
    // The record index of polygon i of the file.
    unsigned GetPolygonRecord(int i) const;

    EsriShapeFile *GetEsriShapeFile() { return &m_File; }
    QString GetFileName() const { return m_Path; }

private:
    void ClearRings();
    void ConvertRings();

    EsriShapeFile m_File;
    bool m_Open = false;
    std::vector<std::vector<TWorldPoint>> m_Rings;
    TWorldPoint m_Centre;
    TGeographicPoint m_Reference;
    QString m_Path;
};

#endif

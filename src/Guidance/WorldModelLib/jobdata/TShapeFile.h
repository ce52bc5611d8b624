#ifndef TSHAPEFILE_H
#define TSHAPEFILE_H

#include "EsriShapeFile.h"
#include "TGeographicPoint.h"
#include "TWorldPoint.h"
#include "TWriterReentrantLock.h"

#include <QObject>
#include <QReadWriteLock>
#include <QThread>
#include <QString>

#include <atomic>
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
    // shape type closes the file again, forgets the path and answers false.
    bool Open(const QString &path, const TGeographicPoint &reference);
    void Close();
    // Writes the file to its path, with withTableAndIndex also a default table and the
    // index beside it (the path's shapefile extension replaced, or theirs appended).
    // False when the file is not open or a write fails; nothing is written after that.
    bool Save(bool withTableAndIndex);
    // The path the next Save writes to.
    void SetPath(const QString &path);
    // Turns the file's shapes into another type (3 polyline, 5 polygon) and converts
    // the rings again; false when the file is not open.
    bool SetShapeType(int type);
    // 0 when the file is not open.
    int GetShapeType() const;
    bool IsOpen() const { return m_Open; }

    // The distance from the vehicle's current position to the centre of the file's bounds
    // is greater than metres.
    bool IsFartherThan(double metres) const;
    // Not open, or not farther than metres.
    bool IsWithinRange(double metres) const;

    // Where point lies against the file's polygons, as EsriShapeFile tells it (3:
    // inside the polygon whose record index goes to polygon); 1 when the file is not
    // open, polygon then untouched.
    int CharacterizePoint(const TGeographicPoint &point, int &polygon) const;
    int CharacterizePoint(const TGeographicPoint &point) const;
    // The centre of the bounds of the file at path, read without opening it; the height
    // of centre is left as it is. False, and centre untouched, when it cannot be read.
    static bool PeekCentre(const QString &path, TGeographicPoint &centre);

    // A closed file, or one whose rings were not converted, has one empty ring entry.
    int GetRingCount() const { return static_cast<int>(m_Rings.size()); }
    // 0 for an index outside the ring list.
    unsigned GetRingPointCount(int i) const
    {
        return i >= 0 && i < GetRingCount() ? static_cast<unsigned>(m_Rings[i].size()) : 0;
    }
    // The first point of ring i (null for an empty entry); std::out_of_range for an index
    // outside the ring list.
    const TWorldPoint *GetRingPoints(unsigned i) const;
    // The record index of polygon i of the file.
    unsigned GetPolygonRecord(int i) const;
    // Polygon reference i of the file has no points; true for an index outside them.
    bool IsPolygonEmpty(int i) const;
    // The file name of the path without its last extension; empty without a path.
    QString GetBaseName() const;

    EsriShapeFile *GetEsriShapeFile() { return &m_File; }
    QString GetFileName() const { return m_Path; }

signals:
    // For the progress of whoever opens a file; the file itself does not tell of it.
    void ShpFilePercentProgress(int percent);

private:
    void ClearRings();
    // Ring i becomes n points (0, 0); std::out_of_range for an index outside the list.
    void AllocateRing(int i, int n);
    void ConvertRings();

    EsriShapeFile m_File;
    bool m_Open = false;
    std::vector<std::vector<TWorldPoint>> m_Rings;
    TWorldPoint m_Centre;
    TGeographicPoint m_Reference;
    QString m_Path;
};

// A shapefile shared between threads, with the lock that its users take around it: read
// for queries, write for changes. The lock is recursive, so that code holding it may go
// through a handle on the same file; a thread that holds it for writing may also take
// it for reading, which a read-write lock alone would wait for forever.
class TShapeFileProxy : public TShapeFile
{
public:
    QReadWriteLock *GetLock() { return m_Lock.GetLock(); }
    void LockForRead() { m_Lock.LockForRead(); }
    void LockForWrite() { m_Lock.LockForWrite(); }
    void Unlock() { m_Lock.Unlock(); }

private:
    TWriterReentrantLock m_Lock;
};

// Reaches a shared shapefile with its lock taken around each call; it does not own the
// file.
class TShapeFileProxyHandle
{
public:
    explicit TShapeFileProxyHandle(TShapeFileProxy *proxy) : m_Proxy(proxy) {}

    void Close();
    bool Save();
    bool Open(const QString &path, const TGeographicPoint &reference);

    QString GetFileName() const;
    QString GetBaseName() const;
    // The address only: the lock is not held once it is returned.
    EsriShapeFile *GetEsriShapeFile() const;
    int CharacterizePoint(const TGeographicPoint &point, int &polygon) const;
    int CharacterizePoint(const TGeographicPoint &point) const;
    const TWorldPoint *GetRingPoints(unsigned i) const;
    bool IsOpen() const;
    bool IsFartherThan(double metres) const;
    bool IsWithinRange(double metres) const;
    unsigned GetPolygonRecord(int i) const;
    unsigned GetRingPointCount(int i) const;
    int GetRingCount() const;
    bool IsPolygonEmpty(int i) const;

private:
    TShapeFileProxy *m_Proxy;
};

#endif

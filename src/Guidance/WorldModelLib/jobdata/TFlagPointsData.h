#ifndef TFLAGPOINTSDATA_H
#define TFLAGPOINTSDATA_H

#include "TFlagPoint.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>

class QTextStream;

// The flag points of the active field, by id, and their text file. Any thread may call
// any operation; each holds the object's recursive mutex throughout, and
// FlagPointsChanged() is emitted while it is held, so a slot connected directly may call
// back in. Operations addressed to an id that is not there change nothing.
class TFlagPointsData : public QObject
{
    Q_OBJECT

public:
    explicit TFlagPointsData(QObject *parent = nullptr);
    ~TFlagPointsData() override;

    // Forgets every point; ids then start from 0 again. An empty object stays as it is.
    void Clear();
    // Adds a point of the type (brought into 0 .. 8) and colour 2, placed in the local
    // plane of the reference the points were last loaded with; answers its id. Ids are
    // not reused until a Clear.
    int AddFlagPoint(const TGeographicPoint &position, int type, const QString &name);
    void RemoveFlagPoint(int id);
    void SetFlagPointName(int id, const QString &name);
    // The colour follows the type.
    void SetFlagPointType(int id, int type);
    void SetFlagPointColour(int id, int colour);
    void SetFlagPointNew(int id, bool isNew);
    // Copies, in ascending id order.
    QList<TFlagPoint> GetFlagPoints() const;

    // Replaces the points with those of the file, placed against the reference and at its
    // height; a file that cannot be read leaves no points. Signals once for the file.
    void LoadFromFile(const QString &path, const TGeographicPoint &reference);
    // Writes the points to the file; an empty path means the active field's flag-points
    // file, and nothing is written while no field is active, nor over a file the points
    // were not last loaded from. False when the file could not be written: the failure
    // is then logged and the storage alarm raised.
    bool SaveToFile(const QString &path);

signals:
    void FlagPointsChanged();

private:
    // Reads the points of an opened file after its version and count lines.
    void ReadPoints(QTextStream &in, int count);

    mutable QRecursiveMutex m_Mutex;
    int m_LastId = -1;
    QMap<int, TFlagPoint> m_FlagPoints;
    TGeographicPoint m_ReferencePoint;
    // The file the points were last loaded from.
    QString m_LoadedPath;
    // The last store failed (told once until a store succeeds again).
    bool m_StoreFailing = false;
};

#endif

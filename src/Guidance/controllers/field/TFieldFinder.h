#ifndef TFIELDFINDER_H
#define TFIELDFINDER_H

// MAX_REFERENCE_POINT_LENGTH, the search radius in metres.
#include "TShapeFile.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cfloat>

// The answer of a nearby-field search.
struct NearbyFieldData
{
    enum EKind : int {
        NoField = 0,
        // The nearest field; the position lies outside it.
        NearestField = 1,
        // A field whose boundary encloses the position.
        EnclosingField = 2,
    };

    int kind = NoField;
    // Metres to the found field's nearest boundary edge; 0 for an enclosing field.
    float distance = FLT_MAX;
    QString client;
    QString farm;
    QString field;
};

Q_DECLARE_METATYPE(NearbyFieldData)

// Walks every client, farm and field folder of the internal drive, in name order, for
// the field whose boundary encloses the current GPS position, else the one whose
// boundary lies nearest within MAX_REFERENCE_POINT_LENGTH. Lives in the worker thread.
class TFieldFinder : public QObject
{
    Q_OBJECT

signals:
    void Finished(NearbyFieldData fieldData);

public slots:
    // Emits Finished exactly once.
    void FindNearbyField();
};

#endif

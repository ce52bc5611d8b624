#ifndef TFIELDCONTROLLER_H
#define TFIELDCONTROLLER_H

#include "TGeographicPoint.h"
#include "TGuidelineController.h"

#include <QObject>
#include <QString>

class TAlarm;

// The reference point of the active field. Latitude and longitude 360 lie outside their
// ranges and mark the point as not set, which it stays.
class TFieldReferencePoint : public QObject
{
    Q_OBJECT

public:
    TFieldReferencePoint();

    TGeographicPoint GetPoint() const { return m_point; }

signals:
    void FRPValueChanged();

private:
    TGeographicPoint m_point;
};

// What the console asks about the active field before it acts: whether boundary
// recording may start and whether the field is acceptable for recording and
// application. The field itself holds nothing back: every check grants and leaves the
// reason as it was. It owns the field's reference point and registers the alarm "Active
// Field Far Away", which nothing raises.
class TFieldController : public QObject
{
    Q_OBJECT

public:
    // Becomes the one controller behind FieldControllerPtr.
    TFieldController();
    ~TFieldController() override;

    bool IsBoundaryRecordingAllowed(QString &reason) const;
    bool IsActiveFieldAcceptable(QString &reason) const;
    bool CheckActiveField();

    const TFieldReferencePoint *GetReferencePoint() const { return m_referencePoint; }
    TAlarm *GetFarAwayAlarm() const { return m_farAwayAlarm; }

private:
    TFieldReferencePoint *m_referencePoint = nullptr;
    // Owned by the alarm manager once added (by this object while there is none).
    TAlarm *m_farAwayAlarm = nullptr;
};

// The one field controller; null before it exists and after it is gone. Without one,
// every check counts as granted.
extern TFieldController *FieldControllerPtr;

// Metres per second from the current GPS record while it has a fix; -1 otherwise.
float GetGroundSpeed();

#endif

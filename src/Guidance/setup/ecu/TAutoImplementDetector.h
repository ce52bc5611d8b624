#ifndef TAUTOIMPLEMENTDETECTOR_H
#define TAUTOIMPLEMENTDETECTOR_H

#include <QList>
#include <QObject>
#include <QString>

class QTimer;

// Sets up an implement without the implement setup wizard: makes sure the ISOBUS manager
// runs its link to the makers' section/rate ECU, asks the feature manager for one new ECU
// there, and writes a default implement: a one-tank sprayer controlled by that ECU when
// exactly one new ECU answers, otherwise a sprayer without ECU that only switches
// sections. Made without a parent; GUI thread.
class TAutoImplementDetector : public QObject
{
    Q_OBJECT

public:
    enum DetectorState
    {
        Idle = 0,
        WaitISOManager = 1,
        Detecting = 2,
        Detected = 3,
        Failed = 4,
    };
    Q_ENUM(DetectorState)

    TAutoImplementDetector();

    // Only from Idle: waits for the ISOBUS manager's link, at most 10 s.
    void Start();
    // Back to Idle; a run under way fails first, with the fallback implement written.
    void Reset();
    DetectorState GetState() const { return m_state; }
    // The ISO NAME text of the ECU last reported.
    QString GetDetectedECUName() const { return m_newECUISOName; }

signals:
    void StateChanged(TAutoImplementDetector::DetectorState state);

private slots:
    void OnISOManagerReady(const QList<int> &ecuReadyList);
    void OnISOManagerRestartTimeout();
    void StartECUDetection();
    void OnECUDetected(const QString &newECUISOName);
    void OnECUDetectionFailed();

private:
    enum EEvent
    {
        EventStart = 0,
        EventReset = 1,
        EventDetectionStarted = 2,
        EventECUDetected = 3,
        EventFailed = 4,
    };

    void HandleEvent(int event);
    void SetState(DetectorState state);
    void StartISOManager();
    void EnsureImplementProfilePath();

    DetectorState m_state = Idle;
    QString m_newECUISOName;
    QTimer *m_isoManagerRestartTimer;
};

Q_DECLARE_METATYPE(TAutoImplementDetector::DetectorState)

#endif

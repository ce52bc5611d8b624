#ifndef TJOBCONTROLLER_H
#define TJOBCONTROLLER_H

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class TAppFeatures;
struct TJobExportOptions;

// The jobs of the console: naming, creating, loading, resetting and exporting them. A
// load waits for every boom section to switch off and for the task controller to finish
// saving its running task before the central controller stores the old job and
// restores the new one. GUI thread.
class TJobController : public QObject
{
    Q_OBJECT

public:
    // What CheckExportPreconditions answers: the index of the export failure message, or
    // NoExportObstacle when nothing stands in the way.
    static constexpr int UsbExportFailed = 0;
    static constexpr int MasterSwitchOn = 7;
    static constexpr int NoExportObstacle = 12;
    // The export destination of the USB drive.
    static constexpr int UsbDestination = 0;
    // The shortest wait for the booms, and the retry while the task controller saves.
    static constexpr int MinimumBoomWaitMs = 3000;
    static constexpr int TaskSaveRetryMs = 3000;

    // Becomes the one controller behind JobControllerPtr.
    explicit TJobController(TAppFeatures *features);
    ~TJobController() override;

    // Makes the named job active, at once when every section is off, else once the booms
    // report off or the wait for them runs out; nothing once the console stops. newJob: the job has just been created and
    // its job information starts empty.
    void LoadJob(const QString &jobName, bool newJob);
    // Makes a new job folder of that name in the active field and loads it. A name that
    // is no single folder name (empty, "." or "..", or holding "/") is refused.
    bool CreateNewJob(const QString &jobName);
    // The default job name, numbered "_01", "_02", ... while a job folder of the name exists.
    QString MakeDefaultJobName() const;
    int CheckExportPreconditions(int destination) const;
    // Whether some section of some boom is on.
    bool IsAnyBoomSectionOn() const;
    // The time the load waits for the booms at most, in milliseconds: 500 ms more than
    // the longest section time, and never less than MinimumBoomWaitMs.
    int BoomWaitTimeoutMs() const;

    // The central controller's export and reset operations; each but the reset stores the
    // current job first, and every one ends with JobChanged().
    void ExportMultipleJobs(const QList<QFileInfo> &jobs, TJobExportOptions &options, int selection);
    void ExportJob(int destination, TJobExportOptions &options);
    void ExportCropvaneJob();
    void ResetJob();

    // Whether a load waits for the booms now, and the timer of that wait (a test runs
    // the event loop against it).
    bool IsWaitingForBoomsOff() const { return m_waitingForBoomsOff; }
    const QTimer &GetWaitTimer() const { return m_waitTimer; }

signals:
    void JobChanged();
    void SetWorkToZeroActive(bool active);
    // True while the task controller saves the current task, false when it is done.
    void TCSaving(bool saving);

public slots:
    void OnAllBoomsNowOff();
    void OnTCSavingTimeout();

private:
    void ConnectBoomsOff(bool connect);
    // Arms the one wait timer for the continuation; a timer left from an earlier wait
    // is restarted, never left to end a later wait early.
    void StartWait(int milliseconds, bool forBooms);
    void GoAhead(const QString &jobName, bool newJob);
    void OnWaitTimeout();
    // Once the console stops, a wait ends with no load: true then.
    bool EndWaitAtShutDown();

    QString m_pendingJobName;
    bool m_pendingNewJob = false;
    bool m_waitingForBoomsOff = false;
    TAppFeatures *m_features = nullptr;
    QTimer m_waitTimer;
    // Whether the armed timer continues a boom wait or a task-controller retry.
    bool m_timerForBooms = false;
};

// The one job controller; null before it exists and after it is gone.
extern TJobController *JobControllerPtr;

#endif

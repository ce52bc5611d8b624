#ifndef CONSOLECORE_H
#define CONSOLECORE_H

#include "PseudoTerminal.h"
#include "RecordedDrive.h"

#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TUserLogAccessor.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TAppFeatures;
class TBoundaryController;
class TBrandSpecifics;
class TJobInfo;
class TVerdaController;

// The console's core as the program builds it at start-up, on an internal drive that
// ConsoleDrive writes: the configuration store, the user log, the active implement,
// field and job, the feature set, the shared vehicle state, the boundary controller and
// the central controller. The receiver is a pseudo-terminal into which a thread of its
// own writes the recorded drive, so that the test's event loop keeps serving the
// controller.
class ConsoleCore
{
public:
    // The receiver plays the recorded drive in the file; the overlapping passes unless
    // told otherwise.
    explicit ConsoleCore(const QString &recordedDrive = DefaultDrive());
    ~ConsoleCore();
    ConsoleCore(const ConsoleCore &) = delete;
    ConsoleCore &operator=(const ConsoleCore &) = delete;

    // Writes the drive and makes its settings the active ones; false when that fails.
    // The job's files can be arranged between this and Start.
    bool Prepare();
    // Builds the central controller, which starts the console's threads.
    void Start();

    TVerdaController &Controller() { return *m_Controller; }
    const RecordedDrive &Track() const { return m_Track; }
    // The internal drive's folder.
    QString DrivePath() const { return m_Drive.path(); }
    // The console's ISO bus. The stack's buses live as long as the process, each on the
    // link the settings gave it when it was first named: every core names buses of its
    // own, so that it shares no bus with a core before it.
    QString IsoBus() const { return m_Console.GetISOECUBusNameDefault(); }

    static QString DefaultDrive();

    // Writes the first count epochs of the drive into the receiver, one every intervalMs.
    void StartFeed(int count, int intervalMs);
    // The same, each epoch intervalMs(index) after the one before.
    void StartFeed(int count, std::function<int(int)> intervalMs);
    // The drive's epochs of the given indices in that order, the i-th written
    // intervalMs(i) after the one before: a drive driven again in part.
    void StartFeedOf(std::vector<int> epochs, std::function<int(int)> intervalMs);
    // How many epochs have been written so far, and whether all of the drive has been.
    int Fed() const { return m_Fed; }
    bool FedWhole() const { return m_Fed == m_Track.Epochs().size(); }
    // Whether the console has read every byte written into the receiver so far.
    bool ReadAllFed() const { return m_Receiver.SlaveInput() == 0; }
    void StopFeed();
    // Milliseconds since the core was made, and when the last epoch written had gone
    // into the receiver (-1 before the first).
    qint64 Elapsed() const { return m_Clock.elapsed(); }
    qint64 LastWriteAt() const { return m_LastWriteAt; }
    // How often the feed itself stalled, one epoch written at least atLeastMs after the one
    // before: on a busy machine the feeding thread may get no processor for a while, and
    // the console rightly takes such a silence for a lost receiver.
    int FeedPauses(qint64 atLeastMs) const;

    // The user-log messages of one source, oldest first.
    QStringList LogMessages(const QString &source) const;

private:
    QTemporaryDir m_Drive;
    QTemporaryDir m_Temp;
    PseudoTerminal m_Receiver;
    RecordedDrive m_Track;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TAppFeatures> m_Features;
    std::unique_ptr<TBoundaryController> m_Boundary;
    // The console's job part while the core runs, given back to the process after it: a
    // job the console left in progress would keep the next core's implement from
    // adopting its booms' sections, as if that one were mid-job.
    std::unique_ptr<TJobInfo> m_JobInfo;
    TJobInfo *m_ProcessJobInfo = nullptr;
    std::unique_ptr<TVerdaController> m_Controller;
    std::thread m_Feeder;
    std::atomic<bool> m_StopFeed {false};
    std::atomic<int> m_Fed {0};
    QElapsedTimer m_Clock;
    std::atomic<qint64> m_LastWriteAt {-1};
    mutable std::mutex m_WriteTimesLock;
    std::vector<qint64> m_WriteTimes;
};

#endif

#ifndef DRIVENPROGRAM_H
#define DRIVENPROGRAM_H

#include "ConsoleProcess.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"

#include <QTemporaryDir>

// The real program on the internal drive that ConsoleDrive writes for it, fed the
// recorded drive at the receiver's own pace: once it has brought its job back, its
// master switch goes on, so that every epoch after goes into the job's files.
class DrivenProgram
{
public:
    DrivenProgram();

    // The drive, the bus and the track are in place and the program has started.
    bool Start();
    // Writes epochs up to (not including) end into the receiver, each 100 ms after the
    // one before as the receiver sends them, and switches the master on once the job is
    // back; false when the program ended on the way.
    bool FeedUntil(int end);
    int Fed() const { return m_Fed; }
    // The epoch at which the master went on; -1 while it is off.
    int MasterOnEpoch() const { return m_MasterOnEpoch; }

    // The processor time the program has taken so far, all its threads, milliseconds.
    qint64 ProcessorMs() const;

    ConsoleProcess &Program() { return *m_Program; }
    const RecordedDrive &Track() const { return m_Track; }
    QString DrivePath() const { return m_Drive.path(); }
    // The job's files on the drive, by the extension that follows the job's name.
    QString JobFile(const QString &extension) const;

private:
    QTemporaryDir m_Drive;
    QTemporaryDir m_Sysroot;
    PseudoTerminal m_Receiver;
    RecordedDrive m_Track;
    std::unique_ptr<ConsoleProcess> m_Program;
    int m_Fed = 0;
    int m_MasterOnEpoch = -1;
};

#endif

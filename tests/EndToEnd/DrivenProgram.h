#ifndef DRIVENPROGRAM_H
#define DRIVENPROGRAM_H

#include "ConsoleProcess.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"

#include "TCoverageSegment.h"
#include "TGeographicPoint.h"

#include <QTemporaryDir>

#include <vector>

// The real program on the internal drive that ConsoleDrive writes for it, fed the
// recorded drive at the receiver's own pace: once it has brought its job back, its
// master switch goes on, so that every epoch after goes into the job's files.
class DrivenProgram
{
public:
    DrivenProgram();

    // Writes the drive; the job's files can be arranged between this and Start.
    bool Prepare();
    // The drive (prepared here unless it was), the bus and the track are in place and the
    // program has started. A program started again after a cut with the master switch
    // still on finds the switch on, as the console's input reads after a power cut.
    bool Start(bool masterStillOn = false);
    // Starts show the program on that X display instead of offscreen.
    void ShowOn(const QString &display) { m_Display = display; }
    // Writes epochs up to (not including) end into the receiver, each 100 ms after the
    // one before as the receiver sends them, and switches the master on once the job is
    // back; false when the program ended on the way. With untilMasterOn it returns as
    // soon as it has switched the master on.
    bool FeedUntil(int end, bool untilMasterOn = false);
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

    // One boom's samples in a job's coverage file of the drive's sprayer, read in the job's
    // format, in the plane of the file's reference, which goes to reference.
    static std::vector<TCoverageSegment> BoomCoverage(const QString &coverageFile, int boom,
                                                      TGeographicPoint &reference);

private:
    QTemporaryDir m_Drive;
    QTemporaryDir m_Sysroot;
    PseudoTerminal m_Receiver;
    RecordedDrive m_Track;
    std::unique_ptr<ConsoleProcess> m_Program;
    int m_Fed = 0;
    int m_MasterOnEpoch = -1;
    bool m_Prepared = false;
    QString m_Display;
};

#endif

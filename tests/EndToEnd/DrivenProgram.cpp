#include "DrivenProgram.h"

#include "ConsoleDrive.h"
#include "TCoverageFile.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace {

constexpr int EpochIntervalMs = 100;

} // namespace

DrivenProgram::DrivenProgram()
    : m_Track(TestSupport::TestDataFile(QStringLiteral("overlapping-passes-10hz.nmea")))
{
}

bool DrivenProgram::Prepare()
{
    m_Prepared = m_Drive.isValid() && m_Sysroot.isValid() && m_Receiver.IsValid() && m_Track.IsValid()
                 && ConsoleDrive::WriteForTheProgram(m_Drive.path());
    return m_Prepared;
}

bool DrivenProgram::Start(bool masterStillOn)
{
    if (!m_Prepared && !Prepare())
        return false;
    m_Program = std::make_unique<ConsoleProcess>(m_Drive.path(), m_Sysroot.path(), m_Receiver);
    if (!m_Program->IsValid())
        return false;
    if (masterStillOn)
        m_Program->Service().SetInputAnswer(true);
    m_Program->ShowOn(m_Display);
    return m_Program->Start();
}

bool DrivenProgram::FeedUntil(int end, bool untilMasterOn)
{
    const QString restored = QStringLiteral("RestoreJob: ") + JobFile(QStringLiteral(".ini"));
    QElapsedTimer clock;
    clock.start();
    const int first = m_Fed;
    for (; m_Fed < end && m_Fed < m_Track.Epochs().size(); ++m_Fed) {
        // The receiver's pace: the epoch is due a tenth of a second after the one before.
        const qint64 due = qint64(m_Fed - first) * EpochIntervalMs;
        TestSupport::WaitUntil([&] { return clock.elapsed() >= due; }, EpochIntervalMs * 2 + 1000);
        if (m_Program->Process().state() != QProcess::Running)
            return false;
        const QByteArray bytes = QByteArray(m_Track.Epochs()[m_Fed].bytes).replace("\n", "\r\n");
        if (!m_Receiver.WriteToMaster(bytes))
            return false;
        if (m_MasterOnEpoch < 0 && m_Program->UserLog().contains(restored)) {
            m_Program->Service().SendChanged(true);
            m_MasterOnEpoch = m_Fed;
            if (untilMasterOn) {
                ++m_Fed;
                break;
            }
        }
    }
    return m_Program->Process().state() == QProcess::Running;
}

qint64 DrivenProgram::ProcessorMs() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_Program->Process().processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The program's name, in parentheses, may hold spaces: the fields count from after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime, the 14th and 15th fields of the line.
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

std::vector<TCoverageSegment> DrivenProgram::BoomCoverage(const QString &coverageFile, int boom,
                                                          TGeographicPoint &reference)
{
    // A main file per boom in the job's format, whose section masks the reader unfolds
    // with the boom's sections.
    const std::vector<float> sectionWidths(ConsoleDrive::Sections, float(ConsoleDrive::SectionWidth));
    TCoverageFile file(coverageFile, ConsoleDrive::JobFormatVersion(coverageFile), boom, 0, {});
    file.SetSectionOffsets(sectionWidths, 0.0f, TWorldPoint());
    std::vector<TCoverageSegment> samples;
    file.ReadAll(false, TGeographicPoint(), samples);
    reference = file.GetReference();
    return samples;
}

QString DrivenProgram::JobFile(const QString &extension) const
{
    return ConsoleDrive::JobFolder(m_Drive.path()) + QLatin1Char('/') + QLatin1String(ConsoleDrive::JobName) + extension;
}

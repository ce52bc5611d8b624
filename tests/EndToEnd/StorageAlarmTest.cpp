#include "DrivenProgram.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// When the user log first holds a line that contains the text; invalid when none does.
QDateTime LoggedAt(const QString &log, const QString &text)
{
    const QRegularExpression line(QStringLiteral("^(\\S+) .*") + QRegularExpression::escape(text),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(log);
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), Qt::ISODateWithMs) : QDateTime();
}

const QString FailedWrite = QStringLiteral("Per-point data cannot be written to ");
const QString Alarm = QStringLiteral("Alarm DTC activated: Resources Exhausted");

} // namespace

// The job's per-point data file cannot be made (a folder stands in its place) while the
// console records the drive: the first write that fails is logged within a second or
// so of the recording, and the storage alarm comes with it, not with the storage check
// a minute later.
TEST(StorageAlarm, ResourcesExhaustedComesWithTheFirstFailedWrite)
{
    DrivenProgram console;
    ASSERT_TRUE(console.Prepare());
    ASSERT_TRUE(QDir().mkpath(console.JobFile(QStringLiteral("_PPD.pbz"))));
    ASSERT_TRUE(console.Start());
    // The master goes on once the job is back; the drive goes on until both are logged.
    QString log;
    for (int end = 100; end <= 600; end += 10) {
        ASSERT_TRUE(console.FeedUntil(end));
        log = console.Program().UserLog();
        if (console.MasterOnEpoch() >= 0 && log.contains(FailedWrite) && log.contains(Alarm))
            break;
    }
    ASSERT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    const QDateTime failed = LoggedAt(log, FailedWrite);
    const QDateTime alarmed = LoggedAt(log, Alarm);
    ASSERT_TRUE(failed.isValid()) << log.toStdString();
    ASSERT_TRUE(alarmed.isValid()) << log.toStdString();
    // Well inside the minute of the periodic check, whatever the machine's load.
    EXPECT_LE(failed.msecsTo(alarmed), 15000) << log.toStdString();
    EXPECT_GE(failed.msecsTo(alarmed), 0) << log.toStdString();
    // Both lines may bear one millisecond; the log's order tells which came first.
    EXPECT_LT(log.indexOf(FailedWrite), log.indexOf(Alarm)) << log.toStdString();
    ASSERT_TRUE(console.Program().Signal(SIGTERM));
}

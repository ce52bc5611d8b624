#include "RecordedDrive.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace nmea_replay_test {

QByteArray Sentence(const QByteArray &body)
{
    unsigned char sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

QByteArray TimeOf(int epoch)
{
    return QStringLiteral("1200%1.%2")
        .arg(epoch / 10, 2, 10, QLatin1Char('0'))
        .arg(epoch % 10 * 10, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// The latitude's minutes of an epoch: the vehicle drives north one step an epoch.
constexpr double StartMinutes = 12.0;
constexpr double StepMinutes = 0.0001;

QByteArray LatitudeOf(int epoch)
{
    char text[32];
    std::snprintf(text, sizeof text, "52%010.7f", StartMinutes + epoch * StepMinutes);
    return text;
}

// A recorded drive north at 10 Hz with one fault of each kind a receiver's line shows: a
// GGA with a wrong checksum, a GGA cut short, garbage in a GGA's place, and an epoch
// without a fix (its RMC "V").
constexpr int Epochs = 40;
enum EFault { None, WrongChecksum, Cut, Garbage, NoFix };

EFault FaultOf(int epoch)
{
    switch (epoch) {
    case 8:
        return WrongChecksum;
    case 15:
        return Cut;
    case 22:
        return Garbage;
    case 30:
        return NoFix;
    default:
        return None;
    }
}

QByteArray Recording()
{
    QByteArray stream;
    for (int epoch = 0; epoch < Epochs; ++epoch) {
        const EFault fault = FaultOf(epoch);
        const QByteArray fix = fault == NoFix ? "0" : "4";
        const QByteArray gga = Sentence("GPGGA," + TimeOf(epoch) + "," + LatitudeOf(epoch) + ",N,00057.0000000,W," + fix
                                        + ",08,1.0,80.00,M,47.3,M,1.0,0131");
        if (fault == WrongChecksum)
            stream += gga.left(gga.size() - 2) + (gga.endsWith("00") ? "11" : "00") + "\r\n";
        else if (fault == Cut)
            stream += gga.left(gga.size() / 2) + "\r\n";
        else if (fault == Garbage)
            stream += QByteArray("\x81\xfe$GP\x7f\x15garbled\xc3\x28") + "\r\n";
        else
            stream += gga + "\r\n";
        stream += Sentence("GPRMC," + TimeOf(epoch) + "," + (fault == NoFix ? "V" : "A") + "," + LatitudeOf(epoch)
                           + ",N,00057.0000000,W,0.117,0.00,150626,1.6,W," + (fault == NoFix ? "N" : "A"))
            + "\r\n";
    }
    return stream;
}

// What the replay sent on its terminal during its first pass, forth along the recording,
// up to the first sentence of its way back (an RMC whose course is turned round).
struct SPass
{
    std::vector<QByteArray> lines;
    bool complete = false;
};

SPass FirstPass(const QStringList &options)
{
    SPass pass;
    QTemporaryDir folder;
    const QString stream = folder.filePath(QStringLiteral("drive.nmea"));
    const QString link = folder.filePath(QStringLiteral("ttyS0"));
    if (!folder.isValid() || !TestSupport::WriteFile(stream, Recording()))
        return pass;
    TestSupport::ChildProcess replay;
    replay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    replay.start(QCoreApplication::applicationDirPath() + QStringLiteral("/nmea_replay"),
                 QStringList {stream, link, QStringLiteral("10")} + options);
    if (!replay.waitForStarted(60000)
        || !TestSupport::WaitUntil([&] { return QFileInfo(link).isSymLink() || replay.state() != QProcess::Running; },
                                   60000)
        || replay.state() != QProcess::Running)
        return pass;
    const int terminal = ::open(QFile::encodeName(link).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (terminal < 0)
        return pass;
    // The bytes as they were sent, garbage too.
    termios raw {};
    if (::tcgetattr(terminal, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(terminal, TCSANOW, &raw);
    }
    QByteArray pending;
    const QDeadlineTimer deadline(120000);
    while (!pass.complete && !deadline.hasExpired()) {
        pollfd ready {terminal, POLLIN, 0};
        if (::poll(&ready, 1, 1000) <= 0)
            continue;
        char bytes[4096];
        const ssize_t n = ::read(terminal, bytes, sizeof bytes);
        if (n <= 0)
            continue;
        pending.append(bytes, int(n));
        for (int end; !pass.complete && (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QByteArray line = pending.left(end).trimmed();
            if (line.startsWith("$GPRMC") && line.split(',').value(8) == "180.00")
                pass.complete = true;
            else if (!line.isEmpty())
                pass.lines.push_back(line);
        }
    }
    ::close(terminal);
    replay.terminate();
    replay.waitForFinished(60000);
    return pass;
}

// Milliseconds of the day a time field "hhmmss.ss" tells.
qint64 Moment(const QByteArray &time)
{
    return (time.left(2).toLongLong() * 3600 + time.mid(2, 2).toLongLong() * 60) * 1000
        + std::llround(time.mid(4).toDouble() * 1000.0);
}

struct SReplayCase
{
    const char *name;
    QStringList options;
    // Whether the faults reach the console as they were recorded.
    bool faultsSent;
};

class NMEAReplayFaults : public ::testing::TestWithParam<SReplayCase>
{
};

// As recorded, the replay sends the faults the tests rely on; healthy, it sends every epoch
// of the way with a fix, at its time and on the straight line, and none of the faults.
TEST_P(NMEAReplayFaults, OnlyTheRecordingAsItWasSendsTheFaults)
{
    const SPass pass = FirstPass(GetParam().options);
    ASSERT_TRUE(pass.complete) << "the replay did not play its first pass";
    int spoilt = 0;
    QByteArray spoiltLines;
    int withoutFix = 0;
    std::vector<QByteArray> fixes;
    for (const QByteArray &line : pass.lines) {
        const QList<QByteArray> fields = line.split(',');
        if (!RecordedDrive::HasValidChecksum(line)) {
            ++spoilt;
            spoiltLines += line.toPercentEncoding("$,.*") + '\n';
        }
        else if ((line.startsWith("$GPGGA") && fields.value(6) == "0") || (line.startsWith("$GPRMC") && fields.value(2) == "V"))
            ++withoutFix;
        else if (line.startsWith("$GPGGA"))
            fixes.push_back(line);
    }
    if (GetParam().faultsSent) {
        EXPECT_GE(spoilt, 3) << "a checksum, a cut sentence and garbage:\n" << spoiltLines.constData();
        EXPECT_EQ(withoutFix, 2) << "the GGA without fix and its RMC";
        return;
    }
    EXPECT_EQ(spoilt, 0) << spoiltLines.constData();
    EXPECT_EQ(withoutFix, 0);
    // The whole way (and the way back's first epoch), one epoch each tenth of a second, each
    // one step on from the last.
    ASSERT_EQ(int(fixes.size()), Epochs + 1);
    for (size_t i = 1; i < fixes.size(); ++i) {
        const QList<QByteArray> before = fixes[i - 1].split(',');
        const QList<QByteArray> after = fixes[i].split(',');
        EXPECT_EQ(Moment(after[1]) - Moment(before[1]), 100) << fixes[i - 1].constData() << " then " << fixes[i].constData();
        const double step = after[2].mid(2).toDouble() - before[2].mid(2).toDouble();
        EXPECT_NEAR(step, i < size_t(Epochs) ? StepMinutes : 0.0, StepMinutes / 100) << fixes[i].constData();
        EXPECT_EQ(after[4], "00057.0000000");
    }
}

INSTANTIATE_TEST_SUITE_P(Replay, NMEAReplayFaults,
                         ::testing::Values(SReplayCase {"AsRecorded", {}, true},
                                           SReplayCase {"Healthy", {QStringLiteral("--healthy")}, false}),
                         [](const ::testing::TestParamInfo<SReplayCase> &info) { return std::string(info.param.name); });

} // namespace nmea_replay_test

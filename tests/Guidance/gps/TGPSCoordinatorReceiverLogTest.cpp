// Logs of real receivers (tests/data/receivers, from the gpsd project's regression
// corpus) played through the coordinator at the receivers' own pace: each must give at
// least the epochs it gave before, and every epoch must be a fix the reference decoder
// reported for that log.

#include "GPSCoordinatorHarness.h"
#include "TestPaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <map>
#include <string>

namespace {

constexpr qint64 DayMs = 24 * 3600 * 1000LL;

// hh:mm:ss.sss of an ISO time ("2007-04-08T09:52:58.809Z") or hhmmss.sss of a sentence,
// in milliseconds of the UTC day; -1 when there is none.
qint64 IsoMilliseconds(const QString &iso)
{
    const int t = iso.indexOf(QLatin1Char('T'));
    if (t < 0 || iso.size() < t + 9)
        return -1;
    const qint64 hours = iso.mid(t + 1, 2).toLongLong();
    const qint64 minutes = iso.mid(t + 4, 2).toLongLong();
    const double seconds = iso.mid(t + 7).remove(QLatin1Char('Z')).toDouble();
    return (hours * 3600 + minutes * 60) * 1000 + std::llround(seconds * 1000.0);
}

qint64 SentenceMilliseconds(double hhmmss)
{
    const auto whole = static_cast<qint64>(hhmmss);
    const double seconds = hhmmss - double(whole / 100 * 100);
    return (whole / 10000 * 3600 + whole / 100 % 100 * 60) * 1000 + std::llround(seconds * 1000.0);
}

// The time a sentence carries (ms of the UTC day), -1 for none: GGA, RMC, GNS and ZDA in
// their first field, GLL in its fifth.
qint64 LineTime(const QByteArray &line)
{
    if (line.size() < 7 || line[0] != '$')
        return -1;
    const QByteArray type = line.mid(3, 3);
    const QList<QByteArray> fields = line.split(',');
    const int field = type == "GLL" ? 5 : (type == "GGA" || type == "RMC" || type == "GNS" || type == "ZDA") ? 1 : -1;
    if (field < 0 || fields.size() <= field || fields[field].size() < 6)
        return -1;
    bool ok = false;
    const double time = fields[field].toDouble(&ok);
    return ok ? SentenceMilliseconds(time) : -1;
}

struct SReferenceFix
{
    double latitude;
    double longitude;
};

// The reference's fixes by time of day: the last TPV of each time with a 2D or 3D fix.
std::map<qint64, SReferenceFix> ReferenceFixes(const QByteArray &check)
{
    std::map<qint64, SReferenceFix> fixes;
    for (const QByteArray &line : check.split('\n')) {
        if (!line.startsWith("{\"class\":\"TPV\""))
            continue;
        const QJsonObject tpv = QJsonDocument::fromJson(line).object();
        const qint64 time = IsoMilliseconds(tpv.value(QLatin1String("time")).toString());
        if (tpv.value(QLatin1String("mode")).toInt() < 2 || time < 0 || !tpv.contains(QLatin1String("lat"))
            || !tpv.contains(QLatin1String("lon")))
            continue;
        fixes[time] = {tpv.value(QLatin1String("lat")).toDouble(), tpv.value(QLatin1String("lon")).toDouble()};
    }
    return fixes;
}

struct SReceiverLog
{
    std::string name;
    int matched; // the epochs each matching a reference fix it gave before, at least
};

void PrintTo(const SReceiverLog &log, std::ostream *os)
{
    *os << log.name;
}

std::vector<SReceiverLog> ReceiverLogs()
{
    std::vector<SReceiverLog> logs;
    QFile table(TestSupport::TestDataFile(QStringLiteral("receivers/expected.tsv")));
    if (!table.open(QIODevice::ReadOnly))
        return logs;
    table.readLine(); // the header
    while (!table.atEnd()) {
        const QList<QByteArray> columns = table.readLine().trimmed().split('\t');
        if (columns.size() >= 4)
            logs.push_back({columns[0].toStdString(), columns[3].toInt()});
    }
    return logs;
}

struct SPublished
{
    qint64 time; // ms of the UTC day
    double latitude;
    double longitude;
};

class TGPSCoordinatorReceiverLogTest : public GPSCoordinatorTest, public ::testing::WithParamInterface<SReceiverLog>
{
protected:
    // Feeds the log one burst at a time, a burst being the lines from one time the receiver
    // sends to the next: the console's clock moves on as the receiver's time does (a step
    // back or of more than an hour moves it not at all), and the loss timer ticks as that
    // time passes, as the field would have it.
    std::vector<SPublished> Play(const QByteArray &log)
    {
        m_Coordinator->SetClock([this] { return m_Now.load(); });
        StartCoordinator();
        std::vector<SPublished> published;
        const QMetaObject::Connection keeping = QObject::connect(
            m_Coordinator, &TGPSCoordinator::OnGPSData, m_Coordinator,
            [&published] {
                const TGPSDataEx epoch = TGPSInfoProxy().GetGPSDataEx();
                if (epoch.FixQuality != 0)
                    published.push_back({SentenceMilliseconds(epoch.GGATime), epoch.Latitude, epoch.Longitude});
            },
            Qt::DirectConnection);
        InCoordinatorThread([&] {
            qint64 receiverTime = -1;
            qint64 now = 1000;
            qint64 restarted = -1; // the console's time of the last position taken; -1: the timer stands
            int ticks = 0;
            QByteArray burst;
            const auto flush = [&] {
                if (burst.isEmpty())
                    return;
                const qint32 positions = TGPSInfoProxy().GetUTMPosition().UpdateCount;
                SendAndRead(burst);
                burst.clear();
                if (TGPSInfoProxy().GetUTMPosition().UpdateCount != positions) {
                    restarted = now;
                    ticks = 0;
                }
            };
            for (QByteArray line : log.split('\n')) {
                if (line.endsWith('\r'))
                    line.chop(1);
                if (line.isEmpty() || line.startsWith('#'))
                    continue;
                const qint64 time = LineTime(line);
                const qint64 ahead = receiverTime >= 0 && time >= 0 ? ((time - receiverTime) % DayMs + DayMs) % DayMs : 0;
                if (time >= 0)
                    receiverTime = time;
                if (ahead > 0 && ahead <= 3600 * 1000) {
                    flush();
                    now += ahead;
                    while (restarted >= 0 && restarted + (ticks + 1) * TGPSCoordinator::LostGPSInterval < now) {
                        ++ticks;
                        m_Now = restarted + ticks * TGPSCoordinator::LostGPSInterval;
                        const int lost = m_LostEmitted;
                        m_Coordinator->OnTimeout();
                        if (m_LostEmitted > lost)
                            restarted = -1;
                    }
                    m_Now = now;
                }
                // The line to the terminal holds a few kilobytes at a time.
                if (burst.size() + line.size() > 2048)
                    flush();
                burst += line + "\r\n";
            }
            flush();
            // Once the log ends the console's own loss timer ticks on the machine's time, and
            // the loss it declares publishes an epoch: the epochs kept are the caller's by
            // then, read in its thread.
            QObject::disconnect(keeping);
        });
        return published;
    }

    std::atomic<qint64> m_Now {0};
};

} // namespace

TEST_P(TGPSCoordinatorReceiverLogTest, EveryFixOfTheReceiverIsKept)
{
    const SReceiverLog &receiver = GetParam();
    const QByteArray log = TestSupport::ReadFile(TestSupport::TestDataFile(QString::fromStdString("receivers/" + receiver.name)));
    ASSERT_FALSE(log.isEmpty());
    const std::map<qint64, SReferenceFix> reference =
        ReferenceFixes(TestSupport::ReadFile(TestSupport::TestDataFile(QString::fromStdString("receivers/" + receiver.name + ".chk"))));
    const std::vector<SPublished> published = Play(log);

    // The reference reports a cycle when the next one begins: the log's last has no fix
    // there.
    int matched = 0;
    for (size_t i = 0; i < published.size(); ++i) {
        const SPublished &epoch = published[i];
        const auto fix = reference.find(epoch.time);
        if (fix == reference.end()) {
            EXPECT_TRUE(i + 1 == published.size() && !reference.empty() && epoch.time > reference.rbegin()->first)
                << "an epoch at " << epoch.time << " ms of the day that the receiver gave no fix for";
            continue;
        }
        const double north = (epoch.latitude - fix->second.latitude) * 111195.0;
        const double east = (epoch.longitude - fix->second.longitude) * 111195.0 * std::cos(epoch.latitude * M_PI / 180.0);
        EXPECT_LT(std::hypot(north, east), 0.001) << "the epoch at " << epoch.time << " ms of the day";
        ++matched;
    }
    EXPECT_GE(matched, receiver.matched) << "of " << reference.size() << " reference fixes, " << published.size()
                                         << " epochs published";
}

INSTANTIATE_TEST_SUITE_P(GpsdCorpus, TGPSCoordinatorReceiverLogTest, ::testing::ValuesIn(ReceiverLogs()),
                         [](const ::testing::TestParamInfo<SReceiverLog> &info) {
                             std::string name;
                             for (const char c : info.param.name.substr(0, info.param.name.rfind('.')))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

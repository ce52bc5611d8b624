#include "SteeringLinkFixture.h"
#include "TStevraAPITestAccess.h"

#include <QCoreApplication>
#include <QSignalSpy>

// The once-a-second poll of the controller's faults, its error events and its queued
// user-log records.
namespace {

using Access = TStevraAPITestAccess;

class TStevraAPIFaultTest : public LinkedSteeringLinkFixture
{
protected:
    void SetUp() override
    {
        LinkedSteeringLinkFixture::SetUp();
        Access::TickCount() = 0;
    }

    // Ticks until the poll has run once more; the first tick polls.
    void Poll()
    {
        do
            m_Link->timerEvent(nullptr);
        while (Access::TickCount() % 10 != 1);
    }

    bool Active(int component, int number) const { return Code(component, number).active; }
    bool NtripAlarmActive() const { return Active(1, 23); }

    QVector<SUserLogEntry> LogEntriesFor(int code) const
    {
        QVector<SUserLogEntry> entries;
        for (const SUserLogEntry &entry : m_Log.GetEntries())
            if (entry.level == code)
                entries.append(entry);
        return entries;
    }
};

TEST_F(TStevraAPIFaultTest, ThePollRunsOnTheFirstTickAndThenEveryTenth)
{
    int batches = m_Codes.GetCompletedChangeBatches();
    for (int tick = 1; tick <= 21; ++tick) {
        m_Link->timerEvent(nullptr);
        const bool polled = m_Codes.GetCompletedChangeBatches() != batches;
        EXPECT_EQ(polled, tick == 1 || tick == 11 || tick == 21) << tick;
        batches = m_Codes.GetCompletedChangeBatches();
    }
}

TEST_F(TStevraAPIFaultTest, UiErrorsComeAndGoWithTheirCodesAndTheNtripAlarm)
{
    m_Fake->uiErrorsAnswer = true;
    m_Fake->uiErrors = {6004, 1054, 9999};
    Poll();
    EXPECT_TRUE(Active(1, 6004));
    EXPECT_TRUE(Active(2, 1054));
    EXPECT_TRUE(NtripAlarmActive());
    const SRegisteredTroubleCode unknown = Code(2, 9999);
    EXPECT_TRUE(unknown.active);
    EXPECT_EQ(unknown.kind, "U");
    EXPECT_EQ(unknown.description, "No Description Available");
    EXPECT_EQ(int(unknown.severity), 1);

    const struct
    {
        int code;
        const char *message;
        const char *text;
    } logged[] = {
        {6004, "U6004", "Stevra UI Error: Invalid PIN for SIM card."},
        {1054, "U1054", "Stevra UI Error: Steering Subsystem is in Fault Mode."},
        {9999, "U9999", "Stevra UI Error: No Description Available"},
    };
    for (const auto &l : logged) {
        const QVector<SUserLogEntry> entries = LogEntriesFor(l.code);
        ASSERT_EQ(entries.size(), 1) << l.code;
        EXPECT_EQ(entries[0].kind, 2);
        EXPECT_EQ(entries[0].flag, 2);
        EXPECT_EQ(entries[0].message, l.message);
        EXPECT_EQ(entries[0].source, l.text);
    }

    m_Fake->uiErrors = {1054};
    Poll();
    EXPECT_FALSE(Active(1, 6004));
    EXPECT_FALSE(NtripAlarmActive());
    EXPECT_TRUE(Active(2, 1054));
    EXPECT_FALSE(Active(2, 9999));

    // No list from the controller: nothing is reported, and what was active goes.
    m_Fake->uiErrorsAnswer = false;
    m_Fake->uiErrors = {};
    Poll();
    EXPECT_FALSE(Active(2, 1054));
    EXPECT_EQ(LogEntriesFor(1054).size(), 2);
}

TEST_F(TStevraAPIFaultTest, FaultCodesTakeTheirTagForAPrefixAndSignalAnAlphaFirmware)
{
    QSignalSpy alpha(m_Controller.get(), SIGNAL(GPSReceiverAlphaFirmwareVersion()));
    m_Fake->faultCodes = {7001, 8003, 4242};
    m_Fake->faultTags = {QChar('T'), QChar('T'), QChar('Q')};
    Poll();
    EXPECT_TRUE(Active(2, 7001));
    EXPECT_TRUE(Active(1, 8003));
    EXPECT_EQ(Code(2, 4242).kind, "Q");
    EXPECT_TRUE(Code(2, 4242).active);
    EXPECT_EQ(alpha.size(), 0);

    m_Fake->faultCodes = {2002, 7001};
    m_Fake->faultTags = {QChar('U'), QChar('T')};
    Poll();
    EXPECT_TRUE(Active(1, 2002));
    EXPECT_FALSE(Active(1, 8003));
    EXPECT_FALSE(Active(2, 4242));
    // Once for each listed code, while the alpha firmware code is active.
    EXPECT_EQ(alpha.size(), 2);
}

TEST_F(TStevraAPIFaultTest, ADisengageReasonIsReportedOnceAndReasonOneNever)
{
    const struct
    {
        int count;
        int reason;
        bool reported;
    } steps[] = {{0, 17, false}, {1, 1, false}, {2, 17, true}, {3, 17, false}, {4, 20, true}, {5, 1, false},
                 {6, 17, true}};
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << s.count << " " << s.reason);
        m_Fake->disengageCount = s.count;
        m_Fake->lastDisengageReason = s.reason;
        const int before = LogEntriesFor(40012).size();
        Poll();
        EXPECT_EQ(LogEntriesFor(40012).size(), before + (s.reported ? 1 : 0));
    }
    const SRegisteredTroubleCode code = Code(2, 40012);
    EXPECT_TRUE(code.active);
    EXPECT_EQ(code.description, "Disengage Reason Code: 17 (Crosstrack exceeded in steady state)");
    EXPECT_EQ(LogEntriesFor(40012).last().message, "17");
    EXPECT_EQ(m_Link->GetEngageStatusText(-4), "No description available");
    EXPECT_EQ(m_Link->GetEngageStatusText(113), "Steering subsystem bad config");
}

TEST_F(TStevraAPIFaultTest, ErrorEventsRaiseOrClearReceiverCodesAndAreAlwaysAcknowledged)
{
    m_Codes.RegisterTroubleCode(EDiagnosticComponent(1), 30200, EDTCSeverity(1), "E", "earlier", 0, 0);
    m_Codes.ActivateTroubleCode(EDiagnosticComponent(1), 30200);
    m_Codes.RegisterTroubleCode(EDiagnosticComponent(1), 30012, EDTCSeverity(1), "E", "earlier", 0, 0);
    m_Codes.ActivateTroubleCode(EDiagnosticComponent(1), 30012);

    m_Fake->PostError(200, false);
    m_Fake->PostError(12, true); // the response cannot be fetched
    QCoreApplication::sendPostedEvents(m_Link.get());
    EXPECT_TRUE(Active(1, 30200));
    EXPECT_FALSE(Active(1, 30012));

    m_Fake->errorResponse = QByteArray("BAD CHECKSUM\0\0", 14);
    m_Fake->PostError(7, true);
    QCoreApplication::sendPostedEvents(m_Link.get());
    const SRegisteredTroubleCode raised = Code(1, 30007);
    EXPECT_TRUE(raised.active);
    EXPECT_EQ(raised.kind, "E");
    EXPECT_EQ(raised.description, "QORM error response: BAD CHECKSUM");
    const QVector<SUserLogEntry> entries = LogEntriesFor(30007);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].message, "BAD CHECKSUM");
    EXPECT_EQ(entries[0].source, "QORM error response:");
    EXPECT_EQ(m_Fake->acknowledged, QVector<int>({200, 12, 7}));

    // Other events are QObject's, which handles no Enter event.
    QEvent other(QEvent::Enter);
    EXPECT_FALSE(m_Link->event(&other));
    EXPECT_EQ(m_Fake->acknowledged.size(), 3);
}

TEST_F(TStevraAPIFaultTest, QueuedLogRecordsAreWrittenUnfilteredOrAsTheFilterSays)
{
    m_Config.SetUserLogCategories(0x4);
    m_Config.SetUserLogEntryEnabled(3, 2, 503, false);
    const struct
    {
        int group;
        int code;
        bool written;
    } records[] = {{0, 501, true}, {0x4, 502, true}, {0x8, 504, false}, {0x4, 503, false}, {0, 503, true}};
    for (const auto &r : records) {
        TStevraLogRecord record;
        record.group = r.group;
        record.category = 3;
        record.level = 2;
        record.code = r.code;
        record.message = QStringLiteral("record %1 %2").arg(r.group).arg(r.code);
        record.source = QStringLiteral("Stevra");
        m_Fake->logRecords.append(record);
    }
    m_Link->timerEvent(nullptr);
    EXPECT_TRUE(m_Fake->logRecords.isEmpty());
    for (const auto &r : records) {
        const QString message = QStringLiteral("record %1 %2").arg(r.group).arg(r.code);
        bool found = false;
        for (const SUserLogEntry &entry : m_Log.GetEntries())
            found = found || (entry.message == message && entry.source == "Stevra");
        EXPECT_EQ(found, r.written) << message.toStdString();
    }
}

} // namespace

namespace {

// The controller hears of a power-cycle request once each time the request comes up, and
// each change of the steering status as the link reports it.
TEST_F(TStevraAPIFaultTest, APowerCycleRequestReachesTheControllerOncePerActivation)
{
    m_Fake->uiErrorsAnswer = true;
    m_Fake->uiErrors = {1055};
    Poll();
    EXPECT_EQ(m_Controller->TakeSteeringSubsystemEvent(), 1);
    Poll();
    EXPECT_EQ(m_Controller->TakeSteeringSubsystemEvent(), 0);

    m_Fake->uiErrors = {};
    Poll();
    EXPECT_EQ(m_Controller->TakeSteeringSubsystemEvent(), 0);
    m_Fake->uiErrors = {1055};
    Poll();
    EXPECT_EQ(m_Controller->TakeSteeringSubsystemEvent(), 1);
    int logged = 0;
    for (const SUserLogEntry &entry : m_Log.GetEntries())
        logged += entry.message == "PVED requires powercycle" && entry.source == "Sable-3 steering subsystem event";
    EXPECT_EQ(logged, 2);
}

TEST_F(TStevraAPIFaultTest, AChangedSteeringStatusIsLoggedByTheControllerOnce)
{
    const auto statusEntries = [this] {
        int count = 0;
        for (const SUserLogEntry &entry : m_Log.GetEntries())
            count += entry.source == "Steering status: Steering subsystem status changed" && entry.message == "Degraded";
        return count;
    };
    m_Fake->status[2] = 'd';
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Link.get(), "OnGPSDataAvailable", Qt::DirectConnection, Q_ARG(int, 0)));
    EXPECT_EQ(statusEntries(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Link.get(), "OnGPSDataAvailable", Qt::DirectConnection, Q_ARG(int, 0)));
    EXPECT_EQ(statusEntries(), 1);
}

} // namespace

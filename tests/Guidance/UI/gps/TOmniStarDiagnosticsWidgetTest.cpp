/*
 * Checks that the L-band diagnostics form listens to the receiver only while it is shown, and how
 * it turns raw figures into label texts. The receiver double issues an event type for each kind of
 * event and logs each registration and withdrawal. Tests fill an event, post it through Qt's queue
 * from a second thread and read the labels back by name. The text conversions for status words,
 * solution modes and stations are static, so they are also tested without any event.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TOmniStarDiagnosticsWidget.h"
#include "TShadowedLabel.h"
#include "TUnitAbbreviations.h"

#include <QCoreApplication>

#include <thread>

namespace {

// A receiver that hands out its own event types while a widget is registered, and 0
// once it is withdrawn.
struct TLBandReceiver : TScriptedReceiver
{
    // registerEventType gives a new number on each call, so the three kinds of event cannot be
    // mistaken for one another.
    const int statusType = QEvent::registerEventType();
    const int serviceType = QEvent::registerEventType();
    const int subscriptionType = QEvent::registerEventType();
    QStringList registrations;

    int Hook(const char *name, int type, bool shown)
    {
        // The flag is written as 1 or 0, so a registration reads "status 1" and its withdrawal
        // "status 0".
        registrations << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(shown);
        return shown ? type : 0;
    }
    int OmniSTARDiagnosticsHookA(QWidget *, bool shown) override { return Hook("status", statusType, shown); }
    int OmniSTARDiagnosticsHookB(QWidget *, bool shown) override { return Hook("service", serviceType, shown); }
    int OmniSTARDiagnosticsHookC(QWidget *, bool shown) override { return Hook("subscription", subscriptionType, shown); }
};

class TOmniStarDiagnosticsWidgetTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The expected texts read the abbreviation table directly, so it has to be filled before
        // the tests compare units.
        TUnitAbbreviations::Initialize();
        Build({});
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Widget = std::make_unique<TOmniStarDiagnosticsWidget>();
    }

    void TearDown() override
    {
        m_Widget.reset();
        m_Controller->m_gpsAPI = nullptr;
        ControllerConsole::TearDown();
    }

    QString Text(const char *name) const
    {
        const TShadowedLabel *label = m_Widget->GetLabel(QLatin1String(name));
        // A misspelt label name gives this text and a readable failure instead of a null access.
        return label ? label->text() : QStringLiteral("<no label>");
    }

    // The receiver posts from its own thread, as the real one does.
    void Post(QEvent *event)
    {
        std::thread poster([this, event] { QCoreApplication::postEvent(m_Widget.get(), event); });
        // Joining first guarantees that the event is in the queue before processEvents delivers it
        // on the widget's own thread. postEvent takes ownership, so the caller must not delete or
        // reuse the event.
        poster.join();
        QCoreApplication::processEvents();
    }

    // Builds an event with the given entries present. The message count is 10 plus the entry, so a
    // label showing 12 proves that entry 2 filled its block. The event has to be handed to Post,
    // which passes on its ownership.
    TLBandServiceEvent *Services(std::initializer_list<int> present)
    {
        auto *event = new TLBandServiceEvent(m_Receiver.serviceType);
        for (int entry : present) {
            event->services[std::size_t(entry)].present = true;
            event->services[std::size_t(entry)].goodMessages = 10 + entry;
        }
        return event;
    }

    TLBandReceiver m_Receiver;
    std::unique_ptr<TOmniStarDiagnosticsWidget> m_Widget;
};

TEST_F(TOmniStarDiagnosticsWidgetTest, TheFormHasItsRowsCaptionsAndBands)
{
    EXPECT_EQ(Text("label_Service2_Status"), QStringLiteral("Status:"));
    // Names with an underscore after "label" are captions, and those without are the values, which
    // start as a dash.
    EXPECT_EQ(Text("label_Service3_Type"), QStringLiteral("Service 3:"));
    EXPECT_EQ(Text("labelService3EngineVersion"), QStringLiteral("-"));
    EXPECT_FALSE(m_Widget->GetLabel(QStringLiteral("label_Snr"))->wordWrap());
    EXPECT_EQ(m_Widget->GetLabel(QStringLiteral("labelSq"))->font().pixelSize(), 14);
    m_Widget->SetSubscriptionIdLabel(QStringLiteral("TerraSTAR PAC:"));
    EXPECT_EQ(Text("label_Service1_SubscriptionID"), QStringLiteral("TerraSTAR PAC:"));
    // One call changes the caption in the first and the third block alike.
    EXPECT_EQ(Text("label_Service3_SubscriptionID"), QStringLiteral("TerraSTAR PAC:"));
    EXPECT_EQ(m_Widget->GetRowBands().size(), 21);
}

TEST_F(TOmniStarDiagnosticsWidgetTest, EventsAreTakenOnlyWhileShown)
{
    // The type is a real one of the receiver, but the widget has not been given it yet, so the
    // event must be ignored.
    auto *early = new TLBandStatusEvent(m_Receiver.statusType);
    early->bitErrorRate = 9;
    Post(early);
    EXPECT_EQ(Text("labelBer"), QStringLiteral("-")) << "not registered yet";

    m_Widget->show();
    EXPECT_EQ(m_Receiver.registrations, QStringList({"status 1", "service 1", "subscription 1"}));
    auto *status = new TLBandStatusEvent(m_Receiver.statusType);
    // Frequencies are divided by 1000 and shown with three decimals: 999 becomes 0.999 and 5
    // becomes 0.005.
    status->carrierFrequency = 999;
    status->currentFrequency = 5;
    status->signalToNoise = 41.255f;
    status->messageAge = 2.75f;
    status->bitErrorRate = 3;
    // Here 2 stands for TerraSTAR, while in the service list TerraSTAR is entry 1; the two
    // numberings must not be mixed.
    status->activeService = 2;
    status->tracking = false;
    status->serviceId = QStringLiteral("C685");
    Post(status);
    EXPECT_EQ(Text("labelSatFreq"), QStringLiteral("0.999 ") + TUnitAbbreviations::UnitAbbreviations[133]);
    EXPECT_EQ(Text("labelCurFreq"), QStringLiteral("0.005 ") + TUnitAbbreviations::UnitAbbreviations[133]);
    // The "dB" is replaced by the table's own abbreviation, so the check follows whatever text the
    // table holds.
    EXPECT_EQ(Text("labelSnr"), QStringLiteral("41.26 dB*Hz").replace(QStringLiteral("dB"),
                                                                         TUnitAbbreviations::UnitAbbreviations[134]));
    EXPECT_EQ(Text("labelMsgAge"), QStringLiteral("2.8 s"));
    EXPECT_EQ(Text("labelBer"), QStringLiteral("3 %"));
    EXPECT_EQ(Text("labelServiceEnum"), QStringLiteral("TerraSTAR"));
    EXPECT_EQ(Text("labelLock"), QStringLiteral("Off"));
    EXPECT_EQ(Text("labelSatSid"), QStringLiteral("C685"));

    m_Widget->hide();
    // Skips the three registrations made by show, leaving only the withdrawals in their order.
    EXPECT_EQ(m_Receiver.registrations.mid(3), QStringList({"status 0", "service 0", "subscription 0"}));
    auto *late = new TLBandStatusEvent(m_Receiver.statusType);
    late->bitErrorRate = 50;
    Post(late);
    EXPECT_EQ(Text("labelBer"), QStringLiteral("3 %")) << "withdrawn; the labels keep their texts";
}

TEST_F(TOmniStarDiagnosticsWidgetTest, PresentServicesFillTheBlocksInOrderAndTheRestShowADash)
{
    m_Widget->show();
    Post(Services({0, 1, 2}));
    EXPECT_EQ(Text("labelService3Type"), QStringLiteral("OmniSTAR VBS"));
    EXPECT_EQ(Text("labelService3GoodMsg"), QStringLiteral("12"));

    // Entry 1 moves up into the first block because entry 0 is absent, and its 11 good messages go
    // with it. Blocks 2 and 3 were filled by the event before, so their dashes prove that old
    // texts are cleared.
    Post(Services({1}));
    EXPECT_EQ(Text("labelService1Type"), QStringLiteral("TerraSTAR"));
    EXPECT_EQ(Text("labelService1GoodMsg"), QStringLiteral("11"));
    EXPECT_EQ(Text("labelService1SolutionMode"), QStringLiteral("Unknown"));
    for (const char *row : {"labelService2Type", "labelService2Status", "labelService3SolutionMode",
                            "labelService3StationID", "labelService3GoodMsg", "labelService3BadMsg"})
        EXPECT_EQ(Text(row), QStringLiteral("-")) << row;

    // Subscriptions are packed on their own: entry 2 lands in block 1, although the service shown
    // there is entry 1.
    auto *subscriptions = new TLBandSubscriptionEvent(m_Receiver.subscriptionType);
    subscriptions->subscriptions[2].present = true;
    // Four bits are set but three lines are expected, so not every bit adds a line of its own.
    subscriptions->subscriptions[2].subscribedModes = 0x0001 | 0x0002 | 0x0100 | 0x0800;
    subscriptions->subscriptions[2].subscriptionId = QStringLiteral("12345");
    Post(subscriptions);
    EXPECT_EQ(Text("labelService1SubscriptionMode"), QStringLiteral("OmniStar XP\nOmniStar HP\nGPS Corrections"));
    EXPECT_EQ(Text("labelService1Expiry"), QStringLiteral("Invalid"));
    EXPECT_EQ(Text("labelService1SubscriptionID"), QStringLiteral("12345"));
    EXPECT_EQ(Text("labelService2SubscriptionID"), QStringLiteral("-"));
}

TEST_F(TOmniStarDiagnosticsWidgetTest, TheStatusWordNamesWarningsAndErrorsHighestBitFirst)
{
    // The entry chooses the table of names, and the bits are split into warnings (here 31 and 16)
    // and errors (here 6, 3, 2 and 0). 0x4C is 64 + 8 + 4, so bits 6, 3 and 2 give Bad Data, Link
    // Error and Wet Error in that order. Bit 16 has no name for entry 1 and leaves only the
    // heading. Entry 3 is beyond the known services and gives an empty text even with all bits
    // set.
    const struct
    {
        int entry;
        quint32 bits;
        QString text;
    } cases[] = {
        {0, 0x80000001u, QStringLiteral("Warning(s):\nNeeds Update\nError(s):\nExpiration Error")},
        {2, 0x80000001u, QStringLiteral("Warning(s):\nNeed Update\nError(s):\nExpiration Error")},
        {1, 0x00010000u, QStringLiteral("Warning(s):")},
        {1, 0x0000004Cu, QStringLiteral("Error(s):\nBad Data\nLink Error\nWet Error")},
        {0, 0u, QString()},
        {3, 0xFFFFFFFFu, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TOmniStarDiagnosticsWidget::GetServiceStatusText(c.entry, c.bits), c.text)
            << c.entry << " " << std::hex << c.bits;

    // The same code 62 has a different name for each service, so a mode can only be read together
    // with its entry.
    EXPECT_EQ(TOmniStarDiagnosticsWidget::GetSolutionModeText(1, 62), QStringLiteral("TerraSTAR GPS"));
    EXPECT_EQ(TOmniStarDiagnosticsWidget::GetSolutionModeText(2, 62), QStringLiteral("OmniSTAR XP"));
    EXPECT_EQ(TOmniStarDiagnosticsWidget::GetStationText(1, 1014), QStringLiteral("TerraSTAR GPS"));
    EXPECT_EQ(TOmniStarDiagnosticsWidget::GetStationText(0, 1014), QStringLiteral("OmniSTAR G2 + GLONASS"));
    EXPECT_EQ(TOmniStarDiagnosticsWidget::GetStationText(0, 7), QStringLiteral("Unknown"));
    // A bit without a name yields an empty text, not "Unknown" as for a station.
    EXPECT_EQ(TOmniStarDiagnosticsWidget::GetSubscribedModesText(0x8000), QString());
}

TEST_F(TOmniStarDiagnosticsWidgetTest, WithoutAReceiverNothingIsRegistered)
{
    // The widget was built while the receiver was attached, so this shows that the receiver is
    // looked up when the form is shown.
    m_Controller->m_gpsAPI = nullptr;
    m_Widget->show();
    auto *status = new TLBandStatusEvent(m_Receiver.statusType);
    status->bitErrorRate = 3;
    Post(status);
    EXPECT_EQ(Text("labelBer"), QStringLiteral("-"));
    EXPECT_TRUE(m_Receiver.registrations.isEmpty());
}

} // namespace

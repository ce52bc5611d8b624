/*
 * Checks the diagnostics pop-up and its three views, for the RTK links, the cellular modem and the
 * L-band service. The receiver double holds the figures in plain fields, which its getters copy
 * out, and logs the start and stop requests. Some tests open a kind in the pop-up and use its
 * arrows, tick or timer; others build a view alone and call Refresh. Either way the result is read
 * back row by row. A changed figure shows only after the next refresh, and the receiver has to be
 * taken off the controller before the fixture ends.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "SRTKLinkStatus.h"
#include "ScreenGlobals.h"
#include "TCellularDiagnosticsWidget.h"
#include "TRTKDiagnostics.h"
#include "TReceiverCorrectionInfo.h"
#include "TSBASDiagnosticsWidget.h"
#include "TScrollArea.h"
#include "TShadowedLabel.h"

#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// A receiver that reports the links, the L-band service and the cellular modem the test
// gives it, and records the diagnostics calls.
struct TDiagnosedReceiver : TScriptedReceiver
{
    // While one of these flags is false, its getter returns false and leaves the caller's record
    // untouched.
    bool linksKnown = true;
    SRTKLinkStatus links;
    bool correctionKnown = true;
    TReceiverCorrectionInfo correction;
    bool cellularKnown = true;
    TCellularModemInfo cellularInfo;

    // The log uses its own words: this request is recorded as a start and LinkNotifyA as the
    // matching stop. The tests compare these recorded texts, not the method names.
    void RequestRTKDiagnostics() override { calls << QStringLiteral("StartRTKLinkDiagnostics"); }
    void LinkNotifyA() override { calls << QStringLiteral("StopRTKLinkDiagnostics"); }
    bool GetRTKDiagnostics(SRTKLinkStatus &status) override
    {
        if (linksKnown)
            status = links;
        return linksKnown;
    }
    void RequestCorrectionInfo() override { calls << QStringLiteral("RequestCorrectionInfo"); }
    void LinkNotifyB() override { calls << QStringLiteral("StopCorrectionInfo"); }
    bool GetCorrectionInfo(TReceiverCorrectionInfo &info) override
    {
        if (correctionKnown)
            info = correction;
        return correctionKnown;
    }
    // Replaces the getter of the scripted base, so that one's modemInfo and modemStatus have no
    // effect here.
    bool GetModemInfo(TCellularModemInfo &info) override
    {
        if (cellularKnown)
            info = cellularInfo;
        return cellularKnown;
    }
    // Putting the code into the text shows which field reached which row: 3 gives "status 3" and 4
    // gives "type 4".
    QString GetModemStatusText(int code) override { return QStringLiteral("status %1").arg(code); }
    QString GetNetworkTypeText(int code) override { return QStringLiteral("type %1").arg(code); }
};

class TRTKDiagnosticsTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Config.SetParam(EParamID(12742), true, false);
    }

    void TearDown() override
    {
        // The pop-up goes first, while its receiver is still attached.
        m_Popup.reset();
        m_Controller->m_gpsAPI = nullptr;
        // The width is a global that one test narrows; left at 400 it would change the sizes
        // expected by later tests.
        WINDOW_MAX_WIDTH = 672;
        ControllerConsole::TearDown();
    }

    // Built on first use, so a test can narrow the display or take the receiver away before the
    // pop-up exists.
    TRTKDiagnostics &Popup()
    {
        if (!m_Popup)
            m_Popup = std::make_unique<TRTKDiagnostics>(nullptr);
        return *m_Popup;
    }

    // A link with plausible fixed figures; only the station and the distance vary, as these decide
    // between data and dashes. The mode 'T' is shown as "RTCM 3.0".
    static SRTKLinkInfo Link(const QByteArray &station, double distance)
    {
        SRTKLinkInfo link;
        link.rtkMode = 'T';
        link.stationId = station;
        link.secondsSinceLastMessage = 2;
        link.messagesReceived = 120;
        link.messagesCorrupt = 3;
        link.linkQuality = 98.5;
        link.distance = distance;
        return link;
    }

    QString Shown(int row) { return Popup().GetRTKView()->Value(row)->text(); }
    int Count(const QString &call) const { return m_Receiver.calls.count(call); }

    TDiagnosedReceiver m_Receiver;
    std::unique_ptr<TRTKDiagnostics> m_Popup;
};

using RTKRow = TRTKDiagnosticsWidget;

TEST_F(TRTKDiagnosticsTest, EachKindShowsItsViewUnderItsTitleAndSize)
{
    struct SCase
    {
        const char *kind;
        QWidget *(*view)(TRTKDiagnostics &);
        QSize size;
    };
    // Each kind is found whatever its case ("rtk" here, "RTK" elsewhere), while the title keeps
    // the spelling given. TerraSTAR and omnistar share the L-band view. The lambdas capture
    // nothing, so they convert to the plain function pointer of the struct.
    const SCase cases[] = {
        {"rtk", [](TRTKDiagnostics &p) -> QWidget * { return p.GetRTKView(); }, {320, 320}},
        {"Cellular", [](TRTKDiagnostics &p) -> QWidget * { return p.GetCellularView(); }, {400, 330}},
        // The L-band view is 500 pixels tall, taller than a pop-up may be on some panels.
        {"TerraSTAR", [](TRTKDiagnostics &p) -> QWidget * { return p.GetLBandView(); }, {370, std::min(500, WINDOW_MAX_HEIGHT)}},
        {"omnistar", [](TRTKDiagnostics &p) -> QWidget * { return p.GetLBandView(); }, {370, std::min(500, WINDOW_MAX_HEIGHT)}},
    };
    for (const SCase &c : cases) {
        Popup().ShowDiagnostics(QString::fromLatin1(c.kind));
        EXPECT_EQ(Popup().GetTitle(), QString::fromLatin1(c.kind) + QStringLiteral(" Diagnostics"));
        EXPECT_EQ(Popup().GetScrollArea()->widget(), c.view(Popup())) << c.kind;
        // The height is bounded by the tallest pop-up.
        EXPECT_EQ(Popup().size(), c.size) << c.kind;
    }
    // The timer refreshes one view at a time: the L-band view took it over.
    m_Receiver.calls.clear();
    // Set after the last opening, so 4711 can only appear if the timer refreshes the L-band view.
    m_Receiver.correction.subscriptionId = 4711;
    // Raised by name because QTimer::timeout is a private signal that other code cannot emit; this
    // also spares the test the real interval.
    QMetaObject::invokeMethod(Popup().GetTimer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(Popup().GetLBandView()->Value(TSBASDiagnosticsWidget::FugroIDRow)->text(), QStringLiteral("4711"));
    EXPECT_EQ(Count(QStringLiteral("StartRTKLinkDiagnostics")), 0);
}

TEST_F(TRTKDiagnosticsTest, ANarrowDisplayNarrowsThePopUp)
{
    // Set before the pop-up is built. The room left beside the two bars then replaces the usual
    // width of 320.
    WINDOW_MAX_WIDTH = 400;
    Popup().ShowDiagnostics(QStringLiteral("RTK"));
    EXPECT_EQ(Popup().width(), 400 - NAVBAR_WIDTH - SYSTEM_TOOLBAR_BUTTON_WIDTH);
}

TEST_F(TRTKDiagnosticsTest, TheArrowsWalkTheFiveLinks)
{
    TRTKDiagnostics &popup = Popup();
    popup.ShowDiagnostics(QStringLiteral("RTK"));
    QPushButton *up = popup.GetButton(TRTKDiagnostics::UpButton);
    QPushButton *down = popup.GetButton(TRTKDiagnostics::DownButton);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    // Calling the method passes by the disabled button, so this proves that the index itself stops
    // at 0.
    popup.ScrollUp();
    EXPECT_EQ(popup.GetRTKView()->GetLinkIndex(), 0);
    // Four steps lead from index 0 to index 4, which is shown as link 5 because the display counts
    // from 1.
    for (int link = 1; link <= 4; ++link)
        popup.ScrollDown();
    EXPECT_EQ(Shown(RTKRow::LinkNumberRow), QStringLiteral("5"));
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    // The lower end holds in the same way: a fifth step leaves the index at 4.
    popup.ScrollDown();
    EXPECT_EQ(popup.GetRTKView()->GetLinkIndex(), 4);
    // Only link 1 has a distance.
    EXPECT_TRUE(popup.GetRTKView()->Caption(RTKRow::DistanceRow)->isHidden());
}

TEST_F(TRTKDiagnosticsTest, ALinkWithDataShowsItsFigures)
{
    struct SCase
    {
        QByteArray station;
        double distance;
        const char *stationShown;
        const char *distanceShown;
    };
    // The first station has zero bytes inside, so its length is given as 8; the shown text must
    // stop at the first zero and drop the "x". Distances of 1234 and 0 are valid, while a negative
    // one or NaN gives dashes. A null in the last column accepts any text except the dashes.
    const SCase cases[] = {
        {QByteArray("BASE1\0\0x", 8), 1234.0, "BASE1", nullptr},
        {QByteArrayLiteral("B2"), 0.0, "B2", nullptr},
        {QByteArrayLiteral("B3"), -1.0, "B3", "-----"},
        {QByteArrayLiteral("B4"), std::nan(""), "B4", "-----"},
    };
    for (const SCase &c : cases) {
        m_Receiver.links.links[0] = Link(c.station, c.distance);
        Popup().ShowDiagnostics(QStringLiteral("RTK"));
        EXPECT_EQ(Shown(RTKRow::RTKModeRow), QStringLiteral("RTCM 3.0"));
        EXPECT_EQ(Shown(RTKRow::StationIDRow), QLatin1String(c.stationShown));
        EXPECT_EQ(Shown(RTKRow::TimeSinceLastMsgRow), QStringLiteral("2 s"));
        EXPECT_EQ(Shown(RTKRow::NumMsgsReceivedRow), QStringLiteral("120"));
        EXPECT_EQ(Shown(RTKRow::NumMsgsCorruptRow), QStringLiteral("3"));
        EXPECT_EQ(Shown(RTKRow::LinkQualityRow), QStringLiteral("98.50 %"));
        if (c.distanceShown)
            EXPECT_EQ(Shown(RTKRow::DistanceRow), QLatin1String(c.distanceShown));
        else
            EXPECT_NE(Shown(RTKRow::DistanceRow), QStringLiteral("-----")) << c.distance;
    }
    // A link without data shows dashes whatever its counters hold.
    m_Receiver.links.links[0] = Link(QByteArrayLiteral("-----"), 10.0);
    Popup().GetRTKView()->Refresh();
    for (const int row : {RTKRow::StationIDRow, RTKRow::TimeSinceLastMsgRow, RTKRow::NumMsgsReceivedRow,
                          RTKRow::NumMsgsCorruptRow, RTKRow::LinkQualityRow, RTKRow::DistanceRow})
        EXPECT_EQ(Shown(row), QStringLiteral("-----")) << row;
}

TEST_F(TRTKDiagnosticsTest, EveryChangeBetweenDataAndNoneRestartsTheDiagnostics)
{
    // The view is refreshed directly and the pop-up never opened, as opening it makes a start
    // request of its own that would spoil the count.
    TRTKDiagnosticsWidget &view = *Popup().GetRTKView();
    // The changes come at the third entry, from none to data, and at the fifth, back to none,
    // which gives two restarts. Repeated values cause none, and neither does the first refresh,
    // which has nothing before it to differ from.
    const QByteArray stations[] = {"-----", "-----", "BASE", "BASE", "-----", "-----"};
    for (const QByteArray &station : stations) {
        m_Receiver.links.links[0] = Link(station, 1.0);
        view.Refresh();
    }
    EXPECT_EQ(Count(QStringLiteral("StartRTKLinkDiagnostics")), 2);
}

TEST_F(TRTKDiagnosticsTest, TheTickStopsTheQueriesAndCloses)
{
    TRTKDiagnostics &popup = Popup();
    popup.ShowDiagnostics(QStringLiteral("RTK"));
    popup.ShowWindow(false);
    EXPECT_EQ(Count(QStringLiteral("StartRTKLinkDiagnostics")), 1);
    popup.GetButton(TRTKDiagnostics::TickButton)->click();
    // Only the RTK view was opened, yet the tick stops both queries, the RTK one first.
    EXPECT_EQ(m_Receiver.calls.mid(m_Receiver.calls.size() - 2),
              (QStringList{QStringLiteral("StopRTKLinkDiagnostics"), QStringLiteral("StopCorrectionInfo")}));
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(TRTKDiagnosticsTest, WithoutAReceiverTheLinkShowsItsPlaceholders)
{
    m_Controller->m_gpsAPI = nullptr;
    Popup().ShowDiagnostics(QStringLiteral("RTK"));
    EXPECT_EQ(Shown(RTKRow::LinkNumberRow), QStringLiteral("1"));
    // The mode falls back to a single dash and the station to five; the link number needs no
    // receiver and stays 1.
    EXPECT_EQ(Shown(RTKRow::RTKModeRow), QStringLiteral("-"));
    EXPECT_EQ(Shown(RTKRow::StationIDRow), QStringLiteral("-----"));
}

TEST_F(TRTKDiagnosticsTest, TheLBandViewShowsTheServiceState)
{
    using Row = TSBASDiagnosticsWidget;
    TSBASDiagnosticsWidget view(nullptr);
    // A reference into the receiver, so each change below reaches the view at its next Refresh.
    TReceiverCorrectionInfo &info = m_Receiver.correction;
    info.subscriptionId = 99;
    // An expiry that cannot be read as a date is shown as it came. The XP one can be read and is
    // rewritten, so below it must differ from its source text without being empty.
    info.vbsExpiry = QStringLiteral("not a date");
    info.xpExpiry = QStringLiteral("05 Mar 2027");
    // The zero character ends the identifier, so only "AB" is shown.
    info.serviceId = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD");
    // A negative quality is shown as zero.
    info.signalQuality = -3.0f;
    info.actualFrequency = 1545;
    info.nominalFrequency = 1546;
    info.regionCode = QStringLiteral("ocsat");

    struct SCase
    {
        quint32 flags;
        const char *modes;
        const char *system;
    };
    // The flags add up: 1 is VBS, 2 XP, 4 HP and 8 GLONASS. So 6 = 2 + 4 gives "XP, HP", and 7
    // puts VBS in front. With 8 alone no mode is allowed, but the satellite system changes.
    const SCase cases[] = {
        {6, "XP, HP", "GPS"}, {7, "VBS, XP, HP", "GPS"}, {8, "-", "GPS + GLONASS"}, {0, "-", "GPS"}};
    for (const SCase &c : cases) {
        info.flags = c.flags;
        view.Refresh();
        EXPECT_EQ(view.Value(Row::AllowedModesRow)->text(), QLatin1String(c.modes)) << c.flags;
        EXPECT_EQ(view.Value(Row::SatelliteSystemRow)->text(), QLatin1String(c.system)) << c.flags;
    }
    EXPECT_EQ(view.Value(Row::FugroIDRow)->text(), QStringLiteral("99"));
    EXPECT_EQ(view.Value(Row::ExpiryRow)->text(), QStringLiteral("not a date"));
    EXPECT_NE(view.Value(Row::ExpiryXPRow)->text(), QStringLiteral("05 Mar 2027"));
    EXPECT_FALSE(view.Value(Row::ExpiryXPRow)->text().isEmpty());
    EXPECT_EQ(view.Value(Row::ServiceIDRow)->text(), QStringLiteral("AB"));
    // Removing comma and point makes the check hold for either decimal separator: "0.00" and
    // "0,00" both become "000".
    EXPECT_EQ(view.Value(Row::SignalQualityRow)->text().remove(QLatin1Char(',')).remove(QLatin1Char('.')),
              QStringLiteral("000"));
    EXPECT_EQ(view.Value(Row::CFActRow)->text(), QStringLiteral("1545"));
    EXPECT_EQ(view.Value(Row::RegionRow)->text(), QStringLiteral("Australia and New Zealand"));

    // The rows still hold the texts from above, so the dashes prove that a failed read clears them
    // all.
    m_Receiver.correctionKnown = false;
    view.Refresh();
    for (int row = 0; row < Row::RowCount; ++row)
        EXPECT_EQ(view.Value(row)->text(), QStringLiteral("-")) << row;
}

TEST_F(TRTKDiagnosticsTest, RegionCodesNameTheirZone)
{
    struct SCase
    {
        const char *code;
        const char *name;
    };
    // An unknown code is shown in brackets instead of being dropped. Names are not unique: "ausat"
    // here and "ocsat" in the test before both give Australia and New Zealand.
    const SCase cases[] = {
        {"ausat", "Australia and New Zealand"}, {"eusat", "Europe and Africa"}, {"apsat", "Asia"},
        {"amsat", "Central and South America"}, {"msvw", "USA - West"},       {"user", "Custom..."},
        {"xyz", "(xyz)"},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(TSBASDiagnosticsWidget::GetRegionName(QLatin1String(c.code)), QLatin1String(c.name));
}

TEST_F(TRTKDiagnosticsTest, TheCellularViewShowsTheModem)
{
    using Row = TCellularDiagnosticsWidget;
    TCellularDiagnosticsWidget view(nullptr);
    TCellularModemInfo &info = m_Receiver.cellularInfo;
    // The length of 7 keeps the zero byte and the text after it in the array, so the view itself
    // has to cut the name to "Op".
    info.networkOperator = QByteArray("Op\0junk", 7);
    info.imei = "356938035643809";
    // The strength is held without its sign: 110 is shown as -110 dBm, while 0 further down gets
    // no minus.
    info.signalStrength = 110;
    info.packetDataType = 4;
    info.status = 3;
    view.Refresh();
    EXPECT_EQ(view.Value(Row::OperatorRow)->text(), QStringLiteral("Op"));
    EXPECT_EQ(view.Value(Row::SignalRow)->text(), QStringLiteral("-110 dBm"));
    EXPECT_EQ(view.Value(Row::PacketDataRow)->text(), QStringLiteral("type 4"));
    EXPECT_EQ(view.Value(Row::StatusRow)->text(), QStringLiteral("status 3"));
    // The number is already filled in, but it stays "n/a" until identityAvailable is set.
    EXPECT_EQ(view.Value(Row::IMEIRow)->text(), QStringLiteral("n/a"));
    info.identityAvailable = true;
    info.signalStrength = 0;
    view.Refresh();
    EXPECT_EQ(view.Value(Row::IMEIRow)->text(), QStringLiteral("356938035643809"));
    EXPECT_EQ(view.Value(Row::SignalRow)->text(), QStringLiteral("0 dBm"));

    // A receiver without cellular data: dashes, the rows at their standard height.
    m_Receiver.cellularKnown = false;
    // A new view, because the first one already holds the modem's texts; this one has never had
    // any data.
    TCellularDiagnosticsWidget plain(nullptr);
    plain.Refresh();
    for (int row = 0; row < Row::RowCount; ++row)
        EXPECT_EQ(plain.Value(row)->text(), QStringLiteral("-")) << row;
    EXPECT_EQ(plain.height(), 175);
}

} // namespace

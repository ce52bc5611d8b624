/*
 * Puts known satellites into the shared table behind TSatelliteInfoProxy and reads them back from
 * the cells of the satellite view. The view copies the table on Refresh, or on the timer tick of
 * the TSatellites window that holds it. A scripted receiver stands in as the controller's GPS
 * interface and logs each switching call, so a test can tell whether showing or closing the window
 * reached it. The table and the screen width outlive a test and are put back in TearDown.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "ScreenGlobals.h"
#include "TSatelliteInfoProxy.h"
#include "TSatellites.h"
#include "TTableWidget.h"

#include "TestSupport.h"

#include <QPushButton>
#include <QTimer>
#include <QSignalSpy>

namespace satellites_test {

namespace {

// A receiver that can send its satellite sentences and records the switching.
struct TSatelliteReceiver : TScriptedReceiver
{
    // Read afresh at each query, so a test can withdraw the support between two showings.
    bool satelliteData = true;
    bool SupportsSatelliteData() override { return satelliteData; }
    void ExSatelliteDataEnable() override { calls << QStringLiteral("ExSatelliteDataEnable"); }
    void ExSatelliteDataDisable() override { calls << QStringLiteral("ExSatelliteDataDisable"); }
};

class TSatellitesTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        m_Controller->m_gpsAPI = &m_Receiver;
    }

    void TearDown() override
    {
        TSatelliteInfoProxy().SetSatelliteTable(SSatelliteTable());
        // The controller holds a bare pointer to a member of this fixture, so it is cleared before
        // the base class tears down.
        m_Controller->m_gpsAPI = nullptr;
        SCREEN_WIDTH = 800;
        ControllerConsole::TearDown();
    }

    // gps satellites numbered from 1, then glonass ones from 65, each with its own values.
    static void SetSatellites(int gps, int glonass)
    {
        SSatelliteTable table;
        table.GPSCount = gps;
        table.GlonassCount = glonass;
        // The counts above are stored as given, while the entries stop at MaxEntries.
        for (int entry = 0; entry < qMin(gps + glonass, SSatelliteTable::MaxEntries); ++entry) {
            // With 12 gps satellites, entry 11 is number 12 and entry 12 is 65 + 12 - 12 = 65.
            const int number = entry < gps ? entry + 1 : 65 + entry - gps;
            table.Entries[std::size_t(entry)] = {number, 30 + entry, 10 + entry, 5 * entry};
        }
        TSatelliteInfoProxy().SetSatelliteTable(table);
    }

    static int Cell(TSatelliteInfoWidget &view, int row, int column)
    {
        // Text that is no number also reads as 0.
        return view.GetTable()->item(row, column)->text().toInt();
    }

    TSatelliteReceiver m_Receiver;
};

TEST_F(TSatellitesTest, GPSThenGlonassThenZeros)
{
    struct SCase
    {
        int gps;
        int glonass;
        int filled;
    };
    // In the second case 50 satellites are offered and 44 rows fill: row 30 shows 65 and row 43
    // shows 78. The empty case comes last on the same view, so rows filled before must go back to
    // zeros.
    const SCase cases[] = {{12, 8, 20}, {30, 20, 44}, {0, 0, 0}};
    TSatelliteInfoWidget view(nullptr);
    for (const SCase &c : cases) {
        SetSatellites(c.gps, c.glonass);
        view.Refresh();
        for (int row = 0; row < TSatelliteInfoWidget::RowCount; ++row) {
            const bool filled = row < c.filled;
            const int number = row < c.gps ? row + 1 : 65 + row - c.gps;
            EXPECT_EQ(Cell(view, row, 0), filled ? number : 0) << c.gps << "+" << c.glonass << " row " << row;
            EXPECT_EQ(Cell(view, row, 1), filled ? 30 + row : 0);
            EXPECT_EQ(Cell(view, row, 2), filled ? 10 + row : 0);
            EXPECT_EQ(Cell(view, row, 3), filled ? 5 * row : 0);
        }
    }
    EXPECT_EQ(view.GetTable()->horizontalHeaderItem(1)->text(), QStringLiteral("SNR"));
    EXPECT_EQ(view.GetTable()->GetCornerButtonLabel(), QStringLiteral("Channel"));
}

TEST_F(TSatellitesTest, TheTableIsWiderOnLargePanels)
{
    for (const auto &c : {std::pair<int, int>{800, 360}, {1023, 360}, {1024, 500}}) {
        SCREEN_WIDTH = c.first;
        // Built anew for each width, after SCREEN_WIDTH is set; 1023 and 1024 pin the step between
        // the two sizes.
        TSatelliteInfoWidget view(nullptr);
        EXPECT_EQ(view.GetTable()->width(), c.second) << c.first;
    }
}

TEST_F(TSatellitesTest, ShowingAsksForSatelliteSentencesAndTheTickStopsThem)
{
    TSatellites popup(nullptr);
    popup.Setup();
    EXPECT_LE(popup.width(), 405);
    EXPECT_LE(popup.height(), 597);
    EXPECT_LE(popup.height(), WINDOW_MAX_HEIGHT);
    EXPECT_EQ(popup.GetTitle(), QStringLiteral("Satellites"));
    EXPECT_EQ(popup.GetTimer()->interval(), 200);

    QSignalSpy supported(popup.GetSatelliteInfo(), &TSatelliteInfoWidget::ExSatelliteDataSupported);
    popup.ShowWindow(false);
    ASSERT_EQ(supported.count(), 1);
    EXPECT_TRUE(supported.first().first().toBool());
    EXPECT_EQ(m_Receiver.calls, QStringList{QStringLiteral("ExSatelliteDataEnable")});

    // The window's timer fills the table.
    SetSatellites(3, 0);
    // Nothing calls Refresh here, so the cell changes only once the 200 ms timer has fired; row 2
    // then holds satellite 3.
    ASSERT_TRUE(TestSupport::WaitUntil([&popup] { return Cell(*popup.GetSatelliteInfo(), 2, 0) == 3; }));
    EXPECT_EQ(Cell(*popup.GetSatelliteInfo(), 2, 0), 3);

    popup.GetButton(0)->click();
    EXPECT_EQ(m_Receiver.calls.last(), QStringLiteral("ExSatelliteDataDisable"));
    EXPECT_FALSE(popup.isVisible());

    // A receiver without the sentences is not asked.
    m_Receiver.calls.clear();
    m_Receiver.satelliteData = false;
    popup.ShowWindow(false);
    EXPECT_FALSE(supported.last().first().toBool());
    EXPECT_TRUE(m_Receiver.calls.isEmpty());
}

} // namespace

} // namespace satellites_test

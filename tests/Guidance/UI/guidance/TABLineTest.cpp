/*
 * Works the manual AB line window as an operator would and checks the outcome in three places: the
 * texts on its buttons, the shared pattern behind TABLinePatternProxy and the settings file of the
 * active line. Open loads that file before showing the window, and EnterA and EnterB choose a
 * point and then hand in its coordinates. At turns metres from the field reference into degrees,
 * so cases can be laid out as distances. The second fixture adds the logging coordinator's thread,
 * whose effect on the pattern has to be waited for.
 */
#include "PatternConsole.h"

#include "LocalPlaneConversion.h"
#include "ScreenGlobals.h"
#include "TABLine.h"
#include "TABLinePattern.h"
#include "TEditWidget.h"
#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "TLoggingCoordinator.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TStevraLineWarning.h"
#include "TVehImplementState.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>

#include <cmath>

namespace {

// Marks a coordinate that has not been given; it is compared exactly, never with a tolerance.
constexpr double Unset = TABLine::UNSET_COORDINATE;
const QString TooFar = QStringLiteral("The coordinate entered will put the AB Line too far away from your current position.");
const QString Incomplete = QStringLiteral("Not all coordinates specified for points A and B.");

// A position in degrees; either coordinate may be Unset in the cases for incomplete lines.
struct SPoint
{
    double latitude;
    double longitude;
};

// The manual AB line window on the main background beside the central and guideline
// controllers, the field frame's reference at 52 N 5 E, an active AB line named "Line"
// and a fix that every repeatability check accepts.
class TABLineTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        m_PreviousState = NavigationSettings;
        // The global pointer is lent this fixture's own state until TearDown puts the earlier one
        // back.
        NavigationSettings = &m_State;
        m_Config.SetParam(EParamID(72), 0, false);
        // Parameter 42 is the sideways offset in metres between vehicle and path; tests that need
        // one set 2.0 before opening the window.
        m_Config.SetParam(EParamID(42), 0.0, false);
        // Parameter 12756 picks the units of messages: 0 gives metres, 1 and 2 give feet.
        m_Config.SetParam(EParamID(12756), 0, false);
        m_Config.SetParam(EParamID(12571), 0, false);
        TGPSDataEx record;
        record.FixQuality = 1;
        TGPSInfoProxy().SetGPSDataEx(record, true);
        // The AB line in use and empty, as the AB line guidance mode has it.
        TABLinePatternProxy().Reset(false);
        TSystemSettingsProxy().SetActiveABLine(QStringLiteral("Line"));
        // Asked for after the line is named, since the path is that of the active line. The folder
        // is made here so that tests can write the file before the window does.
        m_Path = TSystemSettingsProxy().GetActiveABLinePath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_Path).absolutePath()));
        m_Guidelines = std::make_unique<TGuidelineController>(nullptr);
        m_Background.resize(800, 480);
        m_Background.show();
        m_Window = new TABLine(&m_Background);
        m_Window->MakeSystemConnections();
    }

    // Takes things down in the reverse order of SetUp: the window, then the guideline controller,
    // then the borrowed global. This also runs when an ASSERT ends SetUp early, and deleting a
    // null m_Window does nothing.
    void TearDown() override
    {
        delete m_Window;
        m_Guidelines.reset();
        NavigationSettings = m_PreviousState;
        PatternConsole::TearDown();
    }

    // The point north and east of the reference, in metres.
    static SPoint At(float north, float east)
    {
        // The local plane's second axis grows southwards, so north is negated: At(10, 0) converts
        // the plane point (0, -10).
        const TGeographicPoint point = LocalToGeo(TWorldPoint(east, -north), TGPSInfoProxy().GetReferencePosition());
        return {point.latitude, point.longitude};
    }

    // Finds a button by its object name; null when the window has none of that name.
    TPushButton *Button(const char *name) const { return m_Window->findChild<TPushButton *>(QLatin1String(name)); }
    TMessageDialog *ErrorDialog() const { return m_Window->findChild<TMessageDialog *>(); }
    // isHidden asks for the dialog's own state, not whether its parents are on screen, so a
    // refusal can still be read with the window closed.
    QString Error() const { return ErrorDialog()->isHidden() ? QString() : ErrorDialog()->GetMessage(); }

    // The operator presses the value button and types the value into the pop-up.
    void Type(const char *button, double value)
    {
        Button(button)->click();
        TEditWidget *editor = nullptr;
        // The pop-up is a direct child of the background, not of the window. Hidden ones may
        // remain there from earlier presses, so only a visible one is taken.
        for (TEditWidget *candidate : m_Background.findChildren<TEditWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (candidate->isVisible())
                editor = candidate;
        }
        // A failure here ends this helper only; the calling test runs on.
        ASSERT_NE(editor, nullptr) << button;
        // Hidden first, which keeps this editor out of the search at the next call.
        editor->hide();
        editor->Accept(value);
    }

    // Point A typed as latitude then longitude, without the pop-up's rounding.
    void EnterA(const SPoint &point)
    {
        // The same OnEnterLatitude and OnEnterLongitude serve both points. The button handler
        // called before them decides which point receives the value, so the order matters.
        m_Window->OnALatBtnClicked();
        m_Window->OnEnterLatitude(point.latitude);
        m_Window->OnALongBtnClicked();
        m_Window->OnEnterLongitude(point.longitude);
    }

    void EnterB(const SPoint &point)
    {
        m_Window->OnBLatBtnClicked();
        m_Window->OnEnterLatitude(point.latitude);
        m_Window->OnBLongBtnClicked();
        m_Window->OnEnterLongitude(point.longitude);
    }

    // The placeholder ##.## is no number and reads as 0.0, so tests for a missing value compare
    // the text instead.
    double Shown(const char *button) const { return QLocale().toDouble(Button(button)->text()); }

    // As the guideline menu opens it; a shown window is closed first.
    void Open()
    {
        m_Window->HideWindow();
        // Loading comes before showing and replaces what the buttons held with what the file, or
        // failing that the pattern, offers.
        m_Window->LoadActiveABLine();
        m_Window->ShowWindow(false);
    }

    // Writes the keys straight into the file instead of going through the pattern, with State 2
    // for a line that has both points. The sync puts the values on disk before the window is asked
    // to load them.
    static void WriteIni(const QString &path, const SPoint &a, const SPoint &b)
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("APoint/Latitude"), a.latitude);
        file.setValue(QStringLiteral("APoint/Longitude"), a.longitude);
        file.setValue(QStringLiteral("BPoint/Latitude"), b.latitude);
        file.setValue(QStringLiteral("BPoint/Longitude"), b.longitude);
        file.setValue(QStringLiteral("State"), 2);
        file.sync();
    }

    // Reads 0 when the file or its State key is absent.
    int FileState() const { return QSettings(m_Path, QSettings::IniFormat).value(QStringLiteral("State")).toInt(); }

    TVehImplementState m_State;
    // Not owned; only kept to be put back.
    TVehImplementState *m_PreviousState = nullptr;
    std::unique_ptr<TGuidelineController> m_Guidelines;
    QWidget m_Background;
    TABLine *m_Window = nullptr;
    QString m_Path;
};

TEST_F(TABLineTest, IsBuiltAsTheManualABLineTaskWindow)
{
    m_Window->Setup();
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Manual AB Line"));
    EXPECT_EQ(m_Window->GetTitleIcon(), QStringLiteral("EnterLocation"));
    // Point A's button is as tall as two 65-pixel buttons and point B's as tall as three, which
    // makes 130 + 195 = 325.
    EXPECT_EQ(m_Window->GetWindowContentHeight(), 130 + 195);
    EXPECT_EQ(m_Window->GetContentWidget()->objectName(), QStringLiteral("TABLineWidgetClass"));
    const struct
    {
        const char *name;
        const char *icon;
        int height;
        const char *toolTip;
    } buttons[] = {
        {"APointBtn", "APoint", 130, "Place point A at current vehicle position"},
        {"BPointBtn", "BPoint", 195, "Place point B at current vehicle position"},
        {"ALatBtn", "latitude", 65, "Set point A latitude"},
        {"ALongBtn", "longitude", 65, "Set point A longitude"},
        {"BLatBtn", "latitude", 65, "Set point B latitude"},
        {"BLongBtn", "longitude", 65, "Set point B longitude"},
        {"HeadingBtn", "Heading", 65, "Set heading for A+ line"},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        TPushButton *button = Button(b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetIconName(), QLatin1String(b.icon));
        EXPECT_FALSE(button->GetIconPixmap().isNull());
        EXPECT_EQ(button->height(), b.height);
        EXPECT_EQ(button->toolTip(), QLatin1String(b.toolTip));
    }
    EXPECT_EQ(Button("ALatBtn")->GetTextPixelSize(), 14);
    EXPECT_EQ(Button("ALatBtn")->GetIconPosition(), QPoint(15, (60 - STANDARD_ICON_SIZE) / 2));
    ASSERT_NE(m_Window->GetControlButton(0), nullptr);
    EXPECT_EQ(m_Window->GetControlButton(0)->GetIconName(), QStringLiteral("Clear"));
    EXPECT_EQ(m_Window->GetControlButton(0)->toolTip(), QStringLiteral("Clear AB Points"));
    EXPECT_EQ(ErrorDialog()->GetTitle(), QStringLiteral("AB Line Error"));
}

TEST_F(TABLineTest, ShowingTheWindowIsAGuidelineOperation)
{
    QSignalSpy shown(m_Window, &TWindow::WindowShown);
    Open();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(m_Guidelines->IsOperationInProgress());
    // Cancel has to end the operation as well as hide the window, or the controller would stay
    // busy.
    m_Window->OnCancel();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_FALSE(m_Guidelines->IsOperationInProgress());
}

// Pins the limit from both sides: 10.0 m is refused and 10.01 m accepted. In feet 10 m is about
// 32.8, which the message gives as 33.
TEST_F(TABLineTest, PointsTenMetresApartOrCloserAreRefused)
{
    const struct
    {
        int units;
        float north;
        QString message;
    } cases[] = {
        {0, 10.0f, QStringLiteral("Points must be at least 10 metres apart.")},
        {1, 10.0f, QStringLiteral("Points must be at least 33 feet apart.")},
        {2, 10.0f, QStringLiteral("Points must be at least 33 feet apart.")},
        {0, 10.01f, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.north);
        SCOPED_TRACE(c.units);
        m_Config.SetParam(EParamID(12756), c.units, false);
        // Error reports any dialog still up, so the refusal of the case before has to go first.
        ErrorDialog()->HideWindow();
        Open();
        const SPoint b = At(c.north, 0.0f);
        EnterA(At(0.0f, 0.0f));
        EnterB(b);
        EXPECT_EQ(Error(), c.message);
        // A refused longitude is dropped; the typed latitude stays.
        EXPECT_NEAR(Shown("BLatBtn"), b.latitude, 1e-8);
        if (c.message.isEmpty())
            EXPECT_NEAR(Shown("BLongBtn"), b.longitude, 1e-8);
        else
            EXPECT_EQ(Button("BLongBtn")->text(), QStringLiteral("##.##"));
        // Drops the points of this case, so that the next one starts from an empty line.
        m_Window->OnClear();
    }
}

TEST_F(TABLineTest, ATypedCoordinateMayLieUpToFifteenKilometresFromTheReference)
{
    // With the longitude unset the reference's longitude stands in for it: a point due
    // north of the reference, found as exactly 15000 m as the distance measure gives.
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    // Arc length over radius gives the angle: 15000 / 6372797 radians is about 0.1349 degrees
    // north of the reference.
    double latitude = ReferenceLatitude + 15000.0 / (12745594.0 / 2.0) * 180.0 / M_PI;
    // Rounding may put the point a hair beyond 15000 m. Each step takes the next smaller double,
    // until the distance is no longer above the limit.
    while (TGeographicPoint(latitude, ReferenceLongitude, reference.height).DistanceTo(reference) > 15000.0)
        latitude = std::nextafter(latitude, 0.0);
    // Guards the search itself: a point well inside the limit would no longer test the edge.
    ASSERT_NEAR(TGeographicPoint(latitude, ReferenceLongitude, reference.height).DistanceTo(reference), 15000.0, 1e-6);
    Open();
    m_Window->OnALatBtnClicked();
    m_Window->OnEnterLatitude(latitude);
    EXPECT_EQ(Error(), QString());
    EXPECT_EQ(Button("ALatBtn")->text(), QString::number(latitude, 'f', 8));

    // Point A's latitude is still the chosen coordinate, so no button is pressed again. Half a
    // metre too far is refused and the accepted value stays.
    m_Window->OnEnterLatitude(LatitudeAt(15000.5));
    EXPECT_EQ(Error(), TooFar);
    EXPECT_EQ(Button("ALatBtn")->text(), QString::number(latitude, 'f', 8));
}

TEST_F(TABLineTest, ATypedPointARecordsTheFirstPointOfTheGuideline)
{
    Open();
    QSignalSpy newGuideline(m_Controller.get(), &TVerdaController::NewGuideline);
    const SPoint a = At(50.0f, 20.0f);
    Type("ALatBtn", a.latitude);
    // A latitude alone is not yet a point, so the pattern stays empty and point B can't be
    // entered.
    EXPECT_EQ(TABLinePatternProxy().GetState(), 0);
    EXPECT_FALSE(Button("BLatBtn")->isEnabled());
    Type("ALongBtn", a.longitude);
    EXPECT_EQ(TABLinePatternProxy().GetState(), 1);
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(TABLinePatternProxy().GetPointA(latitude, longitude));
    // 1e-8 degree of latitude is about a millimetre, the last of the eight decimals shown.
    EXPECT_NEAR(latitude, a.latitude, 1e-8);
    EXPECT_NEAR(longitude, a.longitude, 1e-8);
    for (const char *name : {"BPointBtn", "BLatBtn", "BLongBtn", "HeadingBtn"})
        EXPECT_TRUE(Button(name)->isEnabled()) << name;

    // Point A alone, with nothing of B given, may be confirmed; a half-entered point may not, as
    // the next test shows.
    m_Window->OnOk();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(newGuideline.count(), 1);
    // A single point is no line for the file.
    EXPECT_NE(FileState(), 2);
}

// Tries a whole A with only the latitude of B, then only the latitude of A. Both must leave the
// window open with the message.
TEST_F(TABLineTest, OkWithAnIncompleteLineKeepsTheWindowOpen)
{
    const struct
    {
        SPoint a;
        SPoint b;
    } cases[] = {
        {At(0, 0), {At(40, 0).latitude, Unset}},
        {{At(0, 0).latitude, Unset}, {Unset, Unset}},
    };
    for (const auto &c : cases) {
        Open();
        ErrorDialog()->HideWindow();
        m_Window->OnALatBtnClicked();
        m_Window->OnEnterLatitude(c.a.latitude);
        if (c.a.longitude != Unset)
            m_Window->OnEnterLongitude(c.a.longitude);
        if (c.b.latitude != Unset) {
            m_Window->OnBLatBtnClicked();
            m_Window->OnEnterLatitude(c.b.latitude);
        }
        m_Window->OnOk();
        EXPECT_TRUE(m_Window->isVisible());
        EXPECT_EQ(Error(), Incomplete);
        m_Window->OnCancel();
    }
}

TEST_F(TABLineTest, AHeadingPlacesPointBTwoHundredMetresAlongIt)
{
    Open();
    EXPECT_FALSE(Button("HeadingBtn")->isEnabled());
    const SPoint a = At(0, 0);
    EnterA(a);
    ASSERT_TRUE(Button("HeadingBtn")->isEnabled());
    // A negative heading is wrapped into the full circle: -10 + 360 = 350.
    Type("HeadingBtn", -10.0);
    EXPECT_NEAR(Shown("HeadingBtn"), 350.0, 1e-4);
    const SPoint b {Shown("BLatBtn"), Shown("BLongBtn")};
    EXPECT_NEAR(TABLine::InitialBearing(a.latitude, a.longitude, b.latitude, b.longitude), 350.0, 5e-5);
    // Point A lies on the reference, so the distance of B from the reference is the length of the
    // line.
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    EXPECT_NEAR(TGeographicPoint(b.latitude, b.longitude, reference.height).DistanceTo(reference), 200.0, 0.5);
    // The line is written with both points.
    EXPECT_EQ(FileState(), 2);
    double aLatitude, aLongitude, bLatitude, bLongitude;
    ASSERT_TRUE(TABLinePatternProxy().ReadFile(m_Path, aLatitude, aLongitude, bLatitude, bLongitude));
    EXPECT_NEAR(bLatitude, b.latitude, 1e-8);
}

TEST_F(TABLineTest, ThePointButtonsTakeTheVehiclePositionMovedToTheActivePath)
{
    // The vehicle 100 m north of the reference heading north; its implement's path runs
    // 2 m to the right of it.
    TGlobalVehImplementState().UpdatePosition(TWorldPoint(0, -100), TWorldPoint(0, -1));
    m_Config.SetParam(EParamID(42), 2.0, false);
    Open();
    Button("APointBtn")->click();
    // Right of a vehicle heading north is east, hence 2 m east.
    const SPoint expected = At(100.0f, 2.0f);
    EXPECT_NEAR(Shown("ALatBtn"), expected.latitude, 1e-8);
    EXPECT_NEAR(Shown("ALongBtn"), expected.longitude, 1e-8);
    // The expected point comes from the same conversion as the shown one, so a wrong sign could
    // pass above; this compares with the plain reference latitude.
    EXPECT_GT(Shown("ALatBtn"), ReferenceLatitude);
    // The guideline controller took A at the vehicle's own reference point.
    EXPECT_EQ(TABLinePatternProxy().GetState(), 1);
}

// A point the central controller refuses raises the accuracy warning over the window;
// the window's Cancel takes the warning away with it.
TEST_F(TABLineTest, ARefusedPointsWarningGoesWithTheWindow)
{
    TScreenNavigator::AddScreen<TStevraLineWarning>(TStevraLineWarning::ScreenId, &m_Background);
    TWindow *warning = TScreenNavigator::GetScreen(TStevraLineWarning::ScreenId);
    ASSERT_NE(warning, nullptr);
    // Without its connections the warning would not hear of the refused point.
    warning->MakeSystemConnections();
    // The makers' receiver set to autonomous while it reports an RTK fix.
    m_Config.SetParam(EParamID(12570), 2, false);
    TGPSDataEx record;
    record.FixQuality = 4;
    TGPSInfoProxy().SetGPSDataEx(record, true);
    Open();
    m_Window->ShowWindow(false);
    Button("APointBtn")->click();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(TABLinePatternProxy().GetState(), 0) << "a refused point is not set";
    m_Window->OnCancel();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_FALSE(warning->isVisible());
    // Screens are registered through static calls, so the entry does not go away with the fixture
    // and is removed while the background still exists.
    TScreenNavigator::RemoveScreen(TStevraLineWarning::ScreenId);
}

TEST_F(TABLineTest, AFileWithoutPointAShowsThePatternsPointMovedToThePath)
{
    const SPoint recorded = At(30, 0);
    m_Config.SetParam(EParamID(42), 2.0, false);
    // A zero coordinate marks A absent; a zero longitude too keeps the file within reach.
    ASSERT_TRUE(TABLinePatternProxy().WriteFile(m_Path, 0.0, 0.0, At(60, 0).latitude, ReferenceLongitude));
    Open();
    // With A absent the file counts for nothing, even though it holds a latitude for B.
    EXPECT_EQ(Button("ALatBtn")->text(), QStringLiteral("##.##"));

    // Fills point A of the empty pattern, which the window now falls back on. The 2 m offset moves
    // the shown point from (30, 0) to (30, 2), and B and the heading stay blank.
    ASSERT_TRUE(TABLinePatternProxy().SetNextPoint(recorded.latitude, recorded.longitude));
    Open();
    const SPoint moved = At(30, 2);
    EXPECT_NEAR(Shown("ALatBtn"), moved.latitude, 1e-7);
    EXPECT_NEAR(Shown("ALongBtn"), moved.longitude, 1e-7);
    EXPECT_EQ(Button("BLatBtn")->text(), QStringLiteral("##.##"));
    EXPECT_EQ(Button("HeadingBtn")->text(), QStringLiteral("##.##"));
}

// Two equal points give no direction, so A is not shown either, and without A the button for B
// stays disabled.
TEST_F(TABLineTest, AFileWithEqualPointsLoadsNothing)
{
    WriteIni(m_Path, At(40, 0), At(40, 0));
    Open();
    for (const char *name : {"ALatBtn", "ALongBtn", "BLatBtn", "BLongBtn", "HeadingBtn"})
        EXPECT_EQ(Button(name)->text(), QStringLiteral("##.##")) << name;
    EXPECT_FALSE(Button("BPointBtn")->isEnabled());
}

TEST_F(TABLineTest, ALineBeyondReachThatCannotBeRestoredLeavesTheGuidelineClear)
{
    // A typed near the limit, B by heading beyond it: the stored file is refused and,
    // with no line loaded, nothing is recorded in its place.
    Open();
    // 14950 m is still within the 15000 m limit, but the heading puts B 200 m further north, at
    // 15150 m.
    EnterA(At(14950, 0));
    ASSERT_EQ(TABLinePatternProxy().GetState(), 1);
    m_Window->OnEnterHeading(0.0);
    EXPECT_EQ(Error(), TooFar);
    EXPECT_EQ(Button("BLatBtn")->text(), QStringLiteral("##.##"));
    // Point A was recorded before the refusal, so the pattern must have been emptied again.
    EXPECT_EQ(TABLinePatternProxy().GetState(), 0);
}

// The same window with the logging coordinator in its thread, which loads the active
// AB line file into the pattern when the central controller asks it to.
class TABLineReloadTest : public TABLineTest
{
protected:
    void SetUp() override
    {
        TABLineTest::SetUp();
        // Connected after the base SetUp, which provides the controller, and before the thread
        // starts, so that no request is missed.
        QObject::connect(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal, &m_Logging,
                         &TLoggingCoordinator::HandleMessage);
        m_Logging.start(TLoggingCoordinator::ThreadPriority);
    }

    void TearDown() override
    {
        m_Logging.Stop();
        // A QThread must not be destroyed while it runs, and the controller it listens to goes in
        // the base TearDown, so the end of the thread is awaited first.
        m_Logging.wait();
        TABLineTest::TearDown();
    }

    // True once the pattern is complete and both points agree to 1e-8 degree. The state is tested
    // first, so the points of an unfinished line are not looked at. It is polled while the
    // coordinator's thread may still be loading.
    static bool PatternHolds(const SPoint &a, const SPoint &b)
    {
        double aLatitude = 0, aLongitude = 0, bLatitude = 0, bLongitude = 0;
        const TABLinePatternProxy pattern;
        return pattern.GetState() == TABLinePattern::StateDefined && pattern.GetPointA(aLatitude, aLongitude)
               && pattern.GetPointB(bLatitude, bLongitude) && std::fabs(aLatitude - a.latitude) < 1e-8
               && std::fabs(aLongitude - a.longitude) < 1e-8 && std::fabs(bLatitude - b.latitude) < 1e-8
               && std::fabs(bLongitude - b.longitude) < 1e-8;
    }

    TLoggingCoordinator m_Logging;
};

TEST_F(TABLineReloadTest, TypedPointsBecomeTheActiveLine)
{
    Open();
    const SPoint a = At(0, 0);
    const SPoint b = At(300, 40);
    EnterA(a);
    EnterB(b);
    m_Window->OnOk();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_EQ(FileState(), 2);
    // The file is already written when OnOk returns, but the coordinator loads it in its own
    // thread, so the pattern may follow later.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return PatternHolds(a, b); }));
}

TEST_F(TABLineReloadTest, CancelAfterClearPutsTheLoadedLineBack)
{
    const SPoint a = At(10, 0);
    const SPoint b = At(210, 0);
    ASSERT_TRUE(TABLinePatternProxy().WriteFile(m_Path, a.latitude, a.longitude, b.latitude, b.longitude));
    Open();
    // B lies 200 m due north of A, so the heading worked out from the file is 0.
    EXPECT_NEAR(Shown("HeadingBtn"), 0.0, 1e-4);
    m_Window->OnClear();
    // Clear empties the pattern at once, not only the buttons; that is what Cancel has to undo.
    EXPECT_EQ(TABLinePatternProxy().GetState(), 0);
    EXPECT_EQ(Button("ALatBtn")->text(), QStringLiteral("##.##"));
    m_Window->OnCancel();
    EXPECT_FALSE(m_Window->isVisible());
    double aLatitude, aLongitude, bLatitude, bLongitude;
    ASSERT_TRUE(TABLinePatternProxy().ReadFile(m_Path, aLatitude, aLongitude, bLatitude, bLongitude));
    // The file must give back the doubles it was written with, not the eight decimals shown on the
    // buttons.
    EXPECT_DOUBLE_EQ(aLatitude, a.latitude);
    EXPECT_DOUBLE_EQ(bLatitude, b.latitude);
    EXPECT_EQ(FileState(), 2);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return PatternHolds(a, b); }));
}

} // namespace

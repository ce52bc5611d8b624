/*
 * Drives the advanced tuning window through its slider signals and buttons, and checks which
 * parameters it writes, how often it pushes them to the controller and which calibration calls it
 * makes. The fixture stores the values first, then sets up the coordinator with a first epoch, and
 * builds the window last. Show() opens the window and clears the records, so they hold only what a
 * test causes afterwards. Speed and fix arrive through Epoch() and decide whether test turns are
 * allowed.
 */
#include "TStevraAdvancedTuning.h"
#include "TuningConsole.h"

#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TPropertySliderWidget.h"
#include "TPushButton.h"

#include <QCoreApplication>
#include <QTimer>

#include <thread>

namespace stevra_advanced_tuning_test {

namespace {

using Window = TStevraAdvancedTuning;

// The advanced tuning window beside an HMV-7 and its GPS coordinator, the vehicle
// standing with a fix, and stored tuning values for both kinds of controller.
class TStevraAdvancedTuningTest : public TuningConsole
{
protected:
    void SetUp() override
    {
        TuningConsole::SetUp();
        TGPSInfoProxy().Reset();
        const struct
        {
            int id;
            QVariant value;
        } stored[] = {{12913, 0},    {12917, 0},    {12931, 2},    {12945, 0.5},  {12946, 0.6},
                      {12943, 1.5},  {12944, 2.5},  {12968, 1.1},  {12969, 1.2},  {12974, 3.5},
                      {12976, 4.5},  {12929, 420},  {12933, 100},  {12927, 100},  {12928, 150}};
        for (const auto &param : stored)
            m_Config.SetParam(EParamID(param.id), param.value, false);
        m_GPS = new TGPSCoordinator;
        // The controller only borrows the coordinator: the fixture owns it, and TearDown() clears
        // this pointer before deleting it, after the window that follows its signal.
        m_Controller->m_gpsCoordinator = m_GPS;
        Epoch(0.0, 1);
        m_Window = new Window(&m_Background);
        m_Window->Setup();
        // Started once the stored values are in, and without 12913 and 12917, which tests set
        // themselves to choose the kind of controller and vehicle.
        Listen({12945, 12946, 12943, 12944, 12968, 12969, 12974, 12976, 12929, 12933, 12927, 12928, 12931});
    }

    void TearDown() override
    {
        delete m_Window;
        m_Controller->m_gpsCoordinator = nullptr;
        delete m_GPS;
        TGPSInfoProxy().Reset();
        TuningConsole::TearDown();
    }

    // A GPS epoch at the speed in km/h, announced from the coordinator's own thread.
    void Epoch(double kph, int fix = 1)
    {
        TGPSDataEx record;
        record.FixQuality = fix;
        TGPSInfoProxy().SetGPSDataEx(record, true);
        // Converts km/h to metres per second, so 4.5 goes in as 1.25.
        TGPSInfoProxy().SetSpeed(float(kph / 3.6));
        // With Qt's automatic connection, a signal emitted in another thread is queued for the
        // receiver's thread. join() makes sure it has been emitted, and processEvents() then
        // delivers it, so the window has seen the epoch when Epoch() returns.
        std::thread([this] { emit m_GPS->OnGPSData(); }).join();
        QCoreApplication::processEvents();
    }
    void Show()
    {
        m_Window->ShowWindow();
        ClearRecords();
    }
    TPropertySliderWidget *Slider(Window::EValue value) const { return m_Window->GetSlider(value); }
    TPushButton *Button(int index) const { return m_Window->GetControlButton(index); }
    bool Shown(QWidget *widget) const { return !widget->isHidden(); }

    TGPSCoordinator *m_GPS = nullptr;
    Window *m_Window = nullptr;
};

TEST_F(TStevraAdvancedTuningTest, ValuesAreStoredInTenthsOrWholeAndPushedOnce)
{
    Show();
    // MaxPWM is stored in whole tenths: 42.04 gives 420, which is already held, so nothing is
    // written or pushed, and 42.5 gives 425. WASGain is cut to a whole number, 37.9 to 37, while
    // pTime and K6 keep their fractions.
    const struct
    {
        Window::EValue value;
        float shown;
        int param;
        QVariant stored;
    } cases[] = {
        {Window::MaxPWMValue, 42.04f, 0, QVariant()},  // 420 is held already
        {Window::MaxPWMValue, 42.5f, 12929, 425},
        {Window::WASGainValue, 37.9f, 12933, 37},
        {Window::PTimeValue, 0.75f, 12945, double(0.75f)},
        {Window::K6Value, -2.25f, 12944, double(-2.25f)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.param);
        ClearRecords();
        emit Slider(c.value)->NewValue(c.shown);
        if (c.param == 0) {
            EXPECT_TRUE(Writes().isEmpty());
            EXPECT_EQ(m_Link.pushes, 0);
            continue;
        }
        const QVector<QPair<int, QVariant>> expected {{c.param, c.stored}};
        EXPECT_EQ(Writes(), expected);
        EXPECT_EQ(m_Link.pushes, 1);
    }
    // With an RVC-70 chosen the pTime values and gains have parameters of their own,
    // whatever controller answers.
    m_Config.SetParam(EParamID(12913), 1, false);
    ClearRecords();
    // With 12913 at 1 the slider writes 12968, where the 0.75 above went to 12945.
    emit Slider(Window::PTimeValue)->NewValue(2.0f);
    const QVector<QPair<int, QVariant>> expected {{12968, 2.0}};
    EXPECT_EQ(Writes(), expected);
}

TEST_F(TStevraAdvancedTuningTest, TheMinimumsMoveTogetherOnceLocked)
{
    Show();
    EXPECT_EQ(m_Window->GetMinimumsTogetherButton()->GetIconName(), QStringLiteral("unlock"));
    // Locking takes the left minimum over to the right.
    m_Window->GetMinimumsTogetherButton()->click();
    EXPECT_EQ(m_Window->GetMinimumsTogetherButton()->GetIconName(), QStringLiteral("lock"));
    // The right held 150 and takes the left's 100, which its slider shows as 10.0; the left is not
    // written again.
    const QVector<QPair<int, QVariant>> locked {{12928, 100}};
    EXPECT_EQ(Writes(), locked);
    EXPECT_EQ(m_Link.pushes, 1);
    EXPECT_FLOAT_EQ(Slider(Window::RightMinimumValue)->GetCurrentValue(), 10.0f);

    ClearRecords();
    emit Slider(Window::LeftMinimumValue)->NewValue(12.3f);
    const QVector<QPair<int, QVariant>> both {{12927, 123}, {12928, 123}};
    EXPECT_EQ(Writes(), both);
    EXPECT_EQ(m_Link.pushes, 1);
    // Both parameters hold 123, but the slider that was moved along reads 12.0, without the
    // fraction.
    EXPECT_FLOAT_EQ(Slider(Window::RightMinimumValue)->GetCurrentValue(), 12.0f);

    // Unlocked, each goes its own way.
    m_Window->GetMinimumsTogetherButton()->click();
    ClearRecords();
    emit Slider(Window::RightMinimumValue)->NewValue(20.0f);
    const QVector<QPair<int, QVariant>> right {{12928, 200}};
    EXPECT_EQ(Writes(), right);
}

TEST_F(TStevraAdvancedTuningTest, TheControllerNameChoosesTheRows)
{
    // The gain rows need both the name RVC-70 and vehicle type 5: type 2, or type 5 under the name
    // PVED, leaves them hidden. The hydraulic rows, the minimums and the test buttons go with
    // HMV-7 alone.
    const struct
    {
        QString name;
        int vehicleType;
        bool gains;
        bool hydraulics;
    } cases[] = {{"HMV-7", 0, false, true}, {"RVC-70", 5, true, false}, {"RVC-70", 2, false, false},
                 {"PVED", 5, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + std::to_string(c.vehicleType));
        m_Link.name = c.name;
        m_Config.SetParam(EParamID(12917), c.vehicleType, false);
        Show();
        EXPECT_TRUE(Shown(Slider(Window::PTimeValue)));
        EXPECT_TRUE(Shown(Slider(Window::PTimeOffValue)));
        EXPECT_EQ(Shown(Slider(Window::K5Value)), c.gains);
        EXPECT_EQ(Shown(Slider(Window::K6Value)), c.gains);
        EXPECT_EQ(Shown(Slider(Window::MaxPWMValue)), c.hydraulics);
        EXPECT_EQ(Shown(Slider(Window::WASGainValue)), c.hydraulics);
        EXPECT_EQ(Shown(m_Window->GetMinimumsRow()), c.hydraulics);
        for (int index : {Window::LeftTestButton, Window::SwapButton, Window::RightTestButton})
            EXPECT_EQ(Shown(Button(index)), c.hydraulics) << index;
        m_Window->OnOk();
    }
}

TEST_F(TStevraAdvancedTuningTest, TestTurnsNeedTheVehicleNearlyStill)
{
    Epoch(4.8);
    Show();
    // The showing tests against 5 km/h alone.
    EXPECT_TRUE(Button(Window::LeftTestButton)->isEnabled());

    // Held over 500 ms the turn starts; above 5 km/h the held button lets go and stops it.
    emit Button(Window::LeftTestButton)->pressed();
    // Emitting pressed() does not put the button down, so that is done by hand; otherwise the
    // isDown() check below would prove nothing.
    Button(Window::LeftTestButton)->setDown(true);
    ASSERT_TRUE(m_Window->GetTestTurnTimer()->isActive());
    QMetaObject::invokeMethod(m_Window->GetTestTurnTimer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(m_Link.calls, QStringList {"StartCalibration(4,0)"});
    Epoch(5.1);
    EXPECT_FALSE(Button(Window::SwapButton)->isEnabled());
    EXPECT_FALSE(Button(Window::LeftTestButton)->isDown());
    EXPECT_EQ(m_Link.calls.last(), QStringLiteral("ControlCalibration(4,0)"));

    // The order matters, because the limit depends on the state before. After 5.1 has switched the
    // buttons off, 4.8 is not low enough to bring them back but 4.5 is, and from then on 4.8 and
    // 5.0 keep them on. Without a fix they go off even at 3.0.
    const struct
    {
        double kph;
        int fix;
        bool enabled;
    } epochs[] = {{4.8, 1, false}, {4.5, 1, true}, {4.8, 1, true}, {5.0, 1, true}, {3.0, 0, false}};
    for (const auto &epoch : epochs) {
        SCOPED_TRACE(epoch.kph);
        Epoch(epoch.kph, epoch.fix);
        EXPECT_EQ(Button(Window::RightTestButton)->isEnabled(), epoch.enabled);
        EXPECT_EQ(m_Window->IsOkToTune(), epoch.enabled);
    }
}

TEST_F(TStevraAdvancedTuningTest, AShortPressSendsOnlyTheStopAndAHideStopsAHeldTurn)
{
    Show();
    emit Button(Window::RightTestButton)->pressed();
    // Released after 300 ms: the timer never fired.
    emit Button(Window::RightTestButton)->released();
    EXPECT_FALSE(m_Window->GetTestTurnTimer()->isActive());
    // The release sends the stop whether or not a start went out.
    EXPECT_EQ(m_Link.calls, QStringList {"ControlCalibration(4,0)"});

    ClearRecords();
    emit Button(Window::RightTestButton)->pressed();
    Button(Window::RightTestButton)->setDown(true);
    QMetaObject::invokeMethod(m_Window->GetTestTurnTimer(), "timeout", Qt::DirectConnection);
    // The second argument is the side: 1 for the right button, 0 for the left one in the test
    // above.
    ASSERT_EQ(m_Link.calls, QStringList {"StartCalibration(4,1)"});
    // Another window covers this one while the button is held: the turn stops.
    m_Window->hide();
    EXPECT_EQ(m_Link.calls, QStringList({"StartCalibration(4,1)", "ControlCalibration(4,0)"}));
}

TEST_F(TStevraAdvancedTuningTest, TheSwapTogglesBitFiveAndCancelPutsItBack)
{
    Show();
    Button(Window::SwapButton)->click();
    // Bit five is worth 32, so 2 becomes 34 and the next click gives 2 again, with the other bits
    // untouched.
    EXPECT_EQ(Param(12931).toInt(), 34);
    EXPECT_EQ(m_Link.pushes, 1);
    Button(Window::SwapButton)->click();
    EXPECT_EQ(Param(12931).toInt(), 2);

    Button(Window::SwapButton)->click();
    // The third click has left 34 in place; clearing here leaves only what the cancel itself
    // writes.
    ClearRecords();
    m_Window->OnCancel();
    const QVector<QPair<int, QVariant>> restored {{12931, 2}};
    EXPECT_EQ(Writes(), restored);
    EXPECT_EQ(m_Link.pushes, 1);
    EXPECT_TRUE(m_Window->isHidden());

    // Cancel writes back each changed value in its order, and pushes once.
    Show();
    emit Slider(Window::K5Value)->NewValue(-1.0f);
    emit Slider(Window::PTimeOffValue)->NewValue(1.0f);
    emit Slider(Window::MaxPWMValue)->NewValue(50.0f);
    ClearRecords();
    m_Window->OnCancel();
    // The changes were made as K5, pTimeOff, MaxPWM, but they go back in the window's own order,
    // with 12946 first and K5's 12943 last.
    const QVector<QPair<int, QVariant>> values {{12946, 0.6}, {12929, 420}, {12943, 1.5}};
    EXPECT_EQ(Writes(), values);
    EXPECT_EQ(m_Link.pushes, 1);
    // Closed, the window no longer follows the GPS epochs.
    Epoch(9.0);
    // 9 km/h would clear the flag if the window still listened; it keeps the value it had when
    // shown at a standstill.
    EXPECT_TRUE(m_Window->IsOkToTune());
}

} // namespace

} // namespace stevra_advanced_tuning_test

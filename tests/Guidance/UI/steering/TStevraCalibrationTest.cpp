/*
 * Drives the TStevraCalibration window against a scripted controller and checks what its buttons,
 * name label and dialogs show. Each test gets a window of its own, with plain screens registered
 * under the ids that its buttons open. Tests put a state in through SetCalibration, m_Fake or
 * m_Config, let the window read it by Update, ShowWindow or a click, then read back what is
 * visible with Button, Controller, OpenWizards and Dialogs. Dialogs stay visible until HideDialogs
 * runs, so a test that clicks several times either hides them in between or counts the earlier
 * ones too.
 */
#include "SteeringScreenConsole.h"

#include "TLabel.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TStevraCalibration.h"

namespace {

const QString CompassFirst =
    QStringLiteral("Wheel Angle Sensor calibration cannot be performed until the Compass calibration has been completed.");
const QString NotInitialised = QStringLiteral("Steering controller is not initialized.");
const QString SensorFirst =
    QStringLiteral("Minimum calibration cannot be performed until the WAS calibration has been completed.");
const QString BothFirst = QStringLiteral("Mounting Bias calibration cannot be performed until the Wheel Angle Sensor "
                                         "and Compass calibration have been completed.");
const QString CompassOnly =
    QStringLiteral("Mounting Bias calibration cannot be performed until the Compass calibration has been completed.");

// Records whether steering could engage when each Update ran.
class TRecordingCalibration : public TStevraCalibration
{
public:
    using TStevraCalibration::TStevraCalibration;
    void Update() override
    {
        // Read before the base Update, so the list holds what was true when the call arrived.
        // Reading it afterwards would hide a block that came too late or was set by Update itself.
        engageAllowedAtUpdate << TGuidanceInfoProxy().IsEngageAllowed();
        TStevraCalibration::Update();
    }
    QVector<bool> engageAllowedAtUpdate;
};

class TStevraCalibrationTest : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        // The base comes first, as the rest builds on its console. The four screens are bare
        // TWindow objects, so a click that opens a wizard can be seen by its id without running a
        // real calibration.
        SteeringScreenConsole::SetUp();
        for (int id : {41, 42, 43, 44})
            TScreenNavigator::AddScreen<TWindow>(id, &m_Background);
        m_Window = new TRecordingCalibration(&m_Background);
        m_Window->Setup();
    }

    void TearDown() override
    {
        // The window goes before the base takes the console down, the reverse of SetUp.
        delete m_Window;
        SteeringScreenConsole::TearDown();
    }

    // Each calibration's state at the controller: done (by the console's verdict) and
    // required (by the controller's own flag).
    void SetCalibration(int kind, bool done, bool required)
    {
        // The key reads like a done state but carries the required flag: kind 2 with required true
        // sets IsCalibrated2 to true, whatever done says.
        m_Fake->answers[QStringLiteral("IsCalibrated%1").arg(kind)] = required;
        // Indexed by kind 0 to 2, where an active code means not done: SetCalibration(1, false,
        // true) activates 1066, and the same call with done true deactivates it. Kind 3 has no
        // entry, so it must take the parameter branch before the array is read.
        static const int notDoneCodes[] = {1062, 1066, 1065};
        if (kind == 3) {
            m_Config.SetParam(EParamID(12938), done ? 1 : 0, false);
        } else if (done) {
            m_Codes.DeactivateTroubleCode(EDiagnosticComponent(2), notDoneCodes[kind]);
        } else {
            Activate(notDoneCodes[kind]);
        }
    }

    TPushButton *Button(const char *name) const { return m_Window->findChild<TPushButton *>(QLatin1String(name)); }
    QString Controller() const
    {
        return m_Window->findChild<TLabel *>(QStringLiteral("ControllerName"))->text();
    }
    QStringList OpenWizards() const
    {
        // Listed by id and not by the order of opening, so a test may click in any order and still
        // compare with a fixed list.
        QStringList open;
        for (int id : {41, 42, 43, 44}) {
            if (TScreenNavigator::GetScreen(id)->isVisible())
                open << QString::number(id);
        }
        return open;
    }
    QStringList Dialogs() const { return VisibleMessages<TMessageDialog>(); }
    void HideDialogs() const
    {
        // Dialogs counts what is visible, so without this an earlier message would still be there
        // at the next comparison.
        for (TMessageDialog *dialog : m_Window->findChildren<TMessageDialog *>())
            dialog->HideWindow();
    }

    TRecordingCalibration *m_Window = nullptr;
};

TEST_F(TStevraCalibrationTest, StatusTextsAndEnabledStatesFollowDoneAndRequired)
{
    struct SCase
    {
        // All four combinations are run. Required matters to the text only when the calibration is
        // done; when it is not done, both rows give the same status.
        bool done;
        bool required;
        const char *status;
    };
    const SCase cases[] = {
        {true, true, "Calibrated"},
        {true, false, "Not Required"},
        {false, true, "Not Calibrated"},
        {false, false, "Not Calibrated"},
    };
    const char *buttons[] = {"ReceiverTilt", "CompassCalibration", "Wheel-Angle-Sensor", "MinsCalibration"};
    for (const SCase &c : cases) {
        // The kind numbers follow the order of the buttons array, so kind 2 is the
        // Wheel-Angle-Sensor button. All four states are set before the single Update that has to
        // pick them up.
        for (int kind = 0; kind < 4; ++kind)
            SetCalibration(kind, c.done, c.required);
        m_Window->Update();
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(Button(buttons[kind])->GetSecondLineText(), QLatin1String(c.status))
                << buttons[kind] << " done " << c.done << " required " << c.required;
        // Required acts differently by button: the receiver tilt stays enabled in every row, the
        // compass and the sensor are disabled when not required, and the MinsCalibration button is
        // hidden altogether.
        EXPECT_TRUE(Button("ReceiverTilt")->isEnabled());
        EXPECT_EQ(Button("CompassCalibration")->isEnabled(), c.required);
        EXPECT_EQ(Button("Wheel-Angle-Sensor")->isEnabled(), c.required);
        EXPECT_EQ(Button("MinsCalibration")->isHidden(), !c.required);
    }
    // The last row, not done and not required, is still in force here. The shown text joins the
    // name in capitals and the status on two lines, while the untranslated text stays the bare
    // name.
    EXPECT_EQ(Button("CompassCalibration")->text(), QStringLiteral("COMPASS\nNot Calibrated"));
    EXPECT_EQ(Button("CompassCalibration")->GetUntranslatedText(), QStringLiteral("Compass"));
}

TEST_F(TStevraCalibrationTest, WithoutSteeringInterfaceOnlyMountingBiasIsOfferedWithTheCompassText)
{
    // Everything is made done and required first, so the Not Calibrated texts below can only come
    // from the missing interface.
    for (int kind = 0; kind < 4; ++kind)
        SetCalibration(kind, true, true);
    DropSteeringInterface();
    m_Window->Update();
    for (const char *name : {"ReceiverTilt", "CompassCalibration", "Wheel-Angle-Sensor", "MinsCalibration"})
        EXPECT_EQ(Button(name)->GetSecondLineText(), QStringLiteral("Not Calibrated")) << name;
    EXPECT_FALSE(Button("CompassCalibration")->isEnabled());
    EXPECT_FALSE(Button("Wheel-Angle-Sensor")->isEnabled());
    EXPECT_TRUE(Button("MinsCalibration")->isHidden());
    EXPECT_EQ(Controller(), QStringLiteral("No Controller"));

    // The compass was reported as done above, yet the click is refused. The text names the compass
    // alone, although the sensor was set as required.
    Button("ReceiverTilt")->click();
    EXPECT_EQ(Dialogs(), QStringList {CompassOnly});
    EXPECT_TRUE(OpenWizards().isEmpty());
}

TEST_F(TStevraCalibrationTest, ControllerNameShowsTheDetectionStateOrTheNameAsReported)
{
    // Only the first two reports are replaced by a text. An empty name stays empty and is not
    // taken for a missing controller.
    const std::pair<const char *, const char *> cases[] = {
        {"n/a", "Detecting..."}, {"Not detected", "No Controller"}, {"", ""}, {"HMV-7", "HMV-7"}};
    for (const auto &[reported, shown] : cases) {
        m_Fake->controllerModel = QLatin1String(reported);
        m_Window->Update();
        EXPECT_EQ(Controller(), QLatin1String(shown)) << reported;
    }
}

TEST_F(TStevraCalibrationTest, WizardsOpenOnlyInPrerequisiteOrder)
{
    // Uninitialised comes before the missing compass.
    m_Fake->status[2] = 'b';
    // The test calls no Update between changing a state and clicking, so each refusal has to
    // follow from the state at the moment of the click.
    SetCalibration(1, false, true);
    SetCalibration(2, false, true);
    Button("Wheel-Angle-Sensor")->click();
    EXPECT_EQ(Dialogs(), QStringList {NotInitialised});
    HideDialogs();
    Button("MinsCalibration")->click();
    EXPECT_EQ(Dialogs(), QStringList {NotInitialised});
    HideDialogs();

    // With the status character back at 'g' the initialisation check passes, and the next refusals
    // come from the order of the calibrations.
    m_Fake->status[2] = 'g';
    Button("Wheel-Angle-Sensor")->click();
    EXPECT_EQ(Dialogs(), QStringList {CompassFirst});
    Button("MinsCalibration")->click();
    // The compass message was not hidden, so it counts along with the new one.
    EXPECT_EQ(Dialogs().size(), 2);
    EXPECT_TRUE(Dialogs().contains(SensorFirst));
    // The sensor is required but not done, the compass not done: both are named.
    Button("ReceiverTilt")->click();
    EXPECT_TRUE(Dialogs().contains(BothFirst));
    EXPECT_TRUE(OpenWizards().isEmpty());

    // The sensor done but the compass not: still both are named while the sensor is required.
    SetCalibration(2, true, true);
    Button("ReceiverTilt")->click();
    EXPECT_TRUE(Dialogs().contains(BothFirst));
    EXPECT_TRUE(OpenWizards().isEmpty());

    // Now every prerequisite holds. The clicks run in the order sensor, minimum, tilt, compass,
    // and the result is still 41 to 44 because OpenWizards goes by id.
    SetCalibration(1, true, true);
    Button("Wheel-Angle-Sensor")->click();
    Button("MinsCalibration")->click();
    Button("ReceiverTilt")->click();
    Button("CompassCalibration")->click();
    EXPECT_EQ(OpenWizards(), (QStringList {"41", "42", "43", "44"}));
}

TEST_F(TStevraCalibrationTest, EngagedSteeringRefusesEveryCalibration)
{
    m_Link->SetSteeringEnabled(true);
    m_Fake->engaged = true;
    // Done and required everywhere, so no missing prerequisite can be the cause of a refusal.
    for (int kind = 0; kind < 4; ++kind)
        SetCalibration(kind, true, true);
    m_Window->Update();
    for (const char *name : {"ReceiverTilt", "CompassCalibration", "Wheel-Angle-Sensor", "MinsCalibration"})
        Button(name)->click();
    EXPECT_TRUE(OpenWizards().isEmpty());
    // Four refused clicks must leave this one text in the list and none of the prerequisite
    // messages.
    EXPECT_EQ(Dialogs(), QStringList {QStringLiteral("This operation is not possible whilst Auto-Steering is engaged.")});
}

TEST_F(TStevraCalibrationTest, ReceiverModeKeepsTheCompassAndHydraulicsOnlyWhenRequired)
{
    // Not required, so the MinsCalibration button has to be missing from the list below.
    SetCalibration(3, false, false);
    m_Window->SetReceiverCalibrationMode(true);
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Receiver Calibration"));
    QStringList shown;
    for (const char *name : {"ReceiverTilt", "CompassCalibration", "Wheel-Angle-Sensor", "MinsCalibration"}) {
        if (!Button(name)->isHidden())
            shown << QLatin1String(name);
    }
    EXPECT_EQ(shown, QStringList {"CompassCalibration"});
    for (TLabel *label : m_Window->findChildren<TLabel *>())
        EXPECT_TRUE(label->isHidden());

    // Only the required flag changes here; the mode stays on, and an Update is enough to bring the
    // button back.
    SetCalibration(3, false, true);
    m_Window->Update();
    EXPECT_FALSE(Button("MinsCalibration")->isHidden());

    // Leaving the mode has to restore what it hid, here the sensor button.
    m_Window->SetReceiverCalibrationMode(false);
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Steering Calibration"));
    EXPECT_FALSE(Button("Wheel-Angle-Sensor")->isHidden());
}

TEST_F(TStevraCalibrationTest, SteeringCannotEngageWhileTheWindowIsShown)
{
    // Updates from before the showing are dropped, so that first() below belongs to ShowWindow.
    m_Window->engageAllowedAtUpdate.clear();
    m_Window->ShowWindow(false);
    ASSERT_FALSE(m_Window->engageAllowedAtUpdate.isEmpty());
    // The first Update within ShowWindow must already find engaging blocked. Checking only after
    // the showing would miss a gap between the two.
    EXPECT_FALSE(m_Window->engageAllowedAtUpdate.first());
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    m_Window->HideWindow();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

} // namespace

/*
 * Checks which rows the steering controller page offers and shows, what it loads from the
 * configuration and what it writes back on leaving. A test stores parameters, has Show load them
 * into the rows, changes rows through Edit and leaves with SafeToCloseWindow. Leaving either saves
 * or, where a change needs a receiver restart, opens the reset dialog and waits for its answer.
 * The fake controller behind the link decides which model is connected, and the page notices this
 * on its timer, which the fixture stops so that a test triggers each refresh itself.
 */
#include "SteeringScreenConsole.h"

#include "TAppUserLevels.h"
#include "TGPSAPI.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TStevraSteeringControllerSetup.h"

#include <QObject>

namespace stevra_steering_controller_setup_test {

namespace {

using Page = TStevraSteeringControllerSetup;

// A receiver interface that notes the receiver commands it is given.
class TRecordingReceiver : public QObject, public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    void SetReceiverParameter(int what, double value, double value2) override
    {
        // Whole numbers are written without decimals, so parameter 3 with both values at -1 reads
        // "3,-1,-1".
        commands << QStringLiteral("%1,%2,%3").arg(what).arg(value).arg(value2);
    }
    QStringList commands;
};

class TStevraSteeringControllerSetupTest : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        SteeringScreenConsole::SetUp();
        m_Screen = std::make_unique<TScreen>();
        MainScreen = m_Screen.get();
        // Model 7 is included on purpose as one the console has no name for. The list is written
        // before the page is built.
        SetControllers({0, 1, 2, 7, 3, 4}, false);
        // A stored profile: RVC-70 on bus 1, another vehicle than a swather.
        m_Config.SetParam(EParamID(12913), 1, false);
        m_Config.SetParam(EParamID(12914), 1, false);
        m_Config.SetParam(EParamID(12917), 0, false);
        m_Config.SetParam(EParamID(12930), 100, false);
        m_Config.SetParam(EParamID(12931), 0, false);
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Levels = std::make_unique<TAppUserLevels>(nullptr);
        m_Page = new Page(&m_Background, m_Levels.get());
        m_Page->Setup();
        // Ticks come from the test alone.
        m_Page->GetTimer()->stop();
    }

    void TearDown() override
    {
        // The page goes first, while the screen, the controller and the background it was built on
        // still exist.
        delete m_Page;
        // The receiver is a member of this class and is destroyed before the members of the base
        // fixture, so the controller must not keep its address.
        m_Controller->m_gpsAPI = nullptr;
        MainScreen = nullptr;
        m_Screen.reset();
        SteeringScreenConsole::TearDown();
    }

    // The controllers the console offers, and whether it has the direct spool feature.
    void SetControllers(const QStringList &models, bool directSpool)
    {
        QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("SteeringControllers/Available"), models);
        // Puts the list on disk at once; the page takes up a changed list at its next Show.
        file.sync();
        SetFeatureAvailable(71, directSpool);
    }
    void SetControllers(std::initializer_list<int> models, bool directSpool)
    {
        QStringList list;
        for (int model : models)
            list << QString::number(model);
        SetControllers(list, directSpool);
    }

    void Show()
    {
        // Qt ignores show on a widget that is already visible, so the page is hidden first to make
        // this a real showing. The rows are filled from the stored parameters in between.
        m_Page->hide();
        m_Page->setProperties();
        m_Page->show();
    }
    TEditProperty *Row(int row) const { return m_Page->GetProperty(row); }
    bool Shown(int row) const { return Row(row)->Shown; }
    void Edit(int row, double value)
    {
        // The page may refuse to open the editor, as it does for locked rows while steering is
        // engaged. Edit then returns without a change, so a test has to check the row to learn
        // whether the edit took effect.
        m_Page->OnEditOption(row);
        if (!m_Page->IsEditing())
            return;
        m_Page->SetEditedValue(value);
        m_Page->OnFinishedEditing();
    }
    // Row 0's index of the model in the offered list {0, 1, 2, 3, 4}.
    static double Index(int model) { return model; }
    // The controller answers from now on that it is connected, and which model it is.
    void ConnectController(const QString &model)
    {
        // The fake's answers are set before the reload, because the link asks for them during it.
        m_Fake->connected = true;
        m_Fake->controllerModel = model;
        m_Link->ReloadControllerConfiguration(true, false);
    }
    QStringList Messages() const { return VisibleMessages<TMessageDialog>(); }

    std::unique_ptr<TScreen> m_Screen;
    TRecordingReceiver m_Receiver;
    std::unique_ptr<TAppUserLevels> m_Levels;
    Page *m_Page = nullptr;
};

TEST_F(TStevraSteeringControllerSetupTest, ShowingLoadsTheRowsAndTitlesThePageWithTheVehicle)
{
    // Chosen so that the rows differ from the fixture's profile: bus 2 is option 1, frequency 1000
    // is option 1, and 0x22 holds disengage type 2 together with the flag 0x20, of which the row
    // shows only the 2.
    m_Config.SetParam(EParamID(12914), 2, false);
    m_Config.SetParam(EParamID(12930), 1000, false);
    m_Config.SetParam(EParamID(12931), 0x22, false);
    m_Config.SetParam(EParamID(12911), true, false);
    Show();
    EXPECT_TRUE(m_Page->GetTitle().startsWith(QStringLiteral("Steering Controller Setup - ")));
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    // Model 7 is not one the console knows: it gets no entry.
    EXPECT_EQ(Row(Page::ControllerRow)->Options.size(), 5);
    EXPECT_EQ(Row(Page::ControllerRow)->Options.value(0), QStringLiteral("Auto Detect"));
    // The row holds positions and not model numbers. Leaving out model 7 closes the gap, so the
    // fifth model in the stored list ends up at index 3.
    EXPECT_EQ(Row(Page::ControllerRow)->Options.value(3), QStringLiteral("Lexion (USA)"));
    const struct
    {
        int row;
        double value;
    } loaded[] = {{Page::ControllerRow, 1}, {Page::CanBusRow, 1},          {Page::PwmFrequencyRow, 1},
                  {Page::SteeringEngageRow, 1}, {Page::DisengageSensorRow, 2}};
    for (const auto &c : loaded) {
        EXPECT_EQ(Row(c.row)->Value, c.value) << c.row;
        EXPECT_EQ(Row(c.row)->ReferenceValue, c.value) << c.row;
        // Values are option indexes, so the highest one allowed is one below the number of
        // options: five controllers give 4.
        EXPECT_EQ(Row(c.row)->Maximum, Row(c.row)->Options.size() - 1) << c.row;
    }
    EXPECT_EQ(Row(Page::DisengageSensorRow)->Options.value(2), QStringLiteral("Voltage Threshold"));
    EXPECT_TRUE(Row(Page::DirectSpoolRow)->IllustrationPerOption);
    EXPECT_TRUE(Row(Page::PwmFrequencyRow)->KeyboardEntry);
    // Engaging is blocked only while the page is showing.
    m_Page->hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());

    // A bus outside 1 and 2 shows CAN 1 and is saved as bus 1.
    for (int bus : {0, -1, 7}) {
        m_Config.SetParam(EParamID(12914), bus, false);
        Show();
        EXPECT_EQ(Row(Page::CanBusRow)->Value, 0.0) << bus;
    }
    // Leaving writes nothing without an edit, so another row is changed to make the page save. The
    // stored bus 7 is shown as option 0 and is then written as bus 1.
    Edit(Page::SteeringEngageRow, 0);
    DropSteeringInterface();
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(m_Config.GetParam(EParamID(12914)).toDouble(), 1.0);
}

TEST_F(TStevraSteeringControllerSetupTest, TheModelRowsFollowTheModelTheVehicleAndTheFeature)
{
    // The sensor row needs model 1 and a vehicle type other than 5. The spool row needs model 0,
    // Auto Detect, and the direct spool feature, so the last two cases differ in the feature
    // alone.
    const struct
    {
        int vehicleType, model;
        bool directSpool, sensorShown, spoolShown;
    } cases[] = {
        {0, 1, false, true, false}, {5, 1, false, false, false}, {0, 2, true, false, false},
        {0, 0, true, false, true},  {0, 0, false, false, false},
    };
    for (const auto &c : cases) {
        SetControllers({0, 1, 2, 3, 4}, c.directSpool);
        m_Config.SetParam(EParamID(12917), c.vehicleType, false);
        m_Config.SetParam(EParamID(12913), c.model, false);
        Show();
        EXPECT_EQ(Shown(Page::WheelAngleSensorRow), c.sensorShown) << c.vehicleType << " " << c.model;
        EXPECT_EQ(Shown(Page::DirectSpoolRow), c.spoolShown) << c.vehicleType << " " << c.model;
    }
    // Without RVC-70 on offer the sensor row never shows.
    SetControllers({0, 2}, false);
    m_Config.SetParam(EParamID(12917), 0, false);
    m_Config.SetParam(EParamID(12913), 1, false);
    Show();
    EXPECT_FALSE(Shown(Page::WheelAngleSensorRow));
    // A stored model that is not on offer has no option, so the row falls back to Auto Detect.
    EXPECT_EQ(Row(Page::ControllerRow)->Value, 0.0);
}

TEST_F(TStevraSteeringControllerSetupTest, ChoosingAControllerShowsItsRowsAtOnceAndSavesWhatTheRowsHold)
{
    SetControllers({0, 1, 2, 3, 4}, true);
    m_Config.SetParam(EParamID(12913), 2, false);
    m_Config.SetParam(EParamID(12958), true, false);
    // With a value here the wheel angle sensor counts as tuned, so switching it on below brings up
    // no message and the final check can expect none.
    m_Config.SetParam(EParamID(12982), 1500, false);
    Show();
    EXPECT_FALSE(Shown(Page::WheelAngleSensorRow));

    Edit(Page::ControllerRow, Index(1));
    EXPECT_TRUE(Shown(Page::WheelAngleSensorRow));
    EXPECT_FALSE(Shown(Page::DirectSpoolRow));
    // Edited while the row is visible; the next choice of controller hides it again, but the value
    // stays in the row.
    Edit(Page::WheelAngleSensorRow, 1);
    Edit(Page::ControllerRow, Index(0));
    EXPECT_FALSE(Shown(Page::WheelAngleSensorRow));
    EXPECT_TRUE(Shown(Page::DirectSpoolRow));
    Edit(Page::ControllerRow, Index(4));
    Edit(Page::CanBusRow, 1);
    // A stored disengage type keeps the drive-direction flag of the HMV-7 tuning.
    m_Config.SetParam(EParamID(12931), 0x22, false);
    // Written straight into the row, because without a connected HMV-7 the row is not shown. On
    // saving, type 4 replaces the 2 in 0x22 and the flag 0x20 stays, which gives 0x24.
    m_Page->GetProperty(Page::DisengageSensorRow)->Value = 4;

    // With the steering interface gone the page saves straight away, even though the controller
    // and the bus have changed, and does not ask about a restart.
    DropSteeringInterface();
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(m_Config.GetParam(EParamID(12913)).toInt(), 4);
    const QVariant bus = m_Config.GetParam(EParamID(12914));
    // The type is checked as well as the number, since a bus stored as an integer would also
    // compare equal to 2.0.
    EXPECT_EQ(bus.userType(), QMetaType::Double);
    EXPECT_EQ(bus.toDouble(), 2.0);
    // Hidden, the sensor row is still saved; a named controller drives no direct spool.
    EXPECT_TRUE(m_Config.GetParam(EParamID(13752)).toBool());
    EXPECT_FALSE(m_Config.GetParam(EParamID(12958)).toBool());
    EXPECT_EQ(m_Config.GetParam(EParamID(12931)).toInt(), 0x24);
    EXPECT_EQ(m_Config.GetParam(EParamID(12930)).toInt(), 100);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(TStevraSteeringControllerSetupTest, EnablingAnUntunedWheelAngleSensorNeedsTheTuningControl)
{
    const QString tuneYourself = QStringLiteral("Please perform WAS tuning before steering with this vehicle profile");
    const QString dealer = QStringLiteral(
        "The wheel angle sensor on this vehicle must be tuned by an authorized dealer before it can be used.");
    // An untuned sensor always brings up a message. Those who hold the tuning control keep the
    // sensor switched on, while for others the row goes back to 0. A tuned sensor is accepted
    // silently whether or not the control is locked.
    const struct
    {
        bool tuned, accessible;
        QString message;
        double kept;
    } cases[] = {
        {false, true, tuneYourself, 1},
        {false, false, dealer, 0},
        {true, false, QString(), 1},
    };
    for (const auto &c : cases) {
        // Hides the message of the previous pass, so that Messages returns only what this edit
        // brings up.
        m_Page->GetTuningDialog()->hide();
        // Once tuned, stays tuned: the tuned case comes last.
        if (c.tuned)
            m_Config.SetParam(EParamID(12982), 1200, false);
        m_Levels->SetControlLocked(EControl(148), !c.accessible);
        Show();
        Edit(Page::WheelAngleSensorRow, 1);
        EXPECT_EQ(Messages(), c.message.isEmpty() ? QStringList() : QStringList {c.message}) << c.tuned << c.accessible;
        EXPECT_EQ(Row(Page::WheelAngleSensorRow)->Value, c.kept) << c.tuned << c.accessible;
    }
}

TEST_F(TStevraSteeringControllerSetupTest, LeavingSavesOnlyAfterAnEditAndAsksBeforeAReceiverRestart)
{
    // The question about the restart belongs to a connected controller, so the link has to report
    // one before the page is shown.
    ConnectController(QStringLiteral("RVC-70"));
    Show();
    // Nothing was edited, so leaving must not even store defaults: the parameters stay absent.
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_FALSE(m_Config.IsParamStored(EParamID(12911)));
    EXPECT_FALSE(m_Config.IsParamStored(EParamID(13752)));

    // The engage input needs no restart: saved at once.
    Show();
    Edit(Page::SteeringEngageRow, 1);
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_TRUE(m_Config.GetParam(EParamID(12911)).toBool());
    EXPECT_TRUE(m_Page->GetResetDialog()->isHidden());

    // The bus does: the operator is asked and nothing is saved until he agrees.
    Show();
    Edit(Page::CanBusRow, 1);
    EXPECT_FALSE(m_Page->SafeToCloseWindow());
    EXPECT_FALSE(m_Page->GetResetDialog()->isHidden());
    EXPECT_EQ(m_Config.GetParam(EParamID(12914)).toInt(), 1);
    EXPECT_TRUE(m_Receiver.commands.isEmpty());
    // Cancel drops neither the edit nor the question. The next attempt to leave is held back again
    // and the stored bus is still 1.
    m_Page->GetResetDialog()->OnCancel();
    EXPECT_FALSE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(m_Config.GetParam(EParamID(12914)).toInt(), 1);

    // Only the agreement saves the bus and sends the one reset command. The page still counts as
    // changed afterwards.
    m_Page->GetResetDialog()->OnOk();
    EXPECT_EQ(m_Config.GetParam(EParamID(12914)).toDouble(), 2.0);
    EXPECT_EQ(m_Receiver.commands, QStringList {"3,-1,-1"});
    EXPECT_TRUE(m_Page->IsChanged());
    // The stored bus now matches: the next leave saves once more, without asking.
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(m_Receiver.commands.size(), 1);

    // Without a receiver interface the confirmed change is saved and nothing is reset.
    m_Controller->m_gpsAPI = nullptr;
    Show();
    // Another controller needs a restart just as another bus does, so leaving asks again.
    Edit(Page::ControllerRow, Index(2));
    EXPECT_FALSE(m_Page->SafeToCloseWindow());
    m_Page->GetResetDialog()->OnOk();
    EXPECT_EQ(m_Config.GetParam(EParamID(12913)).toInt(), 2);
}

TEST_F(TStevraSteeringControllerSetupTest, LockedRowsAreRefusedWhileSteeringIsEngaged)
{
    ConnectController(QStringLiteral("RVC-70"));
    Show();
    // For the page to treat steering as engaged, it is enabled at the link and reported as engaged
    // by the controller.
    m_Link->SetSteeringEnabled(true);
    m_Fake->engaged = true;
    Edit(Page::CanBusRow, 1);
    EXPECT_EQ(Row(Page::CanBusRow)->Value, 0.0);
    EXPECT_FALSE(m_Page->IsChanged());
    EXPECT_TRUE(Messages().contains(QStringLiteral("This operation is not possible whilst Auto-Steering is engaged.")));
    // A finish the framework reports without an open editor is no edit.
    m_Page->OnFinishedEditing();
    // If this finish were taken for an edit, leaving would save the page although no row was
    // changed.
    EXPECT_FALSE(m_Page->IsChanged());
    // The engage input is not locked.
    Edit(Page::SteeringEngageRow, 1);
    EXPECT_EQ(Row(Page::SteeringEngageRow)->Value, 1.0);
}

TEST_F(TStevraSteeringControllerSetupTest, TheHMV7RowsFollowAControllerThatConnectsWithinOneTick)
{
    // With Auto Detect stored the profile names no model, so the HMV-7 rows can appear only
    // because of the controller that is connected.
    m_Config.SetParam(EParamID(12913), 0, false);
    Show();
    EXPECT_FALSE(Shown(Page::PwmFrequencyRow));
    EXPECT_FALSE(Shown(Page::DisengageSensorRow));

    ConnectController(QStringLiteral("HMV-7"));
    Tick(m_Page->GetTimer());
    EXPECT_TRUE(Shown(Page::PwmFrequencyRow));
    EXPECT_TRUE(Shown(Page::DisengageSensorRow));

    // The disengage type is for those who hold its control.
    m_Levels->SetControlLocked(EControl(147), true);
    // The lock takes effect at the next refresh and hides only the disengage row; the frequency
    // row depends on the model alone.
    Tick(m_Page->GetTimer());
    EXPECT_TRUE(Shown(Page::PwmFrequencyRow));
    EXPECT_FALSE(Shown(Page::DisengageSensorRow));

    // An open option editor stops the refresh; finishing it starts it again.
    m_Page->GetTimer()->start();
    // The timer was started just before because SetUp had stopped it; otherwise finding it
    // inactive here would prove nothing.
    m_Page->OnEditOption(Page::SteeringEngageRow);
    EXPECT_FALSE(m_Page->GetTimer()->isActive());
    m_Page->OnCancelEditing();
    EXPECT_TRUE(m_Page->GetTimer()->isActive());
    // Stopped again so that the refreshes below come from Tick alone.
    m_Page->GetTimer()->stop();

    // Only the fake's answer changes, with no reload of the link, so the refresh itself must
    // notice the other model.
    m_Fake->controllerModel = QStringLiteral("RVC-70");
    Tick(m_Page->GetTimer());
    EXPECT_FALSE(Shown(Page::PwmFrequencyRow));
    DropSteeringInterface();
    // The fake names an HMV-7 again, but with the interface dropped the answer no longer reaches
    // the page and the row stays hidden.
    m_Fake->controllerModel = QStringLiteral("HMV-7");
    Tick(m_Page->GetTimer());
    EXPECT_FALSE(Shown(Page::PwmFrequencyRow));
}

} // namespace

} // namespace stevra_steering_controller_setup_test

/*
 * Runs a real wizard on profiles in a temporary folder, then compares the folders, the active
 * names in the system settings, the configuration and the controller's need for a restart with
 * what is expected. SetUp() points AGTERM_INTERNAL_DRIVE at that folder; TearDown() puts the
 * variable back and clears the active names. The table tests keep one wizard, controller and
 * configuration over their cases, so what a case leaves behind is set again before the next one.
 * Aborts go through Abort(), while the tests that extend a seeder start from ActivateDrill() and
 * step on by the wizard's own buttons.
 */
#include "TECUSetupWizardFixture.h"

#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using W = TECUSetupWizard;

// The wizard over an internal drive of a temporary folder with implement and vehicle
// profiles of its own.
class TECUSetupWizardDriveTest : public TECUSetupWizardTest
{
protected:
    // The base goes first, as it installs the global ConfigManager; the variable is set here,
    // before a test body creates the wizard in Open().
    void SetUp() override
    {
        TECUSetupWizardTest::SetUp();
        ASSERT_TRUE(m_Drive.isValid());
        m_SavedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        for (const char *implement : {"New", "Old", "Default", "Drill"})
            MakeProfile(QStringLiteral("Implements"), QString::fromLatin1(implement));
        for (const char *vehicle : {"Tractor", "Sprayer 2", "Default"})
            MakeProfile(QStringLiteral("Vehicles"), QString::fromLatin1(vehicle));
    }
    // The active names are read back through newly made proxies, so they outlive the object that
    // set them and are cleared here. The base then destroys the wizard while the variable still
    // names the temporary folder.
    void TearDown() override
    {
        TSystemSettingsProxy settings;
        settings.SetActiveImplement(QString());
        settings.SetActiveVehicle(QString());
        TECUSetupWizardTest::TearDown();
        qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
    }

    // Also brings back a profile that an earlier case deleted. Opening with WriteOnly truncates,
    // so a profile that was kept starts from an empty file again. A failed ASSERT leaves just this
    // helper, not the calling test.
    void MakeProfile(const QString &kind, const QString &name)
    {
        ASSERT_TRUE(QDir(m_Drive.path()).mkpath(kind + "/" + name));
        QFile file(Profile(kind, name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Implements without a controller, which load without a restart of their own.
        if (kind == QLatin1String("Implements")) {
            ASSERT_TRUE(m_Config.SetParamInFile(EParamID(6565), 2, Profile(kind, name)));
        }
    }
    QString Profile(const QString &kind, const QString &name) const
    {
        return m_Drive.filePath(kind + "/" + name + "/" + name + ".ini");
    }
    // Looks for the profile's folder, not its ini file, so a deletion counts when the whole folder
    // is gone.
    bool Exists(const QString &kind, const QString &name) const
    {
        return QFileInfo(m_Drive.filePath(kind + "/" + name)).isDir();
    }
    // The seeder "Drill" as the active implement, with its parameters and a feature
    // manager of its own; its profile file.
    QString ActivateDrill(std::initializer_list<std::pair<int, QVariant>> params)
    {
        // Without a feature manager CanAddDownForce() is false, and an edit could not begin with
        // the down-force step.
        m_Controller.m_featureManager = &m_Implement;
        const QString profile = Profile(QStringLiteral("Implements"), QStringLiteral("Drill"));
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Drill"));
        m_Config.SetProfilePath(TConfigManager::ImplementProfile, profile);
        for (const auto &param : params)
            SetParam(param.first, param.second);
        return profile;
    }
    // The operator's Cancel and the OK of the question that follows.
    void Abort(TECUSetupWizard &wizard)
    {
        // Cancel raises the question and its OK carries out the abort. The dialog must be up when
        // click() returns, as no event loop runs in between.
        wizard.GetCancelButton()->click();
        ASSERT_TRUE(wizard.GetCancelDialog()->isVisible());
        wizard.GetCancelDialog()->GetAnswerButton(TMessageDialog::OkButton)->click();
    }

    QTemporaryDir m_Drive;
    QByteArray m_SavedDrive;
    // Refers to m_Config and m_Features of the base, which are built before it and destroyed after
    // it. The controller may point here, so the base TearDown() clears that pointer before this
    // member goes.
    TFeatureManager m_Implement {&m_Config, nullptr, nullptr, &m_Features};
};

} // namespace

// An abort throws the new implement away and comes back to the one before, by a restart
// unless the console had no ECU and the ISOBUS manager was left alone. A profile that is
// to stay is never deleted.
TEST_F(TECUSetupWizardDriveTest, AnAbortedSetUpComesBackToThePreviousImplement)
{
    // Compare the first three rows: type 0 expects a restart, type 2 with isoRestarted false
    // expects none, and type 2 with it true expects one again. A null deleted means that the three
    // implements stay.
    const struct
    {
        const char *name;
        // An empty name stands for no active implement. The name .. would resolve to the drive
        // folder itself, above Implements.
        const char *active;
        const char *previous;
        int previousECUType;
        bool isoRestarted;
        const char *deleted;
        const char *activeAfter;
        bool restart;
    } cases[] = {
        {"an implement with an ECU before", "New", "Old", 0, false, "New", "Old", true},
        {"no ECU before and the ISOBUS left alone: loaded at once", "New", "Old", 2, false, "New", "Old", false},
        {"no ECU before but the ISOBUS restarted", "New", "Old", 2, true, "New", "Old", true},
        {"no previous implement: the default one", "New", "", 0, false, "New", "Default", true},
        {"the default profile stays", "Default", "Old", 0, false, nullptr, "Old", true},
        {"the profile to come back to stays", "Old", "Old", 0, false, nullptr, "Old", true},
        {"no active implement deletes nothing", "", "Old", 0, false, nullptr, "Old", true},
        {"a name that leads out of the implements", "..", "Old", 0, false, nullptr, "Old", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *implement : {"New", "Old", "Default"})
            MakeProfile(QStringLiteral("Implements"), QString::fromLatin1(implement));
        TSystemSettingsProxy().SetActiveImplement(QString::fromLatin1(c.active));
        // 12716 takes the name to come back to; when it is empty, Default is expected instead.
        SetParam(12716, QString::fromLatin1(c.previous));
        SetParam(6579, c.previousECUType);
        SetParam(12917, 0);
        SetParam(6565, 2);
        // The controller lives through the whole table, and the second case expects no restart
        // right after one that does, so the pending flag must not carry over.
        m_Controller.m_configurationRefreshPending = false;
        TECUSetupWizard &wizard = Open();
        Answers().ISOManagerRestarting() = c.isoRestarted;
        // A new spy counts from zero although the wizard is the same object, so the count of 1
        // below belongs to this abort.
        QSignalSpy cancelled(&wizard, &W::ECUSetupWizardCancelled);
        Abort(wizard);
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_FALSE(wizard.GetCancelDialog()->isVisible());
        // Looks at the three folders, not just the named one, so that deleting the wrong implement
        // fails too.
        for (const char *implement : {"New", "Old", "Default"}) {
            SCOPED_TRACE(implement);
            const bool deleted = c.deleted && qstrcmp(c.deleted, implement) == 0;
            EXPECT_EQ(Exists(QStringLiteral("Implements"), QString::fromLatin1(implement)), !deleted);
        }
        EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QString::fromLatin1(c.activeAfter));
        EXPECT_EQ(m_Controller.IsRestartRequired(), c.restart);
        EXPECT_EQ(cancelled.count(), 1);
    }
}

// A self-propelled sprayer's implement comes with its vehicle: the new vehicle goes too
// and the vehicle before comes back, unless it is the one to keep.
TEST_F(TECUSetupWizardDriveTest, AnAbortedSelfPropelledSprayerDropsItsNewVehicle)
{
    // The first row deletes because Sprayer 2 is neither the vehicle to come back to nor Default;
    // the other two rows each break one of these conditions.
    const struct
    {
        const char *name;
        const char *active;
        const char *previous;
        bool deleted;
    } cases[] = {
        {"a new sprayer", "Sprayer 2", "Tractor", true},
        {"the vehicle to come back to", "Tractor", "Tractor", false},
        {"the default vehicle", "Default", "Tractor", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MakeProfile(QStringLiteral("Vehicles"), QStringLiteral("Sprayer 2"));
        TSystemSettingsProxy().SetActiveVehicle(QString::fromLatin1(c.active));
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("New"));
        SetParam(12717, QString::fromLatin1(c.previous));
        SetParam(12716, QStringLiteral("Old"));
        SetParam(12917, 4);
        SetParam(6579, 2);
        m_Controller.m_configurationRefreshPending = false;
        TECUSetupWizard &wizard = Open();
        QSignalSpy cancelled(&wizard, &W::ECUSetupWizardCancelled);
        Abort(wizard);
        EXPECT_EQ(Exists(QStringLiteral("Vehicles"), QString::fromLatin1(c.active)), !c.deleted);
        // Tractor has to survive in the second row too, where it is both the active vehicle and
        // the previous one.
        EXPECT_TRUE(Exists(QStringLiteral("Vehicles"), QStringLiteral("Tractor")));
        EXPECT_TRUE(Exists(QStringLiteral("Implements"), QStringLiteral("New"))) << "only the vehicle's";
        EXPECT_EQ(TSystemSettingsProxy().GetActiveVehicle(), QStringLiteral("Tractor"));
        EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Old"));
        // 6579 is 2, as in the implement case that loads without a restart, yet the three rows
        // here expect one, even where Tractor is active before and after.
        EXPECT_TRUE(m_Controller.IsRestartRequired());
        EXPECT_EQ(cancelled.count(), 1);
    }
}

// Nothing of an edit is written before OK: an abort only closes the wizard.
TEST_F(TECUSetupWizardDriveTest, AnAbortedEditChangesNothing)
{
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Drill"));
    m_Config.SetProfilePath(TConfigManager::ImplementProfile, Profile(QStringLiteral("Implements"), "Drill"));
    SetParam(6564, 4);
    SetParam(6565, 3);
    SetParam(6571, 2);
    // Old is named as the implement to come back to, so an edit that took the way of an aborted
    // new set-up would show as a changed active implement.
    SetParam(12716, QStringLiteral("Old"));
    SetParam(6579, 0);
    const auto held = [this] {
        QFile file(Profile(QStringLiteral("Implements"), "Drill"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Taken after the parameters are set and before the wizard opens, so a write by opening shows
    // as well as one by aborting.
    const QByteArray before = held();
    TECUSetupWizard &wizard = Open(true);
    QSignalSpy cancelled(&wizard, &W::ECUSetupWizardCancelled);
    Abort(wizard);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_EQ(held(), before) << "the profile is not stored";
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Drill"));
    EXPECT_TRUE(Exists(QStringLiteral("Implements"), QStringLiteral("Drill")));
    EXPECT_FALSE(m_Controller.IsRestartRequired());
}

// The active seeder extended by its buttons: down force, then a third tank before the
// FLEX tank.
TEST_F(TECUSetupWizardDriveTest, AnEditedSeederGetsItsNewTankDownForceAndGroupings)
{
    // The tank parameters run by offset: 6816 type, 6825 name, 6852 drive and 6888 FLEX capacity,
    // plus the tank's index. The count 6571 includes the FLEX tank, so 3 means Wheat, Oats and
    // FLEX, with the capacity at 6888 + 2 = 6890.
    const QString profile = ActivateDrill({
        {6580, 0}, {6564, 4}, {6565, 3}, {6568, 0}, {6571, 3}, {9578, true}, {6572, 2}, {6433, 0}, {6434, 1},
        {6816, 6}, {6817, 6}, {6818, 6}, {6825, "Wheat"}, {6826, "Oats"}, {6827, "FLEX"}, {6890, 1500.0},
        {6852, 0}, {6853, 1}, {9514, "1/2/3/"}, {9515, "3/1/"}, {9516, ""}, {9517, "2/"}, {9534, "1/"},
    });

    TECUSetupWizard &wizard = Open(true);
    ASSERT_EQ(wizard.GetStepIndex(), W::AddDownForceStep);
    EXPECT_EQ(wizard.GetProgress(), 0.0f);
    Row(1)->SetNumericalValue(1);
    wizard.GetControlButton(W::NextButton)->click();
    ASSERT_EQ(wizard.GetStepIndex(), W::TanksStep);
    // Three moves lead to the end, and the share is cut to a whole number: 1/3 gives 33 and 2/3
    // gives 66, not 67.
    EXPECT_EQ(wizard.GetProgress(), 33.0f);
    EXPECT_TRUE(wizard.GetControlButton(W::BackButton)->isEnabled()) << "back to the down force";
    // The answer leaves FLEX out: 2 tanks become 3, and with FLEX 4 are stored. A click on a
    // disabled button does nothing in Qt, so the step reached next also shows that Next was
    // usable.
    Row(1)->SetNumericalValue(3);
    wizard.GetControlButton(W::NextButton)->click();
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    EXPECT_EQ(wizard.GetProgress(), 66.0f);
    wizard.GetControlButton(W::NextButton)->click();
    ASSERT_EQ(wizard.GetStepIndex(), W::SaveConfigurationStep) << wizard.GetInvalidSettingsDialog()->GetMessage().toStdString();
    EXPECT_EQ(wizard.GetProgress(), 100.0f);
    ASSERT_FALSE(wizard.GetOkButton()->isHidden());
    wizard.GetOkButton()->click();

    EXPECT_FALSE(wizard.isVisible());
    // The counts and the down-force boom go straight into the profile file; the rest
    // through the configuration.
    auto stored = [&](int id) { return m_Config.GetParamFromFile(EParamID(id), profile); };
    EXPECT_EQ(stored(6571).toUInt(), 4u);
    EXPECT_EQ(stored(9182).toUInt(), 4u);
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Wheat")) << "a tank it had keeps its settings";
    EXPECT_EQ(Param(6852).toInt(), 0);
    // The new tank takes index 2, which was FLEX, so the FLEX name and capacity have to move on to
    // index 3: 6825 + 3 = 6828 and 6888 + 3 = 6891.
    EXPECT_EQ(Param(6827).toString(), QStringLiteral("Tank 3"));
    EXPECT_EQ(Param(6816 + 2).toInt(), 6);
    EXPECT_EQ(Param(6828).toString(), QStringLiteral("FLEX")) << "the FLEX tank is last";
    EXPECT_EQ(Param(6816 + 3).toInt(), 6);
    EXPECT_EQ(Param(6888 + 3).toDouble(), 1500.0);
    EXPECT_NE(Param(6888 + 2).toDouble(), 1500.0) << "the new tank has no FLEX capacity";
    EXPECT_EQ(Param(6852 + 3).toInt(), -1) << "the FLEX tank has no drive";
    // FLEX changes its number from 3 to 4 and the new tank 3 joins, so 3/1/ turns to 4/1/3. A
    // grouping without FLEX just gains the tank: 1/ becomes 1/3.
    EXPECT_EQ(Param(9514).toString(), QStringLiteral("1/2/3/4"));
    EXPECT_EQ(Param(9515).toString(), QStringLiteral("4/1/3"));
    EXPECT_EQ(Param(9516).toString(), QString());
    EXPECT_EQ(Param(9517).toString(), QStringLiteral("2/")) << "past the first empty grouping";
    EXPECT_EQ(Param(9534).toString(), QStringLiteral("1/3"));
    EXPECT_EQ(stored(6572).toInt(), 3);
    EXPECT_EQ(stored(62).toString(), QStringLiteral("Down Force"));
    // Index 2 is the boom added behind the two that were there. The next test gives the same type
    // 3 to a seeder that already has its drill-control boom.
    EXPECT_EQ(stored(6433 + 2).toInt(), 3);
    EXPECT_EQ(stored(6439 + 2).toInt(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(6851)).toInt(), 2) << "the drill-control boom";
    EXPECT_TRUE(m_Controller.IsRestartRequired());
}

// One tank without FLEX: no grouping to extend, the default one is written; an
// implement that has its drill-control boom gets no second.
TEST_F(TECUSetupWizardDriveTest, AnEditedSeederOfOneTankGetsTheDefaultGrouping)
{
    // Type 3 at 6434 marks the drill-control boom as present, so the wizard begins at the tanks
    // and leaves the boom count at 2.
    const QString profile = ActivateDrill({
        {6580, 0}, {6564, 4}, {6565, 3}, {6568, 0}, {6571, 1}, {9578, false}, {6572, 2}, {6433, 0},
        {6434, 3}, {6816, 6}, {6825, "Wheat"}, {6852, 0}, {9514, "1/"}, {9534, "1/"},
    });

    TECUSetupWizard &wizard = Open(true);
    ASSERT_EQ(wizard.GetStepIndex(), W::TanksStep) << "no down force to add";
    EXPECT_FALSE(wizard.GetControlButton(W::BackButton)->isEnabled());
    EXPECT_FALSE(wizard.GetControlButton(W::NextButton)->isEnabled()) << "nothing added yet";
    Row(1)->SetNumericalValue(2);
    // Calls the handler of a changed value directly, so that the step weighs the new count and
    // Next is usable before it is clicked.
    wizard.OnPropertyWidgetValueChanged();
    EXPECT_TRUE(wizard.GetControlButton(W::NextButton)->isEnabled());
    wizard.GetControlButton(W::NextButton)->click();
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    EXPECT_EQ(wizard.GetProgress(), 50.0f);
    wizard.GetControlButton(W::NextButton)->click();
    ASSERT_EQ(wizard.GetStepIndex(), W::SaveConfigurationStep) << wizard.GetInvalidSettingsDialog()->GetMessage().toStdString();
    wizard.GetOkButton()->click();

    auto stored = [&](int id) { return m_Config.GetParamFromFile(EParamID(id), profile); };
    EXPECT_EQ(stored(6571).toUInt(), 2u);
    // The default list closes with a slash, 1/2/, whereas extending 1/ by tank 2 gives 1/2 in the
    // flow tests.
    EXPECT_EQ(Param(9514).toString(), QStringLiteral("1/2/"));
    EXPECT_EQ(Param(9524).toString(), QStringLiteral("Default Grouping"));
    EXPECT_EQ(Param(9534).toString(), QStringLiteral("1/")) << "not extended";
    EXPECT_EQ(stored(6572).toInt(), 2) << "no second drill-control boom";
    EXPECT_EQ(Param(6572).toInt(), 2);
}

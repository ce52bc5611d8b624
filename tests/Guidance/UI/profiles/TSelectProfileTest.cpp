/*
 * Exercises the page on which a vehicle or implement profile is chosen, copied or imported from a
 * USB drive. Profiles are real folders with settings files in a temporary internal drive, and the
 * USB drive is a media/usb folder below a temporary system root. The short tests open the page,
 * choose an entry, touch OK and look at which dialog shows. The two long ones play tables of
 * touches and drive changes, check the state after each step, and compare the active implement and
 * the files at the end. An import goes on after the touch that starts it, so those steps wait for
 * its end.
 */
#include "TSelectProfile.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFileChooser.h"
#include "TFixedFeatures.h"
#include "TGPSAPI.h"
#include "TMessageDialog.h"
#include "TNewFile.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TRestartWarningMessage.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TIdleSteeringLink.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The implement logic's view of the profiles: every profile fits the console unless the
// test says otherwise.
class TCheckingFeatures : public TFeatureManager
{
public:
    using TFeatureManager::TFeatureManager;
};

// A steering link that wants a receiver restart for every other profile, and the receiver
// that notes its restarts.
class TRestartingSteering : public TIdleSteeringLink
{
public:
    // Answers from the flag whatever profile is asked about, so a test can switch the answer
    // between two cases.
    bool IsResetRequiredForProfile(const QString &) const override { return restart; }
    bool IsProfileChangeAllowed() const override { return changeAllowed; }
    // By default a restart is wanted and a vehicle change is allowed; tests set the flags
    // directly, and the next query sees the new value.
    bool restart = true;
    bool changeAllowed = true;
};

// Set as the controller's m_gpsAPI by the vehicle test. Corrections are accepted and ignored,
// since only the resets matter there.
class TResettableReceiver : public QObject, public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    void ResetReceiver(int kind, double first, double second) override
    {
        // Each reset becomes one string, so that its kind and both values are compared together:
        // 3, -1 and -1 give "3,-1,-1".
        resets << QStringLiteral("%1,%2,%3").arg(kind).arg(first).arg(second);
    }
    QStringList resets;
};

// Turns a temporary folder into the internal drive and makes the fixture's own configuration and
// features the global ones while a test runs. Tests write files with Profile, open a page with
// Open, and then choose and touch through the helpers.
class SelectProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        m_PreviousDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        // Points the page at the folder that Profile writes to.
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        m_Controller.m_featureManager = &m_Features;
        SetAppFeatures(&m_AppFeatures);
    }
    void TearDown() override
    {
        // The page is destroyed while the globals still point to living objects; only then are
        // they cleared, as what they point to are members that go with the fixture.
        m_Page.reset();
        SetAppFeatures(nullptr);
        m_Controller.m_featureManager = nullptr;
        ConfigManager = nullptr;
        qputenv("AGTERM_INTERNAL_DRIVE", m_PreviousDrive);
        // The active implement is held outside the fixture, so without this the next test would
        // start with the name of a profile whose folder is gone.
        TSystemSettingsProxy().SetActiveImplement(QString());
    }
    // A profile folder with its settings file holding the parameters.
    QString Profile(const QString &kindFolder, const QString &name, const QMap<int, QVariant> &params)
    {
        // The folder and the file share the profile's name: Boom lies in Boom/Boom.ini below the
        // folder of its kind.
        const QString folder = m_Drive.path() + QLatin1Char('/') + kindFolder + QLatin1Char('/') + name;
        // This has to be an EXPECT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QLatin1Char('/') + name + TSystemSettings::IniExtension;
        // An existing file is emptied here, so writing a profile again leaves only the parameters
        // given this time. The loops over cases rely on that.
        QFile(file).open(QIODevice::WriteOnly);
        for (auto it = params.begin(); it != params.end(); ++it)
            m_Config.SetParamInFile(EParamID(it.key()), it.value(), file);
        // The path returned is the one tests compare with GetSelectedProfileFile.
        return file;
    }
    TSelectProfile &Open(int type)
    {
        // The new page is built before the old one is destroyed, and any reference from an earlier
        // call is dead from here on.
        m_Page = std::make_unique<TSelectProfile>(nullptr);
        // The type decides which kind's folder is listed, so it is set before the page is shown
        // and the list read.
        m_Page->SetProfileType(type);
        m_Page->ShowWindow(true);
        m_Page->GetFileChooser()->RefreshList();
        return *m_Page;
    }
    void Choose(const QString &name)
    {
        m_Page->GetFileChooser()->SelectItem(name, true);
        // Catches a name that isn't in the list. The assertion leaves this helper only, and the
        // test itself goes on.
        ASSERT_EQ(m_Page->GetFileChooser()->GetSelectedItem(), name);
    }
    // Touched where the operator sees it: in the internal list, or in the drive's.
    void ChooseShown(const QString &name, bool onDrive)
    {
        TFileChooser *chooser = m_Page->GetFileChooser();
        // The chooser is itself the internal list, and its importer is the list of the USB drive.
        TFileListControl *list = onDrive ? chooser->GetFileImporter() : chooser;
        // A script may touch only the list on screen, so a page showing the wrong view fails here.
        ASSERT_EQ(chooser->GetShownList(), list);
        // Read again so that files written or removed since the last reading are taken into
        // account.
        list->RefreshList();
        if (onDrive)
            list->SelectItem(name, true);
        else
            Choose(name);
    }
    // A button that may start an import from the drive, and the import's end.
    void TouchAndWait(QAbstractButton *button)
    {
        button->click();
        // The click may return with an import still under way. When none was started, the
        // condition holds at once and nothing is waited for.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_Page->GetFileChooser()->IsImporting(); }));
        // Delivers what is still queued when the import ends, so that the caller sees the page
        // after its follow-up work.
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_Drive;
    QByteArray m_PreviousDrive;
    // An import from the stick copies only into the room the console's drive keeps free: the
    // drive has a test console's room, not what the host's disk holds (none when that is full).
    const TestSupport::DriveSpaceGuard m_Space;
    // Comes before m_Features, which is built with its address.
    TConfigManager m_Config;
    TVerdaController m_Controller;
    TCheckingFeatures m_Features {&m_Config, nullptr, nullptr, nullptr};
    TFixedFeatures m_AppFeatures {{0, 2, 78}};
    // Declared last and therefore destroyed first; TearDown has normally emptied it already.
    std::unique_ptr<TSelectProfile> m_Page;
};

TEST_F(SelectProfileTest, TheChooserListsTheProfilesOfItsKind)
{
    Profile(TSystemSettings::VehiclesFolder, QStringLiteral("Tractor"), {});
    Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Sprayer"), {});
    TSelectProfile &vehicles = Open(TSelectProfile::VehicleProfiles);
    EXPECT_EQ(vehicles.windowTitle(), QStringLiteral("Select Vehicle"));
    // Each folder holds one profile, so a list that mixed the kinds would count two.
    ASSERT_EQ(vehicles.GetFileChooser()->GetItemCount(), 1);
    EXPECT_EQ(vehicles.GetFileChooser()->GetItemText(0), QStringLiteral("Tractor"));
    // This destroys the vehicle page, so the reference vehicles can't be used any more.
    TSelectProfile &implements = Open(TSelectProfile::ImplementProfiles);
    EXPECT_EQ(implements.windowTitle(), QStringLiteral("Select Implement"));
    ASSERT_EQ(implements.GetFileChooser()->GetItemCount(), 1);
    EXPECT_EQ(implements.GetFileChooser()->GetItemText(0), QStringLiteral("Sprayer"));
}

TEST_F(SelectProfileTest, AnImplementProfileIsRefusedByTheFirstCheckItFails)
{
    enum EDialog
    {
        None,
        SelfPropelled,
        NotPermitted,
    };
    // The first row would fail two checks, as its type 4 is refused and so, by the second row, is
    // its controller 4. Only the self-propelled dialog may show, which pins down the order of the
    // checks. The last row passes them all.
    const struct
    {
        int implementType;
        int controller;
        EDialog refusal;
        const char *text;
    } cases[] = {
        {4, 4, SelfPropelled, nullptr},
        {0, 4, NotPermitted, "To use this implement, please enable the Raven in the Kinlets Feature setup screen."},
        {0, 14, NotPermitted,
         "To use this implement, please enable Water Conservation in the Implement Feature setup screen."},
        {0, 17, NotPermitted,
         "To use this implement, please enable Yield Monitoring in the Implement Feature setup screen."},
        {0, 2, None, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.controller);
        // The same profile is rewritten in each pass, so the cases differ only in its two
        // parameters.
        Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Candidate"),
                {{0, c.implementType}, {6565, c.controller}});
        m_Config.SetParam(EParamID(6565), 2, false);
        TSelectProfile &page = Open(TSelectProfile::ImplementProfiles);
        Choose(QStringLiteral("Candidate"));
        page.OnOk();
        EXPECT_EQ(page.GetSelfPropelledDialog()->isVisible(), c.refusal == SelfPropelled);
        EXPECT_EQ(page.GetNotPermittedDialog()->isVisible(), c.refusal == NotPermitted);
        // The text is null in the rows that don't expect the dialog with a message.
        if (c.text) {
            EXPECT_EQ(page.GetNotPermittedDialog()->GetMessage(), QString::fromLatin1(c.text));
        }
        EXPECT_FALSE(page.GetRestartWarning()->isVisible()) << "no implement controller before or after";
        // Closed by hand, so that a refusal from this case isn't left on screen for the next.
        page.GetSelfPropelledDialog()->hide();
        page.GetNotPermittedDialog()->hide();
    }
}

TEST_F(SelectProfileTest, ChangingTheImplementControllerAsksForTheRestartFirst)
{
    // The profile asks for controller 1 while the console is set to 2, and this difference is what
    // calls for the warning.
    const QString file = Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Boom"), {{6565, 1}});
    m_Config.SetParam(EParamID(6565), 2, false);
    TSelectProfile &page = Open(TSelectProfile::ImplementProfiles);
    Choose(QStringLiteral("Boom"));
    page.OnOk();
    EXPECT_TRUE(page.GetRestartWarning()->isVisible());
    // The choice is already known while the warning is up, although nothing has been loaded yet.
    EXPECT_EQ(page.GetSelectedProfileFile(), file);
    page.GetRestartWarning()->hide();

    // The active implement again: no checks, no warning.
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom"));
    // The file still says 1 and the console 2, so it is the active name alone that keeps the
    // warning away this time.
    page.OnOk();
    EXPECT_FALSE(page.GetRestartWarning()->isVisible());
}

// A drive that comes or goes re-reads the list of profiles: the one the operator chose
// stays chosen, so that OK asks for the restart instead of doing nothing; one that is gone
// meanwhile is chosen no more.
TEST_F(SelectProfileTest, TheChosenProfileStaysChosenWhenADriveComesOrGoes)
{
    const QString boom = Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Boom"), {{6565, 1}});
    // A second profile to be the active one, so that choosing Boom is a change and its controller
    // 1 against the console's 2 raises the warning.
    Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Active"), {{6565, 1}});
    m_Config.SetParam(EParamID(6565), 2, false);
    const struct
    {
        const char *what;
        bool drivePresent;
        bool fromUSBView;
        bool chosenRemoved;
    } cases[] = {
        {"a drive plugged in", true, false, false},
        {"the drive pulled out", false, false, false},
        {"the drive pulled out while the USB view shows", false, true, false},
        {"the chosen profile removed, then the drive pulled out", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so that Boom is in place whatever an earlier one removed.
        Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Boom"), {{6565, 1}});
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Active"));
        TSelectProfile &page = Open(TSelectProfile::ImplementProfiles);
        Choose(QStringLiteral("Boom"));
        if (c.fromUSBView) {
            page.GetUSBButton()->click();
            ASSERT_TRUE(page.IsUSBView());
        }
        // The folder goes without the page being told, so only the re-reading at the drive's
        // change can find out.
        if (c.chosenRemoved)
            ASSERT_TRUE(QDir(QFileInfo(boom).path()).removeRecursively());
        page.OnUSBInsert(c.drivePresent);
        // Fails only when the USB view is still up with no drive; with a drive present either view
        // is accepted.
        EXPECT_FALSE(page.IsUSBView() && !c.drivePresent);
        const QString chosen = c.chosenRemoved ? QString() : QStringLiteral("Boom");
        // The selection is checked before OK, so a lost choice shows up here and not only as a
        // missing warning.
        EXPECT_EQ(page.GetFileChooser()->GetSelectedItem(), chosen);
        page.OnOk();
        // With the profile gone nothing is chosen, and OK then has nothing to ask a restart for.
        EXPECT_EQ(page.GetRestartWarning()->isVisible(), !c.chosenRemoved);
        if (!c.chosenRemoved)
            EXPECT_EQ(page.GetSelectedProfileFile(), boom);
        page.GetRestartWarning()->hide();
    }
}

TEST_F(SelectProfileTest, ACopyIsProposedUnderTheNameWithCopyAppended)
{
    Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Sprayer"), {{6565, 2}});
    // Equal to the profile's own controller, so no question about a restart plays a part in
    // copying.
    m_Config.SetParam(EParamID(6565), 2, false);
    // The name entry is registered under its id for this test alone and removed at the end, since
    // the fixture knows nothing of it.
    TScreenNavigator::AddScreen<TNewFile>(29, nullptr);
    auto *newFile = qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(29));
    ASSERT_NE(newFile, nullptr);
    TSelectProfile &page = Open(TSelectProfile::ImplementProfiles);
    Choose(QStringLiteral("Sprayer"));
    page.OnNewAsCopy();
    EXPECT_TRUE(newFile->isVisible());
    EXPECT_EQ(newFile->GetFileType(), TNewFile::ImplementCopyKind);
    // The name offered is the chosen one with a suffix: Sprayer becomes Sprayer_Copy.
    EXPECT_EQ(newFile->GetNameRow()->GetPropertyValue(), QStringLiteral("Sprayer_Copy"));
    newFile->hide();
    TScreenNavigator::RemoveScreen(29);
}

TEST_F(SelectProfileTest, TheCopyButtonFollowsASelectionExceptOnTheSmallScreen)
{
    Profile(TSystemSettings::VehiclesFolder, QStringLiteral("Tractor"), {});
    // The height is a global shared with other tests, so it is saved here and put back below. Only
    // EXPECT checks stand in between, which means that a failing one doesn't skip the restoring.
    const int height = SCREEN_HEIGHT;
    for (int screen : {480, 272}) {
        // Set before the page is built, so that its construction and the later selection go by the
        // same height.
        SCREEN_HEIGHT = screen;
        TSelectProfile &page = Open(TSelectProfile::VehicleProfiles);
        EXPECT_FALSE(page.GetNewAsCopyButton()->isVisible());
        // Row 0 is the only profile. The handler is called directly: at height 480 the button then
        // appears, while at 272 it stays hidden despite the selection.
        page.OnProfileSelected(0);
        EXPECT_EQ(page.GetNewAsCopyButton()->isVisible(), screen != 272) << screen;
    }
    SCREEN_HEIGHT = height;
}

TEST_F(SelectProfileTest, AVehicleChangeNamesBothRestartsAndResetsTheReceiverOnOk)
{
    TRestartingSteering steering;
    TResettableReceiver receiver;
    // The controller only borrows the two stubs, which are locals of this test.
    m_Controller.m_steeringAPI = &steering;
    m_Controller.m_gpsAPI = &receiver;
    Profile(TSystemSettings::VehiclesFolder, QStringLiteral("Sprayer"), {{12917, 4}});
    Profile(TSystemSettings::VehiclesFolder, QStringLiteral("Tractor"), {{12917, 0}});
    m_Config.SetParam(EParamID(6565), 0, false);
    const struct
    {
        const char *vehicle;
        bool steeringRestart;
        // The reasons as the page lists them, in order; an empty list also means that no dialog
        // may open.
        QList<int> reasons;
    } cases[] = {
        {"Sprayer", true, {0, 1}},
        {"Tractor", true, {0, 1}},
        {"Tractor", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vehicle);
        steering.restart = c.steeringRestart;
        // The console has type 4 where a warning is expected and 0 otherwise. Tractor thus goes
        // from 4 to 0 in the second row and from 0 to 0 in the third, while Sprayer keeps type 4
        // in the first row and still gets both reasons.
        m_Config.SetParam(EParamID(12917), c.reasons.isEmpty() ? 0 : 4, false);
        TSelectProfile &page = Open(TSelectProfile::VehicleProfiles);
        Choose(QString::fromLatin1(c.vehicle));
        page.OnOk();
        EXPECT_EQ(page.GetRestartReasons(), c.reasons);
        // Gathers the warnings now on screen. The dynamic_cast goes by the C++ type and so works
        // whether or not the dialog class has Qt's own type information.
        const QList<TProfileRestartWarningDialog *> open = [] {
            QList<TProfileRestartWarningDialog *> shown;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = dynamic_cast<TProfileRestartWarningDialog *>(widget); dialog && dialog->isVisible())
                    shown << dialog;
            return shown;
        }();
        // Two reasons share a single dialog, so the operator answers once.
        ASSERT_EQ(open.size(), c.reasons.isEmpty() ? 0 : 1);
        if (!open.isEmpty()) {
            // Emptied just before OK, so that the list compared below holds this answer's reset
            // and nothing earlier.
            receiver.resets.clear();
            open.first()->OnOk();
            EXPECT_EQ(receiver.resets, QStringList{QStringLiteral("3,-1,-1")});
            EXPECT_TRUE(m_Controller.IsRestartRequired());
        }
    }
    steering.changeAllowed = false;
    TSelectProfile &page = Open(TSelectProfile::VehicleProfiles);
    // The handler is called directly, which spares the test from waiting for a timer.
    page.OnVehicleTimeout();
    EXPECT_FALSE(page.GetOkButton()->isEnabled()) << "the steering does not let the vehicle change now";
    // The stubs die at the end of this body, before TearDown destroys the page, so the controller
    // has to let go of them here.
    m_Controller.m_steeringAPI = nullptr;
    m_Controller.m_gpsAPI = nullptr;
}

TEST_F(SelectProfileTest, AProfileImportedFromUSBIsCopiedAndLoaded)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Declared after the folder it points to, so the guard ends before that folder is deleted.
    const TestSupport::SystemRootGuard sysroot(root.path());
    const QString usb = root.path() + QStringLiteral("/media/usb/") + TSystemSettings::ImplementsFolder;
    ASSERT_TRUE(QDir().mkpath(usb + QStringLiteral("/Spreader")));
    QFile(usb + QStringLiteral("/Spreader/Spreader") + TSystemSettings::IniExtension).open(QIODevice::WriteOnly);
    // A link next to the real file: both lie in the profile's folder, but only the real one may
    // arrive on the console.
    ASSERT_TRUE(QFile::link(usb + QStringLiteral("/Spreader/Spreader.ini"), usb + QStringLiteral("/Spreader/Linked.ini")));
    m_Config.SetParam(EParamID(6565), 2, false);
    TSelectProfile &page = Open(TSelectProfile::ImplementProfiles);
    page.GetUSBButton()->click();
    ASSERT_TRUE(page.IsUSBView());
    TFileListControl *importer = page.GetFileChooser()->GetFileImporter();
    importer->RefreshList();
    // Chosen in the importer, the drive's list, because OK acts on the list of the view that is
    // showing.
    importer->SelectItem(QStringLiteral("Spreader"), true);
    page.OnOk();
    // OK merely starts the copying, so the files can't be looked for until the import has ended.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !page.GetFileChooser()->IsImporting(); }));
    const QString copied = m_Drive.path() + QLatin1Char('/') + TSystemSettings::ImplementsFolder + QStringLiteral("/Spreader");
    EXPECT_TRUE(QFileInfo(copied + QStringLiteral("/Spreader.ini")).isFile());
    EXPECT_FALSE(QFileInfo(copied + QStringLiteral("/Linked.ini")).exists()) << "links are not followed";
    // The page goes on with the console's copy and no longer refers to the file on the drive.
    EXPECT_EQ(page.GetSelectedProfileFile(), copied + QStringLiteral("/Spreader.ini"));
}

TEST_F(SelectProfileTest, TheUSBViewTogglesAndEndsWithTheDrive)
{
    TSelectProfile &page = Open(TSelectProfile::VehicleProfiles);
    page.GetUSBButton()->click();
    EXPECT_TRUE(page.IsUSBView());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Select Vehicle (USB)"));
    page.GetUSBButton()->click();
    EXPECT_FALSE(page.IsUSBView());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Select Vehicle"));
    // Opens the USB view a third time, so that it is the drive's going, and not another touch,
    // that closes it.
    page.GetUSBButton()->click();
    page.OnUSBInsert(false);
    EXPECT_FALSE(page.IsUSBView());
    EXPECT_FALSE(page.GetUSBButton()->isEnabled());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Select Vehicle"));
}

// The chooser's view is one state, whatever the order of the operator's touches and of
// drives coming and going: the title, the USB button and the list shown agree, OK acts on
// the entry chosen in the list shown, a profile comes from the USB drive only when OK is
// touched in its view, and one of a name the console already holds replaces it only after
// a Yes. Boom is active; Sprayer loads without a restart, X (on the drive, and where the
// case says so already on the console with another rate) asks for one.
TEST_F(SelectProfileTest, TheViewShownIsTheOneOkActsOnInEveryOrderOfChoicesAndDrives)
{
    // The vocabulary of the scripts below: each value stands for one touch or one drive change,
    // played by the switch further down.
    enum EStep
    {
        Plug,       // a USB drive holding X plugged in
        Pull,       // the drive pulled out
        USB,        // the USB button touched
        Sprayer,    // Sprayer touched in the internal list
        InternalX,  // X touched in the internal list
        StickX,     // X touched in the USB drive's list
        Ok,
        Yes,        // of the question whether X is replaced
        No,
        Restart,    // OK of the restart warning
        Cancel,     // Cancel of the restart warning
    };
    // The two values of parameter 6571 mark where an X came from, so the value read at the end
    // tells a kept X from a replaced one.
    constexpr int Unchanged = 1;
    constexpr int FromStick = 7;
    // The scripts also show where the page stands after a step. In "imported twice" the first Ok
    // imports X and returns to the internal list, so USB opens the drive's list again. The second
    // Ok finds X on the console and asks; No keeps the USB view, so the next USB leaves it, and
    // Sprayer loads. That makes one import, with the drive's X on the console although it was
    // never active.
    const struct
    {
        const char *what;
        bool xOnConsole;
        std::vector<EStep> steps;
        // Boom, the implement active at the start, remains in the rows where nothing gets loaded.
        const char *active;
        int imports;
        int xRate; // X's rate on the console, 0 when it has no X
    } cases[] = {
        {"imported, the restart refused, then another chosen", false,
         {Plug, USB, StickX, Ok, Cancel, Sprayer, Ok}, "Sprayer", 1, FromStick},
        {"imported and loaded", false, {Plug, USB, StickX, Ok, Restart}, "X", 1, FromStick},
        {"chosen internally, then imported", false, {Plug, Sprayer, USB, StickX, Ok, Restart}, "X", 1, FromStick},
        {"the USB view left again before OK", false, {Plug, USB, StickX, USB, Sprayer, Ok}, "Sprayer", 0, 0},
        {"the drive pulled out in the USB view", false, {Plug, USB, StickX, Pull, Sprayer, Ok}, "Sprayer", 0, 0},
        {"a drive pulled out and plugged in again", false, {Plug, USB, Pull, Plug, Sprayer, Ok}, "Sprayer", 0, 0},
        {"OK in the USB view with nothing chosen there", false, {Plug, Sprayer, USB, Ok}, "Boom", 0, 0},
        {"imported twice: the second asks", false,
         {Plug, USB, StickX, Ok, Cancel, USB, StickX, Ok, No, USB, Sprayer, Ok}, "Sprayer", 1, FromStick},
        {"the console's X kept at No", true, {Plug, USB, StickX, Ok, No, USB, InternalX, Ok, Restart}, "X", 0,
         Unchanged},
        {"the console's X replaced at Yes", true, {Plug, USB, StickX, Ok, Yes, Restart}, "X", 1, FromStick},
        {"the drive pulled out while the question is up", true, {Plug, USB, StickX, Ok, Pull}, "Boom", 0, Unchanged},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const TestSupport::SystemRootGuard sysroot(root.path());
    const QString stick = root.path() + QStringLiteral("/media/usb");
    const QString internalX = m_Drive.path() + QLatin1Char('/') + TSystemSettings::ImplementsFolder
                              + QStringLiteral("/X/X") + TSystemSettings::IniExtension;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The console's setting first: it goes to the profile loaded last, an X gone next.
        m_Config.SetParam(EParamID(6565), 2, false);
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom"));
        // Clears the drive and the console's X of the case before; an X left behind would raise
        // the question of replacing it where none is expected.
        QDir(stick).removeRecursively();
        QDir(QFileInfo(internalX).path()).removeRecursively();
        // Boom and Sprayer have the console's own controller 2 and load without a question. X has
        // 0, on the console as on the drive, and so asks for the restart.
        Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Boom"), {{6565, 2}});
        Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Sprayer"), {{6565, 2}});
        if (c.xOnConsole)
            Profile(TSystemSettings::ImplementsFolder, QStringLiteral("X"), {{6565, 0}, {6571, Unchanged}});
        TSelectProfile &page = Open(TSelectProfile::ImplementProfiles);
        TFileChooser *chooser = page.GetFileChooser();
        int imports = 0;
        // Connected anew in each case, because each one has a page and a chooser of its own.
        QObject::connect(chooser, &TFileChooser::ImportFinished, chooser, [&] { ++imports; });
        // Follows what the page was last told about the drive, to be compared with the USB button
        // after each step.
        bool drive = false;
        // Every script starts from a page that knows there is no drive.
        page.OnUSBInsert(false);
        for (size_t index = 0; index < c.steps.size(); ++index) {
            const EStep step = c.steps[index];
            // The text is put together before the step runs, so the imports and the active
            // implement shown are those the step began with.
            SCOPED_TRACE(testing::Message() << "step " << index << ", imports " << imports << ", active "
                                            << TSystemSettingsProxy().GetActiveImplement().toStdString());
            switch (step) {
            // The braces are needed because a switch may not jump past the initialised locals of
            // this case.
            case Plug: {
                const QString x = stick + QLatin1Char('/') + TSystemSettings::ImplementsFolder + QStringLiteral("/X");
                ASSERT_TRUE(QDir().mkpath(x));
                const QString file = x + QStringLiteral("/X") + TSystemSettings::IniExtension;
                QFile(file).open(QIODevice::WriteOnly);
                m_Config.SetParamInFile(EParamID(6565), 0, file);
                m_Config.SetParamInFile(EParamID(6571), FromStick, file);
                drive = true;
                // The page is told only once the files lie there, so its first look at the drive
                // finds X.
                page.OnUSBInsert(true);
                break;
            }
            case Pull:
                // The files disappear first and the page hears of it afterwards, so it can't fall
                // back on reading the drive once more.
                ASSERT_TRUE(QDir(stick).removeRecursively());
                drive = false;
                page.OnUSBInsert(false);
                break;
            case USB:
                page.GetUSBButton()->click();
                break;
            case Sprayer:
            case InternalX:
                ChooseShown(step == Sprayer ? QStringLiteral("Sprayer") : QStringLiteral("X"), false);
                break;
            case StickX:
                ChooseShown(QStringLiteral("X"), true);
                break;
            case Ok:
                // In the USB view this may start an import, which is waited for; in the internal
                // view it returns as soon as the touch is handled.
                TouchAndWait(page.GetOkButton());
                break;
            case Yes:
            case No:
                // An answer makes sense only to a question on screen, so a script that expects one
                // too many stops here.
                ASSERT_TRUE(page.GetReplaceDialog()->isVisible());
                // Yes starts the import that Ok had held back, hence the wait; after No there is
                // nothing to wait for.
                TouchAndWait(page.GetReplaceDialog()->GetAnswerButton(step == Yes ? TMessageDialog::YesButton
                                                                                  : TMessageDialog::NoButton));
                break;
            case Restart:
            case Cancel:
                ASSERT_TRUE(page.GetRestartWarning()->isVisible());
                // Called without waiting, since any import was over before the warning could be
                // answered.
                if (step == Restart)
                    page.GetRestartWarning()->OnOk();
                else
                    page.GetRestartWarning()->OnCancel();
                break;
            }
            // One state, shown: the title, the list on screen and the USB button agree.
            const bool usb = page.IsUSBView();
            EXPECT_EQ(page.windowTitle(), usb ? QStringLiteral("Select Implement (USB)") : QStringLiteral("Select Implement"));
            EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("ViewTitle"))->text(), page.windowTitle());
            // QRect's bottom is its last row inside, so adding 1 gives the first row below: a
            // title from 0 to 39 puts the panel at 40.
            EXPECT_EQ(chooser->GetSecondPanel()->geometry().top(), page.findChild<QLabel *>(QStringLiteral("ViewTitle"))->geometry().bottom() + 1)
                << "the drive's list lies below the title";
            EXPECT_EQ(chooser->GetSecondPanel()->isVisible(), usb);
            EXPECT_EQ(chooser->GetShownList(), usb ? chooser->GetFileImporter() : chooser);
            // The button follows the drive alone, whichever view is showing.
            EXPECT_EQ(page.GetUSBButton()->isEnabled(), drive);
            EXPECT_FALSE(usb && !drive);
            // The question may be up only right after an Ok. A drive pulled out under it has to
            // close it too, which the last script ends on.
            EXPECT_FALSE(page.GetReplaceDialog()->isVisible() && step != Ok) << "asked without an OK";
        }
        EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QString::fromLatin1(c.active));
        EXPECT_EQ(imports, c.imports);
        // A rate of 0 in the table means that no X may exist on the console; any other value says
        // whose X it has to be.
        if (c.xRate)
            EXPECT_EQ(m_Config.GetParamFromFile(EParamID(6571), internalX).toInt(), c.xRate);
        else
            EXPECT_FALSE(QFileInfo::exists(internalX));
        // Closes what a script left unanswered, so that it can't be taken for a dialog of the next
        // case.
        page.GetRestartWarning()->hide();
        page.GetReplaceDialog()->hide();
    }
}

// A console restarts for a new implement only after the operator's OK of the restart
// warning, and the implement it already works with, chosen again, restarts nothing; an
// import that replaced that implement's files makes it new again until it is loaded.
TEST_F(SelectProfileTest, ARestartComesOnlyAfterItsWarningAndNeverForTheActiveImplement)
{
    // The steps here work on two names at the drive: Y, which the console doesn't have, and Boom,
    // which it does and which is active.
    enum EStep
    {
        Plug,       // a USB drive holding Y and a Boom of its own plugged in
        USB,        // the USB button touched
        Boom,       // the active Boom touched in the internal list
        X,          // X touched in the internal list
        StickY,     // Y touched in the USB drive's list
        StickBoom,  // the drive's Boom touched
        Ok,
        Yes,        // of the question whether Boom is replaced
        Restart,    // OK of the restart warning
        Cancel,     // Cancel of the restart warning
    };
    // Written to parameter 6571 so that Boom's file shows at the end whether it is still the
    // console's own or the drive's.
    constexpr int OnConsole = 1;
    constexpr int FromStick = 7;
    // A script that ends in Boom, Ok must finish without a warning. Where Boom was replaced, the
    // script goes on with Restart or Cancel instead, because there the second Ok has to warn
    // again, even though the name is still that of the active implement. The restart is expected
    // just in the rows with a Restart step.
    const struct
    {
        const char *what;
        std::vector<EStep> steps;
        bool restarts;
        const char *active;
        int boomRate;
    } cases[] = {
        {"the active implement chosen again", {Boom, Ok}, false, "Boom", OnConsole},
        {"another chosen, the restart refused, then the active one", {X, Ok, Cancel, Boom, Ok}, false, "Boom", OnConsole},
        {"imported, the restart refused, then the active one", {Plug, USB, StickY, Ok, Cancel, Boom, Ok}, false, "Boom",
         OnConsole},
        {"another chosen and restarted", {X, Ok, Restart}, true, "X", OnConsole},
        {"the active one replaced at Yes and loaded", {Plug, USB, StickBoom, Ok, Yes, Restart}, true, "Boom", FromStick},
        {"the active one replaced, the restart refused, then chosen again",
         {Plug, USB, StickBoom, Ok, Yes, Cancel, Boom, Ok, Restart}, true, "Boom", FromStick},
        {"the active one replaced and refused twice", {Plug, USB, StickBoom, Ok, Yes, Cancel, Boom, Ok, Cancel}, false,
         "Boom", FromStick},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const TestSupport::SystemRootGuard sysroot(root.path());
    // Unlike in the test above, this path already includes the implements folder, so profile names
    // are appended to it directly.
    const QString stick = root.path() + QStringLiteral("/media/usb/") + TSystemSettings::ImplementsFolder;
    const QString boomFile = m_Drive.path() + QLatin1Char('/') + TSystemSettings::ImplementsFolder
                             + QStringLiteral("/Boom/Boom") + TSystemSettings::IniExtension;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A console of its own for each case, so that a restart asked for is this case's.
        auto controller = std::make_unique<TVerdaController>();
        // Given the fixture's features like the fixture's own controller, and made to give them up
        // again at the end of the pass.
        controller->m_featureManager = &m_Features;
        // Boom, the active implement, works with an ISOBUS controller; so does the console.
        QDir(root.path() + QStringLiteral("/media")).removeRecursively();
        // An earlier case may have imported Y, and with Y still on the console, Ok on the drive's
        // Y would ask about replacing it.
        QDir(m_Drive.path() + QLatin1Char('/') + TSystemSettings::ImplementsFolder + QStringLiteral("/Y")).removeRecursively();
        Profile(TSystemSettings::ImplementsFolder, QStringLiteral("Boom"), {{6565, 1}, {6571, OnConsole}});
        // Controller 2 against the console's 1 makes X an implement that needs the restart.
        Profile(TSystemSettings::ImplementsFolder, QStringLiteral("X"), {{6565, 2}});
        m_Config.SetParam(EParamID(6565), 1, false);
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom"));
        TSelectProfile &page = Open(TSelectProfile::ImplementProfiles);
        page.OnUSBInsert(false);
        bool confirmed = false;
        for (size_t index = 0; index < c.steps.size(); ++index) {
            const EStep step = c.steps[index];
            SCOPED_TRACE(testing::Message() << "step " << index);
            switch (step) {
            case Plug:
                for (const QString &name : {QStringLiteral("Y"), QStringLiteral("Boom")}) {
                    ASSERT_TRUE(QDir().mkpath(stick + QLatin1Char('/') + name));
                    const QString file = stick + QLatin1Char('/') + name + QLatin1Char('/') + name + TSystemSettings::IniExtension;
                    QFile(file).open(QIODevice::WriteOnly);
                    // Y differs from the console's controller 1 and asks for the restart as X
                    // does. The drive's Boom has 1 as well, so its restart is due to the replaced
                    // files and not to another controller.
                    m_Config.SetParamInFile(EParamID(6565), name == QStringLiteral("Y") ? 2 : 1, file);
                    m_Config.SetParamInFile(EParamID(6571), FromStick, file);
                }
                page.OnUSBInsert(true);
                break;
            case USB:
                page.GetUSBButton()->click();
                break;
            case Boom:
            case X:
                ChooseShown(step == Boom ? QStringLiteral("Boom") : QStringLiteral("X"), false);
                break;
            case StickY:
            case StickBoom:
                ChooseShown(step == StickY ? QStringLiteral("Y") : QStringLiteral("Boom"), true);
                break;
            case Ok:
                TouchAndWait(page.GetOkButton());
                break;
            case Yes:
                ASSERT_TRUE(page.GetReplaceDialog()->isVisible());
                TouchAndWait(page.GetReplaceDialog()->GetAnswerButton(TMessageDialog::YesButton));
                break;
            case Restart:
            case Cancel:
                // When no warning is there to answer, the message says which refusal came instead,
                // as three flags in the order invalid, not permitted, self-propelled, followed by
                // the file chosen.
                ASSERT_TRUE(page.GetRestartWarning()->isVisible())
                    << "no warning to answer; refused: " << page.GetInvalidProfileDialog()->isVisible()
                    << page.GetNotPermittedDialog()->isVisible() << page.GetSelfPropelledDialog()->isVisible()
                    << " chosen " << page.GetSelectedProfileFile().toStdString();
                if (step == Restart) {
                    // Set before OnOk, so that a restart requested during that call already counts
                    // as confirmed.
                    confirmed = true;
                    page.GetRestartWarning()->OnOk();
                } else {
                    page.GetRestartWarning()->OnCancel();
                }
                break;
            }
            // Checked after every step, so a restart asked for too early is caught at the step
            // that caused it and not only at the end.
            EXPECT_FALSE(controller->IsRestartRequired() && !confirmed) << "a restart nobody was asked for";
            // The active implement chosen again asks nothing.
            if (step == Ok && index > 0 && c.steps[index - 1] == Boom && index + 1 == c.steps.size())
                EXPECT_FALSE(page.GetRestartWarning()->isVisible());
        }
        EXPECT_EQ(controller->IsRestartRequired(), c.restarts);
        EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QString::fromLatin1(c.active));
        // The files change at Yes and not at the restart, so the drive's 7 is expected even where
        // the restart was refused twice.
        EXPECT_EQ(m_Config.GetParamFromFile(EParamID(6571), boomFile).toInt(), c.boomRate);
        page.GetRestartWarning()->hide();
        page.GetReplaceDialog()->hide();
        // The controller of this case dies at the end of the pass, and the page must not outlive
        // it, so it isn't left for the next Open to replace.
        m_Page.reset();
        controller->m_featureManager = nullptr;
    }
}

} // namespace

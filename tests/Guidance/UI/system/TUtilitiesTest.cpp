/*
 * Exercises the utilities page: preparing an upgrade drive, resetting the cache, copying logs, and
 * the restore and delete questions. The fixture lays out a console under a temporary folder, where
 * small shell scripts stand in for the signing tool and the log reader. A test prepares files and
 * scripts, announces the drive with Usb(true), presses a row, confirms, and then looks at the
 * dialog that appears and the files left behind. Signing runs as a separate process and has to be
 * awaited, while the log copy and cache reset are finished when the press or the confirmation
 * returns.
 */
#include "TUtilities.h"

#include "DriveWalkCases.h"

#include "FeatureQueries.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "SetupMenuPress.h"
#include "TAppUserLevels.h"
#include "TBaseECUDeviceLogic.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TLocalTime.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"
#include "FsyncSpy.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <set>

namespace utilities_test {

namespace {

// The type decides whether the reset row is shown: 3 shows it and 2 does not. The variant changes
// the system's name in the row's label, but only together with type 3.
constexpr EParamID ControllerTypeParam = EParamID(6565);
constexpr EParamID ControllerVariantParam = EParamID(6568);

// A fixed set of features in which available and enabled are the same, so a test turns a feature
// on by listing it.
class TUtilityFeatures : public TAppFeatures
{
public:
    TUtilityFeatures(TConsoleCharacteristics *console, TBrandSpecifics *brand, std::set<int> available)
        : TAppFeatures(console, brand, nullptr)
        , m_Available(std::move(available))
    {
    }
    bool IsAvailable(EFeature feature) const override { return m_Available.count(feature) != 0; }
    bool IsEnabled(EFeature feature) const override { return m_Available.count(feature) != 0; }

private:
    std::set<int> m_Available;
};

// An implement whose logic hears the page's request.
class TLogicImplement : public TFeatureManager
{
public:
    using TFeatureManager::TFeatureManager;
    // Hands out the member below, so a test can read the page's last request straight from it.
    TBaseECUDeviceLogic *GetDeviceLogic() override { return &logic; }
    TBaseECUDeviceLogic logic;
};

// The page on a console laid out under a folder of the test: the system tree with its USB
// drive and programs, the internal drive beside it.
class TUtilitiesTest : public ::testing::Test
{
protected:
    // The initialisers run in the order the members are declared: the folder exists before the
    // guard gets its path, and the old environment value is saved before the body replaces it.
    TUtilitiesTest()
        : m_RootGuard(m_Root.path())
        , m_SavedInternal(qgetenv("AGTERM_INTERNAL_DRIVE"))
    {
        // The internal drive is found through this variable, so it is set before any page or
        // configuration file is made.
        qputenv("AGTERM_INTERNAL_DRIVE", Internal().toLocal8Bit());
        QDir().mkpath(Internal());
        QDir().mkpath(Usb());
        ConfigManager = &m_Config;
        MainScreen = &m_Screen;
        // The dialogs show on the main screen.
        m_Screen.show();
        m_Controller.m_featureManager = &m_Implement;
    }
    ~TUtilitiesTest() override
    {
        // The page goes first, while the levels, features and global pointers it may use are still
        // in place.
        m_Page.reset();
        m_Controller.m_featureManager = nullptr;
        SetAppFeatures(nullptr);
        MainScreen = nullptr;
        ConfigManager = nullptr;
        // qgetenv() gives a null array for a variable that was not set. Testing for null, not for
        // empty, puts back a variable that was set to an empty text as it was.
        if (m_SavedInternal.isNull())
            qunsetenv("AGTERM_INTERNAL_DRIVE");
        else
            qputenv("AGTERM_INTERNAL_DRIVE", m_SavedInternal);
    }

    QString Internal() const { return m_Root.path() + QStringLiteral("/internal/"); }
    // Both drive paths end in a slash, so file names can be appended directly.
    QString Usb() const { return m_Root.path() + QStringLiteral("/media/usb/"); }
    // Scripts create this file when they start, which tells a test whether a program really ran.
    QString Marker() const { return m_Root.path() + QStringLiteral("/ran"); }

    // A program of the system tree, as a shell script.
    void Program(const char *name, const QByteArray &body)
    {
        const QString path = m_Root.path() + QStringLiteral("/usr/bin/") + QLatin1String(name);
        ASSERT_TRUE(TestSupport::WriteFile(path, "#!/bin/sh\n" + body + "\n"));
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Prepares brand, features and levels for the page to be created next. A test that calls this
    // again must reset m_Page first, because the page holds a pointer to the levels replaced here.
    void Build(std::set<int> features = {}, int brandStatus = 0, bool bootUpgrading = true)
    {
        TestSupport::WriteFile(Internal() + QStringLiteral("Console.ini"),
                               bootUpgrading ? "[Console]\nBootUpgrading=true\n" : "[Console]\nBootUpgrading=false\n");
        m_Brand = std::make_unique<TBrandSpecifics>(0, 0, brandStatus);
        m_Features = std::make_unique<TUtilityFeatures>(&m_Console, m_Brand.get(), std::move(features));
        SetAppFeatures(m_Features.get());
        m_Levels = std::make_unique<TAppUserLevels>(m_Features.get());
    }

    // Creates the page on first use, with default features if the test has not called Build().
    // Brand status, locks and the boot setting therefore have to be prepared before the first
    // call.
    TUtilities &Page()
    {
        if (!m_Features)
            Build();
        if (!m_Page) {
            m_Page = std::make_unique<TUtilities>(nullptr, m_Levels.get());
            m_Page->Setup();
            m_Page->MakeSystemConnections();
            m_Page->show();
        }
        return *m_Page;
    }
    // Calls the page's slot by name, as the drive notice would. Page and test share a thread, so
    // the slot has run when this returns. The overload without an argument gives the drive's path.
    void Usb(bool present) { QMetaObject::invokeMethod(&Page(), "OnUSBInsert", Q_ARG(bool, present)); }
    void Press(int row) { Page().OnEditOption(row); }
    TMessageDialog *Dialog(TUtilities::EDialog dialog) { return Page().GetDialog(dialog); }
    // GetDialog() may return null for a dialog that has not been made yet, which counts as not
    // shown.
    bool Shown(TUtilities::EDialog dialog) { return Dialog(dialog) && Dialog(dialog)->isVisible(); }
    // Checks that the question is really open before answering it with yes. A failed ASSERT ends
    // this helper, not the calling test.
    void Confirm(TUtilities::EDialog dialog)
    {
        ASSERT_TRUE(Shown(dialog));
        EXPECT_EQ(Dialog(dialog)->GetTitle(), QStringLiteral("Confirm"));
        Dialog(dialog)->OnYes();
    }
    // Called between cases, so that a dialog left from one case cannot satisfy the check of the
    // next.
    void HideAll()
    {
        for (int i = 0; i < TUtilities::DialogCount; ++i) {
            if (TMessageDialog *dialog = Page().GetDialog(TUtilities::EDialog(i)))
                dialog->hide();
        }
    }
    // Puts the named files on the drive, each holding a single character. Provisioning is judged
    // by the names, so the content does not matter.
    void UpgradeDrive(const QStringList &names)
    {
        for (const QString &name : names)
            ASSERT_TRUE(TestSupport::WriteFile(Usb() + name, "x"));
    }
    const TEditProperty &Row(int row) { return *Page().GetProperty(row); }

    // Declared first and therefore destroyed last: the folder stays until everything that uses
    // paths inside it is gone.
    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_RootGuard;
    const QByteArray m_SavedInternal;
    TConfigManager m_Config;
    TScreen m_Screen;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TUtilityFeatures> m_Features;
    std::unique_ptr<TAppUserLevels> m_Levels;
    TVerdaController m_Controller;
    TLogicImplement m_Implement {&m_Config, nullptr, nullptr, nullptr};
    std::unique_ptr<TUtilities> m_Page;
};

// The two accepted sets share three names and differ in the image: a tar archive in the first, a
// root file system image in the second.
const QStringList SetA = {"vanta-rescue.sh", "vanta-image-vanta.tar.gz", "vesamenu.c32", "bzImage-initramfs-vanta"};
const QStringList SetB = {"vanta-rescue.sh", "vanta-rootfs.img", "vesamenu.c32", "bzImage-initramfs-vanta"};

} // namespace

TEST_F(TUtilitiesTest, TheRowsFollowTheConsoleTheBrandAndTheUserLevel)
{
    // Each column has its own cause: the boot setting gives the provision row, type 3 the reset
    // row, and the locks 168 to 170 take away the reset, logs and restore rows. Brand status 3
    // brings the delete row and keeps the restore row despite its lock.
    const struct
    {
        bool bootUpgrading;
        int brandStatus;
        int controllerType;
        int variant;
        std::set<int> locked;
        bool provision, reset, logs, restore, remove;
        const char *resetLabel;
    } cases[] = {
            {true, 0, 3, 1, {}, true, true, true, true, false, "Reset Zephon System"},
            {false, 0, 3, 0, {}, false, true, true, true, false, "Reset VX-3 System"},
            {true, 0, 2, 1, {}, true, false, true, true, false, "Reset VX-3 System"},
            {true, 0, 3, 1, {168, 169, 170}, true, false, false, false, false, "Reset Zephon System"},
            // An unlocked brand offers the restore and the deletion whatever the level.
            {true, 3, 3, 1, {168, 169, 170}, true, false, false, true, true, "Reset Zephon System"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bootUpgrading << " " << c.brandStatus << " " << c.controllerType);
        // The old page is dropped before Build() replaces the levels it points to.
        m_Page.reset();
        m_Config.SetParam(ControllerTypeParam, c.controllerType, false);
        m_Config.SetParam(ControllerVariantParam, c.variant, false);
        // Parameters, boot file and locks must all be in place before Page() below creates the
        // page.
        Build({}, c.brandStatus, c.bootUpgrading);
        for (const int control : c.locked)
            m_Levels->SetControlLocked(EControl(control), true);
        Page();
        EXPECT_EQ(Row(TUtilities::ProvisionRow).Shown, c.provision);
        EXPECT_EQ(Row(TUtilities::ResetSystemRow).Shown, c.reset);
        EXPECT_EQ(Row(TUtilities::CopyLogsRow).Shown, c.logs);
        EXPECT_EQ(Row(TUtilities::RestoreRow).Shown, c.restore);
        EXPECT_EQ(Row(TUtilities::DeleteRow).Shown, c.remove);
        EXPECT_EQ(Row(TUtilities::ResetSystemRow).Label, QLatin1String(c.resetLabel));
    }

    // Rows 1 to 3 follow a change of level at once.
    for (const int control : {168, 169, 170})
        m_Levels->SetControlLocked(EControl(control), false);
    // The signal alone must update the visible page; there is no refresh call here.
    emit m_Levels->UserLevelChanged();
    EXPECT_TRUE(Row(TUtilities::ResetSystemRow).Shown);
    EXPECT_TRUE(Row(TUtilities::CopyLogsRow).Shown);
    EXPECT_EQ(Row(TUtilities::CopyLogsRow).OptionKeys.values(), QStringList {"USBExport"});
    EXPECT_EQ(Row(TUtilities::RestoreRow).OptionKeys.values(), QStringList {"ResetSystem"});
}

TEST_F(TUtilitiesTest, OnlyADriveWithACompleteSetInItsRootIsProvisioned)
{
    // The marker shows that the tool was started, which a dialog alone would not prove.
    Program("sign_usb", "touch \"" + Marker().toLocal8Bit() + "\"\nexit 0");
    QStringList caseOnly = SetA;
    // Differs from the expected name in one capital letter, so names must match exactly.
    caseOnly[2] = QStringLiteral("Vesamenu.c32");
    const struct
    {
        const char *what;
        QStringList files;
        bool provisioned;
    } cases[] = {
            {"set A", SetA, true},
            {"set B", SetB, true},
            {"a common file missing", SetB.mid(1), false},
            {"a name in other letter case", caseOnly, false},
            {"the set in a folder", {"upgrade/vanta-rescue.sh", "upgrade/vanta-rootfs.img", "upgrade/vesamenu.c32",
                                     "upgrade/bzImage-initramfs-vanta"},
             false},
    };
    // The drive is announced once and its files change with each case. The page must therefore
    // look at the files when the operator confirms, not when the drive is inserted.
    Usb(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The drive and the marker are cleared, so nothing from the previous case can complete a
        // set or suggest that the tool ran.
        QDir(Usb()).removeRecursively();
        QDir().mkpath(Usb());
        QFile::remove(Marker());
        UpgradeDrive(c.files);
        Press(TUtilities::ProvisionRow);
        Confirm(TUtilities::ProvisionConfirm);
        if (c.provisioned) {
            // The page is covered while the tool runs. The result arrives later, through the event
            // loop, and must lift the cover and stop the timer again.
            EXPECT_TRUE(m_Screen.HasModalFadeout(&Page()));
            ASSERT_TRUE(TestSupport::WaitUntil([this] { return Shown(TUtilities::ProvisionSuccess); }));
            EXPECT_EQ(Dialog(TUtilities::ProvisionSuccess)->GetMessage(),
                      QStringLiteral("Provisioning USB for upgrade was successful."));
            EXPECT_TRUE(QFile::exists(Marker()));
            EXPECT_FALSE(m_Screen.HasModalFadeout(&Page()));
            EXPECT_FALSE(Page().GetWaitTimer()->isActive());
        } else {
            EXPECT_TRUE(Shown(TUtilities::MissingUpgradeFiles));
            EXPECT_EQ(Dialog(TUtilities::MissingUpgradeFiles)->GetTitle(), QStringLiteral("Error"));
            EXPECT_EQ(Dialog(TUtilities::MissingUpgradeFiles)->GetMessage(),
                      QStringLiteral("USB is missing required upgrade files."));
            // With an incomplete set the tool must not be started at all: no process and no
            // marker.
            EXPECT_EQ(Page().GetSigningProcess()->state(), QProcess::NotRunning);
            EXPECT_FALSE(QFile::exists(Marker()));
        }
        HideAll();
    }
}

TEST_F(TUtilitiesTest, WithoutAUsbDriveNothingRuns)
{
    Program("sign_usb", "touch \"" + Marker().toLocal8Bit() + "\"");
    // The files are there, but the drive is never announced. The page has to go by the insert
    // notice, not by what the folder holds.
    UpgradeDrive(SetA);
    Press(TUtilities::ProvisionRow);
    Confirm(TUtilities::ProvisionConfirm);
    ASSERT_TRUE(Shown(TUtilities::NoUpgradeDrive));
    EXPECT_EQ(Dialog(TUtilities::NoUpgradeDrive)->GetTitle(), QStringLiteral("Error"));
    EXPECT_EQ(Dialog(TUtilities::NoUpgradeDrive)->GetMessage(),
              QStringLiteral("Please insert an upgrade USB and try again."));
    EXPECT_EQ(Page().GetSigningProcess()->state(), QProcess::NotRunning);

    Press(TUtilities::CopyLogsRow);
    ASSERT_TRUE(Shown(TUtilities::NoUSBDrive));
    EXPECT_EQ(Dialog(TUtilities::NoUSBDrive)->GetMessage(), QStringLiteral("Please insert a USB drive and try again."));
    // The drive still holds just its four upgrade files, so no log was copied either.
    EXPECT_TRUE(QDir(Usb()).entryList(QDir::Files).size() == static_cast<int>(SetA.size()));
    EXPECT_FALSE(QFile::exists(Marker()));
}

TEST_F(TUtilitiesTest, TheSigningToolsEndIsReported)
{
    UpgradeDrive(SetA);
    // An exit code of 0 counts as success and 1 as a failure with its own message. A tool that is
    // missing cannot start and is reported as a system error.
    const struct
    {
        const char *what;
        const char *script;
        TUtilities::EDialog result;
        const char *message;
    } cases[] = {
            {"success", "exit 0", TUtilities::ProvisionSuccess, "Provisioning USB for upgrade was successful."},
            {"failure", "exit 1", TUtilities::ProvisionFailure, "Provisioning USB for upgrade was not successful."},
            {"absent", nullptr, TUtilities::ProvisionFailure, "System Error"},
    };
    Usb(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.script)
            Program("sign_usb", c.script);
        else
            QFile::remove(m_Root.path() + QStringLiteral("/usr/bin/sign_usb"));
        Press(TUtilities::ProvisionRow);
        Confirm(TUtilities::ProvisionConfirm);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return Shown(c.result); }));
        // The last two cases use the same dialog, so the message tells them apart.
        EXPECT_EQ(Dialog(c.result)->GetMessage(), QLatin1String(c.message));
        EXPECT_FALSE(m_Screen.HasModalFadeout(&Page()));
        HideAll();
    }
}

TEST_F(TUtilitiesTest, ASigningToolPastItsTimeIsKilledAndTheTimeOutIsWhatShows)
{
    // exec replaces the shell with sleep, so killing the process ends the sleep itself and leaves
    // no child running.
    Program("sign_usb", "touch \"" + Marker().toLocal8Bit() + "\"\nexec sleep 120");
    UpgradeDrive(SetA);
    Usb(true);
    Press(TUtilities::ProvisionRow);
    Confirm(TUtilities::ProvisionConfirm);
    // Waiting for the marker makes sure the script is under way before the timeout is triggered.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return QFile::exists(Marker()); }));
    EXPECT_EQ(Page().GetWaitTimer()->interval(), 30000);
    // The timer would fire again every 30 seconds, so the timeout handler has to stop it, as
    // checked below.
    EXPECT_FALSE(Page().GetWaitTimer()->isSingleShot());
    ASSERT_TRUE(Page().GetWaitTimer()->isActive());
    // The timer's own end, without waiting its 30 seconds.
    QMetaObject::invokeMethod(&Page(), "OnUSBProcessWaitTimeout");
    EXPECT_EQ(Page().GetSigningProcess()->state(), QProcess::NotRunning);
    EXPECT_FALSE(Page().GetWaitTimer()->isActive());
    EXPECT_FALSE(m_Screen.HasModalFadeout(&Page()));
    ASSERT_TRUE(Shown(TUtilities::ProvisionFailure));
    // The kill's own reports come later and change nothing.
    TestSupport::WaitUntil([] { return false; }, 300);
    // The killed process also reports its end. If that were treated as a new failure, the text
    // would change to the one for a system error.
    EXPECT_EQ(Dialog(TUtilities::ProvisionFailure)->GetMessage(), QStringLiteral("Timeout Error"));
}

TEST_F(TUtilitiesTest, LeavingThePageWhileTheToolRunsKillsIt)
{
    Program("sign_usb", "touch \"" + Marker().toLocal8Bit() + "\"\nexec sleep 120");
    UpgradeDrive(SetB);
    Usb(true);
    Press(TUtilities::ProvisionRow);
    Confirm(TUtilities::ProvisionConfirm);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return QFile::exists(Marker()); }));
    // Hiding the page is enough to end the tool and the timer; no operator answer is needed.
    Page().hide();
    EXPECT_EQ(Page().GetSigningProcess()->state(), QProcess::NotRunning);
    EXPECT_FALSE(Page().GetWaitTimer()->isActive());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Shown(TUtilities::ProvisionFailure); }));
    // No timeout took place here, so the end of the killed process is what gets reported, as a
    // system error.
    EXPECT_EQ(Dialog(TUtilities::ProvisionFailure)->GetMessage(), QStringLiteral("System Error"));
    EXPECT_FALSE(m_Screen.HasModalFadeout(&Page()));
}

TEST_F(TUtilitiesTest, TheCacheResetTellsTheImplementAndReportsEachOutcome)
{
    m_Config.SetParam(ControllerTypeParam, 3, false);
    m_Config.SetParam(ControllerVariantParam, 1, false);
    const QString cache = TSystemSettings::GetCDSDiskCachePath();
    // An existing folder without cache files is still a success; a missing folder is a failure
    // that names its path.
    const struct
    {
        const char *what;
        QStringList files;
        bool folder;
        bool success;
        QString message;
    } cases[] = {
            {"cache files", {"a.cds", "b.cds", "keep.txt"}, true, true,
             "Deletion of cached file was successful, restarting Zephon."},
            {"no cache files", {"keep.txt"}, true, true, "Deletion of cached file was successful, restarting Zephon."},
            {"no folder", {}, false, false, QStringLiteral("Directory %1 does not exist").arg(cache)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the folder, so files from the case before cannot affect the
        // outcome.
        QDir(cache).removeRecursively();
        if (c.folder)
            QDir().mkpath(cache);
        for (const QString &file : c.files)
            TestSupport::WriteFile(cache + QLatin1Char('/') + file, "x");
        // Overwrites the last request, so the 3 expected below must come from this round and not
        // from the previous one.
        m_Implement.logic.Request(-1);
        Press(TUtilities::ResetSystemRow);
        EXPECT_EQ(Dialog(TUtilities::ResetConfirm)->GetMessage(),
                  QStringLiteral("Are you sure you want to reset the Zephon system?"));
        Confirm(TUtilities::ResetConfirm);
        // The implement is told in the failing case too, so the request does not depend on the
        // files being deleted.
        EXPECT_EQ(m_Implement.logic.GetLastRequest(), 3);
        const TUtilities::EDialog result = c.success ? TUtilities::ResetSuccess : TUtilities::ResetFailure;
        ASSERT_TRUE(Shown(result));
        EXPECT_EQ(Dialog(result)->GetMessage(), c.message);
        // Files with another ending must survive: keep.txt is there afterwards exactly when the
        // case created it.
        EXPECT_EQ(QFileInfo::exists(cache + QStringLiteral("/keep.txt")), c.files.contains(QStringLiteral("keep.txt")));
        EXPECT_FALSE(QFileInfo::exists(cache + QStringLiteral("/a.cds")));
        HideAll();
    }
}

TEST_F(TUtilitiesTest, CacheFilesThatCannotBeDeletedAreListedOnTheirOwnLines)
{
    // Folder permissions do not stop root, so the failure this test needs would not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes from a read-only folder";
    m_Config.SetParam(ControllerTypeParam, 3, false);
    const QString cache = TSystemSettings::GetCDSDiskCachePath();
    QDir().mkpath(cache);
    TestSupport::WriteFile(cache + QStringLiteral("/a.cds"), "x");
    TestSupport::WriteFile(cache + QStringLiteral("/b.cds"), "x");
    // Deleting a file needs write permission on its folder, so both deletions fail although the
    // files themselves are writable.
    QFile::setPermissions(cache, QFile::ReadOwner | QFile::ExeOwner);
    Press(TUtilities::ResetSystemRow);
    Confirm(TUtilities::ResetConfirm);
    // Restored before the first check, so a failing assertion cannot leave behind a folder that
    // the cleanup is unable to empty.
    QFile::setPermissions(cache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Shown(TUtilities::ResetFailure));
    const QString message = Dialog(TUtilities::ResetFailure)->GetMessage();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Problem encountered, unable to delete cache file(s): \n"))) << message.toStdString();
    // Each name is looked for with its line break and separately, so the order of the files does
    // not matter.
    EXPECT_TRUE(message.contains(QStringLiteral("a.cds\n"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("b.cds\n"))) << message.toStdString();
}

TEST_F(TUtilitiesTest, TheLogsGoToTheDrivesRootUnderOneStampAndFailuresAreListedInOrder)
{
    // The sources of two of the logs. The kernel log comes from the logread script instead.
    const QString serial = m_Root.path() + QStringLiteral("/proc/tty/driver/serial");
    const QString lastOutput = Internal() + QStringLiteral("Diagnostics/LastOutput.log");
    // Each case says which sources exist and how the reader behaves, then which logs are reported
    // as failed and which files must be on the drive. One failing log must not stop the others:
    // when the reader fails, the serial and last output logs still arrive.
    const struct
    {
        const char *what;
        std::set<int> features;
        bool serial;
        bool lastOutput;
        const char *logread;
        // In the order of the message: serial log first, then kernel log, then last known output.
        QStringList failed;
        // Base names in alphabetical order, because the folder is listed by name below.
        QStringList copied;
        bool stickRefusesTheKernelLog = false; // full: its bytes never reach the medium
    } cases[] = {
            {"all present", {}, true, true, "echo kernel line\necho to error >&2", {}, {"dmesg", "lastoutput", "serial"}},
            {"serial and last output missing", {}, false, false, "echo kernel line", {"Serial Log", "Last Known Output Log"},
             {"dmesg"}},
            // A kernel log that was not written whole leaves no file of its name.
            {"a log reader that fails", {}, true, true, "echo partial\nexit 1", {"Kernel Log"}, {"lastoutput", "serial"}},
            {"a log reader that hangs", {}, true, true, "exec sleep 60", {"Kernel Log"}, {"lastoutput", "serial"}},
            {"a stick that does not take the kernel log", {}, true, true, "echo kernel line", {"Kernel Log"},
             {"lastoutput", "serial"}, true},
            // Wireless networking without a wireless manager: its log cannot be copied.
            {"no wireless manager", {57}, true, true, "exit 0", {"Wireless Log"}, {"dmesg", "lastoutput", "serial"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_Page.reset();
        Build(c.features);
        QDir(Usb()).removeRecursively();
        QDir().mkpath(Usb());
        QFile::remove(serial);
        QFile::remove(lastOutput);
        if (c.serial)
            TestSupport::WriteFile(serial, "serinfo:1.0\n");
        if (c.lastOutput)
            TestSupport::WriteFile(lastOutput, "last output\n");
        Program("logread", c.logread);
        Usb(true);
        // Cleared before and after the press, so a sync failure set for one case cannot reach the
        // next.
        FsyncSpy::Reset();
        if (c.stickRefusesTheKernelLog)
            FsyncSpy::FailSyncsOf(QStringLiteral("/dmesg-"));
        Press(TUtilities::CopyLogsRow);
        FsyncSpy::Reset();
        if (c.failed.isEmpty()) {
            // Checked right after the press with no waiting, so the copy has to finish within it.
            // That includes the hanging reader, which must be given up long before its 60 seconds.
            ASSERT_TRUE(Shown(TUtilities::LogsCopied));
            EXPECT_EQ(Dialog(TUtilities::LogsCopied)->GetMessage(), QStringLiteral("Copying of log files was successful."));
        } else {
            ASSERT_TRUE(Shown(TUtilities::LogsWarning));
            EXPECT_EQ(Dialog(TUtilities::LogsWarning)->GetTitle(), QStringLiteral("Warning"));
            EXPECT_EQ(Dialog(TUtilities::LogsWarning)->GetMessage(),
                      QStringLiteral("The following log files were NOT copied to USB: \n\n") + c.failed.join('\n')
                              + QLatin1Char('\n'));
        }
        // A copied log is named like serial-20250601T030435.log: a base name, eight digits, a T
        // and six digits.
        const QRegularExpression name(QStringLiteral("^([a-z]+)-(\\d{8}T\\d{6})\\.log$"));
        QStringList bases;
        QSet<QString> stamps;
        // Every file on the drive must fit the pattern, so a leftover partial or temporary file
        // fails the test.
        for (const QString &file : QDir(Usb()).entryList(QDir::Files, QDir::Name)) {
            const QRegularExpressionMatch match = name.match(file);
            ASSERT_TRUE(match.hasMatch()) << file.toStdString();
            bases << match.captured(1);
            stamps.insert(match.captured(2));
        }
        EXPECT_EQ(bases, c.copied);
        // A set keeps each stamp once. One entry means that the files of one copy share a stamp
        // even if the clock moves on meanwhile.
        EXPECT_EQ(stamps.size(), 1);
        if (c.serial) {
            EXPECT_EQ(TestSupport::ReadFile(Usb() + QStringLiteral("serial-") + *stamps.begin() + QStringLiteral(".log")),
                      QByteArray("serinfo:1.0\n"));
        }
        // In the wireless case the reader prints nothing and exits with 0. Its kernel log is still
        // expected on the drive, but has no text to compare.
        if (c.copied.contains("dmesg") && QString(c.logread).startsWith(QLatin1String("echo kernel"))) {
            // Compared by its beginning, because the first case also writes to the error output,
            // which may follow in the file.
            EXPECT_TRUE(TestSupport::ReadFile(Usb() + QStringLiteral("dmesg-") + *stamps.begin() + QStringLiteral(".log"))
                                .startsWith("kernel line\n"));
        }
    }
}

// The logs copied onto a stick that holds a link to the console's passwords, or a pipe,
// under every name the copy may take in the next two minutes: the console opens each log
// below the drive itself as a new file, so a link at its name goes and what it points to
// stays; a pipe there is refused at once. The kernel log's reader gets the file the
// console opened, never its name.
TEST_F(TUtilitiesTest, TheLogsNeverWriteThroughALinkOrWaitOnAPipeOfTheStick)
{
    using DriveWalkCases::ELayout;
    TestSupport::WriteFile(m_Root.path() + QStringLiteral("/proc/tty/driver/serial"), "serinfo:1.0\n");
    TestSupport::WriteFile(Internal() + QStringLiteral("Diagnostics/LastOutput.log"), "last output\n");
    Program("logread", "echo kernel line");
    for (const ELayout layout : {ELayout::FileIsLink, ELayout::Fifo}) {
        SCOPED_TRACE(DriveWalkCases::Name(layout));
        m_Page.reset();
        Build();
        QDir(Usb()).removeRecursively();
        QDir().mkpath(Usb());
        // The links lead to a folder beside the drive, so anything written through one would show
        // up there.
        DriveWalkCases::THostileDrive hostile(Usb(), m_Root.path() + QStringLiteral("/elsewhere"));
        const QDateTime now = TLocalTime::currentDateTime();
        QStringList planted;
        // The stamp is not known beforehand, so names are laid out from one second before now to
        // 119 seconds after it: 121 stamps for each of the three logs.
        for (int second = -1; second < 120; ++second) {
            const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMdd'T'hhmmss"));
            for (const char *base : {"dmesg", "lastoutput", "serial"}) {
                const QString name = QLatin1String(base) + QLatin1Char('-') + stamp + QStringLiteral(".log");
                ASSERT_TRUE(hostile.LayOut(layout, name));
                planted << Usb() + name;
            }
        }
        Usb(true);
        // Opening a pipe for writing normally blocks until someone reads from it. The press
        // therefore runs inside this helper, which is given the planted paths.
        DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe(planted, [&] {
            Press(TUtilities::CopyLogsRow);
            return true;
        });
        hostile.ExpectNothingOutsideChanged();
        if (layout == ELayout::Fifo) {
            // All three names are taken by pipes, so each log is refused and listed.
            ASSERT_TRUE(Shown(TUtilities::LogsWarning));
            EXPECT_EQ(Dialog(TUtilities::LogsWarning)->GetMessage(),
                      QStringLiteral("The following log files were NOT copied to USB: \n\nSerial Log\n"
                                     "Kernel Log\nLast Known Output Log\n"));
            continue;
        }
        // Each link at a name the copy took was replaced by the log itself.
        ASSERT_TRUE(Shown(TUtilities::LogsCopied));
        int logs = 0;
        for (const QString &path : planted) {
            // Names the copy did not use still hold their links and are passed over.
            if (QFileInfo(path).isSymLink())
                continue;
            ++logs;
            EXPECT_TRUE(TFileSystemHelper::IsPlainFile(path)) << path.toStdString();
            if (path.contains(QLatin1String("/dmesg-")))
                EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("kernel line\n"));
        }
        // Exactly one name per log was replaced: the three logs of a single stamp.
        EXPECT_EQ(logs, 3);
    }
}

TEST_F(TUtilitiesTest, NoToARestartQuestionDoesNothing)
{
    // Brand status 3 shows the delete row, which the default brand hides.
    Build({}, 3);
    for (const auto &c : {std::make_pair(TUtilities::RestoreRow, TUtilities::RestoreConfirm),
                          std::make_pair(TUtilities::DeleteRow, TUtilities::DeleteConfirm)}) {
        Press(c.first);
        ASSERT_TRUE(Shown(c.second));
        // The real button is clicked here, unlike Confirm(), which calls the dialog's yes handler
        // directly.
        QPushButton *no = Dialog(c.second)->GetAnswerButton(TMessageDialog::NoButton);
        ASSERT_NE(no, nullptr);
        no->click();
        EXPECT_FALSE(Shown(c.second));
        EXPECT_TRUE(Page().isVisible());
    }
    // The dialogs are kept after closing, so their texts can still be read.
    EXPECT_EQ(Dialog(TUtilities::RestoreConfirm)->GetMessage(),
              QStringLiteral("Are you sure you want to restore all system settings to factory?"));
    EXPECT_EQ(Dialog(TUtilities::DeleteConfirm)->GetMessage(),
              QStringLiteral("Are you sure you want to delete all system settings and user data?"));
}

TEST_F(TUtilitiesTest, TheSystemMenuOpensThePage)
{
    Build();
    // Here the screen navigator creates and holds the page, not the fixture, because the menu
    // opens screens by their id.
    TScreenNavigator::AddScreen<TUtilities>(TUtilities::ScreenId, nullptr, m_Levels.get());
    TWindow *page = TScreenNavigator::GetScreen(TUtilities::ScreenId);
    {
        // The manager lives in its own block, so it is gone before the screen it switched to is
        // removed.
        TSetupManager manager(nullptr, nullptr, m_Features.get());
        manager.Setup();
        manager.UpdateMenus();
        manager.show();
        // The utilities entry sits one level down, so the system menu has to be opened first.
        ASSERT_TRUE(PressSetupMenuItem(manager, "", "System"));
        ASSERT_TRUE(PressSetupMenuItem(manager, "SystemMenu", "Utilities"));
        EXPECT_EQ(manager.GetCurrentScreenId(), TUtilities::ScreenId);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->windowTitle(), QStringLiteral("Utilities"));
    }
    // Removed before the fixture releases the levels that the page was given.
    TScreenNavigator::RemoveScreen(TUtilities::ScreenId);
}

} // namespace utilities_test

/*
 * Drives the system information window against a console made up by the fixture and reads the
 * texts that its blocks then show. A test sets parameters, features or files, builds the window
 * with Open(), and calls OnRefreshTimeout() itself when later changes have to show, so it need not
 * wait for the timer. Labels(), Value() and Headings() turn the blocks into plain lists and texts
 * to compare. The brand tests go on through the list and the dialog to Console.ini and the restart
 * request. The last test starts this program again in a network namespace to read real interfaces.
 */
#include "FsyncSpy.h"
#include "TAppUserLevels.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TEditWidget.h"
#include "TExpandingCollapsingBlock.h"
#include "TFixedFeatures.h"
#include "TGPSAPI.h"
#include "TIdleSteeringLink.h"
#include "TInfoBlock.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TSystemInfomation.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A receiver with fixed answers. Its ID is "n/a" in small letters, unlike the window's own "N/A",
// so a test can tell a text passed on from the receiver from one the window fills in itself.
class InfoReceiver : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    QString GetFirmwareVersion() override { return firmware; }
    QString GetSerialNumber() override { return QStringLiteral("SN-7"); }
    QString GetReceiverId() override { return QStringLiteral("n/a"); }
    QString firmware = QStringLiteral("2.10");
};

// A steering controller with fixed answers, attached to the central controller by the test that
// needs one.
class InfoSteering : public TIdleSteeringLink
{
public:
    QString GetControllerIdentText() const override { return QStringLiteral("Stevra 3"); }
    QString GetControllerVersionText() const override { return QStringLiteral("7.1.4"); }
};

// The labels of a block's rows, top to bottom.
QStringList Labels(const TInfoBlock *block)
{
    // A null block gives an empty list, which is what the cases without a wireless block compare
    // with.
    QStringList labels;
    for (int id = 0; block && id < block->GetEntryCount(); ++id)
        labels << block->GetEntryLabel(id);
    return labels;
}

// The value of the row with that label; a null text without one.
QString Value(const TInfoBlock *block, const QString &label)
{
    // The first row with the label wins. A missing row gives a null text, which differs from
    // "N/A", so a check for "N/A" also proves that the row is there.
    for (int id = 0; block && id < block->GetEntryCount(); ++id) {
        if (block->GetEntryLabel(id) == label)
            return block->GetEntryValue(id);
    }
    return QString();
}

// The headings of the collapsible blocks of the window's content, top to bottom.
QStringList Headings(const TSystemInfomation &window)
{
    // findChildren() searches the whole tree below the window, so blocks inside other containers
    // are found too.
    QStringList headings;
    for (const auto *block : window.findChildren<TExpandingCollapsingBlock *>())
        headings << block->GetEnglishTitle();
    return headings;
}

// The window on a console whose features, brand, configuration, user log and central
// controller a test sets; the internal drive is a temporary folder.
class TSystemInfomationTest : public testing::Test
{
protected:
    // Puts the globals in place before a window is built. If the folder cannot be made, the ASSERT
    // keeps the test body from running, but TearDown() still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        m_Config.SetUserLogCategories(0xFF);
        UserLogAccessorPtr = &m_Log;
        MainScreen = &m_Screen;
        // The controller and the user levels are handed the address of m_Features, so whatever
        // Open() sets there later reaches them without building them anew.
        m_Controller = std::make_unique<TVerdaController>(nullptr, &m_Features);
        VerdaControllerPtr = m_Controller.get();
        SetAppFeatures(&m_Features);
        m_Features.SetConsole(&m_Console);
        m_Levels = std::make_unique<TAppUserLevels>(&m_Features);
    }

    // Takes things down against the order of SetUp(): the window was given the levels, so it goes
    // first, and VerdaControllerPtr is cleared before its controller is destroyed.
    void TearDown() override
    {
        m_Window.reset();
        m_Levels.reset();
        SetAppFeatures(nullptr);
        VerdaControllerPtr = nullptr;
        m_Controller.reset();
        MainScreen = nullptr;
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        // Hides what is still on show, such as an open dialog, so that the next test in this
        // process does not start with it.
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->hide();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    // A console of brand and brand status with the features available and enabled.
    TSystemInfomation &Open(std::set<int> available, std::set<int> enabled = {}, int brand = 0, int status = 1)
    {
        // Assigning m_Brand destroys the brand of an earlier call, to which m_Features still
        // points; SetBrand() has to follow before anything asks for the brand.
        m_Brand = std::make_unique<TBrandSpecifics>(0, brand, status);
        m_Features.SetBrand(m_Brand.get());
        m_Features.SetAvailable(std::move(available));
        m_Features.SetEnabledSet(std::move(enabled));
        // The new window is built before the assignment destroys the old one. After a second call
        // to Open(), references to the earlier window and its blocks are dead, so the loops fetch
        // them again.
        m_Window = std::make_unique<TSystemInfomation>(nullptr, m_Levels.get());
        m_Window->ShowWindow(false);
        return *m_Window;
    }

    // Must be called before Open() to count for that window. The QSettings object writes its file
    // when it is destroyed at the end of this method.
    void SetLightbar(bool present)
    {
        QSettings console(m_Drive.filePath(QStringLiteral("Console.ini")), QSettings::IniFormat);
        console.setValue(QStringLiteral("Console/Lightbar"), present);
    }

    // Declared first and so destroyed last: the folder outlasts the other members.
    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TScreen m_Screen;
    TFixedFeatures m_Features {{}};
    TConsoleCharacteristics m_Console;
    // Owned here, while m_Features has just the plain pointer. TearDown() does not reset it, so it
    // lives until the fixture itself is destroyed.
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TVerdaController> m_Controller;
    std::unique_ptr<TAppUserLevels> m_Levels;
    std::unique_ptr<TSystemInfomation> m_Window;
};

TEST_F(TSystemInfomationTest, TheBlocksFollowTheFeaturesAndTheLightBar)
{
    const QStringList console {"Software Version", "Software Brand", "BIOS Firmware Version",
                               "Power Controller Firmware Version", "Touchscreen Firmware Version", "MAC Address",
                               "IP Address"};
    QStringList withLightbar = console;
    // Row 4 lies between the power controller (3) and the touchscreen (4 before the insertion), so
    // the last three rows move down by one.
    withLightbar.insert(4, QStringLiteral("Lightbar Firmware Version"));
    const struct
    {
        const char *why;
        std::set<int> features;
        bool lightbar;
        QStringList headings;
        QStringList consoleRows;
        QStringList wirelessRows;
    } cases[] = {
        {"a bare console", {}, false, {"Console"}, console, {}},
        {"with a light bar", {}, true, {"Console"}, withLightbar, {}},
        {"with a receiver", {0}, false, {"Console", "GPS Receiver", "Steering Controller"}, console, {}},
        {"with implements", {2}, false, {"Console", "Implement", "Zephon RK-62 1"}, console, {}},
        {"with a wireless client",
         {57},
         false,
         {"Console", "Wireless Network"},
         console,
         {"MAC Address", "SSID", "Encryption", "IP Address"}},
        {"with a hot spot",
         {0, 2, 57, 58},
         false,
         {"Console", "GPS Receiver", "Steering Controller", "Implement", "Zephon RK-62 1", "Wireless Network"},
         console,
         {"MAC Address", "Type", "SSID", "Encryption", "Key", "IP Address"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Console.ini lasts for the whole test, so the setting is written for every case, false
        // included; otherwise the light bar of the second case would stay for the third.
        SetLightbar(c.lightbar);
        TSystemInfomation &window = Open(c.features);
        EXPECT_EQ(window.GetTitle(), QStringLiteral("System Information"));
        EXPECT_EQ(Headings(window), c.headings);
        EXPECT_EQ(Labels(window.GetConsoleBlock()), c.consoleRows);
        EXPECT_EQ(Labels(window.GetWirelessBlock()), c.wirelessRows);
        // The wireless block is a null pointer when it is not wanted. The receiver and steering
        // blocks below differ: they exist in every case and merely have no rows without feature 0.
        EXPECT_EQ(window.GetWirelessBlock() != nullptr, !c.wirelessRows.isEmpty());
        // Rows of absent blocks are never built, and writing to them reaches no other row.
        EXPECT_EQ(window.GetGPSBlock()->GetEntryCount(), c.features.count(0) ? 4 : 0);
        EXPECT_EQ(window.GetSteeringBlock()->GetEntryCount(), c.features.count(0) ? 2 : 0);
        EXPECT_EQ(Value(window.GetConsoleBlock(), QStringLiteral("Software Version")),
                  m_Brand->GetSoftwareVersionBeautified());
    }
}

TEST_F(TSystemInfomationTest, TheRowsShowTheConsoleReceiverAndSteering)
{
    // Set before the window opens, so its first contents must show them without a refresh.
    m_Config.SetParam(EParamID(14388), QStringLiteral("BIOS 1.2"), false);
    m_Config.SetParam(EParamID(14391), QStringLiteral("PC 3"), false);
    m_Config.SetParam(EParamID(14392), QStringLiteral("TS 4"), false);
    TSystemInfomation &window = Open({0});
    const TInfoBlock *consoleBlock = window.GetConsoleBlock();
    EXPECT_EQ(Value(consoleBlock, QStringLiteral("Software Brand")), QStringLiteral("Generic"));
    EXPECT_EQ(Value(consoleBlock, QStringLiteral("BIOS Firmware Version")), QStringLiteral("BIOS 1.2"));
    EXPECT_EQ(Value(consoleBlock, QStringLiteral("Power Controller Firmware Version")), QStringLiteral("PC 3"));
    EXPECT_EQ(Value(consoleBlock, QStringLiteral("Touchscreen Firmware Version")), QStringLiteral("TS 4"));
    // Without a receiver or steering controller.
    EXPECT_EQ(Value(window.GetGPSBlock(), QStringLiteral("Firmware Version")), QStringLiteral("N/A"));
    EXPECT_EQ(Value(window.GetSteeringBlock(), QStringLiteral("Firmware Version")), QStringLiteral("N/A"));

    InfoReceiver receiver;
    InfoSteering steering;
    // Both objects are locals of this test. Their pointers are taken out of the controller again
    // further down, before the locals go out of scope at the end of the body.
    m_Controller->m_gpsAPI = &receiver;
    m_Controller->m_steeringAPI = &steering;
    window.OnRefreshTimeout();
    EXPECT_EQ(Value(window.GetGPSBlock(), QStringLiteral("Firmware Version")), QStringLiteral("2.10"));
    EXPECT_EQ(Value(window.GetGPSBlock(), QStringLiteral("Serial Number")), QStringLiteral("SN-7"));
    EXPECT_EQ(Value(window.GetGPSBlock(), QStringLiteral("ID")), QStringLiteral("n/a"));
    EXPECT_EQ(Value(window.GetSteeringBlock(), QStringLiteral("Steering Controller Type")), QStringLiteral("Stevra 3"));
    EXPECT_EQ(Value(window.GetSteeringBlock(), QStringLiteral("Firmware Version")), QStringLiteral("7.1.4"));

    // A receiver that goes keeps its last rows; a steering controller that goes does not.
    m_Controller->m_gpsAPI = nullptr;
    m_Controller->m_steeringAPI = nullptr;
    window.OnRefreshTimeout();
    // The rows differ on purpose: the serial number is still the "SN-7" of the receiver that left,
    // while the steering row is back to "N/A".
    EXPECT_EQ(Value(window.GetGPSBlock(), QStringLiteral("Serial Number")), QStringLiteral("SN-7"));
    EXPECT_EQ(Value(window.GetSteeringBlock(), QStringLiteral("Firmware Version")), QStringLiteral("N/A"));
    // The window refreshes itself once a second.
    ASSERT_TRUE(window.GetTimer());
    // Only the interval is checked; the refreshes in these tests are direct calls.
    EXPECT_EQ(window.GetTimer()->interval(), 1000);
}

TEST_F(TSystemInfomationTest, TheImplementModuleShowsOnlyToUsersGrantedItsControl)
{
    TSystemInfomation &window = Open({2});
    // The rows sit in a block whose parent carries them on the window, and it is this parent that
    // is hidden or shown as a whole.
    QWidget *module = window.GetImplementModuleBlock()->parentWidget();
    ASSERT_TRUE(module);
    // The second grant shows that a hidden module comes back, not just that it can be hidden.
    for (bool granted : {true, false, true}) {
        SCOPED_TRACE(granted);
        m_Levels->SetControlLocked(EControl(93), !granted);
        window.OnRefreshTimeout();
        // isVisibleTo() asks whether the module would show if the window did, so the result does
        // not hang on the window being on the screen.
        EXPECT_EQ(module->isVisibleTo(&window), granted);
    }
    // The module's addresses show untranslated while it is not running.
    EXPECT_EQ(Value(window.GetImplementModuleBlock(), QStringLiteral("MAC Address")), QStringLiteral("N/A"));
    EXPECT_EQ(Value(window.GetImplementModuleBlock(), QStringLiteral("IP Address")), QStringLiteral("N/A"));
}

TEST_F(TSystemInfomationTest, TheImplementTableFillsFromTheChannelsOnlyWhileTheModuleRuns)
{
    // Kind 1 takes its number of rows from parameter 12187, here 2.
    m_Config.SetParam(EParamID(6564), 1, false);
    m_Config.SetParam(EParamID(12187), 2, false);
    // Channels 0 and 1 form one section pair; channel 2 stands alone.
    const struct
    {
        int id;
        // 6825 to 6827 are the names and 6807 to 6810 the texts that group the channels. The first
        // two are both "a", so "Left" and "Right" share row 0; "b" puts "Centre" in row 1. The "c"
        // would be a third group, but there are just two rows.
        const char *value;
    } params[] = {{6825, "Left"}, {6826, "Right"}, {6827, "Centre"}, {6807, "a"}, {6808, "a"}, {6809, "b"},
                  {6810, "c"}};
    for (const auto &p : params)
        m_Config.SetParam(EParamID(p.id), QString::fromLatin1(p.value), false);
    // With 1 here the module counts as not running, with 2 further down as running.
    m_Config.SetParam(EParamID(6578), 1, false);
    TSystemInfomation &window = Open({2});
    const TInfoBlock *table = window.GetTableBlock();
    // A negative number stands for no table, and the calls below would then ask for a table that
    // does not exist.
    ASSERT_GE(window.GetTableId(), 0);
    EXPECT_EQ(table->GetTableHeaders(window.GetTableId()),
              (QStringList {"ECU", "Name", "Type", "Firmware Version"}));
    // The rows are there from the start; what waits for the module is their contents.
    EXPECT_EQ(table->GetTableRowCount(window.GetTableId()), 2);
    // The module is not running: the table keeps its first contents.
    EXPECT_TRUE(table->GetTableValue(window.GetTableId(), 0, 1).isEmpty());

    m_Config.SetParam(EParamID(6578), 2, false);
    // The same window picks up the change: the table is filled in place, and the pointer fetched
    // above stays good.
    window.OnRefreshTimeout();
    // The first column counts from 1, so row 0 shows "1".
    EXPECT_EQ(table->GetTableValue(window.GetTableId(), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(table->GetTableValue(window.GetTableId(), 0, 1), QStringLiteral("Left, Right"));
    EXPECT_EQ(table->GetTableValue(window.GetTableId(), 1, 0), QStringLiteral("2"));
    EXPECT_EQ(table->GetTableValue(window.GetTableId(), 1, 1), QStringLiteral("Centre"));
}

TEST_F(TSystemInfomationTest, TheImplementTableRowsFollowTheControllerKind)
{
    // The two counts differ so that the number of rows tells which was used: 3 for kind 0, 5 for
    // kind 1.
    m_Config.SetParam(EParamID(6571), 3, false);
    m_Config.SetParam(EParamID(12187), 5, false);
    m_Config.SetParam(EParamID(6578), 2, false);
    m_Config.SetParam(EParamID(6825), QStringLiteral("Boom 1"), false);
    m_Config.SetParam(EParamID(6827), QStringLiteral("Boom 3"), false);
    const struct
    {
        std::set<int> features;
        int kind;
        int rows; // -1: no table
    } cases[] = {{{2}, 0, 3}, {{2}, 1, 5}, {{2}, 7, -1}, {{}, 0, -1}};
    // Kind 7 has a feature that allows the table but no known layout, and the last case has a
    // known kind without the feature. Both must end without a table.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " features " << c.features.size());
        // Set before Open(), so the window built for this case already finds its kind.
        m_Config.SetParam(EParamID(6564), c.kind, false);
        TSystemInfomation &window = Open(c.features);
        EXPECT_EQ(window.GetTableId() >= 0, c.rows >= 0);
        if (c.rows < 0)
            continue;
        const TInfoBlock *table = window.GetTableBlock();
        EXPECT_EQ(table->GetTableRowCount(window.GetTableId()), c.rows);
        if (c.kind == 0) {
            // One row per section, named by its parameter.
            EXPECT_EQ(table->GetTableValue(window.GetTableId(), 2, 0), QStringLiteral("3"));
            // The names start at parameter 6825 for row 0, so row 2 takes 6827, which is "Boom 3".
            // Parameter 6826 is left unset and row 1 is not checked.
            EXPECT_EQ(table->GetTableValue(window.GetTableId(), 0, 1), QStringLiteral("Boom 1"));
            EXPECT_EQ(table->GetTableValue(window.GetTableId(), 2, 1), QStringLiteral("Boom 3"));
        }
    }
}

TEST_F(TSystemInfomationTest, EncryptionTextsAndTheHotSpotKeyNeverInClear)
{
    const struct
    {
        // 5 and -1 lie just outside the known types 0 to 4 and must give a text all the same.
        int type;
        const char *text;
    } texts[] = {{0, "Open"}, {1, "WEP"}, {2, "WPA"}, {3, "WPA2"}, {4, "WPA/WPA2"}, {5, "N/A"}, {-1, "N/A"}};
    for (const auto &t : texts) {
        SCOPED_TRACE(t.type);
        EXPECT_EQ(TSystemInfomation::GetEncryptionTypeText(t.type), QString::fromLatin1(t.text));
    }
    // Without a "wlan0" every wireless text is unknown, the key included.
    TSystemInfomation &window = Open({57, 58}, {58});
    m_Config.SetParam(EParamID(14413), QStringLiteral("s3cret-key"), false);
    m_Config.SetParam(EParamID(14416), 2, false);
    window.OnRefreshTimeout();
    // Looks through all rows, not just the one for the key, and for the beginning of the key
    // alone, so a shortened key would be found too.
    for (int id = 0; id < window.GetWirelessBlock()->GetEntryCount(); ++id)
        EXPECT_FALSE(window.GetWirelessBlock()->GetEntryValue(id).contains(QStringLiteral("s3cret")));
    // The user log is searched as well, since values shown in the window may also be logged.
    for (const SUserLogEntry &entry : m_Log.GetEntries())
        EXPECT_FALSE(entry.message.contains(QStringLiteral("s3cret")));
}

TEST_F(TSystemInfomationTest, LoggedValuesAreLoggedOnceAndThenOnChange)
{
    const QString key = QStringLiteral("BIOS Firmware Version");
    // A value this process never saw before.
    const QString first = QStringLiteral("BIOS-%1").arg(QCoreApplication::applicationPid());
    m_Config.SetParam(EParamID(14388), first, false);
    TSystemInfomation &window = Open({});
    // Counted after the window is open, because building it has already logged the value; the
    // ASSERT below confirms that there is at least one message.
    const int before = TestSupport::LogMessages(m_Log, key).size();
    window.OnRefreshTimeout();
    window.OnRefreshTimeout();
    EXPECT_EQ(TestSupport::LogMessages(m_Log, key).size(), before);
    ASSERT_FALSE(TestSupport::LogMessages(m_Log, key).isEmpty());
    EXPECT_EQ(TestSupport::LogMessages(m_Log, key).last(), first);

    m_Config.SetParam(EParamID(14388), first + QStringLiteral("b"), false);
    window.OnRefreshTimeout();
    window.OnRefreshTimeout();
    // Two refreshes after one change add one message: the first logs the new text, the second
    // finds it unchanged.
    EXPECT_EQ(TestSupport::LogMessages(m_Log, key).size(), before + 1);
    EXPECT_EQ(TestSupport::LogMessages(m_Log, key).last(), first + QStringLiteral("b"));

    // With that kind of logging off, a change is remembered but not logged, and not
    // logged later either.
    m_Config.SetUserLogCategories(0);
    m_Config.SetParam(EParamID(14388), first + QStringLiteral("c"), false);
    window.OnRefreshTimeout();
    m_Config.SetUserLogCategories(0xFF);
    window.OnRefreshTimeout();
    // Still the one message for "b". If the window compared with the last logged text instead of
    // the last one seen, "c" would differ from "b" now and the count would be before + 2.
    EXPECT_EQ(TestSupport::LogMessages(m_Log, key).size(), before + 1);
}

TEST_F(TSystemInfomationTest, TheBrandIsChangeableOnlyAtBrandStatusThree)
{
    // The values on both sides of 3 are tried, so neither "at least 3" nor "at most 3" would pass.
    for (int status : {0, 1, 2, 4}) {
        SCOPED_TRACE(status);
        TSystemInfomation &window = Open({}, {}, 0, status);
        EXPECT_EQ(window.GetBrandEditButton(), nullptr);
        EXPECT_EQ(window.GetBrandListWidget(), nullptr);
    }
    TSystemInfomation &window = Open({}, {}, 0, 3);
    TPushButton *edit = window.GetBrandEditButton();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Change Software Branding"));
    EXPECT_EQ(edit->size(), QSize(40, 40));
    EXPECT_EQ(edit->parentWidget(), window.GetConsoleBlock());
    // Every brand number is listed by name, with whether it may be chosen.
    const TEditItem &brands = window.GetBrandListWidget()->GetItem();
    ASSERT_EQ(brands.Options.size(), 9);
    for (int brand = 0; brand < 9; ++brand) {
        SCOPED_TRACE(brand);
        EXPECT_EQ(brands.Options.value(brand), BrandHelpers::GetBrandName(brand));
        // Brands that may not be chosen are still in the list, but marked as not available.
        EXPECT_EQ(brands.OptionsAvailable.value(brand), TBrandSpecifics::IsBrandSelectable(brand));
    }
    EXPECT_EQ(BrandHelpers::GetBrandName(1), QStringLiteral("Belvor"));
    EXPECT_TRUE(TBrandSpecifics::IsBrandSelectable(1));
    EXPECT_FALSE(TBrandSpecifics::IsBrandSelectable(2));
    EXPECT_FALSE(TBrandSpecifics::IsBrandSelectable(8));
    // The list opens over the main screen.
    EXPECT_EQ(window.GetBrandListWidget()->parentWidget(), MainScreen);
    // isHidden() tells whether the list itself was opened or closed. isVisible() would also need
    // the main screen to be on show, which this test does not arrange.
    EXPECT_TRUE(window.GetBrandListWidget()->isHidden());
    edit->click();
    EXPECT_FALSE(window.GetBrandListWidget()->isHidden());
}

TEST_F(TSystemInfomationTest, APickedBrandIsWrittenOnlyWhenConfirmed)
{
    TSystemInfomation &window = Open({}, {}, 0, 3);
    TEditWidget *list = window.GetBrandListWidget();
    TMessageDialog *dialog = window.GetBrandDialog();
    ASSERT_TRUE(list && dialog);
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Confirm Change of Branding"));
    EXPECT_EQ(dialog->GetMessage(),
              m_Brand->GetShutdownAndRestartWarning() + QStringLiteral("Restart required to change brand."));
    const QString ini = m_Drive.filePath(QStringLiteral("Console.ini"));
    // Opens the file anew on every call, so it reports what is stored now. Without an entry the
    // value is invalid, which is how the check after Cancel tells "nothing written" from a stored
    // 0.
    const auto storedBrand = [&ini] { return QSettings(ini, QSettings::IniFormat).value("Console/Brand"); };

    // The running brand, and brands the library does not let this console take, ask nothing.
    for (int brand : {0, 2, 8, 9, -1}) {
        SCOPED_TRACE(brand);
        list->Accept(brand);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(list->GetValue(), 0.0);
    }
    // Another brand asks; the list shows the running brand again at once. Cancel writes nothing.
    list->Accept(1);
    EXPECT_TRUE(dialog->isVisible());
    // The list is already back at 0 while the question is open, so the picked number has to be
    // kept apart from it for OK to store 1.
    EXPECT_EQ(list->GetValue(), 0.0);
    dialog->GetAnswerButton(TMessageDialog::CancelButton)->click();
    EXPECT_FALSE(storedBrand().isValid());
    // Cancel leaves no request behind, so the one found after OK can only come from OK.
    EXPECT_FALSE(m_Controller->IsRestartRequired());

    // OK stores the number, and the console restarts at the next check.
    list->Accept(1);
    dialog->GetAnswerButton(TMessageDialog::OkButton)->click();
    // The question can be asked again after a Cancel, and this time 1 is stored.
    EXPECT_EQ(storedBrand().toInt(), 1);
    EXPECT_TRUE(m_Controller->IsRestartRequired());
}

// The restart that follows must find the brand: it is on the medium before the console
// asks for the restart.
TEST_F(TSystemInfomationTest, AConfirmedBrandReachesTheMediumBeforeTheRestart)
{
    TSystemInfomation &window = Open({}, {}, 0, 3);
    const QString ini = m_Drive.filePath(QStringLiteral("Console.ini"));
    {
        // The block closes the settings object, which writes the file, before the spy starts. The
        // entry is there to be found again after the brand is stored.
        QSettings before(ini, QSettings::IniFormat);
        before.setValue(QStringLiteral("Console/Diagnostics"), false);
    }
    // Reset after the preparation, so that what the spy has seen stems from confirming the brand.
    FsyncSpy::Reset();
    FsyncSpy::KeepSyncedContents();
    window.GetBrandListWidget()->Accept(1);
    window.GetBrandDialog()->GetAnswerButton(TMessageDialog::OkButton)->click();
    ASSERT_TRUE(m_Controller->IsRestartRequired());
    QByteArray synced;
    ASSERT_TRUE(FsyncSpy::SyncedContent(ini, synced)) << "Console.ini never reached the medium";
    QFile held(ini);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    // Compares the bytes at the time of the sync with those in the file now. A write after the
    // last sync would make them differ, and such a write could be lost in a restart.
    EXPECT_EQ(synced, held.readAll());
    // Syncing a file does not secure its name. If the file is new or was replaced, its entry in
    // the folder needs a sync of its own, or the name may be missing after a power cut.
    EXPECT_TRUE(FsyncSpy::WasSynced(m_Drive.path())) << "the folder's entry of Console.ini";
    // What the file held besides the brand stays.
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Console/Brand")).toInt(), 1);
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Console/Diagnostics")), QVariant(false));
    // Leaves no records of this test for those that run after it.
    FsyncSpy::Reset();
}

TEST_F(TSystemInfomationTest, ABrandThatCannotBeWrittenRequestsNoRestart)
{
    // Opened before the folder is made, so the obstacle is met when the brand is stored and not
    // while the window is built.
    TSystemInfomation &window = Open({}, {}, 0, 3);
    // A folder where the file must go: the write fails for root as well.
    ASSERT_TRUE(QDir().mkpath(m_Drive.filePath(QStringLiteral("Console.ini"))));
    window.GetBrandListWidget()->Accept(1);
    window.GetBrandDialog()->GetAnswerButton(TMessageDialog::OkButton)->click();
    // The restart request depends on the write having worked; a restart now would just bring back
    // the old brand.
    EXPECT_FALSE(m_Controller->IsRestartRequired());
}

// The real interfaces, in a private network namespace of the test's own: "eth0" with a
// documentation-range address and "wlan0" without one. The test runs itself again inside
// the namespace, and is skipped where namespaces cannot be made.
TEST_F(TSystemInfomationTest, TheRealInterfacesGiveTheirAddresses)
{
    // The variable is set by the parent run at the end of this test, so this branch runs in the
    // second process, inside the namespace.
    if (qEnvironmentVariableIsSet("AGTERM_SYSINFO_NETNS")) {
        QString mac, ip;
        EXPECT_TRUE(Open({57, 58}).GetEthernetAddresses(mac, ip));
        EXPECT_EQ(mac, QStringLiteral("02:00:00:00:00:07"));
        EXPECT_EQ(ip, QStringLiteral("192.0.2.7"));
        const TInfoBlock *consoleBlock = m_Window->GetConsoleBlock();
        EXPECT_EQ(Value(consoleBlock, QStringLiteral("MAC Address")), QStringLiteral("02:00:00:00:00:07"));
        EXPECT_EQ(Value(consoleBlock, QStringLiteral("IP Address")), QStringLiteral("192.0.2.7"));

        m_Config.SetParam(EParamID(14412), QStringLiteral("Cab"), false);
        m_Config.SetParam(EParamID(14413), QStringLiteral("s3cret-key"), false);
        m_Config.SetParam(EParamID(14395), QStringLiteral("Yard"), false);
        m_Config.SetParam(EParamID(14405), 3, false);
        // Enabled 58 takes the hot spot's parameters, 59 those of the client connection. The
        // client case shows "WPA2" from parameter 14405, which is 3, although the hot spot's
        // encryption is 2 there. An open hot spot has no key to show, and the mask has eight stars
        // for a key of ten characters, so it does not give away the length.
        const struct
        {
            const char *why;
            std::set<int> enabled;
            int hotspotEncryption;
            const char *type, *ssid, *encryption, *key;
        } cases[] = {
            {"an open hot spot", {58}, 0, "Hotspot", "Cab", "Open", "N/A"},
            {"a WPA hot spot", {58}, 2, "Hotspot", "Cab", "WPA", "********"},
            {"a client connection", {59}, 2, "Connection", "Yard", "WPA2", "N/A"},
            {"neither", {}, 2, "N/A", "N/A", "N/A", "N/A"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.why);
            // The window is not built again: the enabled set and the parameters are read at the
            // time of the call.
            m_Features.SetEnabledSet(c.enabled);
            m_Config.SetParam(EParamID(14416), c.hotspotEncryption, false);
            // Declared inside the loop, so a text that the call leaves unset is empty and cannot
            // pass with the value of the case before.
            QString wmac, type, ssid, encryption, key, wip;
            m_Window->GetWirelessInformation(wmac, type, ssid, encryption, key, wip);
            EXPECT_EQ(wmac, QStringLiteral("02:00:00:00:00:08"));
            EXPECT_EQ(type, QString::fromLatin1(c.type));
            EXPECT_EQ(ssid, QString::fromLatin1(c.ssid));
            EXPECT_EQ(encryption, QString::fromLatin1(c.encryption));
            EXPECT_EQ(key, QString::fromLatin1(c.key));
            // An interface without an address entry.
            EXPECT_EQ(wip, QStringLiteral("N/A"));
            m_Window->OnRefreshTimeout();
            // The row must show the same text as the call above, the mask included.
            EXPECT_EQ(Value(m_Window->GetWirelessBlock(), QStringLiteral("Key")), QString::fromLatin1(c.key));
        }
        // Ends the second process here; going on would start yet another one.
        return;
    }
    // The steps are joined with &&, so NAMESPACE_READY is printed only when both interfaces and
    // their addresses are in place. One veth pair gives both names at once. exec replaces the
    // shell by the test program, whose exit code thus becomes that of the child.
    const QString script = QStringLiteral(
        "ip link add eth0 type veth peer name wlan0 && ip link set eth0 address 02:00:00:00:00:07 && "
        "ip link set wlan0 address 02:00:00:00:00:08 && ip addr add 192.0.2.7/24 dev eth0 && "
        "echo NAMESPACE_READY && exec \"$0\" --gtest_filter=TSystemInfomationTest.TheRealInterfacesGiveTheirAddresses");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("AGTERM_SYSINFO_NETNS"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // -r makes the user root inside a new user namespace, which the ip commands need, and -n gives
    // it a network of its own, so the machine's interfaces are not touched. The argument after the
    // script becomes "$0", the path of this program.
    child.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                            QCoreApplication::applicationFilePath()});
    if (!child.waitForStarted(30000))
        GTEST_SKIP() << "unshare cannot be run here";
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    // Without the marker the namespace or its interfaces could not be made. That says nothing
    // about the window, so the test is skipped; once the marker is there, any failure counts.
    if (!output.contains(QStringLiteral("NAMESPACE_READY")))
        GTEST_SKIP() << "no private network namespace here: " << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: it is 0 as well when the filter matches no test or the
    // test is skipped.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace

/*
 * Checks the data-exchange menu: the elements it builds, how a refresh and a drive signal change
 * them, and what a press or an export slot does to the open menu. Menu() builds a new menu over
 * the console's functions and registers it with the manager, so the helpers that read m_Menu or
 * m_MenuID need that call first. Task-data mode comes in through the feature set given to Menu(),
 * the drive through USBInsert(). Results are read from the menu's live element states, its
 * announcements and the dialogs on show.
 */
#include "DataExchangeConsole.h"
#include "TAppUserLevels.h"
#include "TDataExchangeMenu.h"
#include "TFixedFeatures.h"
#include "THierarchicalMenuManager.h"
#include "TImportTaskData.h"
#include "TJobExportFailedMessage.h"

#include <QPushButton>
#include <QSignalSpy>

namespace data_exchange_menu_test {


using namespace DataExchange;

namespace {

// Control numbers, not element IDs: Element() casts them to EControl and maps them with
// TAppUserLevels::GetID. The first test repeats the same numbers as literals, so a renumbering
// touches both places.
enum EControlNumber
{
    ExportJobReportTaskData = 34,
    ExportJobReport = 35,
    ExportCropvane = 36,
    ExportThessor = 37,
    ImportTaskData = 38,
    ExportTaskData = 39,
};

// The data-exchange menu over the console's functions, registered with a toolbar-style
// menu manager as on the map canvas.
class TDataExchangeMenuTest : public DataExchangeConsole
{
protected:
    // May be called again within a test, as the loops do. Each call destroys the menu before it,
    // so a reference kept from an earlier call is dead.
    TDataExchangeMenu &Menu(const std::set<int> &enabled = {})
    {
        // The old menu goes before Console() runs, so no menu that points to the earlier functions
        // is alive while the console sets up again.
        m_Menu.reset();
        TDataExchangeFunctions &functions = Console(enabled);
        m_Menu = std::make_unique<TDataExchangeMenu>(nullptr, &functions, &m_Levels);
        m_MenuID = m_Manager.AddMenu(m_Menu.get());
        return *m_Menu;
    }

    void TearDown() override
    {
        // The menu leaves the manager before it is destroyed, and is destroyed before the base
        // TearDown, because it holds a pointer to the base class's functions.
        if (m_Menu)
            m_Manager.RemoveMenu(m_MenuID);
        m_Menu.reset();
        DataExchangeConsole::TearDown();
    }

    // Gives the menu's own state, not a copy, so a test can change it in place; the refresh test
    // does so under the menu's write lock. The pointer is not checked, so the control must be one
    // of the menu's.
    TElementState &Element(int control) { return *m_Menu->GetElementState(TAppUserLevels::GetID(EControl(control))); }

    void USBInsert(bool inserted)
    {
        // The slot is called by name, so a renamed slot or a changed argument type fails here at
        // run time, not when compiling. Menu and test share a thread, which makes the call direct:
        // its effect is complete on return. A failed assertion leaves only this helper, and the
        // test goes on.
        ASSERT_TRUE(QMetaObject::invokeMethod(m_Menu.get(), "OnUSBInsert", Q_ARG(bool, inserted)));
    }

    bool MenuOpen() { return m_Manager.GetOpenMenus().contains(m_MenuID); }

    // The manager is built with the address of the features, so they are declared before it; the
    // menu comes later still and is destroyed before both.
    TFixedFeatures m_Features {{}};
    TAppUserLevels m_Levels {nullptr};
    THierarchicalMenuManager m_Manager {&m_Features, true};
    std::unique_ptr<TDataExchangeMenu> m_Menu;
    // Valid only after Menu(). TearDown looks at m_Menu, not at this value, to decide whether
    // there is a menu to remove.
    int m_MenuID = -1;
};

} // namespace

// The six elements: their groups, keys, icons, tool tips and what they run; only the
// task report is offered as a hard-key function.
TEST_F(TDataExchangeMenuTest, TheElementsAndWhatTheyRun)
{
    TDataExchangeMenu &menu = Menu();
    EXPECT_EQ(menu.GetName(), QStringLiteral("DataExchangeMenu"));
    // Filled after Menu() because the receivers are live pointers: the first four elements run
    // slots of the menu itself, the last two go straight to the console's functions.
    const struct
    {
        int control;
        const char *path;
        const char *icon;
        const char *toolTip;
        bool hardKey;
        QObject *receiver;
        const char *method;
    } cases[] = {
        {34, "TaskData/ExportJobReportTaskData", "USBExportJobReport", "Export Job Report to USB", true, &menu,
         "OnJobExportTaskData"},
        {35, "Job/ExportJobReport", "USBExportJobReport", "Export Job Report to USB", false, &menu, "OnJobExport"},
        {36, "Job/ExportCropvane", "CropvaneSelect", "Create Cropvane Report For Upload", false, &menu,
         "OnCropvaneJobExport"},
        {37, "Job/ExportTHESSOR", "ThessorJobReport", "Create THESSOR Report For Upload", false, &menu,
         "OnThessorJobExport"},
        {38, "TaskData/ImportTaskData", "ImportTaskData", "Import Task Data", false, m_Functions.get(),
         "ImportTaskData"},
        {39, "TaskData/ExportTaskData", "ExportTaskData", "Export Task Data", false, m_Functions.get(),
         "ExportTaskData"},
    };
    const QVector<TElementState> elements = menu.GetElementsState();
    // Must stop the test on a mismatch: the loop uses the element's position as index into the
    // table, so a seventh element would read past its end. The order of the elements is thereby
    // checked too.
    ASSERT_EQ(elements.size(), 6);
    for (int i = 0; i < elements.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.control);
        const TElementState &element = elements[i];
        EXPECT_EQ(element.GetControlID(), TAppUserLevels::GetID(EControl(c.control)));
        EXPECT_EQ(element.GetMMIDef().ToPath(false, '/'), QLatin1String(c.path));
        EXPECT_EQ(element.GetMMIDef().GetFlag(), c.hardKey);
        EXPECT_EQ(element.GetIconName(), QLatin1String(c.icon));
        EXPECT_EQ(element.GetName(), QLatin1String(c.toolTip));
        const TActivationConfig activation = element.GetActivationConfig();
        EXPECT_EQ(activation.GetReceiver(), c.receiver);
        EXPECT_EQ(activation.GetMethod(), QByteArray(c.method));
        EXPECT_EQ(activation.GetHideMode(), ElementHideAllMenus);
        EXPECT_EQ(activation.GetArgument(), -1);
    }
    // With true the path ends in a display text instead of the key: ExportCropvane becomes "Create
    // Cropvane Report", which is shorter than the same element's tool tip.
    EXPECT_EQ(elements[2].GetMMIDef().ToPath(true, '/'), QStringLiteral("Job/Create Cropvane Report"));
}

// The task-data mode chooses between the job report and the three task-data elements;
// the drive enables the four USB elements; the Cropvane and Thessor elements keep what
// they had.
TEST_F(TDataExchangeMenuTest, TheRefreshFollowsTheTaskDataModeAndTheDrive)
{
    const struct
    {
        bool taskData;
        bool usb;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "task data " << c.taskData << ", usb " << c.usb);
        TDataExchangeMenu &menu = Menu(c.taskData ? std::set<int> {TaskDataFeature} : std::set<int> {});
        {
            // The block releases the lock before the menu is called again. Cropvane is disabled
            // but left visible and Thessor hidden but left enabled, so a refresh that touched
            // either flag of either element would fail one of the last four checks.
            QWriteLocker locker(menu.GetLock());
            Element(ExportCropvane).SetEnabled(false);
            Element(ExportThessor).SetVisible(false);
        }
        QSignalSpy announced(&menu, &TMenuState::ElementStateChanged);
        USBInsert(c.usb);
        menu.RefreshMenu();
        // One announcement comes from the drive slot and one from the refresh. The spy is created
        // after the menu, so nothing from its construction is counted.
        ASSERT_EQ(announced.count(), 2);
        EXPECT_EQ(announced.at(1).at(0).toInt(), m_MenuID);
        EXPECT_EQ(Element(ExportJobReport).IsVisible(), !c.taskData);
        for (const int control : {ExportJobReportTaskData, ImportTaskData, ExportTaskData})
            EXPECT_EQ(Element(control).IsVisible(), c.taskData) << control;
        // The drive's state must reach hidden elements as well: without task data the three
        // task-data elements are invisible, yet still follow the drive.
        for (const int control : {ExportJobReport, ExportJobReportTaskData, ImportTaskData, ExportTaskData})
            EXPECT_EQ(Element(control).IsEnabled(), c.usb) << control;
        EXPECT_FALSE(Element(ExportCropvane).IsEnabled());
        EXPECT_TRUE(Element(ExportCropvane).IsVisible());
        EXPECT_TRUE(Element(ExportThessor).IsEnabled());
        EXPECT_FALSE(Element(ExportThessor).IsVisible());
    }
}

// In task-data mode with a drive inside, the operator's press of "Import Task Data" opens
// the import window on the drive's folders.
TEST_F(TDataExchangeMenuTest, ImportTaskDataOpensTheImportWindow)
{
    TDataExchangeMenu &menu = Menu({TaskDataFeature});
    TScreenNavigator::AddScreen<TImportTaskData>(ImportTaskDataScreen, MainScreen);
    ASSERT_TRUE(StartIsoManager().IsTaskControllerStarted());
    USBInsert(true);
    menu.RefreshMenu();
    ASSERT_TRUE(Element(ImportTaskData).IsVisible());
    ASSERT_TRUE(Element(ImportTaskData).IsEnabled());
    // Raises the manager's signal instead of calling the function, so the test covers the way from
    // menu ID and element ID to the receiver in the element's activation.
    emit m_Manager.ElementActivated(m_MenuID, TAppUserLevels::GetID(EControl(ImportTaskData)));
    auto *import = qobject_cast<TImportTaskData *>(TScreenNavigator::GetScreen(ImportTaskDataScreen));
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isVisible());
    EXPECT_FALSE(import->IsTaskDataListShown());
    import->HideWindow();
}

// A drive taken away disables the four USB elements at once, shown or not; each
// announcement is announced again by the menu.
TEST_F(TDataExchangeMenuTest, ARemovedDriveDisablesTheUSBElementsAtOnce)
{
    TDataExchangeMenu &menu = Menu();
    menu.RefreshMenu();
    QSignalSpy announced(&menu, &TMenuState::ElementStateChanged);
    USBInsert(true);
    USBInsert(true);
    // No refresh runs between the two calls, so the slot itself announces. A repeated insertion is
    // not filtered out: two equal signals give two announcements.
    EXPECT_EQ(announced.count(), 2);
    for (const int control : {ExportJobReport, ExportJobReportTaskData, ImportTaskData, ExportTaskData})
        EXPECT_TRUE(Element(control).IsEnabled()) << control;
    USBInsert(false);
    for (const int control : {ExportJobReport, ExportJobReportTaskData, ImportTaskData, ExportTaskData})
        EXPECT_FALSE(Element(control).IsEnabled()) << control;
    EXPECT_FALSE(Element(ExportJobReportTaskData).IsVisible());
    EXPECT_TRUE(Element(ExportCropvane).IsEnabled());
    EXPECT_TRUE(Element(ExportThessor).IsEnabled());
}

// The three exports close the menu, refused or not; the task report without a selected
// task tells the operator and leaves the menu open.
TEST_F(TDataExchangeMenuTest, TheExportsCloseTheMenuButTheTaskReportError)
{
    const struct
    {
        const char *slot;
        const char *shownTitle;
    } cases[] = {
        {"OnJobExport", "Operation Not Permitted"},         // no drive
        {"OnThessorJobExport", "Job Report Options"},       // needs no drive
        {"OnCropvaneJobExport", "Operation Not Permitted"}, // master switch on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        Menu();
        // The switch is on for the Cropvane case alone, where it causes the refusal. The names are
        // compared as QByteArray because comparing the bare character pointers would compare
        // addresses.
        SetMasterSwitch(QByteArray(c.slot) == "OnCropvaneJobExport");
        m_Manager.SetCurrentMenu(m_MenuID, true);
        ASSERT_TRUE(MenuOpen());
        ASSERT_TRUE(QMetaObject::invokeMethod(m_Menu.get(), c.slot));
        EXPECT_FALSE(MenuOpen());
        // The options are a window of their own, reached through Options(); the refusals are
        // message dialogs, found by their title.
        if (QByteArray(c.shownTitle) == "Job Report Options")
            EXPECT_TRUE(Options().isVisible());
        else
            EXPECT_EQ(ShownDialogs(QLatin1String(c.shownTitle)).size(), 1);
        // Answered before the next case, because two cases share the title "Operation Not
        // Permitted" and a dialog left open would turn the expected count of 1 into 2.
        for (TMessageDialog *dialog : ShownDialogs(QLatin1String(c.shownTitle)))
            dialog->GetAnswerButton(TMessageDialog::OkButton)->click();
    }

    // Task-data mode and a running ISO manager are set up, but no task is selected, so the missing
    // task is what the slot reports.
    Menu({TaskDataFeature});
    StartIsoManager();
    m_Manager.SetCurrentMenu(m_MenuID, true);
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Menu.get(), "OnJobExportTaskData"));
    EXPECT_TRUE(MenuOpen());
    const QList<TMessageDialog *> errors = ShownDialogs(QStringLiteral("Error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first()->GetMessage(),
              QStringLiteral("No task selected. Please select a task before exporting a task report."));
    errors.first()->GetAnswerButton(TMessageDialog::OkButton)->click();
}

} // namespace data_exchange_menu_test

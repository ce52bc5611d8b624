#include "InventoryConsole.h"

#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TFileCopyTask.h"
#include "TFileCopyTaskPopup.h"
#include "TImportExportOptionsWindow.h"
#include "TInventoryManager.h"
#include "TJobExportResult.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TProcessLauncher.h"
#include "TTextEditWidget.h"
#include "TFileSystemHelper.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>

namespace {

using Category = TInventoryManager;

// Parameter numbers the tests write into the configuration to say what is in use or active.
// ChannelProductParam is a base to which an offset is added: the product test writes to 7014 + 8 =
// 7022.
constexpr EParamID WaterProjectParam = EParamID(16462);
constexpr EParamID ChannelProductParam = EParamID(7014);
constexpr EParamID ClientParam = EParamID(12713);
constexpr EParamID FarmParam = EParamID(12714);
constexpr EParamID FieldParam = EParamID(12715);

// Lists the files below root for a failure message. Just the root's own length is cut off, so with
// a root that has no closing slash the paths start with one: "/d/Clients/C/x.shp" below
// "/d/Clients" becomes "/C/x.shp". Empty folders do not appear, and the order is that of the
// iterator, so the result is no good for an exact comparison.
QStringList Tree(const QString &root)
{
    QStringList paths;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next().mid(root.size());
    return paths;
}

// Holds the one window of a test and the steps to navigate it. The window has no parent widget, so
// the fixture owns it and has to delete it.
class TInventoryManagerTest : public InventoryConsole
{
protected:
    // The window goes first, while what the base class set up is still there. A test that made no
    // window deletes a null pointer, which does nothing.
    void TearDown() override
    {
        delete m_Window;
        InventoryConsole::TearDown();
    }

    // Builds the console with the given sets of available and enabled features and puts a fresh
    // window on it. It may be called several times in a test; references taken from the former
    // window, its buttons, list or dialogs are dangling afterwards.
    TInventoryManager &Open(const std::set<int> &available = {}, const std::set<int> &enabled = {})
    {
        BuildConsole(available, enabled);
        // A window opened again takes the last one's place: left open, its dialogs would
        // still show to the tests after this one.
        delete m_Window;
        // The second argument is the user levels object. It is null here; the test that restores
        // user levels makes its own window to pass one.
        m_Window = new TInventoryManager(nullptr, nullptr);
        m_Window->Setup();
        // The USB drive is a plain folder, so nothing announces it: the window has to be told.
        // Without this call the transfer buttons would stay disabled.
        m_Window->OnUSBInsert(true);
        m_Window->ShowWindow(false);
        return *m_Window;
    }
    TFileListControl &List() const { return *m_Window->GetFileList(); }
    TPushButton &Button(int index) const { return *m_Window->GetControlButton(index); }
    // Chooses by category id, not by row, because the row depends on the features on offer: with
    // none, the ids are 0, 1, 2, 5, 6, 12, 14, 15, so id 12 stands in row 5. An id that is not
    // offered gives row -1 and fails here. A failed assertion leaves just this helper; the calling
    // test goes on.
    void Choose(int category)
    {
        const int row = m_Window->GetCategoryIds().indexOf(category);
        ASSERT_GE(row, 0) << category;
        m_Window->GetCategoryWidget()->ChooseOption(row);
        ASSERT_EQ(m_Window->GetCategory(), category);
    }
    // Makes the selection exactly the given items by clearing the old one first. An empty list
    // therefore means nothing selected.
    void Select(const QStringList &items)
    {
        List().ClearSelection();
        for (const QString &item : items)
            List().SelectItem(item, true);
    }
    // Down the client, farm and field levels of the list.
    void Enter(const QStringList &folders)
    {
        // Each step selects a folder and then passes its row to the mouse release handler, which
        // opens it. The next name is looked up in the list this brings up, so the folders have to
        // be given from the top down.
        for (const QString &folder : folders) {
            List().SelectItem(folder, true);
            m_Window->OnMouseReleased(List().GetSelectedRow());
        }
    }
    // Runs the copy the window started to its end.
    void WaitForCopy(QSignalSpy &complete)
    {
        // Waits up to 60000 ms for one Complete signal. The spy must exist before the copy starts,
        // or the signal could be missed, and must be cleared before another copy, or the signal of
        // the last one would end the wait at once.
        ASSERT_TRUE(TestSupport::WaitForSignals(complete, 1, 60000));
    }

    TInventoryManager *m_Window = nullptr;
};

TEST_F(TInventoryManagerTest, TheCategoriesFollowTheFeaturesTaskDataAndCrashReports)
{
    // The expected ids are in display order, which is not numeric: 12 stands before 7. Set against
    // the first case, the last one adds just id 13, which comes from the crash folder, and the
    // third shows an enabled feature taking categories away, among them 2, 5 and 6.
    const struct
    {
        std::set<int> available;
        std::set<int> enabled;
        bool crashFolder;
        QList<int> expected;
    } cases[] = {
        {{}, {}, false, {0, 1, 2, 5, 6, 12, 14, 15}},
        {{42, 80, 82, 83, 84, 85, 87}, {}, false, {0, 1, 2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 11, 14, 15, 16, 17}},
        {{61, 80, 42}, {61}, true, {0, 1, 7, 13, 16, 17}},
        {{}, {}, true, {0, 1, 2, 5, 6, 12, 13, 14, 15}},
    };
    for (const auto &c : cases) {
        // Start each case from the same state: a lone file in the folder. The first two cases
        // expect no id 13 although core.txt is there, so it takes a subfolder to bring the
        // category up.
        QDir(Internal("CrashReports")).removeRecursively();
        Write(Internal("CrashReports/core.txt"));
        if (c.crashFolder) {
            ASSERT_TRUE(QDir().mkpath(Internal("CrashReports/2026-05-01")));
        }
        Open(c.available, c.enabled);
        EXPECT_EQ(m_Window->GetCategoryIds(), c.expected) << c.available.size() << " " << c.crashFolder;
    }
    // The window is still that of the last case, with ids 0, 1, 2, 5, 6, 12, 13, 14, 15, so rows 7
    // and 8 are the categories 14 and 15.
    EXPECT_EQ(m_Window->GetCategoryTexts().mid(7, 2),
              (QStringList {QStringLiteral("VRC Prescription Maps(.shp)"), QStringLiteral("VRC Prescription Maps(.XML)")}));

    // A category no longer offered falls back to the first row.
    Choose(Category::CrashReportsCategory);
    QDir(Internal("CrashReports")).removeRecursively();
    // The folder went while its category was chosen, so the rebuilt list has no row for the
    // current id and the window must pick another.
    m_Window->FillCategories();
    EXPECT_EQ(m_Window->GetCategory(), Category::VehiclesCategory);
}

// Each category lists its own folder at its own level; in the Ostrel view of the USB drive
// project lines are the optimal lines, and boundaries lie flat.
TEST_F(TInventoryManagerTest, EachCategoryListsItsFolderAtItsLevel)
{
    // One entry for each place that is looked at, so a category that read the wrong folder or
    // stopped at the wrong level would show another name or none. Jobs and lines lie three levels
    // down, below client, farm and field.
    for (const char *path : {"Vehicles/Tractor/Tractor.ini", "Clients/Acme/Home/North/Jobs/Spring/Spring.ini",
                             "Clients/Acme/Home/North/OptimalLines/Rows/Rows.shp"})
        Write(Internal(QLatin1String(path)));
    Write(Usb("OptimalLines/Flat.shp"));
    Write(Usb("Boundaries/North.shp"));
    Open({80, 84, 85, 87});
    Choose(Category::VehiclesCategory);
    EXPECT_EQ(Items(List()), QStringList {"Tractor"});
    Choose(Category::ClientsCategory);
    EXPECT_EQ(Items(List()), QStringList {"Acme"});
    // Clients are items on the top level, so they can be deleted straight away. For farms the same
    // rows are merely folders on the way down, hence the hidden button below.
    EXPECT_FALSE(Button(Category::DeleteButton).isHidden());
    Choose(Category::FarmsCategory);
    EXPECT_TRUE(Button(Category::DeleteButton).isHidden()) << "a level of folders to open";
    Enter({"Acme"});
    EXPECT_EQ(Items(List()), QStringList {"Home"});
    Choose(Category::JobsCategory);
    // Jobs need three steps where farms needed one: client, farm, field, and then the jobs of that
    // field.
    Enter({"Acme", "Home", "North"});
    EXPECT_EQ(Items(List()), QStringList {"Spring"});
    EXPECT_FALSE(Button(Category::JobExportButton).isHidden());
    EXPECT_TRUE(Button(Category::ExportButton).isHidden()) << "the job export button takes its place";

    // The toggle swaps the whole set of categories for the ids 7 to 12, whatever was chosen
    // before.
    m_Window->OnToggleOstrelFileTransfer();
    EXPECT_EQ(m_Window->GetCategoryIds(), (QList<int> {7, 8, 9, 10, 11, 12}));
    m_Window->OnUSB();
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Inventory Manager (Ostrel USB)"));
    // No Enter here: on the USB drive in this mode the files lie directly in one folder, and the
    // project lines read OptimalLines, the only folder of lines the test wrote there.
    Choose(Category::ProjectLinesCategory);
    EXPECT_EQ(Items(List()), QStringList {"Flat.shp"});
    Choose(Category::BoundariesCategory);
    EXPECT_EQ(Items(List()), QStringList {"North.shp"});
    // The second toggle ends the Ostrel mode but leaves the USB drive in view, as the title shows.
    m_Window->OnToggleOstrelFileTransfer();
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Inventory Manager (USB)"));
}

TEST_F(TInventoryManagerTest, TheButtonsFollowTheSelectionTheDriveAndTheProjectInUse)
{
    for (const char *project : {"Dam", "Pond", "Ditch"})
        Write(Internal(QStringLiteral("WaterConservationProjects/%1/%1.ini").arg(QLatin1String(project))));
    // Makes Pond the project in use before the window is built; Dam and Ditch stay free.
    m_Config.SetParam(WaterProjectParam, QStringLiteral("Pond"), false);
    Open({42});
    Choose(Category::WaterProjectsCategory);
    // Three separate rules: delete needs a selection without the project in use, rename needs
    // exactly one item that is not in use, and a transfer needs just a selection. So Dam with Pond
    // can be exported but not deleted, and Dam with Ditch can be deleted but not renamed.
    const struct
    {
        QStringList selected;
        bool remove, rename, transfer;
    } cases[] = {
        {{}, false, false, false},
        {{"Dam"}, true, true, true},
        {{"Pond"}, false, false, true},
        {{"Dam", "Ditch"}, true, false, true},
        {{"Dam", "Pond"}, false, false, true},
    };
    for (const auto &c : cases) {
        Select(c.selected);
        // Names the failing row of the table in the messages.
        const QString row = c.selected.join(',');
        EXPECT_EQ(Button(Category::DeleteButton).isEnabled(), c.remove) << row.toStdString();
        EXPECT_EQ(Button(Category::RenameButton).isEnabled(), c.rename) << row.toStdString();
        EXPECT_EQ(Button(Category::ExportButton).isEnabled(), c.transfer) << row.toStdString();
    }
    // A backup takes all items, so it hangs on the drive and not on the selection.
    EXPECT_TRUE(Button(Category::BackupButton).isEnabled());

    // Select all, then clear again.
    Select({});
    // The same call selects and clears, depending on the state it finds, so the test starts from
    // an empty selection. The tooltip names what the next press will do.
    m_Window->OnSelectAll();
    EXPECT_EQ(List().GetSelectedItems().size(), 3);
    EXPECT_EQ(Button(Category::SelectAllButton).toolTip(), QStringLiteral("Clear Selection"));
    m_Window->OnSelectAll();
    EXPECT_TRUE(List().GetSelectedItems().isEmpty());
    EXPECT_EQ(Button(Category::SelectAllButton).toolTip(), QStringLiteral("Select All Items"));

    // The drive goes while its view is shown: back to the internal drive, transfers off.
    m_Window->OnUSB();
    ASSERT_TRUE(m_Window->IsUSBView());
    // Reports the drive as gone; its folder still exists, so the window goes by the report and not
    // by looking at the path.
    m_Window->OnUSBInsert(false);
    EXPECT_FALSE(m_Window->IsUSBView());
    EXPECT_FALSE(Button(Category::BackupButton).isEnabled());
    EXPECT_FALSE(Button(Category::RestoreButton).isEnabled());
    // With an item selected, the disabled export button can be put down to the missing drive and
    // not to an empty selection.
    Select({"Dam"});
    EXPECT_FALSE(Button(Category::ExportButton).isEnabled());
}

TEST_F(TInventoryManagerTest, OstrelBoundariesOnTheInternalDriveAreNotExported)
{
    Write(Internal("Clients/Acme/Home/North/Boundaries/Boundaries.shp"));
    m_Config.SetParam(EParamID(12769), true, false);
    Open();
    m_Window->OnToggleOstrelFileTransfer();
    Choose(Category::BoundariesCategory);
    // Two levels lead to the fields. A row here is a field that stands for its boundaries, which
    // is why North is selected and not a file.
    Enter({"Acme", "Home"});
    Select({"North"});
    // Delete being enabled proves that the selection took, so the disabled export below is due to
    // the mode and the drive.
    EXPECT_TRUE(Button(Category::DeleteButton).isEnabled());
    EXPECT_FALSE(Button(Category::ExportButton).isEnabled());
    EXPECT_FALSE(Button(Category::BackupButton).isEnabled()) << "no backup in the Ostrel mode";
}

TEST_F(TInventoryManagerTest, ASelectionComesBackAfterTheWindowWasHidden)
{
    for (const char *vehicle : {"A", "B", "C"})
        Write(Internal(QStringLiteral("Vehicles/%1/%1.ini").arg(QLatin1String(vehicle))));
    Open();
    Select({"A", "C"});
    // Hides and shows the same window. Going through Open would build a new one, which has no
    // selection to bring back.
    m_Window->HideWindow();
    m_Window->ShowWindow(false);
    EXPECT_EQ(List().GetSelectedItems(), (QStringList {"A", "C"}));
}

// Fewer than four button heights of list: the item buttons stand in two columns.
TEST_F(TInventoryManagerTest, ALowListPutsTheItemButtonsInTwoColumns)
{
    Open();
    TPushButton &remove = Button(Category::DeleteButton);
    TPushButton &selectAll = Button(Category::SelectAllButton);
    // Tall enough for four or more button heights of list, so the buttons share one x position.
    m_Window->setFixedSize(600, 460);
    m_Window->PositionItemButtons();
    EXPECT_EQ(remove.x(), selectAll.x()) << "one column";
    // The window is as high as the parts around the list plus three buttons. The list is left with
    // 3 button heights, below the 4 that one column takes, so a second column is opened. The
    // height is computed from the constants, so the test holds if their sizes change.
    m_Window->setFixedSize(600, ITEM_SELECT_HEIGHT + CONTROL_MARGIN + STANDARD_BUTTON_HEIGHT + 3 * remove.height());
    m_Window->PositionItemButtons();
    // In two columns Delete stands one button width to the right of Select All, in the same row.
    EXPECT_EQ(remove.x(), selectAll.x() + remove.width());
    EXPECT_EQ(remove.y(), selectAll.y());
    // The buttons are children of the list, so the positions compared above are in the list's own
    // coordinates.
    EXPECT_EQ(remove.parentWidget(), &List());
}

TEST_F(TInventoryManagerTest, ARenameIsCheckedInOrderAndTellsTheConfiguration)
{
    for (const char *product : {"Urea", "Potash"})
        Write(Internal(QStringLiteral("Products/%1/%1.ini").arg(QLatin1String(product))));
    // The configuration refers to the product by name. A rename that changed just the folder would
    // leave P1 pointing at a product that is gone.
    m_Config.SetProductParam(QStringLiteral("P1"), 1, QStringLiteral("Urea"));
    Open();
    Choose(Category::ProductsCategory);
    // The cases show the order of the checks and that case is ignored. "UREA" matches both the
    // item itself and an existing entry, and the message expected is the one for an unchanged
    // name, so that check has to come first. "potash" meets another product and gets the message
    // for an existing entry.
    const struct
    {
        QString name;
        QString message;
    } refusals[] = {
        {QString(), QStringLiteral("Rename Failed: New name cannot be empty.")},
        {QStringLiteral("a/b"), QStringLiteral("Rename Failed: ")},
        {QStringLiteral("UREA"),
         QStringLiteral("Rename Failed: Old name and new name are the same. Please enter a different name.")},
        {QStringLiteral("potash"),
         QStringLiteral("Rename Failed: An entry exists with this name. Please enter a different name.")},
    };
    for (const auto &refusal : refusals) {
        // Each round begins with the old name still in the list, which holds because the round
        // before was refused.
        Select({"Urea"});
        m_Window->OnRename();
        EXPECT_EQ(m_Window->GetRenameEdit()->GetValue(), QStringLiteral("Urea"));
        // Hidden before the new name is given, so that the message read afterwards belongs to this
        // round and not to the last.
        m_Window->GetActionFailedDialog().HideWindow();
        m_Window->OnNewText(refusal.name);
        EXPECT_TRUE(Shown(m_Window->GetActionFailedDialog()).startsWith(refusal.message)) << refusal.name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Internal("Products/Urea")));
    }
    m_Window->GetActionFailedDialog().HideWindow();
    Select({"Urea"});
    // The new name is handed over without OnRename: OnNewText works on the current selection.
    m_Window->OnNewText(QStringLiteral("Nitrogen"));
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()), QString());
    EXPECT_TRUE(QFileInfo::exists(Internal("Products/Nitrogen")));
    // The selection follows the item to its new name, so the operator can go on working with it.
    EXPECT_EQ(List().GetSelectedItems(), QStringList {"Nitrogen"});
    EXPECT_EQ(m_Config.GetProductParam(QStringLiteral("P1"), 1).toString(), QStringLiteral("Nitrogen"));
    EXPECT_FALSE(m_Window->GetRenameEdit()->isVisible());

    // Nothing selected.
    Select({});
    // With nothing selected the refusal comes from OnRename itself, before a new name is given.
    m_Window->OnRename();
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()), QStringLiteral("Rename Failed: Please select an entry to rename"));
}

TEST_F(TInventoryManagerTest, TheActiveVehicleIsNotRenamedWhileTheControllerRefuses)
{
    Write(Internal("Vehicles/Tractor/Tractor.ini"));
    // Set before Open, so Tractor is already the active vehicle when the window is built.
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    Open();
    Select({"Tractor"});
    m_Window->OnNewText(QStringLiteral("Harvester"));
    // Either the controller renames the active vehicle and marks the new name, or it says why not.
    if (QFileInfo::exists(Internal("Vehicles/Harvester")))
        EXPECT_EQ(List().GetActiveItem(), QStringLiteral("Harvester"));
    else
        EXPECT_TRUE(Shown(m_Window->GetActionFailedDialog()).startsWith(QStringLiteral("Rename Failed: ")));
}

// A name that a file of the item cannot take is refused with a message that says so, by
// the kind of item, and the item keeps its name.
TEST_F(TInventoryManagerTest, ANameTooLongForTheItemsFilesIsRefusedSayingWhose)
{
    Write(Internal("Clients/Acme/Home/North/Jobs/Spring/Spring_boom1.cov"));
    Write(Internal("Clients/Acme/Home/North/North.ini"));
    // File systems commonly allow 255 bytes for a name. For the job, 250 letters would fit as a
    // folder, but with "_boom1.cov" a file needs 260. For the field, 252 letters and ".ini" make
    // 256. The farm has no file of its own here, so its folder name of 256 letters is itself one
    // too long.
    const struct
    {
        int category;
        QStringList levels;
        const char *item;
        int letters;
        const char *message;
    } cases[] = {
        {Category::JobsCategory, {"Acme", "Home", "North"}, "Spring", 250, "The name is too long for the job's files."},
        {Category::FieldsCategory, {"Acme", "Home"}, "North", 252, "The name is too long for the field's files."},
        {Category::FarmsCategory, {"Acme"}, "Home", 256, "The name is too long for the farm's files."},
    };
    Open({87});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        Choose(c.category);
        // The levels entered are the folders that other cases try to rename. They stay where they
        // are because the renames are refused, so the order of the cases does not matter.
        Enter(c.levels);
        Select({c.item});
        m_Window->OnNewText(QString(c.letters, QLatin1Char('a')));
        EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()).toStdString(),
                  std::string("Rename Failed: ") + c.message);
        EXPECT_TRUE(Items(List()).contains(c.item));
    }
    EXPECT_TRUE(QFileInfo::exists(Internal("Clients/Acme/Home/North/Jobs/Spring/Spring_boom1.cov")));
}

TEST_F(TInventoryManagerTest, ADeleteReportsTheFirstFailureAndDeletesTheRest)
{
    for (const char *vehicle : {"A", "B", "C"})
        Write(Internal(QStringLiteral("Vehicles/%1/%1.ini").arg(QLatin1String(vehicle))));
    // A is in use and comes first in the selection, so a delete that stopped at the first failure
    // would leave B and C in the list.
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("A"));
    Open();
    Select({"A", "B", "C"});
    // This only asks; nothing is deleted until the dialog is answered with OnYes.
    m_Window->OnDelete();
    EXPECT_EQ(Shown(m_Window->GetConfirmDeleteDialog()),
              QStringLiteral("Confirm Delete: Are you sure you want to delete these 3 items?"));
    m_Window->GetConfirmDeleteDialog().OnYes();
    // One message for the whole delete, and it names the item that failed. The list afterwards
    // shows that B and C were deleted all the same.
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()),
              QStringLiteral("Delete Failed: Cannot delete 'A'. It is currently being used."));
    EXPECT_EQ(Items(List()), QStringList {"A"});
}

TEST_F(TInventoryManagerTest, ProductsInUseAndTheReservedProductStay)
{
    for (const char *product : {"Reserved", "Urea", "Potash"})
        Write(Internal(QStringLiteral("Products/%1/%1.ini").arg(QLatin1String(product))));
    for (const char *product : {"Reserved"})
        Write(Usb(QStringLiteral("Products/%1/%1.ini").arg(QLatin1String(product))));
    // Both products are in the configuration, but the channel parameter names just P7. So Urea
    // counts as in use, while Potash can go even though P8 refers to it.
    m_Config.SetProductParam(QStringLiteral("P7"), 1, QStringLiteral("Urea"));
    m_Config.SetProductParam(QStringLiteral("P8"), 1, QStringLiteral("Potash"));
    m_Config.SetParam(EParamID(ChannelProductParam + 8), QStringLiteral("P7"), false);
    m_Config.SetReservedProductName(QStringLiteral("Reserved"));
    Open();
    Choose(Category::ProductsCategory);
    Select({"Reserved", "Urea"});
    // The reserved product is refused before the question is put, even though Urea is selected
    // along with it.
    m_Window->OnDelete();
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()), QStringLiteral("Delete Failed: 'Reserved' cannot be deleted."));
    EXPECT_FALSE(m_Window->GetConfirmDeleteDialog().isVisible());
    m_Window->GetActionFailedDialog().HideWindow();

    Select({"Urea", "Potash"});
    // Runs the delete without the question. Urea is refused because a channel uses it, and Potash
    // is still deleted after that failure.
    m_Window->OnclearEntryConfirm();
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()),
              QStringLiteral("Delete Failed: Cannot delete 'Urea'. It is currently being used."));
    EXPECT_EQ(Items(List()), (QStringList {"Reserved", "Urea"}));
    // Deleting the folder also takes P8 out of the configuration; otherwise it would name a
    // product that no longer exists.
    EXPECT_EQ(m_Config.GetProductList(), QStringList {"P7"}) << "Potash left the configuration";

    // On the USB drive the reserved product is an item like any other.
    m_Window->GetActionFailedDialog().HideWindow();
    // The reserved name is protected on the internal drive alone, so the same selection now gets
    // the usual question.
    m_Window->OnUSB();
    Select({"Reserved"});
    m_Window->OnDelete();
    EXPECT_EQ(Shown(m_Window->GetConfirmDeleteDialog()),
              QStringLiteral("Confirm Delete: Are you sure you want to delete 'Reserved'?"));
}

TEST_F(TInventoryManagerTest, DeletingAFieldWarnsOfItsData)
{
    Write(Internal("Clients/Acme/Home/North/North.ini"));
    Open();
    Choose(Category::FieldsCategory);
    Enter({"Acme", "Home"});
    Select({"North"});
    // A field takes its patterns and coverage with it, so its question carries a sentence that the
    // plain question for a product does not have.
    m_Window->OnDelete();
    EXPECT_EQ(Shown(m_Window->GetConfirmDeleteDialog()),
              QStringLiteral("Confirm Delete: Are you sure you want to delete 'North'? Current guidance patterns and "
                             "coverage data will be lost."));
}

// Normal copies keep the items' relative paths; the Ostrel layout flattens them.
TEST_F(TInventoryManagerTest, SelectedItemsAreCopiedByTheCopyRequestOfTheirModeAndCategory)
{
    // Each file has its own content, so a copy can be traced to its source. The two boundary files
    // differ in suffix because both land in one folder: with the same name one would overwrite the
    // other.
    Write(Internal("Vehicles/Tractor/Tractor.ini"), "tractor");
    Write(Internal("Clients/Acme/Home/North/OptimalLines/Rows/Rows.shp"), "rows");
    Write(Internal("Clients/Acme/Home/North/Boundaries/Boundaries.shp"), "north");
    Write(Internal("Clients/Acme/Home/South/Boundaries/Boundaries.dbf"), "south");
    Write(Usb("Boundaries/East.shp"), "east");
    Write(Usb("OptimalLines/Flat/Flat.shp"), "flat");
    m_Config.SetParam(EParamID(12769), true, false);
    Open({84, 85});
    // The active client, farm and field, once the controller has set its own.
    m_Config.SetParam(ClientParam, QStringLiteral("C"), false);
    m_Config.SetParam(FarmParam, QStringLiteral("F"), false);
    m_Config.SetParam(FieldParam, QStringLiteral("Fd"), false);
    // One spy serves all the copies of this test, so it is cleared before each later one.
    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);

    Select({"Tractor"});
    // The direction follows the view: the internal drive exports, the USB drive imports.
    m_Window->OnExportImport();
    WaitForCopy(complete);
    EXPECT_EQ(Read(Usb("Vehicles/Tractor/Tractor.ini")), QByteArray("tractor"));
    EXPECT_FALSE(m_Window->GetFileCopyPopup().IsMultiple()) << "one item";

    m_Window->OnToggleOstrelFileTransfer();
    Choose(Category::OptimalLinesCategory);
    Enter({"Acme", "Home", "North"});
    Select({"Rows"});
    complete.clear();
    m_Window->OnExportImport();
    WaitForCopy(complete);
    // The client, farm and field levels are dropped:
    // Clients/Acme/Home/North/OptimalLines/Rows/Rows.shp becomes OptimalLines/Rows/Rows.shp. The
    // item's own folder stays.
    EXPECT_EQ(Read(Usb("OptimalLines/Rows/Rows.shp")), QByteArray("rows"));

    Choose(Category::BoundariesCategory);
    Enter({"Acme", "Home"});
    Select({"North", "South"});
    complete.clear();
    m_Window->OnExportImport();
    WaitForCopy(complete);
    EXPECT_TRUE(m_Window->GetFileCopyPopup().IsMultiple());
    // Boundaries lose the field's folder as well, so the files of North and South lie side by
    // side.
    EXPECT_EQ(Read(Usb("Boundaries/Boundaries.shp")), QByteArray("north"));
    EXPECT_EQ(Read(Usb("Boundaries/Boundaries.dbf")), QByteArray("south"));

    m_Window->OnUSB();
    Choose(Category::BoundariesCategory);
    Select({"East.shp"});
    complete.clear();
    m_Window->OnExportImport();
    WaitForCopy(complete);
    // On the way in, the levels are built again from the active client and farm and the file's
    // base name: Boundaries/East.shp goes to Clients/C/F/East/Boundaries/East.shp. The active
    // field Fd plays no part.
    EXPECT_EQ(Read(Internal("Clients/C/F/East/Boundaries/East.shp")), QByteArray("east"))
        << Tree(Internal("Clients")).join(' ').toStdString();

    Choose(Category::ProjectLinesCategory);
    Select({"Flat"});
    complete.clear();
    m_Window->OnExportImport();
    WaitForCopy(complete);
    // Lines, unlike boundaries, go below the active field. They are read from OptimalLines on the
    // drive but stored in ProjectLines, because the chosen category decides the target.
    EXPECT_EQ(Read(Internal("Clients/C/F/Fd/ProjectLines/Flat/Flat.shp")), QByteArray("flat"));
}

// A boundary file's base name becomes a field folder: one that is no name is refused.
TEST_F(TInventoryManagerTest, AnOstrelBoundaryNamedOutOfTheFarmIsRefused)
{
    // Without ".shp" the name is "up.", and that is what would have to serve as the field folder.
    Write(Usb("Boundaries/up..shp"), "escape");
    m_Config.SetParam(EParamID(12769), true, false);
    Open();
    m_Config.SetParam(ClientParam, QStringLiteral("C"), false);
    m_Config.SetParam(FarmParam, QStringLiteral("F"), false);
    m_Window->OnToggleOstrelFileTransfer();
    m_Window->OnUSB();
    Choose(Category::BoundariesCategory);
    Select({"up..shp"});
    // Proves that the item is really selected; otherwise the refusal below could come from an
    // empty selection.
    ASSERT_EQ(List().GetSelectedItems(), QStringList {"up..shp"});
    EXPECT_FALSE(m_Window->CopySelectedItems());
    EXPECT_TRUE(Shown(m_Window->GetActionFailedDialog()).startsWith(QStringLiteral("Import Failed: ")));
    // A field folder of two dots would turn Clients/C/F/../Boundaries into Clients/C/Boundaries,
    // outside the farm F, so this is where an escaped copy would show.
    EXPECT_FALSE(QFileInfo::exists(Internal("Clients/C/Boundaries")));
}

TEST_F(TInventoryManagerTest, AnImportOfAnItemInUseCopiesNothing)
{
    Write(Usb("Vehicles/Spare/Spare.ini"));
    Write(Usb("Vehicles/Tractor/Tractor.ini"));
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    Open();
    m_Window->OnUSB();
    // Spare is free and Tractor is in use. Spare must not arrive either: the whole selection is
    // checked before the first file is copied, so an import is not left half done.
    Select({"Spare", "Tractor"});
    EXPECT_FALSE(m_Window->CopySelectedItems());
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()),
              QStringLiteral("Import Failed: Cannot import 'Tractor'. This item is currently being used."));
    EXPECT_FALSE(QFileInfo::exists(Internal("Vehicles/Spare")));

    Select({});
    EXPECT_FALSE(m_Window->CopySelectedItems());
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()), QStringLiteral("Export Failed: Please select an entry to export."));
}

// A destination that exists is put to the operator by the popup.
TEST_F(TInventoryManagerTest, AnExistingDestinationIsAskedAbout)
{
    Write(Internal("Vehicles/Tractor/Tractor.ini"), "new");
    Write(Usb("Vehicles/Tractor/Tractor.ini"), "old");
    Open();
    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
    Select({"Tractor"});
    m_Window->OnExportImport();
    // The question comes up some time after the copy was started, and the popup may have no such
    // dialog until then, so the pointer is tested before its visibility.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Window->GetFileCopyPopup().GetFileExistsDialog()
                                 && m_Window->GetFileCopyPopup().GetFileExistsDialog()->isVisible(); }, 60000));
    // Yes means overwrite; the copy goes on from here and completes, and the old file on the drive
    // is replaced.
    m_Window->GetFileCopyPopup().GetFileExistsDialog()->OnYes();
    WaitForCopy(complete);
    EXPECT_EQ(Read(Usb("Vehicles/Tractor/Tractor.ini")), QByteArray("new"));
}

TEST_F(TInventoryManagerTest, ABackupOverwritesOrSkipsAndARestoreStagesFilesInUse)
{
    Write(Internal("Vehicles/Tractor/Tractor.ini"), "internal tractor");
    Write(Internal("Implements/Boom/Boom.ini"), "internal boom");
    Write(Usb("Vehicles/Tractor/Tractor.ini"), "usb tractor");
    Open();
    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
    // The first argument picks what is transferred, 0 for the inventory items and 1 for the user
    // settings. The second is false for a backup and true for a restore.
    m_Window->OnImportExportOptionSelected(0, false);
    EXPECT_TRUE(Shown(m_Window->GetCopyItemsDialog()).startsWith(QStringLiteral("Backup All Inventory Items: ")));
    // Skip keeps what exists on the drive and still copies what is missing: Tractor stays as it
    // was, Boom arrives.
    m_Window->OnSkip();
    WaitForCopy(complete);
    EXPECT_EQ(Read(Usb("Vehicles/Tractor/Tractor.ini")), QByteArray("usb tractor"));
    EXPECT_EQ(Read(Usb("Implements/Boom/Boom.ini")), QByteArray("internal boom"));

    // Gives both USB files contents that differ from the internal ones, so that the restore below
    // leaves a trace wherever it writes.
    Write(Usb("Vehicles/Tractor/Tractor.ini"), "usb tractor");
    Write(Usb("Implements/Boom/Boom.ini"), "usb boom");
    complete.clear();
    m_Window->OnImportExportOptionSelected(0, true);
    // The chosen option is kept until the question is answered, since OnOverwrite and OnSkip are
    // not told what to transfer.
    EXPECT_EQ(m_Window->GetPendingTransfer(), 0);
    // Tractor becomes active before the answer, so the restore finds it in use, while Boom is
    // free.
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    m_Window->OnOverwrite();
    WaitForCopy(complete);
    EXPECT_EQ(Read(Internal("Implements/Boom/Boom.ini")), QByteArray("usb boom")) << "overwritten in place";
    EXPECT_EQ(Read(Internal("Vehicles/Tractor/Tractor.ini")), QByteArray("internal tractor"));
    // A file in use is not touched; the new one waits under the same relative path in the staging
    // folder. That is why a restart is then required.
    EXPECT_EQ(Read(Internal("PendingInventoryOverwrites/Vehicles/Tractor/Tractor.ini")), QByteArray("usb tractor"));
    EXPECT_TRUE(m_Controller->IsRestartRequired());

    complete.clear();
    Write(Internal("Vehicles/Tractor/Tractor.ini"), "internal tractor");
    // Tractor is still active, but a backup merely reads it, so the file goes straight to the
    // drive.
    m_Window->OnImportExportOptionSelected(0, false);
    m_Window->OnOverwrite();
    WaitForCopy(complete);
    EXPECT_EQ(Read(Usb("Vehicles/Tractor/Tractor.ini")), QByteArray("internal tractor"));
}

TEST_F(TInventoryManagerTest, UserSettingsOfAnotherConsoleTypeAreRejected)
{
    Open();
    const QString console = m_Console.GetConsoleString();
    // A file that names no console type is accepted, as is one that names this console's type.
    // Just a different type is rejected.
    const struct
    {
        QVariant stored;
        bool accepted;
    } cases[] = {{QVariant(), true}, {console, true}, {QStringLiteral("another console"), false}};
    for (const auto &c : cases) {
        // QSettings keeps the entries already in a file, so the console type of the last case
        // would still be there if the file were not removed.
        QFile::remove(Usb("SystemSettings.ini"));
        {
            // The block ends the life of the QSettings object, whose destructor writes the file
            // out before the window reads it.
            QSettings file(Usb("SystemSettings.ini"), QSettings::IniFormat);
            file.setValue(QStringLiteral("Parameters/1"), 1);
            if (c.stored.isValid())
                file.setValue(QStringLiteral("Parameters/16435"), c.stored);
        }
        // Both dialogs are hidden first, as one left over from the last case would pass for the
        // answer to this one.
        m_Window->GetActionFailedDialog().HideWindow();
        m_Window->GetCopyUserSettingsDialog().HideWindow();
        m_Window->OnImportExportOptionSelected(1, true);
        EXPECT_EQ(m_Window->GetCopyUserSettingsDialog().isVisible(), c.accepted) << c.stored.toString().toStdString();
        EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()).startsWith(QStringLiteral("Import Rejected: ")), !c.accepted);
    }
}

TEST_F(TInventoryManagerTest, UserSettingsAreRestoredIntoTheStagingFolder)
{
    Write(Usb("SystemSettings.ini"), "[Parameters]\n1=2\n");
    Write(Usb("Users/Anna/Anna.ini"), "anna");
    Open();
    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
    m_Window->OnImportExportOptionSelected(1, true);
    m_Window->OnOverwrite();
    WaitForCopy(complete);
    // User settings are staged as a whole: the file waits in the pending folder, and no Users
    // folder appears on the internal drive before the restart.
    EXPECT_EQ(Read(Internal("PendingInventoryOverwrites/Users/Anna/Anna.ini")), QByteArray("anna"));
    EXPECT_FALSE(QFileInfo::exists(Internal("Users")));
    EXPECT_TRUE(m_Controller->IsRestartRequired());
}

// A settings file on the drive far larger than any the console writes (a 2 GiB sparse
// preferences file) is refused with its name and size; the console does not restart over
// the message, and takes in nothing of the settings restored in part.
TEST_F(TInventoryManagerTest, AnOversizedSettingsFileIsRefusedWithItsNameAndSize)
{
    // A file of normal size that could be copied. It makes the restore a partial one, so the check
    // for the staging folder at the end means something.
    Write(Usb("GlobalHomeScreens/home.ini"), "home");
    Write(Usb("Users/op/prefs.ini"), "");
    QFile prefs(Usb("Users/op/prefs.ini"));
    // Resizing sets the length without writing data, so the file takes up hardly any space where
    // sparse files are supported. The LL suffix is needed: 2048 * 1024 * 1024 is 2147483648, one
    // more than a 32-bit int holds.
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly) && prefs.resize(2048LL * 1024 * 1024));
    prefs.close();
    Open();
    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
    m_Window->OnImportExportOptionSelected(1, true);
    m_Window->OnOverwrite();
    WaitForCopy(complete);
    // The test finds this message by its object name among the application's top-level widgets,
    // not through the window. It has to be visible as well, so a hidden one of the same name is
    // passed over.
    TMessageDialog *failed = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("FileCopyFailed") && widget->isVisible())
            failed = qobject_cast<TMessageDialog *>(widget);
    }
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->GetMessage().startsWith(QStringLiteral("'prefs.ini' (2.0 GiB) is not copied: it is larger than")))
        << failed->GetMessage().toStdString();
    // Deleted by hand so that a later search among the top-level widgets does not come across it.
    delete failed;
    // The staged copy of home.ini must be gone too: a partial set left there would be taken in at
    // the next start.
    EXPECT_FALSE(QFileInfo::exists(Internal("PendingInventoryOverwrites")));
    EXPECT_FALSE(m_Controller->IsRestartRequired());
}

// Restored settings are taken in only when every path they name lies on the console's own
// drive: one that names a folder elsewhere (or climbs out of the drive) refuses the restore,
// named, and nothing of it is taken in at the next start.
TEST_F(TInventoryManagerTest, RestoredSettingsThatNamePathsOffTheInternalDriveAreRefusedByName)
{
    // Cleaned of a closing slash and the like, so that the values built from it below are plain
    // joined paths.
    const QString internal = QDir::cleanPath(Internal(QString()));
    // The third value begins with the internal drive's path, so comparing the beginning of the
    // text would let it pass. Resolved, Clients/.. is the drive itself and the next ".." is the
    // folder above it.
    const struct
    {
        const char *name;
        QString value;
        bool taken;
    } cases[] = {
        {"a job on the internal drive", internal + "/Clients/Acme/North/Field1/Jobs/Job1", true},
        {"a job folder elsewhere", m_Temp.path() + "/elsewhere/Jobs/Job1", false},
        {"a path that climbs out", internal + "/Clients/../../elsewhere/Field1.ini", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted case leaves its staging folder behind, and the refused cases after it check
        // that there is none.
        QDir(Internal("PendingInventoryOverwrites")).removeRecursively();
        Write(Usb("SystemSettings.ini"), "[Active]\nJobFolder=" + c.value.toUtf8() + "\n");
        Open();
        QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
        m_Window->OnImportExportOptionSelected(1, true);
        m_Window->OnOverwrite();
        WaitForCopy(complete);
        EXPECT_EQ(QFileInfo::exists(Internal("PendingInventoryOverwrites")), c.taken);
        if (!c.taken)
            EXPECT_TRUE(Shown(m_Window->GetActionFailedDialog()).contains("Active/JobFolder = " + c.value));
        m_Window->GetActionFailedDialog().HideWindow();
    }
}

// A restored value that is a path, or a part of one the console joins below its drive (a
// folder below it, an item's name), is judged by what it becomes joined: "..", "." and
// "a/../.." lead elsewhere than they read under every key that names one, and are refused
// by key and value, as is a relative whole path; names, folders below the drive and paths
// on it pass.
TEST_F(TInventoryManagerTest, ARestoredValueIsJudgedByWhatItBecomesJoined)
{
    const QString internal = QDir::cleanPath(Internal(QString()));
    const QString file = m_Temp.filePath(QStringLiteral("judged/SystemSettings.ini"));
    // Writes a settings file with the one entry and has it judged without a window. The result is
    // empty when the value passes; otherwise it names group, key and value, as in "Active/Vehicle
    // = ..".
    const auto judged = [&](const QString &key, const QString &value) {
        Write(file, "[Active]\n" + key.toUtf8() + "=" + value.toUtf8() + "\n");
        return TInventoryManager::PathOffTheDrive(file, internal);
    };
    for (const char *key : {"JobFolder", "FieldPath", "ABLinePath", "PivotPath", "CurvePath", "CFFRoot", "Implement",
                            "Vehicle", "OptimalLinesShapeFile", "ProjectLinesShapeFile", "Boundary"}) {
        // Joined below a folder, "a/../.." goes into a, back out, and then one level above that
        // folder. "Clients/./North" would resolve to a place inside it, yet a part of a single dot
        // is refused as well.
        for (const char *value : {"..", ".", "a/../..", "Clients/./North"}) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            EXPECT_EQ(judged(QLatin1String(key), QLatin1String(value)),
                      QStringLiteral("Active/") + QLatin1String(key) + " = " + QLatin1String(value));
        }
        // The same check for a whole path: it starts on the drive and ends beside it.
        const QString path = internal + "/Clients/../../elsewhere";
        EXPECT_EQ(judged(QLatin1String(key), path), QStringLiteral("Active/") + QLatin1String(key) + " = " + path);
    }
    // A whole path the console opens as it stands is found from the working folder when relative.
    for (const char *key : {"JobFolder", "FieldPath", "ABLinePath", "PivotPath", "CurvePath"}) {
        SCOPED_TRACE(key);
        // "Clients/North" is refused under these keys, although CFFRoot accepts a folder of that
        // form below: here the value is not joined to the drive first.
        EXPECT_EQ(judged(QLatin1String(key), QStringLiteral("Clients/North")),
                  QStringLiteral("Active/") + QLatin1String(key) + " = Clients/North");
        EXPECT_EQ(judged(QLatin1String(key), internal + "/Clients/North"), QString());
    }
    // Dots count only as a whole part of a path. "a..b" and "..North" merely contain them and are
    // ordinary names.
    for (const QString &value : {QStringLiteral("Tractor"), QStringLiteral("Clients/Acme"), QStringLiteral("a..b"),
                                 QStringLiteral("..North"), QString(),
                                 internal + "/Clients/Acme/Home/North/North.ini"}) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(judged(QStringLiteral("CFFRoot"), value), QString());
    }
}

// A backup whose access levels were written off the console, restored by an operator at
// the lowest level: at the next start the dealer's level keeps the console's own password,
// and the dealer's control stays out of the operator's reach.
TEST_F(TInventoryManagerTest, RestoredUserSettingsOpenNoLevelAndNoControlBeyondTheOperator)
{
    constexpr int DealerControl = 110;
    const QString store = Internal("UserLevels.ini");
    {
        // The console's own levels before the restore: two passwords and one control at the
        // dealer's level, all saved. The block ends this object before the console is built.
        TAppUserLevels own(nullptr);
        ASSERT_TRUE(own.SetPassword(TAppUserLevels::Standard, QStringLiteral("standard"), QString()));
        ASSERT_TRUE(own.SetPassword(TAppUserLevels::Expert, QStringLiteral("expert"), QString()));
        own.GetUserLevelManager()->SetControlUserLevel(DealerControl, TAppUserLevels::GetID(TAppUserLevels::DealerLevel));
        own.SaveControls();
    }
    // The backup brings levels of its own and an entry for the same control 110, so the restore
    // competes with what was just saved.
    const QByteArray crafted = TestSupport::ReadFile(TestSupport::TestDataFile(
                                   QStringLiteral("hostile/UserLevels-written-off-console.ini")))
        + "[Controls]\n110=1\n";
    Write(Usb("UserLevels.ini"), crafted);
    // Does the steps of Open by hand, because this window has to be given the user levels object.
    // No window exists yet, so there is none to delete.
    BuildConsole({});
    TAppUserLevels levels(nullptr);
    m_Window = new TInventoryManager(nullptr, &levels);
    m_Window->Setup();
    m_Window->OnUSBInsert(true);
    m_Window->ShowWindow(false);
    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
    m_Window->OnImportExportOptionSelected(1, true);
    m_Window->OnOverwrite();
    WaitForCopy(complete);
    const QString restored = Internal("PendingInventoryOverwrites/UserLevels.ini");
    // The restore stages the file byte for byte. What keeps foreign levels out is the check at the
    // next start, which the test carries out itself below.
    ASSERT_EQ(Read(restored), crafted);

    // The next start.
    ASSERT_TRUE(TAppUserLevels::VetRestoredStore(restored));
    // The order is that of the start: the staged store is vetted first and then copied over the
    // console's own. Copying first would put the unvetted entries in place.
    ASSERT_TRUE(TFileSystemHelper::CopyDir(Internal("PendingInventoryOverwrites"), Internal(".")));
    TAppUserLevels next(nullptr);
    // Neither the dealer's nor the technician's level opens with a password that the console
    // itself did not set, while the expert password set at the beginning still works.
    EXPECT_FALSE(next.SetCurrentUserLevel(TAppUserLevels::DealerLevel, QStringLiteral("open-sesame")));
    EXPECT_FALSE(next.SetCurrentUserLevel(TAppUserLevels::TechnicianLevel, QStringLiteral("open-sesame")));
    EXPECT_TRUE(next.PasswordMatches(TAppUserLevels::Expert, QStringLiteral("expert")));
    EXPECT_FALSE(next.GetUserLevelManager()->IsOfferedAt(DealerControl, TAppUserLevels::GetID(TAppUserLevels::Easy)));
    // The store holds the passwords' data, so it must not come out of the copy readable or
    // writable for other users of the system.
    EXPECT_FALSE(QFileInfo(store).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST_F(TInventoryManagerTest, DiagnosticsLinkTheDiskCacheAndOfferACANLog)
{
    Write(Internal("CDSCache/a.cds"));
    Write(Internal("CDSCache/b.cds"));
    Write(Internal("CDSCache/notes.txt"));
    Write(Internal("Diagnostics/log.txt"), "log");
    // One link is already right and one points to a cache file that does not exist. The export has
    // to leave the first as it is and replace the second.
    ASSERT_TRUE(QFile::link(Internal("CDSCache/a.cds"), Internal("Diagnostics/a.cds")));
    ASSERT_TRUE(QFile::link(Internal("CDSCache/gone.cds"), Internal("Diagnostics/b.cds")));
    const QDateTime kept = QFileInfo(Internal("Diagnostics/a.cds")).lastModified();
    Open();
    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
    m_Window->OnExportDiagnostics();
    // Checked before waiting for the copy: the links are in place when the call returns, so the
    // copy can find them. The target comes from the link's own name, b.cds.
    EXPECT_EQ(QFileInfo(Internal("Diagnostics/b.cds")).symLinkTarget(), Internal("CDSCache/b.cds"));
    EXPECT_EQ(QFileInfo(Internal("Diagnostics/a.cds")).symLinkTarget(), Internal("CDSCache/a.cds"));
    EXPECT_EQ(QFileInfo(Internal("Diagnostics/a.cds")).lastModified(), kept);
    // Just the .cds files of the cache are linked; the text file beside them is left out.
    EXPECT_FALSE(QFileInfo::exists(Internal("Diagnostics/notes.txt")));
    WaitForCopy(complete);
    EXPECT_EQ(Read(Usb("Diagnostics/log.txt")), QByteArray("log"));
    // The question about the CAN log follows when the copy is complete.
    EXPECT_EQ(Shown(m_Window->GetExportCANLogDialog()),
              QStringLiteral("Export CAN Log: Do you also want to export a CAN log?"));
}

// Adds the programs that the CAN log export runs, placed under a system root in the temporary
// folder.
class TInventoryManagerCANLogTest : public TInventoryManagerTest
{
protected:
    // The CAN tool of the system root: writes known bytes and ends with the exit code.
    void WriteTool(int exitCode)
    {
        const QString tool = m_Temp.filePath(QStringLiteral("root/usr/bin/can_app"));
        // The script ends with 9 unless its first two arguments are the expected ones, so a wrong
        // command line shows up as a failed export. Otherwise it prints two lines and ends with
        // the given code, which allows a failure that still has output.
        Write(tool, QStringLiteral("#!/bin/sh\n[ \"$1 $2\" = \"--bus=hub,name=iso0hub,size=1,flush=0 -e\" ] || exit 9\n"
                                   "printf 'frame 1\\nframe 2\\n'\nexit %1\n")
                        .arg(exitCode)
                        .toLatin1());
        // Without the execute permission the tool could not be started, and each export would fail
        // for that reason.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        // The real compressor, where the system root keeps it.
        ASSERT_TRUE(QDir().mkpath(m_Temp.filePath(QStringLiteral("root/bin"))));
        const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
        ASSERT_FALSE(gzip.isEmpty());
        // QFile::link fails when the name is taken, and a test may call this method twice.
        QFile::remove(m_Temp.filePath(QStringLiteral("root/bin/gzip")));
        ASSERT_TRUE(QFile::link(gzip, m_Temp.filePath(QStringLiteral("root/bin/gzip"))));
    }
    // Gives the path when there is exactly one log. None and several both give an empty string, so
    // a single check catches a missing log and a second export alike.
    QString LogFile() const
    {
        const QFileInfoList logs = QDir(Usb("Diagnostics")).entryInfoList({QStringLiteral("canlog_*.gz")});
        return logs.size() == 1 ? logs.first().absoluteFilePath() : QString();
    }
};

TEST_F(TInventoryManagerCANLogTest, TheCANLogHoldsTheToolsOutputCompressed)
{
    WriteTool(0);
    Open();
    // Called twice in a row: the second call arrives while the first export is running and must
    // not start another.
    m_Window->OnExportCANLog();
    m_Window->OnExportCANLog();
    ASSERT_TRUE(m_Window->IsCANLogRunning());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_Window->IsCANLogRunning(); }, 60000));
    EXPECT_EQ(Shown(m_Window->GetCANLogExportedDialog()),
              QStringLiteral("Export Complete: The CAN log was exported successfully!"));
    const QString log = LogFile();
    ASSERT_FALSE(log.isEmpty()) << "one log, one process";
    EXPECT_TRUE(QFileInfo(log).fileName().contains(QRegExp(QStringLiteral("^canlog_\\d{8}T\\d{6}"))));
    // Unpacks the log again and compares the bytes, which shows that the tool's whole output
    // arrived and that the file is a complete gzip stream.
    const TProcessLauncher::Result unzipped = TProcessLauncher::Run(QStringLiteral("gzip"), {"-dc", log}, 30000);
    EXPECT_EQ(unzipped.output, QByteArray("frame 1\nframe 2\n"));
}

TEST_F(TInventoryManagerCANLogTest, AFailingToolOrAMissingCompressorIsReportedAsAFailure)
{
    // The tool still prints its two lines before it ends with 3, so the failure has to be taken
    // from the exit code and not from missing output.
    WriteTool(3);
    Open();
    m_Window->OnExportCANLog();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_Window->IsCANLogRunning(); }, 60000));
    EXPECT_FALSE(m_Window->GetCANLogExportedDialog().isVisible());
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()), QStringLiteral("Export CAN Log: The CAN log could not be exported."));

    m_Window->GetActionFailedDialog().HideWindow();
    // Now the tool succeeds and the compressor is missing. WriteTool sets the link up again, so it
    // has to be removed after this call.
    WriteTool(0);
    ASSERT_TRUE(QFile::remove(m_Temp.filePath(QStringLiteral("root/bin/gzip"))));
    m_Window->OnExportCANLog();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_Window->IsCANLogRunning(); }, 60000));
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()), QStringLiteral("Export CAN Log: The CAN log could not be exported."));
}

// The job export button asks what to do; an export copies the jobs, a report request
// offers the report options the jobs allow.
TEST_F(TInventoryManagerTest, TheJobExportCopiesJobsAndOffersTheReportOptions)
{
    // The job has a task data file but no per-point data. This decides which report options are
    // shown further down.
    Write(Internal("Clients/Acme/Home/North/Jobs/Spring/Spring.ini"), "spring");
    Write(Internal("Clients/Acme/Home/North/Jobs/Spring/TASKDATA/TASKDATA.XML"), "<ISO11783_TaskData/>");
    Open();
    Choose(Category::JobsCategory);
    Enter({"Acme", "Home", "North"});
    Select({"Spring"});
    EXPECT_TRUE(Button(Category::JobExportButton).isEnabled()) << "the USB drive is there";
    Button(Category::JobExportButton).click();
    EXPECT_TRUE(m_Window->GetJobExportActionsWindow().isVisible());
    m_Window->GetJobExportActionsWindow().HideWindow();

    QSignalSpy complete(&m_Window->GetFileCopyPopup(), &TFileCopyTaskPopup::Complete);
    // Exporting the job itself is a plain copy that keeps the relative path; the report options
    // stay closed.
    m_Window->OnJobExportActionsSelected(TJobExportActionsWindow::ExportJobAction,
                                         TJobExportActionsWindow::USBDestination);
    WaitForCopy(complete);
    EXPECT_EQ(Read(Usb("Clients/Acme/Home/North/Jobs/Spring/Spring.ini")), QByteArray("spring"));
    EXPECT_FALSE(m_Window->GetJobExportOptionsWindow().isVisible());

    m_Window->OnJobExportActionsSelected(TJobExportActionsWindow::CreateJobReportAction,
                                         TJobExportActionsWindow::USBDestination);
    TJobExportOptionsWindow &options = m_Window->GetJobExportOptionsWindow();
    ASSERT_TRUE(options.isVisible());
    // Of the three options looked at, just task data is shown, since TASKDATA.XML is the one
    // source of report data this job has.
    EXPECT_FALSE(options.GetOptionButton(TJobExportOptionsWindow::TaskDataFilesOption)->isHidden());
    EXPECT_TRUE(options.GetOptionButton(TJobExportOptionsWindow::PerPointDataFilesOption)->isHidden());
    EXPECT_TRUE(options.GetOptionButton(TJobExportOptionsWindow::AutoAdjustRangesOption)->isHidden());

    // Nothing selected: nothing to report on.
    options.HideWindow();
    // The refusal for an empty selection comes in place of the options window.
    Select({});
    m_Window->OnJobExportActionsSelected(TJobExportActionsWindow::CreateJobReportAction,
                                         TJobExportActionsWindow::USBDestination);
    EXPECT_EQ(Shown(m_Window->GetActionFailedDialog()),
              QStringLiteral("Job Report Export Failed: Please select an entry to export."));
}

TEST_F(TInventoryManagerTest, TheReportSummaryCountsSuccessesAndListsFailures)
{
    Open();
    auto result = [](const char *name, int code, const char *detail) {
        return new TJobExportResult {QLatin1String(name), code, QLatin1String(detail)};
    };
    // The wording follows the count: 1 gives "report was", 0 and 2 give "reports were". In the
    // second case A and C succeed around the failed B, which makes 2 and 1, and B is listed by
    // name after a blank line.
    const struct
    {
        QVector<TJobExportResult *> results;
        QString text;
    } cases[] = {
        {{result("Spring", TJobExportResult::Success, "")},
         QStringLiteral("1 job report was exported successfully and 0 failed.")},
        {{result("A", TJobExportResult::Success, ""), result("B", TJobExportResult::NoData, "empty"),
          result("C", TJobExportResult::Success, "")},
         QStringLiteral("2 job reports were exported successfully and 1 failed.\n\nB failed. ")},
        {{}, QStringLiteral("0 job reports were exported successfully and 0 failed.")},
    };
    for (const auto &c : cases) {
        // Choosing the options marks the reports as requested by this window. It is done in each
        // round, as the results that come in settle the request.
        m_Window->OnJobExportOptionsSelected(TJobExportOptions());
        m_Window->OnExportMultipleJobReportsCompleted(c.results);
        // Just the beginning is compared, because the reason for B's failure follows its name.
        EXPECT_TRUE(Shown(m_Window->GetActionFailedDialog()).startsWith("Job Report Export Complete: " + c.text))
            << Shown(m_Window->GetActionFailedDialog()).toStdString();
    }
    // Results this window did not ask for are not its own.
    m_Window->GetActionFailedDialog().HideWindow();
    // No request is open now, so these results belong to someone else. The object lives on the
    // stack, so the window must neither report it nor delete it.
    TJobExportResult foreign {QStringLiteral("X"), TJobExportResult::Success, QString()};
    m_Window->OnExportMultipleJobReportsCompleted({&foreign});
    EXPECT_FALSE(m_Window->GetActionFailedDialog().isVisible());
}

} // namespace

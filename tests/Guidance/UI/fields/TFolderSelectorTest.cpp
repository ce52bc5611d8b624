/*
 * Drives a folder selector with three dependent lists, client, farm and field, over real folders
 * made in temporary directories. SetUp makes the trees before the window is shown; the tests then
 * pick names by list position, read the choices back and press OK. A spy on CFFChanged tells an
 * accepted choice from a refused one, which opens the incomplete selection dialog instead. The USB
 * drive is a folder below the root in m_Temp, so a stick comes and goes by making and deleting
 * folders.
 */
#include "ControllerConsole.h"

#include "TFolderSelector.h"
#include "TPropertyWidget.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

// The selector over an internal drive with two clients and a USB drive below the
// system root with one.
class TFolderSelectorTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // Acme has two farms, so that a change of farm can be told from a change of client.
        // Acme.old holds the same Home/North as Acme, which leaves the dot as the only difference
        // between them.
        for (const char *folder : {"Clients/Acme/Home/North", "Clients/Acme/Home/South", "Clients/Acme/Away/East",
                                   "Clients/Beta/Hill/Top", "Clients/Acme.old/Home/North"})
            ASSERT_TRUE(QDir().mkpath(m_Drive.filePath(QString::fromLatin1(folder))));
        ASSERT_TRUE(QDir().mkpath(m_Temp.filePath(QStringLiteral("root/media/usb/Clients/Stick/Farm/Field"))));
        m_Selector = std::make_unique<TFolderSelector>(nullptr);
        m_Selector->ShowWindow(false);
    }

    void TearDown() override
    {
        // The window goes before the base takes down the console it was built over.
        m_Selector.reset();
        ControllerConsole::TearDown();
    }

    // Level 0 is the client, 1 the farm and 2 the field. The row is dereferenced unchecked, so
    // other levels must not be passed.
    TPropertyWidget &Row(int level) const { return *m_Selector->GetRow(level); }
    QStringList Options(int level) const { return Row(level).GetProperties().Options.values(); }
    // The operator picks the name in the level's list.
    void Pick(int level, const QString &name)
    {
        // A name that is not offered gives -1 and stops here. The assertion leaves only Pick, not
        // the test that called it, so later checks still run after such a failure.
        const int index = Options(level).indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        Row(level).ChooseOption(index);
    }
    QStringList Choices() const
    {
        // A level without a choice gives an empty string, as in {"Acme", "Away", ""}.
        return {m_Selector->GetChoice(0), m_Selector->GetChoice(1), m_Selector->GetChoice(2)};
    }

    std::unique_ptr<TFolderSelector> m_Selector;
};

} // namespace

TEST_F(TFolderSelectorTest, AChoiceNarrowsTheNextListsAndOKTellsIt)
{
    EXPECT_EQ(m_Selector->GetTitle(), QStringLiteral("Select Folder"));
    // Stick is missing because the list covers one drive at a time. Acme.old is listed although OK
    // refuses it.
    EXPECT_EQ(Options(0), QStringList({"Acme", "Acme.old", "Beta"}));
    EXPECT_FALSE(Row(1).isEnabled()) << "no farm before a client";
    EXPECT_FALSE(Row(2).isEnabled());
    EXPECT_EQ(Row(0).GetDisplayValue(), QStringLiteral("<Select Client>"));

    Pick(0, "Acme");
    EXPECT_TRUE(Row(1).isEnabled());
    EXPECT_EQ(Options(1), QStringList({"Away", "Home"}));
    Pick(1, "Home");
    Pick(2, "South");
    // Acme is the client already chosen, so this pick must not count as a change and clear Home
    // and South.
    Pick(0, "Acme");
    EXPECT_EQ(Choices(), QStringList({"Acme", "Home", "South"})) << "the same client keeps the rest";
    Pick(1, "Away");
    EXPECT_EQ(Choices(), QStringList({"Acme", "Away", ""})) << "another farm drops only the field";
    EXPECT_TRUE(Row(2).isEnabled());

    QSignalSpy chosen(m_Selector.get(), &TFolderSelector::CFFChanged);
    // The field is still empty after the change of farm, so OK must tell nobody and leave the
    // window open.
    m_Selector->OnOk();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(m_Selector->isVisible());
    EXPECT_FALSE(m_Selector->GetIncompleteSelectionDialog()->isHidden());
    EXPECT_EQ(m_Selector->GetIncompleteSelectionDialog()->GetMessage(),
              QStringLiteral("Please ensure you have correctly specified all items."));
    m_Selector->GetIncompleteSelectionDialog()->hide();

    Pick(2, "East");
    m_Selector->OnOk();
    ASSERT_EQ(chosen.count(), 1);
    // The first value names the drive, false for the internal one and true for USB; client, farm
    // and field follow.
    EXPECT_EQ(chosen.first(), QVariantList({false, "Acme", "Away", "East"}));
    EXPECT_FALSE(m_Selector->isVisible());
}

TEST_F(TFolderSelectorTest, OKRefusesAGoneFolderOrANameWithADot)
{
    const struct
    {
        const char *name;
        const char *client;
        bool removeField;
    } cases[] = {{"field deleted meanwhile", "Acme", true}, {"a dot in the client", "Acme.old", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Shows the window afresh for each case, since the lists must offer the names before the
        // folder is taken away.
        m_Selector->ShowWindow(false);
        Pick(0, QString::fromLatin1(c.client));
        Pick(1, "Home");
        Pick(2, "North");
        // Removed after the picks, so only a look at the drive during OK can notice. In the other
        // case the folder exists and the dot alone causes the refusal.
        if (c.removeField) {
            ASSERT_TRUE(QDir(m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North"))).removeRecursively());
        }
        QSignalSpy chosen(m_Selector.get(), &TFolderSelector::CFFChanged);
        m_Selector->OnOk();
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_FALSE(m_Selector->GetIncompleteSelectionDialog()->isHidden());
        // Hidden again so that the next case sees a dialog opened by its own OK.
        m_Selector->GetIncompleteSelectionDialog()->hide();
    }
}

TEST_F(TFolderSelectorTest, EachDriveKeepsItsChoiceUntilResetToTheActiveField)
{
    // The active client, farm and field, which ResetToActive must bring back. They differ from the
    // Acme picked below, so a kept choice cannot pass for a reset one.
    m_Config.SetParam(EParamID(12713), QStringLiteral("Beta"), false);
    m_Config.SetParam(EParamID(12714), QStringLiteral("Hill"), false);
    m_Config.SetParam(EParamID(12715), QStringLiteral("Top"), false);
    Pick(0, "Acme");
    m_Selector->OnUSB();
    EXPECT_EQ(m_Selector->GetTitle(), QStringLiteral("Select Folder (USB)"));
    EXPECT_EQ(Options(0), QStringList({"Stick"}));
    EXPECT_EQ(Choices(), QStringList({"", "", ""}));
    Pick(0, "Stick");
    Pick(1, "Farm");
    Pick(2, "Field");
    QSignalSpy chosen(m_Selector.get(), &TFolderSelector::CFFChanged);
    m_Selector->OnOk();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first(), QVariantList({true, "Stick", "Farm", "Field"}));

    m_Selector->ShowWindow(false);
    // The window came back still on the USB drive, so this call switches to the internal one,
    // where the single pick of Acme has been kept.
    m_Selector->OnUSB();
    EXPECT_EQ(m_Selector->GetTitle(), QStringLiteral("Select Folder"));
    EXPECT_EQ(Choices(), QStringList({"Acme", "", ""}));
    // Back to USB first, so that the reset has to change the drive as well as the names.
    m_Selector->OnUSB();
    m_Selector->ResetToActive();
    EXPECT_EQ(m_Selector->GetDrive(), TFolderSelector::InternalDrive);
    EXPECT_EQ(Choices(), QStringList({"Beta", "Hill", "Top"}));
    m_Selector->OnUSB();
    EXPECT_EQ(Choices(), QStringList({"", "", ""})) << "the USB choice is forgotten";
}

// A USB choice made while the drive was there is refused once it is gone, even when the
// internal drive holds the same folders: nothing says USB for an internal folder.
TEST_F(TFolderSelectorTest, OKRefusesAUSBChoiceWithoutTheDrive)
{
    // The same three names on the internal drive: a check that looked there instead would find the
    // folder and accept the choice.
    ASSERT_TRUE(QDir().mkpath(m_Drive.filePath(QStringLiteral("Clients/Stick/Farm/Field"))));
    m_Selector->OnUSB();
    Pick(0, "Stick");
    Pick(1, "Farm");
    Pick(2, "Field");
    ASSERT_TRUE(QDir(m_Temp.filePath(QStringLiteral("root/media/usb"))).removeRecursively());
    QSignalSpy chosen(m_Selector.get(), &TFolderSelector::CFFChanged);
    m_Selector->OnOk();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(m_Selector->isVisible());
    EXPECT_FALSE(m_Selector->GetIncompleteSelectionDialog()->isHidden());
    m_Selector->GetIncompleteSelectionDialog()->hide();

    ASSERT_TRUE(QDir().mkpath(m_Temp.filePath(QStringLiteral("root/media/usb/Clients/Stick/Farm/Field"))));
    // No new picks are made: the refusal kept the choice, and the same OK succeeds once the
    // folders are back. The count of one also shows that the first OK sent nothing.
    m_Selector->OnOk();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first(), QVariantList({true, "Stick", "Farm", "Field"}));
}

// A stick's folders may be swapped for links to folders elsewhere: a linked client, farm
// or field is not offered, a list reached through a linked folder is empty, and OK refuses
// a choice through one; names with spaces and letters beyond ASCII list as they are.
TEST_F(TFolderSelectorTest, NoListOrChoiceGoesThroughALinkOnTheStick)
{
    const QString usb = m_Temp.filePath(QStringLiteral("root/media/usb/Clients"));
    const QString elsewhere = m_Temp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(usb + QStringLiteral("/Müller Hof/Süd Feld/Große Wiese")));
    // The link's target has a Farm/Field of its own, so a path through Stick still exists after
    // the swap below, and only noticing the link can refuse it.
    ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/Farm/Field")));
    ASSERT_TRUE(QFile::link(elsewhere, usb + QStringLiteral("/Linked")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/Farm"), usb + QStringLiteral("/Stick/Away")));
    m_Selector->OnUSB();
    EXPECT_EQ(Options(0), QStringList({"Müller Hof", "Stick"}));
    Pick(0, "Müller Hof");
    EXPECT_EQ(Options(1), QStringList({"Süd Feld"}));
    Pick(1, "Süd Feld");
    EXPECT_EQ(Options(2), QStringList({"Große Wiese"}));
    Pick(0, "Stick");
    EXPECT_EQ(Options(1), QStringList({"Farm"}));

    // The stick changed after the lists were shown: the chosen client became a link.
    Pick(1, "Farm");
    Pick(2, "Field");
    // The real folder must go first, as a link cannot be made under a name in use.
    ASSERT_TRUE(QDir(usb + QStringLiteral("/Stick")).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, usb + QStringLiteral("/Stick")));
    QSignalSpy chosen(m_Selector.get(), &TFolderSelector::CFFChanged);
    m_Selector->OnOk();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(m_Selector->GetIncompleteSelectionDialog()->isHidden());
    m_Selector->GetIncompleteSelectionDialog()->hide();
    m_Selector->hide();
    // Showing the window again rereads the lists, with Stick still the chosen client.
    m_Selector->ShowWindow(false);
    EXPECT_TRUE(Options(1).isEmpty()) << "the farms of the linked client are listed";
}

TEST_F(TFolderSelectorTest, OnASmallScreenTheRowsAreLower)
{
    // The height is a global that other tests share. It is put back right after UpdateAppearance,
    // and the rows keep what they took from it.
    const int height = SCREEN_HEIGHT;
    SCREEN_HEIGHT = 272;
    m_Selector->UpdateAppearance();
    SCREEN_HEIGHT = height;
    for (const int level : {0, 1, 2}) {
        EXPECT_EQ(Row(level).maximumHeight(), 50);
        EXPECT_EQ(Row(level).GetBackground(), SharedPixmapId(0));
        EXPECT_EQ(Row(level).GetBackgroundSelected(), SharedPixmapId(1));
    }
}

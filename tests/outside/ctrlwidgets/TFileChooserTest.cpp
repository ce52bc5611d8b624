#include "TFileChooser.h"
#include "TFileCopyTask.h"
#include "TFileCopyTaskPopup.h"
#include "TFileSystemHelper.h"
#include "HeldFileCopy.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList Items(const TListControl &list)
{
    QStringList items;
    for (int row = 0; row < list.GetItemCount(); ++row)
        items << list.GetItemText(row);
    return items;
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

int Row(const TListControl &list, const QString &text)
{
    return Items(list).indexOf(text);
}

// An internal drive and a USB drive below the system root, each with a client, farm and
// field; the field on the internal drive is the active one.
class FileChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid() && m_Root.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(Internal("Clients/Acme/Home/North/Jobs")));
        ASSERT_TRUE(QDir().mkpath(Usb("Clients/Acme/Home/North")));
        TSystemSettingsProxy().SetActiveFieldPath(Internal("Clients/Acme/Home/North/North.ini"));
        m_Chooser.Setup();
    }

    void TearDown() override
    {
        TSystemSettingsProxy().SetActiveFieldPath(QString());
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    QString Internal(const QString &path) const { return m_Drive.filePath(path); }
    QString Usb(const QString &path) const { return m_Root.filePath(QStringLiteral("media/usb/") + path); }
    static void Touch(const QString &path) { ASSERT_TRUE(TestSupport::WriteFile(path, "data")); }

    TFileListControl &Importer() { return *m_Chooser.GetFileImporter(); }
    // Starts the import and waits for its end: whether it was complete; false when none
    // started.
    bool Import(const QStringList &companions, qint64 room)
    {
        QSignalSpy finished(&m_Chooser, &TFileChooser::ImportFinished);
        if (!m_Chooser.Import(companions, room))
            return false;
        EXPECT_FALSE(m_Chooser.Import(companions, room)) << "one import at a time";
        if (!TestSupport::WaitForSignals(finished, 1, 60000))
            return false;
        EXPECT_FALSE(m_Chooser.IsImporting());
        return finished.first().first().toBool();
    }
    void Pick(TFileListControl &list, const QString &entry)
    {
        const int row = Row(list, entry);
        ASSERT_GE(row, 0) << entry.toStdString() << " not among " << Items(list).join(", ").toStdString();
        list.ReleaseOnRow(row);
    }
    void Walk(TFileListControl &list, const QStringList &folders)
    {
        for (const QString &folder : folders) {
            Pick(list, folder);
            ASSERT_TRUE(list.EnterHighlightedFolder()) << folder.toStdString();
        }
    }

    QTemporaryDir m_Drive;
    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_RootGuard {m_Root.path()};
    TFileChooser m_Chooser {nullptr, TSystemSettings::JobsFolder};
};

} // namespace

// Client, farm and field are folders to open; below them the entries of the kind's
// folder are chosen, never opened, and the active one is marked. A field list stops a
// level earlier, and SelectEntry finds its way by names but never out of the tree.
TEST_F(FileChooserTest, WalksTheLevelsAndChoosesTheEntriesBelowThem)
{
    Touch(Internal("Clients/Acme/Home/North/Jobs/Wheat/Wheat.ini"));
    Touch(Internal("Clients/Acme/Home/North/Jobs/Barley/Barley.ini"));
    Touch(Internal("Clients/Acme/Home/North/ABLines/East/East.ini"));
    Touch(Internal("Clients/Acme/stray.txt"));
    m_Chooser.SetFolder(TSystemSettings::JobsFolder, true, 3);
    m_Chooser.SetActiveEntry(QStringLiteral("Wheat"));

    EXPECT_EQ(Items(m_Chooser), QStringList {"Acme"});
    EXPECT_TRUE(m_Chooser.IsFolderHighlighted());
    Walk(m_Chooser, {"Acme"});
    EXPECT_EQ(Items(m_Chooser), QStringList {"Home"}) << "the levels hold folders only";
    Walk(m_Chooser, {"Home", "North"});
    EXPECT_EQ(m_Chooser.GetLevel(), 3);
    EXPECT_EQ(Items(m_Chooser), (QStringList {"Barley", "Wheat"}));
    EXPECT_FALSE(m_Chooser.IsFolderHighlighted());
    Pick(m_Chooser, "Wheat");
    EXPECT_FALSE(m_Chooser.EnterHighlightedFolder()) << "an entry is chosen, not opened";
    QFileInfo info;
    ASSERT_TRUE(m_Chooser.GetFileInfo(m_Chooser.GetSelectedRow(), info));
    EXPECT_EQ(info.absoluteFilePath(), Internal("Clients/Acme/Home/North/Jobs/Wheat"));
    EXPECT_TRUE(m_Chooser.CheckSelection());
    EXPECT_FALSE(m_Chooser.GetFileInfo(7, info));

    QListWidget *rows = m_Chooser.findChild<QListWidget *>();
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->item(Row(m_Chooser, "Wheat"))->font().bold());
    EXPECT_FALSE(rows->item(Row(m_Chooser, "Barley"))->font().bold());

    // The chosen entry went away: the check fails and the folder is read again.
    ASSERT_TRUE(QDir(Internal("Clients/Acme/Home/North/Jobs/Wheat")).removeRecursively());
    EXPECT_FALSE(m_Chooser.CheckSelection());
    m_Chooser.HandleFailedSelection();
    EXPECT_EQ(Items(m_Chooser), QStringList {"Barley"});
    EXPECT_FALSE(m_Chooser.IsAnythingSelected());

    m_Chooser.SelectEntry("Acme", "Home", "North", "Barley");
    EXPECT_EQ(m_Chooser.GetSelectedItem(), QStringLiteral("Barley"));
    m_Chooser.SelectEntry("..", "..", "..", "");
    EXPECT_EQ(m_Chooser.GetLevel(), 0);
    EXPECT_EQ(Items(m_Chooser), QStringList {"Acme"});

    m_Chooser.SetFolder(QString(), true, 2);
    m_Chooser.SelectEntry("Acme", "Home", "North", "");
    EXPECT_EQ(m_Chooser.GetLevel(), 2);
    EXPECT_EQ(m_Chooser.GetSelectedItem(), QStringLiteral("North"));
    EXPECT_FALSE(m_Chooser.IsFolderHighlighted());
}

// From the client/farm/field view of the USB drive an entry comes to the same field of
// the internal drive, whole; from the drive's root a shapefile X comes to the active
// field as folder X with exactly the companions asked for. The chooser then shows the
// copy, chosen, and says so once.
TEST_F(FileChooserTest, ImportCopiesTheEntryWithItsCompanionsAndChoosesTheCopy)
{
    m_Chooser.SetFolder(TSystemSettings::ShapefilesForBoundaryFolder, true, 3);
    QSignalSpy complete(&m_Chooser, &TFileChooser::ImportComplete);
    for (const char *file : {"Pond.shp", "Pond.shx", "Pond.dbf"})
        Touch(Usb(QStringLiteral("Clients/Acme/Home/North/ShapefilesForBoundary/Pond/") + file));
    m_Chooser.OnUSB();
    ASSERT_TRUE(m_Chooser.IsUSBView());
    EXPECT_EQ(m_Chooser.GetShownList(), &Importer());
    Walk(Importer(), {"Acme", "Home", "North"});
    Pick(Importer(), "Pond");
    EXPECT_EQ(m_Chooser.GetFileImporterSelectedList(), QStringList {"Pond"});
    ASSERT_TRUE(Import({TSystemSettings::ShxExtension}, -1));
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(FilesIn(Internal("Clients/Acme/Home/North/ShapefilesForBoundary/Pond")),
              (QStringList {"Pond.dbf", "Pond.shp", "Pond.shx"}));
    EXPECT_EQ(m_Chooser.GetSelectedItem(), QStringLiteral("Pond"));
    EXPECT_EQ(m_Chooser.GetLevel(), 3);

    for (const char *file : {"Lake.shp", "Lake.shx", "Lake.dbf", "Lake.ini", "Lake.prj"})
        Touch(Usb(file));
    Importer().SetHomeMode(true);
    Importer().SetFileFilter(true, TSystemSettings::ShpExtension);
    EXPECT_EQ(Items(Importer()), (QStringList {"Clients", "Lake.shp"}));
    Pick(Importer(), "Clients");
    EXPECT_TRUE(Importer().IsFolderHighlighted()) << "the drive's own folders open in the home view";
    Pick(Importer(), "Lake.shp");
    EXPECT_FALSE(Importer().IsFolderHighlighted());
    ASSERT_TRUE(Import({TSystemSettings::ShxExtension, TSystemSettings::DbfExtension}, -1));
    EXPECT_EQ(complete.count(), 2);
    EXPECT_EQ(FilesIn(Internal("Clients/Acme/Home/North/ShapefilesForBoundary/Lake")),
              (QStringList {"Lake.dbf", "Lake.shp", "Lake.shx"}));
    EXPECT_EQ(m_Chooser.GetSelectedItem(), QStringLiteral("Lake"));

    // Without an active field the home view has nowhere to put a copy.
    TSystemSettingsProxy().SetActiveFieldPath(QString());
    Pick(Importer(), "Lake.shp");
    EXPECT_FALSE(Import({}, -1));
    EXPECT_EQ(complete.count(), 2);
}

// Names and links on a USB drive come from outside: a name the console would refuse, a
// link to a file or a folder elsewhere, and a link inside a copied folder are never
// followed out of the target; what else the folder holds is copied.
TEST_F(FileChooserTest, ImportRefusesNamesAndLinksThatLeadOutOfTheTarget)
{
    m_Chooser.SetFolder(TSystemSettings::JobsFolder, true, 3);
    QSignalSpy complete(&m_Chooser, &TFileChooser::ImportComplete);
    const QString jobs = Usb("Clients/Acme/Home/North/Jobs/");
    Touch(m_Root.filePath("secret/key.txt"));
    Touch(jobs + "Wheat/Wheat.ini");
    ASSERT_TRUE(QFile::link(m_Root.filePath("secret"), jobs + "Wheat/escape"));
    ASSERT_TRUE(QFile::link(m_Root.filePath("secret"), jobs + "Linked"));
    Touch(jobs + ".hidden/x.ini");
    Touch(jobs + "a.b/x.ini");

    m_Chooser.OnUSB();
    Walk(Importer(), {"Acme", "Home", "North"});
    struct SCase
    {
        const char *entry;
        bool copied;
    } const cases[] = {{"a.b", false}, {"Wheat", true}};
    EXPECT_EQ(Row(Importer(), "Linked"), -1) << "a linked folder is not offered";
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.entry);
        Importer().ClearSelection();
        Pick(Importer(), QString::fromLatin1(c.entry));
        EXPECT_EQ(Import({}, -1), c.copied);
    }
    EXPECT_EQ(Row(Importer(), ".hidden"), -1) << "hidden folders are not listed";
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(FilesIn(Internal("Clients/Acme/Home/North/Jobs")), QStringList {"Wheat"});
    EXPECT_EQ(FilesIn(Internal("Clients/Acme/Home/North/Jobs/Wheat")), QStringList {"Wheat.ini"});

    // A file of a hidden name in the home view is no more copied than a folder of one.
    Touch(Usb(".profile.shp"));
    Importer().SetHomeMode(true);
    Importer().SetFileFilter(true, TSystemSettings::ShpExtension);
    EXPECT_EQ(Row(Importer(), ".profile.shp"), -1);
}

// The copy from the drive is walked from the drive's own folder and bounded by the room
// the caller gives: a folder of the selection's path swapped for a link after the
// listing copies nothing of what it points to, a file swapped for a link is left out, a
// file past the room or a settings file past its own bound is refused by name and size
// and nothing of its entry is kept, and a plain entry within them is copied whole.
TEST_F(FileChooserTest, ImportGoesThroughNoLinkAndTakesNoMoreThanTheRoom)
{
    const QString field = Usb("Clients/Acme/Home/North");
    const QString jobs = Usb("Clients/Acme/Home/North/Jobs/");
    const QString copies = Internal("Clients/Acme/Home/North/Jobs/Wheat/");
    const QString secret = m_Root.filePath("secret/Jobs/Wheat/Wheat.ini");
    const QByteArray job(1000, 'j');
    const QLocale locale;
    const auto size = [&locale](qint64 bytes) {
        return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    const struct
    {
        const char *name;
        std::function<void()> layOut; // after the entry was listed and picked
        qint64 room;
        bool imported;
        QStringList copied;
        QString refusal; // the file's name and size; empty for none
    } cases[] = {
        {"a plain job", [] {}, 1 << 20, true, {"Wheat.dat", "Wheat.ini"}, QString()},
        {"a plain job that just fits", [] {}, 2000, true, {"Wheat.dat", "Wheat.ini"}, QString()},
        {"the field's folder swapped for a link",
         [&] {
             ASSERT_TRUE(QDir(field).removeRecursively());
             ASSERT_TRUE(QFile::link(m_Root.filePath("secret"), field));
         },
         1 << 20, false, {}, QString()},
        {"the job's file swapped for a link",
         [&] {
             ASSERT_TRUE(QFile::remove(jobs + "Wheat/Wheat.ini"));
             ASSERT_TRUE(QFile::link(secret, jobs + "Wheat/Wheat.ini"));
         },
         1 << 20, true, {"Wheat.dat"}, QString()},
        {"a job past the room", [] {}, 1999, false, {}, "'Wheat.ini' (" + size(1000) + ")"},
        {"a settings file past its own bound",
         [&] {
             QFile file(jobs + "Wheat/Wheat.ini");
             ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(TFileSystemHelper::SettingsFileBound + 1));
         },
         // One byte past: rounded, both sizes would read 4.0 MiB.
         qint64(1) << 40, false, {},
         "'Wheat.ini' (4,194,305 bytes) is not copied: it is larger than the 4,194,304 bytes the console can take."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A link first, on its own: never a removal through it.
        QFile::remove(field);
        ASSERT_TRUE(QDir(Usb("Clients")).removeRecursively());
        ASSERT_TRUE(QDir(Internal("Clients/Acme/Home/North/Jobs")).removeRecursively());
        ASSERT_TRUE(TestSupport::WriteFile(secret, "data"));
        ASSERT_TRUE(TestSupport::WriteFile(jobs + "Wheat/Wheat.ini", job));
        ASSERT_TRUE(TestSupport::WriteFile(jobs + "Wheat/Wheat.dat", job));
        m_Chooser.SetFolder(TSystemSettings::JobsFolder, true, 3);
        m_Chooser.OnUSB();
        Walk(Importer(), {"Acme", "Home", "North"});
        Pick(Importer(), "Wheat");
        c.layOut();

        EXPECT_EQ(Import({}, c.room), c.imported);
        EXPECT_EQ(FilesIn(copies), c.copied);
        for (const QString &file : c.copied)
            EXPECT_EQ(TestSupport::ReadFile(copies + file), job) << file.toStdString();
        if (c.refusal.isEmpty())
            EXPECT_TRUE(m_Chooser.GetRefusal().isEmpty()) << m_Chooser.GetRefusal().toStdString();
        else
            EXPECT_TRUE(m_Chooser.GetRefusal().startsWith(c.refusal)) << m_Chooser.GetRefusal().toStdString();
        EXPECT_EQ(TestSupport::ReadFile(secret), QByteArray("data"));
    }
}

// The copy runs in the copy task's thread: held in the middle of a file there, it leaves
// the GUI thread serving its timer with the copy's progress shown; released, the import
// ends with the copy whole and chosen. Only the job's start reports from the GUI thread.
TEST_F(FileChooserTest, ImportCopiesOutsideTheGuiThreadUnderItsProgress)
{
    m_Chooser.SetFolder(TSystemSettings::JobsFolder, true, 3);
    const QByteArray job(1 << 20, 'j');
    ASSERT_TRUE(TestSupport::WriteFile(Usb("Clients/Acme/Home/North/Jobs/Wheat/Wheat.dat"), job));
    m_Chooser.OnUSB();
    Walk(Importer(), {"Acme", "Home", "North"});
    Pick(Importer(), "Wheat");

    ASSERT_NE(m_Chooser.GetCopyTask(), nullptr);
    THeldFileCopy copy(m_Chooser.GetCopyTask());
    QSignalSpy finished(&m_Chooser, &TFileChooser::ImportFinished);
    ASSERT_TRUE(m_Chooser.Import({}, -1));
    const bool held = copy.WaitUntilHeld();
    EXPECT_TRUE(held) << "the copy never reported from a thread of its own";
    if (held) {
        EXPECT_TRUE(THeldFileCopy::GuiServesItsTimer()) << "the GUI thread waited on the copy";
        EXPECT_TRUE(m_Chooser.IsImporting());
        EXPECT_FALSE(m_Chooser.GetCopyPopup()->isHidden());
        EXPECT_TRUE(m_Chooser.GetCopyPopup()->GetProgressText().contains("% complete"))
            << m_Chooser.GetCopyPopup()->GetProgressText().toStdString();
    }
    copy.Release();
    EXPECT_TRUE(TestSupport::WaitForSignals(finished, 1, 60000));
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_TRUE(m_Chooser.GetCopyPopup()->isHidden());
    EXPECT_EQ(TestSupport::ReadFile(Internal("Clients/Acme/Home/North/Jobs/Wheat/Wheat.dat")), job);
    EXPECT_EQ(m_Chooser.GetSelectedItem(), QStringLiteral("Wheat"));
    EXPECT_EQ(copy.GuiReports(), 1);
}

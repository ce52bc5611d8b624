/*
 * Checks how global home screens are written to disk and brought back. A save writes a slot's
 * layout, thumbnail and data files and updates the shared slot list; a load reads them again and
 * reports the restored kinds as a bit mask. Managers made by one fixture share its folder and
 * configuration, which lets a second one read what the first saved. The slot list and the layout
 * XML are also checked alone, through the manager's static readers, with input that is short, out
 * of range or malformed.
 */
#include "GlobalHomeScreenEnvironment.h"

#include "TBinarySerializer.h"
#include "TMessageDialog.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Builds the list file's format, 32-bit integers in little-endian order whatever the host's byte
// order. A list is its count followed by the slots, so Int32s({2, 0, 1}) means two screens, in
// slots 0 and 1.
QByteArray Int32s(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (qint32 value : values) {
        char raw[4];
        qToLittleEndian(value, raw);
        // The explicit length matters: small values contain zero bytes, at which an append of a
        // plain C string would stop.
        bytes.append(raw, 4);
    }
    return bytes;
}

QVector<int> ReadList(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data has to be set before opening, since QBuffer ignores setData while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TGlobalHomeScreenManager::ReadList(buffer);
}

class TGlobalHomeScreenFilesTest : public ::testing::Test
{
protected:
    TGlobalHomeScreenEnvironment m_Env;
};

} // namespace

TEST_F(TGlobalHomeScreenFilesTest, ASaveWritesTheEightFilesAndTheStates)
{
    TGlobalHomeScreenManager &manager = m_Env.NewManager();
    manager.OnSaveGlobalHomeScreen(0, QStringLiteral("Spraying"));

    QStringList files = QDir(m_Env.Folder()).entryList(QDir::Files);
    // Sorting by character code puts the capital G ahead of the lower-case names, so the
    // comparison does not depend on the order QDir returns.
    files.sort();
    EXPECT_EQ(files, QStringList({"GlobalHomeScreens.list.dat", "globalHomeScreen.0.base.dat",
                                  "globalHomeScreen.0.dashboard.dat", "globalHomeScreen.0.fullview.dat",
                                  "globalHomeScreen.0.guidance.dat", "globalHomeScreen.0.guidance_mini.dat",
                                  "globalHomeScreen.0.png", "globalHomeScreen.0.xml"}));
    EXPECT_EQ(TestSupport::ReadFile(m_Env.File("GlobalHomeScreens.list.dat")), Int32s({1, 0}));
    // Each slot has its own state parameter, 12776 plus the slot number: 1 for the screen just
    // saved, -1 for a slot without a screen.
    EXPECT_EQ(m_Env.Param(12776).toInt(), 1);
    for (int slot = 1; slot < 16; ++slot)
        EXPECT_EQ(m_Env.Param(12776 + slot).toInt(), -1) << slot;

    const QByteArray xml = TestSupport::ReadFile(m_Env.File("globalHomeScreen.0.xml"));
    EXPECT_FALSE(xml.startsWith("<?xml"));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(xml));
    EXPECT_EQ(document.doctype().name(), QStringLiteral("Lumora_ui_state"));
    EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("Ui_state"));
    EXPECT_EQ(document.documentElement().elementsByTagName(QStringLiteral("Windows")).size(), 1);

    const QImage thumbnail(m_Env.File("globalHomeScreen.0.png"), "PNG");
    ASSERT_FALSE(thumbnail.isNull());
    // 800 x 480 scaled into 180 x 148 keeping the aspect.
    EXPECT_EQ(thumbnail.size(), QSize(180, 108));
}

TEST_F(TGlobalHomeScreenFilesTest, ASecondManagerReadsWhatTheFirstSaved)
{
    TGlobalHomeScreenManager &first = m_Env.NewManager();
    TGlobalHomeScreenEnvironment::SaveScreens(first, 3);
    // Switches the second screen off, so that the second manager has two different states to read
    // back.
    first.OnGlobalHomeScreenToggled(1);

    TGlobalHomeScreenManager &second = m_Env.NewManager();
    ASSERT_EQ(second.GetCount(), 3);
    EXPECT_EQ(second.GetDescription(2), QStringLiteral("Screen 3"));
    EXPECT_EQ(second.GetActiveState(0), 1);
    EXPECT_EQ(second.GetActiveState(1), 0);
    EXPECT_EQ(second.GetDescription(3), QString());
    QPixmap thumbnail;
    EXPECT_TRUE(second.LoadThumbnail(0, &thumbnail));
    EXPECT_FALSE(thumbnail.isNull());
    // A recognisable size shows that a failed load leaves the caller's pixmap alone.
    QPixmap untouched(4, 4);
    EXPECT_FALSE(second.LoadThumbnail(3, &untouched));
    EXPECT_EQ(untouched.size(), QSize(4, 4));
}

TEST_F(TGlobalHomeScreenFilesTest, ALoadRestoresTheLayoutTheDashboardAndBothMapViews)
{
    TGlobalHomeScreenManager &manager = m_Env.NewManager();
    m_Env.m_Screen.GetWindowManager()->SetDefaultView(3);
    m_Env.m_Views.GetViewSettings(0).SetViewMode(2);
    m_Env.m_Views.GetViewSettings(1).SetViewMode(1);
    manager.OnSaveGlobalHomeScreen(0, QString());

    // Everything saved is changed to another value first, so the checks below can only pass if the
    // load brings it back.
    m_Env.m_Screen.GetWindowManager()->SetDefaultView(0);
    m_Env.m_Views.GetViewSettings(0).SetViewMode(0);
    m_Env.m_Views.GetViewSettings(1).SetViewMode(0);
    m_Env.m_Dashboard->SetBlockVisibility(m_Env.m_Block, false);
    manager.OnLoadGlobalHomeScreen(0);

    // 63 is all six low bits, one for each kind of data that LoadDiagnostic can name.
    EXPECT_EQ(manager.GetLastLoadedKinds(), 63);
    EXPECT_EQ(m_Env.m_Screen.GetWindowManager()->GetDefaultView(), 3);
    EXPECT_EQ(m_Env.m_Views.GetViewSettings(0).GetViewMode(), 2);
    EXPECT_EQ(m_Env.m_Views.GetViewSettings(1).GetViewMode(), 1);
    EXPECT_FALSE(m_Env.m_Block->isHidden());
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    EXPECT_FALSE(manager.GetMessageDialog()->isVisible());
}

TEST_F(TGlobalHomeScreenFilesTest, WithoutTheCoreConsoleTheGuidanceFilesAreLeftOut)
{
    m_Env.m_Features.available.clear();
    TGlobalHomeScreenManager &manager = m_Env.NewManager();
    manager.OnSaveGlobalHomeScreen(0, QString());
    EXPECT_FALSE(QFile::exists(m_Env.File("globalHomeScreen.0.guidance.dat")));
    EXPECT_FALSE(QFile::exists(m_Env.File("globalHomeScreen.0.guidance_mini.dat")));

    manager.OnLoadGlobalHomeScreen(0);
    // 15 is 1 + 2 + 4 + 8, the first four kinds; the missing 48 belongs to the two guidance kinds,
    // which the diagnostic then names.
    EXPECT_EQ(manager.GetLastLoadedKinds(), 15);
    EXPECT_EQ(TGlobalHomeScreenManager::LoadDiagnostic(manager.GetLastLoadedKinds()),
              QStringLiteral("LoadGlobalHomeScreen: Data failed to load: "
                             "GHS_DATA_TYPE_GUIDANCE_MINI GHS_DATA_TYPE_GUIDANCE "));
    // A load past the end of the list restores nothing and names every kind.
    manager.OnLoadGlobalHomeScreen(1);
    EXPECT_EQ(manager.GetLastLoadedKinds(), 0);
    EXPECT_EQ(TGlobalHomeScreenManager::LoadDiagnostic(0),
              QStringLiteral("LoadGlobalHomeScreen: Data failed to load: GHS_DATA_TYPE_BASE GHS_DATA_TYPE_DASHBOARD "
                             "GHS_DATA_TYPE_MINIVIEWS GHS_DATA_TYPE_FULLVIEW GHS_DATA_TYPE_GUIDANCE_MINI "
                             "GHS_DATA_TYPE_GUIDANCE "));
}

TEST(TGlobalHomeScreenListTest, TheReaderTakesAtMostSixteenValidSlots)
{
    QVector<int> twenty;
    // The file claims and holds twenty entries, slots 0 to 15 and then 0 to 3 again. Only the
    // first sixteen are expected back, despite the name of the vector that holds them.
    QByteArray many = Int32s({20});
    for (int i = 0; i < 20; ++i)
        many += Int32s({i % 16});
    for (int i = 0; i < 16; ++i)
        twenty.append(i);

    const struct
    {
        const char *name;
        // A damaged list yields what can still be read: in {4, 16, 3, -1, 15} the slots 16 and -1
        // are dropped and 3 and 15 stay, and a last entry cut to one byte is left out while the 7
        // before it is kept.
        QByteArray bytes;
        QVector<int> list;
    } cases[] = {
        {"empty file", QByteArray(), {}},
        {"short count", QByteArray("\x02\x00", 2), {}},
        {"count only", Int32s({2}), {}},
        {"in order", Int32s({3, 2, 0, 5}), {2, 0, 5}},
        {"duplicates kept", Int32s({2, 4, 4}), {4, 4}},
        {"out of range skipped", Int32s({4, 16, 3, -1, 15}), {3, 15}},
        {"count above sixteen", many, twenty},
        {"truncated entry", Int32s({2, 7}) + QByteArray("\x01", 1), {7}},
        {"negative count", Int32s({-3, 1}), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadList(c.bytes), c.list) << c.name;
}

TEST(TGlobalHomeScreenListTest, TheLayoutNeedsExactlyOneWindowsElement)
{
    const struct
    {
        // The document type is not checked, and Ui_state may sit inside another element. Windows
        // has to be its direct child and occur once; other children beside it do no harm.
        const char *xml;
        bool accepted;
    } cases[] = {
        {"<!DOCTYPE Lumora_ui_state><Ui_state><Windows defaultView=\"1\"/></Ui_state>", true},
        {"<!DOCTYPE Another><Ui_state><Windows/></Ui_state>", true},
        {"<Outer><Ui_state><Windows/><Other/></Ui_state></Outer>", true},
        {"<Ui_state/>", false},
        {"<Ui_state><Windows/><Windows/></Ui_state>", false},
        {"<Ui_state><Inner><Windows/></Inner></Ui_state>", false},
        {"<Other><Windows/></Other>", false},
        {"<Ui_state><Windows>", false},
        {"", false},
    };
    for (const auto &c : cases) {
        QDomElement windows;
        EXPECT_EQ(TGlobalHomeScreenManager::ReadLayoutXml(c.xml, windows), c.accepted) << c.xml;
        if (c.accepted) {
            EXPECT_EQ(windows.tagName(), QStringLiteral("Windows"));
        }
    }
}

TEST_F(TGlobalHomeScreenFilesTest, ARefusedLayoutRestoresNothingElseAndKeepsTheCurrentScreen)
{
    TGlobalHomeScreenManager &manager = m_Env.NewManager();
    TGlobalHomeScreenEnvironment::SaveScreens(manager, 2);
    // Makes screen 0 current, so the refused load of screen 1 has a known index and cycle position
    // to leave unchanged.
    manager.OnLoadGlobalHomeScreen(0);
    ASSERT_EQ(manager.GetCurrentIndex(), 0);

    // Saved for a screen arrangement this console does not have.
    ASSERT_TRUE(TestSupport::WriteFile(m_Env.File("globalHomeScreen.1.xml"),
                                       "<!DOCTYPE Lumora_ui_state><Ui_state><Windows layout=\"x\"/></Ui_state>"));
    // Set after both saves, so a load that went on to the map views would replace it with the
    // saved mode.
    m_Env.m_Views.GetViewSettings(0).SetViewMode(2);
    manager.OnLoadGlobalHomeScreen(1);

    // The other files of slot 1 are still there, yet only the base kind is reported: the load
    // stops at the refused layout.
    EXPECT_EQ(manager.GetLastLoadedKinds(), int(GHS_DATA_TYPE_BASE));
    EXPECT_EQ(m_Env.m_Views.GetViewSettings(0).GetViewMode(), 2);
    EXPECT_EQ(manager.GetCurrentIndex(), 0);
    EXPECT_EQ(manager.GetCyclePosition(), 0);
    ASSERT_TRUE(manager.GetMessageDialog()->isVisible());
    EXPECT_EQ(manager.GetMessageDialog()->GetMessage(),
              QStringLiteral("Global Home Screen not loaded due to different implement type"));
}

TEST_F(TGlobalHomeScreenFilesTest, ARewriteReplacesTheListWholeInsteadOfTruncatingIt)
{
    TGlobalHomeScreenManager &manager = m_Env.NewManager();
    TGlobalHomeScreenEnvironment::SaveScreens(manager, 1);
    // A reader holding the old list open (as a power loss would leave the disk) still
    // sees the complete old list while the new one is written.
    QFile old(m_Env.File("GlobalHomeScreens.list.dat"));
    // Where files are replaced by renaming, an open handle stays on the old file. Had the list
    // been rewritten in place, the read after the second save would find the new content here.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));

    TGlobalHomeScreenEnvironment::SaveScreens(manager, 1);
    EXPECT_EQ(old.readAll(), Int32s({1, 0}));
    EXPECT_EQ(TestSupport::ReadFile(m_Env.File("GlobalHomeScreens.list.dat")), Int32s({2, 0, 1}));
    // The trailing wildcard would also match a temporary file beside the list, so a count of one
    // shows that none was left behind.
    EXPECT_EQ(QDir(m_Env.Folder()).entryList({"*.list.dat*"}, QDir::Files).size(), 1);
}

/*
 * Checks the icon table behind the setup window: which numbers have a picture, which file stands
 * behind them, and how further pictures are numbered after them. The table test reads one manager
 * that Loaded() fills once, while the two tests that add pictures build managers of their own, so
 * their additions stay out of the shared one. The last test goes through TSetupManager instead and
 * follows the pointer it publishes in TConfigMenuElement until the window is gone.
 */
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TFixedFeatures.h"
#include "TSetupManager.h"
#include "TSetupPixmapManager.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TSetupPixmapManager &Loaded()
{
    // Both statics are set up on the first call, in this order, so Initialize() runs once on a
    // finished manager. The comma expression turns that call into a value a const bool can hold.
    static TSetupPixmapManager manager;
    static const bool initialised = (manager.Initialize(), true);
    (void)initialised;
    return manager;
}

} // namespace

TEST(TSetupPixmapManagerTest, TheBuiltInIconsFollowTheirTable)
{
    const TSetupPixmapManager &manager = Loaded();
    EXPECT_EQ(manager.GetCollection(11), nullptr);
    EXPECT_EQ(manager.GetCollection(114), nullptr);
    EXPECT_TRUE(manager.GetPixmap(11).isNull());

    QSet<QString> files;
    int collections = 0;
    for (int id = 0; id <= 115; ++id) {
        if (const TPixmapCollection *collection = manager.GetCollection(id)) {
            ++collections;
            files.insert(collection->GetPath());
        }
    }
    // Numbers 0 to 115 are 116 places; 11 and 114 are empty, which leaves 114.
    EXPECT_EQ(collections, 114);
    // Six pairs of numbers share a file, listed below, so the set holds 114 - 6 = 108 paths.
    EXPECT_EQ(files.size(), 108);

    const struct
    {
        int id;
        const char *path;
    } named[] = {
            {0, ":/Icons/Resources/LargeIconAccessLevel.png"},
            {32, ":/Icons/Resources/LargeIconImplement.png"},
            {44, ":/Icons/Resources/LargeIconYieldMonitor.png"},
            {56, ":/Icons/Resources/LargeIconSectionWidth.png"},
            {67, ":/Icons/Resources/LargeIconSystem.png"},
            {72, ":/Icons/Resources/LargeIconUser.png"},
            {74, ":/Icons/Resources/LargeIconVehicle.png"},
            {79, ":/Icons/Resources/LargeIconVehicleGeometry.png"},
            {99, ":/Icons/Resources/DriveType.png"},
            {109, ":/Icons/Resources/SwitchOnGrey.png"},
            {113, ":/Icons/Resources/LargeIconDrillFold.png"},
    };
    for (const auto &icon : named)
        EXPECT_EQ(manager.GetPath(icon.id), QLatin1String(icon.path)) << icon.id;

    const std::pair<int, int> shared[] = {{44, 65}, {75, 79}, {85, 92}, {88, 102}, {89, 103}, {99, 104}};
    for (const auto &pair : shared) {
        // Two empty paths would compare equal as well, so the first must be shown to exist.
        EXPECT_FALSE(manager.GetPath(pair.first).isEmpty()) << pair.first;
        EXPECT_EQ(manager.GetPath(pair.first), manager.GetPath(pair.second)) << pair.first;
    }

    // The video frame is checked on its own below: its edges are not zero, so its number cannot
    // lie within 0 to 114.
    for (int id = 0; id < 115; ++id) {
        const TPixmapCollection *collection = manager.GetCollection(id);
        if (!collection)
            continue;
        SCOPED_TRACE(id);
        EXPECT_EQ(collection->GetLeft(), 0);
        EXPECT_EQ(collection->GetTop(), 0);
        EXPECT_EQ(collection->GetRight(), 0);
        EXPECT_EQ(collection->GetBottom(), 0);
        EXPECT_FALSE(collection->IsOpaque());
        EXPECT_EQ(collection->GetScale(), 1.0);
    }
    const TPixmapCollection *frame = manager.GetCollection(TSetupPixmapManager::VideoFrameId);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPath(), QStringLiteral(":/Images/Resources/VideoFrameSetup.png"));
    EXPECT_EQ(frame->GetLeft(), 100);
    EXPECT_EQ(frame->GetTop(), 100);
    EXPECT_EQ(frame->GetRight(), 250);
    EXPECT_EQ(frame->GetBottom(), 250);
    EXPECT_FALSE(frame->IsOpaque());
    EXPECT_EQ(frame->GetScale(), 1.0);
}

TEST(TSetupPixmapManagerTest, EveryAdditionGetsANewNumberUntilTheRoomIsFull)
{
    // A manager of its own, because this test fills it to the last place.
    TSetupPixmapManager manager;
    // Numbered from 116 before the built-in icons are loaded as after.
    EXPECT_EQ(manager.AddPixmapCollection(QStringLiteral(":/a.png")), 116);
    manager.Initialize();
    // A path added twice gets two numbers, and loading the built-in icons leaves the earlier
    // addition at 116 alone.
    EXPECT_EQ(manager.AddPixmapCollection(QStringLiteral(":/a.png")), 117);
    EXPECT_EQ(manager.GetPath(116), QStringLiteral(":/a.png"));
    EXPECT_EQ(manager.GetPath(117), QStringLiteral(":/a.png"));
    const TPixmapCollection *added = manager.GetCollection(117);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetLeft(), 0);
    EXPECT_EQ(added->GetScale(), 1.0);

    // Fills the places from 118 to SlotCount - 1; ASSERT stops at the first wrong number instead
    // of reporting the whole tail.
    for (int id = 118; id < TPixmapManager::SlotCount; ++id)
        ASSERT_EQ(manager.AddPixmapCollection(QStringLiteral(":/b.png")), id);
    EXPECT_EQ(manager.AddPixmapCollection(QStringLiteral(":/c.png")), -1);
    // Being full is a lasting state: a second try is refused like the first.
    EXPECT_EQ(manager.AddPixmapCollection(QStringLiteral(":/c.png")), -1);
    // The -1 of a refused addition can be passed on as a number and gives an empty picture.
    EXPECT_TRUE(manager.GetPixmap(-1).isNull());
    // The last place still has its own file, so the refused additions did not overwrite it.
    EXPECT_EQ(manager.GetPath(TPixmapManager::SlotCount - 1), QStringLiteral(":/b.png"));
}

TEST(TSetupPixmapManagerTest, APictureIsReadFromItsFileAndScaledOnRequest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    QPixmap picture(40, 20);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    TSetupPixmapManager manager;
    manager.Initialize();
    const int id = manager.AddPixmapCollection(path);
    EXPECT_EQ(manager.GetPixmap(id).size(), QSize(40, 20));
    // Width and height are both taken as asked. Keeping the 40 by 20 shape would have given 60 by
    // 30 here.
    EXPECT_EQ(manager.GetPixmap(id, 80, 30).size(), QSize(80, 30));
    // The built-in icon files are not part of this build: no picture, and no crash.
    EXPECT_TRUE(manager.GetPixmap(72, 50, 50).isNull());
}

TEST(TSetupPixmapManagerTest, TheSetupWindowPublishesItsLoadedIconsForItsLifetime)
{
    TConfigManager config;
    ConfigManager = &config;
    TFixedFeatures features({0});
    {
        // The inner block ends the window's life before the pointer is checked again.
        TSetupManager manager(nullptr, nullptr, &features);
        TPixmapManager *published = TConfigMenuElement::m_setupPixmapManager;
        ASSERT_NE(published, nullptr);
        EXPECT_EQ(published->GetPath(72), QStringLiteral(":/Icons/Resources/LargeIconUser.png"));
    }
    EXPECT_EQ(TConfigMenuElement::m_setupPixmapManager, nullptr);
    ConfigManager = nullptr;
}

#include "TFileListControl.h"
#include "TListControl.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TListControl, SelectsOneItemOrSeveralByMode)
{
    TListControl list(nullptr, QStringLiteral("Lines"));
    list.SetItems({QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("West")});
    QSignalSpy released(&list, &TListControl::MouseReleased);
    list.SelectItem(QStringLiteral("North"), true);
    list.ReleaseOnRow(2);
    EXPECT_EQ(list.GetSelectedItems(), QStringList {QStringLiteral("West")});
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).toInt(), 2);

    list.SetSelectionMode(TListControl::MultipleSelection);
    list.SelectItem(QStringLiteral("North"), true);
    list.ReleaseOnRow(1);
    EXPECT_EQ(list.GetSelectedItems(), (QStringList {"North", "South", "West"}));
    list.ReleaseOnRow(1);
    list.SelectItem(QStringLiteral("East"), true);
    EXPECT_EQ(list.GetSelectedItems(), (QStringList {"North", "West"}));

    // Back to one item: the first selected stays.
    list.SetSelectionMode(TListControl::SingleSelection);
    EXPECT_EQ(list.GetSelectedItems(), QStringList {QStringLiteral("North")});
    EXPECT_EQ(list.GetSelectedItem(), QStringLiteral("North"));
    list.ReleaseOnRow(9);
    EXPECT_EQ(released.count(), 3);
    list.ClearSelection();
    EXPECT_FALSE(list.IsAnythingSelected());
    EXPECT_EQ(list.GetItemText(1), QStringLiteral("South"));
    EXPECT_EQ(list.GetItemText(3), QString());
}

TEST(TFileListControl, ListsTheFoldersOfItsDriveWithoutLeavingItsTopLevel)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    const QDir root(drive.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("ABLines/Home/Inner")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("ABLines/Away")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Secret")));
    for (const char *file : {"ABLines/b.ini", "ABLines/a.ini", "ABLines/notes.txt"}) {
        QFile out(root.filePath(QLatin1String(file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }

    TFileListControl list(nullptr, QStringLiteral("ABLines"));
    QSignalSpy changed(&list, &TFileListControl::PathChanged);
    EXPECT_EQ(list.GetItemCount(), 0);
    list.SetDrive(drive.path());
    list.SetNameFilters({QStringLiteral("*.ini")});
    EXPECT_TRUE(list.IsTopLevel());
    const QStringList top {"Away", "Home", "a.ini", "b.ini"};
    ASSERT_EQ(list.GetItemCount(), top.size());
    for (int row = 0; row < top.size(); ++row)
        EXPECT_EQ(list.GetItemText(row), top.at(row));

    EXPECT_TRUE(list.EnterFolder(QStringLiteral("Home")));
    EXPECT_EQ(list.GetPath(), QStringLiteral("Home"));
    EXPECT_EQ(list.GetItemText(0), QStringLiteral("Inner"));
    for (const char *outside : {"..", "../Secret", "a.ini", "Missing", ""})
        EXPECT_FALSE(list.EnterFolder(QLatin1String(outside))) << outside;
    EXPECT_TRUE(list.GoUp());
    EXPECT_FALSE(list.GoUp());
    EXPECT_EQ(list.GetAbsolutePath(), root.filePath(QStringLiteral("ABLines")));
    EXPECT_EQ(changed.count(), 3);
}

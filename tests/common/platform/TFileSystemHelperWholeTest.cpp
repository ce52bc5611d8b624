/*
 * Lays out one drive after another from a table and checks what
 * TFileSystemHelper::ReplaceFileBelow makes of each. Two sibling folders under a temporary root
 * stand for the drive and for a place outside it, and both are built afresh for every row, so no
 * row sees what an earlier one left. Control runs from the layout through a snapshot of the
 * outside folder to the call, then to either the refusal checks or the checks of the file in
 * place. The snapshot is compared for both outcomes.
 */
#include "TFileSystemHelper.h"

#include "DriveWalkCases.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// A whole file put in a place on a drive laid out as the row says: what the place holds
// after, or that it was refused and why; what a link there leads to never changes.
TEST(TFileSystemHelperWhole, AFileIsReplacedWholeInItsPlaceOrRefused)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString drive = root.filePath(QStringLiteral("usb"));
    const QString outside = root.filePath(QStringLiteral("console"));
    const auto onDrive = [&](const QString &path) { return drive + QLatin1Char('/') + path; };
    const struct
    {
        const char *what;
        const char *path;
        std::function<void()> layOut;
        const char *refusal; // in the reason; none when the bytes are in place
    } cases[] = {
        {"a new file in folders not there yet", "New/Folder/Logging.ini", [] {}, nullptr},
        {"a plain file there", "Logging.ini", [&] { TestSupport::WriteFile(onDrive("Logging.ini"), "old"); }, nullptr},
        {"a link in the file's place", "Linked.ini",
         [&] { ASSERT_TRUE(QFile::link(outside + "/seal.key", onDrive("Linked.ini"))); }, nullptr},
        {"what an earlier cut left beside it", "Cut.ini",
         [&] { TestSupport::WriteFile(onDrive(".Cut.ini.agterm-5eed"), "half"); }, nullptr},
        {"a folder in the file's place", "Folder.ini", [&] { ASSERT_TRUE(QDir().mkpath(onDrive("Folder.ini"))); },
         "a folder, pipe or device has its name"},
        {"a pipe in the file's place", "Pipe.ini",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(onDrive("Pipe.ini")).constData(), 0600), 0); },
         "a folder, pipe or device has its name"},
        {"a link in place of its folder", "Away/Logging.ini",
         [&] { ASSERT_TRUE(QFile::link(outside, onDrive("Away"))); }, "a folder on its way is a link or no folder"},
        {"outside the drive", "../console/Logging.ini", [] {}, "it is not below the drive's folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a folder that does not exist counts as success, so the first row passes here
        // too. Links on the drive are removed as links, which leaves the folder they lead to
        // alone.
        ASSERT_TRUE(QDir(drive).removeRecursively() && QDir().mkpath(drive));
        ASSERT_TRUE(QDir(outside).removeRecursively());
        // The folder was removed just above, so WriteFile has to make it again along with the
        // file.
        ASSERT_TRUE(TestSupport::WriteFile(outside + "/seal.key", "the console's seal key"));
        c.layOut();
        // Taken after the layout, so only what the replacement itself does can make a difference.
        const QMap<QString, QByteArray> before = DriveWalkCases::Snapshot(outside);
        const QString path = onDrive(QLatin1String(c.path));
        QString refusal;
        const bool replaced = TFileSystemHelper::ReplaceFileBelow(drive, path, "[Parameters]\n12=7\n", &refusal);
        EXPECT_EQ(DriveWalkCases::Snapshot(outside), before) << "what a link leads to changed";
        // Hidden entries count when this folder is listed below, so the row with
        // .Cut.ini.agterm-5eed passes only if that leftover is gone.
        const QString folder = QFileInfo(QDir::cleanPath(path)).path();
        if (c.refusal) {
            EXPECT_FALSE(replaced);
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QFileInfo(path).fileName())) << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(replaced) << refusal.toStdString();
        // Writing through the link would also make the bytes readable at this path; this check
        // shows that the link itself gave way to a file.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("[Parameters]\n12=7\n"));
        // Nothing staged is left beside it.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList {QFileInfo(path).fileName()});
    }
}

} // namespace

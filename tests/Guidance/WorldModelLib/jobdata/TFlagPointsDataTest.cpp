/*
 * Exercises TFlagPointsData, a list of flag points that signals its changes, from editing points
 * in memory to writing them as text and reading them back. The fixture gives a test its own list,
 * a record of the change signal and a temporary folder, so stored values and the number of signals
 * are checked side by side. A load clears the list before it reads and brings the reference
 * against which points are placed. The later tests also set up the active field path, parameter
 * 12715 or the user log pointer, because a save depends on them or reports through them.
 */
#include "LocalPlaneConversion.h"
#include "PatternTestSupport.h"
#include "RecordingStorage.h"
#include "SignalRecord.h"
#include "TFlagPointsData.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace flag_points_data_test {

namespace {

const TGeographicPoint Reference(-36.7, 144.3, 210.0);

// Text mode turns \r\n into \n, so expected strings can be written with a plain \n. A file that
// cannot be opened gives a null string, which compares equal to an empty one, so a test that must
// tell a missing file from an empty one has to ask QFile::exists().
QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

// Opened without the Text flag, so the bytes reach the disk unchanged and a case can hold \r\n on
// any platform. ASSERT_TRUE needs a function returning void, and on failure it leaves this helper
// but not the calling test.
void WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Reduces the points to their ids in list order, so that one comparison covers the number of
// points, their ids and their order.
std::vector<int> Ids(const QList<TFlagPoint> &points)
{
    std::vector<int> ids;
    for (const TFlagPoint &point : points)
        ids.push_back(point.m_Id);
    return ids;
}

class TFlagPointsDataTest : public ::testing::Test
{
protected:
    QString FilePath(const QString &name) const { return m_Dir.path() + QLatin1Char('/') + name; }

    TFlagPointsData m_Data;
    // Declared after m_Data because its initialiser takes the address of that object and connects
    // to its signal. Members are destroyed in reverse order, so the record goes before the object
    // it listens to.
    TestSupport::SignalRecord m_Changed {&m_Data, &TFlagPointsData::FlagPointsChanged};
    QTemporaryDir m_Dir;
};

TEST(FlagTypeColourTest, TypesAndColoursCorrespond)
{
    // Indexed by type, 0 to 8. The way back is not a full inverse: 14 and 12 return to types 1 and
    // 2, while colour 3, which belongs to type 3, comes back as type 0 like the other colours
    // tried below.
    const int colours[] = {2, 14, 12, 3, 4, 5, 6, 7, 8};
    for (int type = 0; type <= 8; ++type)
        EXPECT_EQ(FlagTypeToColour((unsigned char)type), colours[type]) << type;
    EXPECT_EQ(ColourToFlagType(12), 2);
    EXPECT_EQ(ColourToFlagType(14), 1);
    for (const int colour : {0, 2, 3, 8, 13, 255})
        EXPECT_EQ(ColourToFlagType((unsigned char)colour), 0) << colour;
}

TEST_F(TFlagPointsDataTest, IdsCountOnAcrossRemovalsAndRestartAfterAClear)
{
    // Two additions, two removals and a third addition make the five signals counted below. The
    // third point gets id 2 although the list was empty by then, so an id kept by a caller cannot
    // come to mean a different point until the list is cleared.
    EXPECT_EQ(m_Data.AddFlagPoint(Reference, 0, "a"), 0);
    EXPECT_EQ(m_Data.AddFlagPoint(Reference, 0, "b"), 1);
    m_Data.RemoveFlagPoint(0);
    m_Data.RemoveFlagPoint(1);
    EXPECT_TRUE(m_Data.GetFlagPoints().isEmpty());
    EXPECT_EQ(m_Data.AddFlagPoint(Reference, 0, "c"), 2);
    EXPECT_EQ(m_Changed.count(), 5);

    m_Data.RemoveFlagPoint(7);
    EXPECT_EQ(m_Changed.count(), 5) << "no such point";
    m_Data.Clear();
    EXPECT_EQ(m_Changed.count(), 6);
    m_Data.Clear();
    EXPECT_EQ(m_Changed.count(), 6) << "already empty";
    // Clear() also resets the counter: the last id given was 2, and the next is 0 again.
    EXPECT_EQ(m_Data.AddFlagPoint(Reference, 0, "d"), 0);
    EXPECT_EQ(m_Data.AddFlagPoint(Reference, 0, "e"), 1);
    EXPECT_EQ(Ids(m_Data.GetFlagPoints()), (std::vector<int>{0, 1}));
}

TEST_F(TFlagPointsDataTest, TypesAndColoursAreClampedAndCoupled)
{
    const int low = m_Data.AddFlagPoint(Reference, -3, "low");
    const int high = m_Data.AddFlagPoint(Reference, 12, "high");
    QList<TFlagPoint> points = m_Data.GetFlagPoints();
    EXPECT_EQ(points[0].m_Type, 0);
    EXPECT_EQ(points[1].m_Type, 8);
    EXPECT_EQ(points[0].m_Colour, 2);
    EXPECT_EQ(points[1].m_Colour, 2) << "a new point is colour 2 whatever its type";
    EXPECT_FALSE(points[0].m_IsNew);

    const struct
    {
        int type;
        int storedType;
        int colour;
    } cases[] = {{1, 1, 14}, {5, 5, 5}, {12, 8, 8}, {-1, 0, 2}};
    // The order of the cases matters. The stored type runs 0, 1, 5, 8, 0, so each call is a real
    // change and sets the colour that goes with the new type. Two cases in a row with the same
    // stored type would leave the colour alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        m_Data.SetFlagPointType(low, c.type);
        EXPECT_EQ(m_Data.GetFlagPoints()[0].m_Type, c.storedType);
        EXPECT_EQ(m_Data.GetFlagPoints()[0].m_Colour, c.colour);
    }

    // The type the point already has: its colour stays, and nothing is signalled.
    m_Data.SetFlagPointColour(high, 40);
    // The point has type 8 from the clamped 12. Asking for 9 is also clamped to 8 and counts as no
    // change, so the comparison is made with the clamped value. Otherwise the chosen colour 40
    // would be replaced by the type's own colour, 8.
    const int emitted = m_Changed.count();
    m_Data.SetFlagPointType(high, 8);
    m_Data.SetFlagPointType(high, 9);
    EXPECT_EQ(m_Data.GetFlagPoints()[1].m_Colour, 40);
    EXPECT_EQ(m_Changed.count(), emitted);

    // Colours are held to 0 to 255. 300 becomes 255 and -1 becomes 0, which makes two signals; -7
    // becomes 0 again, equals the stored colour and signals nothing.
    m_Data.SetFlagPointColour(high, 300);
    EXPECT_EQ(m_Data.GetFlagPoints()[1].m_Colour, 255);
    m_Data.SetFlagPointColour(high, -1);
    EXPECT_EQ(m_Data.GetFlagPoints()[1].m_Colour, 0);
    m_Data.SetFlagPointColour(high, -7);
    EXPECT_EQ(m_Changed.count(), emitted + 2);
}

TEST_F(TFlagPointsDataTest, NamesAndTheNewFlagSignalOnlyTheirChanges)
{
    const int id = m_Data.AddFlagPoint(Reference, 0, "rock");
    // Drops the signal of the addition, so the counts below belong to the setters alone. Equal
    // values and the unknown id 5 must both leave the count at 0.
    m_Changed.clear();
    m_Data.SetFlagPointName(id, "rock");
    m_Data.SetFlagPointNew(id, false);
    m_Data.SetFlagPointName(5, "other");
    m_Data.SetFlagPointNew(5, true);
    m_Data.SetFlagPointType(5, 3);
    m_Data.SetFlagPointColour(5, 3);
    EXPECT_EQ(m_Changed.count(), 0);
    m_Data.SetFlagPointName(id, "stone");
    m_Data.SetFlagPointNew(id, true);
    EXPECT_EQ(m_Changed.count(), 2);
    const TFlagPoint point = m_Data.GetFlagPoints().front();
    EXPECT_EQ(point.m_Name, QStringLiteral("stone"));
    EXPECT_TRUE(point.m_IsNew);
}

TEST_F(TFlagPointsDataTest, PointsArePlacedAgainstTheLoadedReference)
{
    // An empty path reads no points but still sets the reference, so this is the way to place
    // points without a file.
    m_Data.LoadFromFile(QString(), Reference);
    // The geographic position is made from the local point (0, -100) with the same reference, so
    // placing it must lead back to that point within a millimetre.
    const TGeographicPoint north = LocalToGeo(TWorldPoint(0.0f, -100.0f), Reference);
    m_Data.AddFlagPoint(north, 0, "north");
    const TFlagPoint point = m_Data.GetFlagPoints().front();
    EXPECT_NEAR(point.m_LocalPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(point.m_LocalPosition.y, -100.0f, 1e-3f);
    EXPECT_DOUBLE_EQ(point.m_Position.latitude, north.latitude);
}

TEST_F(TFlagPointsDataTest, SavedPointsLoadBackWithFreshIdsAndTheReferenceHeight)
{
    // The coordinates have more digits than the file keeps. Numbers are written with 15
    // significant digits: -36.712345678901234 becomes -36.7123456789012, and 144.30000000000001
    // becomes 144.3.
    const TGeographicPoint first(-36.712345678901234, 144.30000000000001, 5.0);
    const TGeographicPoint second(-36.7, 144.312345678901234, 7.0);
    const QString longName = QStringLiteral("A name of forty characters, to be cut...");
    ASSERT_EQ(longName.size(), 40);
    m_Data.AddFlagPoint(first, 3, "gate");
    const int removed = m_Data.AddFlagPoint(first, 0, "gone");
    m_Data.AddFlagPoint(second, 7, longName);
    m_Data.RemoveFlagPoint(removed);
    // The colour is not part of the file. The point is saved with colour 99 and type 3 and comes
    // back with colour 2, the colour of a new point, not the 3 that goes with its type.
    m_Data.SetFlagPointColour(0, 99);
    const QString path = FilePath("FlagPoints.txt");
    m_Data.SaveToFile(path);
    // A line with 1, a line with the number of points, then four lines for each point: latitude,
    // longitude, type and name. The removed point is not counted, and the name is written with its
    // full 40 characters; the cut to 32 happens on loading.
    EXPECT_EQ(ReadText(path), QStringLiteral("1\n2\n-36.7123456789012\n144.3\n3\ngate\n-36.7\n144.312345678901\n7\n")
                                  + longName + QLatin1Char('\n'));

    TFlagPointsData loaded;
    TestSupport::SignalRecord changed(&loaded, &TFlagPointsData::FlagPointsChanged);
    // With a point already present, the load has something to clear, which accounts for the first
    // of the two signals. The two points read from the file share the second.
    loaded.AddFlagPoint(Reference, 0, "before");
    changed.clear();
    loaded.LoadFromFile(path, Reference);
    EXPECT_EQ(changed.count(), 2) << "the clearing, then the file once";
    const QList<TFlagPoint> points = loaded.GetFlagPoints();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(Ids(points), (std::vector<int>{0, 1}));
    // The tolerances follow from the 15 digits saved: two digits before the point leave 13
    // decimals for the latitude, three leave 12 for the longitude.
    EXPECT_NEAR(points[0].m_Position.latitude, first.latitude, 1e-13);
    EXPECT_NEAR(points[1].m_Position.longitude, second.longitude, 1e-12);
    EXPECT_EQ(points[0].m_Type, 3);
    EXPECT_EQ(points[1].m_Type, 7);
    EXPECT_EQ(points[0].m_Colour, 2);
    EXPECT_EQ(points[0].m_Name, QStringLiteral("gate"));
    EXPECT_EQ(points[1].m_Name, longName.left(32));
    EXPECT_DOUBLE_EQ(points[1].m_Position.height, Reference.height);
    const TWorldPoint local = GeoToLocal(points[1].m_Position, Reference);
    EXPECT_NEAR(points[1].m_LocalPosition.x, local.x, 1e-3f);
}

TEST_F(TFlagPointsDataTest, AMissingFileLeavesNoPoints)
{
    m_Data.LoadFromFile(FilePath("none.txt"), Reference);
    // A missing file is no change for an empty list. Unlike a file that opens but holds no points,
    // it brings no signal of its own.
    EXPECT_EQ(m_Changed.count(), 0);
    m_Data.AddFlagPoint(Reference, 0, "a");
    m_Changed.clear();
    m_Data.LoadFromFile(FilePath("none.txt"), Reference);
    EXPECT_TRUE(m_Data.GetFlagPoints().isEmpty());
    EXPECT_EQ(m_Changed.count(), 1) << "only the clearing";
}

// The count of a file cut short is not trusted, and a damaged point ends the points.
TEST_F(TFlagPointsDataTest, AShortOrDamagedFileEndsWithItsLastWholePoint)
{
    // The expected number is that of the points that can be read whole, whatever count the file
    // announces. With two billion announced and one point present, one is loaded. Without a
    // readable count nothing is loaded, even though a complete point follows.
    const struct
    {
        const char *name;
        QByteArray text;
        int points;
    } cases[] = {
        {"three announced, two there", "1\n3\n-36.7\n144.3\n1\na\n-36.8\n144.4\n2\nb\n", 2},
        {"last name line missing", "1\n2\n-36.7\n144.3\n1\na\n-36.8\n144.4\n2", 1},
        {"huge count", "1\n2000000000\n-36.7\n144.3\n1\na\n", 1},
        {"latitude not a number", "1\n2\n-36.7\n144.3\n1\na\nnorth\n144.4\n2\nb\n", 1},
        {"no count", "1\n\n-36.7\n144.3\n1\na\n", 0},
        {"empty", "", 0},
        {"windows line ends", "1\r\n1\r\n-36.7\r\n144.3\r\n4\r\nwell\r\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FilePath("short.txt");
        WriteText(path, c.text);
        // The same object serves all the cases, so whether the load has points to clear depends on
        // the case before. The empty text follows a case that left none and therefore expects one
        // signal, that of the file itself.
        const bool hadPoints = !m_Data.GetFlagPoints().isEmpty();
        m_Changed.clear();
        m_Data.LoadFromFile(path, Reference);
        const QList<TFlagPoint> points = m_Data.GetFlagPoints();
        ASSERT_EQ(points.size(), c.points);
        if (c.points > 0) {
            EXPECT_DOUBLE_EQ(points[0].m_Position.latitude, -36.7);
            EXPECT_TRUE(points[0].m_Name == "a" || points[0].m_Name == "well");
        }
        EXPECT_EQ(m_Changed.count(), hadPoints ? 2 : 1) << "the clearing when there were points, and the file once";
    }
}

TEST_F(TFlagPointsDataTest, NamesWithLineBreaksAreSavedOnOneLine)
{
    // A name takes exactly one line of the file, so a break inside it would shift every value
    // after it. The pair \r\n becomes one space, and a lone \n or \r becomes one space too, which
    // leaves the second name with a space at its end.
    m_Data.AddFlagPoint(Reference, 1, "north\r\ngate");
    m_Data.AddFlagPoint(Reference, 2, "ditch\nend\r");
    const QString path = FilePath("FlagPoints.txt");
    m_Data.SaveToFile(path);
    TFlagPointsData loaded;
    loaded.LoadFromFile(path, Reference);
    const QList<TFlagPoint> points = loaded.GetFlagPoints();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].m_Name, QStringLiteral("north gate"));
    EXPECT_EQ(points[1].m_Name, QStringLiteral("ditch end "));
    EXPECT_EQ(points[1].m_Type, 2);
}

TEST_F(TFlagPointsDataTest, WithoutAPathTheActiveFieldsFileIsWritten)
{
    TPatternEnvironment environment;
    TSystemSettingsProxy settings;
    const QString fieldFile = FilePath("Field.ini");
    settings.SetActiveFieldPath(fieldFile);
    m_Data.AddFlagPoint(Reference, 0, "a");

    // No active field name: nothing is written.
    m_Data.SaveToFile(QString());
    EXPECT_FALSE(QFile::exists(settings.GetActiveFlagPointsFilePath()));

    // With the parameter set, the same call writes FlagPoints.txt beside Field.ini. The points
    // were not loaded from that file, but it does not exist yet, so there is nothing that the save
    // could replace.
    environment.SetParam(12715, QStringLiteral("North paddock"));
    m_Data.SaveToFile(QString());
    // The path is fetched before the active field path is emptied, because afterwards it comes
    // back empty, as the last check shows.
    const QString stored = settings.GetActiveFlagPointsFilePath();
    settings.SetActiveFieldPath(QString());
    EXPECT_EQ(stored, FilePath("FlagPoints.txt"));
    EXPECT_TRUE(ReadText(stored).startsWith(QStringLiteral("1\n1\n")));
    EXPECT_TRUE(settings.GetActiveFlagPointsFilePath().isEmpty());
}

// The active field's file is written only with the points read from it: a store before
// the field was taken up (a field chosen just after a start, before its flags were read)
// would replace the field's flags with none.
TEST_F(TFlagPointsDataTest, TheActiveFieldsFileIsNotReplacedByPointsNotReadFromIt)
{
    TPatternEnvironment environment;
    environment.SetParam(12715, QStringLiteral("South"));
    TSystemSettingsProxy settings;
    settings.SetActiveFieldPath(FilePath("South.ini"));
    const QString file = settings.GetActiveFlagPointsFilePath();
    WriteText(file, "1\n1\n-36.7\n144.3\n0\ngate\n");
    const QString stored = ReadText(file);

    // The save returns true although it leaves the file alone: holding back is not a failure.
    // Loading the file first is what opens it for writing, and the trough then joins the gate,
    // giving a count of 2.
    EXPECT_TRUE(m_Data.SaveToFile(QString()));
    EXPECT_EQ(ReadText(file), stored) << "the field's flag replaced by points never read from it";

    m_Data.LoadFromFile(file, Reference);
    m_Data.AddFlagPoint(Reference, 1, "trough");
    EXPECT_TRUE(m_Data.SaveToFile(QString()));
    settings.SetActiveFieldPath(QString());
    EXPECT_TRUE(ReadText(file).startsWith(QStringLiteral("1\n2\n")));
}

// A store the drive does not take (the field's folder missing, a folder in the file's
// place) is told: false, one log line for the run of failures, the storage alarm's count
// held until a store succeeds again. Without it the next restore cleared the points
// without a word.
TEST_F(TFlagPointsDataTest, AStoreTheDriveRefusesIsToldUntilOneSucceeds)
{
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    m_Data.AddFlagPoint(Reference, 0, "gate");
    const struct
    {
        const char *name;
        QString path;
    } refusals[] = {
        {"folder missing", FilePath("South/FlagPoints.txt")},
        {"a folder in its place", FilePath("Taken")},
    };
    // A folder cannot be opened as a file for writing, which gives the second kind of refusal. The
    // folder South is not created, which gives the first.
    ASSERT_TRUE(QDir().mkpath(FilePath("Taken")));
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        EXPECT_FALSE(m_Data.SaveToFile(refusal.path));
        EXPECT_TRUE(RecordingStorage::IsFailing());
    }
    // Both refusals are on different paths, yet there is one entry and it names the first path.
    // The run is therefore counted across paths and ends with a successful save.
    ASSERT_EQ(log.GetEntries().size(), 1) << "a run of failures is told once";
    EXPECT_EQ(log.GetEntries()[0].message.toStdString(),
              ("Flag points cannot be written to " + FilePath("South/FlagPoints.txt")).toStdString());

    EXPECT_TRUE(m_Data.SaveToFile(FilePath("FlagPoints.txt")));
    EXPECT_FALSE(RecordingStorage::IsFailing()) << "the alarm is held after the drive took the points";
    EXPECT_FALSE(m_Data.SaveToFile(FilePath("South/FlagPoints.txt")));
    EXPECT_EQ(log.GetEntries().size(), 2) << "a failure after a success is told again";
    // The log is a local object, so the global pointer must let go of it before the test returns.
    UserLogAccessorPtr = nullptr;
}

// A change made on another thread reaches a receiver of this thread through its event loop.
TEST_F(TFlagPointsDataTest, ChangesFromAnotherThreadArriveQueued)
{
    QObject receiver;
    int received = 0;
    // The connection is queued and names a receiver living in this thread, so the lambda runs here
    // and the plain int needs no lock. With a direct connection it would run in the worker.
    QObject::connect(&m_Data, &TFlagPointsData::FlagPointsChanged, &receiver, [&received] { ++received; },
                     Qt::QueuedConnection);
    QThread *worker = QThread::create([this] {
        for (int i = 0; i < 10; ++i)
            m_Data.AddFlagPoint(Reference, i, QStringLiteral("p%1").arg(i));
    });
    worker->start();
    // Waiting blocks this thread without running its event loop, so the ten signals stay queued
    // until processEvents(). The limit of 60000 ms keeps a deadlock from hanging the test run.
    ASSERT_TRUE(worker->wait(60000));
    delete worker;
    EXPECT_EQ(received, 0) << "queued, not yet delivered";
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 10);
    EXPECT_EQ(m_Data.GetFlagPoints().size(), 10);
}

} // namespace

} // namespace flag_points_data_test

#include "TCheckedSettings.h"

#include "TUserLogAccessor.h"
#include "DriveWalkCases.h"
#include "TestSupport.h"

#include <QBitArray>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPolygonF>
#include <QQuaternion>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QVector3D>

#include <gtest/gtest.h>

namespace {

const QString LogSource = QStringLiteral("TCheckedSettings");

// A stored value around the damaged one, of a kind that only reads when its serialised
// form is passed through untouched.
const QByteArray StoredColor = "11=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\x1\\x1\\x2\\x2\\x3\\x3\\0\\0)\n";

const QByteArray FileHead = "[General]\nConsole=Generic\n[Parameters]\n" + StoredColor;
const QByteArray FileTail = "13=2.5\n";

QByteArray FileAround(const QByteArray &damagedLine)
{
    return FileHead + damagedLine + "\n" + FileTail;
}

class TCheckedSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_SavedLog = UserLogAccessorPtr;
        UserLogAccessorPtr = &m_Log;
    }

    void TearDown() override { UserLogAccessorPtr = m_SavedLog; }

    QString Path(const QString &name) const { return m_Dir.path() + QLatin1Char('/') + name; }
    QStringList Logged() const { return TestSupport::LogMessages(m_Log, LogSource); }

    // The keys around the damaged one, as they were stored.
    static void ExpectTheRestRead(const QSettings &settings)
    {
        EXPECT_EQ(settings.value(QStringLiteral("Console")).toString(), QStringLiteral("Generic"));
        EXPECT_EQ(settings.value(QStringLiteral("Parameters/11")).value<QColor>(), QColor(1, 2, 3));
        EXPECT_DOUBLE_EQ(settings.value(QStringLiteral("Parameters/13")).toDouble(), 2.5);
    }

    QTemporaryDir m_Dir;
    TUserLogAccessor m_Log;
    TUserLogAccessor *m_SavedLog = nullptr;
};

struct SDamagedCase
{
    const char *name;
    QByteArray line;
};

QByteArray NestedTooDeep()
{
    // Each level a list of one element; Qt's reader recurses once per level and runs out
    // of stack long before the innermost int.
    QByteArray payload;
    for (int level = 0; level < 100000; ++level)
        payload += QByteArray("\0\0\0\t\0\0\0\x01", 8);
    payload += QByteArray("\0\0\0\x02\0\0\0\x05", 8);
    return "12=@Variant(" + payload + ")";
}

const SDamagedCase DamagedCases[] = {
    {"HugeList", "12=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
    {"HugeListInList", "12=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
    {"HugeListInMap", "12=@Variant(\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\x61\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
    {"HugeStringList", "12=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)"},
    {"HugeHash", "12=@Variant(\\0\\0\\0\\x1c\\x7f\\xff\\xff\\xff)"},
    {"HugePolygonNamedByType", "12=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\nQPolygonF\\0\\x7f\\xff\\xff\\xff)"},
    {"HugeListNamedByType", "12=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\rQVariantList\\0\\x7f\\xff\\xff\\xff)"},
    {"EscapedAtSign", "12=\\x40Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
    {"Quoted", "12=\"@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\""},
    {"SecondListElement", "12=1, @Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
    {"ContinuedOnTheNextLine", "12=@Variant(\\0\\0\\0\\t\\\n\\x7f\\xff\\xff\\xff)"},
    {"RawBytes", "12=@Variant(" + QByteArray("\0\0\0\t\x7f\xff\xff\xff", 8) + ")"},
    {"NestedTooDeep", NestedTooDeep()},
    // No container, but Qt crashes writing the date-time back.
    {"DateTimeInAnUnknownZone", "12=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x84\\xe3\\0\\x38\\xce\\xf8\\x3\\0\\0\\0\\x1e"
                                "\\0N\\0o\\0w\\0h\\0\\x65\\0r\\0\\x65\\0/\\0G\\0\\x61\\0r\\0\\x62\\0\\x61\\0g\\0\\x65)"},
    {"DateTimeSpecOutOfRange", "12=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x84\\xe3\\0\\x38\\xce\\xf8\\x7f\\0\\0\\0\\0)"},
};

class TCheckedSettingsDamageTest : public TCheckedSettingsTest, public ::testing::WithParamInterface<SDamagedCase>
{
};

// Without the check each of these aborts the process, at the first read of the section or
// when the file is next written.
TEST_P(TCheckedSettingsDamageTest, DamagedValueIsLoggedAndLeftOutWhileTheRestOfTheFileReads)
{
    const QString file = Path(QStringLiteral("Parameters.ini"));
    ASSERT_TRUE(TestSupport::WriteFile(file, FileAround(GetParam().line)));
    // What may hold secrets stays owner-only.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        TCheckedSettings settings(file);
        EXPECT_EQ(TestSupport::ReadFile(file), FileHead + FileTail);
        EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        EXPECT_FALSE(settings.contains(QStringLiteral("Parameters/12")));
        ExpectTheRestRead(settings);
        EXPECT_EQ(Logged(), QStringList {QStringLiteral("Damaged value of Parameters/12 in %1 ignored").arg(file)});

        settings.setValue(QStringLiteral("Parameters/14"), 7);
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::NoError);
    }

    const TCheckedSettings again(file);
    ExpectTheRestRead(again);
    EXPECT_EQ(again.value(QStringLiteral("Parameters/14")).toInt(), 7);
    EXPECT_EQ(Logged().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Spellings, TCheckedSettingsDamageTest, ::testing::ValuesIn(DamagedCases),
                         [](const ::testing::TestParamInfo<SDamagedCase> &info) { return info.param.name; });

// Every value is stored alone and as the first element of a list, so that a form the
// check sizes wrongly shifts the element after it and shows.
TEST_F(TCheckedSettingsTest, StoredValuesReadAsQtReadsThemAndTheFileIsLeftAlone)
{
    const QVariantList values = {
        QVariantMap {{QStringLiteral("Width"), 6.0}, {QStringLiteral("Sections"), QVariantList {1, 2}}},
        QVariantHash {{QStringLiteral("Boom"), QStringList {QStringLiteral("a"), QStringLiteral("b")}}},
        QStringList {QStringLiteral("a"), QStringLiteral("b, c")},
        QVariantList {},
        QVariant::fromValue(QByteArrayList {"x", QByteArray()}),
        QByteArray("\0\xff", 2),
        QStringLiteral("@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"),
        QString(),
        QVariant(),
        true,
        -3,
        4000000000u,
        -(qint64(1) << 40),
        2.5,
        1.5f,
        QVariant::fromValue<short>(-2),
        QVariant::fromValue<uchar>(200),
        QVariant::fromValue<long>(-7),
        QChar(0x263a),
        QColor(10, 20, 30, 40),
        QPointF(1.5, -2.5),
        QRectF(1, 2, 3, 4),
        QSizeF(3, 4),
        QLineF(1, 2, 3, 4),
        QDate(2021, 3, 4),
        QTime(5, 6, 7, 8),
        QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)),
        QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC),
        QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::OffsetFromUTC, 3600),
        QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), QTimeZone(7200)),
        QUrl(QStringLiteral("https://example.org/a?b=c")),
        QLocale(QLocale::German, QLocale::Austria),
        QRegularExpression(QStringLiteral("^a+$"), QRegularExpression::CaseInsensitiveOption),
        QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")),
        QBitArray(10, true),
        QPolygonF(QVector<QPointF> {QPointF(1, 2), QPointF(3, 4)}),
        QPolygon(QVector<QPoint> {QPoint(1, 2)}),
        QTransform(1, 2, 3, 4, 5, 6),
        QVector3D(1, 2, 3),
        QQuaternion(1, 2, 3, 4),
    };
    const QString file = Path(QStringLiteral("Settings.ini"));
    QVariantMap read;
    {
        QSettings writer(file, QSettings::IniFormat);
        for (int i = 0; i < values.size(); ++i) {
            writer.setValue(QStringLiteral("Alone/%1").arg(i), values[i]);
            writer.setValue(QStringLiteral("Listed/%1").arg(i), QVariantList {values[i], QStringLiteral("end")});
        }
        writer.sync();
        for (const QString &key : writer.allKeys())
            read.insert(key, writer.value(key));
    }
    const QByteArray stored = TestSupport::ReadFile(file);
    ASSERT_TRUE(stored.contains("@Variant(") && stored.contains("@DateTime("));
    ASSERT_EQ(read.size(), 2 * values.size());

    const TCheckedSettings settings(file);
    EXPECT_EQ(settings.allKeys().size(), read.size());
    for (auto value = read.cbegin(); value != read.cend(); ++value)
        EXPECT_EQ(settings.value(value.key()), value.value()) << qPrintable(value.key());
    EXPECT_EQ(TestSupport::ReadFile(file), stored);
    EXPECT_TRUE(Logged().isEmpty());
}

// A file that cannot be rewritten (here: a name so long that no lock can be created
// beside it) is read from a cleaned copy, which refuses writes as the file does and goes
// away with the settings object. Its damage is logged once, however often it is opened.
// A file read clean is not looked at line by line again while its bytes stay the same;
// damage written into it afterwards is found at the next read.
TEST_F(TCheckedSettingsTest, AFileDamagedAfterACleanReadIsCheckedAgain)
{
    const QString file = Path(QStringLiteral("Job.ini"));
    const QByteArray clean = FileAround("12=7");
    ASSERT_TRUE(TestSupport::WriteFile(file, clean));
    for (int read = 0; read < 2; ++read) {
        TCheckedSettings settings(file);
        EXPECT_EQ(settings.value(QStringLiteral("Parameters/12")).toInt(), 7);
    }
    EXPECT_TRUE(Logged().isEmpty());

    ASSERT_TRUE(TestSupport::WriteFile(file, FileAround(DamagedCases[0].line)));
    {
        TCheckedSettings settings(file);
        ExpectTheRestRead(settings);
        EXPECT_FALSE(settings.contains(QStringLiteral("Parameters/12")));
    }
    EXPECT_EQ(Logged().size(), 1);
    EXPECT_EQ(TestSupport::ReadFile(file), FileHead + FileTail);
}

TEST_F(TCheckedSettingsTest, AFileThatCannotBeRewrittenIsReadFromACleanedCopy)
{
    const QString file = Path(QString(251, QLatin1Char('p')) + QStringLiteral(".ini"));
    const QByteArray content = FileAround("12=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
    ASSERT_TRUE(TestSupport::WriteFile(file, content));
    QTemporaryDir copies;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(copies.path()));

    for (int opening = 0; opening < 2; ++opening) {
        TCheckedSettings settings(file);
        EXPECT_FALSE(settings.contains(QStringLiteral("Parameters/12")));
        ExpectTheRestRead(settings);
        settings.setValue(QStringLiteral("Parameters/14"), 7);
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::AccessError);
    }
    EXPECT_EQ(TestSupport::ReadFile(file), content);
    EXPECT_EQ(Logged().size(), 1);
    EXPECT_TRUE(QDir(copies.path()).isEmpty());
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

// A damaged file on a drive is read as well, without its damaged value, but the drive is
// the farmer's: the file stays as it was, byte for byte, and the damage is logged.
TEST_F(TCheckedSettingsTest, ADamagedFileOnADriveIsReadButNeverRewritten)
{
    TestSupport::SystemRootGuard root(m_Dir.path());
    const QString file = Path(QStringLiteral("media/usb/Backup/Profile.ini"));
    const QByteArray content = FileAround("12=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
    ASSERT_TRUE(TestSupport::WriteFile(file, content));
    {
        TCheckedSettings settings(file);
        EXPECT_FALSE(settings.contains(QStringLiteral("Parameters/12")));
        ExpectTheRestRead(settings);
    }
    EXPECT_EQ(TestSupport::ReadFile(file), content);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".lock")));
    EXPECT_EQ(Logged().size(), 1);
}

// A settings file on the stick is the farmer's: a link in its place or on its way is not
// followed and a pipe there not waited on, and nothing written reaches what a link points to.
TEST_F(TCheckedSettingsTest, OnTheStickOnlyAPlainFileInTheSettingsFilesPlaceIsRead)
{
    using DriveWalkCases::ELayout;
    TestSupport::SystemRootGuard root(m_Dir.path());
    const QString name = QStringLiteral("Backup/Profiles/Profile.ini");
    const QString file = Path(QStringLiteral("media/usb/") + name);
    for (const ELayout layout : DriveWalkCases::AllLayouts) {
        SCOPED_TRACE(DriveWalkCases::Name(layout));
        // Each layout on a stick of its own (a link is taken away, never what it points to).
        ASSERT_TRUE(QDir(Path(QStringLiteral("media/usb"))).removeRecursively());
        DriveWalkCases::THostileDrive drive(Path(QStringLiteral("media/usb")),
                                            Path(QStringLiteral("elsewhere-%1").arg(int(layout))));
        ASSERT_TRUE(drive.LayOut(layout, name));
        if (layout == ELayout::Plain)
            ASSERT_TRUE(TestSupport::WriteFile(file, "[Parameters]\n12=7\n"));
        const bool ended = DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({file}, [&] {
            TCheckedSettings settings(file);
            EXPECT_EQ(settings.value(QStringLiteral("Parameters/12")).toInt(), layout == ELayout::Plain ? 7 : 0);
            settings.setValue(QStringLiteral("Parameters/13"), 5);
            settings.sync();
            return true;
        });
        EXPECT_TRUE(ended) << "the settings waited on the pipe";
        drive.ExpectNothingOutsideChanged();
    }
}

} // namespace

#include "FsyncSpy.h"
#include "IsoBusFixture.h"

#include "ECU.h"
#include "Iso_position.h"
#include "Isoman_own_names.h"
#include "Task.h"
#include "TLocalTime.h"
#include "TaskDataSchema.h"
#include "TcClientSim.h"
#include "TcPoolListener.h"
#include "FeatureNumbers.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

#include <memory>

namespace tc_task_log_test {

using TC::Task_data::Elements::Client::Element;
using TC::Task_data::Elements::Client::Element_man;
using TC::Task_data::Elements::Client::Task_data;

namespace {

constexpr quint8 Tc = Isoman::Own_names::TaskControllerAddress;

const char OneTask[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <TSK A="TSK1" B="Spraying" G="1"/>
</ISO11783_TaskData>
)";

// Eight sections on: two bits each from the lowest, the other eight not installed.
constexpr qint32 EightOn = qint32(0xFFFF5555u);
constexpr qint32 FirstFourOn = qint32(0xFFFF0055u);

// A time log read as the standard lays it out, by this test's own reading: the header's
// values in order, then each record's position and values.
struct Logged
{
    QStringList dlvs; // "DDI element", DDI in four hex digits
    struct Record
    {
        quint32 msOfDay = 0;
        quint16 daysSince1980 = 0;
        qint32 north = 0;
        qint32 east = 0;
        quint8 status = 0;
        QMap<QString, qint32> values;
    };
    QVector<Record> records;
    bool whole = true;
};

Logged ReadTimeLog(const QString &folder, const QString &stem)
{
    Logged log;
    QFile header(QDir(folder).filePath(stem + ".xml"));
    if (!header.open(QIODevice::ReadOnly))
        return Logged {{}, {}, false};
    const QString text = QString::fromUtf8(header.readAll());
    // The header names north, east, up and status as logged per record.
    if (!text.contains(QLatin1String("<PTN A=\"\" B=\"\" C=\"\" D=\"\"/>")))
        log.whole = false;
    const QRegularExpression dlv(QStringLiteral("<DLV A=\"([0-9A-F]{4})\" B=\"\" C=\"(DET-?\\d+)\"/>"));
    for (auto match = dlv.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        log.dlvs.append(m.captured(1) + ' ' + m.captured(2));
    }
    QFile binary(QDir(folder).filePath(stem + ".bin"));
    if (!binary.open(QIODevice::ReadOnly))
        return Logged {{}, {}, false};
    const QByteArray bytes = binary.readAll();
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    int at = 0;
    while (at < bytes.size()) {
        if (at + 6 + 13 + 1 > bytes.size())
            return Logged {log.dlvs, log.records, false};
        Logged::Record record;
        record.msOfDay = qFromLittleEndian<quint32>(data + at);
        record.daysSince1980 = qFromLittleEndian<quint16>(data + at + 4);
        at += 6;
        record.north = qFromLittleEndian<qint32>(data + at);
        record.east = qFromLittleEndian<qint32>(data + at + 4);
        record.status = data[at + 12];
        at += 13;
        const int count = data[at++];
        if (at + 5 * count > bytes.size())
            return Logged {log.dlvs, log.records, false};
        for (int i = 0; i < count; ++i, at += 5)
            record.values.insert(data[at] < log.dlvs.size() ? log.dlvs.at(data[at]) : QStringLiteral("?"),
                                 qFromLittleEndian<qint32>(data + at + 1));
        log.records.append(record);
    }
    return log;
}

// Whether the task's time log holds a record with this value of the DDI, of any element.
bool LoggedValue(const QString &folder, quint16 ddi, qint32 value)
{
    const Logged log = ReadTimeLog(folder, QStringLiteral("TLG00001"));
    const QString key = QStringLiteral("%1 ").arg(ddi, 4, 16, QLatin1Char('0')).toUpper();
    for (const Logged::Record &record : log.records) {
        for (auto logged = record.values.constBegin(); logged != record.values.constEnd(); ++logged) {
            if (logged.key().startsWith(key) && logged.value() == value)
                return true;
        }
    }
    return false;
}

// An implement with two booms of eight sections and a rate channel, working for a
// task of the console's task controller.
class TCTaskLogTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        m_File = m_Drive.filePath(QStringLiteral("TASKDATA.XML"));
        ASSERT_TRUE(TestSupport::WriteFile(m_File, OneTask));
        ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
        SetClientTimeout(PatientClientTimeoutMs);
        m_Receiver.Listen(m_Manager.get());
        ASSERT_TRUE(m_Manager->CreateTaskData(m_File));
        Task_data data;
        ASSERT_TRUE(m_Manager->GetTaskData(data));
        m_Manager->SelectTask(data.get_tasks(0));
        m_Implement = std::make_unique<TcClientSim>(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 61, true), 0x92);
        ASSERT_TRUE(m_Implement->Connect(Tc, TcClientSim::ImplementPool(2, 8)));
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().size() == 1; }));
    }

    void Position(double latitude, double longitude)
    {
        Iso::Position position(latitude, longitude, 100.0, 4, 1.0f, 0.8f, 12, 0, 0, 2.5, 90.0, 0.0, 0.0);
        m_Manager->HandleManualPosition(&position);
    }

    Implement_control::ECU *Pool() const { return m_Receiver.ecu; }

    TcPoolListener m_Receiver;
    QTemporaryDir m_Drive;
    QString m_File;
    std::unique_ptr<TcClientSim> m_Implement;
};

} // namespace

// The task sets up the implement's measurements, the console's section states and rate
// go to its booms, its actual states and rate come back, and each value is logged with
// the position into the task's time log.
TEST_F(TCTaskLogTest, ARunningTaskMeasuresDrivesAndLogsTheImplement)
{
    Position(52.1234567, 9.7654321);
    m_Manager->StartTask();
    // Boom 2's actual state is the last the task sets up.
    ASSERT_TRUE(m_Implement->WaitFor(
        [this] {
            return m_Implement->Measurements().value(qMakePair(2, TcClientSim::ActualCondensedWorkState)).first == 4;
        },
        30000));
    EXPECT_EQ(m_Implement->Measurements().size(), 7);
    const auto measurements = m_Implement->Measurements();
    // Actual work states and the rate each second, the setpoints on change, the area total
    // each second.
    EXPECT_EQ(measurements.value(qMakePair(1, TcClientSim::ActualCondensedWorkState)), qMakePair(4, qint32(1000)));
    EXPECT_EQ(measurements.value(qMakePair(2, TcClientSim::ActualCondensedWorkState)), qMakePair(4, qint32(1000)));
    EXPECT_EQ(measurements.value(qMakePair(1, TcClientSim::ActualVolumePerArea)), qMakePair(4, qint32(1000)));
    EXPECT_EQ(measurements.value(qMakePair(1, TcClientSim::SetpointCondensedWorkState)), qMakePair(8, qint32(1)));
    EXPECT_EQ(measurements.value(qMakePair(0, TcClientSim::TotalArea)), qMakePair(4, qint32(1000)));
    ASSERT_TRUE(m_Implement->WaitFor([this] { return m_Implement->ServerStatus() == 1; }, 30000))
        << "the status message says a task is active";

    Implement_control::ECU *pool = Pool();
    ASSERT_NE(pool, nullptr);
    m_Manager->SetValue(pool, 1, TcClientSim::SetpointCondensedWorkState, EightOn);
    m_Manager->SetValue(pool, 2, TcClientSim::SetpointCondensedWorkState, FirstFourOn);
    m_Manager->SetValue(pool, 1, TcClientSim::SetpointVolumePerArea, 20000);
    ASSERT_TRUE(m_Implement->WaitFor([this] { return m_Implement->SetValues().size() == 3; }, 30000));
    m_Implement->SetValue(0, TcClientSim::TotalArea, 5400);
    const int sent = m_Implement->MeasuredValuesSent();
    Position(52.1235567, 9.7655321);
    ASSERT_TRUE(m_Implement->WaitFor([&] { return m_Implement->MeasuredValuesSent() >= sent + 8; }, 30000));
    m_Implement->Run(300);
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);

    const QString stem = QStringLiteral("TLG00001");
    const Logged log = ReadTimeLog(m_Drive.path(), stem);
    ASSERT_TRUE(log.whole);
    EXPECT_EQ(log.dlvs.size(), 7) << log.dlvs.join(", ").toStdString();
    ASSERT_FALSE(log.records.isEmpty());
    QMap<QString, qint32> last;
    bool movedOn = false;
    for (const Logged::Record &record : log.records) {
        EXPECT_EQ(record.status, 4) << "RTK fixed";
        movedOn = movedOn || record.north == 521235567;
        for (auto value = record.values.constBegin(); value != record.values.constEnd(); ++value)
            last.insert(value.key().left(4), value.value());
    }
    EXPECT_EQ(log.records.first().north, 521234567);
    EXPECT_EQ(log.records.first().east, 97654321);
    EXPECT_TRUE(movedOn);
    EXPECT_EQ(last.value("0002"), 20000) << "the actual rate follows the setpoint";
    EXPECT_EQ(last.value("0074"), 5400) << "the area total";

    // The task data names the log and the implement's device, whose elements the log's
    // values name; the area total went to the task's time.
    Element_man reader = Element_man::create();
    ASSERT_TRUE(reader.load_from_xml(m_File.toUtf8()));
    QFile saved(m_File);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<TLG A=\"%1\"").arg(stem))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("DVC"))) << xml.toStdString();
    // The device carries the labels of the pool the implement activated, as readers need.
    ASSERT_GE(reader.get_client_root().num_devices(), 1);
    const auto device = reader.get_client_root().get_devices(reader.get_client_root().num_devices() - 1);
    EXPECT_EQ(device.structure_label().get(), QStringLiteral("01010101010101"));
    // The pool leaves its localisation label unset: the device gets one a reader takes.
    EXPECT_EQ(device.localization_label().get(), QStringLiteral("FF0000000F6E65"));
    const QString areaDet = log.dlvs.filter(QStringLiteral("0074 ")).value(0).mid(5);
    EXPECT_TRUE(xml.contains(QStringLiteral("<DET A=\"%1\"").arg(areaDet))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<DLV A=\"0074\" B=\"5400\" C=\"%1\"").arg(areaDet))) << xml.toStdString();
    // The log's header, which an export carries as it is, passes the standard's schema.
    EXPECT_EQ(TestSupport::TaskDataSchemaErrors(m_Drive.filePath(stem + ".xml")).toStdString(), "");
    Element_man::destroy(reader);
}

// Element numbers run past a nibble: the sections of a wide boom number 16 and up. A value
// a section reports is logged under that section's own element.
TEST_F(TCTaskLogTest, AWideBoomsSectionIsLoggedUnderItsOwnElement)
{
    constexpr quint16 ActualMassPerArea = 7;
    constexpr int FarSection = 17;
    TcClientSim::Pool pool;
    pool.Device(0, QStringLiteral("Seeder"))
        .Element(1, 1, QStringLiteral("Seeder"), 0, 0, {100})
        .Element(100, 2, QStringLiteral("Boom"), 1, 1, {120})
        .Element(120, 4, QStringLiteral("Section 17"), FarSection, 100, {121})
        .ProcessData(121, ActualMassPerArea, QStringLiteral("Rate"), 0x01);
    TcClientSim seeder(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 62, true), 0x94);
    seeder.SetValue(FarSection, ActualMassPerArea, 4321);
    ASSERT_TRUE(seeder.Connect(Tc, pool.Bytes()));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().size() == 2; }));

    Position(52.0, 9.0);
    m_Manager->StartTask();
    // Sent is not yet logged: the task controller takes the bus's messages in its own
    // thread, which a loaded machine holds back. The task stops once the value is logged.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return LoggedValue(m_Drive.path(), ActualMassPerArea, 4321); }, 60000));
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);
    seeder.FallSilent();
    seeder.Unplug();

    const Logged log = ReadTimeLog(m_Drive.path(), QStringLiteral("TLG00001"));
    ASSERT_TRUE(log.whole);
    const QStringList rates = log.dlvs.filter(QStringLiteral("0007 "));
    ASSERT_EQ(rates.size(), 1) << log.dlvs.join(", ").toStdString();
    int logged = 0;
    for (const Logged::Record &record : log.records)
        logged += record.values.value(rates.first()) == 4321;
    EXPECT_GE(logged, 1) << "the section's rate is in the log";
    QFile saved(m_File);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(saved.readAll());
    const QRegularExpression element(QStringLiteral("<DET A=\"%1\"[^>]* E=\"(\\d+)\"").arg(rates.first().mid(5)));
    EXPECT_EQ(element.match(xml).captured(1), QString::number(FarSection)) << xml.toStdString();
}

// The implement's device in the task data is the one it described: its labels as task data
// writes them, last byte first, and its elements with their process data, properties and
// value presentations, by which a farm office reads the logged values.
TEST_F(TCTaskLogTest, TheImplementsDeviceIsKeptAsItDescribedIt)
{
    constexpr quint16 ActualWorkingWidth = 67;
    TcClientSim::Pool pool;
    pool.Device(0, QStringLiteral("Spreader"), QByteArray::fromHex("01020304050607"),
                QByteArray::fromHex("656E0F005501FF"))
        .Element(1, 1, QStringLiteral("Spreader"), 0, 0, {10, 11})
        .ProcessData(10, TcClientSim::ActualVolumePerArea, QStringLiteral("Rate"), 0x01, 30)
        .Property(11, ActualWorkingWidth, 12000, QStringLiteral("Width"), 31)
        .ValuePresentation(30, 0, 0.001f, 2, QStringLiteral("l/ha"))
        .ValuePresentation(31, -5, 0.1f, 1, QStringLiteral("cm"));
    TcClientSim spreader(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 63, true), 0x95);
    spreader.SetValue(0, TcClientSim::ActualVolumePerArea, 1234);
    ASSERT_TRUE(spreader.Connect(Tc, pool.Bytes()));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().size() == 2; }));
    Position(52.0, 9.0);
    m_Manager->StartTask();
    // The device goes into the task data with the first value logged for it.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return LoggedValue(m_Drive.path(), TcClientSim::ActualVolumePerArea, 1234); }, 60000));
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);
    spreader.FallSilent();
    spreader.Unplug();

    QFile saved(m_File);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(saved.readAll());
    const QRegularExpression device(QStringLiteral("<DVC [^>]*B=\"Spreader\"[^>]*>(.*?)</DVC>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = device.match(xml);
    ASSERT_TRUE(found.hasMatch()) << xml.toStdString();
    const QString own = found.captured(0);
    EXPECT_TRUE(own.contains(QStringLiteral("C=\"1.0\"")) && own.contains(QStringLiteral("E=\"SN1\"")))
        << "its software version and serial number";
    EXPECT_TRUE(own.contains(QStringLiteral("F=\"07060504030201\""))) << own.toStdString();
    EXPECT_TRUE(own.contains(QStringLiteral("G=\"FF0155000F6E65\""))) << own.toStdString();
    for (const char *part : {"<DOR A=\"10\"/>", "<DOR A=\"11\"/>",
                             "<DPD A=\"10\" B=\"0002\" C=\"2\" D=\"1\" E=\"Rate\" F=\"30\"/>",
                             "<DPT A=\"11\" B=\"0043\" C=\"12000\" D=\"Width\" E=\"31\"/>",
                             "<DVP A=\"30\" B=\"0\" C=\"0.001\" D=\"2\" E=\"l/ha\"/>",
                             "<DVP A=\"31\" B=\"-5\" C=\"0.1\" D=\"1\" E=\"cm\"/>"})
        EXPECT_TRUE(own.contains(QLatin1String(part))) << part << "\n" << own.toStdString();
}

// An implement that disappears mid-task closes its working set with a log line; what it
// logged stays, and the task goes on to its stop and is saved.
TEST_F(TCTaskLogTest, AnImplementThatDisappearsMidTaskLosesNoLoggedData)
{
    Position(52.0, 9.0);
    m_Manager->StartTask();
    ASSERT_TRUE(m_Implement->WaitFor([this] { return m_Implement->MeasuredValuesSent() >= 4; }, 30000));
    SetClientTimeout(SilentClientTimeoutMs);
    m_Implement->FallSilent();
    m_Implement->Unplug();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().isEmpty(); }));
    const Logged during = ReadTimeLog(m_Drive.path(), QStringLiteral("TLG00001"));
    ASSERT_TRUE(during.whole);
    EXPECT_GE(during.records.size(), 4);
    EXPECT_TRUE(m_Manager->GetTaskStatus()) << "the task still runs";
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);
    const Logged after = ReadTimeLog(m_Drive.path(), QStringLiteral("TLG00001"));
    EXPECT_TRUE(after.whole);
    EXPECT_EQ(after.records.size(), during.records.size());
}

// The totals of a sprayer that gives them only when asked (its effective time and
// volume): the task asks for every total as it starts and for those again as it goes
// on, and ends with them as they were at its end.
TEST_F(TCTaskLogTest, TotalsAreAskedForAtTheStartAndAsTheTaskGoesOn)
{
    TcClientSim sprayer(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 62, true), 0x93);
    ASSERT_TRUE(sprayer.Connect(Tc, TcClientSim::SprayerPool(16, 2250)));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().size() == 2; }));
    sprayer.SetValue(0, TcClientSim::TotalArea, 41000);
    sprayer.SetValue(0, TcClientSim::EffectiveTotalTime, 3600);
    sprayer.SetValue(0, TcClientSim::TotalVolume, 1200);
    Position(52.0, 9.0);
    m_Manager->StartTask();
    // The three totals at the start, then the two that no measurement brings, again.
    ASSERT_TRUE(sprayer.WaitFor([&] { return sprayer.Requests() >= 5; }, 30000)) << sprayer.Requests();
    sprayer.SetValue(0, TcClientSim::EffectiveTotalTime, 3700);
    const int asked = sprayer.Requests();
    ASSERT_TRUE(sprayer.WaitFor([&] { return sprayer.Requests() >= asked + 2; }, 30000));
    sprayer.Run(300);
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);

    QFile saved(m_File);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<DLV A=\"0077\" B=\"3700\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<DLV A=\"0050\" B=\"1200\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<DLV A=\"0074\" B=\"41000\""))) << xml.toStdString();
}

// A sprayer whose control unit restarts in the middle of a task counts its totals anew
// from 0: the task keeps what it had counted before, in its time and its time log, and
// after a pause goes on from there; a total that grows stays as reported.
TEST_F(TCTaskLogTest, TotalsThatGoBackAddToWhatTheImplementCountedBefore)
{
    TcClientSim sprayer(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 62, true), 0x93);
    ASSERT_TRUE(sprayer.Connect(Tc, TcClientSim::SprayerPool(16, 2250)));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().size() == 2; }));
    sprayer.SetValue(0, TcClientSim::EffectiveTotalTime, 93);
    sprayer.SetValue(0, TcClientSim::TotalVolume, 105);
    Position(52.0, 9.0);
    m_Manager->StartTask();
    ASSERT_TRUE(sprayer.WaitFor([&] { return sprayer.Requests() >= 5; }, 30000)) << sprayer.Requests();
    // Each step is asked for once more before the next, so that the task hears them all.
    const auto report = [&](qint32 seconds, qint32 litres) {
        sprayer.SetValue(0, TcClientSim::EffectiveTotalTime, seconds);
        sprayer.SetValue(0, TcClientSim::TotalVolume, litres);
        const int asked = sprayer.Requests();
        return sprayer.WaitFor([&] { return sprayer.Requests() >= asked + 4; }, 30000);
    };
    ASSERT_TRUE(report(5, 7)) << "the restarted sprayer counts anew";
    ASSERT_TRUE(report(68, 83));
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);
    const auto times = [this] {
        QFile saved(m_File);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(saved.readAll());
        QStringList found;
        const QRegularExpression dlv(QStringLiteral("<DLV A=\"(0077|0050)\" B=\"(-?\\d+)\""));
        for (auto match = dlv.globalMatch(xml); match.hasNext();) {
            const auto m = match.next();
            found << m.captured(1) + QLatin1Char('=') + m.captured(2);
        }
        return found;
    };
    EXPECT_EQ(times(), (QStringList {QStringLiteral("0077=161"), QStringLiteral("0050=188")}));
    // The time log's last values are the task's totals too.
    QMap<QString, qint32> last;
    for (const Logged::Record &record : ReadTimeLog(m_Drive.path(), QStringLiteral("TLG00001")).records) {
        for (auto value = record.values.constBegin(); value != record.values.constEnd(); ++value)
            last.insert(value.key().left(4), value.value());
    }
    EXPECT_EQ(last.value(QStringLiteral("0050")), 188);

    // Resumed, the sprayer counts on from what it last reported.
    m_Manager->SelectTask(m_Manager->GetSelectedTask());
    m_Manager->StartTask();
    ASSERT_TRUE(report(70, 90));
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);
    EXPECT_EQ(times(), (QStringList {QStringLiteral("0077=161"), QStringLiteral("0050=188"), QStringLiteral("0077=163"),
                                     QStringLiteral("0050=195")}));
}

// What the sprayer counted before it began anew comes back with the task after a console
// restart: the task's totals, in its latest time, stay the sums of all the sprayer's
// counts. Each step is a report of the sprayer (time, area, volume) or, as 0/0/0 with
// restart set, a console restart; the sprayer counts on through a console restart unless
// its step is lower. A case with a foreign count finds, at each console restart, a count
// carried for its task's id that its stored totals cannot hold: another task's of that id.
struct TCarriedStep
{
    qint32 seconds = 0;
    qint32 squareMetres = 0;
    qint32 litres = 0;
    bool consoleRestart = false;
};
struct TCarriedCase
{
    const char *name;
    QVector<TCarriedStep> steps;
    qint32 seconds;
    qint32 squareMetres;
    qint32 litres;
    bool foreignCount = false;
};

void PrintTo(const TCarriedCase &run, std::ostream *out)
{
    *out << run.name;
}

class TCTotalsAcrossRestartsTest : public TCTaskLogTest, public ::testing::WithParamInterface<TCarriedCase>
{
};

TEST_P(TCTotalsAcrossRestartsTest, TheTasksTotalsAreTheImplementsSums)
{
    const TCarriedCase &run = GetParam();
    const JIN_name::NAME name(2, 0, 6, 128, 0, 0, 1201, 62, true);
    auto sprayer = std::make_unique<TcClientSim>(isoBus, name, 0x93);
    ASSERT_TRUE(sprayer->Connect(Tc, TcClientSim::SprayerPool(16, 2250)));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().size() == 2; }));
    TCarriedStep held;
    const auto set = [&](const TCarriedStep &step) {
        sprayer->SetValue(0, TcClientSim::EffectiveTotalTime, step.seconds);
        sprayer->SetValue(0, TcClientSim::TotalArea, step.squareMetres);
        sprayer->SetValue(0, TcClientSim::TotalVolume, step.litres);
    };
    // Each value is asked for once more before the next step, so that the task hears them all.
    const auto heard = [&] {
        const int asked = sprayer->Requests();
        return sprayer->WaitFor([&] { return sprayer->Requests() >= asked + 6; }, 30000);
    };
    set(held);
    Position(52.0, 9.0);
    FsyncSpy::Reset();
    FsyncSpy::KeepSyncedContents();
    m_Manager->StartTask();
    ASSERT_TRUE(heard());
    for (const TCarriedStep &step : run.steps) {
        if (!step.consoleRestart) {
            held = step;
            set(held);
            ASSERT_TRUE(heard()) << step.seconds;
            continue;
        }
        m_Manager->StopTask();
        m_Manager->SaveTaskData(false);
        StopManager();
        sprayer.reset();
        m_Implement.reset();
        m_Manager.reset();
        // A power cut now leaves of the carried counts what reached the medium: all of them,
        // under their own name.
        const QString carriedPath = m_Drive.filePath(QStringLiteral("CARRIED.TXT"));
        QFile carriedNow(carriedPath);
        if (carriedNow.open(QIODevice::ReadOnly)) {
            QByteArray synced;
            EXPECT_TRUE(FsyncSpy::SyncedContent(carriedPath, synced)) << "CARRIED.TXT never reached the medium";
            EXPECT_EQ(synced, carriedNow.readAll());
            EXPECT_TRUE(FsyncSpy::WasSynced(m_Drive.path())) << "the folder's entry of CARRIED.TXT";
        }
        if (run.foreignCount) {
            QFile xml(m_File);
            ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
            const QRegularExpression element(QStringLiteral("<DLV A=\"0077\" B=\"\\d+\" C=\"(DET-?\\d+)\""));
            const QString id = element.match(QString::fromUtf8(xml.readAll())).captured(1);
            ASSERT_FALSE(id.isEmpty());
            QFile carried(m_Drive.filePath(QStringLiteral("CARRIED.TXT")));
            ASSERT_TRUE(carried.open(QIODevice::Append));
            for (const char *ddi : {"0077", "0074", "0050"})
                carried.write(QStringLiteral("TSK1 %1 %2 100000\n").arg(QLatin1String(ddi), id).toUtf8());
        }
        ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
        SetClientTimeout(PatientClientTimeoutMs);
        ASSERT_TRUE(m_Manager->CreateTaskData(m_File));
        Task_data data;
        ASSERT_TRUE(m_Manager->GetTaskData(data));
        m_Manager->SelectTask(data.get_tasks(0));
        sprayer = std::make_unique<TcClientSim>(isoBus, name, 0x93);
        set(held);
        ASSERT_TRUE(sprayer->Connect(Tc, TcClientSim::SprayerPool(16, 2250)));
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Manager->GetDeviceElementList().isEmpty(); }));
        Position(52.0, 9.0);
        m_Manager->StartTask();
        ASSERT_TRUE(heard());
    }
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);

    // The totals of the task's latest time, as the Task Totals window and the export read them.
    QFile saved(m_File);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(saved.readAll());
    const QString latest = xml.mid(xml.lastIndexOf(QLatin1String("<TIM ")));
    QMap<QString, qint32> totals;
    const QRegularExpression dlv(QStringLiteral("<DLV A=\"(0077|0074|0050)\" B=\"(-?\\d+)\""));
    for (auto match = dlv.globalMatch(latest); match.hasNext();) {
        const auto m = match.next();
        totals.insert(m.captured(1), m.captured(2).toInt());
    }
    EXPECT_EQ(totals, (QMap<QString, qint32> {{QStringLiteral("0077"), run.seconds},
                                              {QStringLiteral("0074"), run.squareMetres},
                                              {QStringLiteral("0050"), run.litres}}))
        << xml.toStdString();
}

const TCarriedStep ConsoleRestart {0, 0, 0, true};

INSTANTIATE_TEST_SUITE_P(
    OneAndTwoImplementRestarts, TCTotalsAcrossRestartsTest,
    ::testing::Values(
        // Without an implement restart the sprayer's own count is the task's.
        TCarriedCase {"NoImplementRestart", {{57, 7626, 76}, ConsoleRestart, {60, 8000, 80}}, 60, 8000, 80},
        TCarriedCase {"OneImplementRestart",
                      {{57, 7626, 76}, {4, 300, 3}, {91, 7275, 72}, ConsoleRestart, {91, 7275, 72}},
                      148,
                      14901,
                      148},
        TCarriedCase {"TwoImplementRestarts",
                      {{57, 7626, 76},
                       {4, 300, 3},
                       {91, 7275, 72},
                       ConsoleRestart,
                       {95, 7600, 75},
                       {10, 1000, 9},
                       {40, 3000, 35},
                       ConsoleRestart,
                       {42, 3100, 36}},
                      57 + 95 + 42,
                      7626 + 7600 + 3100,
                      76 + 75 + 36},
        // The sprayer began anew while the console was off, after it had once already.
        TCarriedCase {"ImplementRestartDuringTheConsoleRestart",
                      {{57, 7626, 76}, {4, 300, 3}, {91, 7275, 72}, ConsoleRestart, {5, 400, 3}},
                      57 + 91 + 5,
                      7626 + 7275 + 400,
                      76 + 72 + 3},
        TCarriedCase {"ACountTheTaskCannotHoldIsNotTaken",
                      {{57, 7626, 76}, ConsoleRestart, {60, 8000, 80}},
                      60,
                      8000,
                      80,
                      true}),
    [](const ::testing::TestParamInfo<TCarriedCase> &info) { return std::string(info.param.name); });

// Once the receiver has set the console's clock (here 200 days and an hour behind the
// machine's), the task's time and every record of its time log carry that clock.
TEST_F(TCTaskLogTest, EveryStampOfATaskIsTheConsolesClock)
{
    const int offset = TLocalTime::GetOffset();
    TLocalTime::SetOffset(-(200 * 86400 + 3600));
    Position(52.0, 9.0);
    const QDateTime before = TLocalTime::currentDateTime();
    m_Manager->StartTask();
    ASSERT_TRUE(m_Implement->WaitFor([this] { return m_Implement->MeasuredValuesSent() >= 4; }, 30000));
    // Sent is not yet logged: on a loaded machine the task controller may not have read them.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [this] { return !ReadTimeLog(m_Drive.path(), QStringLiteral("TLG00001")).records.isEmpty(); }, 30000));
    m_Manager->StopTask();
    const QDateTime after = TLocalTime::currentDateTime();
    m_Manager->SaveTaskData(false);
    TLocalTime::SetOffset(offset);

    // Written as the console's own day: no zone.
    const auto plain = [](const QDateTime &moment) { return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); };
    QFile saved(m_File);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(saved.readAll());
    const QRegularExpressionMatch time
        = QRegularExpression(QStringLiteral("<TIM A=\"([^\"]+)\" B=\"([^\"]+)\"")).match(xml);
    ASSERT_TRUE(time.hasMatch()) << xml.toStdString();
    for (const QString &stamp : {time.captured(1), time.captured(2)}) {
        EXPECT_GE(stamp, plain(before.addSecs(-1))) << xml.toStdString();
        EXPECT_LE(stamp, plain(after.addSecs(1))) << xml.toStdString();
    }
    const Logged log = ReadTimeLog(m_Drive.path(), QStringLiteral("TLG00001"));
    ASSERT_FALSE(log.records.isEmpty());
    for (const Logged::Record &record : log.records) {
        const QDateTime stamp(QDate(1980, 1, 1).addDays(record.daysSince1980), QTime(0, 0).addMSecs(int(record.msOfDay)),
                              Qt::UTC);
        EXPECT_GE(stamp, before.addSecs(-1));
        EXPECT_LE(stamp, after.addSecs(1));
    }
}

// An activated pool is kept: the same implement back on the bus finds its structure label
// echoed and activates without a transfer; a changed pool is transferred again.
TEST_F(TCTaskLogTest, AKeptPoolIsActivatedWithoutATransfer)
{
    EXPECT_TRUE(m_Implement->Transferred());
    SetClientTimeout(SilentClientTimeoutMs);
    m_Implement->FallSilent();
    m_Implement->Unplug();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().isEmpty(); }));
    m_Implement.reset();
    SetClientTimeout(PatientClientTimeoutMs);

    const JIN_name::NAME name(2, 0, 6, 128, 0, 0, 1201, 61, true);
    TcClientSim again(isoBus, name, 0x92);
    ASSERT_TRUE(again.Connect(Tc, TcClientSim::ImplementPool(2, 8)));
    EXPECT_FALSE(again.Transferred());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().size() == 1; }));
    SetClientTimeout(SilentClientTimeoutMs);
    again.FallSilent();
    again.Unplug();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->GetDeviceElementList().isEmpty(); }));
    SetClientTimeout(PatientClientTimeoutMs);

    TcClientSim changed(isoBus, name, 0x92);
    ASSERT_TRUE(changed.Connect(Tc, TcClientSim::ImplementPool(2, 6, 0x02)));
    EXPECT_TRUE(changed.Transferred());
}

// A malformed pool is refused as it is activated, with the standard's error bits and the
// faulty object and its parent.
TEST_F(TCTaskLogTest, AMalformedPoolIsRefusedWithTheFaultyObject)
{
    const auto pool = [](const QVector<int> &children, int parent, bool unknown) {
        TcClientSim::Pool p;
        p.Device(0, QStringLiteral("Bad")).Element(1, 1, QStringLiteral("Device"), 0, 0, {7});
        p.Element(7, 2, QStringLiteral("Boom"), 1, parent, children);
        QByteArray bytes = p.Bytes();
        if (unknown)
            bytes += QByteArray("XYZ\x09\x00", 5);
        return bytes;
    };
    const struct
    {
        QByteArray pool;
        const char *answer;
        const char *what;
    } cases[] = {
        {pool({99}, 1, false), "91010100070002ff", "a child the pool lacks: unknown reference, element 7 of parent 1"},
        {pool({}, 42, false), "91012a00070002ff", "a parent the pool lacks"},
        {pool({}, 1, true), "9101ffff090001ff", "an object kind the server does not support"},
    };
    quint32 identity = 70;
    for (const auto &c : cases) {
        // Each refused client has a NAME and an address of its own.
        const quint32 own = identity++;
        TcClientSim client(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, own, true), quint8(0x93 + own - 70));
        EXPECT_FALSE(client.Connect(Tc, c.pool)) << c.what;
        EXPECT_EQ(client.ActivationAnswer().toHex().toStdString(), c.answer) << c.what;
        client.FallSilent();
        client.Unplug();
    }
    EXPECT_EQ(m_Manager->GetDeviceElementList().size(), 1) << "only the sound implement";
}

// The implement in a process of its own on the console's socket bus: its pool is
// activated, a task started from the console sets its sections and its rate, its
// actual states come back, and the task's time log holds what it reported where it was.
TEST_F(IsoBusFixture, AnImplementInAnotherProcessIsDrivenAndLoggedByATask)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    TestSupport::SystemRootGuard sysroot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("etc/corlix"));
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                       "[Sockets]\n" + isoBus.toUtf8() + "=/run/can/iso\n"));
    const QString file = root.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(TestSupport::WriteFile(file, OneTask));
    ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    TcPoolListener receiver;
    receiver.Listen(m_Manager.get());
    ASSERT_TRUE(m_Manager->CreateTaskData(file));
    Task_data data;
    ASSERT_TRUE(m_Manager->GetTaskData(data));
    m_Manager->SelectTask(data.get_tasks(0));

    QProcess peer;
    StartCanPeer(peer, {QStringLiteral("implement"), isoBus, QString::number(Tc), QStringLiteral("60000")});
    QStringList lines;
    int measured = 0;
    const auto heard = [&](const QString &line) {
        while (peer.canReadLine()) {
            const QString read = QString::fromLatin1(peer.readLine().trimmed());
            if (read.startsWith(QLatin1String("measured ")))
                measured = read.mid(9).toInt();
            else if (read.startsWith(QLatin1String("set ")))
                lines.append(read.section(QLatin1Char(' '), 0, 3)); // without the peer's time of it
            else
                lines.append(read);
        }
        return lines.contains(line) || peer.state() == QProcess::NotRunning;
    };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return heard(QStringLiteral("activated transferred")); }, 20000))
        << lines.join(" | ").toStdString();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return receiver.ecu != nullptr; }));
    Implement_control::ECU *pool = receiver.ecu;

    const auto position = [&](double latitude, double longitude) {
        Iso::Position fix(latitude, longitude, 100.0, 2, 1.0f, 0.8f, 12, 0, 0, 2.5, 90.0, 0.0, 0.0);
        m_Manager->HandleManualPosition(&fix);
    };
    position(48.5, 11.25);
    m_Manager->StartTask();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return heard(QStringLiteral("task active")); }, 10000));
    m_Manager->SetValue(pool, 1, TcClientSim::SetpointCondensedWorkState, EightOn);
    m_Manager->SetValue(pool, 2, TcClientSim::SetpointCondensedWorkState, FirstFourOn);
    m_Manager->SetValue(pool, 1, TcClientSim::SetpointVolumePerArea, 15000);
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return heard(QStringLiteral("set 1 1 15000")) && lines.contains(QStringLiteral("set 2 290 %1").arg(FirstFourOn)); },
        10000))
        << lines.join(" | ").toStdString();
    position(48.5001, 11.2501);
    const int before = measured;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { heard(QString()); return measured >= before + 10; }, 15000));
    m_Manager->StopTask();
    m_Manager->SaveTaskData(false);
    peer.kill();
    peer.waitForFinished();

    const Logged log = ReadTimeLog(root.path(), QStringLiteral("TLG00001"));
    ASSERT_TRUE(log.whole);
    ASSERT_FALSE(log.records.isEmpty());
    QMap<QString, qint32> last;
    for (const Logged::Record &record : log.records) {
        EXPECT_EQ(record.status, 2) << "differential fix";
        for (auto value = record.values.constBegin(); value != record.values.constEnd(); ++value)
            last.insert(value.key(), value.value());
    }
    EXPECT_EQ(log.records.first().north, 485000000);
    EXPECT_EQ(log.records.last().north, 485001000);
    EXPECT_EQ(log.records.last().east, 112501000);
    // Each boom's actual work state is the one the console set, and so is the rate.
    const QStringList boomStates = log.dlvs.filter(QStringLiteral("00A1 "));
    ASSERT_EQ(boomStates.size(), 2);
    EXPECT_EQ(last.value(boomStates.at(0)), EightOn);
    EXPECT_EQ(last.value(boomStates.at(1)), FirstFourOn);
    EXPECT_EQ(last.value(log.dlvs.filter(QStringLiteral("0002 ")).value(0)), 15000);
}

} // namespace tc_task_log_test

#include "TCTaskLogTest.moc"

/*
 * Builds per-point samples and set-up records from a controller with a simulated implement, then
 * records them into a job file and decodes that file to compare what arrived. Some cases call the
 * build and update methods directly; others post epochs to the section-control thread, which a
 * semaphore holds back so that shared state can change between posting and handling. The active
 * job folder, the GPS reference, the field map and the open job file are reached through proxies
 * and globals and not through the fixture, so they are cleared after use. A job file is closed
 * before it is decoded.
 */
#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "PpdTestFile.h"
#include "SJobPerPointData.h"
#include "SJobPerPointDataInitialSetup.h"
#include "TAppliedRateManager.h"
#include "TASCCoordinator.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBoomSectionState.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TGlobalVehImplementState.h"
#include "TPerPointDataProxyJob.h"
#include "TSensorIF.h"
#include "ECU.h"
#include "Known_names.h"
#include "Nitrova.h"
#include "TISO_Manager.h"
#include "TNitrovaManager.h"
#include "TWorldModel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <cmath>
#include <thread>

namespace {

// A crop sensor as its reader reports it.
class TReportedSensor : public TSensorIF
{
public:
    // The three arguments are reported back unchanged, which lets a test combine them in ways that
    // do not fit together, such as online with no values.
    TReportedSensor(int kind, bool online, int count) : m_kind(kind), m_online(online), m_count(count) {}

    int GetSensorKind() const override { return m_kind; }
    QString GetName() const override { return QStringLiteral("sensor"); }
    bool IsOnline() const override { return m_online; }
    int GetValueCount() const override { return m_count; }
    QString GetValueNames(int index) const override { return QStringLiteral("value %1").arg(index); }
    // Values are derived from the index, so they can be told apart: index 4 gives 2.0.
    float GetValue(int index) const override { return 0.5f * float(index); }
    quint8 GetValueUnitCode(int index) const override { return quint8(index == 0 ? 135 : 0); }

private:
    int m_kind;
    bool m_online;
    int m_count;
};

} // namespace

TEST(SPerPointDataRecords, DefaultsAndIndependentCopies)
{
    // A const object without an initializer compiles only as long as the type provides its own
    // defaults, so this line is part of the check.
    const SJobPerPointData sample;
    EXPECT_TRUE(sample.date.isNull());
    EXPECT_TRUE(sample.time.isNull());
    EXPECT_EQ(sample.vehicleSteerPointLatitude, 0.0);
    EXPECT_EQ(sample.gpsHrms, 0.0f);
    EXPECT_FALSE(sample.masterSwitchStatus);
    EXPECT_TRUE(sample.boomMasks.isEmpty() && sample.tankTargetRates.isEmpty() && sample.tankActualRates.isEmpty());
    EXPECT_FALSE(sample.sensorData.online);
    EXPECT_EQ(sample.sensorData.type, 0);
    EXPECT_TRUE(sample.sensorData.values.isEmpty());

    const SJobPerPointDataInitialSetup setup;
    EXPECT_TRUE(setup.dateTime.isNull());
    // The one default here that is not zero or empty: an implement starts with function 7.
    EXPECT_EQ(setup.implement.function, 7);
    EXPECT_EQ(setup.implement.width, 0.0f);
    EXPECT_TRUE(setup.products.isEmpty() && setup.implement.booms.isEmpty() && setup.implement.tanks.isEmpty());
    EXPECT_EQ(setup.sensorSetup.type, 0);

    SJobPerPointData first;
    first.tankActualRates = {1.0f, 2.0f};
    SJobPerPointData copy = first;
    // QVector shares its data between copies until one is written to. This write detaches the
    // copy, so first must still hold 1 and 2.
    copy.tankActualRates[1] = 5.0f;
    EXPECT_EQ(first.tankActualRates, QVector<float>({1.0f, 2.0f}));
    // Destroyed through its base.
    std::unique_ptr<SPerPointData> base = std::make_unique<SJobPerPointData>(copy);
    EXPECT_NE(base, nullptr);
}

// A core console recording per-point data of a simulated implement.
class TVerdaControllerPerPointData : public ControllerConsole
{
protected:
    // The base goes first. The parameters have to be in place before a test calls BuildRecording,
    // as the controller is built from them there.
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(EParamID(6581), true, false); // the console simulates the implement
        // Three booms, whose section counts the loop sets to 0 in parameters 48 to 50. Tests that
        // need sections override both.
        m_Config.SetParam(EParamID(6572), 3, false);
        for (int boom = 0; boom < 3; ++boom)
            m_Config.SetParam(EParamID(48 + boom), 0, false);
        // An ISOBUS implement with two enabled product channels.
        m_Config.SetParam(EParamID(6565), 1, false);
        m_Config.SetParam(EParamID(6571), 2, false);
        m_Config.SetParam(EParamID(6834), true, false);
        m_Config.SetParam(EParamID(6835), true, false);
    }

    // Builds a controller with the recording conditions met: feature 28, an active job, a field
    // map and the master switch on. NothingIsRecordedUntilEveryGateIsOpen closes these one at a
    // time.
    TVerdaController &BuildRecording()
    {
        TVerdaController &controller = Build({0, 28}, {28});
        controller.m_jobActive = true;
        // Called for its effect and not for its result: after it the field map exists, which
        // recording requires. ClearFieldValueMap undoes it.
        WorldModel.GetFlagPoints();
        controller.m_featureManager->GetDeviceLogic()->SetMasterSwitchOn(true);
        return controller;
    }

    // A console recording into the job "Wheat" whose section-control thread runs but is
    // held up until held is released, as a busy one is while the epochs come in.
    TASCCoordinator *BuildHeldRecording(QSemaphore &held)
    {
        // EXPECT and not ASSERT in here, because the fatal googletest macros can only be used in
        // functions that return void. Callers check the returned pointer instead.
        EXPECT_TRUE(QDir(m_Drive.path()).mkpath(QStringLiteral("Jobs/Wheat")));
        TSystemSettingsProxy().SetActiveJobFolder(JobFolder());
        TVerdaController &controller = BuildRecording();
        // The features are handed over as a pointer to a fixture member; RecordedPoints takes it
        // back with nullptr before the fixture goes.
        SetAppFeatures(m_Features.get());
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        // PostEpoch converts world points to latitudes, which needs this reference, so it is set
        // before the first epoch.
        TGPSInfoProxy().SetReferenceData(reference);
        EXPECT_TRUE(TPerPointDataProxyJob().Open());
        TASCCoordinator *sectionControl = controller.m_ascCoordinator;
        if (!sectionControl)
            return nullptr;
        sectionControl->start();
        // Queued before any epoch is posted, so the thread meets this call first and blocks in it
        // while the epochs line up behind. The semaphore is captured by reference and must outlive
        // the thread's use of it.
        QMetaObject::invokeMethod(sectionControl, [&held] { held.acquire(); }, Qt::QueuedConnection);
        return sectionControl;
    }
    QString JobFolder() const { return m_Drive.filePath(QStringLiteral("Jobs/Wheat")); }
    // An epoch as the GPS thread posts it: it replaces the shared GPS record and vehicle
    // state before the next. Returns the latitude of its position.
    static double PostEpoch(TASCCoordinator *sectionControl, int epoch)
    {
        TGlobalVehImplementState vehicle;
        // Each epoch lies 10 units further along negative y, so epoch 3 is at -30. No two epochs
        // share a position, and a record with the wrong one is noticed.
        vehicle.UpdatePosition(TWorldPoint(0.0f, -10.0f * float(epoch)), TWorldPoint(0.0f, -1.0f));
        double latitude = 0.0;
        double longitude = 0.0;
        EXPECT_TRUE(TGPSInfoProxy().WorldPointToLatLon(vehicle.GetVehicleReferencePoint(), latitude, longitude));
        TGPSDataEx gps;
        gps.FixQuality = 4;
        // The altitude carries the epoch number, 103 for epoch 3, which ties a record to the GPS
        // data it was posted with.
        gps.Altitude = 100.0 + epoch;
        // The shared GPS record is replaced before the epoch is posted; the other way round the
        // epoch could be taken with the data of the one before.
        TGPSInfoProxy().SetGPSDataEx(gps, true);
        sectionControl->PostEpoch();
        return latitude;
    }
    // Lets the held thread go on and waits until it has handled what was posted.
    static bool ReleaseAndFinish(TASCCoordinator *sectionControl, QSemaphore &held)
    {
        // One permit is enough, as a single call is blocked on the semaphore.
        held.release();
        QSemaphore handled;
        // Queued behind the epochs, so once it has run they have been handled.
        QMetaObject::invokeMethod(sectionControl, [&handled] { handled.release(); }, Qt::QueuedConnection);
        // The 60 seconds are a limit for a thread that hangs; normally the wait ends as soon as
        // the permit arrives.
        const bool finished = handled.tryAcquire(1, 60000);
        sectionControl->Stop();
        // The thread is joined before the function returns, also after a timeout, because the
        // queued call refers to the local semaphore handled.
        sectionControl->wait();
        return finished;
    }
    // The records of the job's per-point data file, none without a file.
    QVector<PbfJobPpd> RecordedPoints()
    {
        // Closing comes first so that the file is complete when it is decoded. The rest gives back
        // the shared state that BuildHeldRecording and PostEpoch have set.
        TPerPointDataProxyJob().Close(true);
        SetAppFeatures(nullptr);
        TGPSInfoProxy().ClearReferenceData();
        TGPSInfoProxy().Reset();
        const QString path = JobFolder() + QStringLiteral("/Wheat_PPD.pbz");
        // No file counts as no records. The case with the master switch off at its epochs relies
        // on this to get 0 and not a decoding failure.
        if (!QFile::exists(path))
            return {};
        const PpdTestFile::SFile file = PpdTestFile::Decode(path);
        EXPECT_TRUE(file.valid);
        return PpdTestFile::Points(file);
    }

    void TearDown() override
    {
        // Closes the job file for tests that end with it still open, including those that stop
        // early at a failed assertion. It runs while the base fixture is still set up.
        TPerPointDataProxyJob().Close(true);
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        WorldModel.ClearFieldValueMap();
        ControllerConsole::TearDown();
    }

    TAppliedRateManager m_Rates;
};

TEST_F(TVerdaControllerPerPointData, ProductsGetTheirUnitsAndTanksTheirProducts)
{
    const struct
    {
        const char *key;
        int type;
        const char *name;
    } products[] = {{"urea", 0, "Urea"}, {"water", 1, "Water"}, {"nh3", 2, "Ammonia"}, {"odd", 5, "Odd"},
                    {"urea2", 0, "Urea"}};
    for (const auto &product : products) {
        // Product parameter 3 takes the type, from which the units follow, and parameter 1 the
        // name, by which a tank finds its product.
        m_Config.SetProductParam(QLatin1String(product.key), 3, product.type);
        m_Config.SetProductParam(QLatin1String(product.key), 1, QLatin1String(product.name));
    }
    // Two products carry this name, urea at index 0 and urea2 at index 4, so the lookup below has
    // to choose between them.
    m_Config.SetParam(EParamID(7014), QStringLiteral("Urea"), false);
    m_Config.SetParam(EParamID(6843), 1, false);
    m_Config.SetParam(EParamID(6564), 3, false);
    TVerdaController &controller = BuildRecording();
    const SJobPerPointDataInitialSetup setup = controller.BuildPerPointDataSetup();
    EXPECT_EQ(setup.implement.function, 3);
    ASSERT_EQ(setup.products.size(), 5);
    // The units follow from the type while parameter 6564 is 3: type 0 gives 126, type 1 gives 30,
    // type 2 gives 104, and the unknown type 5 gives 0. The fifth product is of type 0 again.
    const int units[] = {126, 30, 104, 0, 126};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(setup.products[index].name, QLatin1String(products[index].key));
        EXPECT_EQ(setup.products[index].units, units[index]) << index;
    }
    m_Config.SetParam(EParamID(6564), 0, false);
    // The same product has 126 above and 99 here, so the units depend on parameter 6564 as well as
    // on the type. The earlier setup is a value of its own and keeps what it was built with.
    EXPECT_EQ(controller.BuildPerPointDataSetup().products[0].units, 99);

    // Every channel in the list gets a tank except one of type 10; a name shared by
    // two products means the later one.
    const QList<int> channels = controller.m_featureManager->GetRateChannels(false);
    ASSERT_FALSE(channels.isEmpty());
    EXPECT_EQ(setup.implement.tanks.size(), channels.size());
    EXPECT_EQ(setup.implement.tanks[0].productId, 4);
    EXPECT_EQ(setup.implement.tanks[0].boomId, 1);
    m_Config.SetParam(EParamID(7014), QStringLiteral("Unknown"), false);
    // A name that no product carries leaves the tank in the list, with -1 as its product.
    EXPECT_EQ(controller.BuildPerPointDataSetup().implement.tanks[0].productId, -1);
    // The channel's own parameter is 6816 plus its number. Type 10 takes the tank out altogether,
    // unlike an unknown product name.
    m_Config.SetParam(EParamID(6816 + channels[0]), 10, false);
    EXPECT_EQ(controller.BuildPerPointDataSetup().implement.tanks.size(), channels.size() - 1);
}

TEST_F(TVerdaControllerPerPointData, EachBoomIsItsSectionsAndItsWords)
{
    // A boom has sections / 32 + 1 words, the division rounded down, with the first section in the
    // lowest bit. 31 sections fit into one word, 32 fill it and bring an empty second one, and 40
    // give a full word and 8 more bits, 0xFF. A boom without sections still has one word.
    const struct
    {
        int sections;
        QVector<quint32> words;
    } cases[] = {{0, {0}}, {31, {0x7FFFFFFF}}, {32, {0xFFFFFFFF, 0}}, {33, {0xFFFFFFFF, 1}}, {40, {0xFFFFFFFF, 0xFF}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sections);
        m_Config.SetParam(EParamID(6572), 1, false);
        m_Config.SetParam(EParamID(48), c.sections, false);
        // The sections get the values 0.5, 1.5 and so on, so the last of 40 is expected as 39.5 in
        // the set-up.
        for (int section = 0; section < c.sections; ++section)
            m_Config.SetParamIndexed(EParamID(1633), 0, section, 0.5 + section, false);
        TVerdaController &controller = BuildRecording();
        TBaseECULogic *boom = controller.m_featureManager->GetECULogic(0);
        ASSERT_NE(boom, nullptr);
        // All sections are requested on, so the mask shows a bit for each section there is and
        // none beyond them.
        boom->SetRequestedSectionStates(TBoomSectionState(unsigned(c.sections), true));
        const SJobPerPointData sample = controller.BuildPerPointData(TGPSDataEx());
        ASSERT_EQ(sample.boomMasks.size(), 1);
        EXPECT_EQ(sample.boomMasks[0], c.words);
        const SJobPerPointDataInitialSetup setup = controller.BuildPerPointDataSetup();
        ASSERT_EQ(setup.implement.booms.size(), 1);
        ASSERT_EQ(setup.implement.booms[0].size(), c.sections);
        // QVector::last must not be called on an empty vector, which is what the case with 0
        // sections has.
        if (c.sections) {
            EXPECT_EQ(setup.implement.booms[0].last(), 0.5f + float(c.sections - 1));
        }
        // The controller goes before the next round changes the section count, so each round
        // builds its own from the new value.
        m_Controller.reset();
    }
}

TEST_F(TVerdaControllerPerPointData, OnlyWellFormedSensorReadingsAreRecorded)
{
    // Accepted here are kind 0 online with 9 or 16 values, kind 1 online with one value, and both
    // kinds offline with none. The refused rows each break one of these: a wrong count, an unknown
    // kind, or values from a sensor that is offline.
    const struct
    {
        int kind;
        bool online;
        int count;
        bool valid;
    } cases[] = {{0, true, 9, true},   {0, true, 16, true}, {0, false, 0, true},  {1, true, 1, true},
                 {1, false, 0, true},  {0, true, 12, false}, {1, true, 0, false}, {2, true, 1, false},
                 {0, false, 9, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.online << " " << c.count);
        TVerdaController &controller = BuildRecording();
        TReportedSensor sensor(c.kind, c.online, c.count);
        // The sensor is passed by address and lives for this round only, so the controller is
        // reset at the end of the round, before the sensor goes out of scope.
        controller.m_featureManager->AddSensor(&sensor);
        const int logged = m_Log.GetEntries().size();
        // The sample is built before the set-up; the check of a malformed sensor relies on this
        // order when it reads the two log entries.
        const SJobPerPointData sample = controller.BuildPerPointData(TGPSDataEx());
        const SJobPerPointDataInitialSetup setup = controller.BuildPerPointDataSetup();
        if (c.valid) {
            EXPECT_EQ(sample.sensorData.online, c.online);
            EXPECT_EQ(sample.sensorData.type, c.kind);
            EXPECT_EQ(sample.sensorData.values.size(), c.count);
            EXPECT_EQ(setup.sensorSetup.type, c.kind);
            EXPECT_EQ(setup.sensorSetup.items.size(), c.online ? c.count : 0);
            EXPECT_EQ(m_Log.GetEntries().size(), logged);
        } else {
            // A malformed reading is replaced by the defaults as a whole, kind included, so a
            // sensor of kind 2 is recorded as offline and of type 0.
            EXPECT_FALSE(sample.sensorData.online);
            EXPECT_EQ(sample.sensorData.type, 0);
            EXPECT_TRUE(sample.sensorData.values.isEmpty());
            EXPECT_EQ(setup.sensorSetup.type, 0);
            EXPECT_TRUE(setup.sensorSetup.items.isEmpty());
            const QVector<SUserLogEntry> entries = m_Log.GetEntries();
            // Fatal, because the entries are indexed below: the first new one comes from the
            // sample, the second from the set-up.
            ASSERT_EQ(entries.size(), logged + 2);
            // For the row 0, true, 12 this gives "SensorType==0, Online==1, DataItemCount==12".
            const QString combination = QStringLiteral("SensorType==%1, Online==%2, DataItemCount==%3")
                                            .arg(c.kind)
                                            .arg(c.online ? 1 : 0)
                                            .arg(c.count);
            EXPECT_EQ(entries[logged].message, QStringLiteral("Malformed sensor data ignored: ") + combination);
            EXPECT_EQ(entries[logged + 1].message,
                      QStringLiteral("Malformed sensor setup data ignored: ") + combination);
            EXPECT_EQ(entries[logged].source, QStringLiteral("TVerdaController::UpdateJobPerPointData"));
            EXPECT_EQ(std::make_tuple(entries[logged].kind, entries[logged].flag, entries[logged].level),
                      std::make_tuple(0, 2, 20001));
        }
        m_Controller.reset();
    }
}

TEST_F(TVerdaControllerPerPointData, TheMakersCropSensorIsRecordedWithItsNineOrSixteenValues)
{
    // Seven readings for each head. With the two rates that makes 9 values for one head and 16 for
    // two, the two counts that are accepted for a sensor of kind 0.
    const quint16 reading[] = {Nitrova::S1DDI, Nitrova::GainNoDDI, Nitrova::R1DDI, Nitrova::R2DDI,
                               Nitrova::T0DDI, Nitrova::T1DDI,     Nitrova::T2DDI};
    for (int heads : {1, 2}) {
        SCOPED_TRACE(heads);
        TVerdaController &controller = BuildRecording();
        ASSERT_NE(controller.GetISOManager(), nullptr);
        TNitrovaManager sensor;
        sensor.SetEnabled(true);
        // The sensor is registered and enabled before the pool is activated, so it is there when
        // the manager is told of the ECU.
        controller.m_featureManager->AddSensor(&sensor);
        Implement_control::ECU ecu(Known_names::get_nitrova_ecu(0));
        ecu.add_device(1, QStringLiteral("N sensor"));
        ecu.add_element(2, 1, QStringLiteral("sensor"), 0, 1);
        // The number of heads is announced in the pool itself, so it has to match the number of
        // heads that send readings below.
        ecu.add_property(3, 2, Nitrova::SensorCountDDI, heads);
        ecu.add_property(4, 2, Nitrova::RateUnitDDI, 6);
        controller.GetISOManager()->OnTCPoolActivated(&ecu);
        const auto send = [&ecu](int element, quint16 ddi, int value) {
            ecu.handle_process_data(Implement_control::ECU::process_data_message(3, element, ddi, value));
        };
        // Heads are elements 1 and up; element 0 carries the rates for the whole sensor.
        for (int head = 1; head <= heads; ++head) {
            for (quint16 ddi : reading)
                send(head, ddi, 500);
        }
        // The rates follow the readings of the heads and are sent twice before the sensor is
        // expected to be online.
        for (int update = 0; update < 2; ++update) {
            send(0, Nitrova::NRateDDI, 100);
            send(0, Nitrova::ActualNRateDDI, 4200);
        }
        ASSERT_TRUE(sensor.IsOnline());

        const int logged = m_Log.GetEntries().size();
        const SJobPerPointData sample = controller.BuildPerPointData(TGPSDataEx());
        const SJobPerPointDataInitialSetup setup = controller.BuildPerPointDataSetup();
        // An unchanged log shows that neither the sample nor the set-up was refused as malformed.
        EXPECT_EQ(m_Log.GetEntries().size(), logged);
        EXPECT_TRUE(sample.sensorData.online);
        ASSERT_EQ(sample.sensorData.values.size(), 7 * heads + 2);
        // The first value is the actual rate: 4200 was sent and 42.0 is expected, a hundredth of
        // it.
        EXPECT_FLOAT_EQ(sample.sensorData.values.at(0), 42.0f);
        ASSERT_EQ(setup.sensorSetup.items.size(), 7 * heads + 2);
        // The manager is told that the pool is gone while the ECU still exists, and before the
        // controller that owns the manager is reset.
        controller.GetISOManager()->OnTCPoolDeleted(&ecu);
        m_Controller.reset();
    }
}

TEST_F(TVerdaControllerPerPointData, HeadingsAndTheRestOfTheSample)
{
    // North is negative y and the heading grows clockwise, so (1, 0) is 90 and (-1, 0) is 270, not
    // -90. A vector of zero length has no direction and gives 0.
    const struct
    {
        float x;
        float y;
        float heading;
    } directions[] = {{0, -1, 0}, {1, 0, 90}, {0, 1, 180}, {-1, 0, 270}, {0, 0, 0}};
    for (const auto &d : directions)
        EXPECT_NEAR(TVerdaController::ImplementHeading(TWorldPoint(d.x, d.y)), d.heading, 1e-3) << d.x << " " << d.y;

    TVerdaController &controller = BuildRecording();
    TGPSDataEx gps;
    // The GPS heading is in radians and the sample holds degrees: pi becomes 180.
    gps.Heading = float(M_PI);
    gps.Speed = 3.5f;
    gps.Altitude = 81.25;
    SJobPerPointData sample = controller.BuildPerPointData(gps);
    EXPECT_NEAR(sample.vehicleHeading, 180.0f, 1e-4);
    EXPECT_EQ(sample.speed, 3.5f);
    EXPECT_EQ(sample.vehicleSteerPointAltitude, 81.25);
    EXPECT_EQ(sample.distance, 0.0f);
    EXPECT_TRUE(sample.masterSwitchStatus);
    // Without a fix or a receiver's answer there is no HRMS.
    EXPECT_EQ(sample.gpsHrms, -1.0f);
    EXPECT_FALSE(sample.date.isNull());
    // The vehicle heading is converted but not wrapped: -pi/2 stays -90, whereas ImplementHeading
    // gives 270 for the same direction.
    gps.Heading = float(-M_PI / 2);
    EXPECT_NEAR(controller.BuildPerPointData(gps).vehicleHeading, -90.0f, 1e-4);

    const QList<int> channels = controller.m_featureManager->GetRateChannels(false);
    m_Config.SetParam(EParamID(6960), 12.5, false);
    sample = controller.BuildPerPointData(gps);
    // The samples have one target rate for each channel that the rate manager counts, and as many
    // actual rates.
    ASSERT_EQ(sample.tankTargetRates.size(), TAppliedRateManager::CountRateChannels(nullptr));
    ASSERT_FALSE(sample.tankTargetRates.isEmpty());
    EXPECT_EQ(sample.tankTargetRates[0], 12.5f);
    EXPECT_EQ(sample.tankActualRates.size(), sample.tankTargetRates.size());
}

// The samples go into the active job's per-point data file: the first epoch of a file
// brings the set-up with it.
TEST_F(TVerdaControllerPerPointData, TheFirstEpochWritesTheSetUpBeforeItsSample)
{
    ASSERT_TRUE(QDir(m_Drive.path()).mkpath(QStringLiteral("Jobs/Wheat")));
    const QString folder = m_Drive.filePath(QStringLiteral("Jobs/Wheat"));
    TSystemSettingsProxy().SetActiveJobFolder(folder);
    TVerdaController &controller = BuildRecording();
    SetAppFeatures(m_Features.get());
    // The job file is opened once, before the first update. Both epochs go into this one period.
    ASSERT_TRUE(TPerPointDataProxyJob().Open());
    TGPSDataEx gps;
    for (const float speed : {1.0f, 2.0f}) {
        gps.Speed = speed;
        controller.UpdateJobPerPointData(gps);
    }
    // Closed before decoding, so that both samples are in the file.
    TPerPointDataProxyJob().Close(true);
    SetAppFeatures(nullptr);

    const PpdTestFile::SFile file = PpdTestFile::Decode(folder + QStringLiteral("/Wheat_PPD.pbz"));
    ASSERT_TRUE(file.valid);
    // One element for two epochs: the second sample joins the first and brings no set-up of its
    // own.
    ASSERT_EQ(file.elements.size(), 1);
    EXPECT_TRUE(file.elements[0].has_initial_setup());
    EXPECT_EQ(PpdTestFile::Points(file).size(), 2);
}

// The section-control thread may fall behind the GPS. Each epoch that waits for it is
// still recorded once, with the position and the GPS record it came with, not with
// those of the newest epoch.
TEST_F(TVerdaControllerPerPointData, EpochsThatWaitForTheSectionControlThreadKeepTheirOwnPositions)
{
    QSemaphore held;
    TASCCoordinator *sectionControl = BuildHeldRecording(held);
    ASSERT_NE(sectionControl, nullptr);
    constexpr int Epochs = 5;
    QVector<double> latitudes;
    // The latitudes are noted at posting time. When the thread is released, the shared vehicle
    // state has long moved on to the last epoch, so five equal records would mean that the thread
    // had read it too late.
    for (int epoch = 0; epoch < Epochs; ++epoch)
        latitudes.append(PostEpoch(sectionControl, epoch));
    ASSERT_TRUE(ReleaseAndFinish(sectionControl, held));

    const QVector<PbfJobPpd> points = RecordedPoints();
    ASSERT_EQ(points.size(), Epochs);
    // The last known values are kept outside the loop, because a record without a field means that
    // the field is unchanged.
    double latitude = 0.0;
    double altitude = 0.0;
    for (int epoch = 0; epoch < Epochs; ++epoch) {
        SCOPED_TRACE(epoch);
        // A record carries only what changed since the one before.
        const PbfJobPpd &point = points[epoch];
        if (point.gps_data().has_vehicle_steerpoint_latitude_degrees())
            latitude = point.gps_data().vehicle_steerpoint_latitude_degrees();
        if (point.gps_data().has_vehicle_geoid_altitude_meters())
            altitude = point.gps_data().vehicle_geoid_altitude_meters();
        // 1e-9 degrees of latitude is about a tenth of a millimetre, while the altitude, a whole
        // number, can be compared exactly.
        EXPECT_NEAR(latitude, latitudes[epoch], 1e-9);
        EXPECT_EQ(altitude, 100.0 + epoch);
    }
}

// Whether an epoch is recorded follows the master switch as it was at the epoch, not as
// it is when the thread gets to it: the operator's switch between the two neither drops
// the records of the ground worked nor adds records of ground that was not.
TEST_F(TVerdaControllerPerPointData, EpochsWaitingWhileTheMasterSwitchChangesAreRecordedByItsStateAtThem)
{
    // Both directions are needed: on at the epochs and off later must give three records, off at
    // the epochs and on later must give none. Reading the switch late would swap the two results.
    const struct
    {
        bool atEpochs;
        bool whenHandled;
        int records;
    } cases[] = {{true, false, 3}, {false, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.atEpochs);
        QSemaphore held;
        TASCCoordinator *sectionControl = BuildHeldRecording(held);
        ASSERT_NE(sectionControl, nullptr);
        TBaseECUDeviceLogic *device = m_Controller->m_featureManager->GetDeviceLogic();
        // Set before the first epoch is posted and changed only after the last one, while the
        // thread is still held, so no epoch is handled before the change.
        device->SetMasterSwitchOn(c.atEpochs);
        for (int epoch = 0; epoch < 3; ++epoch)
            PostEpoch(sectionControl, epoch);
        device->SetMasterSwitchOn(c.whenHandled);
        ASSERT_TRUE(ReleaseAndFinish(sectionControl, held));
        EXPECT_EQ(RecordedPoints().size(), c.records);
        // The next round uses the same job folder and expects no records; the three of this round
        // would be counted there.
        QFile::remove(JobFolder() + QStringLiteral("/Wheat_PPD.pbz"));
    }
}

// The console is shut down while epochs still wait for the section-control thread: they
// are recorded before the per-point data is closed, not dropped with the thread.
TEST_F(TVerdaControllerPerPointData, EpochsWaitingAtShutDownAreRecorded)
{
    // The thread is held up until the shut-down has begun.
    QSemaphore held;
    TASCCoordinator *sectionControl = BuildHeldRecording(held);
    // Checked before the helper thread is started: leaving the test with a thread that has not
    // been joined would end the whole program.
    ASSERT_NE(sectionControl, nullptr);
    constexpr int Epochs = 5;
    for (int epoch = 0; epoch < Epochs; ++epoch)
        PostEpoch(sectionControl, epoch);
    // ShutDown keeps this thread busy, so another one has to let the held thread go. It waits for
    // the log entry that marks the beginning of the shut-down.
    std::thread release([this, &held] {
        // If the entry never comes, the thread is still released after 60 seconds, so the test
        // fails and does not hang.
        QDeadlineTimer deadline(60000);
        while (!LogMessages(QStringLiteral("TVerdaController::ShutDown")).contains(QStringLiteral("Shutting Down"))
               && !deadline.hasExpired())
            QThread::msleep(1);
        held.release();
    });
    m_Controller->ShutDown(false);
    // The helper uses held and the fixture by reference, so it is joined before either is touched
    // again or goes away.
    release.join();
    EXPECT_FALSE(sectionControl->isRunning());
    EXPECT_EQ(RecordedPoints().size(), Epochs);
}

TEST_F(TVerdaControllerPerPointData, NothingIsRecordedUntilEveryGateIsOpen)
{
    ASSERT_TRUE(QDir(m_Drive.path()).mkpath(QStringLiteral("Jobs/Wheat")));
    const QString folder = m_Drive.filePath(QStringLiteral("Jobs/Wheat"));
    TSystemSettingsProxy().SetActiveJobFolder(folder);
    TVerdaController &controller = BuildRecording();
    ASSERT_TRUE(TPerPointDataProxyJob().Open());
    // Runs one epoch with a single gate closed and opens the gate again before it asks whether the
    // file is open. As each gate is restored, the next result is down to its own gate alone.
    const auto closedEpoch = [&controller](const std::function<void()> &close, const std::function<void()> &open) {
        close();
        controller.UpdateJobPerPointData(TGPSDataEx());
        open();
        return TPerPointDataProxyJob().IsOpen();
    };
    TBaseECUDeviceLogic *device = controller.m_featureManager->GetDeviceLogic();
    EXPECT_FALSE(closedEpoch([&] { m_Features->SetEnabled(EFeature(28), false); },
                             [&] { m_Features->SetEnabled(EFeature(28), true); }));
    EXPECT_FALSE(closedEpoch([] { WorldModel.ClearFieldValueMap(); }, [] { WorldModel.GetFlagPoints(); }));
    EXPECT_FALSE(closedEpoch([&] { controller.m_jobActive = false; }, [&] { controller.m_jobActive = true; }));
    EXPECT_FALSE(closedEpoch([&] { device->SetMasterSwitchOn(false); }, [&] { device->SetMasterSwitchOn(true); }));
    // With all gates open again the file is still closed until an epoch comes in: this update is
    // what opens it.
    controller.UpdateJobPerPointData(TGPSDataEx());
    EXPECT_TRUE(TPerPointDataProxyJob().IsOpen());
}

TEST_F(TVerdaControllerPerPointData, EpochsWhileTheJobFileCannotBeMadeAreWrittenOnceItCan)
{
    // A file where the job folder should be: the job's per-point data file cannot be made.
    const QString folder = m_Drive.filePath(QStringLiteral("Jobs/Wheat"));
    ASSERT_TRUE(QDir(m_Drive.path()).mkpath(QStringLiteral("Jobs")));
    ASSERT_TRUE(TestSupport::WriteFile(folder, "in the way"));
    TSystemSettingsProxy().SetActiveJobFolder(folder);
    TVerdaController &controller = BuildRecording();
    SetAppFeatures(m_Features.get());
    ASSERT_TRUE(TPerPointDataProxyJob().Open());

    // Enough epochs for the pending data to come due while the file cannot be made.
    const int blocked = 2000;
    TGPSDataEx gps;
    int epoch = 0;
    // Every epoch's sample differs from the one before, so each one is a record.
    const auto nextEpoch = [&] {
        // The counter is advanced here and nowhere else, and both loops below end by it. The speed
        // runs from 1.00 at epoch 0 to 20.99 at epoch 1999.
        gps.Speed = 1.0f + 0.01f * float(epoch++);
        controller.UpdateJobPerPointData(gps);
    };
    while (epoch < blocked)
        nextEpoch();
    const QString path = folder + QStringLiteral("/Wheat_PPD.pbz");
    // One message for 2000 epochs: the failure is reported once and not at each attempt.
    EXPECT_EQ(LogMessages(QStringLiteral("TPerPointDataIoJob::Write")),
              QStringList({QStringLiteral("Per-point data cannot be written to %1").arg(path)}));
    EXPECT_TRUE(TPerPointDataProxyJob().IsOpen()) << "the period goes on";

    // The file has to go before a folder can be made under the same name.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const int after = 5;
    // The counter goes on from 2000, so this adds exactly five epochs, up to 2005.
    while (epoch < blocked + after)
        nextEpoch();
    TPerPointDataProxyJob().Close(true);
    SetAppFeatures(nullptr);

    const PpdTestFile::SFile file = PpdTestFile::Decode(path);
    ASSERT_TRUE(file.valid);
    ASSERT_FALSE(file.elements.isEmpty());
    EXPECT_TRUE(file.elements[0].has_initial_setup());
    // Counted over all elements, as the data held back may be spread over several.
    int setups = 0;
    for (const PbfJobPpdFileElement &element : file.elements)
        setups += element.has_initial_setup() ? 1 : 0;
    EXPECT_EQ(setups, 1) << "the set-up was taken once, not at every epoch that found the file unwritable";
    // 2005 records: the 2000 epochs from the blocked time were kept and written along with the
    // five that followed.
    EXPECT_EQ(PpdTestFile::Points(file).size(), blocked + after);
}

TEST_F(TVerdaControllerPerPointData, TheLegendsAreToldWhileStoredDataIsReloaded)
{
    TVerdaController &controller = Build({});
    QSignalSpy availability(&controller, &TVerdaController::PPDDataAvailable);
    // The two slots are called by name and queued, so they run in this order once the event loop
    // does; waiting for both signals lets it run.
    QMetaObject::invokeMethod(&controller, "OnPPDDataUnavailable", Qt::QueuedConnection);
    QMetaObject::invokeMethod(&controller, "OnPPDDataAvailable", Qt::QueuedConnection);
    ASSERT_TRUE(TestSupport::WaitUntil([&availability] { return availability.size() == 2; }));
    // The signal's argument tells the legends whether there is data: false when the reload begins,
    // true when it is done.
    EXPECT_FALSE(availability[0][0].toBool());
    EXPECT_TRUE(availability[1][0].toBool());
}

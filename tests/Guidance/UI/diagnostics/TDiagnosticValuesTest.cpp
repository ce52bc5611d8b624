/*
 * Checks the console, GPS and steering values of TDiagnosticAddressManager::GetValue, with their
 * texts, units and grades. The fixture builds a TVerdaController, and each test hangs on it the
 * sources it needs: a diagnostics manager, a receiver stub or a steering stub. A source left out
 * is itself a case, since most rows must then say "---". Table cases run through Check in order
 * and build on each other's state, so their order matters. The last test stores readings from a
 * worker thread while this thread polls them.
 */
#include "DiagnosticsTestConsole.h"

#include "SRTKLinkStatus.h"
#include "TDiagnosticAddressManager.h"
#include "TDiagnosticsManager.h"
#include "TGPSAPI.h"
#include "TIdleSteeringLink.h"
#include "TReceiverCorrectionInfo.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegExp>
#include <QThread>

#include <functional>

namespace {

constexpr double NA = TDiagnosticAddressManager::NotAvailable;
// Rows with a few named states carry this legend as their unit, so the number can be understood.
// Set between one pair of brackets it reads as two bracketed lines.
const QString YesNo = QStringLiteral("Yes=1)\n(No=0");
const QString LowMediumHigh = QStringLiteral("High=2)\n(Medium=1\n(Low=0");
// Built from the character code, so it does not depend on the encoding of the source file.
const QString Degree = QString(QChar(0xB0));

// A receiver that answers what the test gives it.
class TAnsweringReceiver : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    bool IsReceiverConnected() override { return connected; }
    // The distance is written even when the answer is false, so the row has to go by the return
    // value and not by the number.
    bool GetDistanceReading(float &distance) override
    {
        distance = hrms;
        return hasHRMS;
    }
    // Only the first link is filled in; the others stay as the caller passed them.
    bool GetRTKDiagnostics(SRTKLinkStatus &status) override
    {
        status.links[0].secondsSinceLastMessage = secondsSinceMessage;
        status.links[0].linkQuality = linkQuality;
        return hasLink;
    }
    // The calls are logged in the order they come, which lets a test check both which were made
    // and their sequence.
    void RequestCorrectionInfo() override { calls.append(QStringLiteral("request")); }
    bool GetCorrectionInfo(TReceiverCorrectionInfo &info) override
    {
        info.signalQuality = signalQuality;
        return hasCorrection;
    }
    void LinkNotifyB() override { calls.append(QStringLiteral("finish")); }

    bool connected = false;
    bool hasHRMS = false;
    float hrms = 0.0f;
    bool hasLink = false;
    int secondsSinceMessage = 0;
    double linkQuality = 0.0;
    bool hasCorrection = false;
    float signalQuality = 0.0f;
    QStringList calls;
};

// A steering controller's readings, letters and names as the test sets them.
class TReportingSteering : public TIdleSteeringLink
{
public:
    // An index outside the eleven items reads as 0, so an unexpected index shows up as a zero and
    // not as a read past the array.
    double GetControllerReading(int index) const override { return index >= 0 && index < 11 ? items[index] : 0.0; }
    bool GetEngageConditions(bool conditions[12]) const override
    {
        for (int i = 0; i < 12; ++i)
            conditions[i] = flags[i];
        return true;
    }
    bool GetEngageConditionCodes(char codes[12]) const override
    {
        for (int i = 0; i < 12; ++i)
            codes[i] = letters[i];
        return true;
    }
    QString GetControllerName() const override { return name; }
    bool GetConfigurationResultA() const override { return geometry; }
    QString GetControllerInfoTextA() const override { return QStringLiteral("Secured"); }
    int GetControllerIntA() const override { return securityState; }
    // The GPS row with code 10 shows this steering value, which is why the GPS test attaches the
    // steering stub as well.
    double GetRoll() const override { return 1.25; }

    // The steering rows pick single items: code 7 reads item 3, code 10 item 6, code 12 item 8 and
    // code 2 item 9. Item 10 tells whether the parameters have arrived.
    double items[11] = {};
    bool flags[12] = {};
    char letters[12] = {'g', 'd', 'c', 0, 'b', 'g', 'd', 0, 0, 0, 0, 0};
    // With this starting name the controller row reads "Detecting...", while "Not detected" reads
    // "No Controller".
    QString name = QStringLiteral("n/a");
    bool geometry = false;
    // Only the grade follows this number: 2 gives status 0, 1 gives 1 and the unlisted 7 gives 4,
    // while the text stays "Secured".
    int securityState = 0;
};

// The defaults show what a call left unwritten: empty texts and a status of -1, which is no grade.
struct SRead
{
    double result = 0.0;
    QString value;
    QString unit;
    int status = -1;
};

// Takes the component as a plain number so that tables can list it next to the code.
SRead Read(int component, int code)
{
    SRead read;
    read.result = TDiagnosticAddressManager::GetValue(EDiagnosticComponent(component), code, &read.value, &read.unit,
                                                      &read.status);
    return read;
}

class TDiagnosticValues : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        m_controller = std::make_unique<TVerdaController>();
        m_config.SetParam(EParamID(12742), true, false);
    }

    void TearDown() override
    {
        // The controller holds plain pointers to the manager, receiver and steering members, so it
        // is destroyed here while they are still alive.
        m_controller.reset();
        DiagnosticsTest::TearDown();
    }

public:
    // Each case arranged in turn, on the state the cases before it left.
    template <typename TCases>
    void Check(const TCases &cases)
    {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            // A case without an arrange step reads the state as the cases before it left it.
            if (c.arrange)
                c.arrange(*this);
            const SRead read = Read(c.component, c.code);
            // Values pass through arithmetic, so they are compared within a tolerance; the
            // NotAvailable marker goes through the same check.
            EXPECT_NEAR(read.result, c.result, 1e-9);
            // The expected texts contain the degree sign, so they are decoded as UTF-8 explicitly.
            EXPECT_EQ(read.value, QString::fromUtf8(c.value));
            EXPECT_EQ(read.unit, QString::fromUtf8(c.unit));
            EXPECT_EQ(read.status, c.status);
        }
    }

    std::unique_ptr<TVerdaController> m_controller;
    TDiagnosticsManager m_manager;
    TAnsweringReceiver m_receiver;
    TReportingSteering m_steering;
};

struct SCase
{
    const char *what;
    // May be null when the case needs no change of state.
    std::function<void(TDiagnosticValues &)> arrange;
    int component;
    int code;
    double result;
    const char *value;
    const char *unit;
    int status;
};

TEST_F(TDiagnosticValues, ConsoleValuesAreGradedAtTheirBands)
{
    // Attached before the table runs; without it the first four codes have nothing to read.
    m_controller->m_diagnosticsManager = &m_manager;
    // The inner lambda captures the voltage by value because it runs long after this call has
    // returned.
    const auto supply = [](double volts) { return [volts](TDiagnosticValues &t) { t.m_manager.OnVoltageChange(volts); }; };
    const auto battery = [](double volts) { return [volts](TDiagnosticValues &t) { t.m_manager.OnBatteryChange(volts); }; };
    // The free memory is given in kB and shown in whole MB: 5001 / 1024 is 4.88 and reads "4 MB".
    const auto memory = [](quint32 free) { return [free](TDiagnosticValues &t) { t.WriteMemory(100000, free); }; };
    // Grades go by the exact value, not by the text: 9.49 and 9.5 both read "9.5V" but have status
    // 3 and 2, and 5001 and 5000 kB both read "4 MB" with 0 and 2. Supply voltage is graded on
    // both sides, with status 0 at 11 V and rising grades at 16, 17 and 18 V. A load of 3.50 gives
    // 175 %, which is 50 % for each unit of load.
    const SCase cases[] = {
        {"9.49 V", supply(9.49), 0, 1, 9.49, "9.5V", "V", 3},
        {"9.5 V", supply(9.5), 0, 1, 9.5, "9.5V", "V", 2},
        {"10 V", supply(10.0), 0, 1, 10.0, "10.0V", "V", 1},
        {"11 V", supply(11.0), 0, 1, 11.0, "11.0V", "V", 0},
        {"16 V", supply(16.0), 0, 1, 16.0, "16.0V", "V", 1},
        {"17 V", supply(17.0), 0, 1, 17.0, "17.0V", "V", 2},
        {"18 V", supply(18.0), 0, 1, 18.0, "18.0V", "V", 3},
        {"7.2 V", battery(7.2), 0, 2, 7.2, "7.2V", "V", 0},
        {"7.0 V", battery(7.0), 0, 2, 7.0, "7.0V", "V", 1},
        {"6.8 V", battery(6.8), 0, 2, 6.8, "6.8V", "V", 2},
        {"6.79 V", battery(6.79), 0, 2, 6.79, "6.8V", "V", 3},
        {"75.5 C", [](TDiagnosticValues &t) { t.m_manager.OnTemperatureChange(75.5); }, 0, 0, 75.5, "75.5°C", "°C", 2},
        {"70 C", [](TDiagnosticValues &t) { t.m_manager.OnTemperatureChange(70.0); }, 0, 0, 70.0, "70.0°C", "°C", 0},
        {"no sensitivity yet", nullptr, 0, 3, 0, "Unknown", "High=2)\n(Medium=1\n(Low=0", 4},
        {"medium", [](TDiagnosticValues &t) { t.m_manager.OnSensitivityChange(true, 1); }, 0, 3, 1, "Medium",
         "High=2)\n(Medium=1\n(Low=0", 0},
        {"invalid keeps the level", [](TDiagnosticValues &t) { t.m_manager.OnSensitivityChange(true, 2);
             // The invalid report carries level 0, yet the number stays at 2 from the report
             // before; only the text and the status turn to unknown.
             t.m_manager.OnSensitivityChange(false, 0); }, 0, 3, 2, "Unknown", "High=2)\n(Medium=1\n(Low=0", 4},
        {"load 3.5", [](TDiagnosticValues &t) { t.WriteLoad("3.50"); }, 0, 4, 175.0, "175.0%", "%", 1},
        {"load 5.1", [](TDiagnosticValues &t) { t.WriteLoad("5.10"); }, 0, 4, 255.0, "255.0%", "%", 3},
        {"5001 kB free", memory(5001), 0, 5, 4, "4 MB", "MB", 0},
        {"5000 kB free", memory(5000), 0, 5, 4, "4 MB", "MB", 2},
        {"3000 kB free", memory(3000), 0, 5, 2, "2 MB", "MB", 3},
        {"no USB drive", nullptr, 0, 7, 0, "No USB Drive", "Yes=1)\n(No=0", 3},
    };
    Check(cases);
}

TEST_F(TDiagnosticValues, WithoutADiagnosticsManagerTheHealthReadingsAreNotAvailable)
{
    for (int code : {0, 1, 2, 3}) {
        SCOPED_TRACE(code);
        const SRead read = Read(0, code);
        EXPECT_EQ(read.result, NA);
        EXPECT_EQ(read.value, QStringLiteral("---"));
        // The sensitivity row keeps its legend even without a reading, while the other three leave
        // the unit empty.
        EXPECT_EQ(read.unit, code == 3 ? LowMediumHigh : QString());
        EXPECT_EQ(read.status, 4);
    }
}

TEST_F(TDiagnosticValues, TheOperatingTimeCountsFromTheControllersStart)
{
    const SRead read = Read(0, 6);
    EXPECT_GE(read.result, 0.0);
    // Hours and minutes; the start is the first controller's of the run.
    EXPECT_TRUE(QRegExp(QStringLiteral("\\d+:\\d\\d")).exactMatch(read.value)) << read.value.toStdString();
    // The unit belongs to the returned number, which counts seconds, and not to the text in hours
    // and minutes.
    EXPECT_EQ(read.unit, QStringLiteral("s"));
    EXPECT_EQ(read.status, 0);
}

TEST_F(TDiagnosticValues, GPSRowsNeedAFixAndKeepTheirUnits)
{
    m_controller->m_gpsAPI = &m_receiver;
    m_controller->m_steeringAPI = &m_steering;
    m_config.SetParam(EParamID(12570), 2, false);
    struct SGPSCase
    {
        int fix;
        int code;
        double result;
        QString value;
        QString unit;
        int status;
    };
    // Without a fix most rows read "---" with status 4 but still give their unit. The satellite
    // count and the fix type are real answers even then, 0 and "No GPS", and get status 3 instead.
    // Codes 16 and 20 have no value even with a fix, as the receiver stub offers none.
    const SGPSCase cases[] = {
        {0, 1, NA, "---", Degree, 4},
        {1, 1, 52.25, "52.25", Degree, 0},
        {1, 2, -0.875, "-0.875", Degree, 0},
        {0, 3, NA, "---", "", 4},
        {1, 3, 30, "30N", "", 0},
        {1, 5, 5000.0, "5000.00", "", 0},
        {1, 4, 640000.25, "640000.25", "", 0},
        {0, 6, NA, "---", "m", 4},
        {1, 6, 81.5, "81.5 m", "m", 0},
        {0, 8, NA, "---", "km/h", 4},
        {0, 9, NA, "---", YesNo, 4},
        {1, 9, 0, "No", YesNo, 3},
        {1, 10, 1.25, "1.25" + Degree, Degree, 0},
        {0, 12, 0, "0", "", 3},
        {1, 15, 1, "GPS", "", 0},
        {0, 15, 0, "No GPS", "", 3},
        {1, 16, NA, "---", "s", 4},
        {0, 17, NA, "---", "", 4},
        {1, 20, NA, "---", "m", 4},
    };
    for (const SGPSCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "fix " << c.fix << " code " << c.code);
        // Each case sets its own fix, so the order of this table does not matter.
        SetGPS(c.fix);
        const SRead read = Read(1, c.code);
        EXPECT_NEAR(read.result, c.result, 1e-6);
        EXPECT_EQ(read.value, c.value);
        EXPECT_EQ(read.unit, c.unit);
        EXPECT_EQ(read.status, c.status);
    }
}

TEST_F(TDiagnosticValues, TheHemisphereAndNorthingFollowTheFalseNorthing)
{
    // Ten million is the false northing that UTM adds south of the equator. A value above it is
    // taken as north with the offset removed, so 10000000.5 becomes 0.5 in zone 30N. Exactly ten
    // million still counts as south and is left as it is.
    SetGPS(1, 10000000.5);
    EXPECT_EQ(Read(1, 3).value, QStringLiteral("30N"));
    EXPECT_NEAR(Read(1, 5).result, 0.5, 1e-9);
    SetGPS(1, 10000000.0);
    EXPECT_EQ(Read(1, 3).value, QStringLiteral("30S"));
    EXPECT_NEAR(Read(1, 5).result, 10000000.0, 1e-9);
}

TEST_F(TDiagnosticValues, SatelliteCountsAndLinkAgesAreGraded)
{
    m_controller->m_gpsAPI = &m_receiver;
    SetGPS(4);
    // The count is graded at its steps: none gives 3, three gives 2 and four, enough for a
    // position, gives 0.
    const std::pair<int, int> used[] = {{0, 3}, {3, 2}, {4, 0}};
    for (const auto &satellites : used) {
        TSatelliteInfoProxy().SetSatellitesUsed(quint8(satellites.first));
        EXPECT_EQ(Read(1, 12).status, satellites.second) << satellites.first << " satellites";
    }
    m_receiver.hasLink = true;
    m_receiver.linkQuality = 87.5;
    // The pairs sit on both sides of each step: up to 2 s is status 0, 3 to 5 s is 1, 6 to 30 s is
    // 2 and from 31 s on it is 3.
    const std::pair<int, int> ages[] = {{2, 0}, {3, 1}, {5, 1}, {6, 2}, {30, 2}, {31, 3}};
    for (const auto &age : ages) {
        m_receiver.secondsSinceMessage = age.first;
        const SRead read = Read(1, 24);
        EXPECT_EQ(read.status, age.second) << age.first << " s";
        EXPECT_EQ(read.value, QStringLiteral("%1 s").arg(age.first));
    }
    const SRead link = Read(1, 22);
    EXPECT_EQ(link.value, QStringLiteral("87.50"));
    EXPECT_EQ(link.unit, QStringLiteral("%"));
    EXPECT_EQ(link.status, 0);
    // The stub still writes the last age, 31 s, but now answers false, so the row must drop the
    // number and keep only its unit.
    m_receiver.hasLink = false;
    EXPECT_EQ(Read(1, 24).value, QStringLiteral("---"));
    EXPECT_EQ(Read(1, 24).unit, QStringLiteral("s"));
}

TEST_F(TDiagnosticValues, TheCorrectionServiceIsAskedAndFinishedOnlyAfterAnAnswer)
{
    m_controller->m_gpsAPI = &m_receiver;
    SRead read = Read(1, 21);
    EXPECT_EQ(read.result, NA);
    EXPECT_EQ(read.value, QStringLiteral("---"));
    // An unanswered request has status 3, unlike most rows without a value, which have 4.
    EXPECT_EQ(read.status, 3);
    EXPECT_EQ(m_receiver.calls, QStringList({"request"}));
    // Cleared so that the next check sees the calls of the second read alone.
    m_receiver.calls.clear();
    m_receiver.hasCorrection = true;
    m_receiver.signalQuality = 12.5f;
    read = Read(1, 21);
    EXPECT_EQ(read.value, QStringLiteral("12.50"));
    EXPECT_EQ(read.status, 0);
    // The request goes out on each read, but the finishing call follows only when the receiver has
    // answered, and after the request.
    EXPECT_EQ(m_receiver.calls, QStringList({"request", "finish"}));
}

TEST_F(TDiagnosticValues, UnknownCodesAndNullOutputsWriteNothing)
{
    // The outputs start with marks of their own, so anything written for an unknown address would
    // show.
    QString value = QStringLiteral("kept");
    QString unit = QStringLiteral("kept");
    int status = 9;
    for (const auto &address : {std::make_pair(1, 23), std::make_pair(1, 25), std::make_pair(0, 8),
                                std::make_pair(2, 20), std::make_pair(6, 0), std::make_pair(-1, 0)}) {
        // An unknown address returns 0 and not the NotAvailable marker, and a component of -1 is
        // handled like any other unknown one.
        EXPECT_EQ(TDiagnosticAddressManager::GetValue(EDiagnosticComponent(address.first), address.second, &value,
                                                      &unit, &status),
                  0.0);
        EXPECT_EQ(value, QStringLiteral("kept"));
        EXPECT_EQ(unit, QStringLiteral("kept"));
        EXPECT_EQ(status, 9);
    }
    // No out-pointers: the value still comes back.
    SetGPS(1);
    EXPECT_NEAR(TDiagnosticAddressManager::GetValue(DiagnosticGPS, 1, nullptr, nullptr, nullptr), 52.25, 1e-9);
    // With no diagnostics manager attached, the marker still comes back when there is nowhere to
    // write the text, unit or status.
    EXPECT_EQ(TDiagnosticAddressManager::GetValue(DiagnosticConsole, 3, nullptr, nullptr, nullptr), NA);
}

TEST_F(TDiagnosticValues, SteeringRowsWithoutAControllerStayUnknown)
{
    SRead read = Read(2, 0);
    EXPECT_TRUE(read.value.isEmpty()) << "the controller's name is not written without one";
    EXPECT_EQ(read.status, 4);
    read = Read(2, 19);
    EXPECT_EQ(read.result, NA);
    EXPECT_EQ(read.status, 4);
    // The two units are compared with each other, so the check does not depend on which distance
    // unit is in force.
    EXPECT_EQ(Read(2, 13).unit, Read(2, 17).unit) << "both are short distances";
    EXPECT_EQ(Read(2, 6).value, QStringLiteral("---"));
}

TEST_F(TDiagnosticValues, SteeringRowsReadTheControllersItemsAndLetters)
{
    m_controller->m_steeringAPI = &m_steering;
    // The order carries state along. The parameters are pending until item 10 is set by the
    // geometry case, and the profile case after it needs that item still set to get "Mismatch"
    // instead of "Retrieving Parameters...".
    const SCase cases[] = {
        {"detecting", nullptr, 2, 0, 0, "Detecting...", "", 2},
        {"no controller", [](TDiagnosticValues &t) { t.m_steering.name = "Not detected"; t.m_steering.flags[2] = true; },
         2, 0, 1, "No Controller", "", 2},
        {"parameters pending", nullptr, 2, 3, NA, "Retrieving Parameters...", "", 4},
        {"geometry synchronised", [](TDiagnosticValues &t) { t.m_steering.items[10] = 1; t.m_steering.geometry = true; },
         2, 3, 1, "Synchronized", "Yes=1)\n(No=0", 0},
        {"profile mismatch", nullptr, 2, 4, 0, "Mismatch", "Yes=1)\n(No=0", 3},
        {"left limit 1023", [](TDiagnosticValues &t) { t.m_steering.items[3] = 1023.7; }, 2, 7, 1023, "1023", "", 0},
        {"left limit 1024", [](TDiagnosticValues &t) { t.m_steering.items[3] = 1024; }, 2, 7, 1024, "1024", "", 3},
        {"left limit 0", [](TDiagnosticValues &t) { t.m_steering.items[3] = 0; }, 2, 7, NA, "---", "", 4},
        {"current position", [](TDiagnosticValues &t) { t.m_steering.items[6] = 2000; }, 2, 10, 2000, "2000", "", 0},
        {"no wheel angle sensor", nullptr, 2, 6, NA, "Not Required", "", 4},
        {"KF", [](TDiagnosticValues &t) { t.m_steering.items[9] = 1; }, 2, 2, 1, "Initialized", "Yes=1)\n(No=0", 0},
        {"bias", [](TDiagnosticValues &t) { t.m_steering.items[8] = 0.1234; }, 2, 12, 0.1234, "0.123", "", 0},
        {"secured", [](TDiagnosticValues &t) { t.m_steering.securityState = 2; }, 2, 19, NA, "Secured", "", 0},
        {"security degraded", [](TDiagnosticValues &t) { t.m_steering.securityState = 1; }, 2, 19, NA, "Secured", "", 1},
        {"security other", [](TDiagnosticValues &t) { t.m_steering.securityState = 7; }, 2, 19, NA, "Secured", "", 4},
        {"cross track", [](TDiagnosticValues &) { TGuidanceInfoProxy().SetCrossTrackError(0.25f); }, 2, 17,
         -0.25, "0.25 m", "m", 3},
    };
    // Two rows change the number they are given. A left limit of 1023.7 is cut to 1023 and stays
    // at status 0, whereas 1024 gives 3 and 0 means no value. A cross track error of 0.25 returns
    // as -0.25, but its text shows "0.25 m" without the sign.
    Check(cases);
}

TEST_F(TDiagnosticValues, TheEngageStateIsNamedAndGraded)
{
    QString value = QStringLiteral("caller's");
    int status = 7;
    TGuidanceInfoProxy().SetSteeringEngageInputs(false, false);
    // The unit pointer alone is null here, so each output has to be checked for itself.
    TDiagnosticAddressManager::GetValue(DiagnosticSteering, 1, &value, nullptr, &status);
    EXPECT_EQ(value, QStringLiteral("Disengaged"));
    EXPECT_EQ(status, 3);
}

TEST_F(TDiagnosticValues, ReadingsStoredOnTheWorkerThreadAreReadWhole)
{
    QThread worker;
    worker.setObjectName(QStringLiteral("MainWorkerThread"));
    // Created without a parent because an object with a parent cannot be moved to another thread.
    // The finished signal deletes it once the worker stops.
    auto *manager = new TDiagnosticsManager;
    manager->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, manager, &QObject::deleteLater);
    worker.start();
    m_controller->m_diagnosticsManager = manager;
    // Each voltage differs from the one before, so a stale reading cannot end the wait. All three
    // are exact in binary, which allows the plain comparison.
    for (double volts : {12.5, 13.75, 14.0}) {
        // Queued, so the slot runs on the worker thread while this thread goes on reading.
        QMetaObject::invokeMethod(manager, "OnVoltageChange", Qt::QueuedConnection, Q_ARG(double, volts));
        QElapsedTimer clock;
        clock.start();
        double read = 0.0;
        // Polls every 5 ms for at most 30 s; after a timeout the check below fails and shows the
        // last value read.
        while ((read = Read(0, 1).result) != volts && clock.elapsed() < 30000)
            QThread::msleep(5);
        EXPECT_EQ(read, volts);
    }
    QMetaObject::invokeMethod(manager, "OnSensitivityChange", Qt::QueuedConnection, Q_ARG(bool, true), Q_ARG(int, 2));
    // A new clock gives the sensitivity reading its own full 30 s.
    QElapsedTimer clock;
    clock.start();
    while (Read(0, 3).value != QLatin1String("High") && clock.elapsed() < 30000)
        QThread::msleep(5);
    EXPECT_EQ(Read(0, 3).value, QStringLiteral("High"));
    // Cleared before the worker stops, because stopping deletes the manager and the controller
    // would be left with a dangling pointer.
    m_controller->m_diagnosticsManager = nullptr;
    worker.quit();
    // The thread object lives on this stack and must have finished before the scope ends.
    worker.wait();
}

} // namespace

/*
 * Builds the surroundings a TPerformanceTest needs: a steering link and a receiver under the
 * test's control, settings of its own, and a temporary folder as system root with a USB folder in
 * it. Drive publishes position, heading, speed and fix; Step adds a cross-track error and runs one
 * Update of the engine. LogLines and WriteLog work directly on the engine's log file, so a test
 * can either check what a run wrote or supply samples of its own. The globals changed in SetUp are
 * put back in TearDown.
 */
#ifndef PERFORMANCETESTCONSOLE_H
#define PERFORMANCETESTCONSOLE_H

#include "PatternConsole.h"

#include "TABLinePatternProxy.h"
#include "TGPSAPI.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TGuidelineController.h"
#include "TIdleSteeringLink.h"
#include "TPerformanceTest.h"
#include "TVehImplementState.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>
#include <memory>


// A steering controller that engages when told, and can steer any pattern.
class TPerformanceTestLink : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return engaged; }
    void Engage() override
    {
        engaged = true;
        // Counts requests and is not reset by Disengage, so a test can tell whether the engine
        // itself asked for engagement.
        ++engages;
    }
    void Disengage() override { engaged = false; }
    bool HasPath() const override { return true; }

    // Public so that a test can engage or release as the driver would, without adding to the
    // count.
    bool engaged = false;
    int engages = 0;
};

// A receiver whose repeatability and firmware version the test sets.
class TPerformanceTestReceiver : public QObject, public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    bool IsCorrectionRepeatable(int) override { return repeatable; }
    bool IsRepeatabilityReady() override { return ready; }
    QString GetFirmwareVersion() override { return firmware; }

    bool repeatable = true;
    bool ready = true;
    // Becomes part of the report's file name, as in "_Sable3_4.2_".
    QString firmware = QStringLiteral("4.2");
};

// The test on a field whose frame is known, with a steering controller linked, a
// receiver with a fix, the vehicle moving at 3 km/h heading east, and a USB drive.
class PerformanceTestConsole : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        ASSERT_TRUE(m_Root.isValid());
        // Set before the engine is used, so that the USB drive it exports to is UsbFolder() and
        // not one of the machine.
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(UsbFolder()));
        m_Previous = NavigationSettings;
        NavigationSettings = &m_State;
        m_Config.SetParam(EParamID(12571), 0, false);
        // Value 0 chooses the AB line pattern; tests that need another pattern change it after
        // SetUp.
        m_Config.SetParam(EParamID(12730), 0, false);
        // The controller gets plain pointers to members of this fixture, which is why TearDown has
        // to take them back.
        m_Controller->m_steeringAPI = &m_Link;
        m_Controller->m_steeringLinked = true;
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Guidelines = std::make_unique<TGuidelineController>(nullptr);
        Drive(0, 0, 90, 3.0);
    }

    void TearDown() override
    {
        // Comes first, while the system root is still set. An engine lent by a window must
        // therefore live until this point.
        m_Engine->DiscardLog();
        m_Guidelines.reset();
        m_Controller->m_steeringLinked = false;
        m_Controller->m_steeringAPI = nullptr;
        m_Controller->m_gpsAPI = nullptr;
        // The proxies are temporaries over shared state, so a value left here would reach the next
        // test.
        TGuidanceInfoProxy().SetCrossTrackError(0.0f);
        TGuidanceInfoProxy().SetSteeringPatternFlag(false);
        NavigationSettings = m_Previous;
        qunsetenv("AGTERM_SYSROOT");
        // Last, because the lines above still need the controller that the base set up.
        PatternConsole::TearDown();
    }

    QString UsbFolder() const { return m_Root.filePath(QStringLiteral("media/usb")); }
    // The vehicle east and north of the field's origin, its heading in degrees and speed.
    void Drive(float east, float north, double heading, double kph, int fix = 1)
    {
        const double radians = heading * M_PI / 180.0;
        // The field's y axis points south, so north is negated. Heading 90 gives the direction (1,
        // 0) and heading 0 gives (0, -1).
        TGlobalVehImplementState().UpdatePosition(TWorldPoint(east, -north),
                                                  TWorldPoint(float(std::sin(radians)), float(-std::cos(radians))));
        TGPSDataEx record;
        record.FixQuality = fix;
        // The record holds radians and metres per second: 90 degrees become 1.571 and 3 km/h
        // become 0.833.
        record.Heading = float(radians);
        record.Speed = float(kph / 3.6);
        TGPSInfoProxy().SetGPSDataEx(record, true);
        TGPSInfoProxy().SetSpeed(float(kph / 3.6));
    }
    // The cross-track error is set by hand and has nothing to do with the position, which stays on
    // y = 0. Each call runs one Update, and during a run that adds one line to the log.
    void Step(float east, float crossTrack)
    {
        Drive(east, 0, 90, 3.0);
        TGuidanceInfoProxy().SetCrossTrackError(crossTrack);
        m_Engine->Update();
    }
    QStringList LogLines() const
    {
        QFile file(TSystemSettingsProxy().GetPerformanceTempLogPath());
        // An absent log reads as no lines. The empty part after the last line break is dropped, so
        // the size is the number of samples.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void WriteLog(const QStringList &lines) const
    {
        QFile file(TSystemSettingsProxy().GetPerformanceTempLogPath());
        // Replaces the whole log. A failure here leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        for (const QString &line : lines)
            file.write((line + QLatin1Char('\n')).toLatin1());
    }

    QTemporaryDir m_Root;
    TVehImplementState m_State;
    TVehImplementState *m_Previous = nullptr;
    TPerformanceTestLink m_Link;
    TPerformanceTestReceiver m_Receiver;
    std::unique_ptr<TGuidelineController> m_Guidelines;
    TPerformanceTest m_OwnTest;
    // The test the console drives: its own, or the one of the window under test.
    TPerformanceTest *m_Engine = &m_OwnTest;
};

#endif

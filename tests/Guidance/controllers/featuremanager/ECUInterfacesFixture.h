#ifndef ECUINTERFACESFIXTURE_H
#define ECUINTERFACESFIXTURE_H

#include "FeatureManagerFixture.h"
#include "FixtureRecorder.h"
#include "TAlarmManager.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECUDrillFoldLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TBaseECUWheelSensor.h"
#include "TBrandSpecifics.h"
#include "TISO_Manager.h"
#include "TJIN_Client.h"
#include "TKovrim_JIN_Client.h"

#include <QLibrary>

#include <memory>

// The implement-logic plug-ins are the fixtures under ecuplugins/, loaded by the
// feature manager through LD_LIBRARY_PATH. Their records are reached the same way.
inline QStringList &FixtureCallsOf(const char *file)
{
    static QStringList none;
    const auto calls = reinterpret_cast<TFixtureCalls>(QLibrary(QString::fromLatin1(file)).resolve("FixtureCalls"));
    return calls ? *calls() : none;
}

inline void ClearFixtureCalls()
{
    for (const char *file : {"libravenbridge.so.1", "liblh5000bridge.so.1", "libbravobridge.so.1", "libtaskctl.so.1",
                             "libkovrimseed.so.1", "libfoldctl.so.1", "libyieldcalc.so.1", "libremoteecu.so.1",
                             "libtarkelspray.so.1", "libtarkelspread.so.1"})
        FixtureCallsOf(file).clear();
}

// The calls of one entry among a fixture's records.
inline QStringList CallsNamed(const QStringList &calls, const QString &name)
{
    QStringList named;
    for (const QString &call : calls) {
        if (call.startsWith(name + QLatin1Char('(')))
            named.append(call);
    }
    return named;
}

// The seeder master link, telling which master it was asked to select and claim.
class TRecordingSeederLink : public TKovrim_JIN_Client
{
public:
    void SetMasterName(const QString &name) override
    {
        calls.append(QStringLiteral("SetMasterName(%1)").arg(name));
        TKovrim_JIN_Client::SetMasterName(name);
    }
    void SetMasterState(bool on) override
    {
        calls.append(QStringLiteral("SetMasterState(%1)").arg(on ? 1 : 0));
        TKovrim_JIN_Client::SetMasterState(on);
    }

    QStringList calls;
};

// The ISO manager of the bus with its single-frame links created.
class TLinkedISOManager : public TISO_Manager
{
public:
    TISO_Manager_client *GetJINClient(int index) override
    {
        return index == 0 ? static_cast<TISO_Manager_client *>(&tarkelLink)
                          : index == 1 ? static_cast<TISO_Manager_client *>(&seederLink) : nullptr;
    }

    TJIN_Client tarkelLink;
    TRecordingSeederLink seederLink;
};

// A feature manager whose every slot a test can read, whatever the simulation mode.
class TECUSetFeatureManager : public TPluginFeatureManager
{
public:
    using TPluginFeatureManager::TPluginFeatureManager;

    TBaseECULogic *ECULogic(int boom) const { return m_ecuLogics[boom]; }
    TBaseECURateLogic *RateLogic(int channel) const { return m_rateLogics[channel]; }
    TBaseECUDeviceLogic *DeviceLogic() const { return m_deviceLogic; }
    TBaseECUWheelSensor *WheelSensor() const { return m_wheelSensor; }
    TBaseECUSeederDeviceLogic *SeederDeviceLogic() const { return m_seederDeviceLogic; }
    TBaseECUDrillFoldLogic *DrillFoldLogic() const { return m_drillFoldLogic; }
    TBaseECUDrillFoldLogic **DrillFoldSlot() { return &m_drillFoldLogic; }
    TBaseECULogic *SideBySideLogic(int channel) const { return m_sideBySideLogics[channel]; }

    // Whether any slot of the plug-in set holds an object.
    bool AnySlotFilled() const
    {
        for (int i = 0; i < BoomCount; ++i) {
            if (m_ecuLogics[i])
                return true;
        }
        for (int i = 0; i < ChannelCount; ++i) {
            if (m_rateLogics[i])
                return true;
        }
        return m_deviceLogic || m_wheelSensor || m_seederDeviceLogic || m_drillFoldLogic;
    }
};

// The active configuration with the plug-in set's parameters, the console's feature set
// with a brand, an alarm manager and an ISO manager with its links.
class ECUInterfacesTest : public FeatureManagerTest
{
protected:
    void SetUp() override
    {
        FeatureManagerTest::SetUp();
        ClearFixtureCalls();
        Set({{6581, false}, {6572, 1}, {6571, 1}, {6580, 0}});
        UseConsole({}, {}, 1, QString());
    }

    void TearDown() override
    {
        if (m_ecu)
            m_ecu->DestroyECUInterfaces();
        m_ecu.reset();
        FeatureManagerTest::TearDown();
    }

    // A console of the brand with the features; extra holds further lines of the
    // "[Features]" group.
    void UseConsole(const QStringList &available, const QStringList &enabled, int brand, const QString &extra)
    {
        if (m_ecu)
            m_ecu->DestroyECUInterfaces();
        m_ecu.reset();
        ASSERT_TRUE(TestSupport::WriteFile(m_drive.path() + QStringLiteral("/Features.ini"),
                                           ("[Features]\nAvailable=" + available.join(QStringLiteral(", "))
                                            + "\nEnabled=" + enabled.join(QStringLiteral(", ")) + "\n" + extra)
                                               .toLatin1()));
        m_brand = std::make_unique<TBrandSpecifics>(0, brand, 0);
        qputenv("AGTERM_INTERNAL_DRIVE", m_drive.path().toLocal8Bit());
        m_features = std::make_unique<TAppFeatures>(&m_console, m_brand.get(), nullptr);
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        m_ecu = std::make_unique<TECUSetFeatureManager>(&m_config, &m_alarms, &m_iso, m_features.get());
    }

    QString Manager() const { return FixturePointer(m_ecu.get()); }
    QString Config() const { return FixturePointer(&m_config); }
    QString Alarms() const { return FixturePointer(&m_alarms); }
    QString ISO() const { return FixturePointer(&m_iso); }
    QString Thread() const { return FixturePointer(m_ecu->GetECUCommsThread()); }

    TAlarmManager m_alarms;
    TLinkedISOManager m_iso;
    std::unique_ptr<TBrandSpecifics> m_brand;
    std::unique_ptr<TECUSetFeatureManager> m_ecu;
};

#endif

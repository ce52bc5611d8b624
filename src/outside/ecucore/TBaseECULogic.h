#ifndef TBASEECULOGIC_H
#define TBASEECULOGIC_H

#include "ESectionOperatingState.h"
#include "TBoomSectionState.h"

#include "TECUComponents.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QVector>

#include <atomic>
#include <vector>

class TBaseECUDeviceLogic;

// The section control of one boom of the implement. The implement-logic plug-ins
// derive their own; the console uses this one while it simulates the implement.
//
// The operator's section switches are the requests: all on until the ECU side sets
// them, one per configured section of the boom. Under automatic control the sections
// follow the states the console schedules, otherwise the requests. Any thread; the
// object serialises itself.
class TBaseECULogic : public TECUComponents
{
public:
    explicit TBaseECULogic(int boom);
    virtual ~TBaseECULogic() = default;
    TBaseECULogic(const TBaseECULogic &) = delete;
    TBaseECULogic &operator=(const TBaseECULogic &) = delete;

    // Switches the boom's section control on or off.
    virtual void SetActive(bool active);
    virtual void SetDeviceLogic(TBaseECUDeviceLogic *device);
    // The boom this logic controls; a plug-in's logic learns it after construction.
    virtual void SetBoomIndex(int boom) { m_boom = boom; }
    // Run once by the console's initialisation; the implement logic may prepare its
    // boom here. The console's own logic has nothing to prepare.
    virtual void OnStartup() {}
    // The boom's switch settings were stored again; the base logic reads them when asked.
    virtual void OnBoomSettingsChanged() {}

    virtual TBoomSectionState GetRequestedSectionStates() const;
    // What the sections output now.
    virtual TBoomSectionState GetSectionStates() const;
    virtual bool UsesCoverage() const { return m_usesCoverage; }
    virtual bool UsesLimitRegion() const { return m_usesLimitRegion; }

    // Once per epoch, in this order.
    virtual void SetGPSAvailable(bool available) { m_gpsAvailable = available; }
    virtual void SetAutoControlActive(bool active) { m_autoControlActive = active; }
    virtual void SetScheduledSectionStates(const TBoomSectionState &states);
    // Booms whose sections are also held to the field's inclusion region.
    virtual void SetBoundaryRegionValid(bool valid) { m_boundaryRegionValid = valid; }
    virtual void SetBoundarySectionStates(const TBoomSectionState &states);
    // The chosen ground speed, metres per second.
    virtual void SetGroundSpeed(float speed) { m_groundSpeed = speed; }

    // The ECU side: the operator's switches and what the boom takes into account.
    void SetRequestedSectionStates(const TBoomSectionState &states);
    void SetUsesCoverage(bool uses) { m_usesCoverage = uses; }
    void SetUsesLimitRegion(bool uses) { m_usesLimitRegion = uses; }

    int GetBoom() const { return m_boom; }
    bool IsActive() const { return m_active; }
    TBaseECUDeviceLogic *GetDeviceLogic() const { return m_device; }
    bool IsGPSAvailable() const { return m_gpsAvailable; }
    bool IsAutoControlActive() const { return m_autoControlActive; }
    TBoomSectionState GetScheduledSectionStates() const;
    bool IsBoundaryRegionValid() const { return m_boundaryRegionValid; }
    TBoomSectionState GetBoundarySectionStates() const;
    float GetGroundSpeed() const { return m_groundSpeed; }

    // The state of every section of the boom in section order, as the ECU reports it.
    // The console's own logic has no flow sensing: a section that is on flows.
    virtual std::vector<ESectionOperatingState> GetSectionOperatingStates() const;

    // The boom as its ECU describes it: the number of sections and each one's width in
    // metres. The console's own logic has the boom of the configuration.
    virtual int GetSectionCount() const;
    virtual double GetSectionWidth(int section) const;

    // The firmware version the logic's ECU reports, "a.b.c"; "0.00.00" until it has
    // reported one.
    virtual QString GetFirmwareVersion() const;
    void SetFirmwareVersion(const QString &version);

    // The console's side of the boom's section switches: the states the console keeps
    // for the operator's switches, and whether automatic section control is switched on
    // for the boom. Each section follows the switch the configuration maps it to (its
    // own where none is mapped), so fewer switches than sections work the whole boom;
    // the switch states are the requests until the ECU side sets its own.
    virtual void SetSectionState(const TBoomSectionState &state);
    virtual TBoomSectionState GetSectionState() const;
    virtual void SetAutoSectionControl(bool enabled) { m_autoSectionControl = enabled; }
    bool IsAutoSectionControl() const { return m_autoSectionControl; }

    // Whether the boom's ECU is up and may be worked. The console's own logic is ready at
    // once; the ECU side of a plug-in reports it.
    virtual bool IsReady() const { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }

private:
    TBoomSectionState RequestsLocked() const;
    // The sections' requests from the switch states, by the configured mapping.
    TBoomSectionState SectionsOfSwitches(const TBoomSectionState &switches) const;

    std::atomic<int> m_boom;
    std::atomic<bool> m_active {false};
    std::atomic<TBaseECUDeviceLogic *> m_device {nullptr};
    std::atomic<bool> m_gpsAvailable {false};
    std::atomic<bool> m_autoControlActive {false};
    std::atomic<bool> m_boundaryRegionValid {false};
    std::atomic<bool> m_usesCoverage {true};
    std::atomic<bool> m_usesLimitRegion {true};
    std::atomic<float> m_groundSpeed {0.0f};
    std::atomic<bool> m_autoSectionControl {false};
    std::atomic<bool> m_ready {true};

    // Guards the section states.
    mutable QMutex m_mutex;
    bool m_requestsSet = false;
    TBoomSectionState m_requested;
    // The console's switches, and whether they were set after the ECU side's requests.
    bool m_switchesSet = false;
    bool m_requestsFromSwitches = false;
    TBoomSectionState m_switches;
    TBoomSectionState m_scheduled;
    TBoomSectionState m_boundary;
    mutable QMutex m_firmwareMutex;
    QString m_firmwareVersion = QStringLiteral("0.00.00");

public:
    // Takes up the configuration the console has changed; the console's own logic reads
    // its configuration when asked.
    virtual void TakeUpConfiguration() {}

public:
    // What the implement's ECUs tell about themselves. The console's own logic has no
    // ECUs of its own: none, empty texts, -1 for no position.
    virtual int GetNumberOfECUs() const { return 0; }
    // The ISO NAME of ECU k; 0 for none.
    virtual quint64 GetECUISOName(int) const { return 0; }
    virtual QString GetECUName(int) const { return QString(); }
    // Fields separated by vertical bars for the ECUs that report several.
    virtual QString GetECUFirmwareText(int) const { return QString(); }
    virtual QString GetBoomECUName(int) const { return QString(); }
    virtual int GetBoomECUPosition(int) const { return -1; }
    virtual int GetECUIndexOfPosition(int) const { return -1; }
    // Fields separated by vertical bars; the third is the firmware of the channel's ECU.
    virtual QString GetChannelText(int) const { return QString(); }
    virtual QString GetModuleFirmwareInfo(int) const { return QString(); }

    // A bin's low sensor was given another input: the console's own logic reads the
    // assignment when it next polls its inputs.
    virtual void OnSensorAssignmentChanged() {}

    // How often each section has switched, as the boom's ECU counts it; none until the
    // ECU side reports.
    virtual QVector<uint> GetSectionCycleCounts() const
    {
        QMutexLocker locker(&m_mutex);
        return m_sectionCycleCounts;
    }
    void SetSectionCycleCounts(const QVector<uint> &counts)
    {
        QMutexLocker locker(&m_mutex);
        m_sectionCycleCounts = counts;
    }

private:
    QVector<uint> m_sectionCycleCounts;
};

#endif

/*
 * Works out what each section of one boom is asked to do and what it puts out. Requests come from
 * the ECU side or from the console's switches, and whichever setter ran last decides them;
 * scheduled states replace them under automatic control. The states share one mutex, while counts,
 * widths and the switch mapping are read from the configuration at each call, so a changed setting
 * needs no notice here.
 */
#include "TBaseECULogic.h"

#include "TConfigManager.h"

#include <QMutexLocker>

namespace {

// The number of sections of a boom, and the width of each section (boom, section).
constexpr int SectionCountParam = 48;
constexpr int SectionWidthParam = 1633;
// The switch that section (boom, section) follows.
constexpr int SectionSwitchParam = 2833;

// The boom's number is added to the parameter number, so boom 2 reads parameter 50. A missing
// configuration or a count below 1 gives 0, which keeps a negative value from becoming a huge
// unsigned one.
unsigned ConfiguredSections(int boom)
{
    const int sections = ConfigManager ? ConfigManager->GetParam(EParamID(SectionCountParam + boom)).toInt() : 0;
    return sections > 0 ? unsigned(sections) : 0u;
}

} // namespace

TBaseECULogic::TBaseECULogic(int boom) : m_boom(boom)
{
}

void TBaseECULogic::SetActive(bool active)
{
    m_active = active;
}

void TBaseECULogic::SetDeviceLogic(TBaseECUDeviceLogic *device)
{
    m_device = device;
}

TBoomSectionState TBaseECULogic::GetRequestedSectionStates() const
{
    QMutexLocker locker(&m_mutex);
    // RequestsLocked takes no lock itself: QMutex is not recursive by default, so locking again
    // there would deadlock.
    return RequestsLocked();
}

// Switches the ECU side never set stand at on, one per configured section.
TBoomSectionState TBaseECULogic::RequestsLocked() const
{
    if (!m_requestsSet)
        return TBoomSectionState(ConfiguredSections(m_boom), true);
    // Switches are mapped on reading, not on storing, so a changed mapping also applies to states
    // set earlier.
    return m_requestsFromSwitches ? SectionsOfSwitches(m_switches) : m_requested;
}

TBoomSectionState TBaseECULogic::SectionsOfSwitches(const TBoomSectionState &switches) const
{
    const unsigned sections = ConfiguredSections(m_boom);
    // Without sections to map onto, the switch states pass through in their own size.
    if (sections == 0 || !ConfigManager)
        return switches;
    TBoomSectionState requests(sections, false);
    for (unsigned section = 0; section < sections; ++section) {
        const EParamID mapping = EParamID(SectionSwitchParam);
        int follows = int(section);
        if (ConfigManager->HasParamIndexed(mapping, m_boom, int(section)))
            follows = ConfigManager->GetParamIndexed2(mapping, m_boom, int(section)).toInt();
        // A mapping outside the switches falls back to the section's own number: with 4 switches,
        // section 2 mapped to 9 follows switch 2.
        if (follows < 0 || unsigned(follows) >= switches.Size())
            follows = int(section);
        // The fallback can be out of range too: section 6 with 4 switches has none to follow and
        // stays off.
        requests.Set(section, unsigned(follows) < switches.Size() && switches.Get(unsigned(follows)));
    }
    return requests;
}

TBoomSectionState TBaseECULogic::GetSectionStates() const
{
    // The flag is atomic and outside the mutex, so a change just after this read shows at the next
    // call.
    const bool automatic = m_autoControlActive;
    QMutexLocker locker(&m_mutex);
    return automatic ? m_scheduled : RequestsLocked();
}

void TBaseECULogic::SetScheduledSectionStates(const TBoomSectionState &states)
{
    QMutexLocker locker(&m_mutex);
    m_scheduled = states;
}

void TBaseECULogic::SetBoundarySectionStates(const TBoomSectionState &states)
{
    QMutexLocker locker(&m_mutex);
    m_boundary = states;
}

void TBaseECULogic::SetRequestedSectionStates(const TBoomSectionState &states)
{
    QMutexLocker locker(&m_mutex);
    m_requested = states;
    m_requestsSet = true;
    // The switch states stay stored, and GetSectionState still returns them.
    m_requestsFromSwitches = false;
}

TBoomSectionState TBaseECULogic::GetScheduledSectionStates() const
{
    QMutexLocker locker(&m_mutex);
    return m_scheduled;
}

TBoomSectionState TBaseECULogic::GetBoundarySectionStates() const
{
    QMutexLocker locker(&m_mutex);
    return m_boundary;
}


std::vector<ESectionOperatingState> TBaseECULogic::GetSectionOperatingStates() const
{
    // Working on one copy keeps size and states consistent while other threads set new ones.
    const TBoomSectionState states = GetSectionStates();
    std::vector<ESectionOperatingState> operating(states.Size(), SectionOperatingOff);
    for (unsigned int section = 0; section < states.Size(); ++section) {
        if (states.Get(section))
            operating[section] = SectionOperatingFlowing;
    }
    return operating;
}

int TBaseECULogic::GetSectionCount() const
{
    return int(ConfiguredSections(m_boom));
}

double TBaseECULogic::GetSectionWidth(int section) const
{
    return ConfigManager ? ConfigManager->GetParamIndexed2(EParamID(SectionWidthParam), m_boom, section).toDouble()
                         : 0.0;
}

QString TBaseECULogic::GetFirmwareVersion() const
{
    QMutexLocker locker(&m_firmwareMutex);
    return m_firmwareVersion;
}

void TBaseECULogic::SetFirmwareVersion(const QString &version)
{
    QMutexLocker locker(&m_firmwareMutex);
    m_firmwareVersion = version;
}

void TBaseECULogic::SetSectionState(const TBoomSectionState &state)
{
    QMutexLocker locker(&m_mutex);
    m_switches = state;
    m_switchesSet = true;
    m_requestsFromSwitches = true;
    m_requestsSet = true;
}

TBoomSectionState TBaseECULogic::GetSectionState() const
{
    QMutexLocker locker(&m_mutex);
    // Once set, the switches come back unmapped, even after newer ECU requests.
    return m_switchesSet ? m_switches : RequestsLocked();
}

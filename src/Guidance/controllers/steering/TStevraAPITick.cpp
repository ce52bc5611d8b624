/*
 * Drives the link from a timer tick and brings the controller's two settings blocks, the vehicle
 * profile and the vehicle geometry, into agreement with the console's. The setters build a block
 * from the vehicle or the configuration, send it or ask for its verification, and move
 * m_ConnectionState; later ticks carry that state through check and verdict until both blocks
 * match. Calibration results flow the other way, from the controller into the geometry block and
 * the configuration. Methods ending in LinkHeld expect the caller to hold m_LinkLock, and where
 * m_PathLock is needed too it is taken first.
 */
#include "TStevraAPI.h"
#include "TStevraAPIShared.h"

#include "FeatureQueries.h"
#include "SVehicleGeometry.h"
#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QReadLocker>
#include <QTimerEvent>
#include <QVariant>
#include <QWriteLocker>

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace StevraAPIShared;

// The tick and the controller's settings.

namespace {

// Connected passes through state 0 before the link counts as up: with 150 loaded, the first 149
// return no event and the 150th moves to state 1.
constexpr int StartupTicks = 150;
// The controller model whose hydraulics are calibrated by the controller itself.
const char HydraulicModel[] = "HMV-7";

// How a field of the geometry block is read from its configuration parameter.
enum class EField
{
    Int,
    Bool,
    Float,
    Double
};

// One row of the table that FillVehicleGeometry walks: the value of the parameter is converted to
// the type and written at the offset.
struct SGeometryField
{
    // In bytes from the start of the block. The type decides how many bytes are written, so a row
    // must not reach into the next: a Double at 64 fills 64 to 71, while the Float at 72 fills
    // four bytes and leaves 76 to 79 zero.
    int offset;
    EField type;
    int parameter;
};

// The block as the controller lays it out; the fields that need more than their
// parameter (0, 52, 160, 208) are filled apart.
const SGeometryField GeometryFields[] = {
    {4, EField::Int, 12927},      {8, EField::Int, 12928},      {12, EField::Int, 12929},
    {16, EField::Int, 12930},     {20, EField::Int, 12931},     {24, EField::Int, 12932},
    {28, EField::Int, 12936},     {32, EField::Int, 12937},     {36, EField::Int, 12933},
    {40, EField::Int, 12934},     {44, EField::Int, 12935},     {48, EField::Int, 12914},
    {56, EField::Bool, 13752},    {64, EField::Double, 12956},  {72, EField::Float, 12957},
    {80, EField::Double, 12939},  {88, EField::Double, 12940},  {96, EField::Double, 12941},
    {104, EField::Double, 12942}, {112, EField::Double, 12943}, {120, EField::Double, 12944},
    {128, EField::Double, 12946}, {136, EField::Double, 12945}, {144, EField::Double, 12947},
    {152, EField::Double, 12948}, {168, EField::Double, 12950}, {176, EField::Double, 12951},
    {184, EField::Double, 12952}, {192, EField::Double, 12953}, {200, EField::Int, 12954},
    {204, EField::Int, 12955},    {216, EField::Double, 12926}, {224, EField::Int, 12959},
    {228, EField::Bool, 12960},   {229, EField::Bool, 12961},   {230, EField::Bool, 12962},
    {232, EField::Int, 12963},    {236, EField::Int, 12964},    {240, EField::Int, 12965},
    {244, EField::Int, 12966},    {248, EField::Double, 12967}, {256, EField::Double, 12969},
    {264, EField::Double, 12968}, {272, EField::Int, 12970},    {276, EField::Int, 12971},
    {280, EField::Int, 12972},    {284, EField::Int, 12973},    {288, EField::Double, 12975},
    {296, EField::Double, 12977}, {304, EField::Int, 12982},    {308, EField::Bool, 12983},
    {312, EField::Double, 12984}, {320, EField::Double, 12974}, {328, EField::Double, 12976},
    {336, EField::Double, 12978}, {344, EField::Double, 12979}, {352, EField::Int, 12980},
    {356, EField::Int, 12981},
};

// Writes as many bytes as T has, so the template argument fixes the width in the block; callers
// name qint32, float or bool where a conversion could otherwise choose another. Nothing checks the
// bounds: offset plus the size of T must stay within the block.
template <typename T>
void Store(char *block, int offset, T value)
{
    static_assert(std::is_trivially_copyable<T>::value, "block fields are plain values");
    // Copying bytes works at any offset, where a cast pointer would depend on the alignment of the
    // char array.
    std::memcpy(block + offset, &value, sizeof value);
}

// The counterpart of Store: T must be the type the field was written with, or the bytes are read
// as a different value.
template <typename T>
T Load(const char *block, int offset)
{
    T value {};
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

// Calibration results go into the configuration with their own type, and into the
// geometry block the controller is later checked against.
template <typename T>
void StoreResult(char *geometry, const char *results, int offset, int parameter)
{
    // The offset and parameter must be a pair from GeometryFields, as 64 and 12956 are.
    // FillVehicleGeometry rebuilds the block from the configuration, so with another pair the next
    // rebuild would replace the result with a different setting.
    const T value = Load<T>(results, offset);
    Store(geometry, offset, value);
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(parameter), QVariant::fromValue(value), true);
}

} // namespace

// Shared by all instances and advanced on ticks without a link as well. The trouble codes are
// polled on counts 1, 11, 21 and so on, provided a link exists at that tick.
int TStevraAPI::s_TickCount = 0;

// One tick runs the engine first, then updates the connection state, applies pending correction
// settings, and last collects calibration results and log records. The link lock is taken anew for
// these steps instead of being held throughout, because UpdateLinkState locks it itself and would
// deadlock if called with it held.
void TStevraAPI::timerEvent(QTimerEvent *)
{
    if (m_Link) {
        const int swath = TGuidanceInfoProxy().GetSwathNumber();
        const bool guideLock = ConsoleParam(GuidanceModeParam).toInt() == GuidelockMode;
        // The swath goes to the engine too, which is guarded by the path lock.
        std::unique_ptr<QWriteLocker> path = guideLock ? std::make_unique<QWriteLocker>(&m_PathLock) : nullptr;
        // Taken after the path lock, the same order as in SetVehicleGeometry; taking them the
        // other way round in one place could deadlock two threads.
        QWriteLocker link(&m_LinkLock);
        m_Link->SetTickFlag(m_LinkFlag);
        // The shift is the swath number negated: swath 3 needs shift -3. Comparing first spares
        // the engine a call on ticks where the swath has not changed.
        if (guideLock && m_SwathShift != -swath)
            SetSwathShiftValueLinkHeld(-swath);
        m_Link->Tick();
    }
    if (++s_TickCount % 10 == 1 && m_Link)
        PollTroubleCodes();
    UpdateLinkState();
    if (m_CorrectionPending && m_Link) {
        TCorrectionSettings settings;
        LoadCorrectionSettings(settings);
        QWriteLocker link(&m_LinkLock);
        // Settings of another source may have gone out while these were read.
        if (m_CorrectionPending)
            ApplyCorrectionSettingsLinkHeld(settings);
    }
    // The link is tested again under this lock because both helpers use m_Link without a check of
    // their own.
    QWriteLocker link(&m_LinkLock);
    if (m_Link) {
        FetchCalibrationResultsLinkHeld();
        HandOnLogRecordsLinkHeld();
    }
}

// Moves finished calibration values into the geometry block and the configuration. While the
// controller's settings are not ready the pending flags stay set, so the next tick tries again.
// Requires a non-null m_Link.
void TStevraAPI::FetchCalibrationResultsLinkHeld()
{
    if (!(m_HydraulicCalibrationPending || m_CalibrationResultsPending) || !m_Link->IsControllerSettingsReady())
        return;
    const bool hydraulicModel = m_Link->GetControllerModel() == QLatin1String(HydraulicModel);
    char results[StevraGeometryBlockSize] = {};
    if (m_HydraulicCalibrationPending) {
        if (hydraulicModel) {
            m_Link->GetCalibrationResults(results);
            StoreResult<qint32>(m_VehicleGeometry, results, 4, 12927);
            StoreResult<qint32>(m_VehicleGeometry, results, 8, 12928);
        }
        // Cleared for other models too, which have no hydraulic values to fetch; otherwise the
        // request would stay pending for good.
        m_HydraulicCalibrationPending = false;
    }
    if (m_CalibrationResultsPending) {
        m_Link->GetCalibrationResults(results);
        StoreResult<double>(m_VehicleGeometry, results, 64, 12956);
        if (hydraulicModel) {
            StoreResult<qint32>(m_VehicleGeometry, results, 24, 12932);
            StoreResult<qint32>(m_VehicleGeometry, results, 28, 12936);
            StoreResult<qint32>(m_VehicleGeometry, results, 32, 12937);
        }
        m_CalibrationResultsPending = false;
    }
}

// Must be called without the link lock. Returns the event of this pass, or 0 when there is nothing
// to report.
int TStevraAPI::UpdateLinkState()
{
    int event = 0;
    {
        QWriteLocker link(&m_LinkLock);
        event = UpdateLinkStateLinkHeld();
    }
    // Logged after the lock's scope has ended, so the other controller is not called with the link
    // locked.
    if (event != 0 && VerdaControllerPtr)
        VerdaControllerPtr->LogDeviceLinkEvent(event);
    return event;
}

// One step of the connection state: 0 is down or counting down, 1 is up and waiting for a check
// request, 2 is checking, 3 and 4 are settled with a mismatch, 5 is waiting for verdicts, 6 is
// settled with both blocks matching. Each call makes at most one transition and returns its event
// number, or 0.
int TStevraAPI::UpdateLinkStateLinkHeld()
{
    m_Connected = m_Link && m_Link->IsConnected();
    if (!m_Connected) {
        // A lost link is reported once, as event 1; further passes without a connection end here.
        if (m_ConnectionState == 0)
            return 0;
        m_ConnectionState = 0;
        m_Countdown = StartupTicks;
        // Lets the first geometry load after a reconnect pass as new instead of being flagged as
        // changed.
        m_GeometrySent = false;
        // A controller that comes back holds no wayline.
        m_WaylineSent = false;
        return 1;
    }
    if (m_Link->IsReceiverFirmwareChanged()) {
        m_Link->ClearReceiverFirmwareChanged();
        NotifyFirmwareVersion(m_Link->GetReceiverFirmwareVersion());
    }
    // The outcome of a check, by which of the two blocks match.
    const auto settle = [this](int bothEvent, int profileOnlyEvent, int geometryOnlyEvent, int neitherEvent) {
        // Without a full match the geometry decides the state: 3 if it matches, otherwise 4. In
        // the check of state 2, geometry alone gives state 3 and event 3, profile alone state 4
        // and event 4, and neither state 4 and event 5.
        if (m_ProfileMatches && m_GeometryMatches) {
            m_ConnectionState = 6;
            return bothEvent;
        }
        m_ConnectionState = m_GeometryMatches ? 3 : 4;
        return m_ProfileMatches ? profileOnlyEvent : m_GeometryMatches ? geometryOnlyEvent : neitherEvent;
    };
    switch (m_ConnectionState) {
    case 0:
        if (--m_Countdown > 0)
            return 0;
        // State 1 has no case below, so a connected link rests there until RequestCheckLinkHeld
        // moves it to 2.
        m_ConnectionState = 1;
        m_Countdown = StartupTicks;
        return 2;
    case 2:
        // With steering off there is nothing to compare with the controller, so both blocks count
        // as matching and the state settles at once.
        if (!m_SteeringEnabled) {
            m_ProfileMatches = m_GeometryMatches = true;
            m_ConnectionState = 6;
            return 9;
        }
        // Stays in state 2 and tries again on the next pass until the controller is there and its
        // settings can be compared.
        if (!m_Link->IsControllerPresent() || !m_Link->IsControllerSettingsReady())
            return 0;
        {
            char profile[StevraProfileBlockSize];
            char geometry[StevraGeometryBlockSize];
            // The checks work on copies, so whatever they do to their buffer, the console's own
            // blocks stay as built.
            std::memcpy(profile, m_VehicleProfile, sizeof profile);
            std::memcpy(geometry, m_VehicleGeometry, sizeof geometry);
            m_ProfileMatches = m_Link->CheckVehicleProfile(profile);
            m_GeometryMatches = m_Link->CheckVehicleGeometry(geometry);
        }
        return settle(9, 4, 3, 5);
    case 5: {
        if (!m_SteeringEnabled)
            return 0;
        const int profileVerdict = m_Link->GetProfileVerdict();
        const int geometryVerdict = m_Link->GetGeometryVerdict();
        // A verdict below 2 is still open, and both must be in before the state settles. 2 means a
        // match and anything higher a mismatch: profile 2 with geometry 3 gives state 4 and event
        // 7.
        if (profileVerdict < 2 || geometryVerdict < 2)
            return 0;
        m_ProfileMatches = profileVerdict == 2;
        m_GeometryMatches = geometryVerdict == 2;
        return settle(9, 7, 6, 8);
    }
    case 6:
        // A controller that disappears while steering is enabled has to be checked again once it
        // is back, though the link itself never dropped.
        if (m_SteeringEnabled && !m_Link->IsControllerPresent())
            m_ConnectionState = 2;
        return 0;
    default:
        return 0;
    }
}

bool TStevraAPI::IsDefaultVehicleActive() const
{
    return TSystemSettingsProxy().GetActiveVehicle() == TSystemSettings::DefaultVehicleProfile;
}

// Before the link is up (state 0, not connected or counting down) the end of the
// countdown brings the console's settings and their check; a request then leaves the
// state alone, since a link that leaves state 0 unconnected reads as a lost one at the
// next tick and drops the receiver.
void TStevraAPI::RequestCheckLinkHeld()
{
    if (m_ConnectionState != 0)
        m_ConnectionState = 2;
}

// The controller's vehicle kinds and how far the record's positions shift for each.
void TStevraAPI::SetVehicleGeometry(const SVehicleGeometry &geometry)
{
    // The recording settings belong to the path state.
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    // Stored before the early return, so recording gets the new vehicle's figures even with
    // steering off or no link.
    m_RecordingSpacing = float(geometry.Wheelbase);
    m_RecordingAngle = float(geometry.MaximumTurningAngle);
    if (!m_SteeringEnabled || !m_Link)
        return;
    static const qint32 kinds[] = {3, 4, 1, 2, 7, 6, 3};
    // As an unsigned number a negative type becomes a huge one, so a single comparison with 7
    // catches both ends; types outside the table are sent as kind 1 with no shift.
    const auto kind = quint32(geometry.VehicleType);
    const double w = geometry.Wheelbase;
    // Types 0 and 6 shift by half the wheelbase, 1, 3 and 5 by all of it, the rest not at all.
    // With type 0, a wheelbase of 3.0 and a front hitch of 1.0, the shift is 1.5, the front hitch
    // is sent as 1.0 + 3.0 - 1.5 = 2.5, and an antenna location of 0.5 becomes -1.0.
    const double shift = kind == 0 || kind == 6 ? 0.5 * w : kind == 1 || kind == 3 || kind == 5 ? w : 0.0;
    std::memset(m_VehicleProfile, 0, sizeof m_VehicleProfile);
    Store<qint32>(m_VehicleProfile, 0, kind < 7 ? kinds[kind] : 1);
    const double values[10] = {geometry.Wheelbase,
                               geometry.ArticulationPoint,
                               geometry.AxleHeight,
                               geometry.TrackSpacing,
                               geometry.FrontHitch + w - shift,
                               geometry.HitchPoint + shift,
                               geometry.MaximumTurningAngle,
                               geometry.GPSAntennaLocation - shift,
                               geometry.GPSSteeringLocation,
                               geometry.GPSHeight};
    // The doubles start at 8, after the kind and four zero bytes; the tenth fills bytes 80 to 87,
    // so the order of the values array is the layout of the block.
    for (int i = 0; i < 10; ++i)
        Store(m_VehicleProfile, 8 + 8 * i, values[i]);

    if (IsDefaultVehicleActive()) {
        m_ProfileMatches = false;
        m_Link->SetProfileInUse(false);
        RequestCheckLinkHeld();
        m_Link->ClearVehicleProfile();
        return;
    }
    m_Link->SetProfileInUse(true);
    // From state 3 on a check has already been made, so the new profile goes out for verification
    // and state 5 waits for the verdict. If verification cannot be started, the full check of
    // state 2 follows. In the earlier states the block is simply sent.
    if (m_ConnectionState >= 3 && m_ConnectionState <= 6) {
        char profile[StevraProfileBlockSize];
        std::memcpy(profile, m_VehicleProfile, sizeof profile);
        if (m_Link->VerifyVehicleProfile(profile)) {
            m_ConnectionState = 5;
            return;
        }
        m_ConnectionState = 2;
    } else {
        m_Link->SendVehicleProfile(m_VehicleProfile);
    }
    // The old result and verdict belong to the previous profile and must not settle the state for
    // this one.
    m_ProfileMatches = false;
    m_Link->ClearProfileVerdict();
    RequestCheckLinkHeld();
}

// Rebuilds the whole block from the configuration. Clearing it first leaves the gaps between
// fields zero, and a parameter without a value is stored as 0 or false, since an invalid QVariant
// converts to that.
void TStevraAPI::FillVehicleGeometry()
{
    std::memset(m_VehicleGeometry, 0, sizeof m_VehicleGeometry);
    Store<bool>(m_VehicleGeometry, 0, true);
    for (const SGeometryField &field : GeometryFields) {
        const QVariant value = ParamValue(field.parameter);
        switch (field.type) {
        case EField::Int: Store<qint32>(m_VehicleGeometry, field.offset, value.toInt()); break;
        case EField::Bool: Store<bool>(m_VehicleGeometry, field.offset, value.toBool()); break;
        case EField::Float: Store<float>(m_VehicleGeometry, field.offset, value.toFloat()); break;
        case EField::Double: Store<double>(m_VehicleGeometry, field.offset, value.toDouble()); break;
        }
    }
    const int model = ParamValue(12913).toInt();
    // Models outside 1 to 4 are stored as 0.
    Store<qint32>(m_VehicleGeometry, 52, model >= 1 && model <= 4 ? model : 0);
    const QVariant antenna = ParamValue(12949);
    // -1.0 marks a parameter that is not there, which a plain conversion would turn into 0.0, the
    // same as a real setting of zero.
    Store<double>(m_VehicleGeometry, 160, antenna.isValid() ? antenna.toDouble() : -1.0);
    Store<bool>(m_VehicleGeometry, 208, IsFeatureAvailable(EFeature(71)) && ParamValue(12958).toBool());
}

// Reads the geometry and tuning from the configuration and offers them to the controller.
void TStevraAPI::LoadControllerSettings(void *, int which)
{
    const bool flag = which != 0;
    QWriteLocker link(&m_LinkLock);
    if (m_Link) {
        m_Link->SetParameter(1000, ParamValue(12987).toFloat(), false);
        m_Link->SetParameter(1001, ParamValue(12988).toFloat(), false);
    }
    // Runs without a link too, so the block follows the configuration by the time one exists.
    FillVehicleGeometry();
    if (!m_Link)
        return;
    m_Link->SetAntennaSettings(ParamValue(13777).toBool(), ParamValue(13778).toDouble(),
                               ParamValue(13779).toDouble(), ParamValue(13780).toDouble());
    m_Link->SetParameter(1005, ParamValue(12985).toFloat(), true);
    m_Link->SetParameter(1006, ParamValue(12986).toFloat(), true);
    if (IsDefaultVehicleActive()) {
        m_GeometryMatches = false;
        m_Link->SetGeometryInUse(false);
        RequestCheckLinkHeld();
        RemoveEmptyDefaultSteeringProfile();
        return;
    }
    m_Link->SetGeometryInUse(true);
    if (m_ConnectionState >= 3 && m_ConnectionState <= 6) {
        char geometry[StevraGeometryBlockSize];
        std::memcpy(geometry, m_VehicleGeometry, sizeof geometry);
        // Follows the same rule as the profile: state 5 if the verification was started, otherwise
        // back to the check of state 2.
        m_ConnectionState = m_Link->VerifyVehicleGeometry(geometry, flag) ? 5 : 2;
    } else {
        m_Link->SendVehicleGeometry(m_VehicleGeometry, flag);
    }
    // The first geometry since the link came up is not a change; each later one is flagged until a
    // lost link resets m_GeometrySent.
    if (m_GeometrySent)
        m_Link->SetGeometryChanged(true);
    m_GeometrySent = true;
    // In state 5 the verdict will set m_GeometryMatches, and requesting a check now would throw
    // the running verification away.
    if (m_ConnectionState == 5 || m_ConnectionState == 6)
        return;
    if (m_SteeringEnabled)
        m_GeometryMatches = false;
    RequestCheckLinkHeld();
}

void TStevraAPI::SetVehicleProfile(const QString &, bool swather)
{
    // The profile's name plays no part: the settings are read from the configuration as it stands,
    // so it must already hold the new profile's values.
    LoadControllerSettings(nullptr, swather ? 1 : 0);
}

// The default vehicle keeps no steering profile of its own; one holding files stays.
void TStevraAPI::RemoveEmptyDefaultSteeringProfile()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    // Without a drive path the folder name alone would be taken as the path.
    if (drive.isEmpty())
        return;
    // rmdir removes a directory only if it is empty, which is what keeps a profile with files; its
    // failure in that case is expected and ignored.
    QDir(drive + TSystemSettings::SteeringFolder).rmdir(TSystemSettings::DefaultSteeringProfile);
}

// 0 also stands for no link, so callers cannot tell that from a link without disengagements.
int TStevraAPI::GetDisengageCount() const
{
    QReadLocker link(&m_LinkLock);
    return m_Link ? m_Link->GetDisengageCount() : 0;
}

int TStevraAPI::GetLastDisengageReason() const
{
    QReadLocker link(&m_LinkLock);
    return m_Link ? m_Link->GetLastDisengageReason() : 0;
}

// Maps a status code to translated text. Several codes share one text, such as 11 and 179, and a
// code without a case, such as 203, gets the default, so the result is never empty for want of a
// match.
QString TStevraAPI::EngageStatusText(int code)
{
    switch (code) {
    case 0: return tr("No attempt made to engage");
    case 1: return tr("System currently engaged");
    case 2: return tr("Unknown reason");
    case 10: return tr("Kalman filter not initialised");
    case 11:
    case 179: return tr("User Intervention");
    case 12: return tr("Roading Lockout activated");
    case 13: return tr("Operator not present");
    case 14: return tr("Communications with terminal lost");
    case 15: return tr("Position type is not good enough");
    case 16: return tr("Accuracy is not good enough");
    case 17: return tr("Crosstrack exceeded in steady state");
    case 18: return tr("Crosstrack exceeded while acquiring");
    case 19: return tr("Heading error too large");
    case 20: return tr("Speed too fast");
    case 21: return tr("Speed too slow");
    case 22: return tr("Direction does not match gear");
    case 23: return tr("No steering subsystem");
    case 24: return tr("Steering subsystem in fault mode");
    case 25: return tr("Error in electronic steering wheel");
    case 26: return tr("Error in wheel angle");
    case 27: return tr("Terminal not ready");
    case 100: return tr("No Wayline or Implement defined");
    case 101: return tr("No Wayline defined");
    case 102: return tr("No Implement defined");
    case 103: return tr("Zero working width");
    case 104: return tr("Error in Inertial Subsystem");
    case 105: return tr("Invalid compass calibration");
    case 106: return tr("Invalid Wheel Angle Sensor calibration");
    case 107: return tr("Differential mode not allowed");
    case 108: return tr("Steering subsystem has incompatible firmware");
    // 112 is missing from this group on purpose of its text: it has a case of its own below.
    case 109:
    case 110:
    case 111:
    case 113:
    case 114: return tr("Steering subsystem bad config");
    case 112: return tr("Steering subsystem");
    case 115: return tr("MC Disabled");
    case 116: return tr("Invalid HMV-7 hydraulic calibration");
    case 117: return tr("Disengage request received from console");
    case 118: return tr("Disengage request received from VT UI");
    case 119: return tr("Disengage request received from remote engage button");
    case 170: return tr("Accuracy");
    case 171: return tr("Differential");
    case 172: return tr("Inertial");
    case 173: return tr("Steering");
    case 174: return tr("Crosstrack");
    case 175: return tr("Heading");
    case 176: return tr("Velocity");
    case 177: return tr("Calibration");
    case 178: return tr("System");
    case 180: return tr("Operator Presence");
    case 181: return tr("Enable");
    case 182: return tr("Enabling");
    case 200: return tr("No item manager");
    case 201: return tr("Kalman filter data timed out");
    case 202: return tr("GPS data timed out");
    case 204: return tr("Controller did not engage");
    case 500: return tr("Communications with receiver lost");
    default: return tr("No description available");
    }
}

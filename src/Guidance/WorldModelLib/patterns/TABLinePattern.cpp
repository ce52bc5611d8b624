/*
 * Keeps a guidance line through two points A and B, as latitude and longitude for storage and as a
 * segment in the local plane for swaths. SetNextPoint takes the state from none to A recorded to
 * defined. Shifts move the base segment, from which swaths are counted, while the reference
 * segment stays behind. Save writes only while m_Modified is raised, and Load passes stored points
 * through SetNextPoint, so they meet the same checks as recorded ones.
 */
#include "TABLinePattern.h"

#include "WorldModelNumbers.h"

#include "ActiveImplementOffset.h"
#include "LocalPlaneConversion.h"
#include "PatternFiles.h"
#include "TCheckedSettings.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TWorldModelServices.h"
#include "WorldPointHelpers.h"

#include <QFile>
#include <QSettings>

#include <cmath>

// These keys are the stored format. Load and ReadFile take the A longitude key as the sign that a
// file holds a line, so renaming it makes existing files read as empty.
const QString TABLinePattern::APointLatitudeKey = QStringLiteral("APoint/Latitude");
const QString TABLinePattern::APointLongitudeKey = QStringLiteral("APoint/Longitude");
const QString TABLinePattern::BPointLatitudeKey = QStringLiteral("BPoint/Latitude");
const QString TABLinePattern::BPointLongitudeKey = QStringLiteral("BPoint/Longitude");
const QString TABLinePattern::CorrectionSourceKey = QStringLiteral("CorrectionSource");
const QString TABLinePattern::BasePositionKey = QStringLiteral("BasePoint/Position");
const QString TABLinePattern::StateKey = QStringLiteral("State");

namespace {

// A point of the line file: 0, 0 and not stored when its keys are missing.
struct SStoredPoint
{
    double latitude = 0.0;
    double longitude = 0.0;
    bool stored = false;
};

// False when the point is stored but names no place on the earth.
bool ReadStoredPoint(const QSettings &settings, const QString &latitudeKey, const QString &longitudeKey,
                     SStoredPoint &point)
{
    const bool hasLatitude = settings.contains(latitudeKey);
    const bool hasLongitude = settings.contains(longitudeKey);
    if (!hasLatitude && !hasLongitude)
        return true;
    if (hasLatitude && !ReadStoredNumber(settings, latitudeKey, point.latitude))
        return false;
    if (hasLongitude && !ReadStoredNumber(settings, longitudeKey, point.longitude))
        return false;
    // One coordinate alone does not make a stored point, yet it is still checked, with 0 for the
    // other.
    point.stored = hasLatitude && hasLongitude;
    return IsPlausibleGeodetic(point.latitude, point.longitude);
}

} // namespace

bool TABLinePattern::GetBasePosition(QByteArray &out) const
{
    out = m_BasePosition;
    return !m_BasePosition.isEmpty();
}

bool TABLinePattern::GetPointA(double &latitude, double &longitude) const
{
    if (m_State == StateNone)
        return false;
    latitude = m_ALatitude;
    longitude = m_ALongitude;
    return true;
}

bool TABLinePattern::GetPointB(double &latitude, double &longitude) const
{
    if (m_State != StateDefined)
        return false;
    latitude = m_BLatitude;
    longitude = m_BLongitude;
    return true;
}

bool TABLinePattern::SetNextPoint(const double &latitude, const double &longitude)
{
    switch (m_State) {
    case StateNone:
        m_CorrectionSource = ConfigManager->GetParam(EParamID(CorrectionSourceParam)).toInt();
        UpdateBasePosition();
        m_ALatitude = latitude;
        m_ALongitude = longitude;
        UpdateWorldPoints();
        m_State = StateARecorded;
        break;
    case StateARecorded:
        // An equal point is refused without leaving the state, so another B can follow.
        if (latitude == m_ALatitude && longitude == m_ALongitude)
            return false;
        m_BLatitude = latitude;
        m_BLongitude = longitude;
        UpdateWorldPoints();
        // The negated comparison also refuses a length that is not a number.
        if (!(m_BaseSegment.Length() > MinimumLength))
            return false;
        m_Normal = m_BaseSegment.RightNormal();
        m_ReferenceSegment = m_BaseSegment;
        m_State = StateDefined;
        break;
    // A further point changes nothing, though the answer is true.
    case StateDefined:
        return true;
    default:
        return false;
    }
    m_Modified = true;
    return true;
}

void TABLinePattern::UpdateWorldPoints()
{
    TGPSInfoProxy gps;
    if (!gps.IsReferenceDataReceived())
        return;
    const TGeographicPoint reference = gps.GetReferencePosition();
    m_BaseSegment.Set(GeoToLocal(TGeographicPoint(m_ALatitude, m_ALongitude, reference.height), reference),
                      GeoToLocal(TGeographicPoint(m_BLatitude, m_BLongitude, reference.height), reference));
    m_ReferenceSegment = m_BaseSegment;
}

// The way back from the plane: whatever offset the base segment carries ends up in the geodetic
// points, which SaveWithShift relies on.
void TABLinePattern::UpdateGeodeticPoints()
{
    TGPSInfoProxy gps;
    if (!gps.IsReferenceDataReceived())
        return;
    const TGeographicPoint reference = gps.GetReferencePosition();
    const TGeographicPoint a = LocalToGeo(m_BaseSegment.Start(), reference);
    const TGeographicPoint b = LocalToGeo(m_BaseSegment.End(), reference);
    m_ALatitude = a.latitude;
    m_ALongitude = a.longitude;
    m_BLatitude = b.latitude;
    m_BLongitude = b.longitude;
}

void TABLinePattern::UpdateBasePosition()
{
    if (WorldModelServicesPtr)
        WorldModelServicesPtr->SendGuidelineToReceiver(m_BasePosition);
}

// Defines the line straight from the plane, whatever the state was, and derives the geodetic
// points that Save writes.
void TABLinePattern::SetBaseSegment(const TSegment &segment, float width)
{
    m_BaseSegment = segment;
    m_ReferenceSegment = m_BaseSegment;
    UpdateGeodeticPoints();
    m_Normal = m_BaseSegment.RightNormal();
    m_State = StateDefined;
    m_SwathWidth = width;
    m_Modified = true;
}

// A defined line is set anew from the reference segment and so counts as modified; in other states
// just the width is kept.
void TABLinePattern::SetSwathWidth(float width)
{
    m_SwathWidth = width;
    if (m_State == StateDefined)
        SetBaseSegment(m_ReferenceSegment, width);
}

// Only the state forgets the line; the points stay in their members. With notInUse false the
// change counts as modified, so the next Save overwrites the file with an empty line.
void TABLinePattern::Reset(bool notInUse)
{
    m_State = notInUse ? StateNotInUse : StateNone;
    m_CurrentSwathIndex = 0;
    m_ShiftStep = 0.0f;
    m_Shift = 0.0f;
    m_Modified = !notInUse;
}

void TABLinePattern::SetShift(float shift)
{
    if (m_State != StateDefined)
        return;
    // The offset is along the normal, which lies on the left: a positive shift moves
    // the line to the right.
    m_BaseSegment.OffsetInPlace(m_Shift - shift);
    m_Shift = shift;
}

// UpdateSwathFromPosition sets the direction used here, so it must run first; direction 0 leaves
// the line where it is.
void TABLinePattern::ApplyShiftStep()
{
    if (m_State != StateDefined || m_ShiftDirection == 0)
        return;
    m_BaseSegment.OffsetInPlace(m_ShiftDirection == -1 ? -m_ShiftStep : m_ShiftStep);
}

TSegment TABLinePattern::GetSwathSegment(int index) const
{
    // The implement offset is taken in whole metres here, unlike in the console's own
    // swath computation.
    const float compensation = m_ShiftDirection == 1 ? 0.0f : 2.0f * float(std::trunc(ActiveImplementOffset()));
    // For index 3, a width of 6 m and an implement offset of 1.7 m, the offset counts as 1 and the
    // line moves 18 - 2 = 16 m along the normal; with direction 1 it moves the full 18.
    return m_BaseSegment.Translated(m_Normal * (float(index) * m_SwathWidth - compensation));
}

void TABLinePattern::UpdateSwathFromPosition(const TWorldPoint &position, const TWorldPoint &heading)
{
    if (m_State != StateDefined)
        return;
    m_ShiftDirection = m_BaseSegment.GetPassOffset(position, heading, m_SwathWidth, float(ActiveImplementOffset()),
                                                   m_ShiftStep, m_CurrentSwathIndex);
}

float TABLinePattern::GetSwathOffset() const
{
    // Whole swaths are taken off the distance between the two lines: 7.5 m at a width of 6 m gives
    // 1.5.
    return float(std::fmod(m_ReferenceSegment.DistanceToPoint(m_BaseSegment.Start()), m_SwathWidth));
}

bool TABLinePattern::Save(const QString &file)
{
    // False here means there was nothing to store, not that a write failed.
    if (!m_Modified)
        return false;
    MakeFileFolder(file);
    TCheckedSettings settings(file);
    // A line with only A recorded is stored like none, as zeros.
    const bool defined = m_State == StateDefined;
    settings.setValue(APointLongitudeKey, defined ? m_ALongitude : 0.0);
    settings.setValue(APointLatitudeKey, defined ? m_ALatitude : 0.0);
    settings.setValue(BPointLongitudeKey, defined ? m_BLongitude : 0.0);
    settings.setValue(BPointLatitudeKey, defined ? m_BLatitude : 0.0);
    settings.setValue(StateKey, defined ? int(StateDefined) : int(StateNone));
    settings.setValue(CorrectionSourceKey, defined ? m_CorrectionSource : 0);
    settings.setValue(BasePositionKey, defined ? m_BasePosition : QByteArray());
    // A line that could not be written stays modified, so that the next save tries again.
    if (!FlushSettings(settings))
        return false;
    m_Modified = false;
    return true;
}

bool TABLinePattern::SaveWithShift(const QString &file)
{
    // Save would skip an unmodified line, and the geodetic points must take in the shift before
    // they are written.
    m_Modified = true;
    UpdateGeodeticPoints();
    const bool saved = Save(file);
    // The points now carry the shift, even when the write failed, so counting starts from 0 again.
    if (m_State == StateDefined)
        m_Shift = 0.0f;
    return saved;
}

bool TABLinePattern::Load(const QString &file)
{
    // SetNextPoint takes a point as A only in this state.
    m_State = StateNone;
    m_Shift = 0.0f;
    m_Modified = false;
    TCheckedSettings settings(file);
    if (!settings.contains(APointLongitudeKey))
        return false;

    // A refused file leaves no line.
    const auto refuse = [this, &file](const QString &reason) {
        m_State = StateNone;
        m_Modified = false;
        LogDamagedFile(file, reason);
        return false;
    };

    // A line saved as none stores zeros; a key that is not stored reads as a point not
    // given. A stored coordinate that names no place is damage: it must not reach the
    // plane line, whose distances become swath numbers.
    SStoredPoint a;
    SStoredPoint b;
    if (!ReadStoredPoint(settings, APointLatitudeKey, APointLongitudeKey, a)
        || !ReadStoredPoint(settings, BPointLatitudeKey, BPointLongitudeKey, b))
        return refuse(QStringLiteral("AB line point is no place on the earth"));
    // The zeros of an empty line arrive here as B equal to A, which SetNextPoint refuses, so the
    // line does not become defined.
    if (a.stored) {
        SetNextPoint(a.latitude, a.longitude);
        if (b.stored)
            SetNextPoint(b.latitude, b.longitude);
    }

    // The file's state counts only for a line both of whose points were accepted here: a
    // line without B is none, whatever the file claims.
    const int fileState = settings.value(StateKey, 0).toInt();
    const bool accepted = m_State == StateDefined;
    // Without reference data the segment was not computed from these points, so there is nothing
    // to judge.
    if (accepted && TGPSInfoProxy().IsReferenceDataReceived()
        && !(IsPlausiblePlanePoint(m_BaseSegment.Start()) && IsPlausiblePlanePoint(m_BaseSegment.End())))
        return refuse(QStringLiteral("AB line lies too far from the reference point"));
    if (!accepted && fileState == StateDefined)
        return refuse(QStringLiteral("AB line point A or B is missing or was refused"));
    if (fileState < StateNone || fileState > StateNotInUse)
        return refuse(QStringLiteral("AB line state %1 is unknown").arg(fileState));
    // Two good points stored with StateNotInUse load as a line not in use.
    m_State = accepted ? fileState : int(StateNone);
    // SetNextPoint has put the current correction source in place, asked for a base position and
    // raised m_Modified, so the file's values must be set after it.
    m_CorrectionSource = settings.value(CorrectionSourceKey, 0).toInt();
    m_BasePosition = settings.value(BasePositionKey, QByteArray()).toByteArray();
    m_Modified = false;
    return true;
}

// Hands the points to the caller and leaves the held line and its state alone, but takes over the
// correction source and base position, which a following WriteFile stores again. The outputs stay
// untouched on false; a point without keys comes out as 0, 0.
bool TABLinePattern::ReadFile(const QString &file, double &aLatitude, double &aLongitude, double &bLatitude,
                              double &bLongitude)
{
    if (!QFile::exists(file))
        return false;
    TCheckedSettings settings(file);
    if (!settings.contains(APointLongitudeKey))
        return false;
    // Callers measure from the points; a damaged one has nothing to show.
    SStoredPoint a;
    SStoredPoint b;
    if (!ReadStoredPoint(settings, APointLatitudeKey, APointLongitudeKey, a)
        || !ReadStoredPoint(settings, BPointLatitudeKey, BPointLongitudeKey, b))
        return false;
    aLatitude = a.latitude;
    aLongitude = a.longitude;
    bLatitude = b.latitude;
    bLongitude = b.longitude;
    m_CorrectionSource = settings.value(CorrectionSourceKey, 0).toInt();
    m_BasePosition = settings.value(BasePositionKey, QByteArray()).toByteArray();
    return true;
}

bool TABLinePattern::WriteFile(const QString &file, const double &aLatitude, const double &aLongitude,
                               const double &bLatitude, const double &bLongitude) const
{
    // Load would refuse such a file: with B equal to A the line stays undefined while the stored
    // state claims otherwise.
    if (aLatitude == bLatitude && aLongitude == bLongitude)
        return false;
    TCheckedSettings settings(file);
    settings.setValue(APointLongitudeKey, aLongitude);
    settings.setValue(APointLatitudeKey, aLatitude);
    settings.setValue(BPointLongitudeKey, bLongitude);
    settings.setValue(BPointLatitudeKey, bLatitude);
    settings.setValue(CorrectionSourceKey, m_CorrectionSource);
    settings.setValue(BasePositionKey, m_BasePosition);
    settings.setValue(StateKey, int(StateDefined));
    return FlushSettings(settings);
}

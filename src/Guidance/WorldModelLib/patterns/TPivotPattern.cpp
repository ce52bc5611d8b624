/*
 * Guides along concentric circles whose radii are an inner radius plus whole pass widths. The
 * circle comes from SetPattern, from a fit to a recorded track, or from a file through Load; the
 * last two end in SetPattern as well. While a pivot is defined, Update turns each vehicle position
 * into a travel direction, a pass number and a signed offset. Changes only set m_CirclesDirty, and
 * the curve getters redraw the three circles on demand. The centre lives in the local plane, so
 * Save stores the plane's origin beside it and Load converts between the two origins.
 */
#include "TPivotPattern.h"

#include "WorldModelNumbers.h"

#include "ActiveImplementOffset.h"
#include "LocalPlaneConversion.h"
#include "PatternFiles.h"
#include "TCheckedSettings.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TSegment.h"
#include "TWorldModelServices.h"
#include "WorldPointHelpers.h"

#include <QFile>
#include <QSettings>

#include <climits>
#include <cmath>

const QString TPivotPattern::CenterXKey = QStringLiteral("Center/X");
const QString TPivotPattern::CenterYKey = QStringLiteral("Center/Y");
const QString TPivotPattern::InnerRadiusKey = QStringLiteral("InnerRadius");
const QString TPivotPattern::ReferenceLatKey = QStringLiteral("Reference/Lat");
const QString TPivotPattern::ReferenceLonKey = QStringLiteral("Reference/Lon");
const QString TPivotPattern::ReferenceEastKey = QStringLiteral("Reference/East");
const QString TPivotPattern::ReferenceNorthKey = QStringLiteral("Reference/North");
const QString TPivotPattern::ReferenceZoneKey = QStringLiteral("Reference/Zone");
const QString TPivotPattern::CorrectionSourceKey = QStringLiteral("CorrectionSource");
const QString TPivotPattern::BasePositionKey = QStringLiteral("BasePoint/Position");
const QString TPivotPattern::StateKey = QStringLiteral("State");

namespace {

// The chords of a drawn circle stray at most this far from it.
constexpr float CircleTolerance = 0.1f;
// Recording fits the pivot once the track is longer than this and has enough points.
constexpr float RecordingLength = 50.0f;
constexpr int MinimumRecordedPoints = 10;
// Bounds the cubic work of FitCircle: 50 samples make 18424 triples, while the full track could
// have far more points.
constexpr int MaximumSamples = 50;
constexpr float MinimumRadius = 1.0f;
// A nearly straight track fits a huge circle; beyond this radius the fit is refused.
constexpr float MaximumRadius = 10000.0f;
// More than a circle of any radius below 1700 km needs for chords within the tolerance.
constexpr int MaximumCircleSegments = 20000;
// The two configuration parameters whose sum is the chord length between the two
// points that GetChordPoints finds.
constexpr int ChordLengthParam = 12689;
constexpr int ChordExtraParam = 12918;

// Absent and Damaged are kept apart because Load logs a damaged file but gives up silently on one
// without a reference.
enum class EStoredReference
{
    Absent,
    Damaged,
    Found,
};

// The origin of the frame a pivot file was written in: its latitude and longitude, else
// its UTM position. Zone 0 stands for none.
EStoredReference ReadStoredReference(const QSettings &settings, double &latitude, double &longitude)
{
    double lat = 0.0;
    double lon = 0.0;
    // The presence of the latitude key decides: once it is there, an unreadable value means damage
    // and the UTM keys are not tried.
    if (settings.contains(TPivotPattern::ReferenceLatKey)) {
        if (!ReadStoredNumber(settings, TPivotPattern::ReferenceLatKey, lat)
            || !ReadStoredNumber(settings, TPivotPattern::ReferenceLonKey, lon))
            return EStoredReference::Damaged;
    } else {
        if (!settings.contains(TPivotPattern::ReferenceEastKey))
            return EStoredReference::Absent;
        const int zone = settings.value(TPivotPattern::ReferenceZoneKey, 0).toInt();
        if (zone == 0)
            return EStoredReference::Absent;
        double east = 0.0;
        double north = 0.0;
        if (!ReadStoredNumber(settings, TPivotPattern::ReferenceEastKey, east)
            || !ReadStoredNumber(settings, TPivotPattern::ReferenceNorthKey, north))
            return EStoredReference::Damaged;
        const TGeographicPoint point = TGeographicPoint::FromUTM(east, north, zone);
        lat = point.latitude;
        lon = point.longitude;
    }
    if (!IsPlausibleGeodetic(lat, lon))
        return EStoredReference::Damaged;
    // The outputs are written only on success; with the other results the caller's values stay as
    // they were.
    latitude = lat;
    longitude = lon;
    return EStoredReference::Found;
}

// 1 counter-clockwise in the plane's coordinates, −1 clockwise.
float TravelDirection(const TWorldPoint &fromCentre, const TWorldPoint &heading)
{
    const TWorldPoint side = fromCentre.Perpendicular();
    // A heading exactly along the radius gives a product of 0 and counts as −1.
    return side.x * heading.x + side.y * heading.y < 0.0f ? 1.0f : -1.0f;
}

} // namespace

void TPivotPattern::SetDirection(int direction)
{
    if (float(direction) == m_Direction)
        return;
    m_Direction = float(direction);
    // The drawn radius depends on the direction through CompensationOffset, so a reversal needs
    // new circles.
    m_CirclesDirty = true;
}

bool TPivotPattern::GetBasePosition(QByteArray &out) const
{
    out = m_BasePosition;
    return !m_BasePosition.isEmpty();
}

// Rounds to the nearest pass. The cast cuts towards zero, so the half is added outside the inner
// radius and subtracted inside it: with inner radius 100 and width 10, radius 127 gives 3.2 and
// pass 3, radius 88 gives −1.7 and pass −1. Without a width the division is avoided and the pass
// is 0.
int TPivotPattern::PassIndexForRadius(float radius) const
{
    if (!HasPassWidth())
        return 0;
    const float passes = (radius - m_InnerRadius) / m_SwathWidth;
    return int(radius >= m_InnerRadius ? passes + 0.5f : passes - 0.5f);
}

void TPivotPattern::SetCurrentPassFromRadius(float radius)
{
    const int pass = PassIndexForRadius(radius);
    if (pass != m_CurrentPass) {
        m_CurrentPass = pass;
        m_CirclesDirty = true;
    }
}

// Divides the full turn by the angle whose cosine is 1 − tolerance / radius. For radius 100 that
// is acos(0.999), about 0.0447, which gives 140 chords. A radius below half the tolerance puts the
// cosine under −1, and the result is 0.
int TPivotPattern::SegmentsForRadius(float radius)
{
    // The quotient and the sum in float, the angle in double.
    const float cosine = 1.0f - CircleTolerance / radius;
    const double step = std::acos(double(cosine));
    // Too small a radius has no step (NaN).
    if (!(step >= 0.0))
        return 0;
    // So large a radius that the float cosine is 1 (about 1700 km) has a step of 0: its
    // circle is drawn with as many chords as the largest that has a step.
    const double segments = double(TwoPiFloat) / step;
    return segments < double(MaximumCircleSegments) ? int(segments) : MaximumCircleSegments;
}

// Not a plain read: the rebuild replaces the contents of all three curves and may raise
// m_CurrentPass.
TCurve &TPivotPattern::GetCurrentPassCurve()
{
    if (m_CirclesDirty)
        RebuildCircles();
    return m_CurrentPassCurve;
}

TCurve &TPivotPattern::GetInnerPassCurve()
{
    if (m_CirclesDirty)
        RebuildCircles();
    return m_InnerPassCurve;
}

TCurve &TPivotPattern::GetOuterPassCurve()
{
    if (m_CirclesDirty)
        RebuildCircles();
    return m_OuterPassCurve;
}

void TPivotPattern::SetPattern(const TWorldPoint &centre, float innerRadius, float swathWidth)
{
    m_Center = centre;
    // Keeps the centre as defined, while ApplyOffset moves m_Center.
    m_DefinedCenter = centre;
    m_SwathWidth = swathWidth;
    m_CurrentPass = 0;
    m_InnerRadius = innerRadius;
    m_Offset = 0.0f;
    m_CirclesDirty = true;
    m_RecordedPoints.clear();
    m_Modified = true;
    m_State = StateDefined;
    m_Shift = 0.0f;
}

void TPivotPattern::SetSwathWidth(float width)
{
    m_SwathWidth = width;
    m_CirclesDirty = true;
}

void TPivotPattern::SetShift(float shift)
{
    if (m_State != StateDefined)
        return;
    // The shift is a total, not a step, so the former one is taken back first: from radius 100 a
    // shift of 0.5 gives 99.5, a following 0.2 gives 99.8, and 0 restores 100.
    m_InnerRadius += m_Shift - shift;
    m_Shift = shift;
    m_CirclesDirty = true;
}

void TPivotPattern::ApplyOffset(const TWorldPoint &position)
{
    // Update has multiplied the offset by the direction; multiplying again by 1 or −1 leaves the
    // plain distance from the pass circle, whichever way the vehicle drives.
    m_Center += UnitDirectionBetween(m_Center, position) * (m_Offset * m_Direction);
    m_CirclesDirty = true;
}

void TPivotPattern::Reset()
{
    m_CirclesDirty = true;
    m_State = StateNone;
    m_CurrentPass = NoPass;
    m_Offset = 0.0f;
    m_Shift = 0.0f;
    m_RecordedLength = 0.0f;
    // The next Save then writes the empty state, so the dropped pivot does not come back from the
    // file. Centre and radius keep their values but are not drawn in this state.
    m_Modified = true;
}

// Zero as long as the vehicle travels in the direction of the recording, so Update and
// RebuildCircles then work with plain radii.
float TPivotPattern::CompensationOffset() const
{
    if (!m_Compensate || m_Direction == m_RecordedDirection)
        return 0.0f;
    return float(ActiveImplementOffset());
}

void TPivotPattern::Update(const TWorldPoint &position, const TWorldPoint &heading)
{
    if (m_State == StateRecording) {
        AddRecordedPoint(position, heading);
        return;
    }
    if (m_State != StateDefined)
        return;

    TWorldPoint fromCentre = position - m_Center;
    // Must come before CompensationOffset, which compares this direction with the recorded one.
    SetDirection(int(TravelDirection(fromCentre, heading)));

    // Against the recorded direction the implement works on the other side of the
    // vehicle: the position is moved by twice its offset, along the radius.
    const float offset = CompensationOffset();
    if (offset != 0.0f) {
        TWorldPoint outward = fromCentre;
        outward.Normalize();
        // RebuildCircles applies the opposite correction to the drawn radius, and the two must
        // stay matched. With offset 0.5 and recorded direction 1, the pass of radius 200 is drawn
        // at 199, and a vehicle at 199 is counted as 200, thus with no offset.
        fromCentre = position + outward * (m_RecordedDirection * offset * 2.0f) - m_Center;
    }

    const float radius = fromCentre.Length();
    const int pass = PassIndexForRadius(radius);
    // The sign follows the side seen in the direction of travel, not outwards: 3 m outside the
    // pass circle is 3 for direction 1 and −3 for direction −1.
    m_Offset = (radius - RadiusOfPass(pass)) * m_Direction;
    if (pass != m_CurrentPass) {
        m_CurrentPass = pass;
        m_CirclesDirty = true;
    }
}

void TPivotPattern::RebuildCircles()
{
    m_CurrentPassCurve.Clear();
    m_InnerPassCurve.Clear();
    m_OuterPassCurve.Clear();
    // Cleared before the early exits, so a state in which nothing can be drawn is not tried again
    // at every getter call until something changes.
    m_CirclesDirty = false;
    // Without a width every radius is pass 0 and the pass cannot be raised out of the
    // centre: nothing is drawn.
    if (m_State != StateDefined || !HasPassWidth())
        return;

    float radius = float(m_CurrentPass) * m_SwathWidth + m_InnerRadius;
    radius -= 2.0f * CompensationOffset() * m_RecordedDirection;
    // The pass is raised to the first one whose radius is not negative. It is computed:
    // adding the width in a loop never ends once the width is below the float spacing
    // of the radius. Without a width no pass gets there.
    if (radius < 0.0f) {
        const double width = m_SwathWidth;
        // With inner radius 15, width 10 and pass −4 the radius is −25: the quotient 2.5 becomes
        // 3, which gives pass −1 and radius 5. The check below adds one more pass if rounding left
        // the result just under zero.
        double passes = std::ceil(-double(radius) / width);
        if (double(radius) + passes * width < 0.0)
            passes += 1.0;
        // So many passes have no number: nothing is drawn.
        if (!(double(m_CurrentPass) + passes <= double(INT_MAX)))
            return;
        m_CurrentPass += int(passes);
        radius = float(double(radius) + passes * width);
    }

    const float inner = radius - m_SwathWidth;
    const float outer = radius + m_SwathWidth;
    // One angle serves all three circles, so they share the chord count of the current pass. A
    // circle whose radius is not positive stays empty, such as the inner one at radius 5 and width
    // 10.
    auto addPoint = [&](float angle) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        if (radius > 0.0f)
            m_CurrentPassCurve.AddPoint(m_Center + TWorldPoint(c * radius, s * radius));
        if (inner > 0.0f)
            m_InnerPassCurve.AddPoint(m_Center + TWorldPoint(c * inner, s * inner));
        if (outer > 0.0f)
            m_OuterPassCurve.AddPoint(m_Center + TWorldPoint(c * outer, s * outer));
    };
    const int segments = SegmentsForRadius(radius);
    if (segments > 0) {
        const float step = TwoPiFloat / float(segments);
        float angle = 0.0f;
        for (int i = 0; i < segments; ++i, angle += step)
            addPoint(angle);
    }
    // Closes the circles with exactly the first point, which the summed angle would miss by its
    // rounding. With no chords at all this is the only point.
    addPoint(0.0f);
}

void TPivotPattern::StartRecording()
{
    m_RecordedLength = 0.0f;
    m_RecordedPoints.clear();
    m_State = StateRecording;
}

float TPivotPattern::AddRecordedPoint(const TWorldPoint &position, const TWorldPoint &heading)
{
    if (m_State != StateRecording)
        return 0.0f;
    m_RecordedPoints.push_back(position);
    const std::size_t count = m_RecordedPoints.size();
    if (count >= 2)
        m_RecordedLength += m_RecordedPoints[count - 2].DistanceTo(m_RecordedPoints[count - 1]);
    // Both limits have to be met: a fast vehicle may pass 50 m with too few points, a slow one may
    // have many points on a short arc.
    if (!(m_RecordedLength > RecordingLength) || count < std::size_t(MinimumRecordedPoints))
        return 0.0f;
    FinishRecording();
    // The direction is measured from the fitted centre, so FinishRecording has to run first.
    m_RecordedDirection = TravelDirection(position - m_Center, heading);
    return m_RecordedDirection;
}

bool TPivotPattern::FinishRecording()
{
    if (m_State != StateRecording)
        return false;
    const int count = int(m_RecordedPoints.size());
    if (count < MinimumRecordedPoints) {
        m_State = StateNone;
        return false;
    }
    const int samples = count <= MaximumSamples ? count : MaximumSamples;
    std::vector<TWorldPoint> sampled(samples);
    // Spreads the samples over the whole track: with 120 points the indexes are 0, 2, 4, 7 and so
    // on up to 117. Up to 50 points are each taken once.
    for (int i = 0; i < samples; ++i)
        sampled[i] = m_RecordedPoints[(i * count) / samples];

    TWorldPoint centre;
    float radius = 0.0f;
    if (!FitCircle(sampled.data(), samples, centre, radius)) {
        m_State = StateNone;
        return false;
    }
    // Comes before the steering is informed, because GetInnerPassRadius has to answer for the new
    // circle.
    SetPattern(centre, radius, m_SwathWidth);
    m_Modified = true;
    const bool confirmed =
        WorldModelServicesPtr && WorldModelServicesPtr->SendPivotToSteering(centre, GetInnerPassRadius());
    // Without services or their confirmation the pivot is dropped again. The result is still true,
    // so it tells that a circle was fitted, not that a pivot is in force.
    if (!confirmed)
        Reset();
    return true;
}

// Averages the centres and radii of the circles through many triples of points, so that single
// position errors even out. The third point is at least two after the second, so fewer than four
// points give no triple and the fit fails. When the mean radius is out of range the outputs are
// written although the result is false.
bool TPivotPattern::FitCircle(const TWorldPoint *points, int count, TWorldPoint &centre, float &radius)
{
    double sumX = 0.0;
    double sumY = 0.0;
    double sumRadius = 0.0;
    int circles = 0;
    for (int i = 0; i < count - 2; ++i) {
        for (int j = i + 1; j < count - 1; ++j) {
            for (int k = j + 2; k < count; ++k) {
                TWorldPoint c;
                float r = 0.0f;
                if (!CircleThroughPoints(points[k], points[j], points[i], c, r))
                    continue;
                sumX += c.x;
                sumY += c.y;
                sumRadius += r;
                ++circles;
            }
        }
    }
    if (circles == 0)
        return false;
    centre = TWorldPoint(float(sumX / circles), float(sumY / circles));
    radius = float(sumRadius / circles);
    return radius >= MinimumRadius && radius <= MaximumRadius;
}

bool CircleThroughPoints(const TWorldPoint &p1, const TWorldPoint &p2, const TWorldPoint &p3, TWorldPoint &centre,
                         float &radius)
{
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    const double d = x1 * (y3 - y2) + x2 * (y1 - y3) + x3 * (y2 - y1);
    const double e = y3 * (x2 - x1) + y2 * (x1 - x3) + y1 * (x3 - x2);
    // Both terms are twice the triangle's area with opposite signs, and are zero for points in a
    // line or coinciding. For (0, 0), (2, 0) and (0, 2) they are −4 and 4, which leads to centre
    // (1, 1) and radius 1.414.
    if (d == 0.0 || e == 0.0)
        return false;
    const double a = x1 * x1 + y1 * y1;
    const double b = x2 * x2 + y2 * y2;
    const double c = x3 * x3 + y3 * y3;
    centre.x = float(((y3 - y2) * a + (y1 - y3) * b + (y2 - y1) * c) / d * 0.5);
    centre.y = float(((x3 - x2) * a + (x1 - x3) * b + (x2 - x1) * c) / e * 0.5);
    radius = p1.DistanceTo(centre);
    return true;
}

void TPivotPattern::UpdateBasePosition()
{
    if (WorldModelServicesPtr)
        WorldModelServicesPtr->SendGuidelineToReceiver(m_BasePosition);
}

bool TPivotPattern::Save(const QString &file)
{
    // False therefore also means that there was nothing to write, not only that writing failed.
    if (!m_Modified)
        return false;
    MakeFileFolder(file);
    // The centre's coordinates mean nothing without the origin they are counted from, so the
    // present reference is stored with them.
    const TGPSReferenceData reference = TGPSInfoProxy().GetReferenceData();
    double east = 0.0;
    double north = 0.0;
    int zone = 0;
    TGeographicPoint(reference.Latitude, reference.Longitude, reference.Height).ToUTM(east, north, zone);
    UpdateBasePosition();

    TCheckedSettings settings(file);
    settings.setValue(CenterXKey, double(m_Center.x));
    settings.setValue(CenterYKey, double(m_Center.y));
    settings.setValue(InnerRadiusKey, double(m_InnerRadius));
    settings.setValue(ReferenceLatKey, reference.Latitude);
    settings.setValue(ReferenceLonKey, reference.Longitude);
    settings.setValue(ReferenceEastKey, east);
    settings.setValue(ReferenceNorthKey, north);
    settings.setValue(ReferenceZoneKey, zone);
    settings.setValue(CorrectionSourceKey, ConfigManager->GetParam(EParamID(CorrectionSourceParam)).toInt());
    settings.setValue(BasePositionKey, m_BasePosition);
    // Any state is written, but Load accepts only a defined pivot.
    settings.setValue(StateKey, m_State);
    // A pivot that could not be written stays modified, so that the next save tries again.
    if (!FlushSettings(settings))
        return false;
    m_Modified = false;
    return true;
}

bool TPivotPattern::SaveWithShift(const QString &file)
{
    // SetShift does not mark the pivot modified, so Save would otherwise skip it.
    m_Modified = true;
    const bool saved = Save(file);
    // The saved inner radius already contains the shift, so later shifts count from there: after
    // saving 99.5, a new shift of 0.5 gives 99.
    m_Shift = 0.0f;
    return saved;
}

bool TPivotPattern::Load(const QString &file)
{
    // Set first, so that each early exit below leaves no pivot in force.
    m_State = StateNone;
    m_Shift = 0.0f;
    m_Modified = false;
    TCheckedSettings settings(file);
    if (!settings.contains(StateKey))
        return false;

    // A refused file leaves no pivot.
    const auto refuse = [this, &file](const QString &reason) {
        m_State = StateNone;
        LogDamagedFile(file, reason);
        return false;
    };

    const int state = settings.value(StateKey).toInt();
    // Relies on StateNone being the lowest and StateDefined the highest state number.
    if (state < StateNone || state > StateDefined)
        return refuse(QStringLiteral("pivot state %1 is unknown").arg(state));
    m_State = state;
    if (m_State != StateDefined)
        return false;
    m_CorrectionSource = settings.value(CorrectionSourceKey, 0).toInt();
    m_BasePosition = settings.value(BasePositionKey, QByteArray()).toByteArray();
    double latitude = 0.0;
    double longitude = 0.0;
    const EStoredReference found = ReadStoredReference(settings, latitude, longitude);
    if (found == EStoredReference::Damaged)
        return refuse(QStringLiteral("pivot reference is no place on the earth"));
    // Without a reference the pivot cannot be placed: guidance must not go on along the
    // previous pivot's circles.
    if (found == EStoredReference::Absent) {
        m_State = StateNone;
        return false;
    }

    // Centre and radius become cell and pass numbers: values beyond the plane's bound
    // would overflow them, and the circles of a huge negative radius could not be drawn.
    double x = 0.0;
    double y = 0.0;
    double innerRadius = 0.0;
    if (!ReadStoredNumber(settings, CenterXKey, x) || !ReadStoredNumber(settings, CenterYKey, y)
        || !IsPlausiblePlaneCoordinate(x) || !IsPlausiblePlaneCoordinate(y))
        return refuse(QStringLiteral("pivot centre is missing or too far from the reference point"));
    if (!ReadStoredNumber(settings, InnerRadiusKey, innerRadius) || !IsPlausiblePlaneCoordinate(innerRadius))
        return refuse(QStringLiteral("pivot inner radius is missing or out of range"));

    // The centre was stored in the frame of the file's origin; carry it into the current one.
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    // The file holds no height, so the current reference lends its own.
    const TGeographicPoint fileOrigin(latitude, longitude, reference.height);
    const TWorldPoint centre = GeoToLocal(LocalToGeo(TWorldPoint(float(x), float(y)), fileOrigin), reference);
    // Checked again, as the distance between the two origins has been added to a centre that was
    // in range on its own.
    if (!IsPlausiblePlanePoint(centre))
        return refuse(QStringLiteral("pivot lies too far from the reference point"));
    // The width is not part of the file; it comes from the services, and is 0 without them.
    SetPattern(centre, float(innerRadius), WorldModelServicesPtr ? WorldModelServicesPtr->GetWorkingWidth() : 0.0f);
    // SetPattern has marked the pivot modified, but it has only just been read.
    m_Modified = false;
    return true;
}

bool TPivotPattern::ReadReference(QSettings &settings, double &latitude, double &longitude)
{
    return ReadStoredReference(settings, latitude, longitude) == EStoredReference::Found;
}

bool TPivotPattern::ReadReference(const QString &file, double &latitude, double &longitude)
{
    TCheckedSettings settings(file);
    return ReadReference(settings, latitude, longitude);
}

bool TPivotPattern::WriteFile(const QString &file, double latitude, double longitude, float innerRadius)
{
    TCheckedSettings settings(file);
    // The pivot itself is taken as the origin, so its centre is 0, 0. The UTM keys can be left out
    // because the latitude is looked for first.
    settings.setValue(CenterXKey, 0.0);
    settings.setValue(CenterYKey, 0.0);
    settings.setValue(InnerRadiusKey, double(innerRadius));
    settings.setValue(ReferenceLatKey, latitude);
    settings.setValue(ReferenceLonKey, longitude);
    settings.setValue(StateKey, int(StateDefined));
    return FlushSettings(settings);
}

// Puts p1 on the current pass circle in the direction of p3 and p2 one chord length further along
// the circle, on the side chosen by the heading p4. When the chord is not shorter than the radius,
// the points are left as they are. The result is 0 in either case.
int TPivotPattern::GetChordPoints(TWorldPoint &p1, TWorldPoint &p2, TWorldPoint &p3, const TWorldPoint &p4) const
{
    const float radius = GetCurrentPassRadius();
    const float chord = float(ConfigManager->GetParam(EParamID(ChordLengthParam)).toDouble()
                              + ConfigManager->GetParam(EParamID(ChordExtraParam)).toDouble());
    if (!(chord < radius))
        return 0;
    // The caller's points have their y axis the other way.
    const float heading = TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(p4.x, -p4.y)).Heading();
    // Turned in the caller's own variable, which keeps the changed sign on return.
    p3.y = -p3.y;
    const float towards = TSegment(m_Center, p3).Heading();
    p1 = TSegment::FromPointHeading(m_Center, towards, radius).End();
    // Half the angle the chord spans at the centre, in degrees: chord 20 on radius 100 gives 5.74,
    // so p2 lies 11.48 degrees from p1. With the chord below the radius the argument stays under
    // 0.5.
    const float half = float(std::asin(double(chord) / (2.0 * double(radius))) * 180.0 / 3.14159265358979323846);
    const bool clockwise = (0.0f < heading && heading < towards) || (towards + 180.0f < heading && heading <= 360.0f);
    float second = towards + (clockwise ? -2.0f * half : 2.0f * half);
    // Brings the angle back into one turn: 5 − 11.48 gives −6.48, thus 353.52.
    if (second > 360.0f)
        second -= 360.0f;
    else if (second < 0.0f)
        second += 360.0f;
    p2 = TSegment::FromPointHeading(m_Center, second, radius).End();
    p1.y = -p1.y;
    p2.y = -p2.y;
    return 0;
}

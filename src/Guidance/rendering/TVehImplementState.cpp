/*
 * Works out where the vehicle and its implements are from the receiver position, the heading and
 * the configured dimensions. UpdatePosition has to come first: it sets the reference point and the
 * axle offset from which UpdateImplementPosition derives the hitch. The chain is then placed front
 * to back, each implement point being the hitch of the next tow. The tow points of the last update
 * are kept, since a trailing tow takes its direction from them. The setters change only the
 * configuration, so stored points follow at the next update.
 */
#include "TVehImplementState.h"

#include "TConfigManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LastTowOffsetParam = 1;
constexpr int FirstTowOffsetParam = 2;
constexpr int TowCountParam = 3;
constexpr int RigidConnectionParam = 4;
constexpr int FrontImplementParam = 5;
// The per-boom parameters below lie in blocks of six, and the boom index is added to the start of
// a block. It is not checked: a boom of 6 would turn the width parameter 12 into 18, the overlap
// of boom 0.
constexpr int BoomWidthParam = 12;
constexpr int BoomOverlapParam = 18;
constexpr int BoomDepthParam = 24;
constexpr int BoomSignedDepthParam = 30;
constexpr int BoomDistanceParam = 36;
constexpr int BoomLateralParam = 42;
constexpr int ActiveBoomParam = 72;
constexpr int ReceiverTypeParam = 12570;
constexpr int AntennaLateralParam = 12916;
constexpr int VehicleTypeParam = 12917;
constexpr int WheelbaseParam = 12918;
constexpr int FrontHitchParam = 12920;
constexpr int RearHitchParam = 12923;
constexpr int AntennaForeAftParam = 12924;
constexpr int LastTowWheelsParam = 16383;
constexpr int FirstTowWheelsParam = 16384;

// Without a configuration manager the result is an invalid QVariant, which converts to 0 or false,
// so all dimensions are then 0 and the tow count is 1.
QVariant Value(int id)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

float Param(int id)
{
    return float(Value(id).toDouble());
}

bool Flag(int id)
{
    return Value(id).toBool();
}

void Write(int id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(id), value, true);
}

// The configuration allows one or two tows; anything else is held to that range so
// that the two-entry arrays are never overrun.
int TowCount()
{
    return std::clamp(Value(TowCountParam).toInt(), 1, TVehImplementState::MaxTows);
}

bool IsTowIndex(int tow)
{
    return tow >= 0 && tow < TVehImplementState::MaxTows;
}

// Steering controllers with an integrated receiver report the reference point itself.
bool ReportsReferencePoint()
{
    const int receiver = Value(ReceiverTypeParam).toInt();
    return receiver == 2 || receiver == 5;
}

// Offsets across the vehicle are applied along the negated perpendicular.
TWorldPoint Across(const TWorldPoint &heading)
{
    return heading.Perpendicular();
}

} // namespace

// The axle offset is computed first because the reference point is found by subtracting it. With
// vehicle type 0, wheelbase 3, heading (0, 1), the receiver at (0, 10) and the antenna 1 forward,
// the offset is (0, -1.5), the reference point (0, 10.5) and the axle (0, 9).
void TVehImplementState::UpdatePosition(const TWorldPoint &position, const TWorldPoint &heading)
{
    const bool reportsReference = ReportsReferencePoint();
    m_VehicleTypeOffset = ComputeVehicleTypeOffset(heading);
    m_GPSPosition = position;
    m_HeadingVector = heading;
    if (reportsReference) {
        m_ReferencePoint = position;
    } else {
        m_ReferencePoint = position - Param(AntennaForeAftParam) * heading
            + Param(AntennaLateralParam) * Across(heading) - m_VehicleTypeOffset;
    }
    const int boom = Value(ActiveBoomParam).toInt();
    m_SteerPoint = m_ReferencePoint - Param(BoomLateralParam + boom) * Across(heading);
}

// The axle point lies this far from the point the antenna offsets are measured from.
TWorldPoint TVehImplementState::ComputeVehicleTypeOffset(const TWorldPoint &heading) const
{
    // The type decides between half the wheelbase, all of it and none, measured backwards along
    // the heading.
    switch (Value(VehicleTypeParam).toInt()) {
    case 0:
    case 6:
        return heading * float(-0.5 * double(Param(WheelbaseParam)));
    case 1:
    case 3:
    case 5:
        return heading * -Param(WheelbaseParam);
    case 2:
    case 4:
    case 7:
        return TWorldPoint(0.0f, 0.0f);
    default:
        // An unknown type keeps the offset of the previous update, which still points along the
        // earlier heading.
        return m_VehicleTypeOffset;
    }
}

// Undoes the antenna terms of UpdatePosition with every sign reversed, so the two formulas must be
// changed together.
TWorldPoint TVehImplementState::GetAntennaPoint() const
{
    if (!ReportsReferencePoint())
        return m_GPSPosition;
    return m_ReferencePoint + Param(AntennaForeAftParam) * m_HeadingVector
        - Param(AntennaLateralParam) * Across(m_HeadingVector) + m_VehicleTypeOffset;
}

void TVehImplementState::UpdateImplementPosition(const TWorldPoint &heading, bool rigid, bool updateHeadings)
{
    // A single tow uses the implement's dimensions; two tows use the trailer's for the
    // first and the implement's for the second.
    const int first = TowCount() == 1 ? 1 : 0;
    const TWorldPoint hitch = Hitch(heading);
    bool headingsSet = false;
    if (Flag(FrontImplementParam)) {
        PlaceFrontImplement(hitch, heading, updateHeadings);
    } else if (rigid || Flag(RigidConnectionParam) || m_ResetPending) {
        headingsSet = PlaceRigidChain(hitch, heading, updateHeadings, first);
    } else {
        headingsSet = PlaceTrailingChain(hitch, heading, updateHeadings, first);
    }
    // Set only after the whole chain is placed. Set inside the loop, it would keep the second tow
    // from getting its first heading when updateHeadings is false.
    if (headingsSet)
        m_Initialised = true;
    // Copied after placing, since TowVector needs the points of the update before.
    for (int i = 0; i < TowCount(); ++i)
        m_PreviousTowPoints[i] = m_TowPoints[i];
    // Both requests hold for one update and are dropped even if the branch taken had no use for
    // them.
    m_ResetPending = false;
    m_ReuseTowVectors = false;
}

// Starts from the axle. In front, the wheelbase is added to reach the front hitch; at the rear,
// the hitch length alone is taken backwards.
TWorldPoint TVehImplementState::Hitch(const TWorldPoint &heading) const
{
    const TWorldPoint axle = GetAxlePoint();
    if (Flag(FrontImplementParam))
        return axle + float(double(Param(WheelbaseParam)) + double(Param(FrontHitchParam))) * heading;
    return axle - Param(RearHitchParam) * heading;
}

// A front implement is pushed along the vehicle's heading from the hitch, so no movement is needed
// to find its direction. It sets m_Initialised itself, as there is no second tow to wait for.
void TVehImplementState::PlaceFrontImplement(const TWorldPoint &hitch, const TWorldPoint &heading, bool updateHeadings)
{
    m_ImplementPoints[0] = hitch + GetImplementOffset(1) * heading;
    if (updateHeadings || !m_Initialised) {
        m_ImplementHeadings[0] = heading;
        m_Initialised = true;
    }
}

// The hitch is a copy that moves down the chain. With heading (0, 1), the hitch at (0, 0), an
// offset of 2 and a wheels offset of 1, the tow point is (0, -2) and the implement point (0, -3),
// where the next tow starts.
bool TVehImplementState::PlaceRigidChain(TWorldPoint hitch, const TWorldPoint &heading, bool updateHeadings,
                                         int first)
{
    bool headingsSet = false;
    for (int i = 0; i < TowCount(); ++i) {
        m_TowPoints[i] = hitch - GetImplementOffset(i + first) * heading;
        if (updateHeadings || !m_Initialised) {
            m_ImplementHeadings[i] = heading;
            headingsSet = true;
        }
        // Uses the stored heading, which differs from the vehicle's when headings are not being
        // updated.
        m_ImplementPoints[i] = m_TowPoints[i] - GetImplementWheelsOffset(i + first) * m_ImplementHeadings[i];
        hitch = m_ImplementPoints[i];
    }
    return headingsSet;
}

// Pulls each tow point to its offset behind the hitch, on the line from its previous place. With
// that place at (0, 0), the hitch now at (6, 8) and an offset of 5, the line is 10 long, the tow
// point becomes (3, 4) and the heading (0.6, 0.8).
bool TVehImplementState::PlaceTrailingChain(TWorldPoint hitch, const TWorldPoint &heading, bool updateHeadings,
                                            int first)
{
    bool headingsSet = false;
    for (int i = 0; i < TowCount(); ++i) {
        const float offset = GetImplementOffset(i + first);
        const TWorldPoint towVector = TowVector(i, hitch);
        const float length = std::sqrt(towVector.x * towVector.x + towVector.y * towVector.y);
        // An exact zero is tested because the other branch divides by this length. Here the
        // heading is set even when updateHeadings is false.
        if (length == 0.0f) {
            // A hitch that did not move gives no direction: the tow is placed straight
            // behind along the vehicle.
            m_TowPoints[i] = hitch - offset * heading;
            m_ImplementHeadings[i] = heading;
            headingsSet = true;
        } else {
            m_TowPoints[i] = TWorldPoint(hitch.x - offset * towVector.x / length, hitch.y - offset * towVector.y / length);
            if (updateHeadings || !m_Initialised) {
                // A tow point on the hitch itself goes where the hitch goes: the way from
                // one to the other has no direction then.
                TWorldPoint direction = offset == 0.0f ? towVector : hitch - m_TowPoints[i];
                direction.Normalize();
                m_ImplementHeadings[i] = direction;
                headingsSet = true;
            }
        }
        m_ImplementPoints[i] = m_TowPoints[i] - GetImplementWheelsOffset(i + first) * m_ImplementHeadings[i];
        hitch = m_ImplementPoints[i];
    }
    return headingsSet;
}

// The movement of the hitch since the previous update, or the stored one when the
// update is told to reuse it.
TWorldPoint TVehImplementState::TowVector(int tow, const TWorldPoint &hitch)
{
    // The vector runs from the tow's previous point to the present hitch, so it includes the tow's
    // length. When the stored one is reused, a hitch that jumps sideways shifts the tow by the
    // same amount without turning it.
    if (!m_ReuseTowVectors) {
        const TWorldPoint moved = hitch - m_PreviousTowPoints[tow];
        m_TowVectors[tow] = moved.x;
        m_TowVectors[MaxTows + tow] = moved.y;
    }
    return TWorldPoint(m_TowVectors[tow], m_TowVectors[MaxTows + tow]);
}

// Both flags are needed: the first makes the next update rigid, the second makes it set the
// headings even when called without updateHeadings.
void TVehImplementState::SetNeedsPosition()
{
    m_ResetPending = true;
    m_Initialised = false;
}

void TVehImplementState::SetReuseTowVectors(bool reuse)
{
    m_ReuseTowVectors = reuse;
}

TWorldPoint TVehImplementState::GetTowPointAt(int tow) const
{
    return IsTowIndex(tow) ? m_TowPoints[tow] : TWorldPoint();
}

TWorldPoint TVehImplementState::GetImplementPointAt(int tow) const
{
    return IsTowIndex(tow) ? m_ImplementPoints[tow] : TWorldPoint();
}

TWorldPoint TVehImplementState::GetImplementHeadingAt(int tow) const
{
    return IsTowIndex(tow) ? m_ImplementHeadings[tow] : TWorldPoint();
}

TWorldPoint TVehImplementState::GetImplementPoint() const
{
    // TowCount is at least 1 and at most MaxTows, so the index stays within the array.
    return m_ImplementPoints[TowCount() - 1];
}

TWorldPoint TVehImplementState::GetImplementHeading() const
{
    return m_ImplementHeadings[TowCount() - 1];
}

float TVehImplementState::GetImplementDimension(int boom) const
{
    return Param(BoomWidthParam + boom);
}

float TVehImplementState::GetImplementDimensionC(int boom) const
{
    return Param(BoomDepthParam + boom);
}

// The index names a set of dimensions, not a place in the chain: a single tow uses set 1.
float TVehImplementState::GetImplementOffset(int tow) const
{
    if (tow == 0)
        return Param(FirstTowOffsetParam);
    return tow == 1 ? Param(LastTowOffsetParam) : 0.0f;
}

float TVehImplementState::GetImplementWheelsOffset(int tow) const
{
    if (tow == 0)
        return Param(FirstTowWheelsParam);
    return tow == 1 ? Param(LastTowWheelsParam) : 0.0f;
}

float TVehImplementState::GetWorkingWidth() const
{
    const int boom = Value(ActiveBoomParam).toInt();
    // A width of 12 with an overlap of 0.5 gives 11.5.
    return float(double(Param(BoomWidthParam + boom)) - double(Param(BoomOverlapParam + boom)));
}

TWorldPoint TVehImplementState::GetLateralPoint(int boom) const
{
    const float distance = Param(BoomDistanceParam + boom);
    return TWorldPoint(Flag(FrontImplementParam) ? -distance : distance, Param(BoomLateralParam + boom));
}

// With the implement at (0, 0), heading (0, 1), distance 2 and lateral offset 1, the result is
// (-1, -2). For a front implement the negated distance turns the step back into a step ahead and
// gives (-1, 2).
TWorldPoint TVehImplementState::GetSectionPoint(int boom) const
{
    const TWorldPoint lateral = GetLateralPoint(boom);
    const TWorldPoint direction = GetImplementHeading();
    return GetImplementPoint() - lateral.x * direction + lateral.y * TWorldPoint(-direction.y, direction.x);
}

void TVehImplementState::SetNumberOfTows(int tows)
{
    // Written as given and limited only when read: 3 works as 2 tows, 0 as one.
    Write(TowCountParam, tows);
}

void TVehImplementState::SetBoomDepth(int boom, float depth)
{
    // The magnitude and the signed depth are separate parameters and must be written together:
    // -0.4 is stored as 0.4 and -0.4. GetImplementDimensionC reads the magnitude.
    Write(BoomDepthParam + boom, double(std::fabs(depth)));
    Write(BoomSignedDepthParam + boom, double(depth));
}

void TVehImplementState::SetLateralPoint(int boom, const TWorldPoint &point)
{
    // Reverses the sign change of GetLateralPoint, so a point read there can be written back
    // unchanged as long as the front-implement setting stays the same.
    Write(BoomDistanceParam + boom, double(Flag(FrontImplementParam) ? -point.x : point.x));
    Write(BoomLateralParam + boom, double(point.y));
}

void TVehImplementState::SetImplementOffset(int tow, float offset)
{
    // An index other than 0 or 1 writes nothing, matching the getter, which answers 0 for it.
    if (tow == 0)
        Write(FirstTowOffsetParam, double(offset));
    else if (tow == 1)
        Write(LastTowOffsetParam, double(offset));
}

void TVehImplementState::SetImplementWheelsOffset(int tow, float offset)
{
    if (tow == 0)
        Write(FirstTowWheelsParam, double(offset));
    else if (tow == 1)
        Write(LastTowWheelsParam, double(offset));
}

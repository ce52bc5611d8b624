/*
 * Compares implement descriptions and writes the parameter defaults that follow from an
 * implement's type, its ISOBUS function or its ISO NAME. The Apply and Set functions work on
 * whatever parameter set they are given and leave the parameters they do not name as they were.
 */
#include "TImplementInfo.h"

#include "FeatureQueries.h"

#include <iterator>

namespace {

// Parameters of the implement profile written here.
constexpr EParamID HitchPointParam = EParamID(3);
constexpr EParamID RigidParam = EParamID(4);
constexpr EParamID FrontParam = EParamID(5);
constexpr EParamID ControllerTypeParam = EParamID(6565);
constexpr EParamID ISONameParam = EParamID(6566);
constexpr EParamID ISONameMaskParam = EParamID(6567);
constexpr EParamID ECUPropertyParam = EParamID(6580);
constexpr EParamID ISOFunctionModeParam = EParamID(9131);

constexpr EFeature ISOFunctionModeFeature = EFeature(72);

// One row of defaults; the order of the rows is the type number, so a new type goes at the end.
struct TTypeDefaults
{
    bool front;
    bool rigid;
    int hitchPoint;
};

// Indexed by implement type.
constexpr TTypeDefaults TypeDefaults[] = {
    {false, true, 1},  // Rigid
    {false, false, 2}, // Double Pivot
    {false, false, 1}, // Pivot
    {true, false, 1},  // Front
    {false, true, 1},  // SP Sprayer
};

// Registered once, before the first info is wrapped in a variant or queued.
const int ImplementInfoTypeId = qRegisterMetaType<TImplementInfo>("TImplementInfo");
// The constants exist for their initialisers, which register the types during static
// initialisation.
const int ImplementInfoListTypeId = qRegisterMetaType<QList<TImplementInfo>>("QList<TImplementInfo>");

} // namespace

TImplementInfo::TImplementInfo() = default;

TImplementInfo::TImplementInfo(const TImplementInfo &other) = default;

TImplementInfo &TImplementInfo::operator=(const TImplementInfo &other) = default;

TImplementInfo::~TImplementInfo() = default;

// Ordering goes by name and equality by path, so two profiles of the same name in different files
// are neither less than one another nor equal.
bool TImplementInfo::operator<(const TImplementInfo &other) const
{
    return QString::localeAwareCompare(m_name, other.m_name) < 0;
}

bool TImplementInfo::operator==(const TImplementInfo &other) const
{
    // Two infos that both have no path yet compare equal, whatever their names.
    return m_implementProfilePath == other.m_implementProfilePath;
}

bool TImplementInfo::operator!=(const TImplementInfo &other) const
{
    return !(*this == other);
}

void ApplyImplementTypeDefaults(TBaseParamGetter &params, unsigned int implementType)
{
    // Unsigned, so a -1 passed in arrives as a huge number and is turned away here as well.
    if (implementType >= std::size(TypeDefaults))
        return;
    const TTypeDefaults &defaults = TypeDefaults[implementType];
    // Type 1 writes front false, rigid false and hitch point 2.
    params.SetParam(FrontParam, defaults.front);
    params.SetParam(RigidParam, defaults.rigid);
    params.SetParam(HitchPointParam, defaults.hitchPoint);
}

void ApplyISOFunctionDefaults(TBaseParamGetter &params, int isoFunction)
{
    switch (isoFunction) {
    case 1:
        // The mode is written either way, 1 with the feature and 2 without it, so an earlier value
        // does not survive.
        params.SetParam(ISOFunctionModeParam, IsFeatureEnabled(ISOFunctionModeFeature) ? 1 : 2);
        break;
    case 6:
        params.SetParam(ControllerTypeParam, 17);
        params.SetParam(ECUPropertyParam, 0);
        break;
    default:
        break;
    }
}

void SetISONameParams(TBaseParamGetter &params, quint64 isoName, quint64 mask)
{
    // Held as quint64, since a NAME uses all 64 bits and its top bit may be set.
    params.SetParam(ISONameParam, QVariant::fromValue<quint64>(isoName));
    // A NAME of 0 is still written, which clears the old one, but the mask then keeps its former
    // value.
    if (isoName != 0)
        params.SetParam(ISONameMaskParam, QVariant::fromValue<quint64>(mask));
}

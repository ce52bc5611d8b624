/*
 * Turns an ISOBUS NAME and address into rows of label and text for display. Groups are numbered,
 * and the tables here give the labels for those with fixed rows. MakeIsoNameGroup builds rows with
 * labels and empty values, while FillIsoNameGroup writes the values of the NAME group and leaves
 * labels alone. Setting the name or the address refills group 0 from both.
 */
#include "IsoNameDetails.h"

#include "Binary_message.h"
#include "JIN_rawname_friendly.h"

#include <QObject>

#include <iterator>

namespace {

// The order must match the values array in FillIsoNameGroup, since rows are paired by index alone.
// QT_TR_NOOP merely marks the texts; GetIsoNameGroupLabel translates them when called.
const char *const NameLabels[] = {
    QT_TR_NOOP("Self Configurable"), QT_TR_NOOP("Industry Group"),    QT_TR_NOOP("Device Class"),
    QT_TR_NOOP("Device Class Instance"), QT_TR_NOOP("Function"),      QT_TR_NOOP("Function Instance"),
    QT_TR_NOOP("ECU Instance"),      QT_TR_NOOP("Manufacturer"),      QT_TR_NOOP("Identity Number"),
    QT_TR_NOOP("Address"),
};
const char *const ComplianceLabels[] = {
    QT_TR_NOOP("Year"),   QT_TR_NOOP("Cert. Revision"), QT_TR_NOOP("Cert. #"),
    QT_TR_NOOP("Lab ID"), QT_TR_NOOP("Lab Type"),       QT_TR_NOOP("Protocol Revision"),
};
const char *const ProductLabels[] = {
    QT_TR_NOOP("Code"),
    QT_TR_NOOP("Brand"),
    QT_TR_NOOP("Model"),
};
const char *const HardwareLabels[] = {
    QT_TR_NOOP("Part #"), QT_TR_NOOP("Serial #"),     QT_TR_NOOP("Location"),
    QT_TR_NOOP("Type"),   QT_TR_NOOP("Manufacturer"), QT_TR_NOOP("Version"),
};

struct SGroupLabels
{
    const char *const *labels;
    int rows;
};

// The group number is the index, and each row count must equal the length of its label array,
// because the bounds check in GetIsoNameGroupLabel relies on it.
const SGroupLabels GroupLabels[] = {
    {NameLabels, 10},
    {ComplianceLabels, 6},
    {ProductLabels, 3},
    {HardwareLabels, 6},
};
constexpr int SoftwareGroup = 4;
constexpr int NameGroupRows = 10;

QByteArray Bytes(const JIN_name::RAWNAME &name)
{
    return QByteArray(reinterpret_cast<const char *>(name.data()), 8);
}

QString FriendlyText(const JIN_name::RAWNAME &name, JIN_rawname_friendly::Field field)
{
    // Names, not numbers: no label, decimal codes where the stack knows no name.
    return JIN_rawname_friendly::translate_context(RawnameToUInt64(name), field, false, false, QString(), false);
}

} // namespace

IsoNameDetails::IsoNameDetails()
    : m_groups(GroupCount)
{
}

IsoNameDetails::IsoNameDetails(quint64 name, quint8 address)
    : m_groups(GroupCount)
{
    SetName(name);
    SetAddress(address);
}

void IsoNameDetails::SetName(quint64 name)
{
    m_name = JIN_name::RAWNAME(name);
    FillIsoNameGroup(m_groups[0], *this);
}

void IsoNameDetails::SetAddress(quint8 address)
{
    m_address = address;
    FillIsoNameGroup(m_groups[0], *this);
}

const IsoNameGroup &IsoNameDetails::Group(int n) const
{
    // Static, so that the reference returned for an index out of range outlives the call.
    static const IsoNameGroup None;
    return n >= 0 && n < GroupCount ? m_groups.at(n) : None;
}

void IsoNameDetails::SetGroup(int n, const IsoNameGroup &group)
{
    // An index out of range is ignored. A group 0 stored here keeps its labels, but its values are
    // overwritten by the next SetName or SetAddress.
    if (n >= 0 && n < GroupCount)
        m_groups[n] = group;
}

int GetIsoNameGroupRowCount(int group)
{
    if (group >= 0 && group < int(std::size(GroupLabels)))
        return GroupLabels[group].rows;
    // -1 marks a group without a fixed row count, 0 an unknown one. Callers must allow for the
    // negative: here it makes every label empty and MakeIsoNameGroup return no rows.
    return group == SoftwareGroup ? -1 : 0;
}

QString GetIsoNameGroupLabel(int group, int row)
{
    if (row < 0 || row >= GetIsoNameGroupRowCount(group))
        return QString();
    return QObject::tr(GroupLabels[group].labels[row]);
}

IsoNameGroup MakeIsoNameGroup(int group)
{
    IsoNameGroup rows;
    const int count = GetIsoNameGroupRowCount(group);
    for (int row = 0; row < count; ++row)
        rows.append({GetIsoNameGroupLabel(group, row), QString()});
    return rows;
}

void FillIsoNameGroup(IsoNameGroup &group, const IsoNameDetails &details)
{
    const JIN_name::RAWNAME &name = details.Name();
    const QByteArray bytes = Bytes(name);
    // Takes byte, lowest bit and width. With byte 4 equal to 0x2B, the function instance (bits 3
    // to 7) is 5 and the ECU instance (bits 0 to 2) is 3.
    const auto number = [&bytes](int byte, int bit, int width) {
        return QString::number(Binary_message::get_bits_lsb(bytes, byte, bit, width));
    };
    // Guarantees the ten rows written below, whatever was passed in; rows added by this have an
    // empty label.
    group.resize(NameGroupRows);
    const QString values[NameGroupRows] = {
        Binary_message::get_bits_lsb(bytes, 7, 7, 1) ? QObject::tr("Yes") : QObject::tr("No"),
        RawnameIndustryGroupText(name),
        RawnameDeviceClassText(name),
        number(7, 0, 4),
        RawnameFunctionText(name),
        number(4, 3, 5),
        number(4, 0, 3),
        RawnameManufacturerText(name),
        number(0, 0, 21),
        QStringLiteral("0x") + QString::number(details.Address(), 16),
    };
    for (int row = 0; row < NameGroupRows; ++row)
        group[row].second = values[row];
}

QString RawnameManufacturerText(const JIN_name::RAWNAME &name)
{
    return FriendlyText(name, JIN_rawname_friendly::Manufacturer_code);
}

QString RawnameIndustryGroupText(const JIN_name::RAWNAME &name)
{
    return FriendlyText(name, JIN_rawname_friendly::Industry_group);
}

QString RawnameDeviceClassText(const JIN_name::RAWNAME &name)
{
    return FriendlyText(name, JIN_rawname_friendly::Device_class);
}

// The whole NAME goes to the lookup, since in ISO 11783 the meaning of a function code can depend
// on industry group and device class.
QString RawnameFunctionText(const JIN_name::RAWNAME &name)
{
    return FriendlyText(name, JIN_rawname_friendly::Function);
}

// Byte 0 becomes the most significant, the same reading SummariseEcu uses for its name.
quint64 RawnameToUInt64(const JIN_name::RAWNAME &name)
{
    return Binary_message::get_uint64_be(Bytes(name), 0);
}

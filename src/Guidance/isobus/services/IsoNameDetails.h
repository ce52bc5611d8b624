#ifndef ISONAMEDETAILS_H
#define ISONAMEDETAILS_H

#include "JIN_name.h"

#include <QPair>
#include <QString>
#include <QVector>

// One block of label/value rows shown for a control function.
using IsoNameGroup = QVector<QPair<QString, QString>>;

// What the console knows of one control function on the ISOBUS: its NAME, the address
// it claimed and five display groups: 0 NAME and address (values only; the screens take
// the labels from GetIsoNameGroupLabel), 1 compliance certification, 2 product
// identification, 3 ECU (hardware) identification, 4 software identification (one row
// per reported identification). Copies share their groups until one is written.
class IsoNameDetails
{
public:
    static constexpr int GroupCount = 5;

    // NAME 0, address 0, five empty groups.
    IsoNameDetails();
    // name is the NAME's integer form (first transmitted byte most significant).
    IsoNameDetails(quint64 name, quint8 address);

    // Both refill group 0 and leave the other groups alone.
    void SetName(quint64 name);
    void SetAddress(quint8 address);

    const JIN_name::RAWNAME &Name() const { return m_name; }
    quint8 Address() const { return m_address; }
    // n is 0 to 4; any other n reads an empty group.
    const IsoNameGroup &Group(int n) const;
    void SetGroup(int n, const IsoNameGroup &group);

private:
    JIN_name::RAWNAME m_name;
    quint8 m_address = 0;
    QVector<IsoNameGroup> m_groups;
};

// 10, 6, 3, 6 rows for groups 0 to 3; -1 for group 4, which has no fixed rows; 0 for any
// other group.
int GetIsoNameGroupRowCount(int group);
// The translated label of the row; empty outside the group's fixed rows.
QString GetIsoNameGroupLabel(int group, int row);
// The group's fixed rows with their labels and empty values.
IsoNameGroup MakeIsoNameGroup(int group);
// Makes group the ten rows of the record's NAME fields and address.
void FillIsoNameGroup(IsoNameGroup &group, const IsoNameDetails &details);

// The stack's operator texts of the coded NAME fields.
QString RawnameManufacturerText(const JIN_name::RAWNAME &name);
QString RawnameIndustryGroupText(const JIN_name::RAWNAME &name);
QString RawnameDeviceClassText(const JIN_name::RAWNAME &name);
QString RawnameFunctionText(const JIN_name::RAWNAME &name);
// The integer form: the first transmitted byte is the most significant.
quint64 RawnameToUInt64(const JIN_name::RAWNAME &name);

#endif

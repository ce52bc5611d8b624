/*
 * Splits a position string at its commas, after dropping the braces, and has the two angles parse
 * their own fields. Another tag or fewer than four fields leaves the position invalid.
 */
#include "TDmsPosition.h"

#include <QList>

TDmsPosition::TDmsPosition(const QByteArray &text)
{
    QByteArray bare = text;
    bare.replace('{', QByteArray()).replace('}', QByteArray());
    const QList<QByteArray> fields = bare.split(',');
    if (fields.size() < 4 || fields.at(0).toUpper() != "W84")
        return;
    m_Latitude.Parse(fields.at(1));
    m_Longitude.Parse(fields.at(2));
    m_Height = fields.at(3);
    // The height has no say in validity; its text is not checked.
    m_Valid = m_Latitude.IsValid() && m_Longitude.IsValid();
}

bool operator==(const TDmsPosition &a, const TDmsPosition &b)
{
    return a.IsValid() && b.IsValid() && a.Latitude() == b.Latitude()
           && a.Longitude() == b.Longitude() && a.Height() == b.Height();
}

bool operator!=(const TDmsPosition &a, const TDmsPosition &b)
{
    return !(a == b);
}

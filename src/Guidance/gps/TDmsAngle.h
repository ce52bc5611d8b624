#ifndef TDMSANGLE_H
#define TDMSANGLE_H

#include <QByteArray>

// One angle of a position string such as "N51D30M12.3456S", held as its texts. The
// numbers are never converted: two angles are the same when their texts are.
class TDmsAngle
{
public:
    TDmsAngle() = default;

    // Reads hemisphere, degrees, minutes and the optional seconds; the angle is valid only
    // when the text has a hemisphere letter and both the 'D' and the 'M'.
    void Parse(const QByteArray &text);

    char Hemisphere() const { return m_Hemisphere; }
    const QByteArray &Degrees() const { return m_Degrees; }
    const QByteArray &Minutes() const { return m_Minutes; }
    const QByteArray &Seconds() const { return m_Seconds; }
    bool IsValid() const { return m_Valid; }

private:
    char m_Hemisphere = '\0';
    QByteArray m_Degrees;
    QByteArray m_Minutes;
    QByteArray m_Seconds;
    bool m_Valid = false;
};

// Equal when both are valid and all four texts agree; an invalid angle equals nothing,
// not even itself.
bool operator==(const TDmsAngle &a, const TDmsAngle &b);
bool operator!=(const TDmsAngle &a, const TDmsAngle &b);

#endif

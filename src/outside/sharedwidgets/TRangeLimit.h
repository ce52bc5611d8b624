#ifndef TRANGELIMIT_H
#define TRANGELIMIT_H

#include <QString>

// A named range of values; the default one is not valid. A value type.
class TRangeLimit
{
public:
    TRangeLimit() = default;
    TRangeLimit(const QString &name, double minimum, double maximum);

    bool IsValid() const { return m_Valid; }
    QString GetName() const { return m_Name; }
    double GetMinimum() const { return m_Minimum; }
    double GetMaximum() const { return m_Maximum; }

    bool operator==(const TRangeLimit &other) const;

private:
    QString m_Name;
    double m_Minimum = 0.0;
    double m_Maximum = 0.0;
    bool m_Valid = false;
};

#endif

#ifndef PERFORMANCETESTVALUES_H
#define PERFORMANCETESTVALUES_H

#include <QString>

// A result no sample has set yet: every measured value is smaller.
constexpr double Unset = 1.7e38;

// A measured value as the report and the log write it.
inline QString Number(double value)
{
    return QString::number(value, 'f', 3);
}

#endif

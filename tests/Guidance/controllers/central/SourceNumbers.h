#ifndef SOURCENUMBERS_H
#define SOURCENUMBERS_H

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// The numbers the console's sources hand to its parameter store and its alarms, however
// they are spelled: a literal, a named constant (constexpr, const, an enumerator, a macro,
// of the file or of a header it includes), an expression of those, a field of a table's
// rows, or an argument of a function that passes it on to one of those places. What the
// registry's tests hold against the registry.
namespace SourceNumbers {

enum class EKind
{
    // A parameter the console reads or writes.
    Parameter,
    // The number of an alarm made (its id and its on/off switch).
    Alarm,
    // An alarm's switch in a setup page's list of alarms.
    AlarmSwitch,
};

struct SUse
{
    EKind kind;
    // The number, or for an indexed use ("First + boom") the number it starts from.
    long number;
    bool indexed;
    // The constant it was named by, empty for a literal.
    QString name;
    // Where: file and offset of the place that hands it on.
    QString file;
    int offset;
};

// The sources: file name to text.
using SSources = QMap<QString, QString>;

SSources ReadTree(const QString &root);

// Every use of the sources that could be resolved to a number.
std::vector<SUse> Uses(const SSources &sources);

} // namespace SourceNumbers

#endif

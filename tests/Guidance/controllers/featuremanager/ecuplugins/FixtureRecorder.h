#ifndef FIXTURERECORDER_H
#define FIXTURERECORDER_H

#include <QString>
#include <QStringList>

// What the implement-logic fixtures share with the tests that load them: each fixture
// records its entry calls, one text per call, "Name(argument, argument, ...)", with
// objects given by their address and out arguments as "out" or "null".

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

// The calls of the fixture library this is compiled into, oldest first. Resolved by
// the tests as "FixtureCalls" from the loaded library.
FIXTURE_EXPORT QStringList *FixtureCalls();
using TFixtureCalls = QStringList *(*)();

// An address as the records show it.
inline QString FixturePointer(const void *pointer)
{
    return pointer ? QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(pointer), 16)
                   : QStringLiteral("null");
}

inline QString FixtureOut(const void *slot)
{
    return slot ? QStringLiteral("out") : QStringLiteral("null");
}

// Adds a call to the record, and appends it as a line to the file that the environment
// variable AGTERM_ECU_FIXTURE_LOG names, so that a test can follow a program of its own.
void FixtureRecord(const QString &call);

template <typename... Arguments>
void FixtureRecordCall(const char *name, const Arguments &...arguments)
{
    QStringList texts;
    (texts.append(arguments), ...);
    FixtureRecord(QString::fromLatin1(name) + QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

#endif

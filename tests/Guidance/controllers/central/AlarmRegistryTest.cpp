#include "ParameterRegistry.h"
#include "SourceNumbers.h"

#include "TestPaths.h"

#include <QFileInfo>
#include <QMap>
#include <QMultiMap>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ParameterRegistry;
using SourceNumbers::EKind;
using SourceNumbers::SUse;

const SAlarm *Registered(long number)
{
    const auto found =
        std::find_if(std::begin(Alarms), std::end(Alarms), [&](const SAlarm &alarm) { return alarm.number == number; });
    return found == std::end(Alarms) ? nullptr : found;
}

QString Where(const SUse &use)
{
    return QStringLiteral("%1 (%2 at %3)").arg(use.number).arg(QFileInfo(use.file).fileName()).arg(use.offset);
}

// The faults of the alarms the sources make and list against the registry: a number no
// alarm of the registry has, or one alarm's number made in two places.
std::vector<QString> AlarmFaults(const std::vector<SUse> &uses)
{
    std::vector<QString> faults;
    QMultiMap<long, const SUse *> madeAt;
    for (const SUse &use : uses) {
        // A negative number is no alarm's: a page's "none".
        if (use.kind == EKind::Parameter || use.number < 0)
            continue;
        const SAlarm *alarm = Registered(use.number);
        if (!alarm) {
            faults.push_back(QStringLiteral("alarm %1%2 is not in the registry")
                                 .arg(use.indexed ? QStringLiteral("numbered from ") : QString(), Where(use)));
            continue;
        }
        // Alarms numbered on from a first (a port's, a channel's) are made in one place.
        if (use.kind != EKind::Alarm || use.indexed)
            continue;
        const QList<const SUse *> others = madeAt.values(use.number);
        const bool here = std::any_of(others.begin(), others.end(), [&](const SUse *other) {
            return other->file == use.file && other->offset == use.offset;
        });
        if (here)
            continue;
        if (others.size() >= alarm->places)
            faults.push_back(QStringLiteral("alarm %1 is made again at %2").arg(Where(*others.first()), Where(use)));
        madeAt.insert(use.number, &use);
    }
    return faults;
}

} // namespace

// Each alarm of the registry has a number, and a switch, of its own.
TEST(AlarmRegistry, NoTwoAlarmsShareANumber)
{
    std::vector<int> numbers;
    for (const SAlarm &alarm : Alarms)
        numbers.push_back(alarm.number);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    EXPECT_EQ(BusLinkAlarmNumber == 13371, false) << "the correction Fallback alarm's number";
}

// Every alarm the console makes, and every switch its setup pages list, is an alarm of the
// registry, and each is made in one place only: an alarm made with another's number is
// switched off, shown and cleared with it.
TEST(AlarmRegistry, EveryAlarmMadeOrListedIsRegisteredAndMadeOnce)
{
    const std::vector<SUse> uses =
        SourceNumbers::Uses(SourceNumbers::ReadTree(QString::fromLocal8Bit(TestSupport::TestPath("SourceTree"))));
    const auto made = std::count_if(uses.begin(), uses.end(), [](const SUse &use) { return use.kind == EKind::Alarm; });
    ASSERT_GT(made, 30) << "the alarms were not found";
    for (const QString &fault : AlarmFaults(uses))
        ADD_FAILURE() << fault.toStdString();
    for (const SAlarm &alarm : Alarms) {
        const bool used = std::any_of(uses.begin(), uses.end(), [&](const SUse &use) {
            return use.kind != EKind::Parameter && use.number == alarm.number;
        });
        EXPECT_TRUE(used) << alarm.number << " " << alarm.alarm << " is made and listed nowhere";
    }
}

// The check on fixtures of the fault it is there for: the bus alarm made with the number of
// the Fallback alarm, by a named constant and through a helper, beside an alarm whose
// number is its own and one made for several channels in one place.
TEST(AlarmRegistry, AnAlarmMadeWithAnothersNumberIsTold)
{
    SourceNumbers::SSources sources;
    sources.insert(QStringLiteral("gps.cpp"), QStringLiteral("constexpr int FallbackAlarmId = 13371;\n"
                                                             "void G() { new TAlarm(FallbackAlarmId, QString()); }\n"));
    sources.insert(QStringLiteral("lost.cpp"), QStringLiteral("void L() { new TAlarm(13021, QString()); }\n"
                                                              "void C(int c) { new TControllerAlarm(c, 13359); }\n"));
    sources.insert(QStringLiteral("bus.cpp"),
                   QStringLiteral("constexpr int BusLinkAlarmId = 13371;\n"
                                  "TAlarm *Make(int id) { return new TAlarm(id, QString()); }\n"
                                  "void B() { Make(BusLinkAlarmId); }\n"));
    const std::vector<QString> faults = AlarmFaults(SourceNumbers::Uses(sources));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("alarm 13371 ("))) << faults[0].toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("is made again"))) << faults[0].toStdString();
}

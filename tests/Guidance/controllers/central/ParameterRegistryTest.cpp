#include "ParameterRegistry.h"
#include "SourceNumbers.h"

#include "TestPaths.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ParameterRegistry;

// One number a source names as a parameter, with the name it defines, if any.
struct SNamed
{
    int number;
    QString name;
    QString where;
};

// Every number the sources hand to the parameter store or to an alarm, however spelled,
// with the constant or table field that names it, if any.
std::vector<SNamed> NamedNumbers(const SourceNumbers::SSources &sources)
{
    std::vector<SNamed> numbers;
    for (const SourceNumbers::SUse &use : SourceNumbers::Uses(sources)) {
        if (use.kind == SourceNumbers::EKind::Parameter)
            numbers.push_back({int(use.number), use.indexed ? QString() : use.name, use.file});
    }
    return numbers;
}

// The range whose numbers past its first hold number; null for none.
const SRange *RangeHolding(const std::vector<SRange> &ranges, int number)
{
    for (const SRange &range : ranges) {
        if (number > range.first && number < range.first + range.count)
            return &range;
    }
    return nullptr;
}

bool IsNamedElement(const SNamed &named)
{
    return std::any_of(std::begin(NamedElements), std::end(NamedElements), [&](const SElement &element) {
        return element.number == named.number && named.name == QLatin1String(element.name);
    });
}

// What the sources name against the registry: a constant of its own inside another
// state's range is the fault of a state written over a path's, boom's or channel's value.
std::vector<QString> Trespasses(const std::vector<SRange> &ranges, const std::vector<SNamed> &numbers)
{
    std::vector<QString> found;
    for (const SNamed &named : numbers) {
        const SRange *range = RangeHolding(ranges, named.number);
        if (range && !named.name.isEmpty() && !IsNamedElement(named))
            found.push_back(QStringLiteral("%1 = %2 (%3) inside \"%4\"")
                                .arg(named.name)
                                .arg(named.number)
                                .arg(named.where)
                                .arg(QLatin1String(range->state)));
    }
    return found;
}

} // namespace

// No two states share a number: the ranges lie apart, the console's own numbers lie in
// its own range and outside every other, one state each.
TEST(ParameterRegistry, TheRangesAndTheConsolesOwnNumbersLieApart)
{
    std::vector<SRange> ranges(std::begin(Ranges), std::end(Ranges));
    std::sort(ranges.begin(), ranges.end(), [](const SRange &a, const SRange &b) { return a.first < b.first; });
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) {
        EXPECT_GT(ranges[i].count, 0) << ranges[i].state;
        EXPECT_LE(ranges[i].first + ranges[i].count, ranges[i + 1].first)
            << ranges[i].state << " reaches into " << ranges[i + 1].state;
    }
    for (const SRange &range : ranges)
        EXPECT_TRUE(range.first + range.count <= OwnFirst || range.first >= OwnFirst + OwnCount) << range.state;
    std::vector<int> own;
    for (const SOwn &state : Own) {
        EXPECT_GE(state.number, OwnFirst) << state.state;
        EXPECT_LT(state.number, OwnFirst + OwnCount) << state.state;
        own.push_back(state.number);
    }
    std::sort(own.begin(), own.end());
    EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end()) << "two of the console's own states share a number";
}

// Every number the console's sources name is held against the ranges, and the console's
// own range against them: nothing else takes one of its numbers.
TEST(ParameterRegistry, NoSourceNamesAStateInsideAnotherStatesRange)
{
    const std::vector<SNamed> numbers =
        NamedNumbers(SourceNumbers::ReadTree(QString::fromLocal8Bit(TestSupport::TestPath("SourceTree"))));
    ASSERT_GT(numbers.size(), 100u) << "the sources were not found";
    const std::vector<SRange> ranges(std::begin(Ranges), std::end(Ranges));
    for (const QString &fault : Trespasses(ranges, numbers))
        ADD_FAILURE() << fault.toStdString();
    for (const SNamed &named : numbers) {
        const bool own = std::any_of(std::begin(Own), std::end(Own), [&](const SOwn &state) { return state.number == named.number; });
        EXPECT_TRUE(own || named.number < OwnFirst || named.number >= OwnFirst + OwnCount)
            << named.number << " in " << named.where.toStdString() << " is in the console's own range unlisted";
    }
}

// The check itself, on a fixture of the fault it is there for: a state numbered as the
// worked area of the sixth coverage path, beside the values of the range named as such.
TEST(ParameterRegistry, AStateNumberedInsideARangeIsTold)
{
    const std::vector<SRange> ranges {{13785, 6, "worked area, per coverage path"}, {6843, 9, "channel's boom"}};
    const std::vector<SNamed> numbers {
        {13785, QStringLiteral("WorkedAreaParam"), QStringLiteral("a.cpp")},
        {13788, QString(), QStringLiteral("b.cpp")},
        {13790, QStringLiteral("DrivingDirectionParam"), QStringLiteral("c.cpp")},
        {13791, QStringLiteral("StartTimeParam"), QStringLiteral("d.cpp")},
        {6851, QStringLiteral("DrillControlBoomParam"), QStringLiteral("e.cpp")},
        {6850, QStringLiteral("OtherParam"), QStringLiteral("f.cpp")},
    };
    const std::vector<QString> found = Trespasses(ranges, numbers);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("DrivingDirectionParam = 13790"))) << found[0].toStdString();
    EXPECT_TRUE(found[1].startsWith(QStringLiteral("OtherParam = 6850"))) << found[1].toStdString();
}

// The check sees a state numbered inside another's range however the number is spelled:
// each fixture names the sixth coverage path's worked area (13790) as a state of its own,
// one spelling each, beside an indexed use and a literal element of the range that are fine.
TEST(ParameterRegistry, EverySpellingOfANumberIsSeen)
{
    const QString fine = QStringLiteral(
        "constexpr int WorkedArea = 13785;\n"
        "void Areas(int path) { ConsoleParam(EParamID(WorkedArea + path)); ConsoleParam(EParamID(13788)); }\n");
    const struct
    {
        const char *spelling;
        QMap<QString, QString> files;
    } cases[] = {
        {"a constant of the enumeration", {{"a.cpp", "constexpr EParamID X = EParamID(13790);\nvoid F() { ConsoleParam(X); }"}}},
        {"a named integer", {{"a.cpp", "constexpr int X = 13790;\nvoid F() { ConsoleParam(EParamID(X)); }"}}},
        {"a static member", {{"a.h", "class A { static constexpr int X = 0x35DE; };"},
                             {"a.cpp", "#include \"a.h\"\nvoid A::F() { ConsoleSetParam(A::X, 1); }"}}},
        {"a constant of a header", {{"n.h", "constexpr int X = 13790;"},
                                    {"a.cpp", "#include \"n.h\"\nvoid F() { ConsoleParam(static_cast<EParamID>(X)); }"}}},
        {"an expression", {{"a.cpp", "constexpr int Base = 13785;\nconstexpr int X = Base + 5;\nvoid F() { ConsoleParam(X); }"}}},
        {"an enumerator counted on", {{"a.cpp", "enum E { A = 13789, X };\nvoid F() { ConsoleParam(int(X)); }"}}},
        {"a macro", {{"a.cpp", "#define X 13790\nvoid F() { ConsoleSetParam(EParamID(X), 2); }"}}},
        {"a table's field", {{"a.cpp", "struct SRow { const char *text; int id; };\n"
                                       "const SRow Rows[] = {{\"a\", 13000}, {\"b\", 13790}};\n"
                                       "void F() { for (const SRow &row : Rows) ConsoleParam(EParamID(row.id)); }"}}},
        {"an anonymous table's field", {{"a.cpp", "const struct { int id; } Rows[] = {{13790}};\n"
                                                  "void F() { for (const auto &row : Rows) ConsoleParam(row.id); }"}}},
        {"an argument handed on", {{"a.cpp", "constexpr int X = 13790;\nQVariant Read(bool on, int id) { return "
                                             "ConfigManager->GetParam(EParamID(id)); }\nvoid F() { Read(true, X); }"}}},
        {"an alarm's number", {{"a.cpp", "constexpr int X = 13790;\nvoid F() { new TAlarm(X, QString(), 1, 1); }"}}},
        {"an alarm's number handed on", {{"a.cpp", "constexpr int X = 13790;\nTAlarm *Make(int id) { return new "
                                                   "TAlarm(id, QString()); }\nvoid F() { Make(X); }"}}},
    };
    const std::vector<SRange> ranges {{13785, 6, "worked area, per coverage path"}};
    {
        SourceNumbers::SSources sources;
        sources.insert(QStringLiteral("fine.cpp"), fine);
        EXPECT_TRUE(Trespasses(ranges, NamedNumbers(sources)).empty());
        EXPECT_EQ(NamedNumbers(sources).size(), 2u);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spelling);
        SourceNumbers::SSources sources;
        sources.insert(QStringLiteral("fine.cpp"), fine);
        for (auto file = c.files.cbegin(); file != c.files.cend(); ++file)
            sources.insert(file.key(), file.value());
        const std::vector<QString> found = Trespasses(ranges, NamedNumbers(sources));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(found[0].contains(QStringLiteral(" = 13790 "))) << found[0].toStdString();
    }
}

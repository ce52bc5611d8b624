#include "TUnitAbbreviations.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

// The unit abbreviations and the months' names are the process's once a test has filled
// them (TUnitAbbreviations::Initialize), and a figure then comes with its unit: each test,
// and each suite, gives back those it found, so that the next one in the same process
// sees what it would see alone.
namespace {

struct SUnitTexts
{
    QString units[TUnitAbbreviations::UnitCount];
    QString months[std::size(TUnitAbbreviations::Months)];

    void Take()
    {
        std::copy(std::begin(TUnitAbbreviations::UnitAbbreviations), std::end(TUnitAbbreviations::UnitAbbreviations),
                  std::begin(units));
        std::copy(std::begin(TUnitAbbreviations::Months), std::end(TUnitAbbreviations::Months), std::begin(months));
    }
    void GiveBack() const
    {
        std::copy(std::begin(units), std::end(units), std::begin(TUnitAbbreviations::UnitAbbreviations));
        std::copy(std::begin(months), std::end(months), std::begin(TUnitAbbreviations::Months));
    }
};

class TUnitsEndWithTheirTest : public ::testing::EmptyTestEventListener
{
    void OnTestSuiteStart(const ::testing::TestSuite &) override { m_Suite.Take(); }
    void OnTestStart(const ::testing::TestInfo &) override { m_Test.Take(); }
    void OnTestEnd(const ::testing::TestInfo &) override { m_Test.GiveBack(); }
    void OnTestSuiteEnd(const ::testing::TestSuite &) override { m_Suite.GiveBack(); }

    SUnitTexts m_Suite;
    SUnitTexts m_Test;
};

const bool Kept = (::testing::UnitTest::GetInstance()->listeners().Append(new TUnitsEndWithTheirTest), true);

} // namespace

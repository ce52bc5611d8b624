/*
 * Checks the block that shows which function each console key is assigned to, from its section
 * count and icons to its labels and texts. Key assignments go into the fixture's configuration,
 * functions go into its function manager, and refreshData() brings the block up to date with both.
 * The block finds the configuration through the global ConfigManager, so SetUp() must set that
 * before Make() builds a block. The last test separates changes that reload the labels from
 * changes that only reach the function text.
 */
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TMMIBlock.h"
#include "TMMIFunctionManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace mmi_block_test {

namespace {

struct SOwner : TMMIFunctionKey
{
};

struct TMMIBlockTest : ::testing::Test
{
    void SetUp() override { ConfigManager = &config; }
    void TearDown() override
    {
        // The block goes before the feature set it was built under, and both go while
        // ConfigManager still points at the configuration.
        block.reset();
        features.reset();
        ConfigManager = nullptr;
    }

    TMMIBlock &Make(std::set<int> available = {})
    {
        // make_unique builds the new set before the assignment destroys the old one, so without
        // this reset both would exist at once and the old one would unregister last.
        features.reset(); // the old set unregisters itself
        features = std::make_unique<ScopedFixedFeatures>(std::move(available));
        block = std::make_unique<TMMIBlock>(&manager);
        return *block;
    }
    // Key n uses parameters 14472 + n for the module and 14476 + n for the function, so key 1
    // writes 14473 and 14477.
    void Assign(int key, const QString &module, const QString &function, bool notify = false)
    {
        config.SetParam(EParamID(14472 + key), module, notify);
        config.SetParam(EParamID(14476 + key), function, notify);
    }
    QStringList Labels() const
    {
        QStringList labels;
        for (int i = 0; i < block->GetInfoCount(); ++i)
            labels << block->GetInfo(i).label;
        return labels;
    }

    TConfigManager config;
    TMMIFunctionManager manager;
    SOwner owner;
    std::unique_ptr<ScopedFixedFeatures> features;
    std::unique_ptr<TMMIBlock> block;
};

} // namespace

TEST_F(TMMIBlockTest, HasOneSectionPerKeyOfTheConsole)
{
    struct SCase
    {
        std::set<int> available;
        QStringList labels;
        QString firstIcon;
        QString lastIcon;
    };
    // Feature 45 selects the console with four keys, and with it other labels and icons; the id of
    // the first section stays the same.
    const SCase cases[] = {
        {{}, {"F1", "F2", "F3"}, ":/Icons/Resources/F1.png", ":/Icons/Resources/F3.png"},
        {{45}, {"1", "2", "3", "4"}, ":/Icons/Resources/VDC_1.png", ":/Icons/Resources/VDC_4.png"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.labels.join(',').toStdString());
        Make(c.available);
        EXPECT_EQ(Labels(), c.labels);
        EXPECT_EQ(block->GetInfo(0).id, 13714);
        EXPECT_EQ(TMMIBlock::KeyIconPath(0), c.firstIcon);
        EXPECT_EQ(TMMIBlock::KeyIconPath(block->GetKeyCount() - 1), c.lastIcon);
        EXPECT_EQ(block->GetBlockName(), QStringLiteral("MMI Function key allocation"));
        block.reset();
    }
}

TEST_F(TMMIBlockTest, ShowsTheLastPartOfTheAssignedFunctionsShortText)
{
    // Both spellings give the same text, with character 7 as the separator between "a" and "b";
    // the part after the last separator is what the block shows.
    manager.AddFunction("M", "f", "a\u0007b", QStringLiteral("a%1b%1").arg(QChar(7)), "Icon", &owner, true, true);
    Assign(1, "M", "f");
    Assign(2, "M", "nobody");
    Make().refreshData();
    // Key 0 has no assignment and shows the manager's own "Unassigned" entry. Key 2 names a
    // function nobody registered, so its label is the bare key and its text is "N/A".
    EXPECT_EQ(Labels(), QStringList({"F1 Unassigned", "F2 b", "F3"}));
    EXPECT_EQ(block->GetFunctionText(1), QStringLiteral("b"));
    EXPECT_EQ(block->GetFunctionText(2), QStringLiteral("N/A"));
    // More than two sections: the first shown one keeps the icon, the later ones the text.
    EXPECT_EQ(block->GetInfo(0).text, QString());
    EXPECT_EQ(block->GetInfo(1).text, QStringLiteral("b"));
    EXPECT_EQ(block->GetInfo(2).text, QStringLiteral("N/A"));
    block->SetSections(2);
    block->refreshData();
    EXPECT_EQ(block->GetInfo(1).text, QString());
}

TEST_F(TMMIBlockTest, ReloadsOnceAfterChangesAndNoticesModuleChangesByComparison)
{
    Make().refreshData();
    manager.AddFunction("M", "f", "F", "F", "Icon", &owner, true, true);
    manager.AddFunction("N", "f", "G", "G", "Icon", &owner, true, true);
    Assign(0, "M", "f", true); // the function parameter is watched: the next refresh reloads
    block->refreshData();
    EXPECT_EQ(Labels().first(), QStringLiteral("F1 F"));

    // The module parameter alone is not watched: the text follows, the name waits for a reload.
    config.SetParam(EParamID(14472), QStringLiteral("N"), true);
    block->refreshData();
    EXPECT_EQ(block->GetFunctionText(0), QStringLiteral("G"));
    EXPECT_EQ(Labels().first(), QStringLiteral("F1 F"));
    // A change of the selectable flag makes the next refresh reload, which finally brings the name
    // from module N into the label.
    manager.SetFunctionSelectable("N", "f", false);
    block->refreshData();
    EXPECT_EQ(Labels().first(), QStringLiteral("F1 G"));
}

} // namespace mmi_block_test

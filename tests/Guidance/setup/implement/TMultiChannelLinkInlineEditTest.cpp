/*
 * Tests the setup page that lets one tank use another tank's settings, mainly with a small
 * recording group in place of a real one. The page asks its group for rows and checks, adds link
 * rows when at least two tanks match the group's product, and calls StoreChannel for the tanks to
 * be written. A link parameter holds 0 for custom settings or the number of the lending tank from
 * 1, while group calls use channels from 0, so link 3 is channel 2. Open applies configure before
 * the page gets the group, so a test must set configure and the parameters first. The last tests
 * cover ownership and the real seeder groups.
 */
#include "TMultiChannelLinkInlineEdit.h"

#include "SetupPageFixture.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TSeederGranularSettingsControl.h"
#include "TSeederGranularSettingsDrive.h"
#include "TSeederLiquidSettingsControlValve.h"
#include "TSeederNH3SettingsControlValve.h"
#include "TSystemSettingsProxy.h"

#include <QPointer>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {

constexpr int RateParam = 30000;
// Nine tank links start here, one per channel, and the tenth parameter, 16405 + 9, names one tank
// for all. The others apply while that one is 0.
constexpr int LinkBase = 16405;

// A granular setting of two rows, a rate kept in parameter 30000 + channel and a mode
// kept nowhere, which records what the page asks of it.
class TTestChannelGroup : public TBaseChannelInlineProperty
{
public:
    // Kind 2 is granular, so channels of type 6 match this group and can be linked.
    int GetProductKind() override { return 2; }
    std::vector<TEditProperty> GetProperties() override
    {
        std::vector<TEditProperty> rows(2);
        rows[0].Label = QStringLiteral("Rate");
        rows[0].Maximum = 100;
        rows[1].Label = QStringLiteral("Mode");
        rows[1].Kind = TEditItem::ChoiceKind;
        rows[1].Options.append(QStringLiteral("Off"));
        rows[1].Options.append(QStringLiteral("On"));
        rows[1].Maximum = 1;
        return rows;
    }
    void RestoreChannel(int channel) override
    {
        calls << QStringLiteral("restore %1").arg(channel);
        // Channel -1 is the link tab, which has no rate of its own; the last rate read is kept.
        if (channel >= 0)
            rate = ConfigManager->GetParam(EParamID(RateParam + channel)).toFloat();
    }
    std::vector<TEditProperty> GetChannelProperties(int channel) override
    {
        // Starts from fresh rows on every call, so the mode falls back to its default and only the
        // rate carries a value. On the link tab the rows are hidden but still count.
        std::vector<TEditProperty> rows = GetProperties();
        rows[0].Value = double(rate);
        for (TEditProperty &row : rows)
            row.Shown = channel >= 0;
        // Makes the row count differ from what the page was built with, for the refresh test.
        if (extraRow)
            rows.emplace_back();
        return rows;
    }
    void SetPropertyValue(int channel, int row, float value) override
    {
        calls << QStringLiteral("set %1 %2 %3").arg(channel).arg(row).arg(double(value));
        if (row == 0)
            rate = value;
        // Makes the page read the rows again, so an edit comes back to it through
        // GetChannelProperties.
        emit SignalRefreshProperty();
    }
    // With copy set, the value comes from the source's stored parameter; otherwise it is the rate
    // now held by the group. "store 0 1 2" therefore means that channel 0 receives a copy of what
    // is stored for channel 2.
    void StoreChannel(int channel, bool copy, int source) override
    {
        calls << QStringLiteral("store %1 %2 %3").arg(channel).arg(copy).arg(source);
        // The call has already been recorded, so a test would see a channel beyond the nine even
        // though nothing is written for it.
        if (channel > 8 || (copy && source > 8))
            return;
        const QVariant value = copy ? ConfigManager->GetParam(EParamID(RateParam + source)) : QVariant(double(rate));
        ConfigManager->SetParam(EParamID(RateParam + channel), value, true);
    }
    bool ValidateChannel(int) override { return valid; }
    bool SupportsChannelLinks() override { return links; }
    EParamID GetLinkParameterBase() override { return EParamID(LinkBase); }
    bool ValidateLinksOnShow() override { return checkOnShow; }
    // Without a rule from the test, every pair is allowed.
    bool CanLinkChannels(int a, int b) override { return canLink ? canLink(a, b) : true; }
    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12094); }

    void AskForRefresh() { emit SignalRefreshProperty(); }
    // Leaves out the restore and set calls, whose number depends on how often the page refreshes,
    // and keeps the stores in order.
    QStringList Stores() const { return calls.filter(QRegularExpression(QStringLiteral("^store "))); }

    float rate = 0.0f;
    bool links = true;
    bool checkOnShow = false;
    bool valid = true;
    bool extraRow = false;
    // Receives zero-based channels: tanks 1 and 3 arrive as 0 and 2.
    std::function<bool(int, int)> canLink;
    QStringList calls;
};

class MultiChannelLinkTest : public SetupPageTest
{
protected:
    void SetUp() override
    {
        SetupPageTest::SetUp();
        Set(6564, 4);
    }
    // Writes the count and the types but does not remove types from an earlier, longer list; the
    // count keeps the page from using them.
    void Channels(std::initializer_list<int> types)
    {
        Set(6571, int(types.size()));
        int channel = 0;
        for (int type : types)
            Set(6816 + channel++, type);
    }
    // The page with its group, shown on the page parameter 12094 holds.
    std::unique_ptr<TMultiChannelLinkInlineEdit> Open(int page)
    {
        Set(12094, page);
        auto edit = std::make_unique<TMultiChannelLinkInlineEdit>(nullptr);
        // The page takes ownership in SetGroup, so the pointer kept here is valid only while the
        // returned page lives. The group is configured first, because the page may question it as
        // soon as it has it.
        group = new TTestChannelGroup;
        configure(*group);
        edit->SetGroup(group);
        edit->ShowWindow(true);
        return edit;
    }
    static QList<int> ShownRows(const TInlineEdit &page)
    {
        QList<int> shown;
        // The row count is asked of the page, since the link rows make it depend on the number of
        // tanks.
        for (int row = 0; row < page.GetPropertyCount(); ++row) {
            if (Shown(page, row))
                shown << row;
        }
        return shown;
    }
    static QList<bool> Offered(const TEditProperty *row)
    {
        QList<bool> offered;
        // Runs over the options and not over the flags, so an option without a flag counts as not
        // offered.
        for (int option = 0; option < row->Options.size(); ++option)
            offered << row->OptionsAvailable.value(option);
        return offered;
    }

    TTestChannelGroup *group = nullptr;
    std::function<void(TTestChannelGroup &)> configure = [](TTestChannelGroup &) {};
};

// Links need a group that supports them and two tanks of its product; {6, 7, 8} has one granular
// tank and does not qualify. The page then has the group's two rows, no general tab, and stores
// directly.
TEST_F(MultiChannelLinkTest, WithoutTwoMatchingTanksThePageIsAPlainChannelPage)
{
    const struct
    {
        const char *name;
        std::initializer_list<int> types;
        bool links;
    } cases[] = {
        {"one tank", {6}, true},
        {"one granular tank of three", {6, 7, 8}, true},
        {"a group without links", {6, 6}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Channels(c.types);
        // Captures the loop's case by reference, so it is valid for this round only; the next
        // round replaces it before Open uses it.
        configure = [&](TTestChannelGroup &g) { g.links = c.links; };
        auto page = Open(0);
        EXPECT_FALSE(page->HasLinkRows());
        EXPECT_FALSE(page->HasGeneralTab());
        EXPECT_EQ(page->GetPropertyCount(), 2);
        EXPECT_EQ(page->GetProductKind(), 2);
        EXPECT_EQ(ShownRows(*page), (QList<int> {0, 1}));
        // The previous round stored 12. Without the reset and the reload, editing to 12 would
        // change nothing and no store would follow.
        Set(RateParam, 0.0);
        page->RestoreSettings();
        ASSERT_TRUE(Edit(*page, 0, 12));
        EXPECT_TRUE(page->SafeToCloseWindow());
        EXPECT_EQ(group->Stores(), QStringList {"store 0 0 0"});
        EXPECT_EQ(Param(RateParam).toDouble(), 12.0);
    }
}

// A configuration can claim more tanks than an implement has; the links stop at nine.
TEST_F(MultiChannelLinkTest, ATankCountAboveNineLinksTheNineTanksOnly)
{
    Channels({6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6});
    // Ten parameters: nine tank links and the one for all tanks.
    for (int link = 0; link < 10; ++link)
        Set(LinkBase + link, 0);
    auto page = Open(-1);
    ASSERT_TRUE(page->HasLinkRows());
    // The group's two rows, the all-tanks row and nine tank rows make 12, although twelve tanks
    // are configured.
    EXPECT_EQ(page->GetPropertyCount(), 2 + 1 + 9);
    const TEditProperty *all = page->GetProperty(page->GetFirstLinkRow());
    EXPECT_EQ(all->Options.size(), 10) << "Custom Settings and tanks 1 to 9";
    EXPECT_EQ(ShownRows(*page).size(), 10) << "the all-tanks row and one per tank";
    ASSERT_TRUE(Edit(*page, page->GetFirstLinkRow() + 9, 1));
    EXPECT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(LinkBase + 8).toInt(), 1) << "tank 9 uses tank 1's settings";
    EXPECT_EQ(group->Stores(), QStringList {"store 8 1 0"});
}

// The row of tank n is first + n, also for a tank that does not match: tank 2 keeps row 4, hidden,
// so the rows behind it stay in place. Hence 2 + 1 + 3 = 6 rows, of which 2, 3 and 5 show.
TEST_F(MultiChannelLinkTest, OnlyMatchingTanksGetALinkRow)
{
    Channels({6, 0, 6});
    auto page = Open(-1);
    ASSERT_TRUE(page->HasLinkRows());
    ASSERT_EQ(page->GetActivePropertyPage(), -1);
    const int first = page->GetFirstLinkRow();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(page->GetPropertyCount(), 6);
    EXPECT_EQ(ShownRows(*page), (QList<int> {first, first + 1, first + 3})) << "the group's rows hide on the link tab";
    const TEditProperty *all = page->GetProperty(first);
    EXPECT_EQ(all->Label, QStringLiteral("Settings for all tanks"));
    EXPECT_EQ(Options(*page, first), (QStringList {"Custom Settings", "Use settings from tank 1",
                                                  "Use settings from tank 2", "Use settings from tank 3"}));
    EXPECT_EQ(all->IllustrationKeys, QStringList {"LinkAllTankSettings"});
    EXPECT_EQ(Offered(all), (QList<bool> {true, true, false, true}));
    EXPECT_EQ(page->GetProperty(first + 1)->Label, QStringLiteral("Settings for Tank 1"));
    // Option 0 is custom settings. Tank 1 cannot use itself, and tank 2 is of another product,
    // which leaves tank 3.
    EXPECT_EQ(Offered(page->GetProperty(first + 1)), (QList<bool> {true, false, false, true}));
    EXPECT_EQ(Offered(page->GetProperty(first + 3)), (QList<bool> {true, true, false, false}));
    EXPECT_FALSE(page->IsChannelTabVisible(1));
    EXPECT_EQ(group->calls.first(), QStringLiteral("restore -1"));
}

TEST_F(MultiChannelLinkTest, ATankCannotTakeTheSettingsOfALinkedTank)
{
    Channels({6, 6, 6});
    // Tank 2 uses the settings of tank 3, which makes tank 2 a borrower and tank 3 a lender. A
    // borrower cannot lend, so chains of links do not arise.
    Set(LinkBase + 1, 3);
    auto page = Open(-1);
    const int first = page->GetFirstLinkRow();
    EXPECT_EQ(page->GetProperty(first + 2)->Value, 3.0);
    EXPECT_FALSE(page->GetProperty(first + 3)->Enabled) << "a tank that lends its settings cannot link itself";
    // Edit succeeds because the choice is made; the page then reports the error and sets the row
    // back to 0, so closing stores nothing.
    ASSERT_TRUE(Edit(*page, first + 1, 2));
    TMessageDialog *dialog = page->GetMessageDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Error"));
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Cannot link Tank 1 settings to an already linked tank."));
    EXPECT_EQ(page->GetProperty(first + 1)->Value, 0.0);
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(LinkBase).toInt(), 0);
    EXPECT_TRUE(group->Stores().isEmpty());

    // Tank 3 may lend to several tanks. Only the changed link causes a copy: tank 2 was linked
    // before and is not stored again.
    ASSERT_TRUE(Edit(*page, first + 1, 3));
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(LinkBase).toInt(), 3) << "taking the settings of a tank that is not linked is kept";
    EXPECT_EQ(group->Stores(), QStringList {"store 0 1 2"});
}

TEST_F(MultiChannelLinkTest, TankOnesSettingsForAllTanksReachEveryTank)
{
    Channels({6, 6, 6});
    Set(LinkBase + 9, 1);
    // Tank 3 also has a link of its own, to tank 2. The link for all tanks takes precedence, and
    // tank 3 receives tank 1's value below.
    Set(LinkBase + 2, 2);
    auto page = Open(-1);
    const int first = page->GetFirstLinkRow();
    EXPECT_EQ(ShownRows(*page), QList<int> {first}) << "with one tank for all, the tanks' rows hide";

    page->GetTabButton(2)->click();
    ASSERT_EQ(page->GetActivePropertyPage(), 1);
    EXPECT_FALSE(page->GetProperty(0)->Enabled) << "tank 2 shows the settings of tank 1";
    EXPECT_FALSE(Edit(*page, 0, 5));

    page->GetTabButton(1)->click();
    ASSERT_EQ(page->GetActivePropertyPage(), 0);
    EXPECT_TRUE(page->GetProperty(0)->Enabled);
    // Forgets the calls made while opening and changing tabs, so the first one recorded next is
    // the edit.
    group->calls.clear();
    ASSERT_TRUE(Edit(*page, 0, 42));
    EXPECT_EQ(group->calls.first(), QStringLiteral("set 0 0 42"));
    ASSERT_TRUE(page->SafeToCloseWindow());
    // The edited rate is stored for each tank from the group's current value, with the copy flag
    // off. Copying here would depend on tank 1 having been stored before the others.
    EXPECT_EQ(group->Stores(),
              (QStringList {"store 0 0 0", "store 1 0 0", "store 2 0 0"}));
    for (int tank = 0; tank < 3; ++tank)
        EXPECT_EQ(Param(RateParam + tank).toDouble(), 42.0) << tank;
}

// No tank was edited, so the stored value of tank 2 is copied to the others. Tank 2 is the source,
// channel 1, and is not stored onto itself.
TEST_F(MultiChannelLinkTest, ChoosingOneTankForAllCopiesItsStoredSettings)
{
    Channels({6, 6, 6});
    Set(RateParam + 1, 7.5);
    auto page = Open(-1);
    const int first = page->GetFirstLinkRow();
    ASSERT_TRUE(Edit(*page, first, 2));
    EXPECT_EQ(ShownRows(*page), QList<int> {first});
    ASSERT_TRUE(page->SafeToCloseWindow());
    EXPECT_EQ(Param(LinkBase + 9).toInt(), 2);
    EXPECT_EQ(group->Stores(), (QStringList {"store 0 1 1", "store 2 1 1"}));
    EXPECT_EQ(Param(RateParam).toDouble(), 7.5);
    EXPECT_EQ(Param(RateParam + 2).toDouble(), 7.5);

    group->calls.clear();
    // Reading back makes the new link the starting point, so a second close finds no difference.
    page->RestoreSettings();
    EXPECT_TRUE(page->SafeToCloseWindow());
    EXPECT_TRUE(group->Stores().isEmpty()) << "nothing changed, nothing is stored";
}

// The group refuses channels 0 and 2 in one order, yet the links 1 to 3 and 3 to 1 both go. Tank
// 2's link to tank 1 stays. When a link for all tanks is dropped too, the message names only that
// one.
TEST_F(MultiChannelLinkTest, LinksTheGroupRefusesAreRemovedWhenThePageShows)
{
    const struct
    {
        const char *name;
        int allLink;
        QString message;
    } cases[] = {
        {"both directions", 0, "Link between tanks 1 and 3 removed.\nLink between tanks 3 and 1 removed.\n"},
        {"and one tank for all", 2, "All Tanks link removed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Channels({6, 6, 6});
        // Written again for each case, because opening the page in the previous one set the
        // refused links to 0.
        Set(LinkBase, 3);
        Set(LinkBase + 2, 1);
        Set(LinkBase + 1, 1);
        Set(LinkBase + 9, c.allLink);
        configure = [](TTestChannelGroup &g) {
            g.checkOnShow = true;
            g.canLink = [](int a, int b) { return !(a == 0 && b == 2); };
        };
        auto page = Open(-1);
        const int first = page->GetFirstLinkRow();
        TMessageDialog *dialog = page->GetMessageDialog();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Invalid Tank Links"));
        EXPECT_EQ(dialog->GetMessage(), c.message);
        EXPECT_EQ(Param(LinkBase).toInt(), 0);
        EXPECT_EQ(Param(LinkBase + 2).toInt(), 0);
        EXPECT_EQ(Param(LinkBase + 1).toInt(), 1) << "a link the group allows stays";
        EXPECT_EQ(Param(LinkBase + 9).toInt(), 0);
        // One tank for all would join the refused pair, so the row is disabled.
        EXPECT_FALSE(page->GetProperty(first)->Enabled);
        // Tank 1 may still use tank 2, but neither itself nor tank 3; the row of tank 3 mirrors
        // this.
        EXPECT_EQ(Offered(page->GetProperty(first + 1)), (QList<bool> {true, false, true, false}));
        EXPECT_EQ(Offered(page->GetProperty(first + 3)), (QList<bool> {true, false, true, false}));
    }
}

TEST_F(MultiChannelLinkTest, ARefreshWithAnotherRowCountLeavesTheRows)
{
    Channels({6, 6});
    auto page = Open(0);
    // Changed directly in the group, so the page cannot know of it until the refresh is asked for.
    group->rate = 77;
    group->AskForRefresh();
    EXPECT_EQ(page->GetProperty(0)->Value, 77.0);
    group->extraRow = true;
    // The refresh now brings three rows where the page expects two. It is ignored as a whole: the
    // 12 does not appear, and the count remains 2 + 1 + 2 = 5.
    group->rate = 12;
    group->AskForRefresh();
    EXPECT_EQ(page->GetProperty(0)->Value, 77.0);
    EXPECT_EQ(page->GetPropertyCount(), 5);
}

TEST_F(MultiChannelLinkTest, TheLinkTabIsTitledCopySettings)
{
    // The window title contains the implement's name, so a known one is needed; the tool tip
    // leaves it out.
    TSystemSettingsProxy().SetActiveImplement(QStringLiteral("I"));
    Channels({6, 6});
    auto page = Open(-1);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Drive Setup - I - Copy Settings"));
    EXPECT_EQ(page->GetTabButton(0)->toolTip(), QStringLiteral("Drive Setup - Copy Settings"));
    EXPECT_EQ(page->GetTabButton(0)->GetIconName(), QStringLiteral("GeneralSettings"));
    // The checks above are EXPECTs, which do not leave the test, so the name is put back even if
    // one of them fails.
    TSystemSettingsProxy().SetActiveImplement(QString());
}

// The group's ValidateChannel is asked before anything is stored, so a refusal leaves both the
// page and the parameters as they were.
TEST_F(MultiChannelLinkTest, AGroupsRefusalKeepsThePageOpen)
{
    Channels({6});
    configure = [](TTestChannelGroup &g) { g.valid = false; };
    auto page = Open(0);
    ASSERT_TRUE(Edit(*page, 0, 3));
    EXPECT_FALSE(page->SafeToCloseWindow());
    EXPECT_TRUE(group->Stores().isEmpty());
}

// A page shown without a group has no rows, no page parameter and no allowed tabs, and since
// nothing can be invalid it may be closed.
TEST_F(MultiChannelLinkTest, WithoutAGroupThePageAnswersNothing)
{
    Channels({6, 6});
    TMultiChannelLinkInlineEdit page(nullptr);
    page.ShowWindow(true);
    EXPECT_EQ(page.GetPropertyCount(), 0);
    EXPECT_FALSE(page.HasActivePropertyPageParameter());
    EXPECT_EQ(page.GetActivePropertyPageParameter(), EParamID(0));
    EXPECT_FALSE(page.UsesChannelTabFilter());
    EXPECT_FALSE(page.IsChannelTabAllowed(0));
    EXPECT_TRUE(page.validate());
    EXPECT_TRUE(page.SafeToCloseWindow());
}

TEST(TMultiChannelLinkInlineEdit, ThePageOwnsItsGroup)
{
    // A QPointer turns null when its object is deleted, which makes the moment of deletion
    // visible. The page deletes a replaced group at once and the last one in its own destructor.
    QPointer<TBaseChannelInlineProperty> first = new TSeederGranularSettingsDrive;
    QPointer<TBaseChannelInlineProperty> second = new TSeederGranularSettingsControl;
    {
        TMultiChannelLinkInlineEdit page(nullptr);
        EXPECT_EQ(page.GetGroup(), nullptr);
        page.SetGroup(first);
        page.SetGroup(first);
        EXPECT_FALSE(first.isNull()) << "giving the same group again keeps it";
        page.SetGroup(second);
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(page.GetGroup(), second.data());
    }
    EXPECT_TRUE(second.isNull());
}

TEST_F(MultiChannelLinkTest, EachSeederGroupNamesItsProductLinksAndActiveChannel)
{
    const struct
    {
        // The table owns the groups, so they have no parent and are deleted with it. This also
        // makes the cases impossible to copy, hence the loop by reference.
        std::unique_ptr<TBaseChannelInlineProperty> group;
        int kind;
        int linkBase;
        int activeChannelParameter;
        bool checkLinksOnShow;
        bool filter;
        std::size_t rows;
    } cases[] = {
        {std::make_unique<TSeederLiquidSettingsControlValve>(), 1, 16385, 12095, false, false, 17},
        {std::make_unique<TSeederNH3SettingsControlValve>(), 3, 16395, 12096, false, false, 17},
        {std::make_unique<TSeederGranularSettingsDrive>(), 2, 16405, 12094, false, true, 11},
        {std::make_unique<TSeederGranularSettingsControl>(), 2, 16415, 12094, true, true, 11},
    };
    for (const auto &group : cases) {
        SCOPED_TRACE(group.group->metaObject()->className());
        EXPECT_EQ(group.group->parent(), nullptr);
        EXPECT_EQ(group.group->GetProductKind(), group.kind);
        EXPECT_TRUE(group.group->SupportsChannelLinks());
        EXPECT_EQ(group.group->GetLinkParameterBase(), group.linkBase);
        EXPECT_TRUE(group.group->HasActivePropertyPageParameter());
        EXPECT_EQ(group.group->GetActivePropertyPageParameter(), group.activeChannelParameter);
        EXPECT_EQ(group.group->ValidateLinksOnShow(), group.checkLinksOnShow);
        EXPECT_EQ(group.group->UsesChannelTabFilter(), group.filter);
        EXPECT_EQ(group.group->GetProperties().size(), group.rows);
        EXPECT_TRUE(group.group->ValidateChannel(0));
        EXPECT_TRUE(group.group->IsSafeToClose());
    }
    EXPECT_TRUE(TSeederLiquidSettingsControlValve().inherits("TSeederSettingsControlValve"));
    EXPECT_TRUE(TSeederNH3SettingsControlValve().inherits("TSeederSettingsControlValve"));
}

// An assigned drive is enough for the drive tab. The control tab also needs the right drive type:
// 1 and 3 pass, 2 and 0 do not, so {0, 2} gives a drive tab and no control tab.
TEST_F(MultiChannelLinkTest, TheGranularGroupsAllowTanksByTheirDrives)
{
    // Drive assigned (6852 + c), drive type (7343 + c).
    const struct
    {
        int drive;
        int type;
        bool driveTab;
        bool controlTab;
    } cases[] = {{-1, 1, false, false}, {0, 1, true, true}, {2, 3, true, true}, {0, 2, true, false}, {0, 0, true, false}};
    TSeederGranularSettingsDrive drive;
    TSeederGranularSettingsControl control;
    for (int c = 0; c < 5; ++c) {
        Set(6852 + c, cases[c].drive);
        Set(7343 + c, cases[c].type);
    }
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(drive.IsChannelTabAllowed(c), cases[c].driveTab) << c;
        EXPECT_EQ(control.IsChannelTabAllowed(c), cases[c].controlTab) << c;
    }
    // Channel 9 gets values that would pass for a lower channel, so the refusal below comes from
    // the range alone.
    Set(6852 + 9, 0);
    Set(7343 + 9, 1);
    EXPECT_FALSE(control.IsChannelTabAllowed(9)) << "only channels 0 to 8";
    EXPECT_TRUE(control.CanLinkChannels(0, 0));
    // Channels 1 and 0 both have drive type 1 and may be linked, even though channel 0 has no
    // drive assigned; channel 2 has type 3 and may not be linked with channel 1.
    EXPECT_TRUE(control.CanLinkChannels(1, 0));
    EXPECT_FALSE(control.CanLinkChannels(1, 2));
    EXPECT_FALSE(drive.CanLinkChannels(1, 2)) << "the drive group links no channels of its own accord";
}

} // namespace

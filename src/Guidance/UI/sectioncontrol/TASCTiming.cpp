#include "TASCTiming.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "EImplementBoomType.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TPushButton.h"
#include "TSetupManager.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QSet>

#include <algorithm>

namespace {

enum EASCTimingColumn
{
    OnTimeColumn = 0,
    OffTimeColumn = 1,
    ASCTimingColumnCount = 2,
};

constexpr int ASCTimingSectionCountParam = 48;
constexpr int TimesEditableParam = 6469;
constexpr EParamID OnTimeParam = EParamID(4033);
constexpr EParamID OffTimeParam = EParamID(5233);
constexpr EUnitsType TimeUnits = EUnitsType(128);

} // namespace

TASCTiming::TASCTiming(QWidget *parent)
    : TInlineTableEdit(parent, true, false, 27)
{
}

void TASCTiming::showEvent(QShowEvent *event)
{
    TInlineTableEdit::showEvent(event);
    setWindowTitle(GetScreenTitle(QString()));
}

void TASCTiming::hideEvent(QHideEvent *event)
{
    TInlineTableEdit::hideEvent(event);
}

void TASCTiming::Setup()
{
    TInlineTableEdit::Setup();
    SetTableSize(0, ASCTimingColumnCount);
    SetCornerButtonLabel(tr("Section"));
}

void TASCTiming::setProperties()
{
    const QString titles[ASCTimingColumnCount] = {tr("On Time"), tr("Off Time")};
    for (int column = 0; column < ASCTimingColumnCount; ++column) {
        TEditProperty &time = m_Columns[column];
        time.Label = titles[column];
        time.Shown = true;
        time.Kind = TEditItem::NumberKind;
        time.Minimum = 0.0;
        time.Maximum = 15.0;
        time.Step = 0.1;
        time.Precision = 1;
        time.UnitsType = TimeUnits;
        time.UnitIncrements = {TUnitIncrement(TimeUnits, 0.1)};
    }
    SetTableColumns(m_Columns, ASCTimingColumnCount);
    TInlineTableEdit::setProperties();
}

int TASCTiming::GetBoom() const
{
    // Each tab stands for the boom it is labelled with, also where a Down Force boom
    // without a tab lies between two booms.
    return m_TabBooms.value(GetActivePropertyPage(), GetActivePropertyPage());
}

void TASCTiming::RestoreSettings()
{
    const int boom = GetBoom();
    const int count = std::max(0, ConsoleParam(ASCTimingSectionCountParam + boom).toInt());
    m_Rows.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        TSectionTimingRow &row = m_Rows[std::size_t(i)];
        row.offTime = ConfigManager ? ConfigManager->GetParamIndexed2(OffTimeParam, boom, i).toDouble() : 0.0;
        row.onTime = ConfigManager ? ConfigManager->GetParamIndexed2(OnTimeParam, boom, i).toDouble() : 0.0;
    }
    RefreshProperties();
}

void TASCTiming::RefreshProperties()
{
    const int rows = int(m_Rows.size());
    GetTable()->SetColumnResizingBehaviour(2);
    SetTableSize(rows, ASCTimingColumnCount);
    for (int i = 0; i < rows; ++i) {
        SetTableValue(i, OnTimeColumn, m_Rows[std::size_t(i)].onTime);
        SetTableValue(i, OffTimeColumn, m_Rows[std::size_t(i)].offTime);
    }
    GetTable()->SetColumnResizingBehaviour(0);
    const bool editable = ConsoleParam(TimesEditableParam + GetBoom()).toBool();
    for (TEditProperty &column : m_Columns)
        column.Enabled = editable;
    TInlineTableEdit::RefreshProperties();
}

void TASCTiming::OnNewTableValue(int row, int column, double value)
{
    if (row < 0 || row >= int(m_Rows.size()))
        return;
    if (column == OnTimeColumn)
        m_Rows[std::size_t(row)].onTime = value;
    else if (column == OffTimeColumn)
        m_Rows[std::size_t(row)].offTime = value;
}

void TASCTiming::StoreSettings()
{
    const int boom = GetBoom();
    if (!ConfigManager || !ConsoleParam(TimesEditableParam + boom).toBool())
        return;
    for (int i = 0; i < int(m_Rows.size()); ++i) {
        ConfigManager->SetParamIndexed(OnTimeParam, boom, i, m_Rows[std::size_t(i)].onTime, true);
        ConfigManager->SetParamIndexed(OffTimeParam, boom, i, m_Rows[std::size_t(i)].offTime, true);
    }
}

bool TASCTiming::validate()
{
    return true;
}

void TASCTiming::UpdateTabBar()
{
    m_TabBooms.clear();
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (features) {
        for (const auto &boom : features->GetBooms({DownForceBoom}))
            m_TabBooms.append(boom.first);
    }
    if (m_TabBooms.size() < 2) {
        SetTabBarVisibility(false);
    } else {
        SetNumberOfTabBarButtons(m_TabBooms.size());
        SetTabBarVisibility(true);
        const bool seeder = ConsoleParam(ImplementKindParam).toInt() == SeederKind;
        for (int tab = 0; tab < m_TabBooms.size(); ++tab) {
            const int boom = m_TabBooms[tab];
            const bool hidden = seeder && ConsoleParam(MaxSectionsParam + boom).toInt() == 1;
            SetTabBarButtonVisibility(tab, !hidden);
            // The tab says what it stands for: a bare number reads as a count.
            const QString text = tr("Boom %1").arg(boom + 1);
            if (TPushButton *button = GetTabButton(tab); button && !hidden)
                button->SetText(text, text, true, QString(), false);
        }
    }
    TInlineTableEdit::UpdateTabBar();
}

QString TASCTiming::GetScreenTitle(const QString &suffix)
{
    return TSetupManager::GetScreenTitle(tr("Controller Setup"), GetBoom(), 13, false, suffix);
}

QString TASCTiming::GetIndexedButtonTooltip(int index, const QString &suffix)
{
    return TSetupManager::GetScreenTitle(tr("Controller Setup"), m_TabBooms.value(index, index), 12, false, suffix);
}

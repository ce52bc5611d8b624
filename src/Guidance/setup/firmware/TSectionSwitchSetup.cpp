#include "TSectionSwitchSetup.h"

#include "ConsoleAccess.h"
#include "FeatureQueries.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TBaseECULogic.h"
#include "TBaseToolBar.h"
#include "TBasicSectionLogicHelpers.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TPushButton.h"
#include "TSetupManager.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ExternalSwitchBoxParam = 6514;
constexpr int SwitchBoxInUseParam = 12637;
constexpr int SwitchMapParam = 2833;
constexpr int BoomTabParam = 6439;
constexpr int SectionTableParam = 9129;
constexpr int SectionTableHiddenParam = 12146;

constexpr int NoSwitchBox = 0;
constexpr int VirtualSwitchBox = 1;
constexpr int Spreader = 1;

// The booms that have section switches: those of types 0 to 2, in boom order.
QList<int> SwitchedBooms()
{
    QList<int> booms;
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return booms;
    for (const auto &boom : features->GetBooms({})) {
        if (int(boom.second) >= 0 && int(boom.second) <= 2)
            booms.append(boom.first);
    }
    return booms;
}

bool PartnerControllerWithFeature()
{
    TFeatureManager *features = ConsoleFeatures();
    return IsFeatureAvailable(EFeature(PartnerControllersFeature)) && features && features->IsPartnerController();
}

} // namespace

TSectionSwitchSetup::TSectionSwitchSetup(QWidget *parent)
    // The booms' tabs need the tab bar.
    : TInlineTableEdit(parent, true, true, 27)
{
}

void TSectionSwitchSetup::Setup()
{
    TInlineTableEdit::Setup();
    SetTableSize(0, 1);
    SetCornerButtonLabel(tr("Section"));
}

void TSectionSwitchSetup::setProperties()
{
    TEditProperty &type = m_rows[TypeRow];
    GPSSetupRows::MakeChoice(type, tr("Type:"), {tr("None"), tr("Virtual"), tr("External ECU Sense")},
                             {QStringLiteral("SwitchboxDisabled"), QStringLiteral("SwitchboxEnabled"),
                              QStringLiteral("SwitchboxEnabled")});
    type.Shown = false;
    GPSSetupRows::SetValue(type, m_switchBoxType);
    TEditProperty &switches = m_rows[SwitchesRow];
    GPSSetupRows::MakeNumber(switches, tr("Switches:"), 1, 8, QStringLiteral("SwitchCount"));
    GPSSetupRows::SetValue(switches, 1);
    GPSSetupRows::MakeNumber(m_column, tr("Switch"), 1, 1, QString());
    SetTableColumns(&m_column, 1);
    TInlineEdit::setProperties(m_rows.data(), int(m_rows.size()));
    TInlineTableEdit::setProperties();
}

int TSectionSwitchSetup::GetMaxSwitches(int type, int boom) const
{
    static constexpr int Limits[] = {1, 16, 10, 6};
    if (type < 1 || type > 3)
        return 1;
    return std::min(Limits[type], std::max(0, ConsoleParam(SectionCountParam + boom).toInt()));
}

void TSectionSwitchSetup::RebuildSwitchMapping(int boom)
{
    if (boom < 0 || boom >= ConsoleParam(BoomCountParam).toInt())
        return;
    const std::vector<int> mapping =
        TBasicSectionLogicHelpers::LinearSectionSwitchMapping(ConsoleParam(SectionCountParam + boom).toInt(), m_switchCount);
    m_sectionSwitchMap = QList<int>(mapping.begin(), mapping.end());
}

void TSectionSwitchSetup::StoreBoomSettings(int boom)
{
    if (boom < 0 || boom >= MaxBooms || !ConfigManager)
        return;
    const int sections = ConsoleParam(SectionCountParam + boom).toInt();
    for (int section = 0; section < sections && section < m_sectionSwitchMap.size(); ++section) {
        // A switch number the boom no longer has becomes its last switch.
        const int maxSwitch = std::max(0, m_switchCount - 1);
        ConfigManager->SetParamIndexed(EParamID(SwitchMapParam), boom, section,
                                       std::clamp(m_sectionSwitchMap[section], 0, maxSwitch), false);
    }
    GPSSetupRows::SetParam(SwitchCountParam + boom, m_switchCount);
    TFeatureManager *features = ConsoleFeatures();
    TBaseECULogic *logic = features ? features->GetECULogic(boom) : nullptr;
    if (logic && ConsoleParam(ControllerTypeParam).toInt() != ISOBUSController)
        logic->OnBoomSettingsChanged();
}

void TSectionSwitchSetup::RestoreSettings()
{
    m_switchBoxType = ConsoleParam(SwitchBoxTypeParam).toInt();
    const int boom = GetActivePropertyPage();
    if (boom != -1 && ConfigManager) {
        m_switchCount = ConsoleParam(SwitchCountParam + boom).toInt();
        const int sections = std::max(0, ConsoleParam(SectionCountParam + boom).toInt());
        SetTableSize(sections, 1);
        m_sectionSwitchMap.clear();
        for (int section = 0; section < sections; ++section)
            m_sectionSwitchMap.append(ConfigManager->GetParamIndexed2(EParamID(SwitchMapParam), boom, section).toInt());
    }
    UpdateTabBar();
    RefreshProperties();
    setWindowTitle(GetScreenTitle(QString()));
}

void TSectionSwitchSetup::UpdateTabBar()
{
    const QList<int> booms = SwitchedBooms();
    TBaseToolBar *bar = nullptr;
    if (booms.size() > 1 && m_switchBoxType != NoSwitchBox) {
        SetGeneralSettingsTab(true);
        SetNumberOfTabBarButtons(booms.size() + 1);
        bar = GetTabBar();
        if (bar)
            bar->AssignButton(0, QStringLiteral("GeneralSettings"), QString(), tr("General Switchbox Settings"));
        SetTabBarVisibility(true);
        for (int k = 0; k < booms.size(); ++k) {
            SetTabBarButtonVisibility(k + 1, ConsoleParam(BoomTabParam + booms[k]).toInt() > 1);
            if (TPushButton *button = GetTabButton(k + 1)) {
                const QString number = QString::number(booms[k] + 1);
                button->SetText(number, number, true, QString(), false);
            }
        }
    } else {
        SetGeneralSettingsTab(false);
        SetTabBarVisibility(false);
    }
    TInlineTableEdit::UpdateTabBar();
}

bool TSectionSwitchSetup::IsGeneralPage() const
{
    return HasGeneralSettingsTab() ? GetActivePropertyPage() == -1 : GetActivePropertyPage() == 0;
}

void TSectionSwitchSetup::RefreshProperties()
{
    const int boom = GetActivePropertyPage();
    const int implement = ConsoleParam(ImplementTypeParam).toInt();
    TEditProperty &type = m_rows[TypeRow];
    TEditProperty &switches = m_rows[SwitchesRow];
    if (IsGeneralPage()) {
        type.Shown = true;
        GPSSetupRows::SetValue(type, m_switchBoxType);
        if (implement == Seeder) {
            type.Label = tr("Virtual Section Switchbox:");
            type.Options.replace(0, tr("Disabled"));
            type.Options.replace(1, tr("Enabled"));
            if (ConsoleParam(BoomCountParam).toInt() <= 1)
                type.Shown = false;
        } else {
            type.Label = tr("Type:");
            type.Options.replace(0, tr("None"));
            type.Options.replace(1, tr("Virtual"));
        }
        if (implement == Spreader) {
            type.Maximum = 0;
            type.Enabled = false;
        } else {
            type.Enabled = true;
            type.Maximum = ConsoleParam(ControllerTypeParam).toInt() == TarkelController ? 2 : 1;
        }
    }
    TTableWidget *table = GetTable();
    if (boom == -1) {
        switches.Shown = false;
        table->hide();
    } else {
        switches.Shown = m_switchBoxType != NoSwitchBox;
        GPSSetupRows::SetValue(switches, m_switchCount);
        switches.Maximum = GetMaxSwitches(m_switchBoxType, boom);
        const bool tableShown = m_switchBoxType != NoSwitchBox && ConsoleParam(SectionTableParam).toBool()
            && !ConsoleParam(SectionTableHiddenParam).toBool();
        if (tableShown) {
            m_column.Maximum = m_switchCount;
            table->SetColumnResizingBehaviour(2);
            for (int section = 0; section < m_sectionSwitchMap.size(); ++section)
                SetTableValue(section, 0, m_sectionSwitchMap[section] + 1);
            table->SetColumnResizingBehaviour(0);
            table->show();
        } else {
            table->hide();
        }
        if (HasGeneralSettingsTab())
            type.Shown = false;
    }
    if (PartnerControllerWithFeature()) {
        type.Shown = true;
        type.Maximum = 1;
    }
    TInlineTableEdit::RefreshProperties();
}

double TSectionSwitchSetup::OnFinishedEditing()
{
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TInlineTableEdit::OnFinishedEditing();
    const int whole = int(std::trunc(value));
    const int boom = GetActivePropertyPage();
    if (row == TypeRow && whole != m_switchBoxType) {
        m_switchBoxType = whole;
        if (boom != -1) {
            if (whole == VirtualSwitchBox) {
                // The other booms' counts and maps follow at once: a Virtual switch box
                // needs a count within its limit on every boom.
                const int booms = ConsoleParam(BoomCountParam).toInt();
                for (int other = 0; other < booms; ++other) {
                    const int stored = ConsoleParam(SwitchCountParam + other).toInt();
                    const int limit = GetMaxSwitches(VirtualSwitchBox, other);
                    if ((stored > 1 && limit < stored) || (stored <= 1 && limit != 1)) {
                        m_switchCount = limit;
                        RebuildSwitchMapping(other);
                        StoreBoomSettings(other);
                    }
                }
            }
            m_switchCount = std::min(ConsoleParam(SwitchCountParam + boom).toInt(), GetMaxSwitches(whole, boom));
            RebuildSwitchMapping(boom);
        }
    } else if (row == SwitchesRow && whole != m_switchCount) {
        m_switchCount = whole;
        RebuildSwitchMapping(boom);
    }
    UpdateTabBar();
    RefreshProperties();
    return 0.0;
}

void TSectionSwitchSetup::OnNewTableValue(int row, int, double value)
{
    // Only the boom's sections have a switch to choose.
    if (row < 0 || row >= m_sectionSwitchMap.size())
        return;
    m_sectionSwitchMap[row] = int(std::trunc(value)) - 1;
}

void TSectionSwitchSetup::StoreSettings()
{
    if (m_switchBoxType != ConsoleParam(SwitchBoxTypeParam).toInt()) {
        GPSSetupRows::SetParam(SwitchBoxTypeParam, m_switchBoxType);
        const bool external = m_switchBoxType == 2 || m_switchBoxType == 3;
        GPSSetupRows::SetParam(ExternalSwitchBoxParam, external);
        const bool inUse = m_switchBoxType != NoSwitchBox;
        if (ConsoleParam(SwitchBoxInUseParam).toBool() != inUse)
            GPSSetupRows::SetParam(SwitchBoxInUseParam, inUse);
        if (VerdaControllerPtr)
            VerdaControllerPtr->UpdateSectionConfiguration(false, !external);
    }
    if (GetActivePropertyPage() != -1)
        StoreBoomSettings(GetActivePropertyPage());
}

bool TSectionSwitchSetup::SafeToCloseWindow()
{
    if (!validate())
        return false;
    StoreSettings();
    return TInlineTableEdit::SafeToCloseWindow();
}

void TSectionSwitchSetup::OnActivePropertyPageLeaving()
{
    if (validate())
        StoreSettings();
}

void TSectionSwitchSetup::OnActivePropertyPageChanged()
{
    setWindowTitle(GetScreenTitle(QString()));
}

QString TSectionSwitchSetup::GetScreenTitle(const QString &text)
{
    return TSetupManager::GetScreenTitle(tr("Section Switching Setup"), GetActivePropertyPage(), 5, false, text);
}

QString TSectionSwitchSetup::GetIndexedButtonTooltip(int index, const QString &text)
{
    return TSetupManager::GetScreenTitle(tr("Section Switching Setup"), index, 4, false, text);
}

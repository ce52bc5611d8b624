/*
 * Edits one or two console parameters through property rows: a section number and, in one control
 * mode, a tank. ShowWindow runs Setup if that is still due, loads the stored values into m_section
 * and m_tank, and fills the rows from them. Changes in a row go back into these two members, and
 * OnOk hands them to ConfigManager. Choosing a tank also refills the section row, since the tank
 * decides the highest section. Setup fixes m_hasTankRow, which the later steps rely on, so it has
 * to run first.
 */
#include "TDiagnosticConfigureSectionDialog.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TEditItem.h"
#include "TPropertyWidget.h"

#include <QVariant>

#include <algorithm>

namespace {

constexpr EParamID TankModeParam = EParamID(6568);
constexpr EParamID SectionDialogChannelCountParam = EParamID(9182);
// Base of a run of parameters, one per channel, counted from 0: channel 2 is read at 6854.
constexpr int ChannelTankParam = 6852;
constexpr int ChannelECUParam = 6843;
// Indexed by ECU number, not by channel: ECU 1 is read at 49.
constexpr int ECUSectionCountParam = 48;
constexpr EParamID TankParam = EParamID(12634);

constexpr int TankSectionsControlMode = 3;
constexpr int TankSectionsMode = 1;
constexpr int TankChannelType = 6;
constexpr int SectionsWithoutTanks = 32;

constexpr int WindowWidth = 300;
constexpr int HeightWithTankRow = 250;
constexpr int HeightWithoutTankRow = 210;
constexpr int SectionRowTop = 4;
constexpr int TankRowTop = 69;

} // namespace

TDiagnosticConfigureSectionDialog::TDiagnosticConfigureSectionDialog(QWidget *parent, EParamID sectionParam)
    : TTaskWindow(parent), m_sectionParam(sectionParam)
{
}

TDiagnosticConfigureSectionDialog::~TDiagnosticConfigureSectionDialog() = default;

void TDiagnosticConfigureSectionDialog::Setup()
{
    // Both parameters must match. The window height and the second row follow from this one
    // result, so it is worked out before either.
    m_hasTankRow = ConsoleParam(ImplementControllerTypeParam).toInt() == TankSectionsControlMode
                   && ConsoleParam(TankModeParam).toInt() == TankSectionsMode;
    SetPresetSize(WindowWidth);
    SetWindowContentHeight(m_hasTankRow ? HeightWithTankRow : HeightWithoutTankRow);
    TTaskWindow::Setup();
    SetTitle(tr("Set Section Number"));

    QWidget *content = GetContentWidget();
    m_sectionRow = new TPropertyWidget(content, -1);
    m_sectionRow->setFixedSize(content->width(), PROPERTY_WIDGET_HEIGHT);
    m_sectionRow->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    m_sectionRow->SetPropertyName(tr("Section Number"));
    if (m_hasTankRow) {
        m_tankRow = new TPropertyWidget(content, -1);
        m_tankRow->setFixedSize(content->width(), PROPERTY_WIDGET_HEIGHT);
        // A list row, so that it shows its tank's name rather than the option's index.
        m_tankRow->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
        m_tankRow->SetPropertyName(tr("Tank Number"));
        connect(m_tankRow, &TPropertyWidget::NewValue, this, &TDiagnosticConfigureSectionDialog::OnTankInputChanged);
    }
    RefreshRows();
    PlaceRows();
    // Connected only after the first RefreshRows, so that filling the row during Setup cannot
    // count as input and overwrite m_section.
    connect(m_sectionRow, &TPropertyWidget::NewValue, this, &TDiagnosticConfigureSectionDialog::OnInputChanged);
}

void TDiagnosticConfigureSectionDialog::ShowWindow(bool modal)
{
    // Must come first: the rows do not exist and m_hasTankRow is not decided until Setup has run.
    SetupIfRequired();
    // Shown counted from 1 and stored from 0: a stored 4 appears as 5, and OnOk takes the 1 off
    // again.
    m_section = int(ConsoleParam(m_sectionParam).toUInt()) + 1;
    if (m_hasTankRow)
        m_tank = int(ConsoleParam(TankParam).toUInt());
    RefreshRows();
    TTaskWindow::ShowWindow(modal);
}

void TDiagnosticConfigureSectionDialog::OnOk()
{
    // Without a ConfigManager nothing is stored, but the base class still handles the OK.
    if (ConfigManager) {
        ConfigManager->SetParam(m_sectionParam, QVariant(uint(m_section - 1)), true);
        if (m_hasTankRow)
            ConfigManager->SetParam(TankParam, QVariant(uint(m_tank)), true);
    }
    TTaskWindow::OnOk();
}

void TDiagnosticConfigureSectionDialog::OnInputChanged()
{
    m_section = int(m_sectionRow->GetNumericalValue());
}

void TDiagnosticConfigureSectionDialog::OnTankInputChanged()
{
    // The list row reports a position in m_tankChannels, not a channel. A position outside the
    // list leaves m_tank as it was.
    const int option = int(m_tankRow->GetNumericalValue());
    if (option >= 0 && option < m_tankChannels.size())
        m_tank = int(m_tankChannels[option]);
    RefreshSectionRow();
}

// The upper limit takes two lookups when there is a tank row. With m_tank 2, parameter 6845 names
// the ECU; if that is 1, parameter 49 holds the number of sections.
void TDiagnosticConfigureSectionDialog::RefreshSectionRow()
{
    // With tanks, the sections are those of the ECU that serves the tank's channel.
    const int maximum = m_hasTankRow ? ConsoleParam(ECUSectionCountParam + ConsoleParam(ChannelECUParam + m_tank).toInt()).toInt()
                                     : SectionsWithoutTanks;
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = 1;
    item.Maximum = maximum;
    item.Value = m_section;
    item.Step = 1;
    item.NumericEntry = true;
    item.ShowLimits = true;
    m_sectionRow->SetProperties(item);
    m_sectionRow->SetNumericalValue(m_section);
}

// Rebuilds m_tankChannels and the options in the same order, so that an option's index finds its
// channel. If only channels 2 and 5 qualify, the options read "Tank 3" and "Tank 6", and picking
// index 1 means channel 5.
void TDiagnosticConfigureSectionDialog::RefreshTankRow()
{
    if (!m_tankRow)
        return;
    m_tankChannels.clear();
    for (uint channel = 0; channel < ConsoleParam(SectionDialogChannelCountParam).toUInt(); ++channel) {
        if (ConsoleParam(ChannelTypeParam + int(channel)).toInt() == TankChannelType
            && ConsoleParam(ChannelTankParam + int(channel)).toInt() != -1)
            m_tankChannels.append(channel);
    }
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Minimum = 0;
    item.Maximum = m_tankChannels.size() - 1;
    item.Step = 1;
    for (uint channel : qAsConst(m_tankChannels))
        item.Options.append(QStringLiteral("Tank %1").arg(qulonglong(channel) + 1));
    // indexOf gives -1 for a channel that is not in the list; the row then shows the first option.
    const int shown = std::max(0, int(m_tankChannels.indexOf(uint(m_tank))));
    item.Value = shown;
    m_tankRow->SetProperties(item);
    m_tankRow->SetNumericalValue(shown);
}

void TDiagnosticConfigureSectionDialog::RefreshRows()
{
    RefreshSectionRow();
    RefreshTankRow();
}

void TDiagnosticConfigureSectionDialog::PlaceRows()
{
    m_sectionRow->move(0, SectionRowTop);
    if (m_tankRow)
        m_tankRow->move(0, TankRowTop);
}

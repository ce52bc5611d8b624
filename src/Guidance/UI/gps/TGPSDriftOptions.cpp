/*
 * Shifts the position by a north and an east offset, typed into rows or stepped with eight arrow
 * buttons. The stored parameters are the state the methods share: edits and arrows write to them,
 * and Refresh copies them back into the rows. ShowWindow takes a snapshot of the three values
 * before the window appears, and OnCancel writes it back. The steering controller gets offsets at
 * two points only, on OK and on a confirmed clear. Setup creates the rows, and until it has run
 * the arrows do nothing.
 */
#include "TGPSDriftOptions.h"

#include "ConsoleAccess.h"
#include "ConsoleApplicationAccess.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSteeringAPI.h"
#include "TVerdaController.h"

#include <QButtonGroup>

namespace {

constexpr int IncrementParam = 12688;
constexpr int NorthOffsetParam = 12731;
constexpr int EastOffsetParam = 12732;
// Bounds both offsets on either side of zero and is also the largest increment that can be
// entered.
constexpr double GPSDriftOptionsOffsetLimit = 100.0;
constexpr int NumericProperty = 2;
constexpr int NudgeDistanceUnits = 7;

// One arrow of the 3 x 3 grid; its id is its cell index, the centre cell has none.
struct SArrow
{
    int id;
    const char *pixmap;
    const char *shortLabel;
    const char *direction;
    int north;
    int east;
};

// Ids count along the rows of the grid, so id / 3 is the row and id % 3 the column, and 4, the
// centre, is left out. The last two numbers are factors for the step: South-East is -1 north and 1
// east. The texts are only marked for translation here; tr() looks them up in Setup, so their
// context must stay the class name.
const SArrow Arrows[] = {
    {0, "ArrowNorthWest", QT_TRANSLATE_NOOP("TGPSDriftOptions", "N-W"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "North-West"), 1, -1},
    {1, "ArrowNorth", QT_TRANSLATE_NOOP("TGPSDriftOptions", "N"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "North"), 1, 0},
    {2, "ArrowNorthEast", QT_TRANSLATE_NOOP("TGPSDriftOptions", "N-E"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "North-East"), 1, 1},
    {3, "ArrowWest", QT_TRANSLATE_NOOP("TGPSDriftOptions", "W"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "West"), 0, -1},
    {5, "ArrowEast", QT_TRANSLATE_NOOP("TGPSDriftOptions", "E"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "East"), 0, 1},
    {6, "ArrowSouthWest", QT_TRANSLATE_NOOP("TGPSDriftOptions", "S-W"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "South-West"), -1, -1},
    {7, "ArrowSouth", QT_TRANSLATE_NOOP("TGPSDriftOptions", "S"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "South"), -1, 0},
    {8, "ArrowSouthEast", QT_TRANSLATE_NOOP("TGPSDriftOptions", "S-E"), QT_TRANSLATE_NOOP("TGPSDriftOptions", "South-East"), -1, 1},
};

// Gives null for the centre cell and for an id outside the grid, which the caller has to test.
const SArrow *FindArrow(int id)
{
    for (const SArrow &arrow : Arrows)
        if (arrow.id == id)
            return &arrow;
    return nullptr;
}

} // namespace

// The dialogs are members and also get this window as parent. That works because members are
// destroyed before the base class deletes its remaining children, so neither dialog is deleted
// twice.
TGPSDriftOptions::TGPSDriftOptions(QWidget *parent)
    : TTaskWindow(parent)
    , m_RangeDialog(this, tr("Value Out Of Range"), QString(), TMessageDialog::OkDialog, false, QPixmap())
    , m_ClearConfirmation(this, tr("Clear GPS Drift"), tr("Are you sure you want to reset the applied GPS drift?"),
                          TMessageDialog::YesNoDialog, false, QPixmap())
    , m_DirectionButtons(new QButtonGroup(this))
{
    hide();
}

TGPSDriftOptions::~TGPSDriftOptions() = default;

// The content widget is the parent and so owns the row. It spans three columns, the width of the
// arrow grid placed below it.
TPropertyWidget *TGPSDriftOptions::AddRow(int gridRow, const QString &name, const QString &icon, double minimum,
                                          double maximum)
{
    auto *row = new TPropertyWidget(GetContentWidget(), gridRow);
    row->SetPropertyType(NumericProperty, nullptr);
    row->SetPropertyName(name);
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = minimum;
    item.Maximum = maximum;
    item.Step = 0.1;
    item.UnitIncrements.append(TUnitIncrement(EUnitsType(NudgeDistanceUnits), 1.0));
    row->SetProperties(item);
    row->SetPropertyIcon(icon);
    row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    AddWidgetToGridLayout(row, gridRow, 0, 1, 3);
    row->setVisible(true);
    return row;
}

void TGPSDriftOptions::Setup()
{
    TTaskWindow::Setup();
    m_RangeDialog.Setup();
    m_IncrementRow = AddRow(0, tr("GPS Drift Increment"), QStringLiteral("GPSDriftIncrement"), 0.0, GPSDriftOptionsOffsetLimit);
    m_NorthRow = AddRow(1, tr("North"), QStringLiteral("GPSDriftNorthOffset"), -GPSDriftOptionsOffsetLimit, GPSDriftOptionsOffsetLimit);
    m_EastRow = AddRow(2, tr("East"), QStringLiteral("GPSDriftEastOffset"), -GPSDriftOptionsOffsetLimit, GPSDriftOptionsOffsetLimit);

    TPushButton *clear = AddControlButton(0, QStringLiteral("Clear"), tr("Reset GPS drift", "ToolTip"));

    // The arrows start at grid row 3, under the three value rows. East, id 5, lands in row 3 + 5 /
    // 3 = 4 and column 5 % 3 = 2; the centre cell at row 4, column 1 stays empty.
    for (const SArrow &arrow : Arrows) {
        auto *button = new TPushButton(GetContentWidget(), arrow.id, QString());
        button->SetButtonID(arrow.id);
        button->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        button->SetText(QString(), QString(), false, tr(arrow.shortLabel), false);
        button->SetIcon(QString::fromLatin1(arrow.pixmap), QSize(), true);
        button->SetToolTip(tr("Drift %1", "ToolTip").arg(tr(arrow.direction)));
        m_DirectionButtons->addButton(button, arrow.id);
        AddWidgetToGridLayout(button, 3 + arrow.id / 3, arrow.id % 3, 1, 1, Qt::AlignCenter);
        connect(button, &TPushButton::Clicked, this, &TGPSDriftOptions::OnNewGPSDriftAction);
    }

    // The clear button only opens the question; the offsets are reset when the dialog's Yes
    // arrives at OnClearGPSDriftConfirmed.
    if (clear)
        connect(clear, &QPushButton::clicked, this, &TGPSDriftOptions::OnGPSDriftClear);
    connect(m_NorthRow, &TPropertyWidget::ValueChanged, this, &TGPSDriftOptions::OnNewGPSDriftNorthOffset);
    connect(m_EastRow, &TPropertyWidget::ValueChanged, this, &TGPSDriftOptions::OnNewGPSDriftEastOffset);
    connect(m_IncrementRow, &TPropertyWidget::ValueChanged, this, &TGPSDriftOptions::OnNewGPSDriftIncrement);
    connect(&m_ClearConfirmation, &TMessageDialog::Yes, this, &TGPSDriftOptions::OnClearGPSDriftConfirmed);
}

void TGPSDriftOptions::showEvent(QShowEvent *event)
{
    SetWindowContentHeight(GetWindowContentHeight());
    // A height of zero is not applied, since fixing it would collapse the window.
    if (GetWindowContentHeight() > 0)
        setFixedHeight(GetWindowContentHeight());
    SetTitle(tr("GPS Drift Options"));
    SetTitleIcon(QStringLiteral("gpsdrift_options"));
    // The rows are loaded from the parameters on every show, so a change made elsewhere while the
    // window was hidden appears.
    Refresh();
    TTaskWindow::showEvent(event);
}

void TGPSDriftOptions::Refresh()
{
    // One test is enough for all three rows, because Setup creates them together.
    if (m_IncrementRow) {
        m_IncrementRow->SetNumericalValue(ConsoleParam(IncrementParam).toDouble());
        m_NorthRow->SetNumericalValue(ConsoleParam(NorthOffsetParam).toDouble());
        m_EastRow->SetNumericalValue(ConsoleParam(EastOffsetParam).toDouble());
    }
    repaint();
}

// The snapshot has to be taken before the operator can edit, because each edit overwrites the
// stored value at once. Calling this again while the window is open moves the point to which
// Cancel returns.
void TGPSDriftOptions::ShowWindow(bool modal)
{
    m_SavedIncrement = ConsoleParam(IncrementParam).toDouble();
    m_SavedNorthOffset = ConsoleParam(NorthOffsetParam).toDouble();
    m_SavedEastOffset = ConsoleParam(EastOffsetParam).toDouble();
    TTaskWindow::ShowWindow(modal);
}

void TGPSDriftOptions::ShowWindow()
{
    ShowWindow(false);
}

// Stores the parameter only; the steering controller is not told until OK. The east offset is
// handled in the same way.
void TGPSDriftOptions::OnNewGPSDriftNorthOffset()
{
    ConsoleSetParam(NorthOffsetParam, m_NorthRow->GetNumericalValue());
}

void TGPSDriftOptions::OnNewGPSDriftEastOffset()
{
    ConsoleSetParam(EastOffsetParam, m_EastRow->GetNumericalValue());
}

void TGPSDriftOptions::OnNewGPSDriftIncrement()
{
    ConsoleSetParam(IncrementParam, m_IncrementRow->GetNumericalValue());
}

void TGPSDriftOptions::OnNewGPSDriftAction(int directionButtonId)
{
    const SArrow *arrow = FindArrow(directionButtonId);
    if (!arrow || !m_IncrementRow)
        return;
    const double step = m_IncrementRow->GetNumericalValue();
    const double north = m_NorthRow->GetNumericalValue() + arrow->north * step;
    const double east = m_EastRow->GetNumericalValue() + arrow->east * step;
    // Both results must be within the limits, which are themselves allowed, before either is
    // stored. From north 99.8 with an increment of 0.5, North-East would reach 100.3, so east does
    // not move either.
    if (north >= -GPSDriftOptionsOffsetLimit && north <= GPSDriftOptionsOffsetLimit && east >= -GPSDriftOptionsOffsetLimit && east <= GPSDriftOptionsOffsetLimit) {
        ConsoleSetParam(NorthOffsetParam, north);
        ConsoleSetParam(EastOffsetParam, east);
        // The next press computes from the rows, not from the parameters, so they must be brought
        // up to date here.
        Refresh();
        return;
    }
    // The lower bound goes in by plain text replacement and arg() then fills %1, giving "between
    // -100 and 100".
    m_RangeDialog.SetMessage(
        tr("Enter a value between %0 and %1").replace(QStringLiteral("%0"), QString::number(-GPSDriftOptionsOffsetLimit)).arg(GPSDriftOptionsOffsetLimit));
    m_RangeDialog.ShowWindow(true);
}

void TGPSDriftOptions::OnGPSDriftClear()
{
    m_ClearConfirmation.ShowWindow(true);
}

void TGPSDriftOptions::OnClearGPSDriftConfirmed()
{
    // The GPS input applies the stored offsets for every receiver, so they are cleared
    // whether or not a steering controller also carries them.
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->SetControllerOffsets(0.0f, 0.0f);
    ConsoleSetParam(NorthOffsetParam, 0.0);
    ConsoleSetParam(EastOffsetParam, 0.0);
    Refresh();
}

// The edits have already stored the parameters, so only the controller still needs the offsets.
// Rows that Setup has not yet created count as 0.
void TGPSDriftOptions::OnOk()
{
    if (TSteeringAPI *steering = ConsoleSteering())
        steering->SetControllerOffsets(float(m_NorthRow ? m_NorthRow->GetNumericalValue() : 0.0),
                                       float(m_EastRow ? m_EastRow->GetNumericalValue() : 0.0));
    TTaskWindow::OnOk();
}

// Relies on ShowWindow having filled the saved values; before that they are 0 and would be stored
// as such.
void TGPSDriftOptions::OnCancel()
{
    ConsoleSetParam(IncrementParam, m_SavedIncrement);
    ConsoleSetParam(NorthOffsetParam, m_SavedNorthOffset);
    ConsoleSetParam(EastOffsetParam, m_SavedEastOffset);
    TTaskWindow::OnCancel();
}

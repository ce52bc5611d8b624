#include "TBoundaryOffset.h"

#include "TBoundaryController.h"
#include "TPropertyWidget.h"
#include "TVerdaController.h"

#include <cmath>

namespace {

constexpr double OffsetLimit = 100.0;
constexpr int DistanceUnitsType = 7;

} // namespace

TBoundaryOffset::TBoundaryOffset(QWidget *parent)
    : TTaskWindow(parent)
{
    SetTitle(tr("Boundary Offset"));
    SetTitleIcon(QStringLiteral("BoundaryOffsetNew"));
    m_SideOptions = {{0, tr("Left")}, {1, tr("Right")}};
    m_SideRow = ListRow(tr("Recording Offset"), m_SideOptions);
    m_OffsetRow = NumberRow(tr("Additional Offset"));
    m_PositionOptions = {{0, tr("Vehicle")}, {1, tr("Implement Front")}, {2, tr("Implement Rear")}};
    m_PositionRow = ListRow(tr("Recording Position"), m_PositionOptions);
    m_FrontOffsetRow = NumberRow(tr("Additional Front Offset"));
    m_FrontOffsetRow->hide();
}

TPropertyWidget *TBoundaryOffset::ListRow(const QString &name, const TOptions &options)
{
    auto *row = new TPropertyWidget(GetContentWidget(), -1);
    row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    row->SetPropertyName(name);
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    for (const auto &option : options)
        item.Options.append(option.second);
    item.Maximum = options.size() - 1;
    row->SetProperties(item);
    row->SetNumericalValue(0);
    return row;
}

TPropertyWidget *TBoundaryOffset::NumberRow(const QString &name)
{
    auto *row = new TPropertyWidget(GetContentWidget(), -1);
    row->SetPropertyType(TPropertyWidget::NumberProperty, nullptr);
    row->SetPropertyName(name);
    TEditItem item;
    item.Kind = TEditItem::NumberKind;
    item.Minimum = -OffsetLimit;
    item.Maximum = OffsetLimit;
    item.Step = 0.1;
    item.Precision = 1;
    item.SignedEntry = true;
    item.UnitIncrements.append(TUnitIncrement(EUnitsType(DistanceUnitsType), 1));
    row->SetProperties(item);
    row->SetNumericalValue(0);
    return row;
}

void TBoundaryOffset::Setup()
{
    TTaskWindow::Setup();
    m_SideRow->SetPropertyIcon(QStringLiteral("BoundaryOffsetSide"));
    m_OffsetRow->SetPropertyIcon(QStringLiteral("BoundaryOffsetAdditional"));
    m_PositionRow->SetPropertyIcon(QStringLiteral("BoundaryOffsetPosition"));
    m_FrontOffsetRow->SetPropertyIcon(QStringLiteral("BoundaryOffsetFrontBack"));
    AddWidgetToLayout(m_SideRow);
    AddWidgetToLayout(m_OffsetRow);
    AddWidgetToLayout(m_PositionRow);
    connect(m_SideRow, &TPropertyWidget::ValueChanged, this, &TBoundaryOffset::OnOffsetChanged);
    connect(m_OffsetRow, &TPropertyWidget::ValueChanged, this, &TBoundaryOffset::OnAdditionalOffsetChanged);
    connect(m_PositionRow, &TPropertyWidget::ValueChanged, this, &TBoundaryOffset::OnOffsetPositionChanged);
    connect(m_FrontOffsetRow, &TPropertyWidget::ValueChanged, this, &TBoundaryOffset::OnAdditionalFrontOffsetChanged);
    SetGuideId(0, 4);
}

void TBoundaryOffset::MakeSystemConnections()
{
    if (!VerdaControllerPtr)
        return;
    connect(this, &TWindow::WindowShown, VerdaControllerPtr, &TVerdaController::OnJobFieldOrTaskDataOperationStarted);
    connect(this, &TWindow::WindowHidden, VerdaControllerPtr,
            &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
}

void TBoundaryOffset::showEvent(QShowEvent *event)
{
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->SetOffsetPreviewActive(true);
    TTaskWindow::showEvent(event);
}

void TBoundaryOffset::hideEvent(QHideEvent *event)
{
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->SetOffsetPreviewActive(false);
    TTaskWindow::hideEvent(event);
}

int TBoundaryOffset::IndexOfCode(const TOptions &options, int code)
{
    for (int index = 0; index < options.size(); ++index) {
        if (options[index].first == code)
            return index;
    }
    return 0;
}

void TBoundaryOffset::ShowWindow(bool modal)
{
    if (BoundaryControllerPtr) {
        m_SavedSide = BoundaryControllerPtr->GetBoundaryOffsetChoiceA();
        m_SavedOffset = BoundaryControllerPtr->GetBoundaryOffsetValueA();
        m_SavedPosition = BoundaryControllerPtr->GetBoundaryOffsetChoiceB();
        m_SavedFrontOffset = BoundaryControllerPtr->GetBoundaryOffsetValueB();
    }
    // The rows take the settings without writing them back.
    const QSignalBlocker side(m_SideRow);
    const QSignalBlocker offset(m_OffsetRow);
    const QSignalBlocker position(m_PositionRow);
    const QSignalBlocker front(m_FrontOffsetRow);
    m_SideRow->SetNumericalValue(IndexOfCode(m_SideOptions, m_SavedSide));
    m_OffsetRow->SetNumericalValue(m_SavedOffset);
    m_PositionRow->SetNumericalValue(IndexOfCode(m_PositionOptions, m_SavedPosition));
    m_FrontOffsetRow->SetNumericalValue(m_SavedFrontOffset);
    TTaskWindow::ShowWindow(modal);
}

int TBoundaryOffset::ChosenCode(const TPropertyWidget *row, const TOptions &options)
{
    const long index = std::lround(row->GetNumericalValue());
    return index >= 0 && index < options.size() ? options[int(index)].first : -1;
}

void TBoundaryOffset::OnOffsetChanged()
{
    const int code = ChosenCode(m_SideRow, m_SideOptions);
    if (code >= 0 && BoundaryControllerPtr)
        BoundaryControllerPtr->SetBoundaryOffsetChoiceA(code);
}

void TBoundaryOffset::OnOffsetPositionChanged()
{
    const int code = ChosenCode(m_PositionRow, m_PositionOptions);
    if (code >= 0 && BoundaryControllerPtr)
        BoundaryControllerPtr->SetBoundaryOffsetChoiceB(code);
}

void TBoundaryOffset::OnAdditionalOffsetChanged()
{
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->SetBoundaryOffsetValueA(float(m_OffsetRow->GetNumericalValue()));
}

void TBoundaryOffset::OnAdditionalFrontOffsetChanged()
{
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->SetBoundaryOffsetValueB(float(m_FrontOffsetRow->GetNumericalValue()));
}

void TBoundaryOffset::OnCancel()
{
    if (BoundaryControllerPtr) {
        BoundaryControllerPtr->SetBoundaryOffsetChoiceA(m_SavedSide);
        BoundaryControllerPtr->SetBoundaryOffsetValueA(m_SavedOffset);
        BoundaryControllerPtr->SetBoundaryOffsetChoiceB(m_SavedPosition);
        BoundaryControllerPtr->SetBoundaryOffsetValueB(m_SavedFrontOffset);
    }
    TTaskWindow::OnCancel();
}

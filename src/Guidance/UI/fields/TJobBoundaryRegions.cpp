#include "TJobBoundaryRegions.h"

#include "ScreenGlobals.h"
#include "TBoundaryController.h"
#include "TPropertyWidget.h"

namespace {

TPropertyWidget *JobBoundaryRegionsMakeRow(QWidget *parent, const QString &icon, const QString &name, const QString &help)
{
    auto *row = new TPropertyWidget(parent, -1);
    row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    row->SetPropertyIcon(icon);
    row->SetPropertyName(name);
    row->setToolTip(help);
    return row;
}

} // namespace

TJobBoundaryRegions::TJobBoundaryRegions(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TJobBoundaryRegions::Setup()
{
    TTaskWindow::Setup();
    SetTitle(tr("Job Regions"));
    m_WorkRow = JobBoundaryRegionsMakeRow(GetContentWidget(), QStringLiteral("WorkRegions"), tr("Work Regions"),
                        tr("Specify the regions you will work during this job"));
    m_ExcludedRow = JobBoundaryRegionsMakeRow(GetContentWidget(), QStringLiteral("ExcludedRegions"), tr("Excluded Regions"),
                            tr("Specify any regions you want to remove from the work area of this job"));
    AddWidgetToLayout(m_WorkRow);
    AddWidgetToLayout(m_ExcludedRow);
    connect(m_WorkRow, &TPropertyWidget::NewValue, this, &TJobBoundaryRegions::OnIncludeChanged);
    connect(m_ExcludedRow, &TPropertyWidget::NewValue, this, &TJobBoundaryRegions::OnExcludeChanged);
}

void TJobBoundaryRegions::ShowWindow(bool modal)
{
    TTaskWindow::ShowWindow(modal);
    m_SavedWork.clear();
    m_SavedExcluded.clear();
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->GetRegionsOfBoundaries(m_SavedWork, m_SavedExcluded);
    RefreshRegions();
}

void TJobBoundaryRegions::RefreshRegions()
{
    QStringList categories;
    QStringList work;
    QStringList excluded;
    if (BoundaryControllerPtr) {
        categories = BoundaryControllerPtr->GetBoundaryCategories();
        BoundaryControllerPtr->GetRegionsOfBoundaries(work, excluded);
    }
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    for (const QString &category : categories)
        item.Options.append(category);
    item.Minimum = 0;
    item.Maximum = categories.size() - 1;
    item.Value = 0;
    item.Step = 1;
    item.MultipleSelection = true;
    for (TPropertyWidget *row : {m_WorkRow, m_ExcludedRow}) {
        row->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
        row->SetProperties(item);
    }
    m_WorkRow->SelectMultipleListItems(work);
    m_ExcludedRow->SelectMultipleListItems(excluded);
}

void TJobBoundaryRegions::StoreRegions(bool workWins)
{
    QStringList work = m_WorkRow->GetMultiSelectPropertyValues();
    QStringList excluded = m_ExcludedRow->GetMultiSelectPropertyValues();
    QStringList &loser = workWins ? excluded : work;
    for (const QString &category : workWins ? work : excluded)
        loser.removeAll(category);
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->SetInclusionRegions(work, excluded);
    RefreshRegions();
}

void TJobBoundaryRegions::OnIncludeChanged()
{
    StoreRegions(true);
}

void TJobBoundaryRegions::OnExcludeChanged()
{
    StoreRegions(false);
}

void TJobBoundaryRegions::OnCancel()
{
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->SetInclusionRegions(m_SavedWork, m_SavedExcluded);
    TTaskWindow::OnCancel();
}

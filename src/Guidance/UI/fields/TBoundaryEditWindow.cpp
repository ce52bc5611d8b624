#include "TBoundaryEditWindow.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TBoundaryController.h"
#include "TMessageDialog.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TVerdaController.h"

#include <QPixmap>

namespace {

TPropertyWidget *MakeRow(QWidget *parent, const QString &name, int kind, const QString &icon, const QString &help)
{
    auto *row = new TPropertyWidget(parent, -1);
    row->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    row->SetPropertyName(name);
    row->SetPropertyType(kind, nullptr);
    row->SetPropertyIcon(icon);
    row->setToolTip(help);
    return row;
}

void BoundaryEditWindowSetOptions(TPropertyWidget *row, const QStringList &options)
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    for (const QString &option : options)
        item.Options.append(option);
    item.Minimum = 0;
    item.Maximum = options.size() - 1;
    row->SetProperties(item);
}

} // namespace

TBoundaryEditWindow::TBoundaryEditWindow(QWidget *parent)
    : TTaskWindow(parent)
{
}

TBoundaryEditWindow::~TBoundaryEditWindow()
{
    delete m_NewCategoryWindow;
}

void TBoundaryEditWindow::Setup()
{
    TTaskWindow::Setup();
    SetTitle(tr("Edit Boundary"));
    QWidget *content = GetContentWidget();
    // Three of the help texts are shown as written, in every language.
    m_NameRow = MakeRow(content, tr("Name"), TPropertyWidget::TextProperty, QStringLiteral("EnterName"),
                        tr("Optional name to identify the boundary"));
    m_RegionTypeRow = MakeRow(content, tr("Region Type"), TPropertyWidget::ListProperty, QStringLiteral("RegionType"),
                              QStringLiteral("Specify how this region should be handled during a job"));
    m_CategoryRow = MakeRow(content, tr("Category"), TPropertyWidget::ListProperty, QStringLiteral("Category"),
                            QStringLiteral("Indicates the purpose of region enclosed by this boundary"));
    if (IsFeatureEnabled(EFeature(HeadlandFeature))) {
        m_ExclusionHeadlandRow = MakeRow(
            content, tr("Exclusion Headland"), TPropertyWidget::ListProperty, QStringLiteral("ExclusionHeadland"),
            QStringLiteral("Specify whether a headland is required when the boundary is used as an exclusion region"));
    }
    m_DeleteCategoriesButton = new TPushButton(content, 0, QString());
    m_DeleteCategoriesButton->SetIcon(QStringLiteral("DeleteCategories"), QSize(-1, -1), true);
    m_DeleteCategoriesButton->SetToolTip(tr("Delete Unused Categories"));
    m_DeleteCategoriesButton->setMaximumWidth(TASK_WINDOW_BUTTON_HEIGHT);
    m_DeleteCategoriesButton->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);

    AddWidgetToGridLayout(m_NameRow, 0, 0, 1, 2);
    const int row = m_ExclusionHeadlandRow ? 2 : 1;
    if (m_ExclusionHeadlandRow)
        AddWidgetToGridLayout(m_ExclusionHeadlandRow, 1, 0, 1, 2);
    AddWidgetToGridLayout(m_RegionTypeRow, row, 0, 1, 2);
    AddWidgetToGridLayout(m_CategoryRow, row + 1, 0, 1, 1);
    AddWidgetToGridLayout(m_DeleteCategoriesButton, row + 1, 1, 1, 1);

    TPushButton *remove = AddControlButton(0, QStringLiteral("Delete"), tr("Delete Selected Boundary"));

    m_NewCategoryWindow = new TTaskWindow(nullptr);
    m_NewCategoryWindow->SetTitle(QStringLiteral("New Boundary Category"));
    m_NewCategoryNameRow = MakeRow(m_NewCategoryWindow->GetContentWidget(), tr("Name"), TPropertyWidget::TextProperty,
                                   QStringLiteral("EnterName"), QString());
    m_NewCategoryWindow->AddWidgetToLayout(m_NewCategoryNameRow);
    connect(m_NewCategoryWindow, &TWindow::Ok, this, &TBoundaryEditWindow::OnNewTypeOk);
    connect(m_NewCategoryWindow, &TWindow::Cancel, this, &TBoundaryEditWindow::OnNewTypeCancel);

    connect(remove, &QPushButton::clicked, this, &TBoundaryEditWindow::OnDeleteClicked);
    connect(m_CategoryRow, &TPropertyWidget::ValueChanged, this, &TBoundaryEditWindow::OnTypeSelected);
    connect(m_RegionTypeRow, &TPropertyWidget::ValueChanged, this, &TBoundaryEditWindow::OnTreatmentTypeSelected);
    connect(m_DeleteCategoriesButton, &QPushButton::clicked, this, &TBoundaryEditWindow::OnDeleteTypes);
}

void TBoundaryEditWindow::OnLayerItemPicked(int itemID)
{
    SetupIfRequired();
    m_SelectedId = itemID;
    QStringList offered;
    TFieldBoundaryAttributes attributes;
    if (BoundaryControllerPtr) {
        offered = BoundaryControllerPtr->GetRegionSettingsForBoundaries();
        attributes = BoundaryControllerPtr->GetBoundaryAttributes(itemID);
    }
    QStringList regionTypes {tr("Work Region"), tr("Excluded Region"), tr("Disabled")};
    // Task data carry no categories: a categorized region is offered only without them.
    if (!VerdaControllerPtr || !VerdaControllerPtr->IsTaskDataEnabled())
        regionTypes.append(tr("Categorized Region"));
    BoundaryEditWindowSetOptions(m_RegionTypeRow, regionTypes);
    const int headland = attributes.m_ExclusionHeadland ? 1 : 0;
    if (m_ExclusionHeadlandRow) {
        BoundaryEditWindowSetOptions(m_ExclusionHeadlandRow, {tr("No"), tr("Yes")});
        m_ExclusionHeadlandRow->SetNumericalValue(headland);
    }
    SetCategoryOptions(offered);
    RefreshUnusedCategories();
    m_CategoryRow->SetPropertyValue(offered.contains(attributes.m_Category) ? attributes.m_Category : QString());
    m_NameRow->SetPropertyValue(attributes.m_Name);
    // A type beyond the options offered shows no option rather than the last pick's.
    m_RegionTypeRow->SetPropertyValue(QString());
    m_RegionTypeRow->SetNumericalValue(attributes.m_RegionType);
    if (m_ExclusionHeadlandRow)
        m_ExclusionHeadlandRow->SetNumericalValue(headland);
    OnTreatmentTypeSelected();
    TTaskWindow::ShowWindow(false);
}

void TBoundaryEditWindow::SetCategoryOptions(const QStringList &categories)
{
    TEditItem item;
    item.Kind = TEditItem::ChoiceKind;
    item.Options.append(tr("New..."));
    item.Options.append(QString());
    for (const QString &category : categories)
        item.Options.append(category);
    item.Minimum = 0;
    item.Maximum = categories.size() + 1;
    item.Value = 0;
    // The empty entry stands for "no category yet": it is shown, never picked.
    while (item.OptionsAvailable.size() < 2)
        item.OptionsAvailable.append(item.OptionsAvailable.defaultValue());
    item.OptionsAvailable.replace(1, false);
    m_CategoryRow->SetProperties(item);
    m_CategoryRow->SetNumericalValue(0);
}

void TBoundaryEditWindow::RefreshUnusedCategories()
{
    m_UnusedCategories = BoundaryControllerPtr ? BoundaryControllerPtr->GetRegionSettings() : QStringList();
    if (BoundaryControllerPtr) {
        for (const QString &used : BoundaryControllerPtr->GetBoundaryCategories())
            m_UnusedCategories.removeAll(used);
    }
    m_DeleteCategoriesButton->setEnabled(!m_UnusedCategories.isEmpty());
}

bool TBoundaryEditWindow::IsCategorizedChosen() const
{
    return m_RegionTypeRow->GetPropertyValue() == tr("Categorized Region");
}

void TBoundaryEditWindow::OnTreatmentTypeSelected()
{
    const bool categorized = IsCategorizedChosen();
    m_CategoryRow->setVisible(categorized);
    m_DeleteCategoriesButton->setVisible(categorized);
    ResizeToScrollArea(false);
}

void TBoundaryEditWindow::OnTypeSelected()
{
    if (m_CategoryRow->GetPropertyValue() == tr("New..."))
        m_NewCategoryWindow->ShowWindow(false);
}

void TBoundaryEditWindow::OnNewTypeCancel()
{
    m_CategoryRow->SetPropertyValue(QString());
}

void TBoundaryEditWindow::OnNewTypeOk()
{
    if (!BoundaryControllerPtr)
        return;
    const QString name = m_NewCategoryNameRow->GetPropertyValue();
    QStringList categories = BoundaryControllerPtr->GetRegionSettings();
    categories.append(name);
    categories.removeDuplicates();
    BoundaryControllerPtr->SetRegionSettings(categories);
    SetCategoryOptions(BoundaryControllerPtr->GetRegionSettingsForBoundaries());
    RefreshUnusedCategories();
    m_CategoryRow->SetPropertyValue(name);
    // A new category is worked in the job from the start.
    QStringList work;
    QStringList excluded;
    BoundaryControllerPtr->GetRegionsOfBoundaries(work, excluded);
    if (!work.contains(name)) {
        work.append(name);
        BoundaryControllerPtr->SetInclusionRegions(work, excluded);
    }
}

TMessageDialog *TBoundaryEditWindow::ShowDialog(const QString &title, const QString &text, int type)
{
    if (m_Dialog)
        m_Dialog->deleteLater();
    m_Dialog = new TMessageDialog(this, title, text, TMessageDialog::EMessageDialogType(type), false, QPixmap());
    m_Dialog->ShowWindow(true);
    return m_Dialog;
}

void TBoundaryEditWindow::OnDeleteTypes()
{
    TMessageDialog *question =
        ShowDialog(tr("Delete Unused Categories"),
                   tr("Do you want to delete the following unused categories: %1")
                       .arg(m_UnusedCategories.join(QStringLiteral(", "))),
                   TMessageDialog::OkCancelDialog);
    connect(question, &TWindow::Ok, this, &TBoundaryEditWindow::OnDeleteTypesConfirmed);
}

void TBoundaryEditWindow::OnDeleteTypesConfirmed()
{
    if (!BoundaryControllerPtr)
        return;
    QStringList categories = BoundaryControllerPtr->GetRegionSettings();
    for (const QString &unused : m_UnusedCategories)
        categories.removeAll(unused);
    BoundaryControllerPtr->SetRegionSettings(categories);
    const QString chosen = m_CategoryRow->GetPropertyValue();
    SetCategoryOptions(BoundaryControllerPtr->GetRegionSettingsForBoundaries());
    m_CategoryRow->SetPropertyValue(m_UnusedCategories.contains(chosen) ? QString() : chosen);
    RefreshUnusedCategories();
}

void TBoundaryEditWindow::OnDeleteClicked()
{
    TMessageDialog *question = ShowDialog(tr("Confirm Delete"),
                                          tr("Are you sure you want to delete the selected boundary?"),
                                          TMessageDialog::OkCancelDialog);
    connect(question, &TWindow::Ok, this, &TBoundaryEditWindow::OnDeleteConfirmed);
}

void TBoundaryEditWindow::OnDeleteConfirmed()
{
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->RemoveBoundary(m_SelectedId);
    HideWindow();
    emit PickHandled();
}

void TBoundaryEditWindow::OnOk()
{
    if (IsCategorizedChosen() && m_CategoryRow->GetPropertyValue().isEmpty()) {
        ShowDialog(tr("Invalid Settings"), tr("Category must be specified"), TMessageDialog::OkDialog);
        return;
    }
    TFieldBoundaryAttributes attributes;
    attributes.m_Category = m_CategoryRow->GetPropertyValue();
    attributes.m_Name = m_NameRow->GetPropertyValue();
    attributes.m_ExclusionHeadland = m_ExclusionHeadlandRow && m_ExclusionHeadlandRow->GetNumericalValue() > 0;
    attributes.m_RegionType = int(m_RegionTypeRow->GetNumericalValue());
    if (BoundaryControllerPtr)
        BoundaryControllerPtr->SetBoundaryAttributes(m_SelectedId, attributes);
    TTaskWindow::OnOk();
    emit PickHandled();
}

void TBoundaryEditWindow::OnCancel()
{
    TTaskWindow::OnCancel();
    emit PickHandled();
}

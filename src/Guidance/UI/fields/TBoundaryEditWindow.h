#ifndef TBOUNDARYEDITWINDOW_H
#define TBOUNDARYEDITWINDOW_H

#include "TTaskWindow.h"

#include <QPointer>
#include <QStringList>

class TMessageDialog;
class TPropertyWidget;
class TPushButton;

// One boundary of the active field, touched on the map: its name, how its region counts
// in a job (worked, excluded, ignored, or by its category and the job's regions), its
// category, and with headland management whether it needs a headland as an exclusion.
// Categories are made here and the ones no boundary carries deleted; the boundary itself
// can be deleted. Everything is read from and written to the boundary controller.
class TBoundaryEditWindow : public TTaskWindow
{
    Q_OBJECT

public:
    explicit TBoundaryEditWindow(QWidget *parent);
    ~TBoundaryEditWindow() override;

    void Setup() override;

    int GetSelectedBoundaryId() const { return m_SelectedId; }
    TPropertyWidget *GetNameRow() const { return m_NameRow; }
    TPropertyWidget *GetRegionTypeRow() const { return m_RegionTypeRow; }
    TPropertyWidget *GetCategoryRow() const { return m_CategoryRow; }
    // Null without headland management when the window was set up.
    TPropertyWidget *GetExclusionHeadlandRow() const { return m_ExclusionHeadlandRow; }
    TPushButton *GetDeleteCategoriesButton() const { return m_DeleteCategoriesButton; }
    TTaskWindow *GetNewCategoryWindow() const { return m_NewCategoryWindow; }
    TPropertyWidget *GetNewCategoryNameRow() const { return m_NewCategoryNameRow; }
    const QStringList &GetUnusedCategories() const { return m_UnusedCategories; }
    // The question or notice last shown; null before the first.
    TMessageDialog *GetDialog() const { return m_Dialog; }

public slots:
    void OnLayerItemPicked(int itemID);
    void OnOk() override;
    void OnCancel() override;

signals:
    void PickHandled();

private slots:
    void OnTypeSelected();
    void OnTreatmentTypeSelected();
    void OnNewTypeOk();
    void OnNewTypeCancel();
    void OnDeleteTypes();
    void OnDeleteTypesConfirmed();
    void OnDeleteClicked();
    void OnDeleteConfirmed();

private:
    void RefreshUnusedCategories();
    void SetCategoryOptions(const QStringList &categories);
    bool IsCategorizedChosen() const;
    TMessageDialog *ShowDialog(const QString &title, const QString &text, int type);

    int m_SelectedId = -1;
    TPropertyWidget *m_NameRow = nullptr;
    TPropertyWidget *m_RegionTypeRow = nullptr;
    TPropertyWidget *m_CategoryRow = nullptr;
    TPropertyWidget *m_ExclusionHeadlandRow = nullptr;
    TPushButton *m_DeleteCategoriesButton = nullptr;
    TTaskWindow *m_NewCategoryWindow = nullptr;
    TPropertyWidget *m_NewCategoryNameRow = nullptr;
    QStringList m_UnusedCategories;
    QPointer<TMessageDialog> m_Dialog;
};

#endif

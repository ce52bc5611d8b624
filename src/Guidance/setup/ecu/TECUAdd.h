#ifndef TECUADD_H
#define TECUADD_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"
#include "TKovrimECUWizard.h"
#include "TMessageDialog.h"

#include <QPointer>

#include <array>


// "Add/Replace ECU": the Zephon modules (the master first, then the slaves) and IO ECUs
// of a Kovrim seeder with their names, models, NAMEs, firmware and status. The operator
// enables, disables, replaces, unassigns or removes a unit from its status cell, and
// adds new units through the Kovrim ECU wizard. Every change is written at once.
class TECUAdd : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 131;
    static constexpr int RefreshInterval = 1000;

    enum EColumn
    {
        NameColumn,
        TypeColumn,
        ISONameColumn,
        FirmwareColumn,
        StatusColumn,
        ColumnCount,
    };

    // The status choices of a unit's cell.
    enum EStatus
    {
        Enabled,
        Disabled,
        Replace,
        Unassign,
        Remove,
    };

    explicit TECUAdd(QWidget *parent);
    ~TECUAdd() override;

    void Setup() override;
    using TInlineTableEdit::setProperties;
    void setProperties() override;

    TMessageDialog *GetMaxECUsDialog() { return &m_maxECUsDialog; }
    TKovrimECUWizard *GetECUWizard() const { return m_ecuWizard; }
    // The row of the last finished status edit.
    int GetEditedTableRow() const { return m_editedRow; }

public slots:
    void OnEditOptionCustom(int id) override;
    void OnItemClicked(int row, int column) override;
    void OnNewTableValue(int row, int column, double value) override;
    // The table again from the configured modules and IO ECUs.
    void PopulateECUSummaryTable();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The options of the status column, as offered for that row.
    void DefineStatusColumn(int row, bool allChoices);

    TMessageDialog m_maxECUsDialog;
    // Made with the main screen as parent; gone with it if the screen goes first.
    QPointer<TKovrimECUWizard> m_ecuWizard;
    int m_editedRow = 0;
    std::array<TEditProperty, 1> m_rows;
    std::array<TEditProperty, ColumnCount> m_columns;
};

#endif

#ifndef TREMOTEVIEWECUSETUP_H
#define TREMOTEVIEWECUSETUP_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"

// "Map Coverage Triggers": the triggers a remote-view ECU announced, each with whether it
// may start map coverage, and a first row for all of them at once. The choices live in
// the trigger parameters, which the remote-view ECU manager watches.
class TRemoteViewECUSetup : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 110;

    enum EAllTriggersState
    {
        AllDisabled = 0,
        AllEnabled = 1,
        Mixed = 2,
    };

    explicit TRemoteViewECUSetup(QWidget *parent);

    void Setup() override;
    using TInlineTableEdit::setProperties;
    void setProperties() override;
    bool SafeToCloseWindow() override { return true; }

    int GetAllTriggersState() const { return m_allTriggersState; }
    const TEditProperty &GetStateRow() const { return m_stateRow; }

public slots:
    double OnFinishedEditing() override;
    void OnItemClicked(int row, int column) override;
    void OnTriggerAdded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void RebuildTriggerTable();
    void FillTriggerTable();
    void UpdateAllTriggersState();
    void SetTriggerEnabled(int index, bool enabled);
    void ApplyToAllTriggers(double value);
    void ShowStateOf(double value);

    bool m_setupDone = false;
    int m_allTriggersState = AllEnabled;
    TEditProperty m_column;
    TEditProperty m_stateRow;
};

#endif

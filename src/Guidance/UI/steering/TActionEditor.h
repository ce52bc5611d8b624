#ifndef TACTIONEDITOR_H
#define TACTIONEDITOR_H

#include "TEditItem.h"
#include "TTaskWindow.h"

#include <QList>
#include <QMap>

class QSignalMapper;
class QTableWidgetItem;
class QVBoxLayout;
class TAction;
class TPropertyWidget;
class TScrollArea;
class TTableWidget;

// "Configure Headland Actions": the headland actions listed by name with an enabled or
// disabled icon, and below them the editors of the selected action: its "Action State"
// row, then either its own editor or one row per property. Edits act on the actions at
// once; OK stores every action's settings.
class TActionEditor : public TTaskWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 34;

    explicit TActionEditor(QWidget *parent);
    ~TActionEditor() override;

    void Setup() override;
    void MakeSystemConnections() override;

    // One more row, standing for the action; a null action is ignored.
    void AddAction(TAction *action);
    void ConfigureAction(TAction *action);

    TTableWidget *GetTable() const { return m_table; }
    TAction *GetCurrentAction() const { return m_currentAction; }
    // The "Action State" row first, then the generic rows; empty while none is built.
    const QList<TPropertyWidget *> &GetPropertyRows() const { return m_rows; }
    QWidget *GetPropertyPane() const { return m_pane; }

public slots:
    void OnOk() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void ConfigureActionForItem(int row, int column);
    void PropertyChanged(QObject *action);
    void SetActionEnabled(int id);

private:
    TTableWidget *m_table;
    TEditItem m_columnItem;
    QWidget *m_pane;
    QVBoxLayout *m_paneLayout;
    TScrollArea *m_scrollArea;
    TAction *m_currentAction = nullptr;
    QList<TPropertyWidget *> m_rows;
    QMap<QTableWidgetItem *, TAction *> m_binding;
    QSignalMapper *m_mapper;
    // The event pass of ConfigureAction can deliver a second click; it is built after.
    bool m_configuring = false;
    TAction *m_pendingAction = nullptr;
};

#endif

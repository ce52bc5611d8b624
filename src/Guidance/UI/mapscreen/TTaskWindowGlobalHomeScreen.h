#ifndef TTASKWINDOWGLOBALHOMESCREEN_H
#define TTASKWINDOWGLOBALHOMESCREEN_H

#include "TTaskWindow.h"

#include <QPixmap>
#include <QVector>

class TMessageDialog;
class TPushButton;
class TScrollArea;
class TTaskWindowGlobalHomeScreenMenu;
class TTextEditWidget;

enum EGlobalHomeScreenWindowMode
{
    // Save, overwrite, activate, deactivate and delete screens.
    GHS_WINDOW_MANAGE = 0,
    // Only the active screens; pressing one restores it.
    GHS_WINDOW_LOAD = 1,
    // While a delete confirmation is open.
    GHS_WINDOW_DELETE = 2,
};

// The grid the screen buttons are laid out on: cells of 200 pixels high, at least 200
// wide, as many columns as fit, and room for a vertical scroll bar when the rows do not
// fit the height.
struct SGlobalHomeScreenGrid
{
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
};

// The window of the saved global home screens: a grid of thumbnail buttons captioned
// with number and description. Every index it hands to the manager is a list index.
class TTaskWindowGlobalHomeScreen : public TTaskWindow
{
    Q_OBJECT

public:
    explicit TTaskWindowGlobalHomeScreen(QWidget *parent);

    void Setup() override;

    void SetMode(EGlobalHomeScreenWindowMode mode) { m_Mode = mode; }
    EGlobalHomeScreenWindowMode GetMode() const { return m_Mode; }

    // Lays the buttons out again for the manager's screens.
    void RefreshButtons();

    static SGlobalHomeScreenGrid ComputeGrid(int cells, int areaWidth, int areaHeight);

    // The grid of the last layout.
    int GetColumns() const { return m_Columns; }
    int GetRows() const { return m_Rows; }
    int GetCellWidth() const { return m_CellWidth; }
    int GetCellHeight() const { return m_CellHeight; }
    int GetSelectedIndex() const { return m_SelectedIndex; }

    TPushButton *GetScreenButton(int index) const { return m_ScreenButtons.value(index); }
    TPushButton *GetMenuButton(int index) const { return m_MenuButtons.value(index); }
    TMessageDialog *GetConfirmationDialog() const { return m_ConfirmationDialog; }
    TTextEditWidget *GetDescriptionEditor() const { return m_DescriptionEditor; }
    TTaskWindowGlobalHomeScreenMenu *GetMenu() const { return m_Menu; }
    TScrollArea *GetScrollArea() const { return m_ScrollArea; }
    QWidget *GetContainer() const { return m_Container; }

signals:
    void SaveGlobalHomeScreenSignal(int slotIndex, QString strDescription);
    void LoadGlobalHomeScreenSignal(int slotIndex);
    void DeleteGlobalHomeScreenSignal(int slotIndex);
    void SaveActiveGlobalHomeScreenStates();

public slots:
    void OnDeleteHomeScreen(int index);
    void OnScreenButtonClicked(int id);
    void OnYesClicked();
    void OnNoClicked();
    void OnDescriptionEntered(QString text);
    void OnDescriptionCancelled();
    void GlobalHomeScreenDeleted(int slotIndex);
    void OnMenuButtonClicked(int id);
    void GlobalHomeScreenToggled(int buttonIndex, int state);
    void HideWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateTitle();
    void HighlightSelection();
    void ClearSelectionHighlight();
    void ShowDescriptionEditor();
    void Confirm(const QString &text, const QString &title);
    // The list index of a button id, -1 for an id that is no button's.
    int IndexOfId(int id) const;

    TMessageDialog *m_ConfirmationDialog = nullptr;
    EGlobalHomeScreenWindowMode m_Mode = GHS_WINDOW_MANAGE;
    int m_ButtonCount = 0;
    int m_Columns = 0;
    int m_Rows = 0;
    int m_CellWidth = 0;
    int m_CellHeight = 200;
    TTextEditWidget *m_DescriptionEditor;
    int m_SelectedIndex = -1;
    QVector<QPixmap> m_Thumbnails;
    TTaskWindowGlobalHomeScreenMenu *m_Menu = nullptr;
    TScrollArea *m_ScrollArea = nullptr;
    QWidget *m_Container = nullptr;
    QVector<TPushButton *> m_ScreenButtons;
    QVector<TPushButton *> m_MenuButtons;
};

#endif

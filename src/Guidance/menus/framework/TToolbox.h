#ifndef TTOOLBOX_H
#define TTOOLBOX_H

#include "TElementState.h"
#include "TMMICapableWidget.h"
#include "TMenuToolbar.h"
#include "TShortcutPool.h"
#include "TWindow.h"

#include <QPointer>
#include <QRect>
#include <QVector>

class QGridLayout;
class TButtonSurface;
class TToolboxMenuElementButton;

// One menu in the toolbox style: a window of buttons in columns of three (four when the
// screen keeps nothing at its bottom and more than six show), left of the window
// toolbar and joined to it by a connector, centred on the display area.
class TToolbox : public TWindow, public TMMICapableWidget
{
    Q_OBJECT

public:
    TToolbox(QWidget *canvas, int menuID);
    ~TToolbox() override;

    int GetMenuID() const { return m_MenuID; }
    void SetElements(const QVector<TElementState> &elements);
    // False when the index has no button.
    bool UpdateElement(int index, const TElementState &element);
    void SetDisplayArea(const QRect &area) { m_DisplayArea = area; }
    void Layout();
    QVector<TToolboxMenuElementButton *> GetButtons() const { return m_Buttons; }
    TMenuToolbarConnector *GetConnector() const { return m_Connector; }

    void OnMMIBack() override;

signals:
    void ElementPressed(int menuID, int buttonID);
    void BackRequested(int menuID);
    void ToolboxPressed();
    void ToolboxReleased();

public slots:
    void OnButtonClicked(int buttonID);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_MenuID;
    TButtonSurface *m_Surface;
    QVector<TToolboxMenuElementButton *> m_Buttons;
    QRect m_DisplayArea {0, 0, -1, -1};
    QPointer<TMenuToolbarConnector> m_Connector;
};

// The shortcut elements of every menu of a canvas together, as a grid of buttons that
// fills from the bottom-left corner: rows of three, or two rows of two for exactly four.
class TVerticalButtonShortcutPool : public TWindow, public TShortcutPool
{
    Q_OBJECT

public:
    explicit TVerticalButtonShortcutPool(QWidget *parent);

    // 0 × 0 without shortcuts.
    QSize GetPreferredSize() const;
    int GetRows() const { return m_Rows; }
    // The grid cell (row from the bottom, column) of each shortcut button, in order.
    QVector<QPoint> GetCells() const;

signals:
    void ElementPressed(int menuID, int elementID);
    void ElementCountChanged();

protected:
    void OnShortcutsChanged() override;

private:
    TButtonSurface *m_Surface;
    QGridLayout *m_Grid;
    int m_Rows = 3;
    QVector<QPoint> m_Cells;
};

#endif

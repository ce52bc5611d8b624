#ifndef TMENUELEMENTBUTTON_H
#define TMENUELEMENTBUTTON_H

#include "TElementState.h"
#include "TPushButton.h"

// The button of one menu element: the element's icon (or its name when it has none),
// its name as tool tip, its definition path as object name, its id as button id. A
// button whose element opens a menu draws the overlay mark over itself.
class TMenuElementButton : public TPushButton
{
    Q_OBJECT

public:
    // overlayPixmap: the shared picture marking a sub-menu element, -1 for none.
    TMenuElementButton(QWidget *parent, int menuID, const TElementState &element, int overlayPixmap);

    // Applies the element; visibility only with applyVisibility.
    void SetElementState(int menuID, const TElementState &element, bool applyVisibility);
    int GetMenuID() const { return m_MenuID; }
    TElementState GetElementState() const { return m_ElementState; }
    // Whether paintEvent draws the overlay now.
    bool IsOverlayShown() const;

    // Menu icons are always drawn at the task toolbar's icon size.
    void SetIcon(const QString &name, const QSize &size, bool centred);

signals:
    void Clicked(int menuID, int elementID);

public slots:
    void OnClicked(int buttonID);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_MenuID;
    TElementState m_ElementState;
    int m_OverlayPixmap;
};

// A button of a toolbar menu strip, whose height follows the toolbar button size.
class TToolbarMenuElementButton : public TMenuElementButton
{
    Q_OBJECT

public:
    TToolbarMenuElementButton(QWidget *parent, int menuID, const TElementState &element, float scale);

    // Height = base height × scale, truncated.
    void SetButtonScale(float scale);

private:
    int m_BaseHeight;
};

// A button of a toolbox menu window; marks the elements that open a menu.
class TToolboxMenuElementButton : public TMenuElementButton
{
    Q_OBJECT

public:
    TToolboxMenuElementButton(QWidget *parent, int menuID, const TElementState &element);
};

// A button of the shortcut pool.
class TShortcutMenuElementButton : public TMenuElementButton
{
    Q_OBJECT

public:
    TShortcutMenuElementButton(QWidget *parent, int menuID, const TElementState &element);
};

#endif

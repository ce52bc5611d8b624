#ifndef TCANVAS_H
#define TCANVAS_H

#include <QColor>
#include <QList>
#include <QRect>
#include <QWidget>

class TMenuDisplayManager;
class TMenuManager;
class TMenuState;
class TObstructionManager;

// One layer of the main screen: a full-size surface with a background picture and a
// background colour drawn under its children.
class TCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit TCanvas(QWidget *parent = nullptr);

    // Background picture by number, with an offset in pixels.
    void SetBackground(int picture, int x, int y);
    void SetBackgroundColor(const QColor &color);

    int GetBackgroundPicture() const { return m_BackgroundPicture; }
    // The horizontal offset the background was set with.
    int GetBackgroundOffset() const { return m_BackgroundOffset; }
    QColor GetBackgroundColor() const { return m_BackgroundColor; }

    // The menus shown over the canvas, which a canvas with menus sets up; null and 0
    // on a canvas without menus.
    TMenuManager *GetMenuManager() const { return m_MenuManager; }
    int GetRootMenuID() const { return m_RootMenuID; }
    // Registers the menu with the canvas's menu manager and keeps it; answers its id,
    // -1 on a canvas without menus.
    int AddMenu(TMenuState *menu);
    const QList<TMenuState *> &GetMenus() const { return m_Menus; }
    // The obstructions of the main screen the canvas lies on; null without one.
    TObstructionManager *GetObstructionManager() const;

    // Whether other parts of the console may place their widgets on this canvas.
    bool m_IsPublic = true;

signals:
    void OnShow();
    void OnHide();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    TMenuManager *m_MenuManager = nullptr;
    int m_RootMenuID = 0;
    QList<TMenuState *> m_Menus;
    // Shows the menus; set with the menu manager.
    TMenuDisplayManager *m_DisplayManager = nullptr;

public:
    TMenuDisplayManager *GetDisplayManager() const { return m_DisplayManager; }
    // Where the root menu's buttons go, in the canvas's coordinates; empty on a canvas
    // without a menu column.
    virtual QRect GetRootToolbarRect() const { return QRect(); }

private:
    int m_BackgroundPicture = -1;
    int m_BackgroundOffset = 0;
    QColor m_BackgroundColor = Qt::black;
    bool m_ColorSet = false;
};

#endif

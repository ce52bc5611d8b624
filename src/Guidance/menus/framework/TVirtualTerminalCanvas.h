#ifndef TVIRTUALTERMINALCANVAS_H
#define TVIRTUALTERMINALCANVAS_H

#include "TTerminalCanvas.h"

#include <QRect>

class QLabel;
class TAppFeatures;
class THierarchicalMenuManager;
class TToolbarMenuDisplayManager;
class TToolboxMenuDisplayManager;

// The canvas the virtual terminal is shown on: a canvas of the main screen with a menu
// of its own, the "Terminal Menu", which the terminal window fills. Its menu shows as a
// toolbar strip at the right edge, or as a toolbox where the console uses those.
class TVirtualTerminalCanvas : public TTerminalCanvas
{
    Q_OBJECT

public:
    TVirtualTerminalCanvas(QWidget *parent, TAppFeatures *features);
    ~TVirtualTerminalCanvas() override;

    TAppFeatures *GetFeatures() const { return m_Features; }
    TToolbarMenuDisplayManager *GetToolbarDisplayManager() const { return m_Toolbar; }
    TToolboxMenuDisplayManager *GetToolboxDisplayManager() const { return m_Toolbox; }
    QLabel *GetToolbarBackground() const { return m_ToolbarBackground; }
    // The strip at the right edge where the root menu's toolbar stands.
    QRect GetRootToolbarRect() const override;

    void ShowMenu() override;
    void HideMenu() override;
    void UpdateMenuGeometry() override;

public slots:
    void OnLaunchToolbarGeometryChanged();
    void OnSystemToolbarGeometryChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRect MenuArea() const;

    TAppFeatures *m_Features;
    THierarchicalMenuManager *m_Menus;
    TToolbarMenuDisplayManager *m_Toolbar = nullptr;
    TToolboxMenuDisplayManager *m_Toolbox = nullptr;
    QLabel *m_ToolbarBackground = nullptr;
};

#endif

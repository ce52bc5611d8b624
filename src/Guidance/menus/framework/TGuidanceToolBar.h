#ifndef TGUIDANCETOOLBAR_H
#define TGUIDANCETOOLBAR_H

class QWidget;

// The map screen's tool bar as the guidance hard keys drive it: the keys work while the
// bar is shown and enabled, and press its engage and master-switch buttons.
class TGuidanceToolBar
{
public:
    virtual QWidget *GetToolBarWidget() = 0;
    virtual void OnMasterSwitch() = 0;
    virtual void OnDoubleClickEngage() = 0;
    virtual void OnExternalEngage() = 0;

protected:
    ~TGuidanceToolBar() = default;
};

#endif

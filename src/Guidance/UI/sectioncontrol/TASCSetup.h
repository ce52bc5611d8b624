#ifndef TASCSETUP_H
#define TASCSETUP_H

#include "TASCBoomOverride.h"
#include "TMMIFunctionKey.h"
#include "TMessageDialog.h"
#include "TMiniWindow.h"

#include <QPointer>

class TAppUserLevels;
class TLabel;
class TPropertySliderWidget;
class TPropertyWidget;
class TPushButton;
class TVarazodASCSetupWindow;

// The "Auto Section Control" mini window: the control mode (one overlap for every
// section, or the Varazod window's inner and outer overlaps), the boundary limit, the
// master ASC on/off button and, with two or more booms in use, the boom override
// panel. A hard key toggles ASC on and off without the window. Everything lives in
// configuration parameters, written at once.
class TASCSetup : public TMiniWindow, public TMMIFunctionKey
{
    Q_OBJECT

public:
    static const char *const ModuleName;
    static const char *const FunctionName;

    TASCSetup(QWidget *parent, TAppUserLevels *levels);
    ~TASCSetup() override;

    void Setup() override;
    bool IsAccessible() override;
    void OnMMIFunctionPress(const QString &module, const QString &function) override;

    // The limit choices the coordinator supports for the implement kind; headland also
    // needs its feature.
    void UpdateBoundaryLimitChoices();
    // Stores the mode when the coordinator accepts it, else shows why not.
    void ApplyBoundaryLimit(int mode);

    TPushButton *GetMasterButton() const { return m_MasterButton; }
    TPushButton *GetBoomOverrideButton() const { return m_BoomOverrideButton; }
    TPropertyWidget *GetBoundaryLimitWidget() const { return m_BoundaryLimitWidget; }
    TPushButton *GetControlModeButton() const { return m_ControlModeButton; }
    TPropertySliderWidget *GetControlModeSlider() const { return m_ControlModeSlider; }
    TASCBoomOverride *GetBoomOverride() const { return m_BoomOverride; }
    TVarazodASCSetupWindow *GetControlModeWindow() const { return m_ControlModeWindow; }
    TMessageDialog *GetMessageDialog() const { return m_MessageDialog; }

public slots:
    void Refresh() override;
    void OnSimpleSliderChanged(float value);
    void OnBoundaryLimitChanged();
    void OnASCMasterOverrideChanged();
    void OnASCBoomOverrideClicked();
    void OnTimeout();
    void OnVarazodSetupWindowOK();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void LayOutRows();

    TPushButton *m_MasterButton = nullptr;
    TPushButton *m_BoomOverrideButton = nullptr;
    TPropertyWidget *m_BoundaryLimitWidget = nullptr;
    TPushButton *m_ControlModeButton = nullptr;
    TPropertySliderWidget *m_ControlModeSlider = nullptr;
    QPointer<TASCBoomOverride> m_BoomOverride;
    TLabel *m_ControlModeLabel = nullptr;
    TVarazodASCSetupWindow *m_ControlModeWindow = nullptr;
    QPointer<TMessageDialog> m_MessageDialog;
    bool m_ManualMode = false;
    TAppUserLevels *m_UserLevels = nullptr;
};

#endif

#ifndef TMMIGUIDANCEFUNCTIONS_H
#define TMMIGUIDANCEFUNCTIONS_H

#include "TCanvas.h"
#include "TGuidanceToolBar.h"
#include "TMMIFunctionKey.h"
#include "TMMIFunctionManager.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <vector>

class TAppFeatures;
class TAppUserLevels;
class TElementState;
class TGuidelineController;
class TMenuManager;

// The guidance controls offered to the hard keys: the permanent toolbar's master
// switch, steering engage and guidance-mode toggle (module "GUIDANCE_PT"), and every
// action element of the map canvas's menus (module "GUIDANCE_TT", named by the
// element's path in the menu tree), kept in step with the menus as they change.
class TMMIGuidanceFunctions : public QObject, public TMMIFunctionKey
{
    Q_OBJECT

public:
    static const QString ToolBarModule;
    static const QString MenuModule;
    static const QString MasterSwitchFunction;
    static const QString SteeringEngageFunction;
    static const QString ToggleGuidanceModeFunction;

    // integratedSteering: the guidance setting 12910; without it no steering engage is
    // offered.
    TMMIGuidanceFunctions(TMMIFunctionManager *functionManager, bool integratedSteering, TAppUserLevels *userLevels,
                          TAppFeatures *features);

    // The canvas whose menus, the toolbar and the guideline controller whose functions
    // are offered; the keys act from now on.
    virtual void Attach(TCanvas *canvas, TGuidanceToolBar *toolBar, TGuidelineController *guidelineController);
    // The keys act no more; the registrations stay.
    virtual void Detach();

    void OnMMIFunctionPress(const QString &module, const QString &function) override;
    void OnMMIFunctionDoubleClick(const QString &module, const QString &function) override;
    void OnMMIFunctionDoubleClickTimeout(const QString &module, const QString &function) override;

    TMMIFunctionManager *GetFunctionManager() const { return m_FunctionManager; }
    QWidget *GetToolBar() const { return m_ToolBar ? m_ToolBar->GetToolBarWidget() : nullptr; }
    // The canvas last attached; null once it is gone.
    TCanvas *GetMapCanvas() const { return m_MapCanvas; }
    TGuidelineController *GetGuidelineController() const { return m_GuidelineController; }
    bool IsActive() const { return m_Active; }

public slots:
    void OnMenuListChanged();
    void OnElementListChanged(int menuID);
    void OnElementStateChanged(int menuID);

private:
    QPointer<TCanvas> m_MapCanvas;

    struct SMenuEntry
    {
        int elementID;
        QString functionName;
    };
    struct SMenuRecord
    {
        int menuID;
        QString menuName;
        std::vector<SMenuEntry> entries;
    };
    struct SElementRef
    {
        int menuID;
        int elementID;
    };

    bool ToolBarUsable() const;
    bool IsOffered(const TElementState &element) const;
    void AddMenuElementFunction(const TElementState &element, SMenuRecord &record);
    void RemoveMenuElementFunction(const QString &functionName, SMenuRecord &record);
    SMenuRecord *FindRecord(int menuID);

    bool m_Active = false;
    TMMIFunctionManager *m_FunctionManager;
    TMenuManager *m_MenuManager = nullptr;
    TGuidanceToolBar *m_ToolBar = nullptr;
    TGuidelineController *m_GuidelineController = nullptr;
    TMMIEnableHelper m_ToolBarWatcher;
    TMMIEnableHelper m_MenuWatcher;
    std::vector<SMenuRecord> m_MenuRecords;
    std::map<QString, SElementRef> m_FunctionMap;
    TAppUserLevels *m_UserLevels;
    TAppFeatures *m_Features;
};

#endif

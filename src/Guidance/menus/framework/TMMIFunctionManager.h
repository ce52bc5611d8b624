#ifndef TMMIFUNCTIONMANAGER_H
#define TMMIFUNCTIONMANAGER_H

#include "TMMIFunctionKey.h"
#include "TMMIFunctionRegistry.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

class QWidget;

// The kind of key action handed to a function's owner.
enum TFunctionButtonType
{
    FB_PRESS = 0,
    FB_RELEASE = 1,
    FB_DOUBLE_CLICK = 2,
    FB_DOUBLE_CLICK_TIMEOUT = 3,
    FB_HOLD = 4,
    FB_HOLD_TIMEOUT = 5,
};

// One function that the hard keys may be given, as the key selection lists it.
struct TMMIFunctionAssignment
{
    QString m_ModuleName;
    QString m_FunctionName;
    QString m_Text;
    QString m_ShortText;
    QString m_IconName;
    // The function can act now.
    bool m_Enabled = false;
    // The function may be chosen for a key.
    bool m_Selectable = false;
};

// The registry of the functions the four hard keys (F1, F2, F3 and Home) may run. Each
// function is named by its module and its own name and belongs to the key object that
// registered it first. Used from the GUI thread only.
class TMMIFunctionManager : public QObject, public TMMIFunctionKey, public TMMIFunctionRegistry
{
    Q_OBJECT

public:
    // Per hard key k (0-3), the configuration parameters 14472 + k and 14476 + k hold the
    // module and the function it runs.
    static constexpr int FirstKeyModuleParam = 14472;
    static constexpr int FirstKeyFunctionParam = 14476;

    // Registers the "Unassigned" function, which a key without an assignment reaches.
    TMMIFunctionManager();

    // Adds the function to its module, or updates it when it is the owner's own or has
    // no owner. A function owned by another key object is refused: false, nothing
    // changes and nothing is announced.
    bool AddFunction(const QString &module, const QString &function, const QString &text, const QString &shortText,
                     const QString &iconName, TMMIFunctionKey *owner, bool enabled, bool selectable) override;
    // Withdraws the function: no owner, neither enabled nor selectable. Its entry stays,
    // so that registering it again revives it. Any caller may withdraw any function.
    bool RemoveFunction(const QString &module, const QString &function) override;
    // Both change only a function that has an owner.
    bool SetFunctionText(const QString &module, const QString &function, const QString &text,
                         const QString &shortText) override;
    virtual bool SetFunctionIcon(const QString &module, const QString &function, const QString &iconName);
    // An empty function concerns every function of the module. Each owned function whose
    // state changes is announced with the call's own arguments, then the list once.
    // Answers false whatever happened; callers go by the signals.
    bool SetFunctionsEnabled(const QString &module, const QString &function, bool enabled) override;
    virtual bool SetFunctionSelectable(const QString &module, const QString &function, bool selectable);
    // Every function that has an owner: modules in registration order, functions in
    // registration order within their module.
    virtual QVector<TMMIFunctionAssignment> GetAssignments() const;

    // The key events of hard key 0 to 3.
    virtual void OnKeyPress(int key);
    virtual void OnKeyRelease(int key);
    virtual void OnKeyDoubleClick(int key);
    virtual void OnKeyDoubleClickTimeout(int key);
    virtual void OnKeyHold(int key);
    virtual void OnKeyHoldTimeout(int key);

public slots:
    // Runs the owner's operation for the action, unless the function is unknown,
    // disabled or withdrawn.
    void OnFunctionButton(const QString &module, const QString &function, TFunctionButtonType type);

signals:
    void MMIFunctionAssignmentAdded();
    void MMIFunctionAssignmentChanged();
    void MMIFunctionAssignmentAltered();
    void MMIFunctionAssignmentRemoved();
    void MMIFunctionAssignmentEnabled(const QString &moduleName, const QString &functionName, bool enabled);

private:
    struct SEntry
    {
        TMMIFunctionKey *owner = nullptr;
        TMMIFunctionAssignment assignment;
    };
    struct SModule
    {
        QString name;
        QVector<SEntry> entries;
    };

    struct SModuleIndex
    {
        int position = -1;
        QHash<QString, int> functions;
    };

    SEntry *Find(const QString &module, const QString &function);
    SEntry *Scan(const QString &module, const QString &function);
    void DispatchKey(int key, TFunctionButtonType type);

    QVector<SModule> m_Modules;
    QHash<QString, SModuleIndex> m_Index;
    bool m_IndexStale = true;
    mutable QVector<TMMIFunctionAssignment> m_Assignments;
    mutable bool m_ListStale = true;
};

// Keeps a module's functions (or one of them) enabled exactly while a widget is in the
// watched state and the outside conditions hold. Bits of both states: 1 shown,
// 2 visible to its parent (widget only), 4 enabled.
class TMMIEnableHelper : public QObject
{
    Q_OBJECT

public:
    explicit TMMIEnableHelper(QObject *parent = nullptr);

    // An empty function means every function of the module.
    void SetFunction(TMMIFunctionManager *manager, const QString &module, const QString &function);
    void SetExternalState(int mask, int state);
    void Watch(QWidget *widget, int mask);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void OnEnable(bool enable);
    void OnShow(bool show);
    void OnEnable();
    void OnShow();
    void OnDisable();
    void OnHide();

private:
    static int WidgetState(const QWidget *widget, int mask);
    void SetOutsideBit(int bit, bool set);
    void Report();

    TMMIFunctionManager *m_Manager = nullptr;
    QString m_ModuleName;
    QString m_FunctionName;
    int m_WatchMask = 0;
    int m_WidgetState = 0;
    int m_OutsideMask = 0;
    int m_OutsideState = 0;
    bool m_LastReported = true;
};

#endif

#ifndef TMMIFUNCTIONMANAGER_H
#define TMMIFUNCTIONMANAGER_H

#include "TMMIFunctionKey.h"

#include <QObject>
#include <QString>
#include <QVector>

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
class TMMIFunctionManager : public QObject, public TMMIFunctionKey
{
    Q_OBJECT

public:
    // Registers the "Unassigned" function, which a key without an assignment reaches.
    TMMIFunctionManager();

    // Adds the function to its module, or updates it when it is the owner's own or has
    // no owner. A function owned by another key object is refused: false, nothing
    // changes and nothing is announced.
    virtual bool AddFunction(const QString &module, const QString &function, const QString &text,
                             const QString &shortText, const QString &iconName, TMMIFunctionKey *owner, bool enabled,
                             bool selectable);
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

signals:
    void MMIFunctionAssignmentAdded();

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

    QVector<SModule> m_Modules;
};

#endif

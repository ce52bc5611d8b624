/*
 * Turns the actions of the hard keys into calls on the objects that registered the functions, and
 * keeps the table of those functions. Registrations live in m_Modules; the name index and the flat
 * list handed out are caches that changes mark stale and the next use rebuilds. A key event goes
 * through DispatchKey, which reads the key's function from the configuration, to OnFunctionButton,
 * which looks up the entry and calls its owner. Entries are never deleted, only left without an
 * owner. The enable helper folds widget events and outside signals into one condition for
 * SetFunctionsEnabled.
 */
#include "TMMIFunctionManager.h"

#include "TConfigManager.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>


TMMIFunctionManager::TMMIFunctionManager()
{
    const QString unassigned = tr("Unassigned");
    // The manager owns this entry itself, as a function without an owner is neither listed nor
    // run. Being registered first, it also heads the list of GetAssignments.
    AddFunction(QString(), QString(), unassigned, unassigned, QStringLiteral("Unassigned"), this, true, true);
}

bool TMMIFunctionManager::AddFunction(const QString &module, const QString &function, const QString &text,
                                      const QString &shortText, const QString &iconName, TMMIFunctionKey *owner,
                                      bool enabled, bool selectable)
{
    auto moduleIt = std::find_if(m_Modules.begin(), m_Modules.end(),
                                 [&](const SModule &candidate) { return candidate.name == module; });
    if (moduleIt == m_Modules.end())
        moduleIt = m_Modules.insert(m_Modules.end(), SModule {module, {}});

    QVector<SEntry> &entries = moduleIt->entries;
    auto entryIt = std::find_if(entries.begin(), entries.end(), [&](const SEntry &candidate) {
        return candidate.assignment.m_FunctionName == function;
    });
    // An ownerless entry was withdrawn earlier and may be taken over by any key object. A module
    // inserted just above has no entries yet, so a refusal never leaves an empty module behind.
    if (entryIt != entries.end() && entryIt->owner && entryIt->owner != owner)
        return false;
    if (entryIt == entries.end())
        entryIt = entries.insert(entries.end(), SEntry());

    entryIt->owner = owner;
    // The whole assignment is replaced, so registering again also resets the enabled and
    // selectable flags and any text or icon set since.
    entryIt->assignment = TMMIFunctionAssignment {module, function, text, shortText, iconName, enabled, selectable};
    m_ListStale = true;
    m_IndexStale = true;
    emit MMIFunctionAssignmentAdded();
    return true;
}

// Walks the table without the index. A run of RemoveFunction calls thus never rebuilds the index,
// which each of them marks stale.
TMMIFunctionManager::SEntry *TMMIFunctionManager::Scan(const QString &module, const QString &function)
{
    for (SModule &candidate : m_Modules) {
        if (candidate.name != module)
            continue;
        for (SEntry &entry : candidate.entries) {
            if (entry.assignment.m_FunctionName == function)
                return &entry;
        }
        return nullptr;
    }
    return nullptr;
}

// Rebuilds the index if it is stale, then answers from it. The result points into a vector and
// holds only until the next AddFunction, which may move the entries. Withdrawn functions are found
// too, so callers that need an owner must test for one.
TMMIFunctionManager::SEntry *TMMIFunctionManager::Find(const QString &module, const QString &function)
{
    if (m_IndexStale) {
        m_Index.clear();
        for (int m = 0; m < m_Modules.size(); ++m) {
            SModuleIndex &index = m_Index[m_Modules[m].name];
            index.position = m;
            for (int e = 0; e < m_Modules[m].entries.size(); ++e)
                index.functions.insert(m_Modules[m].entries[e].assignment.m_FunctionName, e);
        }
        m_IndexStale = false;
    }
    const auto moduleIt = m_Index.constFind(module);
    if (moduleIt == m_Index.constEnd())
        return nullptr;
    const auto functionIt = moduleIt->functions.constFind(function);
    if (functionIt == moduleIt->functions.constEnd())
        return nullptr;
    return &m_Modules[moduleIt->position].entries[*functionIt];
}

bool TMMIFunctionManager::RemoveFunction(const QString &module, const QString &function)
{
    SEntry *entry = Scan(module, function);
    if (!entry)
        return false;
    entry->owner = nullptr;
    entry->assignment.m_Enabled = false;
    entry->assignment.m_Selectable = false;
    m_ListStale = true;
    m_IndexStale = true;
    emit MMIFunctionAssignmentRemoved();
    return true;
}

bool TMMIFunctionManager::SetFunctionText(const QString &module, const QString &function, const QString &text,
                                          const QString &shortText)
{
    SEntry *entry = Find(module, function);
    if (!entry || !entry->owner)
        return false;
    entry->assignment.m_Text = text;
    entry->assignment.m_ShortText = shortText;
    // The index stays valid, as it depends on names only. Unlike an icon, a text equal to the
    // present one is announced all the same.
    m_ListStale = true;
    emit MMIFunctionAssignmentChanged();
    emit MMIFunctionAssignmentAltered();
    return true;
}

bool TMMIFunctionManager::SetFunctionIcon(const QString &module, const QString &function, const QString &iconName)
{
    SEntry *entry = Find(module, function);
    if (!entry || !entry->owner)
        return false;
    // An unchanged icon counts as success but sends no signal, so repeated calls with the same
    // icon stay quiet.
    if (entry->assignment.m_IconName == iconName)
        return true;
    entry->assignment.m_IconName = iconName;
    m_ListStale = true;
    emit MMIFunctionAssignmentChanged();
    emit MMIFunctionAssignmentAltered();
    return true;
}

bool TMMIFunctionManager::SetFunctionsEnabled(const QString &module, const QString &function, bool enabled)
{
    // The entries are gathered first so that one function and a whole module share the loop below.
    // With three owned functions of which two are already disabled, disabling the module sends
    // MMIFunctionAssignmentEnabled once and MMIFunctionAssignmentChanged once.
    QVector<SEntry *> concerned;
    if (function.isEmpty()) {
        auto moduleIt = std::find_if(m_Modules.begin(), m_Modules.end(),
                                     [&](const SModule &candidate) { return candidate.name == module; });
        if (moduleIt == m_Modules.end())
            return false;
        for (SEntry &entry : moduleIt->entries)
            concerned.append(&entry);
    } else if (SEntry *entry = Find(module, function)) {
        concerned.append(entry);
    }
    bool changed = false;
    for (SEntry *entry : qAsConst(concerned)) {
        if (!entry->owner || entry->assignment.m_Enabled == enabled)
            continue;
        entry->assignment.m_Enabled = enabled;
        m_ListStale = true;
        changed = true;
        emit MMIFunctionAssignmentEnabled(module, function, enabled);
    }
    if (changed)
        emit MMIFunctionAssignmentChanged();
    return false;
}

bool TMMIFunctionManager::SetFunctionSelectable(const QString &module, const QString &function, bool selectable)
{
    SEntry *entry = Find(module, function);
    if (!entry || entry->assignment.m_Selectable == selectable)
        return false;
    entry->assignment.m_Selectable = selectable;
    m_ListStale = true;
    emit MMIFunctionAssignmentChanged();
    return true;
}

QVector<TMMIFunctionAssignment> TMMIFunctionManager::GetAssignments() const
{
    if (m_ListStale) {
        // Rebuilt only after a change. A list handed out earlier is not affected, since QVector
        // copies on write.
        m_Assignments.clear();
        for (const SModule &module : m_Modules) {
            for (const SEntry &entry : module.entries) {
                if (entry.owner)
                    m_Assignments.append(entry.assignment);
            }
        }
        m_ListStale = false;
    }
    return m_Assignments;
}

void TMMIFunctionManager::OnFunctionButton(const QString &module, const QString &function, TFunctionButtonType type)
{
    SEntry *entry = Find(module, function);
    if (!entry || !entry->owner || !entry->assignment.m_Enabled)
        return;
    // The entry is not touched after the owner has been called: its handler may add functions, and
    // that can move the entries.
    TMMIFunctionKey *owner = entry->owner;
    switch (type) {
    case FB_PRESS:
        owner->OnMMIFunctionPress(module, function);
        break;
    case FB_RELEASE:
        owner->OnMMIFunctionRelease(module, function);
        break;
    case FB_DOUBLE_CLICK:
        owner->OnMMIFunctionDoubleClick(module, function);
        break;
    case FB_DOUBLE_CLICK_TIMEOUT:
        owner->OnMMIFunctionDoubleClickTimeout(module, function);
        break;
    case FB_HOLD:
        owner->OnMMIFunctionHold(module, function);
        break;
    case FB_HOLD_TIMEOUT:
        owner->OnMMIFunctionHoldTimeout(module, function);
        break;
    }
}

// The assignment is read at every key action, so a change on the key selection screens
// takes effect with the next press.
void TMMIFunctionManager::DispatchKey(int key, TFunctionButtonType type)
{
    if (!ConfigManager)
        return;
    // Key 2, for example, reads its module from 14474 and its function from 14478. The key must
    // lie in 0 to 3, because 14476 is already key 0's function parameter.
    const QString module = ConfigManager->GetParam(EParamID(FirstKeyModuleParam + key)).toString();
    const QString function = ConfigManager->GetParam(EParamID(FirstKeyFunctionParam + key)).toString();
    OnFunctionButton(module, function, type);
}

void TMMIFunctionManager::OnKeyPress(int key)
{
    DispatchKey(key, FB_PRESS);
}

void TMMIFunctionManager::OnKeyRelease(int key)
{
    DispatchKey(key, FB_RELEASE);
}

void TMMIFunctionManager::OnKeyDoubleClick(int key)
{
    DispatchKey(key, FB_DOUBLE_CLICK);
}

void TMMIFunctionManager::OnKeyDoubleClickTimeout(int key)
{
    DispatchKey(key, FB_DOUBLE_CLICK_TIMEOUT);
}

void TMMIFunctionManager::OnKeyHold(int key)
{
    DispatchKey(key, FB_HOLD);
}

void TMMIFunctionManager::OnKeyHoldTimeout(int key)
{
    DispatchKey(key, FB_HOLD_TIMEOUT);
}

TMMIEnableHelper::TMMIEnableHelper(QObject *parent)
    : QObject(parent)
{
}

void TMMIEnableHelper::SetFunction(TMMIFunctionManager *manager, const QString &module, const QString &function)
{
    m_Manager = manager;
    m_ModuleName = module;
    m_FunctionName = function;
}

void TMMIEnableHelper::SetExternalState(int mask, int state)
{
    m_OutsideMask = mask;
    m_OutsideState = state;
}

void TMMIEnableHelper::Watch(QWidget *widget, int mask)
{
    m_WatchMask = mask;
    m_WidgetState = WidgetState(widget, mask);
    if (widget)
        widget->installEventFilter(this);
}

// Only bits in the mask are tested, so a result equal to the mask means that all watched
// conditions hold. With mask 5, a visible but disabled widget gives 1. A widget without a parent
// never gets bit 2.
int TMMIEnableHelper::WidgetState(const QWidget *widget, int mask)
{
    if (!widget)
        return 0;
    int state = 0;
    if ((mask & 1) && widget->isVisible())
        state |= 1;
    if ((mask & 2) && widget->parentWidget() && widget->isVisibleTo(widget->parentWidget()))
        state |= 2;
    if ((mask & 4) && widget->isEnabled())
        state |= 4;
    return state;
}

bool TMMIEnableHelper::eventFilter(QObject *watched, QEvent *event)
{
    int bit = 0;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        bit = 1;
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        bit = 2;
        break;
    case QEvent::EnabledChange:
        bit = 4;
        break;
    default:
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!(bit & m_WatchMask) || !widget)
        return false;
    // The state is read anew from the widget, not derived from the event type: a window minimised
    // by the system gets a Hide event while isVisible stays true.
    m_WidgetState = WidgetState(widget, m_WatchMask);
    Report();
    return false;
}

void TMMIEnableHelper::OnEnable(bool enable)
{
    SetOutsideBit(4, enable);
}

void TMMIEnableHelper::OnShow(bool show)
{
    SetOutsideBit(1, show);
}

void TMMIEnableHelper::OnEnable()
{
    SetOutsideBit(4, true);
}

void TMMIEnableHelper::OnShow()
{
    SetOutsideBit(1, true);
}

void TMMIEnableHelper::OnDisable()
{
    SetOutsideBit(4, false);
}

void TMMIEnableHelper::OnHide()
{
    SetOutsideBit(1, false);
}

// The state is compared with the mask for equality, so the mask must contain every bit the
// connected slots can set. With mask and state 5, OnHide leaves 4 and the condition fails until
// OnShow brings back 5.
void TMMIEnableHelper::SetOutsideBit(int bit, bool set)
{
    m_OutsideState = set ? (m_OutsideState | bit) : (m_OutsideState & ~bit);
    Report();
}

void TMMIEnableHelper::Report()
{
    // Watching no widget leaves mask and state at 0, which are equal, so the outside bits decide
    // alone; the same holds the other way round.
    const bool condition = m_WidgetState == m_WatchMask && m_OutsideState == m_OutsideMask;
    // Only changes are passed on. m_LastReported starts as true, which fits functions registered
    // as enabled, so the first report is a disabling one.
    if (condition == m_LastReported)
        return;
    m_LastReported = condition;
    if (m_Manager)
        m_Manager->SetFunctionsEnabled(m_ModuleName, m_FunctionName, condition);
}

#include "TMMIFunctionManager.h"

#include <algorithm>

TMMIFunctionManager::TMMIFunctionManager()
{
    const QString unassigned = tr("Unassigned");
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
    if (entryIt != entries.end() && entryIt->owner && entryIt->owner != owner)
        return false;
    if (entryIt == entries.end())
        entryIt = entries.insert(entries.end(), SEntry());

    entryIt->owner = owner;
    entryIt->assignment = TMMIFunctionAssignment {module, function, text, shortText, iconName, enabled, selectable};
    emit MMIFunctionAssignmentAdded();
    return true;
}

QVector<TMMIFunctionAssignment> TMMIFunctionManager::GetAssignments() const
{
    QVector<TMMIFunctionAssignment> assignments;
    for (const SModule &module : m_Modules) {
        for (const SEntry &entry : module.entries) {
            if (entry.owner)
                assignments.append(entry.assignment);
        }
    }
    return assignments;
}

// The keys' functions are not run yet: no hard-key device reports its keys.
void TMMIFunctionManager::OnKeyPress(int)
{
}

void TMMIFunctionManager::OnKeyRelease(int)
{
}

void TMMIFunctionManager::OnKeyDoubleClick(int)
{
}

void TMMIFunctionManager::OnKeyDoubleClickTimeout(int)
{
}

void TMMIFunctionManager::OnKeyHold(int)
{
}

void TMMIFunctionManager::OnKeyHoldTimeout(int)
{
}

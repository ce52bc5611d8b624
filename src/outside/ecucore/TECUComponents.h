#ifndef TECUCOMPONENTS_H
#define TECUCOMPONENTS_H

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// The components behind one implement interface (drives, sensors, modules) as its ECU
// link reports them: a name and whether the component is connected (or ready). The
// interfaces that have components derive from it; they hand the lists to the master
// switch status, and the link fills them. Any thread.
class TECUComponents
{
public:
    virtual ~TECUComponents() = default;

    // The components' names and states, in one order; the names in the operator's
    // language when translated (the stand-in keeps one language).
    virtual QStringList GetComponentNames(bool translated) const
    {
        Q_UNUSED(translated);
        QMutexLocker locker(&m_componentsMutex);
        return m_componentNames;
    }
    virtual QList<bool> GetComponentStates() const
    {
        QMutexLocker locker(&m_componentsMutex);
        return m_componentStates;
    }
    // The two lists are of equal length; a shorter state list is padded with false.
    void SetComponents(const QStringList &names, const QList<bool> &states)
    {
        QMutexLocker locker(&m_componentsMutex);
        m_componentNames = names;
        m_componentStates = states.mid(0, names.size());
        while (m_componentStates.size() < m_componentNames.size())
            m_componentStates.append(false);
    }

private:
    mutable QMutex m_componentsMutex;
    QStringList m_componentNames;
    QList<bool> m_componentStates;
};

#endif

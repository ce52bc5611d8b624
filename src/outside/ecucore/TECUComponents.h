#ifndef TECUCOMPONENTS_H
#define TECUCOMPONENTS_H

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// The components behind one implement interface (drives, sensors, modules) as its ECU
// link reports them: a name and whether the component is connected (or ready). The
// interfaces hand the lists to the master switch status; the link fills them. Any
// thread.
class TECUComponents
{
public:
    // The two lists are of equal length; a shorter state list is padded with false.
    void SetComponents(const QStringList &names, const QList<bool> &states)
    {
        QMutexLocker locker(&m_mutex);
        m_names = names;
        m_states = states.mid(0, names.size());
        while (m_states.size() < m_names.size())
            m_states.append(false);
    }
    QStringList Names() const
    {
        QMutexLocker locker(&m_mutex);
        return m_names;
    }
    QList<bool> States() const
    {
        QMutexLocker locker(&m_mutex);
        return m_states;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_names;
    QList<bool> m_states;
};

#endif

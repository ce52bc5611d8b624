#ifndef ISOMAN_CLIENT_API_H
#define ISOMAN_CLIENT_API_H

#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

class QObject;

namespace Isoman::CIC {

// The console's hard keys as the console ISO client offers them to implements.
enum main_buttons_t : int
{
    MAIN_BUTTON_NONE = 0,
    MAIN_BUTTON_MASTER = 1,
};

enum extended_button_state_t : int
{
    BUTTON_RELEASED = 0,
    BUTTON_PRESSED = 1,
    BUTTON_HELD = 2,
};

// The console's own ISO client on one bus. The GUI thread configures it; what it was
// given is kept and can be read back.
class Isoman_client_api
{
public:
    // Which of the client's own functions the console opens to implements.
    struct External_config
    {
        External_config() = default;
        External_config(bool auxInputs, bool auxFunctions, bool auxConfiguration)
            : aux_inputs(auxInputs), aux_functions(auxFunctions), aux_configuration(auxConfiguration)
        {
        }
        bool operator==(const External_config &o) const
        {
            return aux_inputs == o.aux_inputs && aux_functions == o.aux_functions
                   && aux_configuration == o.aux_configuration;
        }
        bool aux_inputs = false;
        bool aux_functions = false;
        bool aux_configuration = false;
    };

    explicit Isoman_client_api(unsigned bus)
        : m_bus(bus)
    {
    }

    unsigned bus() const { return m_bus; }

    void set_external_config(const External_config &config)
    {
        QMutexLocker locker(&m_mutex);
        m_config = config;
        ++m_configCount;
    }
    External_config external_config() const
    {
        QMutexLocker locker(&m_mutex);
        return m_config;
    }
    int external_config_count() const
    {
        QMutexLocker locker(&m_mutex);
        return m_configCount;
    }
    void set_master_switch_icon(const QString &name)
    {
        QMutexLocker locker(&m_mutex);
        m_icon = name;
    }
    QString master_switch_icon() const
    {
        QMutexLocker locker(&m_mutex);
        return m_icon;
    }
    // The hard keys' function manager, not owned.
    void set_hard_key_manager(QObject *manager)
    {
        QMutexLocker locker(&m_mutex);
        m_manager = manager;
    }
    QObject *hard_key_manager() const
    {
        QMutexLocker locker(&m_mutex);
        return m_manager;
    }
    void set_started(bool started)
    {
        QMutexLocker locker(&m_mutex);
        m_started = started;
    }
    bool started() const
    {
        QMutexLocker locker(&m_mutex);
        return m_started;
    }

private:
    const unsigned m_bus;
    mutable QMutex m_mutex;
    External_config m_config;
    int m_configCount = 0;
    QString m_icon;
    QObject *m_manager = nullptr;
    bool m_started = false;
};

} // namespace Isoman::CIC

Q_DECLARE_METATYPE(Isoman::CIC::main_buttons_t)
Q_DECLARE_METATYPE(Isoman::CIC::extended_button_state_t)

#endif

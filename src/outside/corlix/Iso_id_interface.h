#ifndef ISO_ID_INTERFACE_H
#define ISO_ID_INTERFACE_H

#include "Iso_message.h"
#include "NMEA2000Types.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Iso {

// The ID server's view of the ISO bus: who claims which address, and the NMEA 2000
// weather, speed and heading messages of other control functions. Lives in the stack's
// thread and notifies there.
class ID_interface : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // How the server asks for identities: the arguments are kept as given.
    void set_request_policy(int mode, int delay, int limit)
    {
        m_mode = mode;
        m_delay = delay;
        m_limit = limit;
    }
    int request_mode() const { return m_mode; }
    int request_delay() const { return m_delay; }
    int request_limit() const { return m_limit; }
    // The NAME (integer form) the server leaves out of its requests; kept as given.
    void set_excluded_name(quint64 name) { m_excluded = name; }
    quint64 excluded_name() const { return m_excluded; }

signals:
    // address 255: the control function could not claim one.
    void notify_src_address_claim(Iso::rawname name, uint8_t address);
    void notify_src_product_identity(Iso::rawname name, QString, QString, QString);
    void notify_src_hardware_identity(Iso::rawname name, QString, QString, QString, QString, QString, QString);
    void notify_src_isobus_compliance(Iso::rawname name, QString, QString, QString, QString, QString, QString);
    void notify_src_software_identity(Iso::rawname name, QStringList);
    void notify_src_gone(Iso::rawname name);
    void notify_weather_wind_data(uint32_t, Iso::rawname, uint16_t, float, NMEA2000::wind_reference_t);
    void notify_weather_data(uint32_t, Iso::rawname, float, NMEA2000::temperature_instance_t, float,
                             NMEA2000::humidity_instance_t, float);
    void notify_bus_speed_message(uint32_t, Iso::rawname, uint8_t, uint32_t, double, bool);
    void notify_bus_heading_message(uint32_t, Iso::rawname, uint8_t, uint32_t, double, bool);

private:
    int m_mode = 0;
    int m_delay = 0;
    int m_limit = 0;
    quint64 m_excluded = 0;
};

} // namespace Iso

#endif

#ifndef IMPLEMENT_CONTROL_INTERFACES_H
#define IMPLEMENT_CONTROL_INTERFACES_H

#include <QVector>
#include <QtGlobal>

namespace Implement_control {

class ECU;
struct Device_element;

// The functions of an implement's pool that the task controller controls: its function
// elements, or the device element itself when the pool has no function of its own.
class Function_list
{
public:
    explicit Function_list(const ECU *ecu);
    int get_num_functions() const { return m_functions.size(); }

protected:
    // The function's process-data DDIs in the element's order; empty for a bad index.
    QVector<quint16> ddis(int function) const;
    const ECU *m_ecu;
    QVector<const Device_element *> m_functions;
};

// Section control of the pool's functions.
class Function_control_interface : public Function_list
{
public:
    using Function_list::Function_list;
    // settable: the task controller can switch the function's sections, that is the
    // function carries a setpoint condensed work state (DDIs 290-305). 0, or -1 for a
    // function the pool does not have.
    int has_setable_sections(int function, bool &settable) const;
};

// Rate control of the pool's functions.
class Rate_control_interface : public Function_list
{
public:
    using Function_list::Function_list;
    // The index-th process-data DDI of the function (channel 0 is the only one): 0 and
    // ddi set while there is one, -1 past the last.
    int get_ddi(int function, int channel, int index, quint16 &ddi) const;
};

} // namespace Implement_control

#endif

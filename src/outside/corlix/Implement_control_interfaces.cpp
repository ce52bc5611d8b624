/*
 * Reads from an ECU's object pool which process data each function carries, and answers section
 * and rate control questions from their DDIs. Function_list picks the elements once, at
 * construction, while ddis() looks up their process data anew at each call. The list holds plain
 * pointers, so the ECU and its elements must stay valid while it is used.
 */
#include "Implement_control_interfaces.h"

#include "ECU.h"

namespace Implement_control {

namespace {

constexpr quint16 FirstSetpointWorkState = 290;
constexpr quint16 LastSetpointWorkState = 305;

QVector<const Device_element *> ElementsOfType(const ECU *ecu, int type)
{
    QVector<const Device_element *> elements;
    // A null ecu gives an empty list, so ddis() refuses every index before it would use m_ecu.
    for (int index = 0; ecu && index < ecu->get_num_tc_objects(); ++index) {
        const TC_obj_info *info = ecu->tc_info_by_index(index);
        if (!info->is_device_element())
            continue;
        const Device_element *element = ecu->get_element(info->object_id);
        if (element && element->type == type)
            elements.append(element);
    }
    return elements;
}

} // namespace

Function_list::Function_list(const ECU *ecu)
    : m_ecu(ecu)
    , m_functions(ElementsOfType(ecu, Element_function))
{
    if (m_functions.isEmpty())
        m_functions = ElementsOfType(ecu, Element_device);
}

QVector<quint16> Function_list::ddis(int function) const
{
    QVector<quint16> found;
    if (function < 0 || function >= m_functions.size())
        return found;
    // Children without process data are skipped, so positions in the result count process data
    // only, not child objects.
    for (int child : m_functions.at(function)->child_object_ids) {
        if (const Process_data *data = m_ecu->get_process_data(child))
            found.append(data->ddi);
    }
    return found;
}

int Function_control_interface::has_setable_sections(int function, bool &settable) const
{
    if (function < 0 || function >= m_functions.size())
        return -1;
    // Written only for a function that exists; after -1 the caller's value is unchanged.
    settable = false;
    for (quint16 ddi : ddis(function))
        settable = settable || (ddi >= FirstSetpointWorkState && ddi <= LastSetpointWorkState);
    return 0;
}

int Rate_control_interface::get_ddi(int function, int channel, int index, quint16 &ddi) const
{
    const QVector<quint16> found = ddis(function);
    // A bad function needs no check of its own: its list is empty, so every index is past the end.
    if (channel != 0 || index < 0 || index >= found.size())
        return -1;
    ddi = found.at(index);
    return 0;
}

} // namespace Implement_control

// The commands a working set sends its virtual terminal (ISO 11783-6 version 4), applied
// to its pool and answered; macros run the same commands unanswered.
#include "Iso_vt_working_set.h"

namespace Iso {

namespace {

// Macros that start macros stop at this depth.
constexpr int MaxMacroDepth = 4;

// Events a macro can be tied to.
enum : quint8
{
    OnShow = 3,
    OnHide = 4,
    OnEnable = 5,
    OnDisable = 6,
    OnChangeActiveMask = 7,
    OnChangeSoftKeyMask = 8,
    OnChangeAttribute = 9,
    OnChangeBackgroundColour = 10,
    OnChangeFontAttributes = 11,
    OnChangeLineAttributes = 12,
    OnChangeFillAttributes = 13,
    OnChangeChildLocation = 14,
    OnChangeSize = 15,
    OnChangeValue = 16,
    OnChangePriority = 17,
    OnChangeEndPoint = 18,
    OnChangeChildPosition = 26
};

using VT::Le;

quint32 U(const QByteArray &data, int at, int bytes)
{
    return VT::Read(data, at, bytes);
}

QByteArray Answer(const QByteArray &bytes)
{
    return bytes.leftJustified(8, char(0xFF));
}

// The bytes one command of a macro takes: eight, or a string change's own length.
int Command_length(const QByteArray &commands, int at)
{
    switch (quint8(commands[at])) {
    case 0xB3:
        return 5 + int(U(commands, at + 3, 2));
    case 0xB4:
        return 9;
    default:
        return 8;
    }
}

} // namespace

QByteArray VT_Interface::command(Working_set &ws, const QByteArray &data, int depth)
{
    const quint8 function = quint8(data[0]);
    const quint16 id = quint16(U(data, 1, 2));
    VT::Object_pool &pool = ws.pool;
    const auto changed = [&](quint16 object, quint8 event, quint8 errors) {
        if (!errors)
            run_macros(ws, object, event, depth);
        return errors;
    };
    // Before its pool is up a working set can change nothing.
    if (!ws.ready && function != 0xB2)
        return function >= 0xA0 && function <= 0xBE ? Answer(QByteArray(1, char(function)) + Le(id, 2) + char(0x10))
                                                    : QByteArray();
    switch (function) {
    case 0xA0: { // hide / show object
        const bool show = U(data, 3, 1) == 1;
        const quint8 errors = changed(id, show ? OnShow : OnHide, pool.set_hidden(id, !show));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(show) + char(errors));
    }
    case 0xA1: { // enable / disable object
        const quint32 state = U(data, 3, 1);
        quint8 errors = state > 1 ? 0x02 : pool.set_enabled(id, state == 1);
        errors = changed(id, state == 1 ? OnEnable : OnDisable, errors);
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(state) + char(errors));
    }
    case 0xA2: { // select input object: 0xFF focus, 0 open for entry
        const VT::Object *object = pool.find(id);
        const bool input = object
                           && (object->type == VT::Input_boolean || object->type == VT::Input_string
                               || object->type == VT::Input_number || object->type == VT::Input_list
                               || object->type == VT::Button);
        if (!input)
            return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(0) + char(0x02));
        ws.focus = id;
        const bool open = U(data, 3, 1) == 0 && object->type != VT::Button;
        if (open)
            open_input(ws, id, QRect());
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(open ? 2 : 1) + char(0));
    }
    case 0xA3: // control audio signal
    case 0xA4: // set audio volume
        // The terminal sounds no tones of a working set's own: said so, not pretended.
        return Answer(QByteArray(1, char(function)) + char(0x10));
    case 0xA5: { // change child location, relative, 127 meaning no move
        const quint16 child = quint16(U(data, 3, 2));
        const quint8 errors = changed(child, OnChangeChildLocation,
                                      pool.move_child(id, child, int(U(data, 5, 1)) - 127, int(U(data, 6, 1)) - 127,
                                                      false));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + Le(child, 2) + char(errors));
    }
    case 0xA6: { // change size
        const quint8 errors =
            changed(id, OnChangeSize, pool.set_size(id, quint16(U(data, 3, 2)), quint16(U(data, 5, 2))));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(errors));
    }
    case 0xA7: { // change background colour
        const quint8 colour = quint8(U(data, 3, 1));
        const quint8 errors = changed(id, OnChangeBackgroundColour, pool.set_background(id, colour));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(colour) + char(errors));
    }
    case 0xA8: { // change numeric value
        const quint32 value = U(data, 4, 4);
        const quint8 errors = changed(id, OnChangeValue, pool.set_number(id, value));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(errors) + Le(value, 4));
    }
    case 0xA9: { // change end point of a line
        quint8 errors = pool.find(id, VT::Output_line) ? 0 : 0x01;
        if (!errors) {
            pool.set_size(id, quint16(U(data, 3, 2)), quint16(U(data, 5, 2)));
            errors = pool.set_attribute(id, 4, U(data, 7, 1)) ? 0x10 : 0;
        }
        errors = changed(id, OnChangeEndPoint, errors);
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(errors));
    }
    case 0xAA: { // change font attributes
        const quint8 errors = changed(id, OnChangeFontAttributes,
                                      pool.set_font(id, quint8(U(data, 3, 1)), quint8(U(data, 4, 1)),
                                                    quint8(U(data, 5, 1)), quint8(U(data, 6, 1))));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(errors));
    }
    case 0xAB: { // change line attributes
        const quint8 errors = changed(id, OnChangeLineAttributes,
                                      pool.set_line(id, quint8(U(data, 3, 1)), quint8(U(data, 4, 1)),
                                                    quint16(U(data, 5, 2))));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(errors));
    }
    case 0xAC: { // change fill attributes
        const quint8 errors = changed(id, OnChangeFillAttributes,
                                      pool.set_fill(id, quint8(U(data, 3, 1)), quint8(U(data, 4, 1)),
                                                    quint16(U(data, 5, 2))));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(errors));
    }
    case 0xAD: { // change active mask
        const quint16 mask = quint16(U(data, 3, 2));
        const VT::Object *workingSet = pool.working_set();
        const VT::Object *target = pool.find(mask);
        quint8 errors = 0;
        if (!workingSet || workingSet->id != id)
            errors = 0x01;
        else if (!target || (target->type != VT::Data_mask && target->type != VT::Alarm_mask))
            errors = 0x02;
        if (!errors)
            change_active_mask(ws, mask, depth);
        return Answer(QByteArray(1, char(function)) + Le(mask, 2) + char(errors));
    }
    case 0xAE: { // change soft key mask of a data or alarm mask
        const quint16 mask = quint16(U(data, 2, 2));
        const quint16 keys = quint16(U(data, 4, 2));
        const quint8 errors = changed(mask, OnChangeSoftKeyMask, pool.set_soft_key_mask(mask, keys));
        return Answer(QByteArray(1, char(function)) + Le(mask, 2) + Le(keys, 2) + char(errors));
    }
    case 0xAF: { // change attribute
        const quint8 aid = quint8(U(data, 3, 1));
        const quint8 errors = changed(id, OnChangeAttribute, pool.set_attribute(id, aid, U(data, 4, 4)));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(aid) + char(errors));
    }
    case 0xB0: { // change priority of an alarm mask
        const quint8 priority = quint8(U(data, 3, 1));
        quint8 errors = pool.find(id, VT::Alarm_mask) ? 0 : 0x01;
        if (!errors && priority > 2)
            errors = 0x02;
        if (!errors) {
            pool.set_attribute(id, 3, priority);
            run_macros(ws, id, OnChangePriority, depth);
            if (ws.active_mask() == id)
                change_active_mask(ws, id, depth);
        }
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(priority) + char(errors));
    }
    case 0xB1: { // change list item
        const quint8 index = quint8(U(data, 3, 1));
        const quint16 item = quint16(U(data, 4, 2));
        const quint8 errors = pool.set_list_item(id, index, item);
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + char(index) + Le(item, 2) + char(errors));
    }
    case 0xB2: { // delete object pool (from volatile memory)
        const bool wasReady = ws.ready;
        pool.clear();
        ws.transferred.clear();
        ws.ready = false;
        if (wasReady) {
            {
                QMutexLocker locker(&m_mutex);
                m_screens.remove(ws.name);
            }
            emit notify_wset_disconnected(ws.name);
        }
        return Answer(QByteArray(1, char(function)) + char(0));
    }
    case 0xB3: { // change string value; answered with the ID in bytes 3 and 4
        const int length = int(U(data, 3, 2));
        quint8 errors = length > data.size() - 5 ? 0x08 : pool.set_string(id, data.mid(5, length));
        errors = changed(id, OnChangeValue, errors);
        return Answer(QByteArray::fromHex("B3FFFF") + Le(id, 2) + char(errors));
    }
    case 0xB4: { // change child position, absolute
        const quint16 child = quint16(U(data, 3, 2));
        const quint8 errors =
            changed(child, OnChangeChildPosition,
                    pool.move_child(id, child, qint16(U(data, 5, 2)), qint16(U(data, 7, 2)), true));
        return Answer(QByteArray(1, char(function)) + Le(id, 2) + Le(child, 2) + char(errors));
    }
    case 0xBD: { // lock / unlock the visible data mask
        const quint8 lock = quint8(U(data, 1, 1));
        const quint16 mask = quint16(U(data, 2, 2));
        quint8 errors = 0;
        if (lock > 1)
            errors = 0x01;
        else if (!pool.find(mask, VT::Data_mask))
            errors = 0x02;
        else if (lock == 1 && ws.active_mask() != mask)
            errors = 0x04;
        if (!errors && lock == 1) {
            redraw(ws);
            ws.locked = mask;
            ws.lock_time.start();
            ws.lock_timeout_ms = int(U(data, 4, 2));
        } else if (!errors) {
            ws.locked = VT::NullId;
        }
        return Answer(QByteArray(1, char(function)) + char(lock) + char(errors));
    }
    case 0xBE: { // execute macro
        const quint8 macro = quint8(U(data, 1, 1));
        const bool exists = pool.find(macro, VT::Macro) != nullptr;
        if (exists)
            run_macro(ws, macro, depth);
        return Answer(QByteArray(1, char(function)) + char(macro) + char(exists ? 0 : 0x01));
    }
    default:
        return QByteArray();
    }
}

void VT_Interface::change_active_mask(Working_set &ws, quint16 mask, int depth)
{
    const VT::Object *workingSet = ws.pool.working_set();
    if (!workingSet)
        return;
    const bool changed = workingSet->at(VT::A::WsActiveMask) != mask;
    ws.pool.set_attribute(workingSet->id, 3, mask);
    ws.focus = VT::NullId;
    if (changed)
        run_macros(ws, workingSet->id, OnChangeActiveMask, depth);
    // An alarm mask in front is raised with its priority and acoustic signal; leaving
    // it clears the alarm.
    const VT::Object *shown = ws.pool.find(mask, VT::Alarm_mask);
    const int alarm = shown ? int(qMin<quint32>(shown->at(VT::A::AlarmPriority), 2)) : -1;
    if (alarm != ws.alarm || (shown && changed)) {
        ws.alarm = alarm;
        emit notify_alarm_mask_visible(ws.name, vt_alarm_prio_t(alarm),
                                       shown ? vt_alarm_sound_prio_t(qMin<quint32>(shown->at(VT::A::AlarmSound), 3))
                                             : vt_sound_none);
    }
    redraw(ws);
}

void VT_Interface::run_macros(Working_set &ws, quint16 objectId, quint8 event, int depth)
{
    const VT::Object *object = ws.pool.find(objectId);
    if (!object)
        return;
    const auto macros = object->macros;
    for (const auto &macro : macros) {
        if (macro.first == event)
            run_macro(ws, macro.second, depth);
    }
}

void VT_Interface::run_macro(Working_set &ws, quint8 macroId, int depth)
{
    const VT::Object *macro = ws.pool.find(macroId, VT::Macro);
    if (!macro || depth >= MaxMacroDepth)
        return;
    const QByteArray commands = macro->data;
    for (int at = 0; at < commands.size();) {
        const int length = Command_length(commands, at);
        command(ws, commands.mid(at, length), depth + 1);
        at += length;
    }
}

} // namespace Iso

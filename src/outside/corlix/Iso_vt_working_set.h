#ifndef ISO_VT_WORKING_SET_H
#define ISO_VT_WORKING_SET_H

// The virtual terminal's own record of a working set and of what it shows; only the
// terminal's sources include it.
#include "Iso_vt_interface.h"
#include "Iso_vt_painter.h"
#include "Iso_vt_pool.h"

#include <QElapsedTimer>

namespace Iso {

struct VT_Interface::Working_set
{
    quint8 address = NullAddress;
    Iso::rawname name = 0;
    QElapsedTimer heard;
    // The terminal's time held up (m_deafMs) when it last heard the working set.
    qint64 deaf_at_heard = 0;
    quint8 version = 0;
    // Transfers since the last End of Object Pool, and the bytes of the pool in force.
    QByteArray pending;
    bool out_of_memory = false;
    QByteArray transferred;
    VT::Object_pool pool;
    bool ready = false;
    quint16 focus = VT::NullId;
    quint16 pressed = VT::NullId;
    // A mask the working set locked: its picture stays as it is until unlocked or the
    // lock times out.
    quint16 locked = VT::NullId;
    QElapsedTimer lock_time;
    int lock_timeout_ms = 0;
    // The alarm priority last reported, -1 for none.
    int alarm = -1;

    quint16 active_mask() const
    {
        const VT::Object *workingSet = pool.working_set();
        return workingSet ? quint16(workingSet->at(VT::A::WsActiveMask)) : VT::NullId;
    }
    quint16 soft_key_mask() const
    {
        const VT::Object *mask = pool.find(active_mask());
        return mask && (mask->type == VT::Data_mask || mask->type == VT::Alarm_mask)
                   ? quint16(mask->at(VT::A::MaskSoftKeys))
                   : VT::NullId;
    }
};

// One picture of a working set: its mask, its soft keys and its designator, with where
// the operator may touch them.
struct VT_Interface::Screen
{
    QImage mask;
    QImage soft_keys;
    QImage icon;
    QVector<VT::Hit_area> mask_areas;
    QVector<VT::Hit_area> key_areas;
};

namespace VT {

// Little-endian fields of the terminal's messages; bytes past the end read as 0xFF.
inline QByteArray Le(quint32 value, int bytes)
{
    QByteArray out;
    for (int byte = 0; byte < bytes; ++byte)
        out.append(char((value >> (8 * byte)) & 0xFF));
    return out;
}

inline quint32 Read(const QByteArray &data, int at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | (at + i < data.size() ? quint8(data[at + i]) : 0xFF);
    return value;
}

// How the terminal's area is laid out from the screen layout the console sent.
struct Display_layout
{
    int mask = 480;
    QSize key {80, 80};
    int columns = 2;
    int per_column = 6;
    // Soft keys left of the mask, or one column each side.
    bool keys_left = false;
    bool split = false;

    static Display_layout from(const QVariantList &layoutMessage);
    int soft_keys() const { return columns * per_column; }
    QSize size() const { return QSize(mask + columns * key.width(), mask); }
    QPoint mask_origin() const { return QPoint(keys_left || split ? key.width() * (split ? 1 : columns) : 0, 0); }
    // The top left corner of soft key cell column c.
    QPoint column_origin(int column) const;
};

} // namespace VT

} // namespace Iso

#endif

#ifndef ISO_MESSAGE_H
#define ISO_MESSAGE_H

#include <QMetaType>
#include <QtGlobal>

#include <cstring>

namespace Iso {

// A NAME as one integer: the first transmitted NAME byte is the most significant byte.
using rawname = quint64;
// What register_local_name and register_remote_name hand back.
using name_reg_id_t = int;

constexpr quint8 GlobalAddress = 0xFF;
constexpr quint8 NullAddress = 0xFE;

// One single-frame message on a bus, as the stack hands it in and out.
struct Message
{
    quint8 source = NullAddress;
    quint8 destination = GlobalAddress;
    quint8 priority = 6;
    quint32 pgn = 0;
    int length = 0;
    quint8 data[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

    // Copies up to eight bytes; a negative count copies none.
    void set_data(const char *bytes, int count)
    {
        length = qBound(0, count, 8);
        if (bytes && length > 0)
            std::memcpy(data, bytes, size_t(length));
    }
};

} // namespace Iso

Q_DECLARE_METATYPE(Iso::rawname)

#endif

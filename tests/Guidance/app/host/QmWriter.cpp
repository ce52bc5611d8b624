/*
 * Builds a compiled Qt translation file in memory. Messages are written as tagged fields into one
 * block while the hash and start offset of each are noted; the sorted pairs form a second block,
 * which goes ahead of the messages after the magic bytes.
 */
#include "QmWriter.h"

#include <QDataStream>

#include <algorithm>
#include <utility>

namespace {

const uchar Magic[] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                       0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

enum EBlock : quint8
{
    HashesBlock = 0x42,
    MessagesBlock = 0x69,
};

enum EMessageTag : quint8
{
    EndTag = 1,
    TranslationTag = 3,
    SourceTextTag = 6,
    ContextTag = 7,
    CommentTag = 8,
};

// The ELF hash of the source text and the (empty) comment, as the reader looks it up.
quint32 Hash(const QByteArray &text)
{
    quint32 h = 0;
    for (const char c : text) {
        // For "ab" this gives 0x61, then 0x610 + 0x62 = 0x672.
        h = (h << 4) + quint8(c);
        const quint32 g = h & 0xf0000000;
        if (g)
            h ^= g >> 24;
        // Clearing the top four bits, once folded in, keeps the next shift from losing any.
        h &= ~g;
    }
    // Zero is never returned; an empty text hashes to 1.
    return h ? h : 1;
}

// A block of the file and a field of a message have the same form: tag, length, data.
void WriteTagged(QDataStream &out, quint8 tag, const QByteArray &data)
{
    out << tag << quint32(data.size());
    // Raw, because streaming the array itself would add a second length.
    out.writeRawData(data.constData(), data.size());
}

} // namespace

QByteArray WriteQm(const QList<SQmMessage> &messages)
{
    QByteArray messageBlock;
    QList<std::pair<quint32, quint32>> offsets;
    {
        QDataStream out(&messageBlock, QIODevice::WriteOnly);
        for (const SQmMessage &message : messages) {
            // Taken before the fields are written, so it marks where the message starts; the first
            // is at 0.
            offsets.append({Hash(message.sourceText), quint32(messageBlock.size())});
            QByteArray translation;
            // UTF-16 with the high byte first: U+00E9 becomes 00 E9.
            for (const QChar c : message.translation)
                translation.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
            WriteTagged(out, TranslationTag, translation);
            WriteTagged(out, SourceTextTag, message.sourceText);
            WriteTagged(out, ContextTag, message.context);
            WriteTagged(out, CommentTag, QByteArray());
            out << quint8(EndTag);
        }
    }
    // The reader finds a hash by binary search, which needs ascending order.
    std::sort(offsets.begin(), offsets.end());
    QByteArray hashBlock;
    {
        QDataStream out(&hashBlock, QIODevice::WriteOnly);
        for (const auto &entry : offsets)
            out << entry.first << entry.second;
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.writeRawData(reinterpret_cast<const char *>(Magic), sizeof Magic);
    WriteTagged(out, HashesBlock, hashBlock);
    WriteTagged(out, MessagesBlock, messageBlock);
    return file;
}

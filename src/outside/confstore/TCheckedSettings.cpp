#include "TCheckedSettings.h"

#include "TFileSystemHelper.h"
#include "TMediumSync.h"
#include "TSystemRoot.h"
#include "TUserLogAccessor.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTimeZone>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct TCheckedSettings::SSource
{
    QString path;
    std::unique_ptr<QTemporaryFile> copy;
    // A file on a drive: Qt's copy of it in a folder of the console's, and where it goes.
    std::unique_ptr<QTemporaryDir> driveCopy;
    QString drive;
    QString relative;
};

namespace {

// The serialised form of a value.
//
// The INI format stores a variant as its QDataStream form at stream version Qt_4_0. Qt's
// reader reserves a container's stored count before it reads the elements, so the count
// must be refused before Qt sees it, not after. A value passes only when every part of it
// is of a form the walk knows and fits in the bytes that remain: Qt then reads exactly
// the path the walk took and never reserves more than the value can hold. Anything else
// (a type the walk does not know, a truncated or inconsistent part, nesting deeper than
// any setting has) counts as damaged: refusing a readable value costs one setting,
// letting an unreadable one through costs the console.
constexpr int MaxNesting = 32;

// The stream version numbers types as Qt 4 did (see Variant()); these two ids are followed
// by the type's name.
constexpr quint32 Qt4UserType = 127;
constexpr quint32 Qt5UserType = 1024;

// Bytes of the types whose form has a fixed size at that stream version; -1 for the others.
int FixedSize(int type)
{
    switch (type) {
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return 1;
    case QMetaType::QChar:
    case QMetaType::Short:
    case QMetaType::UShort:
        return 2;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return 4;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::QSize:
    case QMetaType::QPoint:
    case QMetaType::QVector2D:
        return 8;
    case QMetaType::QDateTime:
        return 9;
    case QMetaType::QColor:
        return 11;
    case QMetaType::QTextLength:
    case QMetaType::QVector3D:
        return 12;
    case QMetaType::QRect:
    case QMetaType::QSizeF:
    case QMetaType::QLine:
    case QMetaType::QPointF:
    case QMetaType::QUuid:
    case QMetaType::QVector4D:
    case QMetaType::QQuaternion:
        return 16;
    case QMetaType::QRectF:
    case QMetaType::QLineF:
        return 32;
    case QMetaType::QMatrix:
        return 48;
    case QMetaType::QMatrix4x4:
        return 64;
    case QMetaType::QTransform:
        return 72;
    default:
        return -1;
    }
}

class TVariantWalk
{
public:
    explicit TVariantWalk(const QByteArray &data)
        : m_Data(data)
    {
    }

    bool Variant(int depth)
    {
        if (depth > MaxNesting)
            return false;
        quint32 stored = 0;
        if (!UInt32(stored))
            return false;
        // Qt 4 counted its later core types from 128, and placed QSizePolicy before the GUI
        // types that Qt 5 numbers one lower.
        qint64 type = stored;
        if (stored == Qt4UserType || stored == Qt5UserType) {
            QByteArray name;
            if (!Bytes(&name))
                return false;
            type = QMetaType::type(name.constData());
        } else if (stored >= 128) {
            type = qint64(stored) - 97;
        } else if (stored == 75) {
            type = QMetaType::QSizePolicy;
        } else if (stored >= 76 && stored <= 86) {
            type = qint64(stored) - 1;
        }
        return type < QMetaType::User && Body(int(type), depth);
    }

private:
    bool Body(int type, int depth)
    {
        quint32 count = 0;
        switch (type) {
        case QMetaType::UnknownType:
            // An invalid variant is followed by a string.
        case QMetaType::QString:
        case QMetaType::QLocale:
            return String();
        case QMetaType::QByteArray:
        case QMetaType::QUrl:
            return Bytes();
        case QMetaType::QRegExp:
            return String() && Skip(3);
        case QMetaType::QRegularExpression:
            return String() && Skip(4);
        case QMetaType::QBitArray:
            return UInt32(count) && Skip((quint64(count) + 7) / 8);
        case QMetaType::QVariant:
            return Variant(depth + 1);
        case QMetaType::QVariantList:
            if (!Count(4, count))
                return false;
            for (quint32 i = 0; i < count; ++i) {
                if (!Variant(depth + 1))
                    return false;
            }
            return true;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            if (!Count(8, count))
                return false;
            for (quint32 i = 0; i < count; ++i) {
                if (!String() || !Variant(depth + 1))
                    return false;
            }
            return true;
        case QMetaType::QStringList:
            if (!Count(4, count))
                return false;
            for (quint32 i = 0; i < count; ++i) {
                if (!String())
                    return false;
            }
            return true;
        case QMetaType::QByteArrayList:
            if (!Count(4, count))
                return false;
            for (quint32 i = 0; i < count; ++i) {
                if (!Bytes())
                    return false;
            }
            return true;
        case QMetaType::QPolygon:
            return Count(8, count) && Skip(quint64(count) * 8);
        case QMetaType::QPolygonF:
            return Count(16, count) && Skip(quint64(count) * 16);
        default: {
            const int size = FixedSize(type);
            return size >= 0 && Skip(quint64(size));
        }
        }
    }

    quint64 Remaining() const { return quint64(m_Data.size() - m_Pos); }

    bool Skip(quint64 bytes)
    {
        if (bytes > Remaining())
            return false;
        m_Pos += int(bytes);
        return true;
    }

    bool UInt32(quint32 &value)
    {
        if (Remaining() < 4)
            return false;
        const auto *bytes = reinterpret_cast<const uchar *>(m_Data.constData() + m_Pos);
        value = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
        m_Pos += 4;
        return true;
    }

    // A container's count, refused when that many elements of at least the given size
    // cannot fit in what remains.
    bool Count(quint32 smallestElement, quint32 &count)
    {
        return UInt32(count) && quint64(count) * smallestElement <= Remaining();
    }

    // Qt refuses an odd length without reading past it, and would read on out of step
    // with the walk.
    bool String()
    {
        quint32 length = 0;
        if (!UInt32(length))
            return false;
        if (length == 0xffffffff)
            return true;
        return length % 2 == 0 && Skip(length);
    }

    bool Bytes(QByteArray *bytes = nullptr)
    {
        quint32 length = 0;
        if (!UInt32(length))
            return false;
        if (length == 0xffffffff)
            return true;
        const int from = m_Pos;
        if (!Skip(length))
            return false;
        if (bytes)
            *bytes = m_Data.mid(from, int(length));
        return true;
    }

    const QByteArray &m_Data;
    int m_Pos = 0;
};

// The INI text.
//
// What Qt deserialises is the text a value stands for after Qt's own unescaping, so the
// lines and values are split here the way Qt's reader splits them; an element that could
// be a variant once spaces are trimmed is checked even where Qt would keep the spaces.

bool IsLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The next line from pos: [start, start + length), with the offset of its first unquoted
// '=' or -1. A quoted part runs over line ends, a backslash takes the line end after it
// into the line, and ';' ends the line, or makes a whole line a comment when it starts
// one. False once no line is left.
bool NextLine(const QByteArray &data, int &pos, int &start, int &length, int &equals)
{
    const int size = data.size();
    bool quoted = false;
    equals = -1;
    start = pos;
    while (start < size && IsLineSpace(data[start]))
        ++start;
    int i = start;
    bool ended = false;
    while (i < size && !ended) {
        const char c = data[i++];
        switch (c) {
        case '=':
            if (!quoted && equals < 0)
                equals = i - 1;
            break;
        case '\n':
        case '\r':
            if (i == start + 1) {
                ++start;
            } else if (!quoted) {
                --i;
                ended = true;
            }
            break;
        case '\\':
            if (i < size) {
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
            break;
        case '"':
            quoted = !quoted;
            break;
        case ';':
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && IsLineSpace(data[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                ended = true;
            }
            break;
        default:
            break;
        }
    }
    pos = i;
    length = i - start;
    return length > 0;
}

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The character a C escape letter stands for, or 0.
char EscapedChar(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '\'':
    case '?':
    case '\\':
        return c;
    default:
        return 0;
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The texts the value in data[from, to) stands for: one, or the elements of a list.
// Unquoted commas separate elements; spaces and tabs around an unquoted element go;
// quotes protect what they enclose; C escapes, octal and \x escapes and escaped line ends
// are resolved. Raw bytes are Latin-1, or decoded by codec.
QStringList ValueTexts(const QByteArray &data, int from, int to, QTextCodec *codec)
{
    QStringList texts;
    QString text;
    bool inQuotes = false;
    bool quoted = false;
    // Spaces before this length came from escapes and are kept.
    int kept = 0;
    bool chop = true;
    int i = from;
    const auto skipSpaces = [&] {
        while (i < to && (data[i] == ' ' || data[i] == '\t'))
            ++i;
    };
    const auto chopSpaces = [&] {
        while (text.size() > kept && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\t'))))
            text.chop(1);
    };
    skipSpaces();
    while (i < to) {
        const char c = data[i];
        if (c == '\\') {
            if (++i >= to) {
                chop = false;
                break;
            }
            const char escaped = data[i++];
            if (const char mapped = EscapedChar(escaped)) {
                text += QLatin1Char(mapped);
            } else if (escaped == 'x' || IsOctal(escaped)) {
                const bool hex = escaped == 'x';
                quint32 value = hex ? 0 : quint32(escaped - '0');
                if (hex && (i >= to || HexValue(data[i]) < 0)) {
                    if (i >= to) {
                        chop = false;
                        break;
                    }
                    kept = text.size();
                    continue;
                }
                while (i < to && (hex ? HexValue(data[i]) >= 0 : IsOctal(data[i]))) {
                    value = hex ? value * 16 + quint32(HexValue(data[i])) : value * 8 + quint32(data[i] - '0');
                    ++i;
                }
                text += QChar(ushort(value & 0xffff));
                if (i >= to) {
                    chop = false;
                    break;
                }
            } else if (escaped == '\n' || escaped == '\r') {
                if (i < to && (data[i] == '\n' || data[i] == '\r') && data[i] != escaped)
                    ++i;
            }
            // Any other escaped character is dropped.
            kept = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                kept = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopSpaces();
            texts.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
            kept = 0;
        } else {
            int j = i + 1;
            while (j < to && data[j] != '\\' && data[j] != '"' && data[j] != ',')
                ++j;
            text += codec ? codec->toUnicode(data.constData() + i, j - i)
                          : QString::fromLatin1(data.constData() + i, j - i);
            i = j;
        }
    }
    if (chop && !quoted)
        chopSpaces();
    texts.append(text);
    return texts;
}

// Qt writes "@DateTime(" for a date-time alone: its variant form at stream version
// Qt_5_6. That form holds no container, but Qt reads the time-spec byte as a set of bits,
// and from an unknown zone id it builds a date-time in a zone it cannot name; both crash
// Qt, at the latest when the file is next written. So only the four time specs pass, and
// a zone only when Qt, reading the value here, finds it valid.
bool IsReadableDateTime(const QByteArray &payload)
{
    // The type, the null flag, the day (qint64) and the time (quint32) come first.
    constexpr int SpecAt = 4 + 1 + 8 + 4;
    if (payload.size() <= SpecAt || !payload.startsWith(QByteArray("\0\0\0\x10", 4)))
        return false;
    const int spec = uchar(payload[SpecAt]);
    if (spec == Qt::TimeZone) {
        QDataStream stream(payload);
        stream.setVersion(QDataStream::Qt_5_6);
        QVariant value;
        stream >> value;
        return value.toDateTime().timeZone().isValid();
    }
    return spec == Qt::LocalTime || spec == Qt::UTC || spec == Qt::OffsetFromUTC;
}

bool IsDamagedText(const QString &text)
{
    static const QString VariantPrefix = QStringLiteral("@Variant(");
    static const QString DateTimePrefix = QStringLiteral("@DateTime(");
    const QString candidate = text.trimmed();
    if (!candidate.endsWith(QLatin1Char(')')))
        return false;
    const bool variant = candidate.startsWith(VariantPrefix);
    if (!variant && !candidate.startsWith(DateTimePrefix))
        return false;
    // Qt hands its stream the closing parenthesis too.
    const QByteArray payload = candidate.mid(variant ? VariantPrefix.size() : DateTimePrefix.size()).toLatin1();
    return variant ? !TVariantWalk(payload).Variant(1) : !IsReadableDateTime(payload);
}

struct SDamagedLine
{
    int start;
    int end;
    // As QSettings names it: "section/key", or the key alone in the general section.
    QString key;
};

QVector<SDamagedLine> DamagedLines(const QByteArray &data)
{
    QVector<SDamagedLine> damaged;
    int pos = 0;
    QTextCodec *codec = nullptr;
    // Qt decodes the values of a file that starts with a UTF-8 byte-order mark as UTF-8.
    // It looks for sections behind the mark, but a first line that is no section keeps
    // the mark in its key.
    const bool marked = data.startsWith("\xef\xbb\xbf");
    if (marked)
        codec = QTextCodec::codecForName("UTF-8");
    QString section;
    bool inSection = false;
    int start = 0;
    int length = 0;
    int equals = 0;
    while (NextLine(data, pos, start, length, equals)) {
        const int end = start + length;
        int first = start;
        if (marked && start == 0) {
            first = 3;
            while (first < end && (data[first] == ' ' || data[first] == '\t'))
                ++first;
        }
        if (first < end && data[first] == '[') {
            int close = data.indexOf(']', first);
            if (close < 0 || close >= end)
                close = end;
            section = QString::fromUtf8(data.mid(first + 1, close - first - 1)).trimmed();
            inSection = section.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0;
            continue;
        }
        if (equals < 0)
            continue;
        const QStringList texts = ValueTexts(data, equals + 1, end, codec);
        if (std::none_of(texts.cbegin(), texts.cend(), IsDamagedText))
            continue;
        const QString key = QString::fromUtf8(data.mid(start, equals - start)).trimmed();
        damaged.append({start, end, inSection ? section + QLatin1Char('/') + key : key});
    }
    return damaged;
}

// The file without the damaged lines and their line ends.
QByteArray WithoutLines(const QByteArray &data, const QVector<SDamagedLine> &lines)
{
    QByteArray cleaned;
    cleaned.reserve(data.size());
    int from = 0;
    for (const SDamagedLine &line : lines) {
        cleaned.append(data.constData() + from, line.start - from);
        from = line.end;
        if (from < data.size() && data[from] == '\r')
            ++from;
        if (from < data.size() && data[from] == '\n')
            ++from;
    }
    cleaned.append(data.constData() + from, data.size() - from);
    return cleaned;
}

// Unfiltered: a value lost is a failure the operator must be able to trace.
constexpr int DamagedValueLogKind = 0;
constexpr int DamagedValueLogFlag = 2;
constexpr int DamagedValueLogLevel = 0;

// Once per file and key for the whole run: a file that cannot be rewritten shows the same
// damage at every opening.
void LogDamaged(const QString &fileName, const QVector<SDamagedLine> &lines)
{
    static QMutex mutex;
    static QSet<QString> logged;
    for (const SDamagedLine &line : lines) {
        {
            QMutexLocker locker(&mutex);
            const QString entry = fileName + QLatin1Char('\n') + line.key;
            if (logged.contains(entry))
                continue;
            logged.insert(entry);
        }
        const QString message = QStringLiteral("Damaged value of %1 in %2 ignored").arg(line.key, fileName);
        // Files read before the user log exists still leave a trace.
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(DamagedValueLogKind, DamagedValueLogFlag, DamagedValueLogLevel, message,
                                    QStringLiteral("TCheckedSettings"));
        else
            qWarning("TCheckedSettings: %s", qPrintable(message));
    }
}

bool ReadAll(const QString &fileName, QByteArray &data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

// The files last found clean, by path, with a digest of the bytes they held then. A
// settings file is read far more often than it changes (a job file once for each of its
// values): the same bytes need no second look at every line. Any other bytes are looked
// at again.
class TCleanFiles
{
public:
    bool IsKnownClean(const QString &fileName, const QByteArray &data)
    {
        QMutexLocker locker(&m_Mutex);
        const auto found = m_Digests.constFind(fileName);
        return found != m_Digests.constEnd() && found.value() == Digest(data);
    }
    void Remember(const QString &fileName, const QByteArray &data)
    {
        QMutexLocker locker(&m_Mutex);
        // The console reads a few dozen files; a growing list means many names, not
        // many reads.
        if (m_Digests.size() >= MaxFiles)
            m_Digests.clear();
        m_Digests.insert(fileName, Digest(data));
    }

private:
    static constexpr int MaxFiles = 256;
    static QByteArray Digest(const QByteArray &data)
    {
        return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    }

    QMutex m_Mutex;
    QHash<QString, QByteArray> m_Digests;
};

TCleanFiles &CleanFiles()
{
    static TCleanFiles files;
    return files;
}

bool OnExternalDrive(const QString &fileName)
{
    const QString drive = QFileInfo(TSystemRoot::Resolve(QStringLiteral("/media/usb"))).canonicalFilePath();
    const QString file = QFileInfo(fileName).canonicalFilePath();
    return !drive.isEmpty() && file.startsWith(drive + QLatin1Char('/'));
}

// The file's path below the stick, as its name is spelt, or nothing when it does not lie
// there: what stands in its place is judged, not where a link there points.
QString BelowExternalDrive(const QString &fileName, QString &drive)
{
    const QString spelt = QDir::cleanPath(TSystemRoot::Resolve(QStringLiteral("/media/usb")));
    const QString file = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    for (const QString &root : {spelt, QFileInfo(spelt).canonicalFilePath()}) {
        if (!root.isEmpty() && file.startsWith(root + QLatin1Char('/'))) {
            drive = root;
            return file.mid(root.size() + 1);
        }
    }
    return QString();
}

// Reads a settings file on a drive whole, through the walk from the drive's root (no link
// on its way or in its place followed, no pipe or device waited on: the farmer's stick may
// hold anything under a settings file's name), and no more than a settings file's bound.
// True with the bytes, or with none when there is no file yet; false with the reason.
bool ReadFromDrive(const QString &drive, const QString &relative, QByteArray &data, QString &refusal)
{
    const QString path = drive + QLatin1Char('/') + relative;
    if (TFileSystemHelper::ReadFileBelow(drive, path, TFileSystemHelper::SettingsFileBound, data, &refusal))
        return true;
    const int error = errno;
    if (!refusal.isEmpty())
        return false;
    switch (error) {
    case ENOENT:
        data.clear();
        return true;
    case ELOOP:
    case ENOTDIR:
        refusal = QStringLiteral("it or a folder on its way is a link, and a link on a drive is not followed");
        break;
    case EINVAL:
    case ENXIO:
    case ENODEV:
    case EISDIR:
        refusal = QStringLiteral("it is not a plain file");
        break;
    default:
        refusal = QString::fromLocal8Bit(std::strerror(error));
        break;
    }
    return false;
}

} // namespace

TCheckedSettings::TCheckedSettings(const QString &fileName, QObject *parent)
    : TCheckedSettings(Check(fileName), parent)
{
}

TCheckedSettings::TCheckedSettings(SSource source, QObject *parent)
    : QSettings(source.path, QSettings::IniFormat, parent)
    , m_CleanCopy(std::move(source.copy))
    , m_DriveCopy(std::move(source.driveCopy))
    , m_Drive(source.drive)
    , m_Relative(source.relative)
    , m_Synced(Identity(fileName()))
{
    if (m_Synced.exists || fileName().isEmpty() || m_DriveCopy)
        return;
    QFileInfo folder(QFileInfo(fileName()).absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder.setFile(folder.absolutePath());
    m_ExistingFolder = folder.absoluteFilePath();
}

TCheckedSettings::~TCheckedSettings()
{
    sync();
}

void TCheckedSettings::sync()
{
    QSettings::sync();
    if (m_DriveCopy) {
        WriteToDrive();
        return;
    }
    if (!m_SyncedAtEachWrite)
        return;
    const QString file = fileName();
    const SIdentity now = Identity(file);
    if (!now.exists || !(now != m_Synced))
        return;
    // A settings file is written at a touch, not at every epoch: the wait for the medium
    // costs the operator nothing.
    bool synced = TMediumSync::SyncFile(file);
    // The folders made for a new file, up to the one that held them.
    for (QString folder = QFileInfo(file).absolutePath(); synced && !m_ExistingFolder.isEmpty() && folder != m_ExistingFolder
         && folder.startsWith(m_ExistingFolder);) {
        folder = QFileInfo(folder).absolutePath();
        synced = TMediumSync::SyncFolder(folder);
    }
    if (synced) {
        m_ExistingFolder.clear();
        m_Synced = now;
        m_NotOnMedium = false;
        return;
    }
    m_NotOnMedium = true;
    qWarning("TCheckedSettings: %s was written but did not reach the medium", qPrintable(file));
}

bool TCheckedSettings::event(QEvent *event)
{
    const bool handled = QSettings::event(event);
    // Qt writes its copy of a drive's file by itself once changes wait: the drive gets them too.
    if (event->type() == QEvent::UpdateRequest && m_DriveCopy)
        WriteToDrive();
    return handled;
}

void TCheckedSettings::WriteToDrive()
{
    const SIdentity now = Identity(fileName());
    if (!now.exists || !(now != m_Synced))
        return;
    QByteArray data;
    QString refusal;
    if (ReadAll(fileName(), data)
        && TFileSystemHelper::ReplaceFileBelow(m_Drive, m_Drive + QLatin1Char('/') + m_Relative, data, &refusal)) {
        m_Synced = now;
        m_NotOnMedium = false;
        return;
    }
    // Kept for the next sync; until then the caller reads AccessError.
    m_NotOnMedium = true;
    qWarning("Settings: %s/%s was not written to the drive: %s", qPrintable(m_Drive), qPrintable(m_Relative),
             qPrintable(refusal));
}

QSettings::Status TCheckedSettings::status() const
{
    const Status written = QSettings::status();
    return written == NoError && m_NotOnMedium ? AccessError : written;
}

bool TCheckedSettings::SIdentity::operator!=(const SIdentity &other) const
{
    return exists != other.exists || device != other.device || inode != other.inode || size != other.size
        || changedNs != other.changedNs;
}

TCheckedSettings::SIdentity TCheckedSettings::Identity(const QString &fileName)
{
    SIdentity identity;
    struct stat status {};
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return identity;
    identity.exists = true;
    identity.device = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
    identity.changedNs = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return identity;
}

TCheckedSettings::SSource TCheckedSettings::Check(const QString &fileName)
{
    SSource source;
    source.path = fileName;
    QByteArray data;
    QString drive;
    const QString relative = fileName.isEmpty() ? QString() : BelowExternalDrive(fileName, drive);
    if (!relative.isEmpty()) {
        QString refusal;
        if (!ReadFromDrive(drive, relative, data, refusal)) {
            // Qt would follow the link, wait on the pipe or read without end: it gets nothing
            // to read, and nothing it writes reaches the drive.
            qWarning("Settings: %s is not read: %s", qPrintable(fileName), qPrintable(refusal));
            source.path.clear();
            return source;
        }
        // Qt never opens the drive's file by its name, which may lead elsewhere by the time
        // it does: it reads and writes a copy of the bytes read in a folder of the console's,
        // and what it writes goes to the drive through the walk (WriteToDrive).
        if (DamagedLines(data).isEmpty()) {
            auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/agterm-settings-XXXXXX"));
            const QString copy = folder->filePath(QFileInfo(relative).fileName());
            QFile written(copy);
            if (!folder->isValid() || !written.open(QIODevice::WriteOnly) || written.write(data) != data.size()
                || !written.flush()) {
                qWarning("Settings: %s is not read: no copy of it can be made", qPrintable(fileName));
                source.path.clear();
                return source;
            }
            source.path = copy;
            source.driveCopy = std::move(folder);
            source.drive = drive;
            source.relative = relative;
            return source;
        }
    } else if (fileName.isEmpty() || !ReadAll(fileName, data)) {
        // A file that cannot be read holds nothing for Qt either.
        return source;
    }
    if (relative.isEmpty() && CleanFiles().IsKnownClean(fileName, data))
        return source;
    QVector<SDamagedLine> damaged = DamagedLines(data);
    if (damaged.isEmpty()) {
        CleanFiles().Remember(fileName, data);
        return source;
    }

    // Rewritten from a fresh reading under the lock Qt's writers take, so that nothing
    // another writer stored meanwhile is lost. A file on a drive is the farmer's: read from
    // a cleaned copy, never changed unasked.
    QLockFile lock(fileName + QStringLiteral(".lock"));
    if (relative.isEmpty() && !OnExternalDrive(fileName) && lock.lock()) {
        if (!ReadAll(fileName, data))
            return source;
        damaged = DamagedLines(data);
        if (damaged.isEmpty())
            return source;
        const QByteArray cleaned = WithoutLines(data, damaged);
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly) && file.write(cleaned) == cleaned.size() && file.commit()) {
            // Without the damage the file must not come back with it after a power cut.
            TMediumSync::SyncFile(fileName);
            LogDamaged(fileName, damaged);
            return source;
        }
    }

    LogDamaged(fileName, damaged);
    const QByteArray cleaned = WithoutLines(data, damaged);
    // The copy refuses to be written as the file does: its name is as long as a file name
    // can be, so no lock can be created beside it and Qt's sync() reports AccessError
    // instead of keeping changes where nothing will read them.
    const QString randomPart = QStringLiteral(".XXXXXX");
    const QString longestName = QString(255 - randomPart.size(), QLatin1Char('s')) + randomPart;
    auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QLatin1Char('/') + longestName);
    if (copy->open() && copy->write(cleaned) == cleaned.size() && copy->flush()) {
        source.path = copy->fileName();
        source.copy = std::move(copy);
    } else {
        // Not even a copy can be made: Qt reads nothing rather than the damage.
        source.path.clear();
    }
    return source;
}

// Arbitrary calls to the remote-view bus adaptors, as applications on the bus may make
// them: each call picks an adaptor and one of its members, and its arguments come from the
// input (numbers of any value, texts and lists of any content, small pictures). The
// managers behind the adaptors are the console's own, with one application set up.

#include "TAppFeatures.h"
#include "TCheckedSettings.h"
#include "TRemoteDataIfAdaptor.h"
#include "TRemoteDataManager.h"
#include "TRemoteViewCameraIfAdaptor.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewECUIfAdaptor.h"
#include "TRemoteViewECUManager.h"
#include "TRemoteViewIfAdaptor.h"
#include "TRemoteViewManager.h"

#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDir>
#include <QImage>
#include <QMetaMethod>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Answers yes to both questions whatever feature is named, so a feature check through this object
// never turns a call away.
class TEveryFeature : public TAppFeatures
{
public:
    bool IsAvailable(EFeature) const override { return true; }
    bool IsEnabled(EFeature) const override { return true; }
};

// Takes the input's bytes in order; past its end every value is zero or empty.
class TReader
{
public:
    TReader(const uint8_t *data, size_t size) : m_Data(data), m_Size(size) {}

    bool AtEnd() const { return m_Offset >= m_Size; }
    // The offset stops at the size, so reading on after the end gives 0 for good. The other
    // readers take their bytes through here and therefore cannot leave the buffer.
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    int Int()
    {
        // Highest byte first, gathered unsigned so that the shifts cannot overflow: 00 00 01 02
        // gives 258 and FF FF FF FF gives -1. A lone last byte 01 gives 16777216, as zeros fill
        // the rest.
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | Byte();
        return int(value);
    }
    double Double()
    {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = (bits << 8) | Byte();
        // The bits are copied, not converted, so infinities and NaN can come up too; 3F F0 and six
        // zero bytes give 1.0.
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString Text()
    {
        const int length = Byte();
        QByteArray bytes;
        // A text longer than the rest of the input is cut short rather than padded with zero
        // characters: 05 41 42 at the very end gives "AB".
        for (int i = 0; i < length && !AtEnd(); ++i)
            bytes.append(char(Byte()));
        return QString::fromUtf8(bytes);
    }
    QStringList Texts()
    {
        QStringList texts;
        // At most 15 texts; the count byte 0x12 gives 2. Texts still due when the input ends are
        // added empty.
        for (int count = Byte() % 16; count > 0; --count)
            texts.append(Text());
        return texts;
    }
    QImage Picture()
    {
        // Sides of 0 to 47 keep a picture under 9 KB. With a zero side the picture is null and no
        // colour bytes are taken.
        const int width = Byte() % 48;
        const int height = Byte() % 48;
        if (width == 0 || height == 0)
            return QImage();
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(QColor::fromRgba(quint32(Int())));
        return picture;
    }

private:
    // Not owned; the buffer must outlive the reader.
    const uint8_t *m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// The members an application may call: the adaptor's own slots.
std::vector<QMetaMethod> CallableMembers(const QObject &adaptor)
{
    std::vector<QMetaMethod> members;
    const QMetaObject *type = adaptor.metaObject();
    // Starting at methodOffset leaves out inherited members, above all QObject's deleteLater slot,
    // which would destroy an adaptor that later calls still use.
    for (int i = type->methodOffset(); i < type->methodCount(); ++i) {
        const QMetaMethod member = type->method(i);
        if (member.methodType() == QMetaMethod::Slot && member.access() == QMetaMethod::Public)
            members.push_back(member);
    }
    return members;
}

// Arguments of the member's types from the input; false for a type no application can send.
bool MakeArguments(const QMetaMethod &member, TReader &input, std::vector<QVariant> &values)
{
    // The caller reuses one vector, so arguments of the call before must go first.
    values.clear();
    for (int i = 0; i < member.parameterCount(); ++i) {
        switch (member.parameterType(i)) {
        case QMetaType::Int: values.emplace_back(input.Int()); break;
        case QMetaType::Bool: values.emplace_back(bool(input.Byte() & 1)); break;
        case QMetaType::Double: values.emplace_back(input.Double()); break;
        case QMetaType::QString: values.emplace_back(input.Text()); break;
        case QMetaType::QStringList: values.emplace_back(input.Texts()); break;
        case QMetaType::QImage: values.emplace_back(input.Picture()); break;
        // The values made so far stay in the vector and their bytes stay consumed, so on false the
        // caller must not make the call.
        default: return false;
        }
    }
    return true;
}

void Call(QObject *adaptor, const QMetaMethod &member, std::vector<QVariant> &values)
{
    // Entries left at their default have no type name, which is how invoke knows where the
    // arguments end. Ten is the most it takes.
    QGenericArgument arguments[10];
    for (std::size_t i = 0; i < values.size() && i < 10; ++i)
        arguments[i] = QGenericArgument(values[i].typeName(), values[i].constData());
    const int resultType = member.returnType();
    // A default value of the slot's return type, as storage for the slot to write its answer into.
    QVariant result = resultType == QMetaType::Void ? QVariant() : QVariant(resultType, nullptr);
    const QGenericReturnArgument answer =
        resultType == QMetaType::Void ? QGenericReturnArgument() : QGenericReturnArgument(result.typeName(), result.data());
    // The arguments point into values, which must stay unchanged until the slot returns; the
    // direct connection runs it here, before invoke comes back.
    member.invoke(adaptor, Qt::DirectConnection, answer, arguments[0], arguments[1], arguments[2], arguments[3],
                  arguments[4], arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]);
    FuzzSupport::Touch(result);
}

struct TConsoleSide
{
    TConsoleSide()
    {
        const QString drive = QString::fromLocal8Bit(qgetenv("AGTERM_INTERNAL_DRIVE"));
        // The profile is written before the view manager is made, so that the manager finds it
        // whenever it reads it.
        QDir().mkpath(drive + QStringLiteral("/RemoteView"));
        TCheckedSettings profile(drive + QStringLiteral("/RemoteView/1.ini"));
        profile.setValue(QStringLiteral("Parameters/13728"), true);
        profile.setValue(QStringLiteral("Parameters/13731"), QStringLiteral("agapp"));
        profile.sync();
        view = std::make_unique<TRemoteViewManager>(nullptr, nullptr, &features);
        // The position is the number an input picks by, so another order changes what saved inputs
        // call.
        adaptors = {new TRemoteViewIfAdaptor(view.get()), new TRemoteViewCameraIfAdaptor(&cameras),
                    new TRemoteViewECUIfAdaptor(&ecu), new TRemoteDataIfAdaptor(&data)};
        for (QObject *adaptor : adaptors)
            members.push_back(CallableMembers(*adaptor));
    }

    TEveryFeature features;
    TRemoteViewCameraManager cameras;
    TRemoteViewECUManager ecu;
    TRemoteDataManager data;
    // Made in the constructor's body, after the profile is on the drive; the managers held by
    // value exist before that body runs.
    std::unique_ptr<TRemoteViewManager> view;
    std::vector<QObject *> adaptors;
    // Runs parallel to adaptors: members[i] belongs to adaptors[i].
    std::vector<std::vector<QMetaMethod>> members;
};

// Calls to every adaptor in turn, with small arguments, and then with large ones.
std::vector<QByteArray> Seeds(const QString &)
{
    QByteArray small;
    QByteArray large;
    for (int call = 0; call < 32; ++call) {
        // Fourteen bytes a call: adaptor, member, then twelve for arguments. Call 5 is 05 01 and
        // twelve 02, so 5 % 4 picks adaptor 1. A member that takes more or fewer than twelve
        // shifts the calls behind it.
        small += QByteArray(1, char(call)) + char(call / 4) + QByteArray(12, char(call % 3));
        large += QByteArray(1, char(call)) + char(call * 7) + QByteArray(12, '\x7f');
    }
    return {small, large};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start();
    FuzzSupport::QuietWarnings();
    FuzzSupport::WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built at the first input and never deleted, so what calls change in the managers carries
    // over to later inputs.
    static TConsoleSide *console = new TConsoleSide;
    TReader input(data, size);
    std::vector<QVariant> values;
    // A bounded number of calls, so that each input ends soon.
    for (int calls = 0; calls < 32 && !input.AtEnd(); ++calls) {
        const std::size_t which = input.Byte() % console->adaptors.size();
        const std::vector<QMetaMethod> &members = console->members[which];
        // Without this check the remainder below would divide by zero. The skipped round still
        // counts towards the 32.
        if (members.empty())
            continue;
        const QMetaMethod &member = members[input.Byte() % members.size()];
        if (MakeArguments(member, input, values)) {
            Call(console->adaptors[which], member, values);
            FuzzSupport::Taken();
        }
    }
    // Work the calls queued runs within the input that caused it. Objects left to deleteLater need
    // the next step, as processEvents outside an event loop does not delete them.
    QCoreApplication::processEvents();
    FuzzSupport::DeletePendingObjects();
    return 0;
}

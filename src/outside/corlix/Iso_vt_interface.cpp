/*
 * Keeps what the console sets for the terminal, claims or gives up the terminal's name on the bus,
 * and applies the storage rules of pool strings. Setters and getters copy state under m_mutex, so
 * they can be called off the stack's thread. set_comms_options() is the main path: it releases the
 * former name, looks for another terminal with the same number, claims a name, then starts the
 * server and the status timer. check_conflict() watches for the same clash later, and both turn to
 * set_comms_off() on finding one. send() writes only while comms are on and an address is held.
 */
#include "Iso_vt_interface.h"

#include "Iso_claim_hold.h"
#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "Iso_vt_working_set.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace Iso {

namespace {

// Keeps the low 21 bits, the width of the identity number in an ISO 11783 NAME: 0x200005 becomes
// 5.
constexpr quint32 IdentityMask = 0x1FFFFF;

} // namespace

VT_Interface::VT_Interface(Iso_manager *stack, unsigned int bus, quint32 identityNumber)
    : m_stack(stack)
    , m_bus(bus)
    , m_identityNumber(identityNumber)
    , m_unclaimed(new Iso_claim_hold(
          "Virtual terminal: working set",
          [this](quint8 source, quint8, const QByteArray &data) { on_ecu_message(source, data); }, this))
{
}

// Defined here because the header only declares Working_set, and destroying the unique_ptrs to it
// needs the complete type.
VT_Interface::~VT_Interface() = default;

void VT_Interface::set_setting(int value)
{
    QMutexLocker locker(&m_mutex);
    m_settings.append(value);
}

void VT_Interface::set_setting(int first, int second)
{
    QMutexLocker locker(&m_mutex);
    m_settings << first << second;
}

QList<int> VT_Interface::settings() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings;
}

void VT_Interface::set_legal_acknowledged(bool acknowledged)
{
    QMutexLocker locker(&m_mutex);
    m_legal = acknowledged;
}

bool VT_Interface::legal_acknowledged() const
{
    QMutexLocker locker(&m_mutex);
    return m_legal;
}

void VT_Interface::set_manufacturer_code(int code, bool enable)
{
    QMutexLocker locker(&m_mutex);
    m_manufacturerCode = enable ? code : 0;
}

int VT_Interface::manufacturer_code() const
{
    QMutexLocker locker(&m_mutex);
    return m_manufacturerCode;
}

void VT_Interface::set_shown(bool shown)
{
    QMutexLocker locker(&m_mutex);
    m_shown = shown;
}

bool VT_Interface::shown() const
{
    QMutexLocker locker(&m_mutex);
    return m_shown;
}

void VT_Interface::set_screen_layout(quint16 softKeyFlags, quint16 workingSetKeyFlags, quint16 dataMaskSize,
                                     quint16 keyWidth, quint16 keyHeight, int keySpacing, bool workingSetKeysOnTop,
                                     const QString &logo, const QColor &background, const QColor &frame,
                                     int frameWidth, int frameStyle, bool flag, const QColor &keyColour,
                                     int displayMode, int areaWidth, int areaHeight)
{
    QMutexLocker locker(&m_mutex);
    // Replaced whole under the lock, so a reader never gets a mix of two layouts. The values carry
    // no names: their position is all a reader has to tell them apart.
    m_layoutMessage = {softKeyFlags, workingSetKeyFlags, dataMaskSize, keyWidth, keyHeight, keySpacing,
                       workingSetKeysOnTop, logo, background, frame, frameWidth, frameStyle, flag, keyColour,
                       displayMode, areaWidth, areaHeight};
}

QVariantList VT_Interface::screen_layout_message() const
{
    QMutexLocker locker(&m_mutex);
    return m_layoutMessage;
}

QSet<int> VT_Interface::get_used_vt_numbers() const
{
    Iso_manager *stack = nullptr;
    int own = -1;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
        own = m_localId;
    }
    QSet<int> numbers;
    if (!stack)
        return numbers;
    // Without a name of its own this is -1, which no bus address equals, so each terminal found
    // counts as another.
    const int ownAddress = own >= 0 ? stack->local_address(own) : -1;
    const QMap<quint8, quint64> others = stack->control_functions(m_bus);
    for (auto cf = others.constBegin(); cf != others.constEnd(); ++cf) {
        const JIN_name::NAME name = JIN_name::NAME::from_value(cf.value());
        if (name.function() == VirtualTerminalFunction && int(cf.key()) != ownAddress)
            numbers.insert(name.function_instance());
    }
    return numbers;
}

bool VT_Interface::comms_enabled() const
{
    QMutexLocker locker(&m_mutex);
    return m_commsEnabled;
}

quint8 VT_Interface::function_instance() const
{
    QMutexLocker locker(&m_mutex);
    return m_functionInstance;
}

int VT_Interface::address() const
{
    Iso_manager *stack = nullptr;
    int id = -1;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
        id = m_localId;
    }
    return stack && id >= 0 ? stack->local_address(id) : -1;
}

Iso::Locale VT_Interface::locale() const
{
    QMutexLocker locker(&m_mutex);
    return m_locale;
}

void VT_Interface::detach()
{
    Iso_manager *stack = nullptr;
    int id = -1;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
        id = m_localId;
        // Cleared under the lock before the name is released, so calls from then on find no stack;
        // the release works from the copies.
        m_stack = nullptr;
        m_localId = -1;
        m_commsEnabled = false;
    }
    if (stack && id >= 0)
        stack->release_local_name(id);
}

// Runs in the stack's thread.
void VT_Interface::set_comms_options(bool enabled, uint8_t functionInstance, int32_t identityNumber)
{
    Iso_manager *stack = nullptr;
    int previous = -1;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
        if (!stack)
            return;
        previous = m_localId;
        m_commsEnabled = enabled;
        // A function instance has five bits, 0 to 31, so 33 becomes 1.
        m_functionInstance = functionInstance & 0x1F;
        m_commsIdentity = identityNumber;
        m_localId = -1;
    }
    // m_localId is already -1, so get_used_vt_numbers() below no longer skips the old address; the
    // old name is released before it is asked.
    if (previous >= 0)
        stack->release_local_name(previous);
    if (enabled && get_used_vt_numbers().contains(functionInstance & 0x1F)) {
        set_comms_off(true);
        return;
    }
    if (enabled) {
        // Zero or a negative number counts as none given, and the constructor's number is used.
        const quint32 identity = identityNumber > 0 ? quint32(identityNumber) & IdentityMask : m_identityNumber;
        const int id = stack->register_local_name(
            m_bus, Isoman::Own_names::virtual_terminal(identity, functionInstance & 0x1F),
            Isoman::Own_names::VirtualTerminalAddress);
        {
            // Registering is done unlocked; until the id is stored here, address() answers -1 and
            // send() refuses.
            QMutexLocker locker(&m_mutex);
            m_localId = id;
        }
        // Skipped once a pattern is registered, so switching comms on again does not connect a
        // second time and check each event twice.
        if (m_remoteId < 0) {
            JIN_name::NAME pattern;
            pattern.set_function(VirtualTerminalFunction, false);
            m_remoteId = stack->register_remote_name(m_bus, pattern);
            connect(stack, &Iso_manager::remote_name_event, this,
                    [this](Iso::name_reg_id_t id, unsigned int, JIN_name::NAME &name, unsigned char address) {
                        if (id == m_remoteId)
                            check_conflict(name.value(), address);
                    });
        }
        start_server();
        if (!m_statusTimer) {
            m_statusTimer = new QTimer(this);
            connect(m_statusTimer, &QTimer::timeout, this, &VT_Interface::send_status);
        }
        m_statusTimer->start(StatusPeriodMs);
        // The claim settles before the first announcement and the language command.
        QTimer::singleShot(Iso_manager::ClaimSettleMs + 50, this, [this] {
            send_status();
            // Should comms be off again by now, send() finds no name and the label is dropped.
            send_language();
        });
    } else if (m_statusTimer) {
        m_statusTimer->stop();
    }
    emit notify_comms_state(enabled, functionInstance, identityNumber);
}

// Turns comms off when a terminal at another address has this terminal's instance. With comms
// already off nothing happens, so later events do not report the clash again.
void VT_Interface::check_conflict(quint64 otherName, quint8 otherAddress)
{
    int own = -1;
    bool enabled = false;
    quint8 instance = 0;
    {
        QMutexLocker locker(&m_mutex);
        own = m_stack && m_localId >= 0 ? m_stack->local_address(m_localId) : -1;
        enabled = m_commsEnabled;
        instance = m_functionInstance;
    }
    const JIN_name::NAME other = JIN_name::NAME::from_value(otherName);
    if (enabled && int(otherAddress) != own && other.function_instance() == instance)
        set_comms_off(true);
}

// Clears the state under the lock, but calls the stack and emits after it: m_mutex is not
// recursive, and a directly connected slot that calls a getter would deadlock. The error goes out
// before the new state.
void VT_Interface::set_comms_off(bool conflict)
{
    Iso_manager *stack = nullptr;
    int id = -1;
    quint8 instance = 0;
    int32_t identity = 0;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
        id = m_localId;
        m_localId = -1;
        m_commsEnabled = false;
        instance = m_functionInstance;
        identity = m_commsIdentity;
    }
    if (stack && id >= 0)
        stack->release_local_name(id);
    if (m_statusTimer)
        m_statusTimer->stop();
    // The text counts terminals from 1: instance 0 is shown as number 1.
    if (conflict)
        emit notify_vt_error(0, vt_error_number_conflict,
                             QStringLiteral("Another virtual terminal on the bus uses number %1").arg(instance + 1));
    emit notify_comms_state(false, instance, identity);
}

void VT_Interface::set_locale_options(Iso::Locale locale)
{
    Iso_manager *stack = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        m_locale = locale;
        m_localeSet = true;
        stack = m_stack;
    }
    // The stack sends it from every server of its own, this terminal's included.
    if (stack)
        stack->set_locale(locale);
}

// Broadcasts one message of exactly 8 bytes, which data must point to. Answers false with comms
// off, no stack or no address held, else what the stack's write gives.
bool VT_Interface::send(quint32 pgn, const quint8 *data)
{
    Iso_manager *stack = nullptr;
    int id = -1;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
        id = m_commsEnabled ? m_localId : -1;
    }
    const int address = stack && id >= 0 ? stack->local_address(id) : -1;
    if (address < 0)
        return false;
    Iso::Message message;
    message.source = quint8(address);
    message.destination = Iso::GlobalAddress;
    message.priority = 5;
    message.pgn = pgn;
    message.set_data(reinterpret_cast<const char *>(data), 8);
    return stack->write_message(m_bus, message);
}

void VT_Interface::send_language()
{
    Iso::Locale locale;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_localeSet)
            return;
        locale = m_locale;
    }
    quint8 data[8];
    Locale_label(locale, data);
    // Set after the label is filled in, so the last byte goes out as 0xFF whatever the label put
    // there.
    data[7] = 0xFF;
    send(LanguageCommandPgn, data);
}

// Watching is a flag, not a count: one call with on false ends it, however often it was turned on.
void VT_Interface::SetMaskViewRemoteUpdates(Iso::rawname ws, bool on)
{
    QMutexLocker locker(&m_mutex);
    if (on)
        m_watchedMasks.insert(ws);
    else
        m_watchedMasks.remove(ws);
}

Iso::rawname VT_Interface::selected_working_set() const
{
    QMutexLocker locker(&m_mutex);
    return m_selected;
}

bool VT_Interface::mask_view_remote_updates(Iso::rawname ws) const
{
    QMutexLocker locker(&m_mutex);
    return m_watchedMasks.contains(ws);
}

} // namespace Iso

namespace Iso {

// size() counts UTF-16 units, so a character beyond U+FFFF takes 4 bytes when wide; "ab" takes 4
// bytes wide and 2 plain.
int VT_String::bytes_of(const QString &text) const
{
    return m_encoding == encoding_utf16 ? 2 * text.size() : text.size();
}

bool VT_String::can_encode(const QString &text) const
{
    if (m_encoding == encoding_utf16)
        return true;
    // U+00E9 fits in one byte; U+20AC does not, and one such character refuses the whole text.
    for (QChar character : text) {
        if (character.unicode() > 0xFF)
            return false;
    }
    return true;
}

bool VT_String::can_fit_storage(const QString &text) const
{
    return m_storage < 0 || bytes_of(text) <= m_storage;
}

// Full means that one more character would not fit, not that each byte is used: wide text of 2
// characters in 5 bytes is full, as 4 + 2 > 5. Without a limit it is never full.
bool VT_String::is_storage_full() const
{
    return m_storage >= 0 && bytes_of(m_text) + bytes_of(QStringLiteral(" ")) > m_storage;
}

bool VT_String::set_qstring(const QString &text)
{
    if (!can_encode(text) || !can_fit_storage(text))
        return false;
    m_text = text;
    return true;
}

} // namespace Iso

#ifndef ISO_VT_INTERFACE_H
#define ISO_VT_INTERFACE_H

#include "Iso_locale.h"
#include "Iso_message.h"

#include <QByteArray>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

class Iso_manager;
class QTimer;

namespace Iso {

// A string of a working set's pool: its bytes as the pool stores them (ISO 8859 or
// UTF-16) and the text they read as.
class VT_String
{
public:
    VT_String() = default;
    explicit VT_String(const QString &text) : m_text(text) {}

    QString text() const { return m_text; }
    void set_text(const QString &text) { m_text = text; }
    bool operator==(const VT_String &other) const { return m_text == other.m_text; }

private:
    QString m_text;
};

// What the stack's servers log.
class Iso_server_interface
{
public:
    enum isi_log_type_t
    {
        isi_log_info,
        isi_log_warning,
        isi_log_error
    };
};

// The stack's ISO 11783-6 virtual terminal server as the console drives it. It lives in
// the stack's thread; the console's GUI thread reaches it through queued connections
// and the calls marked "any thread". Working sets, masks and their edit requests are the
// server's business; this stand-in claims the terminal's control function, announces it
// every second and carries the language command.
class VT_Interface : public QObject
{
    Q_OBJECT

public:
    enum vt_control_button_t
    {
        vt_button_esc,
        vt_button_up,
        vt_button_down,
        vt_button_ok,
        vt_button_next_ws
    };
    enum vt_user_input_event_t
    {
        vt_input_key_pressed,
        vt_input_key_released,
        vt_input_pointing
    };
    enum vt_alarm_prio_t
    {
        vt_alarm_high,
        vt_alarm_medium,
        vt_alarm_low
    };
    enum vt_alarm_sound_prio_t
    {
        vt_sound_high,
        vt_sound_medium,
        vt_sound_low,
        vt_sound_none
    };
    enum vt_error_t
    {
        vt_error_none = 0,
        vt_error_pool = 1,
        // Another terminal on the bus has this terminal's number: comms stay off.
        vt_error_number_conflict = 2
    };
    enum vt_warning_t
    {
        vt_warning_none = 0
    };

    // ISO 11783-6: the VT to ECU PGN with its status message, and the language command.
    static constexpr quint32 VtToEcuPgn = 0xE600;
    static constexpr quint32 LanguageCommandPgn = 0xFE0F;
    static constexpr quint8 VtStatusFunction = 0xFE;
    static constexpr int StatusPeriodMs = 1000;
    // The virtual terminal function of ISO 11783-1.
    static constexpr quint8 VirtualTerminalFunction = 29;

    VT_Interface(Iso_manager *stack, unsigned int bus, quint32 identityNumber);
    ~VT_Interface() override;

    // Settings kept as given, any thread.
    void set_setting(int value);
    void set_setting(int first, int second);
    QList<int> settings() const;
    void set_legal_acknowledged(bool acknowledged);
    bool legal_acknowledged() const;
    void set_manufacturer_code(int code, bool enable);
    int manufacturer_code() const;
    void set_shown(bool shown);
    bool shown() const;
    // The area the terminal may take, the key-location flags of the soft keys and
    // working-set keys, the data mask's side and the key size, in pixels.
    void set_screen_layout(int availableWidth, int availableHeight, int softKeyFlags, int workingSetKeyFlags,
                           int dataMaskSize, int keyWidth, int keyHeight);
    QVector<int> screen_layout() const;

    // The widget that shows the terminal, made in the calling (GUI) thread; the caller
    // owns it.
    QWidget *create_display_widget(QWidget *parent);
    // The function instances of the other terminals on the bus.
    QSet<int> get_used_vt_numbers() const;
    // The comms options in force, and whether the terminal's control function holds
    // its address; any thread.
    bool comms_enabled() const;
    quint8 function_instance() const;
    int address() const;
    Iso::Locale locale() const;

    // The stack goes: nothing more is sent.
    void detach();

signals:
    void notify_log(Iso::Iso_server_interface::isi_log_type_t type, int code, QString value, QString description);
    void notify_comms_state(bool enabled, uint8_t functionInstance, int32_t identityNumber);
    void request_user_edit_cancel();
    void request_user_number(QRect geometry, double number, double min, double max, double scale, int precision);
    void request_user_string(QRect geometry, Iso::VT_String vstring);
    void notify_user_input_event(Iso::VT_Interface::vt_user_input_event_t event, bool simulated);
    void notify_alarm_mask_visible(Iso::rawname ws, Iso::VT_Interface::vt_alarm_prio_t priority,
                                   Iso::VT_Interface::vt_alarm_sound_prio_t acousticSignal);
    void notify_vt_error(Iso::rawname ws, Iso::VT_Interface::vt_error_t error, QString description);
    void notify_vt_warning(Iso::rawname ws, Iso::VT_Interface::vt_warning_t warning, QString description);
    void notify_wset_primary(Iso::rawname ws);
    void notify_wset_disconnected(Iso::rawname ws);
    void notify_wset_connected(Iso::rawname ws);
    void notify_wset_icon_updated(Iso::rawname ws, QPixmap pix);
    void notify_wset_mask_view_remote_updates_supported(Iso::rawname ws, bool supported);

public slots:
    // Comms on claims the terminal's control function with that function instance (its
    // VT number) and announces it every second; a number another terminal holds turns
    // comms off with error 2. Comms off stops the announcements.
    void set_comms_options(bool enabled, uint8_t functionInstance, int32_t identityNumber);
    // Sends the language command with the locale's label, once the terminal holds its
    // address.
    void set_locale_options(Iso::Locale locale);
    void handle_control_button_pressed(Iso::VT_Interface::vt_control_button_t button);
    void handle_user_edit_cancelled();
    void handle_user_number_progress(double number);
    void handle_user_number(double number);
    void handle_user_string(Iso::VT_String text);
    void SelectWorkingSet(Iso::rawname ws);

private:
    void send_status();
    void send_language();
    bool send(quint32 pgn, const quint8 *data);
    // A terminal of the other NAME has this number: comms go off.
    void check_conflict(quint64 otherName, quint8 otherAddress);
    void set_comms_off(bool conflict);

    mutable QMutex m_mutex;
    Iso_manager *m_stack;
    const unsigned int m_bus;
    const quint32 m_identityNumber;
    QList<int> m_settings;
    bool m_legal = false;
    int m_manufacturerCode = 0;
    bool m_shown = false;
    QVector<int> m_layout;
    bool m_commsEnabled = false;
    quint8 m_functionInstance = 0;
    int32_t m_commsIdentity = 0;
    Iso::name_reg_id_t m_localId = -1;
    Iso::name_reg_id_t m_remoteId = -1;
    Iso::Locale m_locale;
    bool m_localeSet = false;
    QTimer *m_statusTimer = nullptr;
};

} // namespace Iso

Q_DECLARE_METATYPE(Iso::VT_String)
Q_DECLARE_METATYPE(Iso::Locale)
Q_DECLARE_METATYPE(Iso::VT_Interface::vt_control_button_t)
Q_DECLARE_METATYPE(Iso::VT_Interface::vt_user_input_event_t)
Q_DECLARE_METATYPE(Iso::VT_Interface::vt_alarm_prio_t)
Q_DECLARE_METATYPE(Iso::VT_Interface::vt_alarm_sound_prio_t)
Q_DECLARE_METATYPE(Iso::VT_Interface::vt_error_t)
Q_DECLARE_METATYPE(Iso::VT_Interface::vt_warning_t)
Q_DECLARE_METATYPE(Iso::Iso_server_interface::isi_log_type_t)

#endif

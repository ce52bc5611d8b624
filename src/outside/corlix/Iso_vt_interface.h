#ifndef ISO_VT_INTERFACE_H
#define ISO_VT_INTERFACE_H

#include "Iso_locale.h"
#include "Iso_message.h"
#include "Iso_vt_painter.h"
#include "Keyboard_layouts_api.h"

#include <QByteArray>
#include <QImage>
#include <QColor>
#include <QElapsedTimer>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantList>
#include <QVector>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>

class Iso_claim_hold;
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

public:
    // ISO 11783-6: a plain string stores one byte a character (ISO 8859-1 here), a wide
    // one two bytes a character (UTF-16).
    enum encoding_t
    {
        encoding_latin1,
        encoding_utf16
    };
    // A string of the pool: its text, encoding, storage in bytes (-1 for no limit) and
    // the characters its input field offers (none: any).
    VT_String(const QString &text, encoding_t encoding, int storageBytes,
              std::shared_ptr<const Keyboard_layouts_api::Charset> charset)
        : m_text(text)
        , m_encoding(encoding)
        , m_storage(storageBytes)
        , m_charset(std::move(charset))
    {
    }
    encoding_t encoding() const { return m_encoding; }
    int storage() const { return m_storage; }
    bool can_encode(const QString &text) const;
    bool can_fit_storage(const QString &text) const;
    bool can_append(const QString &text) const { return can_encode(m_text + text) && can_fit_storage(m_text + text); }
    bool is_storage_full() const;
    // Takes the text when it can be encoded and stored; false (and the text kept) else.
    bool set_qstring(const QString &text);
    std::shared_ptr<const Keyboard_layouts_api::Charset> get_keyboard_layout() const { return m_charset; }

private:
    int bytes_of(const QString &text) const;

    encoding_t m_encoding = encoding_latin1;
    int m_storage = -1;
    std::shared_ptr<const Keyboard_layouts_api::Charset> m_charset;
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

// The stack's ISO 11783-6 virtual terminal server (version 4) as the console drives it.
// It lives in the stack's thread; the console's GUI thread reaches it through queued
// connections and the calls marked "any thread". It claims the terminal's control
// function, announces it every second, takes the working sets' object pools (storing
// and loading versions on the internal drive), applies their commands, draws their masks
// and soft keys, and sends the operator's presses and entries back.
class VT_Interface : public QObject
{
    Q_OBJECT

public:
    // The console's control buttons, by the codes it sends them with.
    enum vt_control_button_t : int
    {
        vt_button_ok = 0,
        vt_button_esc = 1,
        vt_button_delete_pools = 2,
        vt_button_up = 3,
        vt_button_down = 4,
        vt_button_next_ws = 5,
        vt_button_aux = 6,
        vt_button_previous = 8,
        vt_button_next = 9
    };
    enum vt_user_input_event_t
    {
        vt_input_key_pressed,
        vt_input_key_released,
        vt_input_pointing
    };
    enum vt_alarm_prio_t : int
    {
        // No alarm mask is shown any more.
        vt_alarm_none = -1,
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
    // The control buttons above, the alarm priorities and the errors are whole ints: the
    // console sends control codes beyond the named ones, and a server may report any
    // priority or error code, which the console must receive and refuse.
    enum vt_error_t : int
    {
        vt_error_none = 0,
        vt_error_pool = 1,
        // Another terminal on the bus has this terminal's number: comms stay off.
        vt_error_number_conflict = 2,
        // The codes as the server reports them to the console (0 and 1 read as: a pool
        // with an error was refused; a working set fell silent).
        vt_error_pool_upload = 0,
        vt_error_ecu_shutdown = 1,
        vt_error_aux_config = 3,
        vt_error_aux_reserved = 4,
        vt_error_aux_assignment_conflict = 5,
        vt_error_aux_type_mismatch = 6,
        vt_error_aux_not_critical = 7,
        vt_error_aux_single_assignment = 8,
        vt_error_storage = 13
    };
    enum vt_warning_t
    {
        vt_warning_none = 0,
        // Auxiliary functions without an assigned input; no VT number 0 on the bus while
        // this terminal has another number; a working set's command before its pool.
        vt_warning_unassigned_aux = 0,
        vt_warning_no_primary_vt = 1,
        vt_warning_client_behaviour = 2
    };

    // ISO 11783-6: the VT to ECU PGN with its status message, and the language command.
    static constexpr quint32 VtToEcuPgn = 0xE600;
    static constexpr quint32 EcuToVtPgn = 0xE700;
    // The version this terminal answers Get Memory with.
    static constexpr quint8 Version = 4;
    // Pools larger than this are refused (Get Memory, End of Object Pool).
    static constexpr int MaxPoolBytes = 8 * 1024 * 1024;
    // A working set silent this long is gone (ISO 11783-6).
    static constexpr int MaintenanceTimeoutMs = 3000;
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

    // The terminal's layout as the console sends it: key-location flags, data mask and
    // key sizes, the key spacing, whether the working-set keys are on top, the logo and
    // colours the server draws with, two drawing options, the caller's flag, a key
    // colour, the display mode (2 full screen, 0 normal) and the screen area it may use.
    // Kept as given (in that order, in screen_layout_message()); any thread.
    void set_screen_layout(quint16 softKeyFlags, quint16 workingSetKeyFlags, quint16 dataMaskSize,
                           quint16 keyWidth, quint16 keyHeight, int keySpacing, bool workingSetKeysOnTop,
                           const QString &logo, const QColor &background, const QColor &frame, int frameWidth,
                           int frameStyle, bool flag, const QColor &keyColour, int displayMode, int areaWidth,
                           int areaHeight);
    QVariantList screen_layout_message() const;
    // The icon a working set's pool gives it; null for a working set the server does not
    // know. Any thread.
    QPixmap get_wset_icon(Iso::rawname ws) const;
    // The picture of the mask a working set shows now; null for a working set the server
    // does not know. Any thread.
    QPixmap GetMaskPixmap(Iso::rawname ws) const;
    // The soft keys the working set shows now, in their cells; null as above. Any thread.
    QImage soft_key_image(Iso::rawname ws) const;
    // Where the operator may touch the working set's mask (its coordinates) and its
    // soft keys (the soft key image's); any thread.
    struct Areas
    {
        QVector<VT::Hit_area> mask;
        QVector<VT::Hit_area> keys;
    };
    Areas touch_areas(Iso::rawname ws) const;
    // The working sets whose pools are up; any thread.
    QList<Iso::rawname> working_sets() const;
    // The folder stored pools are kept in, one folder per working set's NAME.
    QString storage_folder() const;

signals:
    void notify_log(Iso::Iso_server_interface::isi_log_type_t type, int code, QString value, QString description);
    void notify_comms_state(bool enabled, uint8_t functionInstance, int32_t identityNumber);
    void request_user_edit_cancel();
    void request_user_number(QRect geometry, double number, double min, double max, double scale, int precision);
    void request_user_string(QRect geometry, Iso::VT_String vstring);
    // An input list touched: its items' texts (an item that is no text by its ID) and the
    // index chosen now, -1 for none; the operator's choice comes back by handle_user_list.
    void request_user_list(QRect geometry, QStringList items, int current);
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
    // What a working set shows changed.
    void notify_wset_visual_delta(Iso::rawname ws);

public slots:
    // Comms on claims the terminal's control function with that function instance (its
    // VT number) and announces it every second; a number another terminal holds turns
    // comms off with error 2. Comms off stops the announcements.
    void set_comms_options(bool enabled, uint8_t functionInstance, int32_t identityNumber);
    // Sends the language command with the locale's label, once the terminal holds its
    // address.
    void set_locale_options(Iso::Locale locale);
    // The operator's controls and entries, any thread: they act in the terminal's own, where
    // the working sets are.
    void handle_control_button_pressed(Iso::VT_Interface::vt_control_button_t button);
    void handle_user_edit_cancelled();
    void handle_user_number_progress(double number);
    void handle_user_number(double number);
    void handle_user_string(Iso::VT_String text);
    void handle_user_list(int index);
    // The working set the terminal shows from now on.
    void SelectWorkingSet(Iso::rawname ws);
    // A mini view watches the working set's mask, or stops watching it.
    void SetMaskViewRemoteUpdates(Iso::rawname ws, bool on);
    // The operator touched an object the display drew (a soft key, a button, an input)
    // of the shown working set, or let it go; the geometry is where the display shows
    // it, for an editor.
    void handle_object_pressed(quint16 id, QRect geometry);
    void handle_object_released(quint16 id);

public:
    // The working set last selected, 0 for none; any thread.
    Iso::rawname selected_working_set() const;
    // Whether the working set's mask view is watched; any thread.
    bool mask_view_remote_updates(Iso::rawname ws) const;

private:
    struct Working_set;
    struct Screen;

    void send_status();
    void send_language();
    bool send(quint32 pgn, const quint8 *data);
    // A terminal of the other NAME has this number: comms go off.
    void check_conflict(quint64 otherName, quint8 otherAddress);
    void set_comms_off(bool conflict);

    // The console calls the operator's slots from its own thread too, while the stack's
    // thread may close the working set they act on at any moment: called off the
    // terminal's thread, the call is queued to it and true is answered.
    template <typename Call>
    bool queued_off_thread(Call call)
    {
        if (QThread::currentThread() == thread())
            return false;
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        return true;
    }

    mutable QMutex m_mutex;
    Iso_manager *m_stack;
    const unsigned int m_bus;
    const quint32 m_identityNumber;
    QList<int> m_settings;
    bool m_legal = false;
    int m_manufacturerCode = 0;
    bool m_shown = false;
    bool m_commsEnabled = false;
    quint8 m_functionInstance = 0;
    int32_t m_commsIdentity = 0;
    Iso::name_reg_id_t m_localId = -1;
    Iso::name_reg_id_t m_remoteId = -1;
    Iso::Locale m_locale;
    bool m_localeSet = false;
    QTimer *m_statusTimer = nullptr;
    QVariantList m_layoutMessage;
    Iso::rawname m_selected = 0;
    QSet<Iso::rawname> m_watchedMasks;

    // --- The working sets (Iso_vt_working_sets.cpp, commands in Iso_vt_commands.cpp) ----
    void start_server();
    void on_message(unsigned int bus, Iso::Message &message);
    void on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn, const QByteArray &data);
    void on_ecu_message(quint8 source, const QByteArray &data);
    // True when the message waits for its sender's address claim.
    bool held_unclaimed(quint8 source, quint8 destination, const QByteArray &data);
    bool answer_anyone(quint8 source, const QByteArray &data);
    void maintain(quint8 source, const QByteArray &data);
    void check_maintenance();
    // How long the working set has been silent while the terminal listened.
    qint64 silence(const Working_set &ws) const;
    void end_of_pool(Working_set &ws);
    void pool_ready(Working_set &ws);
    void versions(Working_set &ws, const QByteArray &data);
    // unexpected: it fell silent; its pool is then kept to open it again should it carry on.
    void drop(quint8 address, bool unexpected);
    void close_set(std::unique_ptr<Working_set> ws, bool unexpected);
    // A control function claimed the address: the working set of that NAME is followed
    // there, one of another NAME that was there waits for its NAME's next claim.
    void on_claimed(unsigned int bus, quint8 address, quint64 name);
    // A working set closed for its silence that sends its maintenance again, as one does
    // whose way to the terminal only was cut: opened again with its pool. False when it is
    // not such a one.
    bool take_back(quint8 source);
    // Applies a command of the working set (or of one of its macros); the answer's
    // bytes, empty for none.
    QByteArray command(Working_set &ws, const QByteArray &data, int macroDepth);
    void run_macros(Working_set &ws, quint16 objectId, quint8 event, int macroDepth);
    void run_macro(Working_set &ws, quint8 macroId, int macroDepth);
    void change_active_mask(Working_set &ws, quint16 mask, int macroDepth);
    void activation(Working_set &ws, quint16 id, quint8 code);
    void number_entered(Working_set &ws, quint16 id, quint32 value);
    void move_focus(Working_set &ws, int step);
    void open_input(Working_set &ws, quint16 id, QRect geometry);
    // The input open in the editor, given up: its ID (and working set's NAME).
    quint16 take_editing(Iso::rawname &name);
    void redraw(Working_set &ws);
    Working_set *shown_working_set();
    Working_set *by_name(Iso::rawname name);
    bool send_to(quint8 destination, const QByteArray &data);
    void nack(quint8 destination, quint8 function);
    void delete_stored_pools();
    QString version_file(Iso::rawname name, const QByteArray &label) const;

    // The working sets by the address their NAME holds now.
    std::map<quint8, std::unique_ptr<Working_set>> m_workingSets;
    // Working sets whose address another control function claimed, by NAME, until their
    // NAME claims its new one (or they fall silent).
    std::map<Iso::rawname, std::unique_ptr<Working_set>> m_displaced;
    // The working sets closed for silence with their pools, by NAME; at most MaxClosed.
    std::map<Iso::rawname, std::unique_ptr<Working_set>> m_closedSets;
    static constexpr int MaxClosed = 8;
    // What the display and the mini views show, per working set, under m_mutex.
    QMap<Iso::rawname, std::shared_ptr<const Screen>> m_screens;
    QTimer *m_maintenanceTimer = nullptr;
    // What an address sends before its claim is known waits for it.
    Iso_claim_hold *m_unclaimed;
    // Since the last check of the working sets' maintenance, and the time in all that the
    // terminal was held up between two checks: not listening, it heard no one.
    QElapsedTimer m_sinceCheck;
    qint64 m_deafMs = 0;
    QTimer *m_heldTimer = nullptr;
    bool m_serverStarted = false;
    // The input open in the console's editor.
    Iso::rawname m_editingSet = 0;
    quint16 m_editing = 0xFFFF;
    // The soft key or button held down.
    quint16 m_held = 0xFFFF;
    quint8 m_busyFunction = 0xFF;
    QString m_storageFolder;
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

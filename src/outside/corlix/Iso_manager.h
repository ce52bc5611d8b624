#ifndef ISO_MANAGER_H
#define ISO_MANAGER_H

#include "Iso_locale.h"
#include "Iso_message.h"
#include "Iso_position.h"
#include "Isoman_tc_server.h"
#include "JIN_name.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

namespace Corlix::Can {
struct Frame;
}
namespace Isoman::CIC {
class Isoman_client_api;
}
namespace Isoman::TC {
class Client_handler;
}
namespace Iso {
class ID_interface;
class VT_Interface;
}
class QTimer;

// The ISOBUS stack, one per process. It belongs to the thread that creates it and
// emits every signal there, the reference-carrying ones included, so only receivers of
// that thread hear them. write_message, the manual position and the console client's
// calls may come from any thread; they meet the stack's own work under one mutex that
// is never held while a signal is emitted.
//
// The buses are the process's virtual CAN buses of the names given to add_bus.
class QWidget;
class TConfigMenu;
class TSetupManagerInterface;

class Iso_manager : public QObject
{
    Q_OBJECT

public:
    // The meaning this stand-in gives the five flags of add_bus.
    enum Bus_flag
    {
        Flag_tc_clients = 0, // the task controller serves clients here
        Flag_file_server,    // the file server is reached here
        Flag_own_servers,    // the stack's own servers claim their NAMEs here
        Flag_id_server,      // the ID server watches this bus
        Flag_tractor_ecu,    // the tractor ECU is served here
        Flag_count
    };
    struct Bus_setup
    {
        QByteArray name;
        bool flags[Flag_count];
        int number;
    };
    struct Tx_setup
    {
        int bus;
        quint32 pgn;
        int mode;
        int period_ms;
    };
    struct Volume
    {
        QString path;
        bool removable;
        bool primary;
    };

    // Settle time of an address claim (ISO 11783-5).
    static constexpr int ClaimSettleMs = 250;
    // How often a NAME without an address asks the bus for the addresses held.
    static constexpr int ClaimRetryMs = 5000;
    // The pseudo-random delay before a Cannot Claim answer or a new attempt (ISO 11783-5).
    static constexpr int CannotClaimDelayMaxMs = 153;

    explicit Iso_manager(QObject *parent = nullptr);
    ~Iso_manager() override;

    // The bus of that name: its number (0, 1, 2 ... in call order), -1 for an empty name.
    int add_bus(const char *name, bool f1, bool f2, bool f3, bool f4, bool f5);
    QVector<Bus_setup> bus_setups() const;
    void start();
    bool started() const;
    // The bus's link to the interface or the other processes went away (a reason) or is
    // back (empty). While it is away no one's silence says that they are gone; once it is
    // back every control function is asked for its claim, since those that came, went or
    // moved meanwhile did so unheard. Called by the bus's own watch; any thread.
    // The request goes out once the link has held LinkHeldMs, and not at all after a bus
    // that was only slow (its frames were heard throughout).
    void bus_link_changed(unsigned int bus, const QString &error);
    static constexpr int LinkHeldMs = 1000;
    // Whether a control function has claimed the address on the bus as far as the stack
    // knows; and a request to it for its claim (ISO 11783-5).
    // The request goes from the address given (the server the control function spoke to)
    // or, with none, from the task controller's; the same address is asked at most
    // ClaimRequestsPerAddress times in ClaimRequestWindowMs and the bus carries at most
    // ClaimRequestsPerSecond such requests a second, so that a peer that never answers
    // (or many) costs the bus little. False when the request was not sent for those bounds.
    bool has_claim(unsigned int bus, quint8 address) const;
    bool request_claim(unsigned int bus, quint8 address, int from = -1);
    static constexpr int ClaimRequestsPerAddress = 2;
    static constexpr qint64 ClaimRequestWindowMs = 5000;
    static constexpr int ClaimRequestsPerSecond = 20;

    // Claims an address for the NAME on the bus, starting with the preferred one; each
    // address held comes as local_name_event. A self-configurable NAME that loses its
    // address to a lower NAME moves to the next free one of 128-247. A NAME left with no
    // address (every one it may take held by lower NAMEs) sends Cannot Claim, comes as
    // local_name_lost, answers requests for claims with Cannot Claim after a pseudo-random
    // delay, and tries again as ISO 11783-5 lets a control function without an address:
    // at once when a holder gives its address up, and every ClaimRetryMs it asks for the
    // claims (from the null address) and takes an address that no one answered for.
    Iso::name_reg_id_t register_local_name(unsigned int bus, const JIN_name::NAME &name, quint8 preferred);
    // Each control function on the bus that matches the pattern comes as
    // remote_name_event: those known at once (after this call returned), later ones as
    // they claim.
    Iso::name_reg_id_t register_remote_name(unsigned int bus, const JIN_name::NAME &pattern);
    // Frames of that PGN to an address this stack holds, or to everyone, come as
    // message_event.
    bool register_pgn(unsigned int bus, quint32 pgn, bool extended);
    // Sends one frame: false for an unknown bus, a length outside 0-8 or a source
    // address that this stack does not hold on the bus. Any thread.
    bool write_message(unsigned int bus, const Iso::Message &message);
    // Sends a message of any length from an address the stack holds: up to 8 bytes as
    // one frame, up to 1785 by the transport protocol (to one address or, broadcast, to
    // all), longer ones, up to 117,440,505 bytes, by the extended transport protocol to
    // one address. False when it cannot start (see write_message; a transport session
    // between the two addresses already runs). Any thread.
    bool send_message(unsigned int bus, quint8 source, quint8 destination, quint8 priority, quint32 pgn,
                      const QByteArray &data);
    // Mode 2 sends PGN 65097 (ground-based speed) or 129026 (COG/SOG rapid update) from
    // the stack's own control function every period; mode 0 stops it. Other PGNs are
    // only recorded.
    void configure_tx_pgn(int bus, quint32 pgn, int mode, int period_ms);
    QVector<Tx_setup> tx_setups() const;

    quint32 get_isobus_identity_number() const;
    void set_isobus_identity_number(quint32 number);
    void set_isobus_software_ids(const QList<QByteArray> &ids);
    QList<QByteArray> isobus_software_ids() const;
    void set_debug(const QByteArray &settings);
    QByteArray debug_settings() const;

    // Takes a copy of the position; 0, or -1 for a null position.
    int handle_manual_position(const Iso::Position *position);
    // The latest position handed in, and how many were.
    Iso::Position manual_position() const;
    int manual_position_count() const;

    // The console's ISO locale: its own virtual terminal, task controller and tractor ECU
    // send the language command with it at once and whenever it changes, and answer
    // requests for it. Any thread.
    void set_locale(const Iso::Locale &locale);

    // The task-controller server.
    Isoman::TC::Server &tcsrv() { return m_tcServer; }

    bool start_id_server();
    // Null until the ID server runs.
    Iso::ID_interface *get_id_interface();
    // Claims the tractor ECU's NAME on the ISO bus.
    bool start_tecu_server(bool enable);
    bool tecu_server_started() const;
    bool start_file_server();
    bool file_server_started() const;
    QMap<QString, Volume> volumes() const;

    // The console's own ISO client per bus; GUI thread.
    Isoman::CIC::Isoman_client_api *create_iso_client(unsigned int bus);
    bool start_iso_client(unsigned int bus);
    Isoman::CIC::Isoman_client_api *iso_client(unsigned int bus);
    void destroy_iso_client(unsigned int bus);

    // The address the registration holds on its bus; -1 while it holds none.
    int local_address(Iso::name_reg_id_t id) const;

    // The registration gives its address up and claims no more.
    void release_local_name(Iso::name_reg_id_t id);
    // The other control functions seen on the bus: address to NAME value.
    QMap<quint8, quint64> control_functions(unsigned int bus) const;
    // The NAME value of the control function at the address on the bus, 0 for none known;
    // and the address a NAME holds there now, -1 for none. Any thread.
    quint64 name_at(unsigned int bus, quint8 address) const;
    int address_of(unsigned int bus, quint64 name) const;
    // The address that one of the stack's own NAMEs of that function holds on the bus now
    // (its claim settled), -1 while none does. Any thread.
    int own_address(unsigned int bus, quint8 function) const;

    // The virtual terminal server on the ISO bus (the bus the stack's own servers claim
    // on); false without one. Its interface lives in the stack's thread and is null
    // while no server runs. Stopping lets the interface go later; any thread.
    bool start_vt_server(int functionInstance, const void *screenLayout);
    void stop_vt_server();
    Iso::VT_Interface *get_vt_interface();

    // How long a task-controller client may stay silent before its pool is deleted
    // (6 s); for tests.
    void set_tc_client_timeout_ms(int ms) { m_tcClientTimeoutMs = ms; }
    int tc_client_timeout_ms() const { return m_tcClientTimeoutMs; }

signals:
    void local_name_event(Iso::name_reg_id_t id, unsigned int bus, JIN_name::NAME &name, unsigned char address);
    // The NAME was left with no address to claim; it comes as local_name_event once it
    // holds one again.
    void local_name_lost(Iso::name_reg_id_t id, unsigned int bus, quint64 name);
    void remote_name_event(Iso::name_reg_id_t id, unsigned int bus, JIN_name::NAME &name, unsigned char address);
    // Another control function claimed the address: whatever was known at that address
    // before is no longer there, and the NAME is no longer at any address it held before.
    void address_claimed(unsigned int bus, quint8 address, quint64 name);
    // One of the stack's own NAMEs settled at another address than it held last (at first:
    // than its preferred one): a control function of higher priority took its address, or
    // the preferred one is free again and it went back there (to == preferred).
    void local_name_moved(Iso::name_reg_id_t id, unsigned int bus, quint64 name, quint8 from, quint8 to,
                          quint8 preferred);
    void message_event(unsigned int bus, Iso::Message &message);
    // A message of a registered PGN that came by a transport protocol, whole.
    void transport_message_event(unsigned int bus, quint8 source, quint8 destination, quint32 pgn,
                                 const QByteArray &data);
    // What a control function sent was refused: it answered no request for its address
    // claim. client names it ("Task controller: client 0x91"); once for each.
    void client_refused(unsigned int bus, const QString &client);

public slots:
    void add_linux_volume(const char *name, const char *path, bool removable, bool primary);
    void remove_volume(const char *name);

private:
    class Bus_endpoint;
    struct Local_name;
    struct Remote_pattern;
    struct Bus;
    struct Event;

    void on_frame(unsigned int bus, const Corlix::Can::Frame &frame);
    void on_single_frame_locked(unsigned int bus, const Corlix::Can::Frame &frame, QVector<Event> &events);
    void on_claim_settled(Iso::name_reg_id_t id);
    void on_address_claimed(unsigned int bus, quint8 source, quint64 value, QVector<Event> &events);
    void on_request(unsigned int bus, quint8 requester, quint8 destination, quint32 pgn);
    void on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn, const QByteArray &data);
    void tick_transport();
    // Has the transport sessions ticked from the stack's thread; any thread.
    void wake_transport();
    void send_language_locked(unsigned int bus, quint8 source);
    // Answers a request for the software, ECU or product identification of one of the
    // stack's own servers.
    void send_identity_locked(unsigned int bus, quint8 source, quint8 requester, bool global, quint32 pgn);
    QByteArray identity_locked(quint32 pgn) const;
    void send_acknowledgement_locked(unsigned int bus, quint8 source, quint8 requester, quint8 control, quint32 pgn);
    bool is_own_server_locked(unsigned int bus, quint8 address) const;
    void send_claim(const Local_name &local);
    void send_cannot_claim(const Local_name &local);
    void lose_address(Local_name &local);
    // The own NAMEs of the bus away from their preferred address go back to it once no
    // one holds or claims it (ISO 11783-5 lets a self-configurable NAME claim any free one).
    void reclaim_preferred_locked(unsigned int bus);
    // Claims the preferred address, or for a self-configurable NAME the first free one of
    // 128-247, that no control function holds or claims; false when there is none.
    bool claim_free_address(Local_name &local);
    bool address_free_locked(const Local_name &local, quint8 address) const;
    // A NAME without an address: ask the buses for the claims, then try the addresses no
    // one answered for; and try at once after a holder gave one up.
    void probe_claims();
    void retry_claims();
    void schedule_retry_locked(int ms);
    static int cannot_claim_delay();
    bool send_locked(unsigned int bus, quint8 source, quint8 destination, quint8 priority, quint32 pgn,
                     const quint8 *data, int length);
    bool holds_locked(unsigned int bus, quint8 address) const;
    void claim_own(quint64 value);
    int own_source_locked(int bus) const;
    void send_periodic(int bus, quint32 pgn);
    void send_tc_status();
    void emit_events(QVector<Event> &events);
    void take_transported(QVector<Event> &events);
    static quint64 Binary_message_value(const QByteArray &data);

    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<Bus>> m_buses;
    QVector<Bus_setup> m_busSetups;
    std::vector<std::unique_ptr<Local_name>> m_locals;
    std::vector<std::unique_ptr<Remote_pattern>> m_remotes;
    Iso::name_reg_id_t m_nextId = 1;
    bool m_started = false;
    QVector<Tx_setup> m_txSetups;
    QMap<QPair<int, quint32>, QTimer *> m_txTimers;
    quint32 m_identityNumber;
    QList<QByteArray> m_softwareIds;
    QByteArray m_debug;
    Iso::Position m_position;
    int m_count = 0;
    Isoman::TC::Server m_tcServer;
    Iso::ID_interface *m_idInterface = nullptr;
    bool m_tecuStarted = false;
    bool m_fileServerStarted = false;
    QMap<QString, Volume> m_volumes;
    QMap<unsigned int, Isoman::CIC::Isoman_client_api *> m_isoClients;
    QTimer *m_tcStatusTimer = nullptr;
    Iso::VT_Interface *m_vtInterface = nullptr;
    Isoman::TC::Client_handler *m_tcClients = nullptr;
    std::atomic<int> m_tcClientTimeoutMs {6000};
    Iso::Locale m_locale;
    bool m_localeSet = false;
    // The stack's clock for the transport sessions, and their ticks while any runs.
    QElapsedTimer m_clock;
    QTimer *m_transportTimer = nullptr;
    // Runs while a NAME is left without an address.
    QTimer *m_claimRetry = nullptr;
    QVector<Event> m_transported;

    // --- Setup menus -------------------------------------------------------------------
public:
    // The stack's own pages in the console's setup: beside the ISOBUS menu's items, and in
    // the table of contents for the virtual terminal. This stack has no pages of its own
    // on a build machine: the calls are counted and add nothing.
    void create_config_menus(QWidget *parent, TSetupManagerInterface *setup, TConfigMenu *menu);
    void create_vt_config_menus(QWidget *parent, TSetupManagerInterface *setup, TConfigMenu *menu);
    // The menus the two builders were given, in call order.
    QList<TConfigMenu *> config_menu_calls() const { return m_configMenuCalls; }
    QList<TConfigMenu *> vt_config_menu_calls() const { return m_vtConfigMenuCalls; }

private:
    QList<TConfigMenu *> m_configMenuCalls;
    QList<TConfigMenu *> m_vtConfigMenuCalls;

    // --- The ID server ------------------------------------------------------------------
public:
    // How often every control function on the watched buses is asked for its claim; one
    // that misses two requests in a row is reported gone. 5 s unless set.
    void set_id_presence_period(int ms);

private:
    class Id_server;
    // The control functions on the bus when the ID server watches it, else null; the
    // mutex is held.
    QMap<quint8, quint64> *id_watched_locked(unsigned int bus);
    // Whether silence on the bus since `seen` says nothing: its link is away now or went
    // away or came back since; `seen` then stands at now. The mutex is held.
    bool link_troubled_locked(unsigned int bus, quint64 &seen) const;
    std::unique_ptr<Id_server> m_idServer;
};

#endif

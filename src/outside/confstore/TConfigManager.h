#ifndef TCONFIGMANAGER_H
#define TCONFIGMANAGER_H

#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <tuple>

class QSettings;
class TCheckedSettings;
class TSettings;
class TTroubleCodeManager;
class TUserLogAccessor;

// A configuration parameter. Parameters are known by number only: the numbers are what
// profiles store, so every number is a valid id.
enum EParamID : int
{
};

Q_DECLARE_METATYPE(EParamID)

// Announces the changes of one parameter; ConnectParamChanged ties listeners to it, so
// a listener hears only the parameter it asked for.
class TParamNotifier : public QObject
{
    Q_OBJECT

signals:
    void ParamChanged(EParamID id);
};

// The address of a tank profile's values: the channel's index, the product number of
// the channel and the implement identifier (a text UUID).
struct TTankProfileKey
{
    int channel = 0;
    int product = 0;
    QString implementId;
};

// The tanks a product is assigned to, in assignment order: product attribute 8, under
// the meta-type name "TTankProfileKeyList".
using TTankProfileKeyList = QList<TTankProfileKey>;
Q_DECLARE_METATYPE(TTankProfileKey)
Q_DECLARE_METATYPE(TTankProfileKeyList)

// The console's configuration store: every numbered parameter with its current value,
// a factory default for the parameters that have one, change notification per
// parameter and the user-log filter. Any thread may call it; each call stands alone.
class TConfigManager : public QObject
{
    Q_OBJECT

public:
    TConfigManager();
    // version: the console software's version, which stored profiles record.
    explicit TConfigManager(const QString &version);
    ~TConfigManager() override;

    QString GetSoftwareVersion() const { return m_version; }

    // Start-up, in this order: name the INI file that keeps the parameters, then read
    // what it holds. From then on every changed value is written to it at once, so a
    // power cut loses nothing that was set.
    void SetStoreFile(const QString &fileName);
    void Restore();

    // The logs and settings of the console, handed over at start-up so that plug-ins
    // loaded later find them here. Null until handed over.
    void SetUserLogAccessor(TUserLogAccessor *accessor) { m_userLogAccessor = accessor; }
    TUserLogAccessor *GetUserLogAccessor() const { return m_userLogAccessor; }
    void SetTroubleCodeManager(TTroubleCodeManager *manager) { m_troubleCodeManager = manager; }
    TTroubleCodeManager *GetTroubleCodeManager() const { return m_troubleCodeManager; }
    void SetSettings(TSettings *settings) { m_settings = settings; }
    TSettings *GetSettings() const { return m_settings; }

    // Profiles: the parameters of the active implement, vehicle, job and field live in
    // a profile file each (Qt's INI format: group "Parameters" by number, group
    // "Indexed" by "number_i_j"). Binding a profile reads what the file holds into the
    // store, in place of what the kind's previous profile held, and tells the listeners;
    // from then on a value of a parameter the profile holds is written back to its file.
    // The implement's own configuration goes into the implement profile even where the
    // file held none of it yet, so that each implement keeps its own values.
    // An empty path unbinds the kind.
    static constexpr int ImplementProfile = 3;
    static constexpr int VehicleProfile = 4;
    static constexpr int JobProfile = 5;
    static constexpr int FieldProfile = 11;
    void SetProfilePath(int kind, const QString &path);
    QString GetProfilePath(int kind) const;
    // The keys of an on-demand diagnostic logging profile (kind 2) that the user log's
    // event filter reads: whether a diagnostic address is logged, and the mask of the
    // event levels logged.
    static constexpr int DiagnosticLoggingProfile = 2;
    static QString GetDiagnosticAddressKey(int component, int type, int code);
    static QString GetDiagnosticEventLevelKey();
    // Reads the kind's bound profile file again, as binding it does; nothing while the
    // kind has no profile.
    void RefreshProfile(int kind);
    // Whether the implement profile bound last is of the older flat form: parameters by
    // number outside the "Parameters" group, which this console no longer reads.
    bool IsLegacyProfileLoaded() const;

    // Stores the value. With notify, the listeners of the parameter are told when the
    // stored value changed; a listener that is not in the calling thread hears it
    // through its event loop.
    virtual void SetParam(EParamID id, const QVariant &value, bool notify);
    // Values set as SetParam sets them one after another, each file they go to written
    // (and synced) once for them all; the listeners hear of the changes once all are stored.
    using TParamValues = QVector<QPair<EParamID, QVariant>>;
    void SetParams(const TParamValues &values, bool notify);

    // The stored value, else the parameter's default, else an invalid variant.
    virtual QVariant GetParam(EParamID id) const;
    // The factory default of a parameter, whatever is stored for it now.
    QVariant GetDefaultParam(EParamID id) const;

    // Whether a value is stored for the parameter (a default does not count).
    virtual bool HasParam(EParamID id) const;

    // Element (i, j) of a two-index parameter (boom and section, for example). Setting
    // an element notifies the listeners of the parameter.
    virtual QVariant GetParamIndexed2(EParamID id, int i, int j) const;
    virtual void SetParamIndexed(EParamID id, int i, int j, const QVariant &value, bool notify);
    // Whether element (i, j) is stored (a default does not count).
    virtual bool HasParamIndexed(EParamID id, int i, int j) const;

    // The value a profile file keeps for the parameter, without binding that file: what
    // the file stores, else the parameter's default. A file that cannot be read keeps
    // nothing.
    virtual QVariant GetParamFromFile(EParamID id, const QString &path) const;
    // The same for element (i, j) of a two-index parameter.
    virtual QVariant GetParamIndexedFromFile(EParamID id, int i, int j, const QString &path) const;
    // A profile file read once for many of its values (a job's hundreds, as it is loaded):
    // each answers as GetParamFromFile and GetParamIndexedFromFile answer, from what the
    // file held when it was read.
    class TFileReader
    {
    public:
        explicit TFileReader(const QString &path);
        ~TFileReader();
        QVariant Param(EParamID id) const;
        QVariant ParamIndexed(EParamID id, int i, int j) const;

    private:
        std::unique_ptr<const TCheckedSettings> m_file;
    };

    // The stored products: their keys in list order, and an attribute of one (1 the
    // product's name, 3 its type: 0 granular, 1 liquid, 2 NH3). Setting an attribute of
    // a new key adds the product at the end of the list.
    virtual QStringList GetProductList() const;
    virtual QVariant GetProductParam(const QString &productKey, int attribute) const;
    void SetProductParam(const QString &productKey, int attribute, const QVariant &value);

    // The product operations of the inventory. A product is stored under its key; its
    // name (attribute 1) is what the operator sees. MapProductName gives the stored form
    // of a name (toStored) or the name of a stored form; a text without product maps to
    // itself. RenameProduct gives the product of oldName the new name, and registers a
    // product of that name when none has it (an imported one: old and new name alike).
    // RemoveProduct forgets the product of that name. The reserved product, which the
    // inventory never deletes, is none until set; false then.
    QString MapProductName(const QString &name, bool toStored) const;
    void RenameProduct(const QString &oldName, const QString &newName);
    void RemoveProduct(const QString &name);
    bool GetReservedProductName(QString &name) const;
    void SetReservedProductName(const QString &name);

    // Value index of the product with the given key when it is used in channel: its
    // calibration factor index (0 to 3) for its tank of that channel, as the channel keeps
    // its own in parameters 7136, 7145, 7154 and 7163 plus the channel. An invalid variant
    // when the store knows no such product, or none of its tanks is on that channel.
    virtual QVariant GetProductChannelValue(const QString &productKey, int channel, int index) const;

    // A value a product channel works with (7, 8 and 9 its three rate settings); an
    // invalid variant when none is stored.
    virtual QVariant GetChannelValue(int channel, int field) const;
    void SetChannelValue(int channel, int field, const QVariant &value);

    // Calls receiver's slot (a SLOT() signature, which may take the EParamID) after
    // each change of the parameter. False when Qt refuses the connection.
    virtual bool ConnectParamChanged(EParamID id, const QObject *receiver, const char *slot);
    virtual bool DisconnectParamChanged(EParamID id, const QObject *receiver, const char *slot);

    // The same for every parameter of a group. Group 3 holds the section-control
    // configuration: the booms, their sections, widths and delays, and the rate channels'
    // booms, switches and delays.
    static constexpr int SectionControlGroup = 3;
    static bool IsInParamGroup(int group, EParamID id);
    virtual bool ConnectParamGroupChanged(int group, const QObject *receiver, const char *slot);
    virtual bool DisconnectParamGroupChanged(int group, const QObject *receiver, const char *slot);

    // The user-log filter, asked before the texts of an entry are built. Category is a
    // mask of log groups: the entry passes when one of its groups is enabled and its
    // kind, flag and level have not been switched off.
    virtual bool IsUserLogEnabled(int category, int kind, int flag, int level) const;

    // Filter settings: the enabled log groups (all after construction) and single
    // entries switched off or on again.
    void SetUserLogCategories(int mask);
    void SetUserLogEntryEnabled(int kind, int flag, int level, bool enabled);

    // A parameter as stored in a given profile file, without binding that file. Writing
    // into the bound profile of a kind also changes the value the store serves.
    virtual bool SetParamInFile(EParamID id, const QVariant &value, const QString &path);
    virtual bool IsParamInFile(EParamID id, const QString &path) const;
    // Values of one file's owner (the open job's, hundreds at a time), stored in order as
    // one by one: a value the file does not hold yet is written there as SetParamInFile
    // writes it, any other is set as SetParam sets it with notify. The file is read and
    // written once for them all, not once per value; the listeners hear of the values
    // once all are stored. False when the file could not be written: its new values are
    // then set as SetParam sets them.
    virtual bool SetParamsInFile(const TParamValues &values, const QString &path);
    // The same for element (i, j) of a parameter array; written only when the file holds
    // another value.
    bool SetParamIndexedInFile(EParamID id, int i, int j, const QVariant &value, const QString &path);
    // The profile kind a parameter belongs to: the kind whose bound profile holds it, else
    // the kind of the last profile seen holding it in this run, else the kind it is kept
    // in (3 for the implement's own configuration); 0 for the console's own.
    virtual int GetParamKind(EParamID id) const;
    // Writes every value that the bound profile of the kind holds to its file; nothing
    // while the kind has no profile.
    virtual void StoreProfile(int kind);

    // Tank-profile values: per channel name and key (channel index, the channel's
    // product number, implement identifier) a list of values by value index. An unknown
    // value reads as an invalid variant. Kept in the store's own file.
    virtual QVariant GetTankProfileValue(const QString &channelName, const TTankProfileKey &key, int index) const;
    virtual void SetTankProfileValue(const QString &channelName, const TTankProfileKey &key, int index,
                                     const QVariant &value);

    // The stored value as an int; 0 when there is none or it is no number.
    virtual int GetParamInt(EParamID id) const;
    // Whether a value is stored for the parameter, as HasParam answers.
    virtual bool IsParamStored(EParamID id) const;

private:
    using TElementKey = std::tuple<int, int, int>;
    using TEntryKey = std::tuple<int, int, int>;

    using TNotifiers = std::map<int, std::unique_ptr<TParamNotifier>>;

    void Notify(EParamID id);
    // Whether the file is the open job's, whose owner syncs it once its values are written.
    bool IsOpenJobFile(const QString &path) const;
    bool ConnectNotifier(TNotifiers &notifiers, int key, const QObject *receiver, const char *slot);
    bool DisconnectNotifier(TNotifiers &notifiers, int key, const QObject *receiver, const char *slot);
    void StoreValue(EParamID id, const QVariant &value);
    // Writes each value to the file ValueFile names for it (the console's own file, or the
    // secrets' file for a secret), each file once. Called without a lock held.
    void StoreValues(const TParamValues &values);
    // The bound profile file a value of the parameter is written to (empty for the
    // console's own), and whether it is the open job's. Called with m_lock held for writing.
    QString ValueFile(EParamID id, bool &openJob);
    void StoreElement(EParamID id, int i, int j, const QVariant &value);
    // Drops what the kind's profile held; the ids it held. Called with m_lock held.
    std::set<int> UnbindProfile(int kind);
    // The values of parameters declared for the kind that no profile holds (what older
    // software, or a console without such a profile, kept among its own): the kind's
    // profile just bound takes them. Called with m_lock held.
    void AdoptDeclaredParams(int kind, QHash<int, QVariant> &adopted, std::map<TElementKey, QVariant> &adoptedElements);
    // Writes what the profile took into its file and removes the kind's parameters from
    // the console's own file. Called without m_lock.
    void KeepAdoptedParams(int kind, const QString &path, const QHash<int, QVariant> &adopted,
                           const std::map<TElementKey, QVariant> &adoptedElements);

    QString m_version;
    std::atomic<TUserLogAccessor *> m_userLogAccessor {nullptr};
    std::atomic<TTroubleCodeManager *> m_troubleCodeManager {nullptr};
    std::atomic<TSettings *> m_settings {nullptr};

    QMutex m_storeMutex;
    QString m_storeFile;

    mutable QReadWriteLock m_lock;
    QHash<int, QVariant> m_values;
    std::map<TElementKey, QVariant> m_elements;
    int m_userLogCategories = ~0;
    std::set<TEntryKey> m_userLogEntriesOff;
    QStringList m_productKeys;
    QHash<QString, QHash<int, QVariant>> m_products;
    QString m_reservedProduct;
    std::map<std::pair<int, int>, QVariant> m_channelValues;

    // The bound profile files by kind, and the kind whose profile holds a parameter
    // (plain or indexed).
    std::map<int, QString> m_profiles;
    QHash<int, int> m_profileParams;
    QHash<int, int> m_profileElements;
    bool m_legacyImplementProfile = false;

    QMutex m_notifierMutex;
    TNotifiers m_notifiers;
    TNotifiers m_groupNotifiers;

    // The profile kind of every parameter seen in a bound profile during the run.
    QHash<int, int> m_paramKinds;
    QHash<QString, QVariant> m_tankProfileValues;

public:
    // Calibration factor number index (0 to 3) of the product for the tank of key; 0,
    // which means not set, for one never given.
    virtual double GetProductCalFactor(const QString &productKey, const TTankProfileKey &key, int index) const;
    void SetProductCalFactor(const QString &productKey, const TTankProfileKey &key, int index, double factor);
    // The label of the tank of that label number; empty for one never given.
    virtual QString GetTankLabel(int number) const;
    void SetTankLabel(int number, const QString &label);

    // Calibration factor index (0 for one valve open, 1 for two, 2 for three) of the
    // channel (0 to 8), kept in parameter 7136, 7145 or 7154 plus the channel and
    // announced; another index or channel writes nothing.
    virtual void SetChannelCalibrationFactor(int channel, int index, double factor);
    // A field of the stored product whose name (attribute 1) is the name: field 0 answers
    // that name, another field the product's attribute of that number. Empty for a name
    // that no product carries.
    virtual QVariant GetProductValueByName(const QString &name, int field) const;

private:
    // The products, their calibration factors and the channels' values are kept in the
    // store's own file, rewritten whole after each change (there are few): a product set
    // up once is there at the next start.
    void StoreProducts();
    // Called by Restore with m_lock held for writing.
    void RestoreProducts(QSettings &store);

    QHash<QString, double> m_productCalFactors;
    QHash<int, QString> m_tankLabels;
};

// The one configuration store, created at start-up before anything reads a parameter.
extern TConfigManager *ConfigManager;

#endif

#include "TAppUserLevels.h"

#include "TAppFeatures.h"
#include "TSystemSettings.h"

#include "TCheckedSettings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace {

// A stored password: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
const char HashScheme[] = "pbkdf2-sha256";
constexpr int HashIterations = 20000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

const char CurrentLevelKey[] = "Levels/Current";
const char PasswordGroup[] = "Passwords";
const char ControlGroup[] = "Controls";
// The console's own mark on its password records, and the level of the operator who
// started a restore of the user settings.
const char SealKey[] = "Seal/Passwords";
const char RestoringOperatorKey[] = "Restore/Operator";
// Five password records and a level for each control fill a few kilobytes.
constexpr int MaxStoreBytes = 256 * 1024;

// The console's own key: random bytes made once, on the internal drive, for the owner
// alone, hidden, so that neither a backup (a copy of fixed names) nor a folder copy takes it
// along.
const char ConsoleKeyFile[] = ".UserLevels-key";
constexpr int ConsoleKeyBytes = 32;
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString PasswordKey(int level)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(PasswordGroup)).arg(level);
}

QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              HashBytes);
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    QRandomGenerator *random = QRandomGenerator::system();
    for (char &byte : bytes)
        byte = char(random->bounded(256));
    return bytes;
}

QString MakeHash(const QString &password)
{
    const QByteArray salt = RandomBytes(SaltBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(HashScheme))
        .arg(HashIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(Derive(password, salt, HashIterations).toHex()));
}

// Every byte compared, so the time taken tells nothing of where a guess went wrong.
bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// A damaged or foreign record matches nothing.
bool HashMatches(const QString &record, const QString &password)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(HashScheme))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    // Only the count this console writes: the record's own count would let a file set the
    // cost of a check, and a check runs in the GUI thread.
    if (!ok || iterations != HashIterations || salt.isEmpty() || hash.size() != HashBytes)
        return false;
    return SameBytes(Derive(password, salt, iterations), hash);
}

bool IsValidLevel(int level)
{
    return level >= TAppUserLevels::Easy && level < TAppUserLevels::LevelCount;
}

// The dealer and technician levels are protected whether or not a password is stored.
bool AlwaysProtected(int level)
{
    return level >= TAppUserLevels::DealerLevel;
}

using SRecords = std::array<QString, TAppUserLevels::LevelCount>;

QString ConsoleKeyPath()
{
    return TSystemSettings::GetInternalDrivePath() + QLatin1String(ConsoleKeyFile);
}

// Empty while the console has none (or only a damaged one).
QByteArray ReadConsoleKey()
{
    QFile file(ConsoleKeyPath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray key = file.read(ConsoleKeyBytes + 1);
    return key.size() == ConsoleKeyBytes ? key : QByteArray();
}

// The console's key, made when it has none; empty when none can be made.
QByteArray ConsoleKey()
{
    QByteArray key = ReadConsoleKey();
    if (!key.isEmpty())
        return key;
    const QString path = ConsoleKeyPath();
    QFile::remove(path);
    QFile file(path);
    // For the owner alone before the first byte is in it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !file.setPermissions(OwnerOnly))
        return QByteArray();
    key = RandomBytes(ConsoleKeyBytes);
    if (file.write(key) != key.size() || !file.flush()) {
        file.close();
        QFile::remove(path);
        return QByteArray();
    }
    return key;
}

// The mark that only the console holding the key can put on exactly these records. Each
// record goes in with its length, so that no other set of records reads the same.
QByteArray SealOf(const QByteArray &key, const SRecords &records)
{
    if (key.isEmpty())
        return QByteArray();
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
    mac.addData(QByteArrayLiteral("UserLevels password records\n"));
    for (const QString &record : records) {
        const QByteArray bytes = record.toUtf8();
        mac.addData(QByteArray::number(bytes.size()) + ':' + bytes + '\n');
    }
    return mac.result().toHex();
}

SRecords ReadRecords(QSettings &store)
{
    SRecords records;
    for (int level = TAppUserLevels::Easy; level < TAppUserLevels::LevelCount; ++level)
        records[size_t(level)] = store.value(PasswordKey(level)).toString();
    return records;
}

bool HasRecords(const SRecords &records)
{
    return std::any_of(records.cbegin(), records.cend(), [](const QString &record) { return !record.isEmpty(); });
}

bool IsSealed(QSettings &store, const SRecords &records)
{
    const QByteArray seal = SealOf(ReadConsoleKey(), records);
    return !seal.isEmpty() && SameBytes(seal, store.value(QLatin1String(SealKey)).toString().toLatin1());
}

// The records with this console's seal (none without records).
void WriteRecords(QSettings &store, const SRecords &records)
{
    for (int level = TAppUserLevels::Easy; level < TAppUserLevels::LevelCount; ++level) {
        if (records[size_t(level)].isEmpty())
            store.remove(PasswordKey(level));
        else
            store.setValue(PasswordKey(level), records[size_t(level)]);
    }
    const QByteArray seal = HasRecords(records) ? SealOf(ConsoleKey(), records) : QByteArray();
    if (seal.isEmpty())
        store.remove(QLatin1String(SealKey));
    else
        store.setValue(QLatin1String(SealKey), QString::fromLatin1(seal));
}

// The control levels a file holds: control number to level id.
QMap<int, int> ReadControls(QSettings &store, const TUserLevelManager &manager)
{
    QMap<int, int> controls;
    store.beginGroup(QLatin1String(ControlGroup));
    for (const QString &key : store.childKeys()) {
        bool keyOk = false;
        bool levelOk = false;
        const int control = key.toInt(&keyOk);
        const int levelId = store.value(key).toInt(&levelOk);
        if (keyOk && levelOk && manager.IsLevel(levelId))
            controls.insert(control, levelId);
    }
    store.endGroup();
    return controls;
}

// Written out and, as it holds the password records, for the owner alone.
bool Finish(QSettings &store, const QString &file)
{
    store.sync();
    if (QFile::exists(file))
        QFile::setPermissions(file, OwnerOnly);
    return store.status() == QSettings::NoError;
}

} // namespace

TAppUserLevels::TAppUserLevels(TAppFeatures *features, QObject *parent)
    : QObject(parent)
    , m_Features(features)
    , m_Manager(new TUserLevelManager)
{
    qRegisterMetaType<QSet<EControl>>("QSet<EControl>");
    Load();
}

TAppUserLevels::~TAppUserLevels()
{
    delete m_Manager;
}

QString TAppUserLevels::GetStoreFile()
{
    return TSystemSettings::GetInternalDrivePath() + QStringLiteral("UserLevels.ini");
}

int TAppUserLevels::GetLevel(int levelId)
{
    return IsValidLevel(levelId - 1) ? levelId - 1 : -1;
}

void TAppUserLevels::Load()
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return;
    const QString file = GetStoreFile();
    TCheckedSettings store(file);
    const SRecords records = ReadRecords(store);
    for (int level = Easy; level < LevelCount; ++level)
        m_Hashes[level] = records[size_t(level)];
    m_Manager->SetControlUserLevels(ReadControls(store, *m_Manager));
    // A protected level is never in force without its password, restart or not.
    const int current = store.value(QLatin1String(CurrentLevelKey), int(Easy)).toInt();
    if (IsValidLevel(current) && !HasPassword(EUserLevel(current)))
        m_Manager->SetCurrentLevel(GetID(EUserLevel(current)));
    if (!QFile::exists(file))
        return;
    // The file on the internal drive is the console's own (a restore reaches it only
    // through VetRestoredStore): records provisioned into it get the console's seal, so
    // that a backup of them restores onto this console again.
    if (HasRecords(records) && !IsSealed(store, records))
        WriteRecords(store, records);
    Finish(store, file);
}

void TAppUserLevels::SavePasswords() const
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return;
    TCheckedSettings store(GetStoreFile());
    SRecords records;
    std::copy(std::begin(m_Hashes), std::end(m_Hashes), records.begin());
    WriteRecords(store, records);
    store.setValue(QLatin1String(CurrentLevelKey), int(GetCurrentUserLevel()));
    Finish(store, GetStoreFile());
}

void TAppUserLevels::SaveControls()
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return;
    TCheckedSettings store(GetStoreFile());
    store.remove(QLatin1String(ControlGroup));
    store.beginGroup(QLatin1String(ControlGroup));
    const QMap<int, int> levels = m_Manager->GetControlUserLevels();
    for (auto it = levels.cbegin(); it != levels.cend(); ++it)
        store.setValue(QString::number(it.key()), it.value());
    store.endGroup();
    Finish(store, GetStoreFile());
}

TAppUserLevels::EUserLevel TAppUserLevels::GetReachableLevel() const
{
    int reach = GetCurrentUserLevel();
    for (int level = Easy; level < LevelCount; ++level) {
        if (!HasPassword(EUserLevel(level)) || IsLevelAuthorised(EUserLevel(level)))
            reach = std::max(reach, level);
    }
    return EUserLevel(reach);
}

void TAppUserLevels::RecordRestoringOperator() const
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return;
    int reach = GetReachableLevel();
    TCheckedSettings store(GetStoreFile());
    bool noted = false;
    const int earlier = store.value(QLatin1String(RestoringOperatorKey)).toInt(&noted);
    // Two restores of operators of different reach before a start leave a mix of both
    // backups: it is taken in as one that no restore put there.
    if (noted && earlier != reach)
        reach = -1;
    store.setValue(QLatin1String(RestoringOperatorKey), reach);
    Finish(store, GetStoreFile());
}

bool TAppUserLevels::VetRestoredStore(const QString &restoredFile)
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return false;
    const QString ownFile = GetStoreFile();
    TCheckedSettings own(ownFile);
    bool noted = false;
    const int restorer = own.value(QLatin1String(RestoringOperatorKey)).toInt(&noted);
    if (noted) {
        own.remove(QLatin1String(RestoringOperatorKey));
        Finish(own, ownFile);
    }
    noted = noted && IsValidLevel(restorer);

    // A link in the file's place is not followed (nor rewritten), and a file far larger
    // than any set of access levels is not read: either is refused, and removed.
    const QFileInfo restoredInfo(restoredFile);
    if (!restoredInfo.exists() && !restoredInfo.isSymLink())
        return true;
    if (restoredInfo.isSymLink() || !restoredInfo.isFile()) {
        qWarning("Access levels: the restored %s is not a plain file; it is not taken in", qPrintable(restoredFile));
        return false;
    }
    if (restoredInfo.size() > MaxStoreBytes) {
        qWarning("Access levels: the restored %s is larger than %d bytes; it is not taken in", qPrintable(restoredFile),
                 MaxStoreBytes);
        return false;
    }
    QFile::setPermissions(restoredFile, OwnerOnly);
    TCheckedSettings restored(restoredFile);
    const TUserLevelManager manager;

    // Password records only as this console sealed them, and only of the levels within
    // the restorer's reach: an older backup must not bring back a password of a level
    // above him that was changed since. Every other level keeps the console's own.
    SRecords records = ReadRecords(own);
    const SRecords offered = ReadRecords(restored);
    if (noted && IsSealed(restored, offered))
        std::copy(offered.cbegin(), offered.cbegin() + restorer + 1, records.begin());

    // A control the restorer is offered now is not lowered (that would hand it to the
    // levels below him), and one he is not offered is lowered at most to the level just
    // above his reach; a file that no restore of this console put there lowers nothing.
    // A control without a level of its own is offered from the lowest.
    QMap<int, int> controls = ReadControls(own, manager);
    const int aboveReach = GetID(noted ? EUserLevel(restorer) : TechnicianLevel) + 1;
    const QMap<int, int> restoredControls = ReadControls(restored, manager);
    for (auto it = restoredControls.cbegin(); it != restoredControls.cend(); ++it) {
        const int now = controls.value(it.key(), GetID(Easy));
        controls.insert(it.key(), std::max(it.value(), std::min(now, aboveReach)));
    }

    bool currentOk = false;
    int current = restored.value(QLatin1String(CurrentLevelKey)).toInt(&currentOk);
    if (!currentOk || !IsValidLevel(current))
        current = own.value(QLatin1String(CurrentLevelKey), int(Easy)).toInt();

    restored.clear();
    WriteRecords(restored, records);
    restored.beginGroup(QLatin1String(ControlGroup));
    for (auto it = controls.cbegin(); it != controls.cend(); ++it)
        restored.setValue(QString::number(it.key()), it.value());
    restored.endGroup();
    if (IsValidLevel(current))
        restored.setValue(QLatin1String(CurrentLevelKey), current);
    return Finish(restored, restoredFile);
}

TUserLevelManager *TAppUserLevels::GetUserLevelManager() const
{
    return m_Manager;
}

TAppUserLevels::EUserLevel TAppUserLevels::GetCurrentUserLevel() const
{
    return EUserLevel(GetLevel(m_Manager->GetCurrentLevel()));
}

TAppUserLevels::EUserLevel TAppUserLevels::GetCurrentDisplayLevel() const
{
    return EUserLevel(GetLevel(m_Manager->GetCurrentDisplayLevel()));
}

void TAppUserLevels::SetCurrentDisplayLevel(EUserLevel level)
{
    if (!IsValidLevel(level) || level == GetCurrentDisplayLevel())
        return;
    m_Manager->SetCurrentDisplayLevel(GetID(level));
    emit ControlLevelChanged(QSet<EControl>());
}

QString TAppUserLevels::StoredHash(EUserLevel level) const
{
    return IsValidLevel(level) ? m_Hashes[level] : QString();
}

bool TAppUserLevels::HasPassword(EUserLevel level) const
{
    return IsValidLevel(level) && (AlwaysProtected(level) || !m_Hashes[level].isEmpty());
}

bool TAppUserLevels::PasswordMatches(EUserLevel level, const QString &text) const
{
    if (!IsValidLevel(level))
        return false;
    if (!HasPassword(level))
        return text.isEmpty();
    const QString hash = StoredHash(level);
    return !hash.isEmpty() && HashMatches(hash, text);
}

bool TAppUserLevels::SetCurrentUserLevel(EUserLevel level, const QString &password)
{
    if (!IsValidLevel(level))
        return false;
    const bool authorised = IsLevelAuthorised(level);
    if (!authorised && !PasswordMatches(level, password))
        return false;
    if (HasPassword(level))
        m_Authorised.insert(level);
    const bool changed = level != GetCurrentUserLevel() || level != GetCurrentDisplayLevel();
    m_Manager->SetCurrentLevel(GetID(level));
    SavePasswords();
    if (changed)
        emit UserLevelChanged();
    return true;
}

bool TAppUserLevels::IsLevelAuthorised(EUserLevel level) const
{
    return m_Authorised.contains(level);
}

void TAppUserLevels::ResetAuthorisation()
{
    m_Authorised.clear();
}

bool TAppUserLevels::IsPasswordModifiable(EUserLevel level) const
{
    return IsValidLevel(level) && level != Easy;
}

bool TAppUserLevels::CanChangePasswordWithoutOld(EUserLevel level) const
{
    return IsPasswordModifiable(level) && (!HasPassword(level) || IsLevelAuthorised(level));
}

bool TAppUserLevels::SetPassword(EUserLevel level, const QString &newPassword, const QString &oldPassword)
{
    if (!IsPasswordModifiable(level))
        return false;
    if (!CanChangePasswordWithoutOld(level) && !PasswordMatches(level, oldPassword))
        return false;
    if (newPassword.isEmpty() && AlwaysProtected(level))
        return false;
    m_Hashes[level] = newPassword.isEmpty() ? QString() : MakeHash(newPassword);
    SavePasswords();
    return true;
}

bool TAppUserLevels::IsControlAccessible(EControl control) const
{
    return !m_LockedControls.contains(int(control))
           && m_Manager->IsOfferedAt(int(control), m_Manager->GetCurrentDisplayLevel());
}

void TAppUserLevels::SetControlLocked(EControl control, bool locked)
{
    if (locked)
        m_LockedControls.insert(int(control));
    else
        m_LockedControls.remove(int(control));
}

int TAppUserLevels::GetControlFeatureParent(EControl control) const
{
    return m_FeatureParents.value(int(control), NoParentFeature);
}

QList<SUserLevel> TUserLevelManagerHelpers::GetUserLevelsSorted(const TUserLevelManager &manager)
{
    // The manager keeps its records in chain order, the lowest first.
    return manager.GetLevels();
}

QList<SUserControl> TUserLevelManagerHelpers::GetControlsFilteredAvailable(const TAppUserLevels &levels,
                                                                           const TAppFeatures *features)
{
    QList<SUserControl> available;
    for (const SUserControl &control : levels.GetUserLevelManager()->GetControls()) {
        const int parent = levels.GetControlFeatureParent(EControl(control.id));
        if (control.shown
            && (parent == TAppUserLevels::NoParentFeature || (features && features->IsAvailable(EFeature(parent)))))
            available.append(control);
    }
    return available;
}

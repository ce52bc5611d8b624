#include "TAppUserLevels.h"

#include "TAppFeatures.h"
#include "TSystemSettings.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>

namespace {

// A stored password: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
const char HashScheme[] = "pbkdf2-sha256";
constexpr int HashIterations = 20000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

const char CurrentLevelKey[] = "Levels/Current";
const char PasswordGroup[] = "Passwords";
const char ControlGroup[] = "Controls";

QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              HashBytes);
}

QString MakeHash(const QString &password)
{
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator *random = QRandomGenerator::system();
    for (char &byte : salt)
        byte = char(random->bounded(256));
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
    if (!ok || iterations < 1 || salt.isEmpty() || hash.size() != HashBytes)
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
    const QString file = GetStoreFile();
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return;
    QSettings store(file, QSettings::IniFormat);
    for (int level = Easy; level < LevelCount; ++level)
        m_Hashes[level] = store.value(QStringLiteral("%1/%2").arg(QLatin1String(PasswordGroup)).arg(level)).toString();
    store.beginGroup(QLatin1String(ControlGroup));
    QMap<int, int> controls;
    for (const QString &key : store.childKeys()) {
        bool keyOk = false;
        bool levelOk = false;
        const int control = key.toInt(&keyOk);
        const int levelId = store.value(key).toInt(&levelOk);
        if (keyOk && levelOk && m_Manager->IsLevel(levelId))
            controls.insert(control, levelId);
    }
    store.endGroup();
    m_Manager->SetControlUserLevels(controls);
    // A protected level is never in force without its password, restart or not.
    const int current = store.value(QLatin1String(CurrentLevelKey), int(Easy)).toInt();
    if (IsValidLevel(current) && !HasPassword(EUserLevel(current)))
        m_Manager->SetCurrentLevel(GetID(EUserLevel(current)));
}

void TAppUserLevels::SavePasswords() const
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return;
    QSettings store(GetStoreFile(), QSettings::IniFormat);
    for (int level = Easy; level < LevelCount; ++level) {
        const QString key = QStringLiteral("%1/%2").arg(QLatin1String(PasswordGroup)).arg(level);
        if (m_Hashes[level].isEmpty())
            store.remove(key);
        else
            store.setValue(key, m_Hashes[level]);
    }
    store.setValue(QLatin1String(CurrentLevelKey), int(GetCurrentUserLevel()));
}

void TAppUserLevels::SaveControls()
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return;
    QSettings store(GetStoreFile(), QSettings::IniFormat);
    store.remove(QLatin1String(ControlGroup));
    store.beginGroup(QLatin1String(ControlGroup));
    const QMap<int, int> levels = m_Manager->GetControlUserLevels();
    for (auto it = levels.cbegin(); it != levels.cend(); ++it)
        store.setValue(QString::number(it.key()), it.value());
    store.endGroup();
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

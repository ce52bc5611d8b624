#include "TVerdaEventManager.h"

#include "AppNumbers.h"
#include "ControllersNumbers.h"
#include "FeatureManagerParams.h"
#include "TFeatureManagerShared.h"
#include "TVerdaApplicationShared.h"

#include "Binary_message.h"
#include "JIN_rawname_friendly.h"
#include "TConfigManager.h"
#include "TParamPeeker.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegExp>

#include <algorithm>

namespace {

constexpr EParamID RefusedISONamesParam = EParamID(15625);
constexpr EParamID ProfileKindParam = EParamID(0);
constexpr EParamID ProfileISONameParam = EParamID(6566);
constexpr EParamID ProfileISONameMaskParam = EParamID(6567);
// The ISOBUS industry group of agriculture and forestry and the maker whose own
// self-propelled sprayers are set up without an implement profile.
constexpr quint64 AgriculturalIndustryGroup = 2;
constexpr quint64 SelfPropelledSprayerMaker = 231;

quint64 ISOName(const Implement_control::ECU *ecu)
{
    return Binary_message::get_uint64_be(ecu->get_iso_rawname(), 0);
}

QList<quint64> RefusedISONames()
{
    QList<quint64> names;
    if (!ConfigManager)
        return names;
    for (const QVariant &entry : ConfigManager->GetParam(RefusedISONamesParam).toList())
        names.append(entry.toULongLong());
    return names;
}

quint64 PeekUInt64(const TParamPeeker &peeker, EParamID id)
{
    bool ok = false;
    const quint64 value = peeker.GetParam(id).toULongLong(&ok);
    return ok ? value : 0;
}

// The sub-folders of a folder that are folders themselves, not links to them.
QFileInfoList SubFolders(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
}

// Calls a window operation by name when the window offers it; windows of other
// subsystems are reached through their meta-object.
template <typename... Args>
bool InvokeOnWindow(QObject *window, const char *signature, const char *name, Args... args)
{
    return window && window->metaObject()->indexOfMethod(signature) >= 0
           && QMetaObject::invokeMethod(window, name, Qt::DirectConnection, args...);
}

} // namespace

bool TVerdaEventManager::IsIgnoredISOECU(Implement_control::ECU *ecu)
{
    if (!ecu)
        return true;
    const QByteArray raw = ecu->get_iso_rawname();
    const quint64 deviceClass = Binary_message::get_bits_lsb(raw, 6, 1, 7);
    if (deviceClass < 4 || deviceClass > 6)
        return true;
    const quint64 maker = Binary_message::get_bits_lsb(raw, 2, 5, 11);
    const quint64 industryGroup = Binary_message::get_bits_lsb(raw, 7, 4, 3);
    if (industryGroup == AgriculturalIndustryGroup && maker == SelfPropelledSprayerMaker)
        return true;
    return RefusedISONames().contains(ISOName(ecu));
}

// The ECU was judged and summarised where its pool lives (OnTCPoolActivated); here, in the
// GUI thread, the task controller may be deleting it, so only its guard is tested. An ECU
// is known by its NAME: one that connects anew (a new ECU of that NAME) takes the place of
// the one that waited or is asked about.
void TVerdaEventManager::OnAddPendingISOECU(SIsoEcuSummary ecu, QPointer<Implement_control::ECU> guard)
{
    if (guard.isNull() || ecu.name == 0)
        return;
    const SPendingISOECU pending {ecu, guard};
    if (m_AskingISOECU && m_AskedISOECU.ecu.name == ecu.name) {
        m_AskedISOECU = pending;
        return;
    }
    for (SPendingISOECU &waiting : m_PendingISOECUs) {
        if (waiting.ecu.name == ecu.name) {
            waiting = pending;
            return;
        }
    }
    m_PendingISOECUs.append(pending);
}

// Runs in the ISOBUS manager's thread as the task controller closes the pool, before it
// deletes the ECU.
void TVerdaEventManager::OnTCPoolDeleted(Implement_control::ECU *ecu)
{
    if (ecu)
        emit PendingISOECUGone(ISOName(ecu));
}

void TVerdaEventManager::OnPendingISOECUGone(quint64 name)
{
    m_PendingISOECUs.erase(std::remove_if(m_PendingISOECUs.begin(), m_PendingISOECUs.end(),
                                          [name](const SPendingISOECU &ecu) { return ecu.ecu.name == name; }),
                           m_PendingISOECUs.end());
    if (m_AskingISOECU && m_AskedISOECU.ecu.name == name)
        m_AskedISOECU.guard.clear();
}

void TVerdaEventManager::BlacklistPendingISOECU()
{
    if (!m_AskingISOECU)
        return;
    // Refused by its NAME, whether or not it is still on the bus.
    const quint64 name = m_AskedISOECU.ecu.name;
    QList<quint64> refused = RefusedISONames();
    if (name != 0 && !refused.contains(name) && ConfigManager) {
        refused.append(name);
        QVariantList stored;
        for (quint64 entry : qAsConst(refused))
            stored.append(QVariant::fromValue<quint64>(entry));
        ConfigManager->SetParam(RefusedISONamesParam, stored, true);
    }
    ReleasePendingISOECU();
}

void TVerdaEventManager::ReleasePendingISOECU()
{
    if (!m_AskingISOECU)
        return;
    const quint64 name = m_AskedISOECU.ecu.name;
    m_PendingISOECUs.erase(std::remove_if(m_PendingISOECUs.begin(), m_PendingISOECUs.end(),
                                          [name](const SPendingISOECU &ecu) { return ecu.ecu.name == name; }),
                           m_PendingISOECUs.end());
    m_AskedISOECU = SPendingISOECU();
    m_AskingISOECU = false;
}

void TVerdaEventManager::CreateNewISOImplement()
{
    TWindow *wizard = TScreenNavigator::GetScreen(VerdaApplicationShared::NewISOImplementWizardScreen);
    // One that left the bus meanwhile is asked about no more: the next may be.
    if (m_AskingISOECU && m_AskedISOECU.Gone())
        ReleasePendingISOECU();
    if (!m_AskingISOECU || !wizard)
        return;
    InvokeOnWindow(wizard, "SetEcu(SIsoEcuSummary)", "SetEcu", Q_ARG(SIsoEcuSummary, m_AskedISOECU.ecu));
    InvokeOnWindow(wizard, "SetLoadAfterCreate(bool)", "SetLoadAfterCreate", Q_ARG(bool, true));
    wizard->ShowWindow(true);
}

void TVerdaEventManager::OnRequestLoadImplement(TImplementInfo implement)
{
    TWindow *confirmation = TScreenNavigator::GetScreen(VerdaApplicationShared::LoadImplementConfirmationScreen);
    if (!confirmation)
        return;
    InvokeOnWindow(confirmation, "SetImplementInfo(TImplementInfo)", "SetImplementInfo",
                   Q_ARG(TImplementInfo, implement));
    confirmation->ShowWindow(true);
}

void TVerdaEventManager::OnLoadImplementConfirmed(TImplementInfo implement)
{
    if (TVerdaController *controller = VerdaControllerPtr)
        controller->LoadImplement(implement);
}

// Runs in the ISOBUS manager's thread: it reads the profile files and the ECU's NAME and
// hands its answer over in a queued signal, touching nothing of the manager.
void TVerdaEventManager::OnTCPoolActivated(Implement_control::ECU *ecu)
{
    if (!ecu)
        return;
    const quint64 ecuName = ISOName(ecu);
    const QString drive = TSystemSettings::GetInternalDrivePath();
    QStringList candidates;
    for (const QFileInfo &folder : SubFolders(drive + TSystemSettings::ImplementsFolder)) {
        const QString file =
            folder.canonicalFilePath() + QLatin1Char('/') + folder.fileName() + TSystemSettings::IniExtension;
        if (QFileInfo::exists(file))
            candidates.append(file);
    }
    for (const QFileInfo &folder : SubFolders(drive + TSystemSettings::VehiclesFolder)) {
        const QString file =
            folder.canonicalFilePath() + QLatin1Char('/') + TSystemSettings::SPSprayerImplementFileName;
        if (QFileInfo::exists(file))
            candidates.append(file);
    }
    QList<TImplementInfo> matches;
    for (const QString &candidate : qAsConst(candidates)) {
        const TParamPeeker peeker(candidate);
        if (peeker.GetParam(ControllerTypeParam).toInt() != ISOBUSController)
            continue;
        const quint64 name = PeekUInt64(peeker, ProfileISONameParam);
        const quint64 mask = PeekUInt64(peeker, ProfileISONameMaskParam);
        if (name == 0 || mask == 0 || ((name ^ ecuName) & mask) != 0)
            continue;
        TImplementInfo info;
        const QFileInfo file(candidate);
        info.m_name = file.fileName().section(QLatin1Char('.'), 0, 0);
        info.m_kind = peeker.GetParam(ProfileKindParam).toInt();
        info.m_implementProfilePath = candidate;
        if (info.m_kind == TImplementInfo::SelfPropelledKind) {
            const QFileInfo folder(file.absolutePath());
            info.m_name = folder.fileName();
            info.m_vehicleProfilePath =
                folder.canonicalFilePath() + QLatin1Char('/') + folder.fileName() + TSystemSettings::IniExtension;
        }
        matches.append(info);
    }
    if (matches.isEmpty()) {
        // Judged and summarised here, while the pool is alive; the GUI thread gets the
        // summary and a guard made here, since the task controller may close the working set
        // and delete the ECU at any moment.
        if (!IsIgnoredISOECU(ecu))
            emit AddPendingISOECU(SummariseEcu(ecu), QPointer<Implement_control::ECU>(ecu));
        return;
    }
    QCollator collator;
    std::stable_sort(matches.begin(), matches.end(), [&collator](const TImplementInfo &a, const TImplementInfo &b) {
        return collator.compare(a.m_name, b.m_name) < 0;
    });
    emit ImplementsDetected(matches);
}

void TVerdaEventManager::OnImplementsDetected(QList<TImplementInfo> implements)
{
    const QString active = QFileInfo(TSystemSettingsProxy().GetActiveImplementPath()).canonicalFilePath();
    for (const TImplementInfo &implement : qAsConst(implements)) {
        if (!active.isEmpty() && implement.m_implementProfilePath == active)
            return;
    }
    TWindow *chooser = TScreenNavigator::GetScreen(ImplementChooserScreen);
    if (!chooser)
        return;
    InvokeOnWindow(chooser, "SetImplementList(QList<TImplementInfo>)", "SetImplementList",
                   Q_ARG(QList<TImplementInfo>, implements));
    chooser->ShowWindow(false);
    TWindow *legal = TScreenNavigator::GetScreen(VerdaApplicationShared::LegalNoticeScreen);
    if ((m_StateFlags & WaitingForLegalNotice) && legal)
        chooser->stackUnder(legal);
}

void TVerdaEventManager::PromptNextPendingISOECU()
{
    // An ECU that left the bus while it waited is asked about no more.
    m_PendingISOECUs.erase(std::remove_if(m_PendingISOECUs.begin(), m_PendingISOECUs.end(),
                                          [](const SPendingISOECU &ecu) { return ecu.Gone(); }),
                           m_PendingISOECUs.end());
    if ((m_AskingISOECU && !m_AskedISOECU.Gone()) || m_PendingISOECUs.isEmpty())
        return;
    auto *question = qobject_cast<TMessageDialog *>(TScreenNavigator::GetScreen(NewISOECUQuestionScreen));
    // Without the question the ECU waits in the list.
    if (!question)
        return;
    m_AskedISOECU = m_PendingISOECUs.takeFirst();
    m_AskingISOECU = true;
    const QString designator = m_AskedISOECU.ecu.designator;
    const quint64 name = m_AskedISOECU.ecu.name;
    const auto field = [name](JIN_rawname_friendly::Field which) {
        return JIN_rawname_friendly::translate_context(name, which, true, false, QString(), false);
    };
    const QString maker = field(JIN_rawname_friendly::Manufacturer_code);
    const QString instance = field(JIN_rawname_friendly::Function_instance);
    QString function = field(JIN_rawname_friendly::Function);
    function.remove(QRegExp(QStringLiteral("^%1 ").arg(instance)));
    QString message = designator.isEmpty() ? function + QLatin1Char('\n') + instance + QLatin1Char('\n') + maker
                                           : designator + QLatin1Char('\n') + maker;
    message += QStringLiteral("\n\n") + tr("Do you want to create a new ISOBUS implement profile for this ECU?");
    question->SetMessage(message);
    question->ShowWindow(false);
}

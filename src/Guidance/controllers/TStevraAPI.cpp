#include "TStevraAPI.h"

#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QLibrary>
#include <QReadLocker>
#include <QWriteLocker>

QString TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");

TStevraAPI::TStevraAPI(int receiverType)
    : m_ReceiverType(receiverType)
{
    m_Available = LoadSteeringLibrary();
    if (m_Available)
        m_Link = m_GetStevraLink(VerdaControllerPtr ? VerdaControllerPtr->m_steeringConnection : nullptr, 0);
}

TStevraAPI::~TStevraAPI()
{
    if (m_Destroy)
        m_Destroy();
}

// The library stays loaded for the rest of the process, so its entry points stay valid.
bool TStevraAPI::LoadSteeringLibrary()
{
    QLibrary library(LibraryFileName);
    if (!library.load())
        return false;
    const auto resolve = [&library](const char *name, auto &entry) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(library.resolve(name));
        return entry != nullptr;
    };
    if (!resolve("Initialise", m_Initialise) || !resolve("GetStevraLink", m_GetStevraLink)
        || !resolve("Finalise", m_Finalise) || !resolve("WaitUntilEmpty", m_WaitUntilEmpty)
        || !resolve("Destroy", m_Destroy))
        return false;
    m_Initialise(UserLogAccessorPtr);
    return true;
}

int TStevraAPI::Shutdown()
{
    if (m_Finalise) {
        QWriteLocker locker(&m_LinkLock);
        m_Finalise();
    }
    return m_WaitUntilEmpty ? m_WaitUntilEmpty() : 0;
}

bool TStevraAPI::IsReceiverReady() const
{
    if (!m_Link)
        return false;
    QReadLocker locker(&m_LinkLock);
    return m_Link->IsReceiverReady();
}

// The operations below are those of a steering link whose controller protocol is not
// spoken yet: they answer as a link that has no controller to work with.
bool TStevraAPI::IsSteeringLinkAvailable() const
{
    return false;
}

void TStevraAPI::SetControllerValue(int, float, bool)
{
}

void TStevraAPI::LoadControllerSettings(void *, int)
{
}

void TStevraAPI::ApplyConfiguration()
{
}

double TStevraAPI::GetControllerReading(int) const
{
    return 0.0;
}

void TStevraAPI::Engage()
{
}

void TStevraAPI::Disengage()
{
}

bool TStevraAPI::IsEngaged() const
{
    return false;
}

bool TStevraAPI::ReportsOwnEngageState() const
{
    return false;
}

int TStevraAPI::GetReasonCodeA() const
{
    return 0;
}

int TStevraAPI::GetReasonCodeB() const
{
    return 0;
}

QString TStevraAPI::GetEngageStatusText(int) const
{
    return QString();
}

double TStevraAPI::GetLinkValueZero() const
{
    return 0.0;
}

void TStevraAPI::SetupSBAS(const TCorrectionSettings &)
{
}

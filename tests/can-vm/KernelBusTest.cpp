/*
 * Writes the bus settings into a temporary root and points the system root there, then follows the
 * addresses a running stack claims.
 */
#include "KernelBusTest.h"

#include "RawCanSocket.h"

#include <QDir>

void KernelBusTest::SetUp()
{
    const QString missing = CanMachineMissing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(m_Root.isValid());
    ASSERT_TRUE(QDir(m_Root.path()).mkpath(QStringLiteral("etc/corlix")));
}

bool KernelBusTest::UseBuses(std::initializer_list<std::pair<const char *, const char *>> buses)
{
    // For {"console", "vcan1"} the file reads "[Interfaces]", then "console=vcan1"; a later call
    // replaces the whole list.
    QByteArray settings("[Interfaces]\n");
    for (const auto &bus : buses)
        settings += QByteArray(bus.first) + '=' + bus.second + '\n';
    if (!TestSupport::WriteFile(m_Root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")), settings))
        return false;
    // Made once, after the file exists; further calls only rewrite the file under the same root.
    if (!m_Sysroot)
        m_Sysroot = std::make_unique<TestSupport::SystemRootGuard>(m_Root.path());
    return true;
}

bool KernelBusTest::Claimed(const Iso_manager &stack, Iso::name_reg_id_t id, quint8 address, int ms)
{
    return TestSupport::WaitUntil([&] { return stack.local_address(id) == address; }, ms);
}

ClaimedAddress::ClaimedAddress(Iso_manager &stack)
{
    // With m_Context as receiver the lambda runs in that object's thread, so m_Address needs no
    // lock.
    QObject::connect(&stack, &Iso_manager::local_name_event, &m_Context,
                     [this](Iso::name_reg_id_t, unsigned int, JIN_name::NAME &, unsigned char claimed) { m_Address = claimed; });
}

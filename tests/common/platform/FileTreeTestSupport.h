#ifndef FILETREETESTSUPPORT_H
#define FILETREETESTSUPPORT_H

#include "TProcessLauncher.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QVector>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace FileTreeTestSupport {

// Every entry under root (hidden ones too) by its relative path: a file's content, or a
// mark for a folder. Two equal maps are two byte-for-byte equal trees.
inline QMap<QString, QByteArray> TreeContents(const QString &root)
{
    QMap<QString, QByteArray> tree;
    const QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        tree.insert(base.relativeFilePath(it.filePath()),
                    it.fileInfo().isDir() ? QByteArray("<folder>") : TestSupport::ReadFile(it.filePath()));
    }
    return tree;
}

inline QByteArray RandomBytes(int size)
{
    QVector<quint32> words((size + 3) / 4);
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.constData()), size);
}

// Makes a file impossible to remove for as long as it lives: root ignores permissions, so
// there the file is made immutable; anyone else loses write access to its folder.
class Undeletable
{
public:
    explicit Undeletable(const QString &path)
        : m_Path(path), m_Folder(QFileInfo(path).absolutePath()), m_Root(geteuid() == 0)
    {
        if (m_Root)
            m_Locked = TProcessLauncher::Run("chattr", {"+i", m_Path}, 10000).Succeeded();
        else
            m_Locked = QFile::setPermissions(m_Folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~Undeletable()
    {
        if (m_Root)
            TProcessLauncher::Run("chattr", {"-i", m_Path}, 10000);
        else
            QFile::setPermissions(m_Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Undeletable(const Undeletable &) = delete;
    Undeletable &operator=(const Undeletable &) = delete;

    bool Locked() const { return m_Locked; }

private:
    QString m_Path;
    QString m_Folder;
    bool m_Root;
    bool m_Locked = false;
};

// A medium that is full past bytes, for as long as it lives: the test process may write no
// file beyond that size (a write past it fails as on a full medium, EFBIG), so no device
// or mount of the host's is needed. The limit and the signal's handling are put back.
class FullMedium
{
public:
    explicit FullMedium(rlim_t bytes)
    {
        m_Set = ::getrlimit(RLIMIT_FSIZE, &m_Saved) == 0;
        m_Handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_Saved;
        limit.rlim_cur = bytes;
        m_Set = m_Set && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullMedium()
    {
        if (m_Set)
            ::setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_Handler);
    }
    FullMedium(const FullMedium &) = delete;
    FullMedium &operator=(const FullMedium &) = delete;

    bool Set() const { return m_Set; }

private:
    struct rlimit m_Saved {};
    void (*m_Handler)(int) = SIG_DFL;
    bool m_Set = false;
};

} // namespace FileTreeTestSupport

#endif

#include "ShapelibScratchFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const char LayerName[] = "/layer";

} // namespace

ShapelibScratchFolder::ShapelibScratchFolder(const QString &destination)
    : m_Folder(QFileInfo(destination).absolutePath() + QStringLiteral("/.shapeio-XXXXXX"))
{
}

QByteArray ShapelibScratchFolder::Layer() const
{
    return QFile::encodeName(m_Folder.path()) + LayerName;
}

bool ShapelibScratchFolder::MoveTo(const char *suffix, const QString &destination) const
{
    // rename() replaces an existing destination in one step, so a reader never finds the
    // destination missing or half written.
    return std::rename((Layer() + suffix).constData(), QFile::encodeName(destination).constData()) == 0;
}

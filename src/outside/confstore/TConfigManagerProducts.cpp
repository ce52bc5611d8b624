#include "TConfigManager.h"

#include "TCheckedSettings.h"

#include <QMutexLocker>
#include <QReadLocker>
#include <QSettings>

// How the store keeps its products in its file: an array of products in list order, each
// with its key and its attributes by number (the tank list as texts), then the calibration
// factors and the channels' values by their keys.
namespace {

const QString ProductArray = QStringLiteral("Products");
const QString ProductFactorGroup = QStringLiteral("ProductCalFactors");
const QString ChannelValueGroup = QStringLiteral("ChannelValues");
constexpr int ProductTankListAttribute = 8;

QString ProductAttributeName(int attribute)
{
    return QStringLiteral("Attribute%1").arg(attribute);
}

// One tank of a product's list: channel, product number and the percent-encoded
// implement identifier, which holds no space then.
QString TankText(const TTankProfileKey &key)
{
    return QStringLiteral("%1 %2 %3")
        .arg(key.channel)
        .arg(key.product)
        .arg(QString::fromLatin1(key.implementId.toUtf8().toPercentEncoding()));
}

bool TankOfText(const QString &text, TTankProfileKey &key)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    bool channel = false;
    bool product = false;
    if (parts.size() != 3)
        return false;
    key.channel = parts.at(0).toInt(&channel);
    key.product = parts.at(1).toInt(&product);
    key.implementId = QString::fromUtf8(QByteArray::fromPercentEncoding(parts.at(2).toLatin1()));
    return channel && product;
}

} // namespace

void TConfigManager::StoreProducts()
{
    QStringList keys;
    QHash<QString, QHash<int, QVariant>> products;
    QHash<QString, double> factors;
    std::map<std::pair<int, int>, QVariant> channelValues;
    {
        QReadLocker locker(&m_lock);
        keys = m_productKeys;
        products = m_products;
        factors = m_productCalFactors;
        channelValues = m_channelValues;
    }
    QMutexLocker storeLocker(&m_storeMutex);
    if (m_storeFile.isEmpty())
        return;
    TCheckedSettings store(m_storeFile);
    store.remove(ProductArray);
    store.remove(ProductFactorGroup);
    store.remove(ChannelValueGroup);
    store.beginWriteArray(ProductArray, keys.size());
    for (int index = 0; index < keys.size(); ++index) {
        store.setArrayIndex(index);
        store.setValue(QStringLiteral("Key"), keys.at(index));
        const QHash<int, QVariant> &product = products.value(keys.at(index));
        for (auto attribute = product.cbegin(); attribute != product.cend(); ++attribute) {
            if (attribute.key() == ProductTankListAttribute) {
                QStringList tanks;
                for (const TTankProfileKey &key : attribute.value().value<TTankProfileKeyList>())
                    tanks << TankText(key);
                store.setValue(ProductAttributeName(attribute.key()), tanks);
            } else {
                store.setValue(ProductAttributeName(attribute.key()), attribute.value());
            }
        }
    }
    store.endArray();
    store.beginGroup(ProductFactorGroup);
    for (auto factor = factors.cbegin(); factor != factors.cend(); ++factor)
        store.setValue(factor.key(), factor.value());
    store.endGroup();
    store.beginGroup(ChannelValueGroup);
    for (const auto &value : channelValues)
        store.setValue(QStringLiteral("%1_%2").arg(value.first.first).arg(value.first.second), value.second);
    store.endGroup();
    store.sync();
}

void TConfigManager::RestoreProducts(QSettings &store)
{
    const int count = store.beginReadArray(ProductArray);
    for (int index = 0; index < count; ++index) {
        store.setArrayIndex(index);
        const QString key = store.value(QStringLiteral("Key")).toString();
        // A product without a key, or a second one under a key, is a damaged entry.
        if (key.isEmpty() || m_products.contains(key))
            continue;
        QHash<int, QVariant> &product = m_products[key];
        m_productKeys.append(key);
        for (const QString &name : store.childKeys()) {
            bool isNumber = false;
            const int attribute = name.startsWith(QLatin1String("Attribute")) ? name.mid(9).toInt(&isNumber) : 0;
            if (!isNumber)
                continue;
            if (attribute == ProductTankListAttribute) {
                TTankProfileKeyList tanks;
                for (const QString &text : store.value(name).toStringList()) {
                    TTankProfileKey tank;
                    if (TankOfText(text, tank))
                        tanks << tank;
                }
                product.insert(attribute, QVariant::fromValue(tanks));
            } else {
                product.insert(attribute, store.value(name));
            }
        }
    }
    store.endArray();
    store.beginGroup(ProductFactorGroup);
    for (const QString &name : store.childKeys())
        m_productCalFactors.insert(name, store.value(name).toDouble());
    store.endGroup();
    store.beginGroup(ChannelValueGroup);
    for (const QString &name : store.childKeys()) {
        const QStringList parts = name.split(QLatin1Char('_'));
        bool channel = false;
        bool field = false;
        if (parts.size() == 2) {
            const int number = parts.at(0).toInt(&channel);
            const int index = parts.at(1).toInt(&field);
            if (channel && field)
                m_channelValues[{number, index}] = store.value(name);
        }
    }
    store.endGroup();
}

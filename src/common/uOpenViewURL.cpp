/*
 * Sorts a link by its scheme, rebuilds or checks it, and opens only what passes. OpenableUrl does
 * the sorting and returns an invalid URL for a refusal, which is what OpenURL tests before it
 * calls the installed opener or the platform's handler.
 */
#include "common/uOpenViewURL.h"

#include "common/uCommon.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

UrlOpener &urlOpener()
{
    static UrlOpener opener;
    return opener;
}

QUrl webUrl(const QString &link)
{
    const QUrl url(link, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

QUrl mailUrl(const QString &afterScheme)
{
    // One plain address; anything after "?" would add headers or attachments.
    static const QRegularExpression address(QStringLiteral(R"(^[^\s@?&<>"'\\/]+@[^\s@?&<>"'\\/]+$)"));
    const QString plain = QUrl::fromPercentEncoding(afterScheme.section(QLatin1Char('?'), 0, 0).toUtf8()).trimmed();
    if (!address.match(plain).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(plain);
    return url;
}

QUrl phoneUrl(const QString &afterScheme)
{
    static const QRegularExpression notDialable(QStringLiteral("[^+0-9]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    QString number = afterScheme;
    number.remove(notDialable);
    // "06-12 34" becomes "061234"; a link that leaves only "+" is refused.
    if (!number.contains(digit))
        return {};
    return QUrl(QStringLiteral("tel:") + number);
}

} // namespace

void SetUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

QUrl OpenableUrl(const QString &link)
{
    const QString trimmed = link.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    const QString scheme = colon > 0 ? trimmed.left(colon).toLower() : QString();
    if (scheme == QLatin1String("mailto"))
        return mailUrl(trimmed.mid(colon + 1));
    if (scheme == QLatin1String("tel"))
        return phoneUrl(trimmed.mid(colon + 1));
    return webUrl(trimmed);
}

bool OpenURL(const QString &link)
{
    const QUrl url = OpenableUrl(link);
    if (!url.isValid()) {
        Log(QStringLiteral("OpenURL refused: ") + link);
        return false;
    }
    Log(QStringLiteral("OpenURL: ") + url.toString());
    const UrlOpener &opener = urlOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

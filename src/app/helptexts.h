#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The help panel's paragraphs (heading, body) of a page. `mode` picks the variant of pages that
// have more than one (see TPageFrame::HelpMode); an empty mode is the page's first variant.
namespace helptexts {
using Paragraph = QPair<QString, QString>;
QList<Paragraph> Paragraphs(const QString &code, const QString &mode);
// Pages with paragraphs, each variant named "code" or "code/mode" (the self-test lists them).
QStringList Variants();
// The service's public web address, shown at the end of the home page's help.
QString ServiceWebAddress();
} // namespace helptexts

#pragma once

// Opening links from ads and screens with the platform's default handler.

#include <QString>
#include <QUrl>

#include <functional>

// Hands a checked URL to the platform; returns whether it was accepted.
using UrlOpener = std::function<bool(const QUrl &url)>;

// Replaces the opener (tests use one that records instead of opening); an empty function
// restores the platform's default handler.
void SetUrlOpener(UrlOpener opener);

// The URL that OpenURL would open, or an invalid URL when the link is refused. Only http and
// https addresses with a host, mailto links with one plain address (header fields such as
// "?subject=" or "?attach=" are dropped) and tel links (reduced to "+" and digits) pass.
QUrl OpenableUrl(const QString &link);

// Opens the link with the default browser, mail or phone program; never through a shell.
// A refused link is logged and opens nothing.
bool OpenURL(const QString &link);

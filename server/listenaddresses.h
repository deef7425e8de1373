#pragma once

#include "serveroptions.h"

#include <QHostAddress>
#include <QList>
#include <functional>

namespace ormsvale::server {

// The loopback addresses (IPv6 only where the machine has it) plus the ones given with --listen;
// a wildcard address replaces the loopback address of its family.
QList<QHostAddress> listenAddresses(const ServerOptions &options);

// Binds one listener per address, all on one port. bindOne binds a listener and returns its port
// (0 on failure); undo drops every listener bound so far. With requested 0 a free port is
// chosen on the first address and tried on the others, again a few times if one is taken.
// Returns the port, or 0 when binding failed.
quint16 bindOnOnePort(const QList<QHostAddress> &addresses, quint16 requested,
                      const std::function<quint16(const QHostAddress &, quint16)> &bindOne,
                      const std::function<void()> &undo);

} // namespace ormsvale::server

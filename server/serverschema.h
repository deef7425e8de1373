#pragma once

#include <QList>
#include <QStringList>

namespace ormsvale::server {

// Schema steps, applied in order; the database's user_version counts the steps done.
// New tables or columns are added as a new step at the end, never by editing an old step.
const QList<QStringList> &schemaSteps();

} // namespace ormsvale::server

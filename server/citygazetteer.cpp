/*
 * Reads the built-in tab-separated list of places once, on the first call of cityGazetteer(), and
 * skips blank lines, lines starting with "#" and lines that do not parse.
 */
#include "citygazetteer.h"

#include <QFile>

namespace ormsvale::server {
namespace {

std::optional<CityPlace> placeOfLine(const QString &line)
{
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.size() != 6)
        return std::nullopt;
    bool idOk = false, latOk = false, lngOk = false;
    CityPlace p;
    p.id = cells[0].toInt(&idOk);
    p.name = cells[1].trimmed();
    p.postcode = cells[2].trimmed();
    p.country = cells[3].trimmed();
    p.lat = cells[4].toDouble(&latOk);
    p.lng = cells[5].toDouble(&lngOk);
    // The id, the name and both coordinates are required; an empty postcode or country passes.
    if (!idOk || !latOk || !lngOk || p.id <= 0 || p.name.isEmpty())
        return std::nullopt;
    return p;
}

QList<CityPlace> readGazetteer()
{
    QList<CityPlace> places;
    QFile file(QStringLiteral(":/server/cities.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return places;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (const auto place = placeOfLine(line))
            places.append(*place);
    }
    return places;
}

} // namespace

const QList<CityPlace> &cityGazetteer()
{
    // Whatever the first read gives is kept, so a failed open is not tried again.
    static const QList<CityPlace> places = readGazetteer();
    return places;
}

} // namespace ormsvale::server

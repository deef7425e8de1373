#pragma once

#include <QList>
#include <QString>

namespace ormsvale::server {

// One place of the demo gazetteer (data/cities.tsv, built into the server).
struct CityPlace {
    int id = 0;
    QString name;
    QString postcode;
    QString country;
    double lat = 0; // degrees
    double lng = 0;
};

// The places in file order; empty when the built-in file cannot be read.
const QList<CityPlace> &cityGazetteer();

} // namespace ormsvale::server

#pragma once

#include <QList>
#include <QString>

// The fixed texts the demo data is made of: places of Zeeland, the category tree, and per
// subcategory the words its ads are built from. Everything that varies per ad is drawn from
// these lists with a fixed seed, so every fresh database holds the same guide.
namespace ormsvale::server::demo {

// The default search position of a fresh client (degrees).
inline constexpr double kHomeLat = 51.44156;
inline constexpr double kHomeLong = 3.57386;

// Main category 16 holds agenda events; its ads carry subcategory 1000. Category 19 is small ads.
inline constexpr int kAgendaCategory = 16;
inline constexpr int kAgendaSubcat = 1000;
inline constexpr int kSmallAdsCategory = 19;

struct Town {
    int id;
    const char *name;
    const char *zipcode;
    const char *phonePrefix;
    double lat; // degrees
    double lng;
    int weight;          // how many ads it gets relative to the others
    const char *streets; // "|"-separated
};
const QList<Town> &towns();

struct MainCategory {
    int id;
    int lanId; // UI text number of its caption
    const char *title;
};
const QList<MainCategory> &mainCategories();

// A subcategory's id is its UI text number minus 800 (921 -> 121).
struct Subcategory {
    int lanId;
    int mainId;
    const char *title;
    const char *prefixes;    // "|"-separated kinds of business that start a title
    const char *subtitlesNl; // "|"-separated, parallel to subtitlesEn
    const char *subtitlesEn;
    const char *keywords; // "|"-separated, upper case
    int weight;
};
const QList<Subcategory> &subcategories();
inline int subcatId(int lanId) { return lanId - 800; }

// Business names that follow a prefix ("Restaurant" + "Het Anker").
const QStringList &businessNames();

struct TextPair {
    const char *nl;
    const char *en;
};
const QList<TextPair> &openingLines();
const QList<TextPair> &extraLines();
const QList<TextPair> &alertTexts();
const QList<TextPair> &photoCaptions();
// Captions of the photos in an ad's gallery (its shop window); each has its drawn scene
// (galleryscenes.h).
const QList<TextPair> &galleryCaptions();
// The caption, and so the scene, of gallery slot `slot` (1..10) of ad `adId` in the demo data:
// the seed gives it and the picture drawn for the slot shows it.
int galleryCaptionIndex(qint64 adId, int slot);
const QList<TextPair> &badgeTexts();

struct AgendaAd {
    const char *title;
    const char *subtitleNl;
    const char *subtitleEn;
    const char *town;
    int startsInDays;
    int lastsDays;
};
const QList<AgendaAd> &agendaAds();

struct EventIdea {
    const char *headline;
    const char *tekst;
    int hour;
};
const QList<EventIdea> &eventIdeas();

struct Story {
    const char *town;
    const char *street;
    const char *titleNl;
    const char *subtitleNl;
    const char *textNl;
    const char *titleEn;
    const char *subtitleEn;
    const char *textEn;
};
const QList<Story> &stories();

struct SmallAd {
    int lanId; // subcategory UI text
    const char *title;
    const char *text;
    const char *keywords; // up to three, "|"-separated
};
const QList<SmallAd> &smallAds();

const QStringList &interestTexts();
const QList<TextPair> &commentTexts();
const QStringList &ownerNames();

} // namespace ormsvale::server::demo

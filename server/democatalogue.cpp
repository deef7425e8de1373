/*
 * Holds the fixed places, categories and Dutch and English texts from which demo content can be
 * put together. Each list is built on the first call of its function, which then hands out a
 * reference to that same const list. The tables are joined by value and nothing here checks the
 * joins: a subcategory names its main category by number, a small ad its subcategory by number, an
 * agenda entry or a story its town by name. Several fields pack a list into one text with "|"
 * between the pieces. galleryCaptionIndex() is the one function that computes its result.
 */
#include "democatalogue.h"

namespace ormsvale::server::demo {

// The coordinates are in degrees, latitude first, while the ad forms carry radians: 51.4425 here
// is about 0.898 there, so a position from this table has to be converted before it meets one from
// a form. The ids run from 412 to 429 without a gap or a repeat, and a new town needs an unused
// one. A street name alone does not tell the town, as "Markt" stands in several rows.
const QList<Town> &towns()
{
    // The streets are one text, to be split at "|". The compiler joins neighbouring literals with
    // nothing between them, so "Oude " at the end of one line and "Markt" at the start of the next
    // make the single street "Oude Markt"; without the blank before the quote it would become
    // "OudeMarkt". At a break between two streets the "|" stands on one side only, since two in a
    // row would give an empty name. Codes such as "0118" are texts because a number would lose the
    // leading zero.
    static const QList<Town> list = {
        {412, "Vlissingen", "4381", "0118", 51.4425, 3.5736, 9,
         "Walstraat|Boulevard de Ruyter|Bellamypark|Nieuwendijk|Lange Zelke|Oude "
         "Markt|Badhuisstraat|Scheldestraat|Spuistraat|Aagje Dekenstraat"},
        {413, "Middelburg", "4331", "0118", 51.4988, 3.6136, 8,
         "Lange Delft|Markt|Lange Noordstraat|Vlasmarkt|Korte Burg|Segeerstraat|Nieuwe "
         "Burg|Balans|Gravenstraat|Kinderdijk"},
        {414, "Domburg", "4357", "0118", 51.5633, 3.4967, 3,
         "Weststraat|Markt|Badhuisweg|Noordstraat|Schelpweg|Domburgseweg"},
        {415, "Veere", "4351", "0118", 51.5486, 3.6672, 3,
         "Markt|Kapellestraat|Oudestraat|Kade|Bastion|Wagenaarstraat"},
        {416, "Goes", "4461", "0113", 51.5045, 3.8889, 4,
         "Grote Markt|Lange Kerkstraat|Wijngaardstraat|Turfkade|Papegaaistraat|Beestenmarkt"},
        {417, "Zoutelande", "4374", "0118", 51.5006, 3.4833, 2, "Langstraat|Duinweg|Westkapelseweg|Bosweg"},
        {418, "Westkapelle", "4361", "0118", 51.5297, 3.4392, 2, "Zuidstraat|Noordstraat|Lichtopstanderweg|Zeedijk"},
        {419, "Oost-Souburg", "4388", "0118", 51.4665, 3.6036, 3,
         "Kanaalstraat|Vlissingsestraat|Paauwenburglaan|Molenstraat"},
        {420, "Koudekerke", "4371", "0118", 51.4822, 3.5544, 2, "Dorpsstraat|Vijverstraat|Hoogstraat|Dishoek"},
        {421, "Arnemuiden", "4341", "0118", 51.5017, 3.6750, 2, "Langstraat|Markt|Oostkerkweg|Havenstraat"},
        {422, "Breskens", "4511", "0117", 51.3961, 3.5528, 2, "Dorpsstraat|Boulevard|Havenweg|Grote Kade"},
        {423, "Terneuzen", "4531", "0115", 51.3358, 3.8278, 3,
         "Noordstraat|Markt|Axelsestraat|Zeldenrustlaan|Oostkolkweg"},
        {424, "Oostkapelle", "4356", "0118", 51.5669, 3.5494, 1, "Dorpsstraat|Duinweg|Noordweg"},
        {425, "Serooskerke", "4353", "0118", 51.5472, 3.5944, 1, "Markt|Stationsweg|Noordweg"},
        {426, "Ritthem", "4387", "0118", 51.4550, 3.6600, 1, "Dorpsstraat|Rammekensweg"},
        {427, "Groede", "4503", "0117", 51.3819, 3.5011, 1, "Markt|Molenstraat|Gerrit van der Veenstraat"},
        {428, "Cadzand", "4506", "0117", 51.3700, 3.3900, 1, "Boulevard de Wielingen|Noordweg|Vlamingpolderweg"},
        {429, "Biggekerke", "4373", "0118", 51.5083, 3.5194, 1, "Kerkstraat|Zandweg"},
    };
    return list;
}

// The first number is the one subcategories() refers to: row 921 there carries 10 and so belongs
// to "Eten & drinken". The second number runs over 901 to 912, each used once but not in rising
// order: 16 has 911, while 17 goes back to 907. One cannot be worked out from the other, so a
// lookup has to read the row. Both ranges stay clear of the subcategory numbers, which start at
// 921.
const QList<MainCategory> &mainCategories()
{
    // No row of subcategories() carries 16, "Agenda", so a walk from the main categories down to
    // their subcategories has to cope with finding none. The rows of agendaAds() hold no category
    // number either.
    static const QList<MainCategory> list = {
        {10, 901, "Eten & drinken"},
        {11, 902, "Winkelen"},
        {12, 903, "Overnachten"},
        {13, 904, "Gezondheid & zorg"},
        {14, 905, "Sport & vrije tijd"},
        {15, 906, "Cultuur & uitgaan"},
        {16, 911, "Agenda"},
        {17, 907, "Diensten"},
        {18, 908, "Huis & tuin"},
        {19, 912, "Kleine advertenties"},
        {20, 909, "Vervoer"},
        {21, 910, "Toerisme"},
    };
    return list;
}

// The second number joins a row to mainCategories() and has to exist there: 958, "Stranden",
// carries 21 and comes under "Toerisme". A wrong number would still compile and leave the row
// without a parent. The rows do not follow the order of the main categories, as those of 19 come
// last, after 20 and 21. Their own numbers jump as well, from 961 to 971, so a row has to be found
// by its number and not by an offset from 921.
const QList<Subcategory> &subcategories()
{
    // Dutch and English lines belong together by position once both are split at "|": in 921 the
    // second pieces are "Zeeuwse seizoenskeuken" and "Seasonal Zeeland cooking". The rows from 921
    // to 961 have three on either side; a line added in one language only would leave a piece
    // without its translation, and one put in between would pair the wrong ones. Blanks and commas
    // are part of a piece, as in "ICE CREAM". The longest keyword list has six entries, within the
    // ten keyword fields of an ad form.
    static const QList<Subcategory> list = {
        {921, 10, "Restaurants", "Restaurant|Brasserie|Bistro|Eetcafé",
         "Verse vis uit de Oosterschelde|Zeeuwse seizoenskeuken|Dineren met uitzicht op zee",
         "Fresh fish from the Eastern Scheldt|Seasonal Zeeland cooking|Dinner with a view of the sea",
         "RESTAURANT|ETEN|DINER|VIS|DINNER|FOOD", 4},
        {922, 10, "Cafés & bars", "Café|Grand Café|Strandpaviljoen|Bar",
         "Terras aan het water|Speciaalbier en borrelhapjes|Live muziek op vrijdag",
         "Terrace by the water|Craft beer and bar snacks|Live music on Fridays", "CAFE|BAR|TERRAS|BIER|TERRACE|BEER",
         4},
        {923, 10, "Snackbars", "Cafetaria|Snackbar|Friettent",
         "Verse friet en kibbeling|Snacks tot middernacht|Afhalen en bezorgen",
         "Fresh chips and fried fish|Snacks until midnight|Take-away and delivery",
         "SNACKBAR|FRIET|KIBBELING|CHIPS|TAKEAWAY", 2},
        {924, 10, "Bakkerijen", "Bakkerij|Warme Bakker|Banketbakkerij",
         "Vers brood sinds 1921|Zeeuwse bolussen|Ambachtelijk gebak",
         "Fresh bread since 1921|Zeeland bolus pastries|Craft pastries", "BAKKERIJ|BROOD|BOLUS|GEBAK|BAKERY|BREAD", 3},
        {925, 10, "IJs", "IJssalon|Gelateria|IJsboerderij", "Huisgemaakt roomijs|Italiaans schepijs|Meer dan 30 smaken",
         "Home-made dairy ice cream|Italian gelato|Over 30 flavours", "IJS|GELATO|ICE CREAM|ICECREAM", 2},
        {926, 11, "Mode", "Boutique|Modehuis|Mode", "Dames- en herenmode|Duurzame kleding|Strandmode en accessoires",
         "Women's and men's fashion|Sustainable clothing|Beachwear and accessories",
         "MODE|KLEDING|FASHION|CLOTHES|SCHOENEN", 2},
        {927, 11, "Boodschappen", "Supermarkt|Boerderijwinkel|Delicatessen|Vishandel",
         "Streekproducten uit Zeeland|Dagelijks verse vis|Groente van eigen land",
         "Regional produce from Zeeland|Fresh fish every day|Vegetables from our own fields",
         "BOODSCHAPPEN|SUPERMARKT|GROENTE|VIS|GROCERIES|KAAS", 3},
        {928, 11, "Boeken & muziek", "Boekhandel|Platenzaak|Antiquariaat",
         "Boeken over Zeeland|Vinyl en cd's|Tweedehands boeken",
         "Books about Zeeland|Vinyl records and CDs|Second-hand books", "BOEKEN|MUZIEK|BOOKS|MUSIC|VINYL", 1},
        {929, 11, "Cadeaus", "Cadeauwinkel|Atelier|Souvenirwinkel",
         "Zeeuwse souvenirs|Handgemaakte cadeaus|Sieraden en keramiek",
         "Zeeland souvenirs|Hand-made gifts|Jewellery and ceramics", "CADEAU|SOUVENIR|GIFT|KERAMIEK|SIERADEN", 1},
        {930, 11, "Markten", "Markt|Weekmarkt|Boerenmarkt",
         "Elke donderdag op het plein|Verse producten van de boer|Vis, kaas en bloemen",
         "Every Thursday on the square|Fresh produce from the farm|Fish, cheese and flowers",
         "MARKT|MARKET|WEEKMARKT|BOER", 1},
        {931, 12, "Hotels", "Hotel|Badhotel|Strandhotel",
         "Kamers met zeezicht|Midden in het centrum|Wellness en ontbijt",
         "Rooms with a sea view|Right in the town centre|Wellness and breakfast", "HOTEL|OVERNACHTEN|KAMER|STAY|ROOM",
         3},
        {932, 12, "Bed & breakfast", "B&B|Bed & Breakfast|Logies",
         "Rustig gelegen in de polder|Ontbijt met streekproducten|Twee sfeervolle kamers",
         "Quietly set in the polder|Breakfast with regional produce|Two charming rooms", "B&B|ONTBIJT|BREAKFAST|LOGIES",
         2},
        {933, 12, "Campings", "Camping|Minicamping|Boerencamping",
         "Op loopafstand van het strand|Ruime plaatsen met stroom|Kamperen bij de boer",
         "Walking distance from the beach|Spacious pitches with power|Camping on the farm",
         "CAMPING|KAMPEREN|TENT|CARAVAN|CAMPSITE", 2},
        {934, 12, "Vakantiehuizen", "Vakantiehuis|Strandhuisje|Vakantiepark",
         "Voor 2 tot 8 personen|Achter de duinen|Met tuin en terras",
         "For 2 to 8 people|Behind the dunes|With garden and terrace", "VAKANTIEHUIS|HOLIDAY|COTTAGE|STRANDHUISJE", 1},
        {935, 13, "Artsen", "Huisartsenpraktijk|Gezondheidscentrum|Tandartspraktijk",
         "Spreekuur op afspraak|Ook voor toeristen|Avond- en weekenddienst",
         "Consultations by appointment|Tourists welcome too|Evening and weekend service",
         "HUISARTS|DOKTER|DOCTOR|TANDARTS|DENTIST", 1},
        {936, 13, "Apotheken", "Apotheek", "Ook open op zaterdag|Geneesmiddelen en advies|Herhaalrecepten online",
         "Also open on Saturday|Medicines and advice|Repeat prescriptions online", "APOTHEEK|PHARMACY|MEDICIJNEN", 1},
        {937, 13, "Kappers & schoonheid", "Kapsalon|Schoonheidssalon|Barbershop",
         "Knippen zonder afspraak|Gezichtsbehandelingen|Voor dames, heren en kinderen",
         "Walk-in haircuts|Facial treatments|For women, men and children", "KAPPER|KAPSALON|HAIRDRESSER|BARBER|BEAUTY",
         2},
        {938, 13, "Fysiotherapie", "Fysiotherapie|Oefentherapie|Sportmassage",
         "Sportblessures en revalidatie|Dry needling en manuele therapie|Vergoed door de meeste verzekeraars",
         "Sports injuries and rehabilitation|Dry needling and manual therapy|Covered by most insurers",
         "FYSIO|FYSIOTHERAPIE|PHYSIO|MASSAGE", 1},
        {939, 14, "Sportclubs", "Sportvereniging|Tennisclub|Voetbalvereniging|Sportschool",
         "Nieuwe leden welkom|Proeflessen voor iedereen|Jeugd en senioren",
         "New members welcome|Trial lessons for everyone|Youth and seniors", "SPORT|TENNIS|VOETBAL|FITNESS|GYM", 2},
        {940, 14, "Zwemmen", "Zwembad|Subtropisch Zwembad",
         "Binnen- en buitenbad|Zwemles voor kinderen|Banenzwemmen elke ochtend",
         "Indoor and outdoor pool|Swimming lessons for children|Lane swimming every morning",
         "ZWEMMEN|ZWEMBAD|SWIMMING|POOL", 1},
        {941, 14, "Fietsen & wandelen", "Wandelroute|Fietsroute|Natuurpad",
         "Langs de duinen van Walcheren|Door de polder naar zee|Knooppuntenroute van 35 km",
         "Along the Walcheren dunes|Through the polder to the sea|Junction route of 35 km",
         "FIETSEN|WANDELEN|CYCLING|WALKING|ROUTE", 2},
        {942, 14, "Watersport", "Surfschool|Zeilschool|Kitesurfschool|Watersportcentrum",
         "Lessen voor beginners|Verhuur van SUP en kano|Op het strand van Zeeland",
         "Lessons for beginners|SUP and canoe hire|On the beach of Zeeland",
         "SURFEN|ZEILEN|SUP|KITESURF|WATERSPORT|SAILING", 2},
        {943, 15, "Musea", "Museum|Maritiem Museum|Oudheidkamer",
         "Geschiedenis van Zeeland|Schepen en zeevaart|Wisselende tentoonstellingen",
         "History of Zeeland|Ships and seafaring|Changing exhibitions", "MUSEUM|GESCHIEDENIS|HISTORY|EXPOSITIE", 2},
        {944, 15, "Film & theater", "Schouwburg|Filmtheater|Bioscoop|Theater",
         "Voorstellingen het hele jaar|Arthouse en premières|Cabaret, toneel en dans",
         "Performances all year round|Art-house films and premieres|Cabaret, drama and dance",
         "THEATER|BIOSCOOP|FILM|CINEMA|TONEEL", 1},
        {945, 15, "Muziekpodia", "Poppodium|Muziekcafé|Concertzaal",
         "Live muziek elk weekend|Jazz, pop en klassiek|Open podium op woensdag",
         "Live music every weekend|Jazz, pop and classical|Open stage on Wednesday", "MUZIEK|CONCERT|LIVE|JAZZ|MUSIC",
         1},
        {946, 15, "Galeries", "Galerie|Kunstatelier|Expositieruimte",
         "Hedendaagse kunst uit Zeeland|Schilderijen en beelden|Workshops schilderen",
         "Contemporary art from Zeeland|Paintings and sculptures|Painting workshops",
         "KUNST|GALERIE|ART|GALLERY|SCHILDERIJ", 1},
        {947, 17, "Reparaties", "Reparatieservice|Klusbedrijf|Fietsenmaker",
         "Snel en vakkundig|Telefoons en laptops|Ook aan huis", "Fast and skilled|Phones and laptops|Also at your home",
         "REPARATIE|REPAIR|KLUS|MONTEUR", 1},
        {948, 17, "Financiële diensten", "Administratiekantoor|Hypotheekadvies|Belastingadvies",
         "Voor ondernemers en particulieren|Persoonlijk advies|Gratis kennismaking",
         "For businesses and private clients|Personal advice|Free first meeting",
         "ADMINISTRATIE|BELASTING|HYPOTHEEK|FINANCE|TAX", 1},
        {949, 17, "Schoonmaak", "Schoonmaakbedrijf|Glazenwasser",
         "Voor woning en bedrijf|Vakantiehuizen schoon op tijd|Milieuvriendelijke middelen",
         "For homes and offices|Holiday homes cleaned on time|Eco-friendly products",
         "SCHOONMAAK|CLEANING|GLAZENWASSER", 1},
        {950, 17, "Lessen & cursussen", "Muziekschool|Taalschool|Kookstudio|Yogastudio",
         "Cursussen voor alle niveaus|Les in kleine groepen|Proefles gratis",
         "Courses for every level|Small-group lessons|Free trial lesson", "CURSUS|LES|YOGA|COURSE|LESSONS|KOKEN", 2},
        {951, 18, "Doe-het-zelf", "Bouwmarkt|IJzerwaren|Verfspeciaalzaak",
         "Alles voor de klusser|Gereedschapsverhuur|Verf op kleur gemengd",
         "Everything for DIY|Tool hire|Paint mixed to colour", "BOUWMARKT|DIY|GEREEDSCHAP|VERF|TOOLS", 1},
        {952, 18, "Tuincentra", "Tuincentrum|Kwekerij|Hoveniersbedrijf",
         "Planten uit eigen kwekerij|Tuinontwerp en aanleg|Kerstshow in december",
         "Plants from our own nursery|Garden design and landscaping|Christmas show in December",
         "TUIN|PLANTEN|GARDEN|KWEKERIJ|BLOEMEN", 1},
        {953, 18, "Meubels", "Woonwinkel|Meubelmakerij|Interieurzaak",
         "Maatwerk van Zeeuws hout|Design en vintage|Gratis bezorging in Zeeland",
         "Made to measure in Zeeland wood|Design and vintage|Free delivery in Zeeland",
         "MEUBELS|INTERIEUR|FURNITURE|WONEN", 1},
        {954, 20, "Garages", "Autobedrijf|Garage|APK-station", "Onderhoud en APK|Occasions met garantie|Bandenservice",
         "Servicing and MOT|Used cars with warranty|Tyre service", "GARAGE|AUTO|APK|CAR|BANDEN", 1},
        {955, 20, "Fietsverhuur & reparatie", "Fietsverhuur|Fietsenwinkel|E-bike Verhuur",
         "E-bikes en tandems|Reparatie terwijl u wacht|Ophalen en bezorgen",
         "E-bikes and tandems|Repairs while you wait|Collection and delivery",
         "FIETS|FIETSVERHUUR|BIKE|EBIKE|BIKE HIRE", 2},
        {956, 20, "Taxi's", "Taxi|Taxicentrale|Rolstoeltaxi",
         "Dag en nacht bereikbaar|Vervoer naar Schiphol|Groepsvervoer",
         "Available day and night|Transfers to Schiphol|Group transport", "TAXI|VERVOER|TRANSPORT", 1},
        {957, 20, "Parkeren", "Parkeergarage|Parkeerterrein", "Dichtbij het centrum|Dagtarief|Elektrisch laden",
         "Close to the centre|Day rate|Electric charging", "PARKEREN|PARKING", 1},
        {958, 21, "Stranden", "Strand|Strandopgang|Badstrand",
         "Breed zandstrand met reddingsbrigade|Honden welkom buiten het seizoen|Strandhuisjes en paviljoens",
         "Wide sandy beach with lifeguards|Dogs welcome out of season|Beach huts and pavilions",
         "STRAND|BEACH|ZEE|ZWEMMEN", 2},
        {959, 21, "Bezienswaardigheden", "Vuurtoren|Molen|Kerk|Fort",
         "Monument uit de zeventiende eeuw|Prachtig uitzicht vanaf de top|Gratis te bezichtigen",
         "Seventeenth-century monument|Wonderful view from the top|Free to visit",
         "BEZIENSWAARDIGHEID|MONUMENT|SIGHTS|MOLEN|VUURTOREN", 2},
        {960, 21, "Rondvaarten & excursies", "Rondvaart|Stadswandeling|Zeehondentocht|Fietstocht",
         "Met gids door de oude stad|Zeehonden spotten op de Schelde|Dagelijks vertrek om 11:00",
         "Guided tour through the old town|Spot seals on the Scheldt|Daily departure at 11:00",
         "RONDVAART|EXCURSIE|TOUR|BOAT|ZEEHONDEN", 2},
        {961, 21, "Toeristische informatie", "VVV|Toeristisch Informatiepunt",
         "Tips voor uw verblijf|Routes, kaarten en tickets|Informatie in vier talen",
         "Tips for your stay|Routes, maps and tickets|Information in four languages",
         "VVV|INFORMATIE|TOURIST INFO|TOERISME", 1},
        {971, 19, "Te koop", "", "", "", "TE KOOP|FOR SALE", 0},
        {972, 19, "Gevraagd", "", "", "", "GEVRAAGD|WANTED", 0},
        {973, 19, "Gratis af te halen", "", "", "", "GRATIS|FREE", 0},
        {974, 19, "Diensten aangeboden", "", "", "", "DIENSTEN|SERVICES", 0},
        {975, 19, "Verloren & gevonden", "", "", "", "VERLOREN|GEVONDEN|LOST|FOUND", 0},
        {976, 19, "Wonen", "", "", "", "WONEN|HUUR|HOUSING", 0},
    };
    return list;
}

// The names do not say what kind of business they stand for, so they can follow a word from
// subcategories(), as "Bakkerij" and "Het Anker" do in "Bakkerij Het Anker". A new name that
// already holds such a word would then say it twice. The 48 names all differ, but with more than
// 48 businesses one has to come back, so a name alone cannot identify a business.
const QStringList &businessNames()
{
    // Some names are place names too: "Dishoek" is also a street in the Koudekerke row of towns(),
    // and "Walcheren" turns up in the texts of several stories. A search for such a word can
    // therefore hit a business as well as a place. QStringLiteral keeps the characters in the
    // program's constant data, so filling the list copies no text.
    static const QStringList list = {
        QStringLiteral("De Zeeuwse Stroom"),
        QStringLiteral("Het Anker"),
        QStringLiteral("De Vuurbaak"),
        QStringLiteral("Zeezicht"),
        QStringLiteral("De Schelde"),
        QStringLiteral("Het Getij"),
        QStringLiteral("De Duinroos"),
        QStringLiteral("Walcheren"),
        QStringLiteral("De Oesterbank"),
        QStringLiteral("Het Strandhuys"),
        QStringLiteral("De Hoop"),
        QStringLiteral("De Kaai"),
        QStringLiteral("De Lange Jan"),
        QStringLiteral("Zilte Zoen"),
        QStringLiteral("De Branding"),
        QStringLiteral("Het Zeepaardje"),
        QStringLiteral("Noordzee"),
        QStringLiteral("De Zandplaat"),
        QStringLiteral("Het Kompas"),
        QStringLiteral("De Meeuw"),
        QStringLiteral("De Kroon"),
        QStringLiteral("Het Zwaantje"),
        QStringLiteral("Bellamy"),
        QStringLiteral("De Ruyter"),
        QStringLiteral("Evertsen"),
        QStringLiteral("Het Poortje"),
        QStringLiteral("De Zeeuwse Knop"),
        QStringLiteral("Zonnedauw"),
        QStringLiteral("De Polderhoeve"),
        QStringLiteral("Het Veerhuis"),
        QStringLiteral("Westhove"),
        QStringLiteral("De Wielingen"),
        QStringLiteral("Nolle"),
        QStringLiteral("Dishoek"),
        QStringLiteral("De Abdij"),
        QStringLiteral("Klaverblad"),
        QStringLiteral("De Zeester"),
        QStringLiteral("Het Baken"),
        QStringLiteral("Goede Hoop"),
        QStringLiteral("Duinzicht"),
        QStringLiteral("De Vliet"),
        QStringLiteral("Van Dijke"),
        QStringLiteral("De Bruijn"),
        QStringLiteral("Verhage"),
        QStringLiteral("Minderhoud"),
        QStringLiteral("Dekker"),
        QStringLiteral("Het Gulden Vlies"),
        QStringLiteral("De Nieuwe Haven"),
    };
    return list;
}

// Dutch comes first and English second, as in the other lists of text pairs. The hours are written
// out in both halves, so a change has to be made twice. The lines exclude one another: one says
// open every day, another closed on Mondays. A single ad can therefore carry one of them at most,
// unlike the lines of extraLines().
const QList<TextPair> &openingLines()
{
    // A line has no key but its position. One added at the end leaves the indexes of the others
    // alone, while one put in between moves those after it up by one. An index that was reduced by
    // the length of the list can change in both cases.
    static const QList<TextPair> list = {
        {"Open van dinsdag tot en met zondag, 10:00 - 18:00.", "Open Tuesday to Sunday, 10:00 - 18:00."},
        {"Dagelijks geopend van 9:00 tot 17:30.", "Open every day from 9:00 to 17:30."},
        {"Op afspraak, ook 's avonds.", "By appointment, evenings too."},
        {"Van april tot oktober elke dag open.", "Open every day from April to October."},
        {"Maandag gesloten, verder van 11:00 tot 22:00.", "Closed on Mondays, otherwise 11:00 to 22:00."},
    };
    return list;
}

// Unlike the opening lines these do not contradict one another, so several can stand in the same
// ad, as long as they come from different indexes; the same index twice would repeat a sentence. A
// new line should keep to that and not clash with the others.
const QList<TextPair> &extraLines()
{
    // Each half is a whole sentence with its full stop, so it can follow another text, such as an
    // opening line, with only a blank or a line break between them. Without the full stop two
    // joined lines would run into one another.
    static const QList<TextPair> list = {
        {"Gratis parkeren voor de deur.", "Free parking at the door."},
        {"Rolstoeltoegankelijk.", "Wheelchair accessible."},
        {"Honden zijn welkom.", "Dogs are welcome."},
        {"Wij spreken ook Duits en Engels.", "We also speak German and English."},
        {"Pinnen en contactloos betalen mogelijk.", "Card and contactless payment accepted."},
        {"Al meer dan veertig jaar een familiebedrijf.", "A family business for more than forty years."},
    };
    return list;
}

// These lines have no closing full stop, unlike those of openingLines() and extraLines(), so they
// suit a place of their own and would run on if joined to other sentences. They are far shorter
// than the 500 characters the ad forms allow for ALERTTEXT.
const QList<TextPair> &alertTexts()
{
    // Figures such as 10%, 1 April and 22:00 stand in both halves and have to agree. "1 april" is
    // fixed text and does not move with the day on which the list is used.
    static const QList<TextPair> list = {
        {"Deze week 10% korting", "This week 10% off"},
        {"Nieuw: glutenvrij assortiment", "New: gluten-free range"},
        {"Vanaf 1 april weer open", "Open again from 1 April"},
        {"Gratis koffie bij elk bezoek", "Free coffee with every visit"},
        {"Nu ook online reserveren", "Now also book online"},
        {"Zomeravonden tot 22:00 open", "Summer evenings open until 22:00"},
    };
    return list;
}

// An ad form has three photo captions, CAPTION1 to CAPTION3. With six pairs here, three indexes in
// a row, wrapped at the end of the list, are different ones: starting at 5 gives 5, 0 and 1. With
// fewer than three pairs an ad with three photos would have to repeat a caption.
const QList<TextPair> &photoCaptions()
{
    // The pairs are laid out three to a line and count along the lines: "Het team" is index 1 and
    // "Binnen" is index 3.
    static const QList<TextPair> list = {
        {"Onze zaak", "Our place"}, {"Het team", "The team"},      {"Uitzicht", "The view"},
        {"Binnen", "Inside"},       {"Het terras", "The terrace"}, {"In de zomer", "In summer"},
    };
    return list;
}

// galleryCaptionIndex() spreads these captions over ads and slots and divides by their number, so
// the list must not become empty. A change of length also moves captions between pictures: for ad
// 10, slot 2 the index is 10 % 10 = 0 with ten captions and 10 % 11 = 10 with eleven. Rewording an
// entry in place leaves the indexes as they are.
const QList<TextPair> &galleryCaptions()
{
    // The index comes from the ad id and the slot alone and takes no account of the category, so a
    // caption is not matched to the kind of business. Wording that fits many kinds carries
    // furthest here.
    static const QList<TextPair> list = {
        {"Vers uit de oven, elke ochtend om zeven uur", "Fresh from the oven, every morning at seven"},
        {"Onze etalage in de winter", "Our shop window in winter"},
        {"Het team aan het werk", "The team at work"},
        {"Onze specialiteit van het huis", "Our speciality of the house"},
        {"Nieuw dit seizoen", "New this season"},
        {"Bij avondlicht", "By evening light"},
        {"Alles met de hand gemaakt", "All made by hand"},
        {"Welkom, de deur staat open", "Welcome, the door is open"},
        {"Een kijkje achter de schermen", "A look behind the scenes"},
        {"Op het terras aan de haven", "On the terrace by the harbour"},
    };
    return list;
}

// The same ad and slot give the same caption on every call, so the choice needs no storing. Both
// numbers count from 1: ad 1, slot 1 gives 0, and ad 7, slot 3 gives (6 + 2) % 10 = 8.
// Neighbouring slots get neighbouring captions, so within one ad a caption comes back only after
// ten slots. Different ads do share captions: ad 2, slot 1 and ad 1, slot 2 both give index 1.
int galleryCaptionIndex(qint64 adId, int slot)
{
    // Read from the list and not written as a constant, so the result stays a valid index when
    // captions are added or removed.
    const int count = int(galleryCaptions().size());
    // In C++ the remainder takes the sign of the dividend, so a sum below zero leaves a negative
    // remainder. Adding count and dividing once more brings it into 0 to count - 1: for ad 0, slot
    // 1 the sum is -1, the first remainder -1, and (-1 + 10) % 10 gives 9. The sum is formed in
    // qint64, since adId is one, and is narrowed to int only after it has been reduced.
    return int(((adId - 1 + slot - 1) % count + count) % count);
}

// "Tip", "Top" and "Open" read the same in both languages and are still given twice, so either
// half can be taken without falling back on the other. A new pair should fill both halves too,
// even when the words are equal.
const QList<TextPair> &badgeTexts()
{
    // The order runs along the lines, three pairs to each, so "Top" is index 3 and "Uitverkoop" is
    // index 5.
    static const QList<TextPair> list = {
        {"Nieuw!", "New!"}, {"Actie", "Offer"}, {"Tip", "Tip"},
        {"Top", "Top"},     {"Open", "Open"},   {"Uitverkoop", "Sale"},
    };
    return list;
}

// A row holds the title, a Dutch and an English line, the town and two numbers. The title is there
// once and serves both languages, so only the line below it can follow the reader's language. The
// town has to be spelled as in towns(), where each town used here has a row: "Souburg" in place of
// "Oost-Souburg" would find nothing, and no check here would report it. Some titles repeat the
// town, as "Kerstmarkt Middelburg" does, so moving such an entry means changing both.
const QList<AgendaAd> &agendaAds()
{
    // The rows are not sorted by the first of the two numbers: it goes 0, 2, 0, 5, 18, 9, 12, 25,
    // 4 and rises steadily only from 30 on. Code that needs that order has to sort, and since 0
    // occurs twice the number is no key. The last number is 1 or more. For the film festival it is
    // 3, in step with "Drie dagen" and "Three days" in its lines, so text and number have to
    // change together.
    static const QList<AgendaAd> list = {
        {"Kerstmarkt Middelburg", "Sfeervolle markt op de Markt", "Christmas market on the main square", "Middelburg",
         0, 7},
        {"Winterwandeling Dishoek", "Met gids langs de kust", "Guided walk along the coast", "Koudekerke", 2, 1},
        {"Jazz op de Boulevard", "Open podium met lokale bands", "Open stage with local bands", "Vlissingen", 0, 1},
        {"Lichtjesavond Goes", "Verlichte binnenstad en muziek", "Lit-up town centre and music", "Goes", 5, 1},
        {"Nieuwjaarsduik Vlissingen", "Samen de zee in op 1 januari", "Into the sea together on 1 January",
         "Vlissingen", 18, 1},
        {"Orgelconcert Grote Kerk Veere", "Bach en Buxtehude", "Bach and Buxtehude", "Veere", 9, 1},
        {"Vogelexcursie Zwin", "Wintergasten kijken met de boswachter", "Winter birds with the ranger", "Cadzand", 12,
         1},
        {"Film by the Sea: winteredititie", "Drie dagen film in Vlissingen", "Three days of film in Vlissingen",
         "Vlissingen", 25, 3},
        {"Zeeuwse Boerenmarkt", "Streekproducten van Zeeuwse boeren", "Regional produce from Zeeland farmers", "Goes",
         4, 1},
        {"Toneel in de Schuur", "Een Zeeuwse klucht", "A Zeeland farce", "Ritthem", 30, 3},
        {"Bolussendag", "Proeven van de lekkerste bolus", "Taste the best bolus pastries", "Oost-Souburg", 40, 1},
        {"Strandcross Zoutelande", "Hardlopen over strand en duin", "Running over beach and dunes", "Zoutelande", 47,
         1},
        {"Vliegerfestival Domburg", "Honderden vliegers boven het strand", "Hundreds of kites above the beach",
         "Domburg", 60, 2},
        {"Havenfeesten Arnemuiden", "Muziek en vis aan de haven", "Music and fish by the harbour", "Arnemuiden", 75, 3},
        {"Visserijdagen Breskens", "Garnalen pellen en botterrace", "Shrimp peeling and sailing race", "Breskens", 88,
         2},
        {"Halve marathon Terneuzen", "Langs de Westerschelde", "Along the Western Scheldt", "Terneuzen", 95, 1},
        {"Kunstroute Veere", "Ateliers open in het hele dorp", "Studios open all over the village", "Veere", 102, 2},
        {"Dijkwandeling Westkapelle", "Over de hoogste dijk van Walcheren", "Over the highest dike of Walcheren",
         "Westkapelle", 110, 1},
        {"Ringrijden Domburg", "Traditioneel Zeeuws ringrijden te paard",
         "Traditional Zeeland ring riding on horseback", "Domburg", 118, 1},
        {"Middelburg Muziekfestival", "Klassiek en jazz in de abdij", "Classical and jazz in the abbey", "Middelburg",
         125, 4},
        {"Open Tuinendag Serooskerke", "Particuliere tuinen open voor publiek", "Private gardens open to the public",
         "Serooskerke", 132, 1},
        {"Oogstfeest Koudekerke", "Markt, muziek en kinderspelen", "Market, music and children's games", "Koudekerke",
         140, 1},
    };
    return list;
}

// Title and text are in Dutch only, so the handling of text pairs does not carry over to this
// list. The texts name no business and no date, which lets the same idea serve different hosts on
// different days; a new one should leave both out as well.
const QList<EventIdea> &eventIdeas()
{
    // The closing numbers lie between 10 and 21 and repeat, with 10 and 20 used twice each, so
    // they do not identify an idea. Terms such as free entry ("gratis toegang") or signing up
    // ("aanmelden gewenst") are in the text alone, with no field to select by.
    static const QList<EventIdea> list = {
        {"Live muziek", "Akoestische avond met lokale muzikanten.", 20},
        {"Proeverij", "Proef onze nieuwe producten, gratis toegang.", 16},
        {"Workshop", "Leer het vak van onze vakmensen; aanmelden gewenst.", 14},
        {"Open dag", "Kom kijken achter de schermen.", 10},
        {"Lezing", "Over de geschiedenis van Walcheren.", 19},
        {"Kinderochtend", "Knutselen en voorlezen voor kinderen van 4 tot 10.", 10},
        {"Wijnavond", "Vier wijnen met bijpassende hapjes.", 20},
        {"Rondleiding", "Rondleiding met gids, vertrek bij de ingang.", 11},
        {"Kookdemonstratie", "Koken met Zeeuwse mosselen en zeekraal.", 15},
        {"Pubquiz", "Teams van maximaal zes personen.", 21},
    };
    return list;
}

// After the town and the street come a title, a subtitle and a story in Dutch and then the same
// three in English. All eight are texts, so the compiler cannot tell them apart: with the Dutch
// subtitle left out, the Dutch story would take its place and the English title would become the
// Dutch story. The town is no key, as Vlissingen and Middelburg have two stories each.
const QList<Story> &stories()
{
    // The street is not always one of the town's streets in towns(): "Onder de Toren" is missing
    // from the Middelburg row, and "Kade 2" adds a house number to Veere's "Kade". It has to be
    // used as written and not looked up. Long stories are split over several literals, where the
    // blank before the closing quote keeps two words apart. Years and measures, such as 91 metres
    // and 207 steps, stand in both languages and have to agree.
    static const QList<Story> list = {
        {"Vlissingen", "Boulevard de Ruyter", "Michiel de Ruyter", "De admiraal uit Vlissingen",
         "Michiel de Ruyter werd in 1607 in Vlissingen geboren. Zijn standbeeld kijkt nog altijd uit over de "
         "Westerschelde.",
         "Michiel de Ruyter", "The admiral from Vlissingen",
         "Michiel de Ruyter was born in Vlissingen in 1607. His statue still looks out over the Western Scheldt."},
        {"Middelburg", "Onder de Toren", "De Lange Jan", "Toren van de abdij",
         "De Lange Jan is met 91 meter de hoogste toren van Zeeland. Wie de 207 treden beklimt ziet heel Walcheren.",
         "The Lange Jan", "Tower of the abbey",
         "At 91 metres the Lange Jan is the tallest tower in Zeeland. Climb its 207 steps and you see all of "
         "Walcheren."},
        {"Veere", "Kade 2", "De Campveerse Toren", "Herberg aan de haven",
         "Sinds 1500 staat deze toren aan de haven van Veere. Hij was deel van de verdedigingswerken en is nu een "
         "hotel.",
         "The Campveerse Toren", "Inn by the harbour",
         "This tower has stood by the harbour of Veere since 1500. It was part of the town's defences and is now a "
         "hotel."},
        {"Ritthem", "Rammekensweg", "Fort Rammekens", "Het oudste zeefort van West-Europa",
         "Fort Rammekens werd in 1547 gebouwd om de toegang tot Middelburg en Antwerpen te bewaken.", "Fort Rammekens",
         "The oldest sea fort in Western Europe",
         "Fort Rammekens was built in 1547 to guard the way to Middelburg and Antwerp."},
        {"Westkapelle", "Zeedijk", "De dijk bij Westkapelle", "Waar de zee het hoogst staat",
         "In 1944 werd de dijk gebombardeerd om Walcheren onder water te zetten. Een tank op de dijk herinnert eraan.",
         "The Westkapelle dike", "Where the sea stands highest",
         "In 1944 the dike was bombed to flood Walcheren. A tank on the dike is a reminder."},
        {"Vlissingen", "Nieuwendijk", "De Gevangentoren", "Het oudste gebouw van Vlissingen",
         "De Gevangentoren uit 1491 was ooit een poort in de stadsmuur, later een gevangenis.", "The Gevangentoren",
         "The oldest building in Vlissingen",
         "The Gevangentoren of 1491 was once a gate in the town wall and later a prison."},
        {"Domburg", "Badhuisweg", "Badplaats Domburg", "Kunstenaars aan zee",
         "Rond 1900 kwamen schilders als Mondriaan en Toorop naar Domburg voor het bijzondere licht.",
         "The seaside resort of Domburg", "Artists by the sea",
         "Around 1900 painters such as Mondrian and Toorop came to Domburg for its special light."},
        {"Middelburg", "Markt", "Het Stadhuis", "Gotiek op de Markt",
         "Het stadhuis van Middelburg werd in 1940 zwaar beschadigd en daarna zorgvuldig herbouwd.", "The Town Hall",
         "Gothic on the market square",
         "Middelburg's town hall was badly damaged in 1940 and carefully rebuilt afterwards."},
        {"Goes", "Grote Markt", "De Grote Kerk van Goes", "Maria Magdalena",
         "De Maria Magdalenakerk is al eeuwen het baken van Goes, zichtbaar tot ver in de polder.",
         "The Great Church of Goes", "Mary Magdalene",
         "The church of Mary Magdalene has been the landmark of Goes for centuries, visible far across the polder."},
        {"Oost-Souburg", "Vlissingsestraat", "De Walcherse bolus", "Zoet en kleverig",
         "De bolus is een gedraaid broodje met bruine suiker en kaneel. In Souburg vind je de beste.",
         "The Walcheren bolus", "Sweet and sticky",
         "The bolus is a spiral bun with brown sugar and cinnamon. Souburg has the best ones."},
        {"Breskens", "Havenweg", "De vissersvloot van Breskens", "Garnalen uit de Schelde",
         "Elke ochtend komen de kotters binnen met garnalen, tong en schol.", "The Breskens fishing fleet",
         "Shrimps from the Scheldt", "Every morning the cutters come in with shrimps, sole and plaice."},
        {"Koudekerke", "Dishoek", "Strand van Dishoek", "Tussen de duinen",
         "Dishoek is een klein badplaatsje met een van de mooiste duingebieden van Walcheren.", "The beach at Dishoek",
         "Between the dunes", "Dishoek is a small seaside place with some of the finest dunes of Walcheren."},
        {"Arnemuiden", "Markt", "Arnemuiden en de zee", "Van haven tot dorp",
         "Arnemuiden was in de middeleeuwen een belangrijke haven. Nu ligt het dorp midden in de polder.",
         "Arnemuiden and the sea", "From harbour to village",
         "In the Middle Ages Arnemuiden was an important port. Now the village lies in the middle of the polder."},
        {"Terneuzen", "Markt", "De sluizen van Terneuzen", "Poort naar Gent",
         "Via de sluizen van Terneuzen varen zeeschepen naar Gent. De nieuwe zeesluis is een van de grootste ter "
         "wereld.",
         "The locks of Terneuzen", "Gateway to Ghent",
         "Ships sail to Ghent through the locks of Terneuzen. The new sea lock is one of the largest in the world."},
    };
    return list;
}

// The leading number is one of the subcategories 971 to 976, which belong to main category 19,
// "Kleine advertenties". Any other number would put the ad under a kind of business or under
// nothing at all. Title and text are in Dutch only, and the keywords are upper case with "|"
// between them, as in subcategories().
const QList<SmallAd> &smallAds()
{
    // The rows are grouped by number except for the last, which returns to 971 after the rows of
    // 976. The ads of one subcategory therefore have to be gathered from the whole list; reading
    // on only until the number changes would miss that row. In 972, 973 and 975 the title starts
    // with its own label, such as "Gezocht:" or "Gratis:", so putting the category name in front
    // would say it twice. 975 covers both lost and found things, and the label tells which of the
    // two is meant.
    static const QList<SmallAd> list = {
        {971, "Kinderfiets 20 inch", "Zo goed als nieuw, blauw, met versnellingen.", "FIETS|KINDERFIETS|BIKE"},
        {971, "Kajak met peddel", "Tweepersoons kajak, weinig gebruikt.", "KAJAK|KANO|WATERSPORT"},
        {971, "Eettafel met zes stoelen", "Eiken tafel, 180 x 90 cm, zelf ophalen.", "TAFEL|MEUBELS|STOELEN"},
        {971, "Surfplank 7'2\"", "Inclusief leash en hoes.", "SURFPLANK|SURFEN|SURF"},
        {971, "Strandstoelen (2)", "Twee houten strandstoelen, opvouwbaar.", "STRANDSTOEL|STRAND|STOELEN"},
        {971, "Elektrische fiets Gazelle", "Accu nieuw in 2025, onderhoudsboekje aanwezig.", "FIETS|EBIKE|GAZELLE"},
        {971, "Vinylplaten jaren 70", "Verzameling van 120 platen, pop en rock.", "VINYL|PLATEN|MUZIEK"},
        {972, "Gezocht: oppas voor woensdag", "Voor twee kinderen van 5 en 7 jaar.", "OPPAS|KINDEROPVANG|BABYSIT"},
        {972, "Gezocht: garagebox", "In Middelburg of Vlissingen, om te huren.", "GARAGEBOX|OPSLAG|HUUR"},
        {972, "Gezocht: tweedehands zeilboot", "Polyvalk of vergelijkbaar.", "ZEILBOOT|BOOT|ZEILEN"},
        {973, "Gratis: brandhout", "Populierenhout, zelf zagen en ophalen.", "BRANDHOUT|HOUT|GRATIS"},
        {973, "Gratis: kittens", "Drie kittens zoeken een goed huis.", "KITTENS|KAT|DIEREN"},
        {973, "Gratis: tuinplanten", "Stekjes van hortensia en vaste planten.", "PLANTEN|TUIN|STEKJES"},
        {974, "Bijles wiskunde", "Door student, voor havo en vwo.", "BIJLES|WISKUNDE|LES"},
        {974, "Tuinonderhoud", "Heg snoeien, gras maaien, onkruid wieden.", "TUIN|TUINONDERHOUD|HOVENIER"},
        {974, "Hondenuitlaatservice", "Dagelijks een uur langs het strand.", "HOND|UITLATEN|DIEREN"},
        {974, "Fotograaf voor uw feest", "Bruiloften, verjaardagen en bedrijfsfeesten.", "FOTOGRAAF|FOTO|FEEST"},
        {975, "Verloren: zwarte labrador", "Luistert naar Bo, verloren bij Dishoek.", "HOND|LABRADOR|VERLOREN"},
        {975, "Gevonden: sleutelbos", "Gevonden op de Boulevard, met blauw label.", "SLEUTELS|GEVONDEN"},
        {975, "Verloren: zonnebril", "Ray-Ban, verloren op het strand bij Zoutelande.", "ZONNEBRIL|VERLOREN"},
        {976, "Kamer te huur", "Gemeubileerde kamer voor student, 350 euro.", "KAMER|HUUR|STUDENT"},
        {976, "Appartement met zeezicht", "Per maand te huur, 2 slaapkamers.", "APPARTEMENT|HUUR|ZEEZICHT"},
        {976, "Woningruil Goes - Vlissingen", "Eengezinswoning, zoek iets aan zee.", "WONINGRUIL|WONING|RUIL"},
        {971, "Wetsuit maat M", "5/4 mm, één seizoen gebruikt.", "WETSUIT|SURFEN|DUIKEN"},
    };
    return list;
}

// Written in lower case, while the keywords of subcategories() and smallAds() are in upper case,
// so a comparison has to ignore case: "ijs" meets the keyword "IJS" of 925 only then. Many entries
// are phrases, and a phrase is not equal to a keyword it contains: "verse vis" has to be taken
// apart before it can match "VIS".
const QStringList &interestTexts()
{
    // Dutch only, and not each entry has a keyword of its own: "fietsverhuur" and "rondvaart" do,
    // in 955 and 960, while "concerten" differs from the "CONCERT" of 945 by its ending. A search
    // for equal words finds the first two and misses the third.
    static const QStringList list = {
        QStringLiteral("glutenvrij brood"), QStringLiteral("live muziek"),       QStringLiteral("verse vis"),
        QStringLiteral("fietsverhuur"),     QStringLiteral("yogales"),           QStringLiteral("kinderactiviteiten"),
        QStringLiteral("wijnproeverij"),    QStringLiteral("zeehonden spotten"), QStringLiteral("strandhuisje huren"),
        QStringLiteral("vegetarisch eten"), QStringLiteral("concerten"),         QStringLiteral("kunstmarkt"),
        QStringLiteral("zeillessen"),       QStringLiteral("aanbiedingen"),      QStringLiteral("hondvriendelijk"),
        QStringLiteral("streekproducten"),  QStringLiteral("oesters"),           QStringLiteral("ijs"),
        QStringLiteral("surfles"),          QStringLiteral("rondvaart"),
    };
    return list;
}

// The halves are translations of one another, so a comment can be shown in either language from
// the same index. The entries are not tied to a category: the one about the food suits a
// restaurant better than a garage, and choosing by index alone takes no account of that.
const QList<TextPair> &commentTexts()
{
    // Not all of them are praise: the last one is about parking in summer. Code or a test that
    // counts on friendly comments only would be wrong about this list.
    static const QList<TextPair> list = {
        {"Heerlijk gegeten, we komen terug!", "Lovely food, we will be back!"},
        {"Vriendelijke bediening.", "Friendly service."},
        {"Mooi uitzicht over de Schelde.", "Beautiful view over the Scheldt."},
        {"Een aanrader voor gezinnen.", "Recommended for families."},
        {"Goede prijs-kwaliteitverhouding.", "Good value for money."},
        {"Wat een leuke plek.", "What a nice place."},
        {"Snel geholpen, prima advies.", "Helped quickly, good advice."},
        {"Parkeren was lastig in de zomer.", "Parking was difficult in summer."},
    };
    return list;
}

// First name and family name share one text, and some family names consist of more than one word.
// A split at the last blank would cut those apart, so the text is best kept whole; a split at the
// first blank holds for the entries here. Some of the family names are in businessNames() too,
// without anything that links the two lists.
const QStringList &ownerNames()
{
    // The 24 names differ from one another, but a 25th owner would have to share one. An owner
    // therefore needs an id of its own and cannot be found again by name alone.
    static const QStringList list = {
        QStringLiteral("Piet Jansen"),        QStringLiteral("Marieke de Vos"),  QStringLiteral("Kees Minderhoud"),
        QStringLiteral("Sanne Verhage"),      QStringLiteral("Johan Dekker"),    QStringLiteral("Lotte van Dijke"),
        QStringLiteral("Willem Kodde"),       QStringLiteral("Ineke Lous"),      QStringLiteral("Bram Wisse"),
        QStringLiteral("Femke Roelse"),       QStringLiteral("Tom Boogaard"),    QStringLiteral("Anouk Geschiere"),
        QStringLiteral("Gert-Jan Polderman"), QStringLiteral("Els Meijaard"),    QStringLiteral("Ruben de Klerk"),
        QStringLiteral("Noor Provoost"),      QStringLiteral("Daan Huibregtse"), QStringLiteral("Iris Adriaanse"),
        QStringLiteral("Jeroen Kesteloo"),    QStringLiteral("Mieke Sinke"),     QStringLiteral("Arjan Maljaars"),
        QStringLiteral("Lieke Hollestelle"),  QStringLiteral("Koen Dominicus"),  QStringLiteral("Sofie Bimmel"),
    };
    return list;
}

} // namespace ormsvale::server::demo

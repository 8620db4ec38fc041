/*
 * Builds the demonstration menu from constant tables: dishes, raw materials, norms listing what
 * each dish or composite material consumes, and named selections of dish codes. Each demo function
 * walks its table in order and converts the rows into record types, so the output order is the
 * table order. Norm lines name a material by its code text and become entries through
 * normEntryFromText. Selections collect dish codes by number range from the dish table.
 */
#include "tools/demo/demomenu.h"

#include "core/records/dishlookup.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Bar and Kitchen are written into Dish::group; Reduced and Standard into the vatClass fields of
// dishes and materials.
constexpr quint8 Bar = 0;
constexpr quint8 Kitchen = 1;
constexpr quint8 Reduced = 1; // 12 %
constexpr quint8 Standard = 2; // 21 %

// One dish row. code is the number that codesBetween filters on and turns into text with
// dishCodeText; price is kept as a float and copied into Dish::price.
struct DishRow {
    quint16 code;
    const char16_t *name;
    float price;
    quint8 group;
    quint8 vat;
};

// Rows are grouped by code range: drinks and snacks below 100, soups from 101, mains from 201,
// sides from 301, desserts from 401. Codes have gaps (9, 10 and 15 to 20 are missing), so a range
// in demoSelections picks only the codes present here.
constexpr DishRow dishRows[] = {
    // draught beer
    {1, u"Pilsner Urquell 12° 0,5 l", 62, Bar, Standard},
    {2, u"Pilsner Urquell 12° 0,3 l", 42, Bar, Standard},
    {3, u"Kozel 11° 0,5 l", 52, Bar, Standard},
    {4, u"Kozel 11° 0,3 l", 36, Bar, Standard},
    {5, u"Kozel černý 0,5 l", 54, Bar, Standard},
    {6, u"Bernard 12° nefiltrovaný 0,5 l", 58, Bar, Standard},
    {7, u"Řezané pivo 0,5 l", 58, Bar, Standard},
    {8, u"Radler 0,5 l", 49, Bar, Standard},
    // bottled beer
    {11, u"Budvar 12° lahev 0,5 l", 55, Bar, Standard},
    {12, u"Pilsner Urquell lahev 0,5 l", 58, Bar, Standard},
    {13, u"Birell nealko 0,5 l", 45, Bar, Reduced},
    {14, u"Bernard Free 0,33 l", 42, Bar, Reduced},
    // wine
    {21, u"Müller Thurgau 0,2 l", 59, Bar, Standard},
    {22, u"Ryzlink rýnský 0,2 l", 69, Bar, Standard},
    {23, u"Frankovka 0,2 l", 59, Bar, Standard},
    {24, u"Svatovavřinecké 0,2 l", 69, Bar, Standard},
    {25, u"Rosé Zweigeltrebe 0,2 l", 65, Bar, Standard},
    {26, u"Svařené víno 0,2 l", 69, Bar, Standard},
    {27, u"Ryzlink rýnský lahev 0,75 l", 320, Bar, Standard},
    {28, u"Prosecco 0,1 l", 79, Bar, Standard},
    // spirits
    {31, u"Becherovka 4 cl", 59, Bar, Standard},
    {32, u"Slivovice 4 cl", 69, Bar, Standard},
    {33, u"Fernet Stock 4 cl", 55, Bar, Standard},
    {34, u"Tuzemák 4 cl", 45, Bar, Standard},
    {35, u"Vodka Finlandia 4 cl", 65, Bar, Standard},
    {36, u"Jägermeister 4 cl", 69, Bar, Standard},
    {37, u"Hruškovice 4 cl", 69, Bar, Standard},
    {38, u"Rum Captain Morgan 4 cl", 69, Bar, Standard},
    {39, u"Whiskey Jameson 4 cl", 89, Bar, Standard},
    {40, u"Gin Beefeater 4 cl", 79, Bar, Standard},
    // soft drinks
    {41, u"Kofola čepovaná 0,5 l", 45, Bar, Reduced},
    {42, u"Kofola čepovaná 0,3 l", 32, Bar, Reduced},
    {43, u"Coca-Cola 0,33 l", 45, Bar, Reduced},
    {44, u"Sprite 0,33 l", 45, Bar, Reduced},
    {45, u"Fanta 0,33 l", 45, Bar, Reduced},
    {46, u"Tonic 0,25 l", 42, Bar, Reduced},
    {47, u"Mattoni 0,33 l", 39, Bar, Reduced},
    {48, u"Džus pomeranč 0,2 l", 39, Bar, Reduced},
    {49, u"Domácí limonáda 0,4 l", 59, Bar, Reduced},
    {50, u"Rajec neperlivá 0,75 l", 69, Bar, Reduced},
    // coffee and tea
    {51, u"Espresso", 49, Bar, Reduced},
    {52, u"Cappuccino", 59, Bar, Reduced},
    {53, u"Caffè latte", 65, Bar, Reduced},
    {54, u"Vídeňská káva", 62, Bar, Reduced},
    {55, u"Turecká káva", 45, Bar, Reduced},
    {56, u"Čaj černý", 39, Bar, Reduced},
    {57, u"Čaj zelený", 39, Bar, Reduced},
    {58, u"Čaj z čerstvé máty", 55, Bar, Reduced},
    {59, u"Horká čokoláda", 59, Bar, Reduced},
    {60, u"Grog", 55, Bar, Standard},
    // bar snacks
    {61, u"Brambůrky", 45, Bar, Reduced},
    {62, u"Arašídy", 39, Bar, Reduced},
    {63, u"Slané tyčinky", 29, Bar, Reduced},
    // soups
    {101, u"Česnečka se sýrem a krutony", 55, Kitchen, Reduced},
    {102, u"Gulášová polévka", 65, Kitchen, Reduced},
    {103, u"Kulajda", 69, Kitchen, Reduced},
    {104, u"Hovězí vývar s nudlemi", 55, Kitchen, Reduced},
    {105, u"Bramboračka", 59, Kitchen, Reduced},
    // mains
    {201, u"Svíčková na smetaně, houskový knedlík", 219, Kitchen, Reduced},
    {202, u"Vepřo knedlo zelo", 199, Kitchen, Reduced},
    {203, u"Hovězí guláš, houskový knedlík", 189, Kitchen, Reduced},
    {204, u"Smažený vepřový řízek 150 g", 199, Kitchen, Reduced},
    {205, u"Smažený kuřecí řízek 150 g", 189, Kitchen, Reduced},
    {206, u"Smažený sýr, tatarská omáčka", 179, Kitchen, Reduced},
    {207, u"Sekaná pečeně", 169, Kitchen, Reduced},
    {208, u"Pečené vepřové koleno 1 kg", 359, Kitchen, Reduced},
    {209, u"Kuřecí steak s bylinkovým máslem", 229, Kitchen, Reduced},
    {210, u"Vepřová panenka na pepři", 269, Kitchen, Reduced},
    {211, u"Tatarský biftek 100 g, 4 topinky", 289, Kitchen, Reduced},
    {212, u"Utopenec", 89, Kitchen, Reduced},
    {213, u"Nakládaný hermelín", 99, Kitchen, Reduced},
    {214, u"Topinka s masovou směsí", 139, Kitchen, Reduced},
    {215, u"Zeleninové rizoto", 159, Kitchen, Reduced},
    {216, u"Smažené žampiony", 159, Kitchen, Reduced},
    {217, u"Pstruh na másle", 249, Kitchen, Reduced},
    {218, u"Hovězí burger, hranolky", 259, Kitchen, Reduced},
    // sides
    {301, u"Hranolky", 55, Kitchen, Reduced},
    {302, u"Vařené brambory", 45, Kitchen, Reduced},
    {303, u"Šťouchané brambory", 55, Kitchen, Reduced},
    {304, u"Bramboráčky 3 ks", 69, Kitchen, Reduced},
    {305, u"Houskový knedlík 4 ks", 35, Kitchen, Reduced},
    {306, u"Bramborový salát", 55, Kitchen, Reduced},
    {307, u"Tatarská omáčka", 25, Kitchen, Reduced},
    {308, u"Kečup", 20, Kitchen, Reduced},
    {309, u"Chléb", 10, Kitchen, Reduced},
    {310, u"Okurkový salát", 49, Kitchen, Reduced},
    // desserts
    {401, u"Jablečný štrúdl se šlehačkou", 79, Kitchen, Reduced},
    {402, u"Palačinky s marmeládou", 89, Kitchen, Reduced},
    {403, u"Lívance s borůvkami", 95, Kitchen, Reduced},
    {404, u"Zmrzlinový pohár", 99, Kitchen, Reduced},
    {405, u"Ovocné knedlíky s tvarohem", 139, Kitchen, Reduced},
};

// Units: 0 ks, 1 kg, 2 l.
struct MaterialRow {
    // Text codes of letters followed by a number. In text order "LH10" sorts before "LH2", because
    // the byte '1' is below '2'.
    const char16_t *code;
    const char16_t *name;
    // Norm quantities are in this unit. Dish 1 takes 0.5 of PI1, whose unit 2 is litres, and dish
    // 51 takes 0.008 of KA1, whose unit 1 is kilograms.
    quint8 unit;
    // Only RA1 and KN1 have price 0, and they are the two materials that materialNormRows composes
    // from other materials.
    float price;
    quint8 vat;
};

// Listed in the order demoMaterials returns them. Every code used by dishNormRows and
// materialNormRows appears here.
constexpr MaterialRow materialRows[] = {
    {u"PI1", u"Pilsner Urquell 12° sud", 2, 48, Standard},
    {u"PI2", u"Kozel 11° sud", 2, 32, Standard},
    {u"PI3", u"Kozel černý sud", 2, 34, Standard},
    {u"PI4", u"Bernard 12° nefiltrovaný sud", 2, 40, Standard},
    {u"PI5", u"Budvar 12° lahev 0,5 l", 0, 24, Standard},
    {u"PI6", u"Pilsner Urquell lahev 0,5 l", 0, 26, Standard},
    {u"RA1", u"Radler (pivo s limonádou)", 2, 0, Standard},
    {u"LI1", u"Citronová limonáda", 2, 16, Reduced},
    {u"KO1", u"Kofola sud", 2, 14, Reduced},
    {u"VI1", u"Müller Thurgau", 2, 110, Standard},
    {u"VI2", u"Ryzlink rýnský", 2, 150, Standard},
    {u"VI3", u"Frankovka", 2, 110, Standard},
    {u"VI4", u"Svatovavřinecké", 2, 150, Standard},
    {u"VI5", u"Rosé Zweigeltrebe", 2, 130, Standard},
    {u"LH1", u"Becherovka", 2, 420, Standard},
    {u"LH2", u"Slivovice", 2, 560, Standard},
    {u"LH3", u"Fernet Stock", 2, 380, Standard},
    {u"LH4", u"Tuzemák", 2, 240, Standard},
    {u"LH5", u"Vodka Finlandia", 2, 390, Standard},
    {u"LH6", u"Jägermeister", 2, 520, Standard},
    {u"LH7", u"Hruškovice", 2, 560, Standard},
    {u"LH8", u"Rum Captain Morgan", 2, 480, Standard},
    {u"LH9", u"Whiskey Jameson", 2, 720, Standard},
    {u"LH10", u"Gin Beefeater", 2, 600, Standard},
    {u"KA1", u"Káva zrnková", 1, 520, Reduced},
    {u"ML1", u"Mléko plnotučné", 2, 22, Reduced},
    {u"SM1", u"Smetana ke šlehání 33 %", 2, 90, Reduced},
    {u"CU1", u"Cukr krystal", 1, 25, Reduced},
    {u"MA1", u"Hovězí zadní", 1, 320, Reduced},
    {u"MA2", u"Vepřová plec", 1, 150, Reduced},
    {u"MA3", u"Vepřová panenka", 1, 260, Reduced},
    {u"MA4", u"Kuřecí prsa", 1, 180, Reduced},
    {u"MA5", u"Vepřové koleno", 1, 120, Reduced},
    {u"MA6", u"Vepřová kýta", 1, 160, Reduced},
    {u"MA7", u"Mleté maso mix", 1, 160, Reduced},
    {u"MA8", u"Pstruh", 1, 290, Reduced},
    {u"ZE1", u"Cibule", 1, 20, Reduced},
    {u"ZE2", u"Mrkev", 1, 18, Reduced},
    {u"ZE3", u"Celer", 1, 35, Reduced},
    {u"ZE4", u"Petržel kořen", 1, 60, Reduced},
    {u"ZE5", u"Brambory", 1, 16, Reduced},
    {u"ZE6", u"Zelí kysané", 1, 30, Reduced},
    {u"ZE7", u"Česnek", 1, 120, Reduced},
    {u"ZE8", u"Žampiony", 1, 110, Reduced},
    {u"ZE9", u"Salátové okurky", 1, 50, Reduced},
    {u"MU1", u"Mouka hladká", 1, 16, Reduced},
    {u"VE1", u"Vejce", 0, 4.5f, Reduced},
    {u"OL1", u"Olej řepkový", 2, 45, Reduced},
    {u"SA1", u"Strouhanka", 1, 40, Reduced},
    {u"SY1", u"Eidam 30 %", 1, 150, Reduced},
    {u"SY2", u"Hermelín", 0, 35, Reduced},
    {u"MS1", u"Máslo", 1, 220, Reduced},
    {u"HO1", u"Rohlíky", 1, 60, Reduced},
    {u"KN1", u"Houskové knedlíkové těsto", 1, 0, Reduced},
};

// One norm line: the code text of a material and how much of it is used, in that material's unit.
struct NormLine {
    const char16_t *material;
    // Whole counts are written as 1 or 2 for materials counted in pieces (unit 0), such as VE1.
    float quantity;
};

// The norm of one dish. dish holds the code of a dishRows entry, and lines may list several
// materials.
struct DishNormRow {
    quint16 dish;
    std::initializer_list<NormLine> lines;
};

// Not every dish has a norm: bottled soft drinks such as 43 and dishes such as 212 have none. Dish
// 7 splits its 0.5 between PI2 and PI3 at 0.25 each. Dish 26 adds 0.01 of CU1 to 0.2 of VI3.
const DishNormRow dishNormRows[] = {
    {1, {{u"PI1", 0.5f}}},
    {2, {{u"PI1", 0.3f}}},
    {3, {{u"PI2", 0.5f}}},
    {4, {{u"PI2", 0.3f}}},
    {5, {{u"PI3", 0.5f}}},
    {6, {{u"PI4", 0.5f}}},
    {7, {{u"PI2", 0.25f}, {u"PI3", 0.25f}}},
    {8, {{u"RA1", 0.5f}}},
    {11, {{u"PI5", 1}}},
    {12, {{u"PI6", 1}}},
    {21, {{u"VI1", 0.2f}}},
    {22, {{u"VI2", 0.2f}}},
    {23, {{u"VI3", 0.2f}}},
    {24, {{u"VI4", 0.2f}}},
    {25, {{u"VI5", 0.2f}}},
    {26, {{u"VI3", 0.2f}, {u"CU1", 0.01f}}},
    {27, {{u"VI2", 0.75f}}},
    {31, {{u"LH1", 0.04f}}},
    {32, {{u"LH2", 0.04f}}},
    {33, {{u"LH3", 0.04f}}},
    {34, {{u"LH4", 0.04f}}},
    {35, {{u"LH5", 0.04f}}},
    {36, {{u"LH6", 0.04f}}},
    {37, {{u"LH7", 0.04f}}},
    {38, {{u"LH8", 0.04f}}},
    {39, {{u"LH9", 0.04f}}},
    {40, {{u"LH10", 0.04f}}},
    {41, {{u"KO1", 0.5f}}},
    {42, {{u"KO1", 0.3f}}},
    {49, {{u"LI1", 0.4f}}},
    {51, {{u"KA1", 0.008f}}},
    {52, {{u"KA1", 0.008f}, {u"ML1", 0.1f}}},
    {53, {{u"KA1", 0.008f}, {u"ML1", 0.2f}}},
    {54, {{u"KA1", 0.008f}, {u"SM1", 0.03f}}},
    {60, {{u"LH4", 0.04f}, {u"CU1", 0.01f}}},
    {101, {{u"ZE7", 0.01f}, {u"ZE5", 0.08f}, {u"SY1", 0.02f}, {u"HO1", 0.02f}}},
    {102, {{u"MA1", 0.05f}, {u"ZE1", 0.03f}, {u"ZE5", 0.05f}}},
    {103, {{u"ZE5", 0.08f}, {u"SM1", 0.05f}, {u"VE1", 1}}},
    {104, {{u"MA1", 0.05f}, {u"ZE2", 0.02f}, {u"ZE3", 0.02f}, {u"ZE4", 0.02f}}},
    {105, {{u"ZE5", 0.1f}, {u"ZE8", 0.02f}, {u"ZE2", 0.02f}}},
    {201,
     {{u"MA1", 0.15f}, {u"ZE2", 0.05f}, {u"ZE3", 0.04f}, {u"ZE4", 0.03f}, {u"SM1", 0.06f}, {u"KN1", 0.15f}}},
    {202, {{u"MA2", 0.2f}, {u"ZE6", 0.15f}, {u"ZE1", 0.03f}, {u"KN1", 0.15f}}},
    {203, {{u"MA1", 0.15f}, {u"ZE1", 0.1f}, {u"KN1", 0.15f}}},
    {204, {{u"MA6", 0.15f}, {u"VE1", 1}, {u"MU1", 0.02f}, {u"SA1", 0.04f}, {u"OL1", 0.05f}}},
    {205, {{u"MA4", 0.15f}, {u"VE1", 1}, {u"MU1", 0.02f}, {u"SA1", 0.04f}, {u"OL1", 0.05f}}},
    {206, {{u"SY1", 0.12f}, {u"VE1", 1}, {u"MU1", 0.02f}, {u"SA1", 0.04f}, {u"OL1", 0.05f}}},
    {207, {{u"MA7", 0.18f}, {u"ZE1", 0.02f}, {u"VE1", 1}}},
    {208, {{u"MA5", 1}}},
    {209, {{u"MA4", 0.2f}, {u"MS1", 0.02f}}},
    {210, {{u"MA3", 0.2f}, {u"SM1", 0.05f}}},
    {211, {{u"MA1", 0.1f}, {u"VE1", 1}, {u"ZE1", 0.02f}, {u"ZE7", 0.01f}}},
    {216, {{u"ZE8", 0.2f}, {u"VE1", 1}, {u"MU1", 0.02f}, {u"SA1", 0.04f}, {u"OL1", 0.05f}}},
    {217, {{u"MA8", 0.3f}, {u"MS1", 0.03f}}},
    {301, {{u"ZE5", 0.2f}, {u"OL1", 0.02f}}},
    {302, {{u"ZE5", 0.2f}}},
    {303, {{u"ZE5", 0.2f}, {u"MS1", 0.01f}}},
    {304, {{u"ZE5", 0.2f}, {u"MU1", 0.03f}, {u"VE1", 1}, {u"OL1", 0.03f}}},
    {305, {{u"KN1", 0.15f}}},
    {310, {{u"ZE9", 0.15f}}},
};

// Norms of composite materials. RA1 is half PI2 and half LI1. KN1 is made from four materials,
// including 2 pieces of VE1. Dish 8 uses RA1, and dishes 201, 202, 203 and 305 use KN1, so their
// norms point at these two rows.
const struct {
    const char16_t *material;
    std::initializer_list<NormLine> lines;
} materialNormRows[] = {
    {u"RA1", {{u"PI2", 0.5f}, {u"LI1", 0.5f}}},
    {u"KN1", {{u"MU1", 0.5f}, {u"ML1", 0.3f}, {u"VE1", 2}, {u"HO1", 0.2f}}},
};

// Converts the lines in order. The code text goes through QString::fromUtf16 and the float
// quantity is passed on as it is.
QList<NormEntry> entriesOf(std::initializer_list<NormLine> lines)
{
    QList<NormEntry> entries;
    for (const NormLine &line : lines)
        entries.append(normEntryFromText(QString::fromUtf16(line.material), line.quantity));
    return entries;
}

// An inclusive range, collected in dishRows order. codesBetween(1, 14) yields the twelve codes 1
// to 8 and 11 to 14.
QStringList codesBetween(int first, int last)
{
    QStringList codes;
    for (const DishRow &row : dishRows)
        if (row.code >= first && row.code <= last)
            codes.append(dishCodeText(row.code));
    return codes;
}

} // namespace

QList<Dish> demoDishes()
{
    QList<Dish> dishes;
    // Fields are copied one to one from the row.
    for (const DishRow &row : dishRows) {
        Dish dish;
        dish.code = row.code;
        dish.name = QString::fromUtf16(row.name);
        dish.price = row.price;
        dish.group = row.group;
        dish.vatClass = row.vat;
        dishes.append(dish);
    }
    return dishes;
}

QList<RawMaterial> demoMaterials()
{
    QList<RawMaterial> materials;
    for (const MaterialRow &row : materialRows) {
        RawMaterial material;
        // The code text becomes a MaterialCode through fromText.
        material.code = MaterialCode::fromText(QString::fromUtf16(row.code));
        material.name = QString::fromUtf16(row.name);
        material.unit = row.unit;
        material.price = row.price;
        material.vatClass = row.vat;
        materials.append(material);
    }
    return materials;
}

QList<DishNorm> demoDishNorms()
{
    QList<DishNorm> norms;
    // Each dish norm pairs the dish code with the entries of its lines.
    for (const DishNormRow &row : dishNormRows)
        norms.append({row.dish, entriesOf(row.lines)});
    return norms;
}

QList<MaterialNorm> demoMaterialNorms()
{
    QList<MaterialNorm> norms;
    for (const auto &row : materialNormRows)
        norms.append({MaterialCode::fromText(QString::fromUtf16(row.material)), entriesOf(row.lines)});
    return norms;
}

QList<DemoSelection> demoSelections()
{
    // Six named selections. Pivo gets 12 codes, Víno 8, and Lihoviny, Nealko and Káva a čaj 10
    // each. "seznam" joins the eight draught beers with codes 41 and 42, and the + keeps the beers
    // first.
    return {
        {u"Pivo"_s, codesBetween(1, 14)},        {u"Víno"_s, codesBetween(21, 28)},
        {u"Lihoviny"_s, codesBetween(31, 40)},   {u"Nealko"_s, codesBetween(41, 50)},
        {u"Káva a čaj"_s, codesBetween(51, 60)}, {u"seznam"_s, codesBetween(1, 8) + codesBetween(41, 42)},
    };
}

} // namespace Talirex

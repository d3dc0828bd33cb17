// A clean scenario written from the authors' guide alone: a 16 km coastal line with gradients,
// four curves, two speed boards, a mountain-side stretch and two km boards, and a train that
// calls at three stations, with a slowdown and three signals. The slips that authors make are
// applied to it one at a time (mistake_scenario.h has the line replacement).
#pragma once

#include <string>
#include <vector>

namespace scenario::testing_support {

inline std::vector<std::string> coastal_line_lines() {
    return {"Linea della costa",
            "",
            "[generale]",
            "lunghezza percorso,    16000",
            "progressiva chilometrica uno,    0,    0,    0",
            "progressiva chilometrica due,    0,    0,    0",
            "progressiva chilometrica tre,    0,    0,    0",
            "sfondo uno,    2",
            "sfondo due,    0",
            "sfondo tre,    0",
            "ripetizione segnali 4 codici,    500,    15500",
            "[pendenze]",
            "pendenza  , 300    , 2",
            "pendenza  , 3500   , -5",
            "pendenza  , 5200   , 0",
            "pendenza  , 11000  , 6",
            "pendenza  , 12800  , 0",
            "[curve]",
            "curvad4,  1800,  350",
            "curvas5,  6200,  220",
            "curvad3,  9400,  500",
            "curvas4,  13300, 300",
            "[cartelli]",
            "indicatori_vmax, 1200, 80, 85, 90, 0, 80, 85, 90, 0",
            "indicatori_vmax, 8000, 110, 120, 120, 0, 110, 120, 120, 0",
            "[montagne]",
            "montagna, 6000, 6600, 2",
            "[indicazioni]",
            "cartello indicatore,  4000,    (  Km. ) (4.000)",
            "cartello indicatore,  12000,   (  Km. ) (12.000)",
            "[fine]"};
}

inline std::vector<std::string> coastal_train_lines() {
    return {"Treno 2231",
            "",
            "[generale]",
            "numero vetture,    5",
            "percentuale massa frenata,    115",
            "sabbia,    300",
            "orologio,    9  40  0",
            "aderenza,  0, 100",
            "velocita' limite ,     0    ,  60",
            "velocita' limite ,  1200    ,  90",
            "velocita' limite ,  8000    ,  120",
            "- pos  tipo lung tps tab mar d2 d3 rap d1 d2 d3 ac h m s name",
            "stazione,      0,  8, 400,  1, 0, 0,   4,0,0,  2,1,0,  1,  9,40, 0, MARINA",
            "stazione,   7000,  2, 600,  0, 0, 1,   1,1,0,  4,1,1, 45,  9,48, 0, SCOGLIERA",
            "stazione,  14500,  2, 600,  1, 0, 0,   1,1,0,  4,1,1,  0,  9,56, 0, FARO",
            "[rallentamenti]",
            "rallentamento,   10000, 60, 300, 0, 1, 0",
            "[segnali]",
            "segnale,   1000, 1, 4, 1, 0, 0,     0, 0, 0, 0, 0",
            "segnale,   5000, 2, 4, 0, 0, 0,     2, 1, 0, 0, 0",
            "segnale,  12500, 2, 4, 1, 0, 0,     2, 2, 1, 0, 0",
            "[fine]"};
}

}  // namespace scenario::testing_support

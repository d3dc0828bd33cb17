#include "running/builtin_rolling_stock.h"

#include <array>
#include <cstddef>

namespace scenario {
namespace {

// The published trains' running resistance is written in the per mille figures of the German
// running-time literature: shares of a vehicle's weight (at standard gravity) that hold at
// every speed, that grow with the speed and that grow with its square, the last two taken at
// a reference speed of 100 km/h, the square one against a head wind of 15 km/h where the
// source says so:
//   R = f0 m g + f1 m g v / v00 + f2 m g ((v + w) / v00)^2
// which opens into the Davis form a + b v + c v2 with
//   a = f0 m g + f2 m g w2 / v00^2,  b = f1 m g / v00 + 2 f2 m g w / v00^2,  c = f2 m g / v00^2.
constexpr double standard_gravity_m_s2 = 9.80665;
constexpr double reference_speed_m_s = 100 / kmh_per_m_s;
constexpr double head_wind_m_s = 15 / kmh_per_m_s;
constexpr double per_mille = 1e-3;

// Forces at the reference speed, in newtons, and the head wind that the square term meets.
struct resistance_terms {
    double constant_N = 0;
    double linear_N = 0;
    double square_N = 0;
    double wind_m_s = 0;
};

running_resistance davis_form(const resistance_terms& terms) {
    const double v00 = reference_speed_m_s;
    const double w = terms.wind_m_s;
    return {
        terms.constant_N + terms.square_N * w * w / (v00 * v00),
        terms.linear_N / v00 + 2 * terms.square_N * w / (v00 * v00),
        terms.square_N / (v00 * v00),
    };
}

running_resistance operator+(const running_resistance& one, const running_resistance& other) {
    return {one.a_N + other.a_N, one.b_N_per_m_s + other.b_N_per_m_s,
            one.c_N_per_m2_s2 + other.c_N_per_m2_s2};
}

// A share in per mille of the weight of so many tonnes, in newtons.
constexpr double per_mille_of(double tonnes, double share) {
    constexpr double kg_per_tonne = 1000;
    return tonnes * kg_per_tonne * standard_gravity_m_s2 * share * per_mille;
}

// The tractive-effort curves, one force a km/h from 0 km/h up.
constexpr std::array<double, 121> regional_effort_N{
    94400, 94400, 92800, 91200, 89600, 88000, 86400, 84800, 83200, 81600, 80000, 78160, 76290,
    74420, 72550, 70680, 68810, 66940, 65070, 63200, 61330, 59460, 57590, 55720, 53850, 51980,
    50110, 48240, 46370, 44500, 42630, 40760, 38890, 38110, 37330, 36550, 35770, 35600, 35600,
    35600, 35600, 35600, 35600, 35550, 35280, 35010, 34740, 34280, 33560, 32880, 32220, 31590,
    26300, 26300, 26300, 26300, 26300, 25990, 25840, 25690, 25540, 25390, 25240, 25090, 25140,
    24760, 24380, 24020, 23660, 23320, 22990, 19400, 19400, 19400, 19400, 19400, 19400, 19400,
    19400, 19400, 19400, 19440, 19310, 19180, 19050, 18920, 18670, 18460, 18250, 15360, 15310,
    15260, 15210, 15160, 15110, 15060, 15010, 14960, 14910, 14860, 14810, 14760, 14710, 14660,
    14610, 14560, 14510, 14460, 14410, 14360, 14310, 14460, 14340, 14210, 14080, 13960, 13840,
    13720, 13610, 13490, 13380};
constexpr std::array<double, 161> intercity_effort_N{
    300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000,
    300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000,
    300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000,
    300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000,
    300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000, 300000,
    300000, 300000, 300000, 300000, 300000, 300000, 300000, 297760, 293380, 289130, 285000, 280990,
    277080, 273290, 269590, 266000, 262500, 259090, 255770, 252530, 249380, 246300, 243290, 240360,
    237500, 234710, 231980, 229310, 226700, 224160, 221670, 219230, 216850, 214520, 212230, 210000,
    207810, 205670, 203570, 201520, 199500, 197520, 195590, 193690, 191830, 190000, 188210, 186450,
    184720, 183030, 181360, 179730, 178130, 176550, 175000, 173480, 171980, 170510, 169070, 167650,
    166250, 164880, 163520, 162200, 160890, 159600, 158330, 157090, 155860, 154650, 153460, 152290,
    151140, 150000, 148880, 147780, 146690, 145620, 144570, 143530, 142500, 141490, 140490, 139510,
    138540, 137590, 136640, 135710, 134800, 133890, 133000, 132120, 131250, 130390, 129550, 128710,
    127880, 127070, 126270, 125470, 124690};
constexpr std::array<double, 81> freight_effort_N{
    186940, 186940, 182310, 177680, 173050, 168420, 163790, 159160, 154530, 149240, 144120, 139150,
    134340, 129690, 125200, 120860, 116680, 112660, 108790, 105080, 101530, 98120,  94840,  91700,
    88700,  85840,  83110,  80520,  78070,  75750,  73580,  71600,  69660,  67770,  65930,  64130,
    62380,  60670,  59010,  57400,  55830,  54300,  52820,  51390,  50000,  48660,  48080,  47220,
    46380,  45550,  44730,  43930,  43140,  42370,  41610,  40870,  40140,  39430,  38730,  38040,
    37370,  36720,  36070,  35450,  34830,  34230,  33650,  33080,  32520,  31980,  31450,  30940,
    30440,  29960,  29490,  29030,  28590,  28170,  27760,  27360,  26980};
template <std::size_t count>
std::vector<effort_point> effort_each_kmh(const std::array<double, count>& forces) {
    std::vector<effort_point> curve;
    curve.reserve(count);
    for (std::size_t kmh = 0; kmh < count; ++kmh) {
        curve.push_back({static_cast<double>(kmh) / kmh_per_m_s, forces[kmh]});
    }
    return curve;
}

// A Siemens Desiro Classic (DB class 642), a two-car diesel multiple unit: 68 t empty and
// 20 t of passengers, 45.333 t on its driven axles, 41.7 m, 120 km/h; rotating masses 1.08.
// Its bearing resistance (3.0 per mille) weighs on the driven axles' mass and its rolling
// resistance (1.4 per mille) on the carrying axles' mass; its air resistance, 3.9 per mille
// of its empty weight at 100 km/h, meets the head wind. It brakes at 0.4253 m/s2.
rolling_stock regional() {
    rolling_stock train;
    train.name = "regional multiple unit (Desiro Classic, 88 t)";
    train.mass_kg = 88000;
    train.rotating_mass_factor = 1.08;
    train.length_m = 41.7;
    train.max_speed_m_s = 120 / kmh_per_m_s;
    train.resistance = davis_form({per_mille_of(45.333, 3.0) + per_mille_of(68 - 45.333, 1.4), 0,
                                   per_mille_of(68, 3.9), head_wind_m_s});
    train.tractive_effort = effort_each_kmh(regional_effort_N);
    train.braking = {braking_kind::constant, 0.4253};
    return train;
}

// A Bombardier Traxx P160 AC2 (85 t, 18.9 m, rotating masses 1.09, 2.5 per mille and an air
// resistance of 6.0 per mille of its weight at 100 km/h with the head wind) hauling four
// Twindexx double-deck coaches (50 t, 26.8 m) and a driving trailer (58 t, 27.27 m), each with
// 20 t of passengers and rotating masses 1.06, whose resistance is 2.0 + 0.715 v / v00 +
// 3.64 ((v + w) / v00)^2 per mille of their loaded weight; 160 km/h. The rotating mass factor
// is the mean of the vehicles' factors over their empty masses. It brakes at 0.375 m/s2.
rolling_stock intercity() {
    constexpr double coaches_tonnes = 4 * 50 + 58;
    constexpr double passengers_tonnes = 5 * 20;
    constexpr double locomotive_tonnes = 85;
    constexpr double coaches_loaded = coaches_tonnes + passengers_tonnes;
    rolling_stock train;
    train.name = "loco-hauled intercity (Traxx P160 and five double-deck coaches, 443 t)";
    train.mass_kg = (locomotive_tonnes + coaches_loaded) * 1000;
    train.rotating_mass_factor =
        (locomotive_tonnes * 1.09 + coaches_tonnes * 1.06) / (locomotive_tonnes + coaches_tonnes);
    train.length_m = 18.9 + 4 * 26.8 + 27.27;
    train.max_speed_m_s = 160 / kmh_per_m_s;
    train.resistance =
        davis_form({per_mille_of(locomotive_tonnes, 2.5), 0, per_mille_of(locomotive_tonnes, 6.0),
                    head_wind_m_s}) +
        davis_form({per_mille_of(coaches_loaded, 2.0), per_mille_of(coaches_loaded, 0.715),
                    per_mille_of(coaches_loaded, 3.64), head_wind_m_s});
    train.tractive_effort = effort_each_kmh(intercity_effort_N);
    train.braking = {braking_kind::constant, 0.375};
    return train;
}

// A DB V 90 diesel locomotive (80 t, 14.32 m, 80 km/h, rotating masses 1.09, 2.2 per mille
// and an air resistance of 10 per mille of its weight at 100 km/h with the head wind) hauling
// ten Facs 124 ore wagons (25 t, 19.04 m, each loaded with 59 t, rotating masses 1.03), whose
// resistance is 1.4 + 3.9 (v / v00)^2 per mille of their loaded weight, without a head wind.
// The rotating mass factor is the mean over the empty masses. It brakes at 0.225 m/s2.
rolling_stock freight() {
    constexpr double locomotive_tonnes = 80;
    constexpr double wagons_tonnes = 10 * 25;
    constexpr double wagons_loaded = wagons_tonnes + 10 * 59;
    rolling_stock train;
    train.name = "freight (V 90 and ten loaded ore wagons, 920 t)";
    train.mass_kg = (locomotive_tonnes + wagons_loaded) * 1000;
    train.rotating_mass_factor =
        (locomotive_tonnes * 1.09 + wagons_tonnes * 1.03) / (locomotive_tonnes + wagons_tonnes);
    train.length_m = 14.32 + 10 * 19.04;
    train.max_speed_m_s = 80 / kmh_per_m_s;
    train.resistance =
        davis_form({per_mille_of(locomotive_tonnes, 2.2), 0, per_mille_of(locomotive_tonnes, 10),
                    head_wind_m_s}) +
        davis_form({per_mille_of(wagons_loaded, 1.4), 0, per_mille_of(wagons_loaded, 3.9), 0});
    train.tractive_effort = effort_each_kmh(freight_effort_N);
    train.braking = {braking_kind::constant, 0.225};
    return train;
}

}  // namespace

std::vector<std::string_view> builtin_rolling_stock_names() {
    return {"regional", "intercity", "freight"};
}

std::optional<rolling_stock> builtin_rolling_stock(std::string_view name) {
    if (name == "regional") {
        return regional();
    }
    if (name == "intercity") {
        return intercity();
    }
    if (name == "freight") {
        return freight();
    }
    return std::nullopt;
}

}  // namespace scenario

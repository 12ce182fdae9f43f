#include "engine/FestivalTables.h"

#include "engine/QKGlobalLunar.h"

#include <chrono>
#include <string>

namespace QKGlobal::FestivalTables {

namespace {

using namespace std::literals;

// Dates follow the observed calendars; where a traditional list put a day elsewhere the real
// date is kept: All Saints' Day is 1 November, the Immaculate Conception 8 December, World
// Traditional Medicine Day 22 October, and the Double Seventh is a lunar date in Macau too.

constexpr DateKey kMainlandSolar[] { { "0601", "ETJChildrensDay" }, { "0308", "FNJWomensDay" },
    { "1001", "ZGGQJNationalDay" }, { "0701", "XGHGREstablishmentDay" }, { "0801", "JJJArmyDay" },
    { "0910", "JSJTeachersDay" }, { "0501", "LDJLaborsDay" }, { "1224", "PAYChristmasEve" },
    { "0504", "QNJChineseYouthDay" }, { "0214", "QRJValentinesDay" }, { "0808", "ZGFQJFathersDay" },
    { "1225", "SDJChristmasDay" }, { "0401", "YRJAprilFoolsDay" }, { "0101", "YDNewYearssDay" },
    { "0312", "ZSJArborDay" }, { "1111", "GuanggunjieFestival" }, { "1101", "WSJAllSaintsDay" },
    { "1220", "AMHGREstablishmentDay" }, { "0903", "ZGKangZSLR" }, { "1213", "GuoJGJR" }, { "0307", "NvShengJie" },
    { "0930", "ZGLieShiJiNianDay" } };
constexpr DateKey kMainlandLunar[] { { "1231", "CXLunarNewYearsEve" }, { "1223", "XiaonianFestival" },
    { "1208", "LabajieFestival" }, { "0101", "CJLunarNewYearsDay" }, { "0505", "DWJDragon-BoatFestival" },
    { "0707", "QXDoubleSeventhFestival" }, { "0115", "YXJLanternFestival" }, { "0815", "ZQJMoonFestival" },
    { "0909", "ZYJChungYeungFestival" }, { "0202", "LongtaitouFestival" }, { "0104", "JiecaishenFestival" },
    { "0715", "ZhongyuanjieFestival" }, { "0415", "WSJVesak" }, { "0408", "FDJTheBuddhasBirthday" } };

constexpr DateKey kBuddhistLunar[] { { "0219", "Gyds" }, { "0619", "Gycd" }, { "0919", "Gycj" }, { "0208", "Fzcj" },
    { "0215", "Npj" }, { "0730", "Dzj" }, { "0408", "FDJTheBuddhasBirthday" }, { "0101", "Mlfsd" }, { "0106", "Dgfsd" },
    { "0221", "Pxpssd" }, { "0316", "Ztpssd" }, { "0404", "Wspssd" }, { "0428", "Ywpssd" }, { "0513", "Jlpssd" },
    { "0603", "Wtpssd" }, { "0713", "Szpssd" }, { "0724", "Lspssd" }, { "0822", "Rdfsd" }, { "0930", "Ysfsd" },
    { "1005", "Dmzssd" }, { "1117", "Amtssd" }, { "1229", "Hypssd" }, { "0415", "WSJVesak" } };

constexpr DateKey kHongKongSolar[] { { "1001", "ZGGQJNationalDay" }, { "0701", "XGHGREstablishmentDay" },
    { "0308", "FNJWomensDay" }, { "0501", "LDJLaborsDay" }, { "1224", "PAYChristmasEve" },
    { "0214", "QRJValentinesDay" }, { "1225", "SDJChristmasDay" }, { "0401", "YRJAprilFoolsDay" },
    { "0101", "YDNewYearssDay" } };
constexpr DateKey kHongKongLunar[] { { "0101", "CJLunarNewYearsDay" }, { "0505", "DWJDragon-BoatFestival" },
    { "0707", "QXDoubleSeventhFestival" }, { "0115", "YXJLanternFestival" }, { "0815", "ZQJMoonFestival" },
    { "0816", "ZLRQJMoonFestival" }, { "0909", "ZYJChungYeungFestival" }, { "0408", "FDJTheBuddhasBirthday" } };

constexpr DateKey kMalaysiaSolar[] { { "0101", "YDNewYearssDay" }, { "1225", "SDJChristmasDay" },
    { "0501", "LDJLaborsDay" }, { "0601", "GWDCKing'sBirthday" }, { "0831", "MLXYGQIndependenceDay" },
    { "0916", "MLXYRMalaysiaDay" } };
constexpr DateKey kMalaysiaLunar[] { { "0415", "WSJVesak" }, { "0101", "CJLunarNewYearsDay" } };

constexpr DateKey kTaiwanSolar[] { { "1010", "TWGQNationalDay" }, { "0308", "FNJWomensDay" },
    { "0228", "HPJNRPeaceMemorialDay" }, { "0404", "TWETJChildrensDay" }, { "0501", "LDJLaborsDay" },
    { "1224", "PAYChristmasEve" }, { "0214", "QRJValentinesDay" }, { "1225", "SDJChristmasDay" },
    { "0401", "YRJAprilFoolsDay" }, { "0101", "YDNewYearssDay" }, { "1025", "TWGFJRecoverDay" },
    { "0903", "TWJRJArmymanDay" }, { "0329", "TWQNJYouthDay" }, { "0312", "ZSJArborDay" },
    { "0928", "TWJSJTeachersDay" }, { "1112", "TWGFDCR" } };
constexpr DateKey kTaiwanLunar[] { { "0101", "CJLunarNewYearsDay" }, { "0505", "DWJDragon-BoatFestival" },
    { "0707", "QXDoubleSeventhFestival" }, { "0115", "YXJLanternFestival" }, { "0815", "ZQJMoonFestival" },
    { "0909", "ZYJChungYeungFestival" }, { "0408", "FDJTheBuddhasBirthday" } };

constexpr DateKey kSingaporeSolar[] { { "0809", "XJPGQNationalDay" }, { "0308", "FNJWomensDay" },
    { "0501", "LDJLaborsDay" }, { "1224", "PAYChristmasEve" }, { "0214", "QRJValentinesDay" },
    { "1225", "SDJChristmasDay" }, { "0401", "YRJAprilFoolsDay" }, { "0101", "YDNewYearssDay" } };
constexpr DateKey kSingaporeLunar[] { { "0101", "CJLunarNewYearsDay" }, { "0505", "DWJDragon-BoatFestival" },
    { "0415", "WSJVesak" }, { "0115", "YXJLanternFestival" }, { "0815", "ZQJMoonFestival" } };

constexpr DateKey kUnitedStatesSolar[] { { "0704", "DLRIndependenceDay" }, { "0308", "FNJWomensDay" },
    { "1101", "WSJAllSaintsDay" }, { "1111", "LBJVeteransday" }, { "1224", "PAYChristmasEve" },
    { "0214", "QRJValentinesDay" }, { "1225", "SDJChristmasDay" }, { "0401", "YRJAprilFoolsDay" },
    { "0101", "YDNewYearssDay" } };

constexpr DateKey kUnitedKingdomSolar[] { { "1225", "SDJChristmasDay" }, { "1226", "JLRChristmasDay" },
    { "0602", "YNWDJHoliday" }, { "0101", "YDNewYearssDay" }, { "0214", "QRJValentinesDay" },
    { "1111", "RJJNRRemembranceDay" }, { "0401", "YRJAprilFoolsDay" }, { "1101", "WSJAllSaintsDay" } };

constexpr DateKey kAustraliaSolar[] { { "1225", "SDJChristmasDay" }, { "1226", "JLRChristmasDay" },
    { "0425", "AXJTRANZACDay" }, { "0126", "ADLYGQAustraliaDay" }, { "0101", "YDNewYearssDay" },
    { "1101", "WSJAllSaintsDay" }, { "1111", "RJJNRRemembranceDay" } };

constexpr DateKey kCanadaSolar[] { { "1225", "SDJChristmasDay" }, { "1226", "JLRChristmasDay" },
    { "1111", "RJJNRRemembranceDay" }, { "0701", "JNDGQCanadaDay" }, { "0101", "YDNewYearssDay" } };

constexpr DateKey kKoreaSolar[] { { "0301", "QKJR_HG_Sy" } };

constexpr DateKey kMacauSolar[] { { "1225", "SDJChristmasDay" }, { "1102", "ZSJAllSoulsDay" },
    { "1208", "SMWYZFeastofImmaculateConception" }, { "1220", "AMHGREstablishmentDay" }, { "1001", "ZGGQJNationalDay" },
    { "0501", "LDJLaborsDay" }, { "0101", "YDNewYearssDay" } };
constexpr DateKey kMacauLunar[] { { "0101", "CJLunarNewYearsDay" }, { "0815", "ZQJMoonFestival" },
    { "0816", "ZLRQJMoonFestival" }, { "0909", "ZYJChungYeungFestival" }, { "0505", "DWJDragon-BoatFestival" },
    { "0408", "FDJTheBuddhasBirthday" }, { "0707", "QXDoubleSeventhFestival" } };

// International and national observance days.
constexpr DateKey kWorldSolar[] { { "0106", "SSYRKRFeastval" }, { "0202", "SJSDRFeastval" },
    { "0204", "SJKARFeastval" }, { "0207", "SYNFRFeastval" }, { "0210", "GJQXJFeastval" }, { "0221", "GJMYRFeastval" },
    { "0303", "QGAERFeastval" }, { "0314", "GJJCRFeastval" }, { "0315", "GJXFRFeastval" },
    { "0321", "SJSLRWorldForestDay" }, { "0322", "SJSRWorldWaterDay" }, { "0323", "SJQXRWorldMeteorologicalDay" },
    { "0324", "SJJHBRFeastval" }, { "0407", "SJWSRWorldHealthDay" }, { "0422", "SJDQRWorldEarthDay" },
    { "0508", "SJHSZRFeastval" }, { "0512", "GJHSJFeastval" }, { "0515", "GJJTRInternationalDayofFamilies" },
    { "0517", "SJDXRFeastval" }, { "0518", "GJBWGRFeastval" }, { "0519", "WCADRFeastval" }, { "0520", "XSYYRFeastval" },
    { "0522", "SWDYHRInternationalBiodiversityDay" }, { "0531", "SJWYRWorldNo-TobaccoDay" },
    { "0601", "SJNNRFeastval" }, { "0605", "SJHJRFeastval" }, { "0606", "QGAYanRFeastval" },
    { "0617", "FZHMHRFeastval" }, { "0623", "ALPKRFeastval" }, { "0625", "QGTDRFeastval" }, { "0626", "GJJDRFeastval" },
    { "0711", "SJRKRWorldPopulationDay" }, { "0908", "GJSMRInternationalLiteracyDay" }, { "0916", "BHCYCRFeastval" },
    { "0921", "GJHPRFeastval" }, { "0920", "QGAYaRFeastval" }, { "0927", "SJLYRWorldTourismDay" },
    { "1001", "GJYLRFeastval" }, { "1004", "SJDWRFeastval" }, { "1008", "QGGXYRFeastval" }, { "1009", "SJYZRFeastval" },
    { "1010", "JSWSRFeastval" }, { "1015", "GJMRJWhiteCaneSafetyDay" }, { "1016", "SJLSRworldfoodday" },
    { "1017", "GJXPRInternationalDayfortheEradicationofPoverty" }, { "1022", "CTYYRFeastval" },
    { "1024", "LHGRFeastval" }, { "1025", "THJJRFeastval" }, { "1108", "ZGJZJFeastval" }, { "1109", "XFXCRFeastval" },
    { "1114", "SJTNBRWorldDiabetesDayWDD" }, { "1117", "SJDXSJFeastval" }, { "1201", "SJAZBRWorldAidsDay" },
    { "1203", "GJCJRRWorldDisabledDay" }, { "1209", "SJZQRFeastval" }, { "1215", "QHMYRWorldStrengthenedimmunityDay" },
    { "1221", "GJLQRFeastval" } };

constexpr Region kRegions[] {
    { "QKGJ_CN", "QKGJ_CN", kMainlandSolar, kMainlandLunar },
    { "QKGJ_FJ", "QKGJ_FJ", {}, kBuddhistLunar },
    { "QKGJ_GJ", "QKWorldFestval", kWorldSolar, {} },
    { "QKGJ_HK", "QKGJ_HK", kHongKongSolar, kHongKongLunar },
    { "QKGJ_MLXY", "QKGJ_MLXY", kMalaysiaSolar, kMalaysiaLunar },
    { "QKGJ_TW", "QKGJ_TW", kTaiwanSolar, kTaiwanLunar },
    { "QKGJ_XJP", "QKGJ_XJP", kSingaporeSolar, kSingaporeLunar },
    { "QKGJ_USA", "QKGJ_USA", kUnitedStatesSolar, {} },
    { "QKGJ_ENG", "QKGJ_ENG", kUnitedKingdomSolar, {} },
    { "QKGJ_ADLY", "QKGJ_ADLY", kAustraliaSolar, {} },
    { "QKGJ_JND", "QKGJ_JND", kCanadaSolar, {} },
    { "QKGJ_AM", "QKGJ_AM", kMacauSolar, kMacauLunar },
    { "QKGJ_HG", "QKGJ_HG", kKoreaSolar, {} },
};

// Mother's Day on the second Sunday of May and Father's Day on the third Sunday of June where
// those are the days kept: the United Kingdom keeps Mothering Sunday in Lent, Australia Father's
// Day in September and Taiwan on 8 August, so they have no entry here.
constexpr WeekdayHoliday kWeekdayHolidays[] {
    { "QKGJ_USA", "MDLDJRBirthdayofMartinLutherKingJr", 1, WeekdayRule::ThirdMonday },
    { "QKGJ_USA", "ZTRPresidentsDay", 2, WeekdayRule::ThirdMonday },
    { "QKGJ_USA", "JNRMemorialDay", 5, WeekdayRule::LastMonday },
    { "QKGJ_USA", "LDRLaborDay", 9, WeekdayRule::FirstMonday },
    { "QKGJ_USA", "GLBRColumbusDay", 10, WeekdayRule::SecondMonday },
    { "QKGJ_USA", "GEJThanksgivingDay", 11, WeekdayRule::FourthThursday },
    { "QKGJ_ENG", "WYYHJREarlyMayBankHoliday", 5, WeekdayRule::FirstMonday },
    { "QKGJ_ENG", "JCYHJRSpringBankHoliday", 5, WeekdayRule::LastMonday },
    { "QKGJ_ENG", "XJYHJRSummerBankHoliday", 8, WeekdayRule::LastMonday },
    { "QKGJ_ADLY", "ADLYLDJLabourDay", 10, WeekdayRule::FirstMonday },
    { "QKGJ_ADLY", "NWSRQueensBirthday", 6, WeekdayRule::SecondMonday },
    { "QKGJ_JND", "WDLYRVictoriaDay", 5, WeekdayRule::MondayOnOrBefore25th },
    { "QKGJ_JND", "LDRLaborDay", 9, WeekdayRule::FirstMonday },
    { "QKGJ_JND", "JNDGNJThanksgivingDay", 10, WeekdayRule::SecondMonday },
    { "QKGJ_CN", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_HK", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_TW", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_XJP", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_USA", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_ADLY", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_JND", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_AM", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_MLXY", "MQJMothersDay", 5, WeekdayRule::SecondSunday },
    { "QKGJ_CN", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_HK", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_XJP", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_USA", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_ENG", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_JND", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_AM", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_MLXY", "FQJFathersDay", 6, WeekdayRule::ThirdSunday },
    { "QKGJ_XJP", "XJPTeacherDay", 9, WeekdayRule::FirstFriday },
    { "QKGJ_XJP", "XJPETJCHILDRENDAY", 10, WeekdayRule::FirstFriday },
};

constexpr EasterHoliday kEasterHolidays[] {
    { "QKGJ_HK", "FHJEaster", 0, false },
    { "QKGJ_HK", "FXQHJ1Easter", 1, false },
    { "QKGJ_HK", "YSSNRGoodFriday", -2, true },
    { "QKGJ_HK", "YSSNLRGoodFriday", -1, false },
    { "QKGJ_ENG", "FHJEaster", 0, false },
    { "QKGJ_ENG", "FXQHJ1Easter", 1, false },
    { "QKGJ_ENG", "YSSNRGoodFriday", -2, true },
    { "QKGJ_ADLY", "FHJEaster", 0, false },
    { "QKGJ_ADLY", "FXQHJ1Easter", 1, false },
    { "QKGJ_ADLY", "YSSNRGoodFriday", -2, true },
    { "QKGJ_JND", "FHJEaster", 0, false },
    { "QKGJ_JND", "FXQHJ1Easter", 1, false },
    { "QKGJ_JND", "YSSNRGoodFriday", -2, true },
    { "QKGJ_USA", "YSSNRGoodFriday", -2, true },
    { "QKGJ_XJP", "YSSNRGoodFriday", -2, true },
    { "QKGJ_AM", "YSSNRGoodFriday", -2, true },
    { "QKGJ_MLXY", "YSSNRGoodFriday", -2, true },
};

// Each from the day the act took effect; a year list or grid of an earlier year leaves it out.
constexpr FirstYear kFirstYears[] {
    { "QKGJ_CN", "ZGGQJNationalDay", 1949 }, // founding of the People's Republic, 1 October 1949
    { "QKGJ_CN", "ZSJArborDay", 1979 }, // NPC Standing Committee resolution of 23 February 1979
    { "QKGJ_CN", "JSJTeachersDay", 1985 }, // NPC Standing Committee decision of 21 January 1985
    { "QKGJ_CN", "XGHGREstablishmentDay", 1997 }, // Hong Kong returned on 1 July 1997
    { "QKGJ_HK", "XGHGREstablishmentDay", 1997 },
    { "QKGJ_HK", "ZGGQJNationalDay", 1997 }, // a general holiday of Hong Kong since the return
    { "QKGJ_CN", "AMHGREstablishmentDay", 1999 }, // Macau returned on 20 December 1999
    { "QKGJ_AM", "AMHGREstablishmentDay", 1999 },
    { "QKGJ_AM", "ZGGQJNationalDay", 1999 }, // a public holiday of Macau since the return
    { "QKGJ_CN", "ZGKangZSLR", 2014 }, // NPC Standing Committee decisions of 27 February 2014
    { "QKGJ_CN", "GuoJGJR", 2014 },
    { "QKGJ_CN", "ZGLieShiJiNianDay", 2014 }, // NPC Standing Committee decision of 31 August 2014
    { "QKGJ_MLXY", "MLXYGQIndependenceDay", 1957 }, // independence of Malaya, 31 August 1957
    { "QKGJ_MLXY", "MLXYRMalaysiaDay", 1963 }, // formation of Malaysia, 16 September 1963
    { "QKGJ_XJP", "XJPGQNationalDay", 1965 }, // independence of Singapore, 9 August 1965
    { "QKGJ_USA", "MDLDJRBirthdayofMartinLutherKingJr", 1986 }, // 5 U.S.C. 6103 as amended in 1983
};

static_assert(easterSunday(2005) == 327 && easterSunday(2013) == 331 && easterSunday(2019) == 421);
static_assert(easterSunday(2024) == 331 && easterSunday(2025) == 420 && easterSunday(2107) == 410);

constexpr YearDateKey kIslamicHolidays[] {
    { 2013, "KZJHariRayaPuasa", "0808" },
    { 2013, "Gebj", "1015" },
    { 2013, "Gdey", "0805" },
    { 2013, "Fdmj", "0426" },
    { 2013, "Dxj", "0607" },
    { 2013, "Aslj", "1114" },
    { 2013, "Blty", "0624" },
    { 2013, "Sj", "0125" },
    { 2013, "HLXNIslamicNewYear", "1105" },
    { 2014, "KZJHariRayaPuasa", "0729" },
    { 2014, "Gebj", "1005" },
    { 2014, "Gdey", "0725" },
    { 2014, "Fdmj", "0415" },
    { 2014, "Dxj", "0527" },
    { 2014, "Aslj", "1103" },
    { 2014, "Blty", "0614" },
    { 2014, "Sj", "0114" },
    { 2014, "HLXNIslamicNewYear", "1025" },
    { 2015, "KZJHariRayaPuasa", "0718" },
    { 2015, "Gebj", "0924" },
    { 2015, "Gdey", "0714" },
    { 2015, "Fdmj", "0405" },
    { 2015, "Dxj", "0516" },
    { 2015, "Aslj", "1024" },
    { 2015, "Blty", "0603" },
    { 2015, "Sj", "1224" },
    { 2015, "HLXNIslamicNewYear", "1015" },
    { 2016, "KZJHariRayaPuasa", "0706" },
    { 2016, "Gebj", "0912" },
    { 2016, "Gdey", "0703" },
    { 2016, "Fdmj", "0324" },
    { 2016, "Dxj", "0505" },
    { 2016, "Aslj", "1012" },
    { 2016, "Blty", "0522" },
    { 2016, "Sj", "1212" },
    { 2016, "HLXNIslamicNewYear", "1003" },
};

// Deepavali 2013 fell on 2 November (Ministry of Manpower's public holidays of 2013).
constexpr YearDateKey kSingaporeHolidays[] {
    { 2010, "KZJHariRayaPuasa", "0910" },
    { 2010, "TYJDeepavali", "1105" },
    { 2010, "HZJHariRayaHaji", "1117" },
    { 2011, "KZJHariRayaPuasa", "0830" },
    { 2011, "TYJDeepavali", "1026" },
    { 2011, "HZJHariRayaHaji", "1106" },
    { 2012, "KZJHariRayaPuasa", "0819" },
    { 2012, "TYJDeepavali", "1113" },
    { 2012, "HZJHariRayaHaji", "1026" },
    { 2013, "KZJHariRayaPuasa", "0808" },
    { 2013, "TYJDeepavali", "1102" },
    { 2013, "HZJHariRayaHaji", "1015" },
};

constexpr NineDay kNineDays[] { { 1, "Sanjiu", 1, 0 }, { 1, "Sijiu", 1, 1 }, { 1, "Wujiu", 1, 2 },
    { 2, "Liujiu", 2, 0 }, { 2, "Qijiu", 2, 1 }, { 2, "Bajiu", 2, 2 }, { 3, "Jiujiu", 3, 0 }, { 7, "Chufu", 3, 1 },
    { 7, "Zhongfu", 3, 2 }, { 8, "Mofu", 4, 0 }, { 12, "Yijiu", 4, 1 }, { 12, "Erjiu", 4, 2 } };

constexpr std::array<std::array<std::string_view, 2>, 12> kTermKeys { { { "XH_JQ", "DH_JQ" }, { "LC_JQ", "YS_JQ" },
    { "JZ_JQ", "CF_JQ" }, { "QM_JQ", "GY_JQ" }, { "LX_JQ", "XM_JQ" }, { "MZ_JQ", "XZ_JQ" }, { "XS_JQ", "DS_JQ" },
    { "LQ_JQ", "CS_JQ" }, { "BL_JQ", "QF_JQ" }, { "HL_JQ", "SJ_JQ" }, { "LD_JQ", "XX_JQ" }, { "DX_JQ", "DZ_JQ" } } };

} // namespace

std::span<const NineDay> nineDays()
{
    return kNineDays;
}

std::array<std::string_view, 2> termKeys(int month)
{
    if (month < 1 || month > 12)
        return {};
    return kTermKeys[std::size_t(month - 1)];
}

bool isLastDayOfLunarMonth(std::string_view lunarDate)
{
    return lunarDate.size() == 4 && std::stoi(std::string(lunarDate.substr(2))) >= 30;
}

std::optional<std::chrono::year_month_day> solarDateInYear(int year, std::string_view lunarDate)
{
    int month = std::stoi(std::string(lunarDate.substr(0, 2)));
    int day = std::stoi(std::string(lunarDate.substr(2)));
    auto solarOf = [&](int lunarYear) -> std::optional<std::chrono::year_month_day> {
        auto first = GetGLDate(lunarYear, month, 1);
        if (!first)
            return std::nullopt;
        std::chrono::sys_days start { std::chrono::year { first->year } / first->month / first->day };
        int last = day;
        if (day >= 30) {
            auto lunar = GetNLDate(first->year, first->month, first->day);
            last = lunar && lunar->minute == 1 ? 30 : 29;
        }
        return std::chrono::year_month_day { start + std::chrono::days { last - 1 } };
    };
    auto date = solarOf(year);
    if (date && int(date->year()) > year)
        date = solarOf(year - 1);
    if (!date || int(date->year()) != year)
        return std::nullopt;
    return date;
}

std::span<const Region> regions()
{
    return kRegions;
}

constexpr WeekdayHoliday kWorldWeekdayDays[] {
    { "QKGJ_GJ", "GJMFJFeastval", 1, WeekdayRule::LastSunday },
    { "QKGJ_GJ", "QGZCRFeastval", 5, WeekdayRule::ThirdSunday },
    { "QKGJ_GJ", "GJLRJFeastval", 9, WeekdayRule::FourthSunday },
    { "QKGJ_GJ", "SJZFRWorldHabitatDay", 10, WeekdayRule::FirstMonday },
    { "QKGJ_GJ", "GJJZRFeastval", 10, WeekdayRule::SecondWednesday },
    { "QKGJ_GJ", "SJSJRFeastval", 10, WeekdayRule::SecondThursday },
};

const Region* region(std::string_view key)
{
    for (const auto& entry : kRegions) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

std::span<const FirstYear> firstYears()
{
    return kFirstYears;
}

int firstYearOf(std::string_view region, std::string_view key)
{
    for (const auto& entry : kFirstYears) {
        if (entry.region == region && entry.key == key)
            return entry.year;
    }
    return 0;
}

int dayOfRule(WeekdayRule rule, int year, int month)
{
    using namespace std::chrono;
    const year_month ym { std::chrono::year { year }, std::chrono::month { static_cast<unsigned>(month) } };
    if (!ym.ok())
        return 0;
    int firstWeekday = static_cast<int>(weekday { sys_days { ym / 1 } }.iso_encoding());
    int days = static_cast<int>(unsigned(year_month_day_last { ym / last }.day()));
    return dayOfRuleInMonth(rule, firstWeekday, days);
}

int dayOfRuleInMonth(WeekdayRule rule, int firstWeekday, int daysInMonth)
{
    constexpr int monday = 1, wednesday = 3, thursday = 4, friday = 5, sunday = 7;
    // Weekdays count 1 Monday … 7 Sunday.
    auto nth = [&](int weekday, int n) { return (weekday - firstWeekday + 7) % 7 + 1 + 7 * (n - 1); };
    auto lastOnOrBefore = [&](int weekday, int limit) {
        int first = nth(weekday, 1);
        return first + 7 * ((limit - first) / 7);
    };
    switch (rule) {
    case WeekdayRule::FirstMonday:
        return nth(monday, 1);
    case WeekdayRule::SecondMonday:
        return nth(monday, 2);
    case WeekdayRule::ThirdMonday:
        return nth(monday, 3);
    case WeekdayRule::LastMonday:
        return lastOnOrBefore(monday, daysInMonth);
    case WeekdayRule::MondayOnOrBefore25th:
        return lastOnOrBefore(monday, 25);
    case WeekdayRule::FourthThursday:
        return nth(thursday, 4);
    case WeekdayRule::FirstFriday:
        return nth(friday, 1);
    case WeekdayRule::SecondSunday:
        return nth(sunday, 2);
    case WeekdayRule::ThirdSunday:
        return nth(sunday, 3);
    case WeekdayRule::FourthSunday:
        return nth(sunday, 4);
    case WeekdayRule::LastSunday:
        return lastOnOrBefore(sunday, daysInMonth);
    case WeekdayRule::SecondWednesday:
        return nth(wednesday, 2);
    case WeekdayRule::SecondThursday:
        return nth(thursday, 2);
    }
    return 0;
}

std::optional<WeekOfMonth> weekOfMonthOf(WeekdayRule rule)
{
    constexpr int sunday = 1, monday = 2, wednesday = 4, thursday = 5, friday = 6;
    switch (rule) {
    case WeekdayRule::FirstMonday:
        return WeekOfMonth { 1, monday };
    case WeekdayRule::SecondMonday:
        return WeekOfMonth { 2, monday };
    case WeekdayRule::ThirdMonday:
        return WeekOfMonth { 3, monday };
    case WeekdayRule::FourthThursday:
        return WeekOfMonth { 4, thursday };
    case WeekdayRule::FirstFriday:
        return WeekOfMonth { 1, friday };
    case WeekdayRule::SecondSunday:
        return WeekOfMonth { 2, sunday };
    case WeekdayRule::ThirdSunday:
        return WeekOfMonth { 3, sunday };
    case WeekdayRule::FourthSunday:
        return WeekOfMonth { 4, sunday };
    case WeekdayRule::SecondWednesday:
        return WeekOfMonth { 2, wednesday };
    case WeekdayRule::SecondThursday:
        return WeekOfMonth { 2, thursday };
    case WeekdayRule::LastMonday:
    case WeekdayRule::MondayOnOrBefore25th:
    case WeekdayRule::LastSunday:
        return std::nullopt;
    }
    return std::nullopt;
}

std::span<const WeekdayHoliday> weekdayHolidays()
{
    return kWeekdayHolidays;
}
bool isRegionWeekdayHoliday(const WeekdayHoliday& holiday)
{
    return holiday.key != "MQJMothersDay" && holiday.key != "FQJFathersDay";
}
std::span<const WeekdayHoliday> worldWeekdayDays()
{
    return kWorldWeekdayDays;
}
std::span<const EasterHoliday> easterHolidays()
{
    return kEasterHolidays;
}
std::span<const YearDateKey> islamicHolidays()
{
    return kIslamicHolidays;
}
std::span<const YearDateKey> singaporeHolidays()
{
    return kSingaporeHolidays;
}

bool listsTermFestivals(std::string_view regionKey)
{
    return regionKey == "QKGJ_ALL" || regionKey == "QKGJ_CN" || regionKey == "QKGJ_AM" || regionKey == "QKGJ_HK"
        || regionKey == "QKGJ_TW";
}

} // namespace QKGlobal::FestivalTables

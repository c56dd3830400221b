#pragma once
// Dialog templates, control ids and text ids of the settings sheet and its
// two pages (the templates are in resources/Zonimax.rc.in).
namespace settings_ids {

constexpr int kGeneralPageTemplate = 215;
constexpr int kAccuracyPageTemplate = 204;

// The sheet.
constexpr int kSheetTitleText = 1052;
constexpr int kGeneralPageTitleText = 12400;
constexpr int kAccuracyPageTitleText = 12600;
constexpr int kDefaultsButton = 1042;
constexpr int kDefaultsText = 1160;
constexpr int kNeedsValueText = 12610;

constexpr int kCustomHeightMode = 11;
constexpr int kCustomToleranceMode = 1;

// The general page.
constexpr int kAreaGroup = 1164;
constexpr int kAreaGroupText = 12410;
constexpr int kScaleFactorEdit = 1180;
constexpr int kScaleFactorLabel = 1056;
constexpr int kScaleFactorText = 12415;
constexpr int kAreaUnitEdit = 1110;
constexpr int kAreaUnitLabel = 1060;
constexpr int kAreaUnitText = 12420;
constexpr int kPerimeterUnitEdit = 1111;
constexpr int kPerimeterUnitLabel = 1061;
constexpr int kPerimeterUnitText = 12422;
constexpr int kDecimalPlacesEdit = 1020;
constexpr int kDecimalPlacesLabel = 1064;
constexpr int kDecimalPlacesText = 12425;
constexpr int kSuppressZerosCheck = 1168;
constexpr int kSuppressZerosText = 12435;
constexpr int kIndexGroup = 1144;
constexpr int kIndexGroupText = 12450;
constexpr int kIndexPrefixEdit = 1250;
constexpr int kIndexPrefixLabel = 1068;
constexpr int kIndexPrefixText = 12455;
constexpr int kInitialIndexEdit = 1026;
constexpr int kInitialIndexLabel = 1072;
constexpr int kInitialIndexText = 12460;
constexpr int kTextGroup = 1150;
constexpr int kTextGroupText = 12480;
constexpr int kCurrentTextStyleRadio = 1172;
constexpr int kCurrentTextStyleText = 12485;
constexpr int kCustomTextHeightRadio = 1254;
constexpr int kCustomTextHeightText = 12490;
constexpr int kTextHeightEdit = 1030;
constexpr int kTableGroup = 1154;
constexpr int kTableGroupText = 12500;
constexpr int kCurrentTableStyleRadio = 1130;
constexpr int kCurrentTableStyleText = 12505;
constexpr int kCustomTableHeightRadio = 1136;
constexpr int kCustomTableHeightText = 12510;
constexpr int kTableHeightEdit = 1252;
constexpr int kLayerGroup = 1128;
constexpr int kLayerGroupText = 12530;
constexpr int kCurrentLayerRadio = 1194;
constexpr int kCurrentLayerText = 12535;
constexpr int kCustomLayerRadio = 1198;
constexpr int kCustomLayerText = 12540;
constexpr int kLayerNameEdit = 1102;

// The accuracy page.
constexpr int kToleranceGroup = 1140;
constexpr int kToleranceGroupText = 1200;
constexpr int kAutomaticToleranceRadio = 1122;
constexpr int kAutomaticToleranceText = 1210;
constexpr int kCustomToleranceRadio = 1124;
constexpr int kCustomToleranceText = 1211;
constexpr int kToleranceEdit = 1015;
constexpr int kBoundaryGroup = 1118;
constexpr int kBoundaryGroupText = 1212;
constexpr int kIslandCheck = 1158;
constexpr int kIslandText = 1240;
constexpr int kPolylineWidthEdit = 1048;
constexpr int kPolylineWidthLabel = 1052;
constexpr int kPolylineWidthText = 1215;
constexpr int kSplineGroup = 1134;
constexpr int kSplineGroupText = 1255;
constexpr int kStandardSplineRadio = 1220;
constexpr int kStandardSplineText = 1257;
constexpr int kAcceleratedSplineRadio = 1226;
constexpr int kAcceleratedSplineText = 1259;
constexpr int kColorGroup = 1148;
constexpr int kColorGroupText = 1230;
constexpr int kCurrentColorRadio = 1142;
constexpr int kCurrentColorText = 1225;
constexpr int kRandomColorRadio = 1190;
constexpr int kRandomColorText = 1221;
constexpr int kFavoriteColorRadio = 1174;
constexpr int kFavoriteColorText = 1220;
constexpr int kColorButton = 1058;

}

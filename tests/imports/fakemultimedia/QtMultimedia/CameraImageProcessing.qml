import QtQml 2.2

QtObject {
    enum WhiteBalanceMode {
        WhiteBalanceAuto = 0, WhiteBalanceManual = 1, WhiteBalanceSunlight = 2, WhiteBalanceCloudy = 3,
        WhiteBalanceShade = 4, WhiteBalanceTungsten = 5, WhiteBalanceFluorescent = 6, WhiteBalanceFlash = 7,
        WhiteBalanceSunset = 8
    }

    property int whiteBalanceMode: 0
    property real contrast: 0
    property real saturation: 0
    property real sharpeningLevel: 0
}

import QtQml 2.2

// A camera without a device: it records what the dialog asks of it and reports what a test tells
// it to. Enumeration values are the real module's.
QtObject {
    enum CameraState { UnloadedState = 0, LoadedState = 1, ActiveState = 2 }
    enum CaptureMode { CaptureViewfinder = 0, CaptureStillImage = 1, CaptureVideo = 2 }
    enum Availability { Available = 0, Unavailable = 1, Busy = 2, ResourceMissing = 3 }
    enum ExposureMode { ExposureAuto = 0, ExposureManual = 1, ExposurePortrait = 2 }
    enum FlashMode { FlashAuto = 1, FlashOff = 2, FlashOn = 4, FlashRedEyeReduction = 8, FlashFill = 16 }

    property int cameraState: 0
    property int captureMode: 0
    property int availability: 0
    property string deviceId: ""
    property int errorCode: 0
    property string errorString: ""
    readonly property CameraExposure exposure: CameraExposure {}
    readonly property CameraFlash flash: CameraFlash {}
    readonly property CameraImageProcessing imageProcessing: CameraImageProcessing {}
    readonly property CameraCapture imageCapture: CameraCapture {}
    // "start" and "stop", in the order called.
    property var calls: []

    signal error(int errorCode, string errorString)

    function start() { calls = calls.concat(["start"]); }
    function stop() { calls = calls.concat(["stop"]); }
}

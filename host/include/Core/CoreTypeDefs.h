// Enumerations of the core API.
#pragma once

namespace adsk::core {

// These enums are unscoped, so their enumerators share the namespace adsk::core and need names
// that are unique across all of them.
enum DefaultModelingOrientations { YUpModelingOrientation = 0, ZUpModelingOrientation = 1 };

enum MessageBoxButtonTypes {
    OKButtonType = 0,
    OKCancelButtonType = 1,
    RetryCancelButtonType = 2,
    YesNoButtonType = 3,
    YesNoCancelButtonType = 4
};

enum MessageBoxIconTypes {
    NoIconIconType = 0,
    QuestionIconType = 1,
    InformationIconType = 2,
    WarningIconType = 3,
    CriticalIconType = 4
};

// Compare with the enumerators instead of testing for truth: DialogOK is 0 and would read as
// false, while DialogError is -1 and would read as true.
enum DialogResults {
    DialogError = -1,
    DialogOK = 0,
    DialogCancel = 1,
    DialogYes = 2,
    DialogNo = 3
};

/// Where the current appearance of a face or body comes from.
enum AppearanceSourceTypes {
    MaterialAppearanceSource = 0,
    BodyAppearanceSource = 1,
    OccurrenceAppearanceSource = 2,
    FaceAppearanceSource = 3,
    OverrideAppearanceSource = 4
};

/// Why a command ended; an edit can be left behind whatever the reason.
enum CommandTerminationReason {
    UnknownTerminationReason = 0,
    CompletedTerminationReason = 1,
    CancelledTerminationReason = 2,
    AbortedTerminationReason = 3,
    PreEmptedTerminationReason = 4,
    SessionEndingTerminationReason = 5
};

enum CameraTypes {
    OrthographicCameraType = 0,
    PerspectiveCameraType = 1,
    PerspectiveWithOrthoFacesCameraType = 2
};

} // namespace adsk::core

// A dialog that shows how far a long job on the host's thread has come, with a cancel button.
#pragma once

#include "Core/Base.h"

#include <string>

namespace adsk::core {

class ProgressDialog : public Base {
public:
    ADSK_HOST_CLASS(core, ProgressDialog)

    /// In the message "%p" stands for the percentage, "%v" for the value and "%m" for the
    /// maximum. The dialog appears `delay` seconds later, unless it is hidden before.
    virtual bool show(const std::string& title, const std::string& message, int minimumValue,
                      int maximumValue, int delay = 0) = 0;
    virtual bool hide() = 0;
    /// Back to the minimum value.
    virtual bool reset() = 0;
    virtual int progressValue() const = 0;
    virtual bool progressValue(int value) = 0;
    virtual std::string message() const = 0;
    virtual bool message(const std::string& value) = 0;
    virtual std::string title() const = 0;
    virtual bool title(const std::string& value) = 0;
    /// False by default.
    virtual bool isCancelButtonShown() const = 0;
    virtual bool isCancelButtonShown(bool value) = 0;
    /// "Cancel" by default.
    virtual std::string cancelButtonText() const = 0;
    virtual bool cancelButtonText(const std::string& value) = 0;
    virtual bool isBackgroundTranslucent() const = 0;
    virtual bool isBackgroundTranslucent(bool value) = 0;
    virtual bool isShowing() const = 0;
    /// Whether the cancel button was pressed since the dialog was last shown. A press registers
    /// only while the host processes events.
    virtual bool wasCancelled() const = 0;
};

} // namespace adsk::core

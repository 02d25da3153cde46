// A modal dialog in which the user picks a file.
#pragma once

#include "Core/Base.h"
#include "Core/CoreTypeDefs.h"

#include <string>

namespace adsk::core {

class FileDialog : public Base {
public:
    ADSK_HOST_CLASS(core, FileDialog)

    virtual std::string title() const = 0;
    virtual bool title(const std::string& value) = 0;
    /// "Description (*.a;*.b);;Other (*.*)".
    virtual std::string filter() const = 0;
    virtual bool filter(const std::string& value) = 0;
    /// Zero-based index of the filter shown first.
    virtual int filterIndex() const = 0;
    virtual bool filterIndex(int value) = 0;
    virtual bool isMultiSelectEnabled() const = 0;
    virtual bool isMultiSelectEnabled(bool value) = 0;
    virtual std::string initialDirectory() const = 0;
    virtual bool initialDirectory(const std::string& value) = 0;
    virtual std::string initialFilename() const = 0;
    virtual bool initialFilename(const std::string& value) = 0;
    /// DialogOK when a file was chosen.
    virtual DialogResults showOpen() = 0;
    virtual DialogResults showSave() = 0;
    /// Full path of the chosen file.
    virtual std::string filename() const = 0;
};

} // namespace adsk::core

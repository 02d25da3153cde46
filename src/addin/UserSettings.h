// The user's choices that outlive a run of the add-in, kept in a small file of their own.
#pragma once

#include <map>
#include <string>

/// One yes-or-no choice: its name in the settings file, and its value until the user chooses.
struct BoolSetting {
    const char* name;
    bool initial;
};

/// Every setting the add-in keeps. A new one is one line here.
namespace settings {
inline constexpr BoolSetting define_repeated_parts_once{"define_repeated_parts_once", false};
inline constexpr BoolSetting check_texture_files{"check_texture_files", false};
inline constexpr BoolSetting live_update{"live_update", false};
inline constexpr BoolSetting live_update_follows_camera{"live_update_follows_camera", true};
} // namespace settings

/// The settings as the file held them when read, with the changes made since. A file that is
/// missing gives the initial values; one that cannot be read or is damaged gives them too, with a
/// line in the log, and is replaced on the next save.
class UserSettings {
public:
    /// "NimbrelFusion/settings.txt" in the user's settings folder; empty when there is none.
    static std::wstring default_file();

    /// Reads `file`; an empty name reads as a missing file.
    explicit UserSettings(std::wstring file = default_file());

    bool value(const BoolSetting& setting) const;
    void set_value(const BoolSetting& setting, bool value);

    /// Writes every value into the file, making its folders when missing. False, with a line in
    /// the log, when it could not.
    bool save() const;

private:
    std::wstring file_;
    /// Also the names of a newer version's settings, so that saving keeps them.
    std::map<std::string, bool> values_;
};

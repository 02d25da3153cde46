// What a scene build tells the command that runs it, so that the command can show how far the
// build has come and stop it.
#pragma once

/// Every call may throw to end the build; the build is then abandoned as on any other failure.
class BuildProgress {
public:
    /// A component visit begins: one per root component and one per occurrence below a visible one.
    virtual void component_visit() = 0;

protected:
    ~BuildProgress() = default;
};

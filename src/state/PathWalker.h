#pragma once

namespace ct {

// A person walking a path of points, told from outside when to turn and go
// (the civilian a site sends home). The walker lives in city/, the sites
// beside it; both see this.
class PathWalker {
public:
    // From the next step on, walks the path backwards.
    virtual void walkBack() = 0;
    // Sets off (again) along the path.
    virtual void setOff() = 0;

protected:
    ~PathWalker() = default;
};

}  // namespace ct

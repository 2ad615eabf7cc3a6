#pragma once

namespace ct {

class Transform;

// Told when a transform it watches, or one above it, changes (moved, turned,
// scaled or given a new parent), so a system keeps only what changed in line
// instead of checking every transform each frame.
class TransformWatcher {
public:
    TransformWatcher() = default;
    virtual ~TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;

    virtual void transformChanged() = 0;
    // The watched transform is going with its object; it is not to be unwatched.
    virtual void transformGone() {}

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

}  // namespace ct

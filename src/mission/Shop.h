#pragma once

namespace ct {

// The shop the hero meets on his rounds. The hub holds it (its code is with
// the arsenal); sites and the mission script open it through this.
class Shop {
public:
    // Shows or hides the "visit the shop?" question.
    virtual void toggleQuestionPanel(bool val) = 0;

protected:
    ~Shop() = default;
};

}  // namespace ct
